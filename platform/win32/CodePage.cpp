/*
 * Converts text between code pages through iconv and maps traditional characters to simplified
 * ones. The public calls pick an iconv name, run the whole text through Convert into a temporary
 * string, and let Deliver apply the Windows rules for output sizes. LCMapStringA goes by way of
 * UTF-32, so that each character is one table key, and encodes the characters back one at a time.
 * The iconv converters are kept per thread and shared by these calls, so each use must leave its
 * converter in the initial state.
 */
#include "platform/win32/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* IconvName(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    case CP_BIG5:
        return "CP950";
    case CP_GBK:
        return "CP936";
    default:
        return nullptr;
    }
}

// An open converter for the pair, kept for the thread's later calls (opening
// one costs far more than a short conversion); reset to its initial state.
iconv_t Converter(const char* to, const char* from)
{
    // Owns the converter and closes it when the thread ends, so callers must not close what they
    // get. The list holds pointers because a copied Open would close the same converter twice.
    struct Open {
        std::string to, from;
        iconv_t cd;
        ~Open() { iconv_close(cd); }
    };
    thread_local std::vector<std::unique_ptr<Open>> open;
    for (const auto& o : open)
        if (o->to == to && o->from == from) {
            iconv(o->cd, nullptr, nullptr, nullptr, nullptr);
            return o->cd;
        }
    iconv_t cd = iconv_open(to, from);
    // A failed open is not kept: the caller gets -1 and the next call tries again.
    if (cd != reinterpret_cast<iconv_t>(-1))
        open.push_back(std::unique_ptr<Open>(new Open { to, from, cd }));
    return cd;
}

// Converts between an iconv encoding pair; a sequence the source does not
// define, or the target cannot hold, gives the replacement (in the target's
// bytes) and conversion goes on after one source unit.
bool Convert(const char* from, const char* to, const char* in, size_t inBytes, size_t unit, const std::string& replacement,
    std::string& out)
{
    // Converter takes the target first, while Convert takes the source first.
    iconv_t cd = Converter(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char buffer[256];
    char* src = const_cast<char*>(in);
    while (inBytes > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        // iconv moves src and dst and lowers inBytes and room itself, so whatever was converted
        // before an error is still in the buffer and is appended below.
        const size_t r = iconv(cd, &src, &inBytes, &dst, &room);
        out.append(buffer, dst - buffer);
        // E2BIG only means that the 256 bytes are full; the next round goes on with an empty
        // buffer from where src now stands.
        if (r != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a sequence cut at the end): replace one unit.
        out += replacement;
        // The unit is 1 byte for code page text and 2 for UTF-16, which keeps the input aligned
        // after a bad sequence. The limit keeps inBytes from wrapping below zero.
        const size_t skip = std::min(unit, inBytes);
        src += skip;
        inBytes -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

// A negative length counts the terminating zero as text, so it is converted too and the output
// ends with one: "ab" with -1 gives 3.
size_t TextLength(LPCSTR text, int length)
{
    return length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length);
}

// Counts 16-bit units, not bytes; the caller doubles the result for iconv.
size_t TextLength(LPCWSTR text, int length)
{
    if (length >= 0)
        return static_cast<size_t>(length);
    size_t n = 0;
    while (text[n])
        ++n;
    return n + 1;
}

// An outSize of 0 asks for the size needed. Otherwise the text is copied whole or not at all: 5
// units into room for 4 answers 0 and leaves the output as it was.
template <class Char>
int Deliver(const Char* data, size_t count, Char* out, int outSize)
{
    if (outSize == 0)
        return static_cast<int>(count);
    if (!out || count > static_cast<size_t>(outSize))
        return 0;
    std::copy_n(data, count, out);
    return static_cast<int>(count);
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int length, LPWSTR out, int outSize)
{
    const char* name = IconvName(codePage);
    if (!name || !text)
        return 0;
    std::string utf16;
    const std::u16string question = u"?";
    if (!Convert(name, "UTF-16LE", text, TextLength(text, length), 1,
            std::string(reinterpret_cast<const char*>(question.data()), 2), utf16))
        return 0;
    // Two bytes make one unit, so the result is counted in UTF-16 units, and a character outside
    // the basic plane counts as two.
    std::u16string wide(utf16.size() / 2, u'\0');
    std::memcpy(wide.data(), utf16.data(), wide.size() * 2);
    return Deliver(wide.data(), wide.size(), out, outSize);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, LPSTR out, int outSize, LPCSTR defaultChar,
    BOOL* usedDefault)
{
    const char* name = IconvName(codePage);
    if (!name || !text)
        return 0;
    const std::string replacement = defaultChar ? defaultChar : "?";
    std::string bytes;
    if (!Convert("UTF-16LE", name, reinterpret_cast<const char*>(text), TextLength(text, length) * 2, 2, replacement,
            bytes))
        return 0;
    if (usedDefault)
        *usedDefault = FALSE;
    return Deliver(bytes.data(), bytes.size(), out, outSize);
}

namespace {

// Encodes one code point through an open converter; false when the target has none.
bool EncodeOne(iconv_t cd, char32_t c, std::string& out)
{
    // Splits the code point into UTF-32LE bytes, lowest first, so the converter must have been
    // opened from that encoding.
    char in[4] = { char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char(c >> 24) };
    char buffer[8];
    char* src = in;
    char* dst = buffer;
    size_t inBytes = 4, room = sizeof buffer;
    const bool ok = iconv(cd, &src, &inBytes, &dst, &room) != static_cast<size_t>(-1);
    // Resets the converter after a failure as well, so the next character starts clean. Nothing is
    // appended unless the conversion worked, which lets the caller try another character.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (ok)
        out.append(buffer, dst - buffer);
    return ok;
}

// Binary search, so the table must be sorted by traditional code point. 0 means that there is no
// variant.
unsigned SimplifiedOf(char32_t c)
{
    int count = 0;
    const SimplifiedVariant* table = GetSimplifiedVariants(&count);
    const SimplifiedVariant* end = table + count;
    const SimplifiedVariant* at = std::lower_bound(
        table, end, unsigned(c), [](const SimplifiedVariant& v, unsigned key) { return v.traditional < key; });
    return at != end && at->traditional == c ? at->simplified : 0;
}

} // namespace

int LCMapStringA(DWORD, DWORD flags, LPCSTR text, int length, LPSTR out, int outSize)
{
    if (!text)
        return 0;
    const size_t n = TextLength(text, length);
    if (!(flags & LCMAP_SIMPLIFIED_CHINESE))
        return Deliver(text, n, out, outSize);
    std::string utf32;
    if (!Convert("CP936", "UTF-32LE", text, n, 1, std::string("?\0\0\0", 4), utf32))
        return 0;
    iconv_t cd = Converter("CP936", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    std::string mapped;
    for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(utf32.data() + i);
        // Puts the four little-endian bytes together again: 2C 67 00 00 gives 0x672C.
        const char32_t c = b[0] | b[1] << 8 | b[2] << 16 | char32_t(b[3]) << 24;
        const unsigned s = SimplifiedOf(c);
        // A simplified form that code page 936 cannot hold leaves the character as it was.
        if (!(s && EncodeOne(cd, s, mapped)) && !EncodeOne(cd, c, mapped))
            mapped += '?';
    }
    return Deliver(mapped.data(), mapped.size(), out, outSize);
}
