/*
 * Emulates the registry with a flat list of keys in memory, backed by a text file. The file is
 * read on first use or on a reload, and a change made through the calls writes it out whole. A
 * handle stands for a key path and not for a key object, so a call first turns the handle into a
 * path and then looks for the key. Names are compared with ASCII letters folded to lower case.
 */
#include "platform/win32/Registry.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "platform/win32/FileSystem.h"

namespace {

// A REG_DWORD is held as its four bytes in the machine's own order.
struct Value {
    std::string name;  // as first written
    DWORD type = REG_NONE;
    std::string bytes;  // REG_SZ without its terminating NUL
};

// There is no tree: the path is the full one from the root name down, and a parent may exist just
// because a key below it does.
struct Key {
    std::string path;  // as first written
    std::vector<Value> values;
};

// Folding keeps the length, so an offset found in folded text also fits the original;
// RegEnumKeyExA depends on that.
std::string Fold(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct Registry {
    bool loaded = false;
    std::string file;
    std::vector<Key> keys;                       // file order
    std::map<ULONG_PTR, std::string> handles;    // open handle -> key path
    // Counts upwards, so the number of a closed handle does not come back for another key.
    ULONG_PTR nextHandle = 0x1000;

    // Finds keys with an entry of their own, not those implied by a key below. The pointer leads
    // into the vector, and adding a key can make it invalid.
    Key* Find(const std::string& path)
    {
        const std::string f = Fold(path);
        for (Key& k : keys)
            if (Fold(k.path) == f)
                return &k;
        return nullptr;
    }

    // A key exists when it was made, or any key below it was.
    bool Exists(const std::string& path)
    {
        // The closing backslash keeps a key "A\Bc" from counting as one below "A\B".
        const std::string f = Fold(path) + "\\";
        for (Key& k : keys) {
            const std::string kf = Fold(k.path);
            if (kf + "\\" == f || kf.compare(0, f.size(), f) == 0)
                return true;
        }
        return false;
    }
};

Registry g_registry;

// The first variable that is set and not empty decides; without any, the folder is relative to the
// working directory.
std::string ConfigFolder()
{
    if (const char* own = std::getenv("VORNVX_CONFIG_HOME"); own && *own)
        return own;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/vornvx";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/vornvx";
    return ".vornvx";
}

// A value takes one line of the file, so line breaks must not appear as they are. Backslashes are
// doubled, or the text "C:\new" would come back with a line break in place of "\n".
std::string EscapeText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out += c;
        }
    }
    return out;
}

bool UnescapeText(const std::string& s, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // Steps to the character after the backslash; a text that ends in a lone backslash is
        // refused.
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        default: return false;
        }
    }
    return true;
}

// Reads the forms that Save writes. On false the value may be half filled, and the caller drops
// it.
bool ParseValue(const std::string& text, Value& v)
{
    if (text.rfind("dword:", 0) == 0) {
        const std::string digits = text.substr(6);
        if (digits.empty())
            return false;
        char* end = nullptr;
        errno = 0;
        // Base 0 also takes hand-written forms: "0x10" is 16 and "010" is 8. Save itself writes
        // decimal.
        unsigned long long n = std::strtoull(digits.c_str(), &end, 0);
        // Refuses trailing text, a number too large for strtoull and one that does not fit 32
        // bits.
        if (*end || errno || n > 0xFFFFFFFFull)
            return false;
        DWORD d = static_cast<DWORD>(n);
        v.type = REG_DWORD;
        v.bytes.assign(reinterpret_cast<const char*>(&d), 4);
        return true;
    }
    if (text.rfind("string:", 0) == 0) {
        v.type = REG_SZ;
        return UnescapeText(text.substr(7), v.bytes);
    }
    if (text.rfind("hex:", 0) == 0) {
        v.type = REG_BINARY;
        v.bytes.clear();
        std::string rest = text.substr(4);
        std::stringstream ss(rest);
        std::string item;
        while (std::getline(ss, item, ',')) {
            // Items are exactly two hex digits, so "0a,ff" gives two bytes; an empty list gives an
            // empty value.
            if (item.size() != 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
                !std::isxdigit(static_cast<unsigned char>(item[1])))
                return false;
            v.bytes += static_cast<char>(std::strtoul(item.c_str(), nullptr, 16));
        }
        return true;
    }
    return false;
}

void Load()
{
    Registry& r = g_registry;
    // Just the keys are dropped. Open handles hold paths, so they still work after a reload.
    r.keys.clear();
    // Set before the file is read, so that a missing or unreadable file is not tried again on each
    // access.
    r.loaded = true;
    r.file = ConfigFolder() + "/registry.ini";
    struct stat st;
    if (::stat(r.file.c_str(), &st) != 0) {
        // A missing file is the normal first start and gets no message.
        if (errno != ENOENT)
            std::fprintf(stderr, "vornvx: cannot read the settings file %s (%s); using defaults\n", r.file.c_str(),
                         std::strerror(errno));
        return;
    }
    std::ifstream in(r.file, std::ios::binary);
    if (!S_ISREG(st.st_mode) || !in) {
        std::fprintf(stderr, "vornvx: cannot read the settings file %s; using defaults\n", r.file.c_str());
        return;
    }
    std::string line;
    // The key that value lines go to. It is null before the first heading and after a bad one, so
    // values there count as garbled and do not land in the wrong key.
    Key* current = nullptr;
    int lineNumber = 0;
    int garbled = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // The file is opened in binary mode, so a line ending of CR LF leaves its CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (line.size() < 3 || line.back() != ']') {
                ++garbled;
                current = nullptr;
                continue;
            }
            std::string path = line.substr(1, line.size() - 2);
            // A heading that appears twice continues the key it named first.
            current = r.Find(path);
            if (!current) {
                r.keys.push_back(Key{path, {}});
                current = &r.keys.back();
            }
            continue;
        }
        // The name ends at the first '=', so the text of a value may contain more of them.
        size_t eq = line.find('=');
        Value v;
        if (!current || eq == std::string::npos || eq == 0 || !ParseValue(line.substr(eq + 1), v)) {
            ++garbled;
            continue;
        }
        v.name = line.substr(0, eq);
        const std::string folded = Fold(v.name);
        bool replaced = false;
        // When a name repeats within a key, the later line wins but keeps the earlier one's place.
        // This keeps names unique, which the lookups and RegDeleteValueA count on.
        for (Value& old : current->values)
            if (Fold(old.name) == folded) {
                old = v;
                replaced = true;
            }
        if (!replaced)
            current->values.push_back(v);
    }
    if (garbled)
        std::fprintf(stderr, "vornvx: the settings file %s has %d garbled line(s); they were ignored\n",
                     r.file.c_str(), garbled);
}

Registry& Reg()
{
    if (!g_registry.loaded)
        Load();
    return g_registry;
}

bool MakeFolders(const std::string& folder)
{
    std::string partial;
    std::stringstream ss(folder);
    std::string part;
    if (!folder.empty() && folder[0] == '/')
        partial = "/";
    // For "/a/b" this makes "/a" and then "/a/b"; empty parts from doubled slashes are skipped,
    // and a folder that exists already is no failure.
    while (std::getline(ss, part, '/')) {
        if (part.empty())
            continue;
        partial += part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        partial += '/';
    }
    return true;
}

// False when the file could not be written (the change stays in memory).
bool Save()
{
    // The text is built from memory alone, so comments and garbled lines that Load passed over are
    // not written back.
    Registry& r = Reg();
    std::string text = "; VornVX settings\n";
    for (const Key& k : r.keys) {
        // A key without values still gets its heading; that line is what lets it exist after the
        // next load.
        text += "[" + k.path + "]\n";
        for (const Value& v : k.values) {
            text += v.name + "=";
            if (v.type == REG_DWORD && v.bytes.size() == 4) {
                DWORD d;
                std::memcpy(&d, v.bytes.data(), 4);
                text += "dword:" + std::to_string(d);
            } else if (v.type == REG_SZ) {
                text += "string:" + EscapeText(v.bytes);
            } else {
                text += "hex:";
                // Room for a comma, two hex digits and the NUL.
                char buf[4];
                for (size_t i = 0; i < v.bytes.size(); ++i) {
                    std::snprintf(buf, sizeof buf, "%s%02x", i ? "," : "", static_cast<unsigned char>(v.bytes[i]));
                    text += buf;
                }
            }
            text += "\n";
        }
    }
    // Load ends the path with "/registry.ini", so there is a slash to find.
    const std::string folder = r.file.substr(0, r.file.rfind('/'));
    if (!MakeFolders(folder) || !WriteFileAtomically(r.file, text.data(), text.size())) {
        std::fprintf(stderr, "vornvx: cannot write the settings file %s\n", r.file.c_str());
        return false;
    }
    return true;
}

const char* RootName(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (key == HKEY_USERS) return "HKEY_USERS";
    if (key == HKEY_DYN_DATA) return "HKEY_DYN_DATA";
    return nullptr;
}

// The predefined roots work without being opened; any other handle must be in the table, so a
// closed one is refused.
bool PathOf(HKEY key, std::string& path)
{
    if (const char* root = RootName(key)) {
        path = root;
        return true;
    }
    auto it = Reg().handles.find(reinterpret_cast<ULONG_PTR>(key));
    if (it == Reg().handles.end())
        return false;
    path = it->second;
    return true;
}

// Outer backslashes are dropped: "\Software\" under HKEY_CURRENT_USER gives
// "HKEY_CURRENT_USER\Software". A null, empty or all-backslash sub-key gives the base itself.
std::string Join(const std::string& base, LPCSTR sub)
{
    std::string path = base;
    if (!sub)
        return path;
    std::string s = sub;
    while (!s.empty() && s.front() == '\\')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '\\')
        s.pop_back();
    if (!s.empty())
        path += "\\" + s;
    return path;
}

// Opening the same key twice gives two handles, and they are closed separately.
HKEY NewHandle(const std::string& path)
{
    Registry& r = Reg();
    ULONG_PTR h = r.nextHandle++;
    r.handles[h] = path;
    return reinterpret_cast<HKEY>(h);
}

Value* FindValue(Key* k, LPCSTR name)
{
    if (!k)
        return nullptr;
    const std::string f = Fold(name ? name : "");
    for (Value& v : k->values)
        if (Fold(v.name) == f)
            return &v;
    return nullptr;
}

// Puts back the NUL that storage leaves off, so sizes told to the caller count it: "abc" answers 4
// bytes.
std::string ValueAnswer(const Value& v)
{
    std::string bytes = v.bytes;
    if (v.type == REG_SZ)
        bytes += '\0';
    return bytes;
}

}  // namespace

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string base;
    if (!PathOf(key, base))
        return ERROR_INVALID_HANDLE;
    const std::string path = Join(base, subKey);
    // A path equal to the base skips the test, so a root can be opened even when nothing is stored
    // below it.
    if (path != base && !Reg().Exists(path))
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::string base;
    if (!PathOf(key, base))
        return ERROR_INVALID_HANDLE;
    const std::string path = Join(base, subKey);
    // A key implied by one below it counts as existing and gets no entry here; RegSetValueExA adds
    // one when a value needs it.
    const bool existed = Reg().Exists(path);
    if (!existed) {
        Reg().keys.push_back(Key{path, {}});
        if (!Save())
            return ERROR_WRITE_FAULT;
    }
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    // Roots are not in the handle table; closing one succeeds and changes nothing.
    if (RootName(key))
        return ERROR_SUCCESS;
    return Reg().handles.erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    std::string path;
    if (!PathOf(key, path))
        return ERROR_INVALID_HANDLE;
    // A key that exists just through its sub-keys has no entry, and FindValue answers null for it
    // as for an absent value.
    Value* v = FindValue(Reg().Find(path), name);
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = v->type;
    const std::string answer = ValueAnswer(*v);
    // Without a size pointer the call can still test for the value or ask its type, but it cannot
    // fill a buffer.
    if (!dataSize)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    // The caller's room is saved before the needed size overwrites it. For "abc" a room of 3 gives
    // ERROR_MORE_DATA with the size set to 4, so the caller can try again.
    const DWORD room = *dataSize;
    *dataSize = static_cast<DWORD>(answer.size());
    if (!data)
        return ERROR_SUCCESS;
    if (room < answer.size())
        return ERROR_MORE_DATA;
    std::memcpy(data, answer.data(), answer.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    std::string path;
    if (!PathOf(key, path))
        return ERROR_INVALID_HANDLE;
    if (type == REG_DWORD && dataSize != 4)
        return ERROR_INVALID_PARAMETER;
    if (dataSize && !data)
        return ERROR_INVALID_PARAMETER;
    Registry& r = Reg();
    Key* k = r.Find(path);
    // The first value of a root or of an implied key creates its entry.
    if (!k) {
        r.keys.push_back(Key{path, {}});
        // Taken after the insertion, which may have moved the keys.
        k = &r.keys.back();
    }
    Value nv;
    nv.name = name ? name : "";
    nv.type = type;
    nv.bytes.assign(reinterpret_cast<const char*>(data), dataSize);
    if (type == REG_SZ) {
        // The text ends at its first NUL, as the system reads it back.
        size_t nul = nv.bytes.find('\0');
        if (nul != std::string::npos)
            nv.bytes.resize(nul);
    }
    if (Value* v = FindValue(k, name))
        *v = nv;
    else
        k->values.push_back(nv);
    return Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteValueA(HKEY key, LPCSTR name)
{
    std::string path;
    if (!PathOf(key, path))
        return ERROR_INVALID_HANDLE;
    Key* k = Reg().Find(path);
    // This also covers a null key, so the loop below can use it freely.
    if (!FindValue(k, name))
        return ERROR_FILE_NOT_FOUND;
    const std::string f = Fold(name ? name : "");
    for (auto it = k->values.begin(); it != k->values.end(); ++it)
        if (Fold(it->name) == f) {
            // Erasing makes the iterator invalid, so the loop must stop here; one removal is
            // enough because names are unique within a key.
            k->values.erase(it);
            break;
        }
    return Save() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR, LPDWORD, void*)
{
    std::string path;
    if (!PathOf(key, path))
        return ERROR_INVALID_HANDLE;
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    // With the backslash the key itself does not match, just keys below it.
    const std::string prefix = Fold(path) + "\\";
    std::vector<std::string> children;
    for (const Key& k : Reg().keys) {
        const std::string f = Fold(k.path);
        if (f.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::string child = k.path.substr(prefix.size());
        // Cuts deeper levels off: for "R", the keys "R\A", "R\A\X" and "R\b" give the children "A"
        // and "b".
        child = child.substr(0, child.find('\\'));
        // A child can show up through several keys and counts once, in its first spelling. The
        // list is rebuilt on each call, so adding keys between calls can shift the indexes.
        bool seen = false;
        for (const std::string& c : children)
            if (Fold(c) == Fold(child))
                seen = true;
        if (!seen && !child.empty())
            children.push_back(child);
    }
    if (index >= children.size())
        return ERROR_NO_MORE_ITEMS;
    const std::string& c = children[index];
    // The size counts the NUL on the way in and in the failure answer, but not on success: "Video"
    // needs 6 and answers 5.
    if (*nameSize < c.size() + 1) {
        *nameSize = static_cast<DWORD>(c.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, c.c_str(), c.size() + 1);
    *nameSize = static_cast<DWORD>(c.size());
    return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD dataSize)
{
    std::string path;
    if (!PathOf(key, path))
        return ERROR_INVALID_HANDLE;
    if (!name || !nameSize)
        return ERROR_INVALID_PARAMETER;
    // The index follows stored order, so deleting a value during a walk moves the later ones down
    // by one.
    Key* k = Reg().Find(path);
    if (!k || index >= k->values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& v = k->values[index];
    // The name is checked first; when it does not fit, type and data are left untouched.
    if (*nameSize < v.name.size() + 1) {
        *nameSize = static_cast<DWORD>(v.name.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, v.name.c_str(), v.name.size() + 1);
    *nameSize = static_cast<DWORD>(v.name.size());
    if (type)
        *type = v.type;
    // Sizes work as in RegQueryValueExA, but by now name and type are filled in even if the data
    // turns out not to fit.
    if (dataSize) {
        const std::string answer = ValueAnswer(v);
        const DWORD room = *dataSize;
        *dataSize = static_cast<DWORD>(answer.size());
        if (data) {
            if (room < answer.size())
                return ERROR_MORE_DATA;
            std::memcpy(data, answer.data(), answer.size());
        }
    }
    return ERROR_SUCCESS;
}

// Going through Reg() makes sure the file has been loaded, which is what sets the path.
std::string GetRegistryFilePath() { return Reg().file; }

// Reads at once and chooses the folder from the environment again, so a changed variable takes
// effect here. Changes that could not be saved are lost.
void ReloadRegistryFile()
{
    g_registry.loaded = false;
    Load();
}
