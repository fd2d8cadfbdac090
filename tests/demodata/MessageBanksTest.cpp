#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/demodata/MessageBanks.h"
#include "ui/message/MessageText.h"

namespace {

using demodata::MessageBankSpec;

class DemoMessageBanksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(demodata::WriteMessageBank(VORN_DEMODATA_SOURCES, dir.Path(), demodata::kMainBank, error)) << error;
        ASSERT_TRUE(demodata::WriteMessageBank(VORN_DEMODATA_SOURCES, dir.Path(), demodata::kBiographyBank, error))
            << error;
    }
    TempDir dir;
};

TEST_F(DemoMessageBanksTest, BothBanksPassInitWithTheSizesTheApplicationGives)
{
    const std::string mainPath = dir.File(demodata::kMainBank.archive);
    const std::string bioPath = dir.File(demodata::kBiographyBank.archive);
    CGameMessageManager main(mainPath.c_str()), bio(bioPath.c_str());
    ASSERT_TRUE(main.Init(0, kMainMessageBankSize, kMessageWorkSize));
    ASSERT_TRUE(bio.Init(0, kBiographyMessageBankSize, kMessageWorkSize));
    // An entry one byte larger than the bank is refused: the sizes are exact.
    CGameMessageManager tooLarge(mainPath.c_str());
    EXPECT_FALSE(tooLarge.Init(0, kMainMessageBankSize + 1, kMessageWorkSize));

    InstallMessageBanks(&main, &bio);
    // Texts are code page 950: the literals here are compiled to it too.
    EXPECT_STREQ(GetMessageText(0), "雲夢爭雄");
    EXPECT_STREQ(GetMessageText(kCityNameText.base), "臨江");
    EXPECT_STREQ(GetMessageText(kChikeiNameText.base + 10), "大河");
    EXPECT_STREQ(GetMessageText(kPersonNameText0.base + 4), "柳");
    // A message past the source's last line (the bank's last) is there and
    // empty.
    EXPECT_STREQ(GetMessageText(demodata::kMainBank.messageCount - 1), "");
    EXPECT_NE(std::string(GetBiographyText(1)).find("柳承"), std::string::npos);
    InstallMessageBanks(nullptr, nullptr);
}

TEST(DemoMessageSourceTest, ConversionNamesTheLineOfACharacterWithoutCodePage950Form)
{
    // The sources are UTF-8 while this file's literals become code page 950.
    const std::string utf8 = reinterpret_cast<const char*>(u8"1 甲\n2 乙\n");
    const std::string emoji = reinterpret_cast<const char*>(u8"1 甲\n2 \U0001F600\n");
    std::string out, error;
    EXPECT_TRUE(demodata::ConvertToCodePage950(utf8, out, error));
    EXPECT_EQ(out, "1 甲\n2 乙\n");
    EXPECT_FALSE(demodata::ConvertToCodePage950(emoji, out, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(DemoMessageSourceTest, BankIsPaddedToItsSizeAndRefusedWhenLarger)
{
    const MessageBankSpec small {"", "", 64, 4};
    std::vector<BYTE> bank;
    std::string error;
    ASSERT_TRUE(demodata::BuildPaddedBank("1 AB\n", small, bank, error)) << error;
    ASSERT_EQ(bank.size(), 64u);
    EXPECT_EQ(bank[0] | bank[1] << 8, 4); // the message count is padded up to the bank's declared count
    const MessageBankSpec tiny {"", "", 16, 4};
    EXPECT_FALSE(demodata::BuildPaddedBank("1 AB\n", tiny, bank, error));
    EXPECT_NE(error.find("more than"), std::string::npos) << error;
}

} // namespace
