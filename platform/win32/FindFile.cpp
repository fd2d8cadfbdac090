/*
 * Answers a wildcard search by reading the whole folder at the start and handing out the stored
 * matches one by one. The path is cut at its last separator: the left part is mapped and opened as
 * a folder, and entry names are tested against the right part. The matches live in a heap object
 * whose address is the handle, and a set of open addresses decides whether a handle is accepted.
 * Closing the search frees the list.
 */
#include "platform/win32/FindFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/FileSystem.h"

namespace {

// A pattern's or a name's characters: a double-byte character as one code
// above 0xFFFF, an ASCII letter folded to lower case.
constexpr unsigned kDoubleByte = 0x10000;
// Double-byte codes end at 0x1FFFF, so neither wildcard code can equal a character of a name.
constexpr unsigned kAnyRun = 0x20000; // '*' of a pattern
constexpr unsigned kAnyOne = 0x20001; // '?' of a pattern

// In a name '*' and '?' keep their byte values; they become wildcard codes in a pattern alone. A
// pair is taken whole, so its second byte is not folded or read as a wildcard: bytes A4 40 give
// 0x1A440.
std::vector<unsigned> Characters(LPCSTR text, bool pattern)
{
    std::vector<unsigned> out;
    const size_t len = std::strlen(text);
    for (size_t i = 0; i < len; ++i) {
        const auto b = static_cast<BYTE>(text[i]);
        if (IsDBCSPairAt(text, len, i)) {
            out.push_back(kDoubleByte | (static_cast<unsigned>(b) << 8) | static_cast<BYTE>(text[i + 1]));
            ++i;
        } else if (pattern && b == '*') {
            out.push_back(kAnyRun);
        } else if (pattern && b == '?') {
            out.push_back(kAnyOne);
        } else {
            out.push_back(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
        }
    }
    return out;
}

bool Match(const std::vector<unsigned>& name, const std::vector<unsigned>& pattern)
{
    // Each '*' takes as little as it can; on a mismatch the last one takes
    // one character more.
    size_t n = 0, p = 0;
    size_t starP = SIZE_MAX, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == kAnyOne || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == kAnyRun) {
            starP = p++;
            starN = n;
        } else if (starP != SIZE_MAX) {
            // With name "aab" and pattern "*ab", the first try fails at the second 'a' against
            // 'b'; the '*' then takes one 'a' and "ab" matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Leftover '*' may stand for nothing, so "a*" accepts "a"; any other leftover fails.
    while (p < pattern.size() && pattern[p] == kAnyRun)
        ++p;
    return p == pattern.size();
}

// The byte offset of the last separator ('\' or '/' that is not the second
// byte of a double-byte character), or -1.
long LastSeparator(LPCSTR path)
{
    const size_t len = std::strlen(path);
    long last = -1;
    for (size_t i = 0; i < len; ++i) {
        // The second byte of a pair can have the code of '\', so both bytes are stepped over.
        if (IsDBCSPairAt(path, len, i))
            ++i;
        else if (path[i] == '\\' || path[i] == '/')
            last = static_cast<long>(i);
    }
    return last;
}

struct Search {
    std::vector<WIN32_FIND_DATAA> found;
    size_t next = 0;
};

// The searches open now; a handle is taken only when it is one of them.
std::set<Search*>& OpenSearches()
{
    static std::set<Search*> searches;
    return searches;
}

Search* SearchOf(HANDLE handle)
{
    // The pointer is just a key for the lookup here; it is not followed until the set has
    // confirmed it.
    auto* search = static_cast<Search*>(handle);
    return OpenSearches().count(search) ? search : nullptr;
}

DWORD AttributesOf(const std::string& path)
{
    struct stat st;
    // An entry that stat cannot follow, such as a dangling link, is still listed, as a normal
    // file.
    if (::stat(path.c_str(), &st) != 0)
        return FILE_ATTRIBUTE_NORMAL;
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

bool TakeNext(Search* search, WIN32_FIND_DATAA* data)
{
    if (!search || !data || search->next >= search->found.size())
        return false;
    *data = search->found[search->next++];
    return true;
}

} // namespace

bool MatchFileNamePattern(LPCSTR name, LPCSTR pattern)
{
    if (!name || !pattern)
        return false;
    const std::vector<unsigned> wanted = Characters(pattern, true);
    if (Match(Characters(name, false), wanted))
        return true;
    // "name.*" finds a name without an extension too.
    const size_t len = std::strlen(pattern);
    // "*.*" finds "readme" this way, since it is tested as "readme." on the second try. A name
    // with a dot gets no second try.
    return len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && std::strchr(name, '.') == nullptr
        && Match(Characters((std::string(name) + ".").c_str(), false), wanted);
}

HANDLE FindFirstFileA(LPCSTR path, WIN32_FIND_DATAA* data)
{
    if (!path || !data)
        return INVALID_HANDLE_VALUE;
    // Without a separator the offset -1 becomes 0: the whole path is the pattern and the current
    // folder is searched.
    const long separator = LastSeparator(path);
    const std::string pattern = path + (separator + 1);
    if (pattern.empty())
        return INVALID_HANDLE_VALUE;
    std::string folder = ".";
    if (separator == 0)
        folder = "/";
    else if (separator > 0)
        folder = MapWindowsPath(std::string(path, static_cast<size_t>(separator)).c_str());
    if (folder.empty())
        folder = "/"; // a drive's root folder
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return INVALID_HANDLE_VALUE;
    auto search = std::make_unique<Search>();
    while (dirent* e = ::readdir(dir)) {
        // The copy below relies on this length test: the name and its NUL must fit cFileName.
        if (std::strlen(e->d_name) >= static_cast<size_t>(MAX_PATH) || !MatchFileNamePattern(e->d_name, pattern.c_str()))
            continue;
        WIN32_FIND_DATAA found {};
        std::strcpy(found.cFileName, e->d_name);
        found.dwFileAttributes = AttributesOf(folder + "/" + e->d_name);
        search->found.push_back(found);
    }
    ::closedir(dir);
    if (search->found.empty())
        return INVALID_HANDLE_VALUE;
    // The list is not empty, so this succeeds and leaves the handle at the second match.
    TakeNext(search.get(), data);
    OpenSearches().insert(search.get());
    return search.release();
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data)
{
    return TakeNext(SearchOf(search), data) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE search)
{
    Search* open = SearchOf(search);
    if (!open)
        return FALSE;
    // The address leaves the set before the memory goes, so a second close of this handle finds
    // nothing.
    OpenSearches().erase(open);
    delete open;
    return TRUE;
}
