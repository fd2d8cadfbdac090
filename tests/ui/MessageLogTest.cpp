// The message log: records in the order they came, cut to their buffer,
// collected by level.
#include <gtest/gtest.h>

#include <string>

#include "ui/message/MessageLog.h"

TEST(MessageLog, TextsAreCutTo119BytesWithoutSplittingACharacter)
{
    MessageLog log;
    log.Add(std::string(130, 'a').c_str(), 1, 3);
    // 118 single bytes, then a double-byte character across the cut.
    log.Add((std::string(118, 'b') + "城市").c_str(), 2, -1);
    std::vector<const MessageLogRecord*> records;
    ASSERT_EQ(log.Collect(records, 2), 2);
    EXPECT_EQ(std::string(records[0]->text), std::string(119, 'a'));
    EXPECT_EQ(records[0]->colour, 3);
    EXPECT_EQ(std::string(records[1]->text), std::string(118, 'b')) << "the character does not fit whole";
    EXPECT_EQ(records[1]->level, 2);
}

TEST(MessageLog, CollectListsTheLevelsAtMostTheGivenOneInLogOrder)
{
    MessageLog log;
    log.Add("one", 1, -1);
    log.Add("two", 2, -1);
    log.Add("three", 1, 4);
    std::vector<const MessageLogRecord*> records {nullptr};
    EXPECT_EQ(log.Collect(records, 1), 2);
    ASSERT_EQ(records.size(), 2u) << "the list is emptied first";
    EXPECT_STREQ(records[0]->text, "one");
    EXPECT_STREQ(records[1]->text, "three");
    const MessageLogRecord* kept = records[0];
    log.Add("four", 2, -1);
    EXPECT_EQ(log.Collect(records, 2), 4);
    EXPECT_EQ(records[0], kept) << "records keep their place while the log grows";
    EXPECT_STREQ(records[1]->text, "two");
    log.Clear();
    EXPECT_EQ(log.Collect(records, 2), 0);
}
