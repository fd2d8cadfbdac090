/*
 * Checks two text routines by calling them directly and comparing their results: appending to a
 * buffer of limited size, and turning the source text of a message bank into a list of messages.
 * Both must treat a double-byte character as one unit, so the inputs are spelled as raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/message/BoundedText.h"

namespace {

TEST(BoundedTextTest, NeverSplitsACharacterAndAlwaysTerminates)
{
    struct Case {
        const char* name;
        size_t size, used;
        std::string text;
        bool whole;
        size_t appended;
        std::string result;
    } cases[] = {
        {"fits", 8, 0, "abc", false, 3, "abc"},
        {"cut at the room", 4, 0, "abcdef", false, 3, "abc"},
        {"a pair that does not fit is left out", 4, 0, "a\xA4\x40\xA4\x40", false, 3, "a\xA4\x40"},
        {"a pair cut by the room", 4, 1, "\xA4\x40\xA4\x40", false, 2, "x\xA4\x40"},
        {"a lone lead byte at the end of the text is one byte", 8, 0, "ab\xA4", false, 3, "ab\xA4"},
        {"whole or nothing: fits", 6, 1,
            "\x1b"
            "C1",
            true, 3,
            "x\x1b"
            "C1"},
        {"whole or nothing: does not fit", 4, 1,
            "\x1b"
            "C1",
            true, 0, "x"},
        {"no room at all", 2, 1, "abc", false, 0, "x"},
        {"used beyond the buffer", 2, 2, "abc", false, 0, "xx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        // Ends the run of 'x' that stands for text already in the buffer. When used is not below
        // size, the terminator goes just past the stated size.
        buffer[c.used < c.size ? c.used : c.size] = '\0';
        EXPECT_EQ(AppendBoundedText(buffer, c.size, c.used, c.text.data(), c.text.size(), c.whole), c.appended);
        // Sizes here are at most 8, so this index lies inside the 16 bytes. If the call left no
        // terminator, the comparison would see a stray 'x' and fail.
        buffer[c.size] = '\0';
        EXPECT_EQ(std::string(buffer), c.result);
    }
    char small[4];
    EXPECT_EQ(CopyBoundedText(small, sizeof small, nullptr), 0u);
    EXPECT_STREQ(small, "");
}

TEST(MessageBankSourceTest, ParsesNumberedMessagesWithEscapes)
{
    std::vector<std::string> messages;
    std::string error;
    // The trail byte 0x5C of a double-byte character is not an escape.
    const std::string source = "# comment\n"
                               "2 a\\nb\\t\\\\\\x02\\x01\r\n"
                               "\n"
                               "0 \\{if}%1\\{begin}\xA5\\\\{blockend}\n";
    ASSERT_TRUE(msgbank::ParseSource(source, messages, error)) << error;
    ASSERT_EQ(messages.size(), 3u);
    // Byte 0xA5 takes the following 0x5C as its trail byte; the second 0x5C then starts the
    // blockend escape.
    EXPECT_EQ(messages[0], msgbank::kIf + "%1" + msgbank::kBegin + "\xA5\\" + msgbank::kBlockEnd + msgbank::kEnd);
    // Number 1 is missing from the source, so its slot holds just the end mark; the highest
    // number, 2, sets the size of 3.
    EXPECT_EQ(messages[1], msgbank::kEnd);
    EXPECT_EQ(messages[2], std::string("a\nb\t\\\x02\x01") + msgbank::kEnd);

    for (const char* bad : {"x text", "1 a\n1 b", "70000 a", "1 \\q", "1 \\x4", "1 \\{nothing}", "1a", "1 end\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(msgbank::ParseSource(bad, messages, error));
        EXPECT_NE(error.find("line "), std::string::npos);
    }
}

} // namespace
