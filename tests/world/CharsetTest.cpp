// The game's texts are compiled as code page 950 bytes.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {
std::string Big5FromUtf8(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP950", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = out.data();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}
}  // namespace

TEST(Charset, LiteralsAreBig5)
{
    // The literal below is compiled with the game's execution character set;
    // the reference is the same text spelled in UTF-8 bytes and converted here.
    const std::string literal = "建業許";
    const std::string reference = Big5FromUtf8("\xE5\xBB\xBA\xE6\xA5\xAD\xE8\xA8\xB1");
    EXPECT_EQ(literal, reference);
    EXPECT_EQ(literal, "\xAB\xD8\xB7\x7E\xB3\x5C") << "the second byte 0x5C of 許 stays a second byte";
}
