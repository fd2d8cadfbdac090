// The duel's script: its header defaults and the header that drops the
// actions, the adders and their copies, the cut of a long name, a disabled
// script that keeps nothing, and the walk over the actions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map/anime/IkkiScript.h"
#include "platform/dovaded/Dovaded.h"

namespace {

// Counts by walking the list instead of asking GetCount, so it tests the iteration as well.
// GetNext moves the position on and makes it null after the last action, and an empty script gives
// 0.
int Count(const CIkkiScript& script)
{
    int n = 0;
    for (POSITION pos = script.GetHeadPosition(); pos; script.GetNext(pos))
        ++n;
    return n;
}

} // namespace

TEST(IkkiScriptTest, ANewScriptHasTheHeaderDefaultsAndADrawnFlagPhase)
{
    CIkkiScript script;
    EXPECT_TRUE(script.IsEnabled());
    EXPECT_EQ(script.m_playerSide, 0);
    EXPECT_EQ(script.m_cutIns, 0);
    EXPECT_EQ(script.m_flagColour0, 0);
    EXPECT_EQ(script.m_flagColour1, 1);
    EXPECT_EQ(script.m_emblem0, -1);
    EXPECT_EQ(script.m_emblem1, -1);
    // The phase is drawn at random from 0 to 7, so the test can check its range but not a value.
    EXPECT_GE(script.m_flagPhase, 0);
    EXPECT_LT(script.m_flagPhase, 8);
    EXPECT_EQ(script.GetHeadPosition(), nullptr) << "an empty script iterates nothing";
}

TEST(IkkiScriptTest, SetHeaderStoresItsArgumentsInDeclaredFieldsAndDropsEveryAction)
{
    CIkkiScript script;
    script.AddEntry(0, 3, "關羽", 97, 0, 0, 100);
    script.AddReady();
    // All nine values differ, so two swapped fields would be noticed. The order is cut-ins, player
    // side, terrain class, season and flag phase, then colour and emblem of side 0 and the same
    // pair for side 1.
    script.SetHeader(1, 2, 5, 3, 6, 11, 7, 12, 8);
    EXPECT_EQ(Count(script), 0);
    EXPECT_EQ(script.m_cutIns, 1);
    EXPECT_EQ(script.m_playerSide, 2);
    EXPECT_EQ(script.m_terrainClass, 5);
    EXPECT_EQ(script.m_season, 3);
    EXPECT_EQ(script.m_flagPhase, 6);
    EXPECT_EQ(script.m_flagColour0, 11);
    EXPECT_EQ(script.m_emblem0, 7);
    EXPECT_EQ(script.m_flagColour1, 12);
    EXPECT_EQ(script.m_emblem1, 8);
}

TEST(IkkiScriptTest, TheAddersAppendTheirActionsInOrder)
{
    CIkkiScript script;
    ASSERT_TRUE(script.AddEntry(1, 42, "張飛", 98, 1, 2, 100));
    ASSERT_TRUE(script.AddMessage(1, "來吧"));
    ASSERT_TRUE(script.AddReady());
    ASSERT_TRUE(script.AddExchange(1, kIkkiCritical, 24, 90, 1));
    POSITION pos = script.GetHeadPosition();
    // GetAt leaves the position where it is, so the GetNext after these checks is what steps past
    // the entry.
    const auto* entry = static_cast<const CIkkiActEntry*>(script.GetAt(pos));
    ASSERT_EQ(entry->GetKind(), kIkkiActEntry);
    // An entry reports the base's runtime class, so that class can't tell the kinds of action
    // apart. GetKind has to be checked before a cast.
    EXPECT_EQ(entry->GetRuntimeClass(), RUNTIME_CLASS(CIkkiActBase));
    EXPECT_EQ(entry->side, 1);
    EXPECT_EQ(entry->face, 42);
    EXPECT_STREQ(entry->name, "張飛");
    EXPECT_EQ(entry->shownValue, 98);
    EXPECT_EQ(entry->female, 1);
    EXPECT_EQ(entry->healthGrade, 2);
    EXPECT_EQ(entry->stamina, 100);
    script.GetNext(pos);
    EXPECT_EQ(script.GetNext(pos)->GetKind(), kIkkiActMessage);
    EXPECT_EQ(script.GetNext(pos)->GetKind(), kIkkiActReady);
    const auto* blow = static_cast<const CIkkiActExchange*>(script.GetNext(pos));
    ASSERT_EQ(blow->GetKind(), kIkkiActExchange);
    EXPECT_EQ(blow->attacker, 1);
    EXPECT_EQ(blow->result, kIkkiCritical);
    EXPECT_EQ(blow->damage, 24);
    EXPECT_EQ(blow->shownValue, 90);
    EXPECT_EQ(blow->healthGrade, 1);
    // The fourth GetNext returned the last action and moved the position to null, so nothing
    // follows the four added.
    EXPECT_EQ(pos, nullptr);
}

TEST(IkkiScriptTest, AMessageKeepsItsOwnCopyOfTheText)
{
    CIkkiScript script;
    auto* text = new char[16];
    std::strcpy(text, "吃我一刀");
    script.AddMessage(0, text);
    // Changed and then freed, so a script that had kept the pointer would show the wrong text or
    // read freed memory.
    std::strcpy(text, "changed");
    delete[] text;
    const auto* message = static_cast<const CIkkiActMessage*>(script.GetAt(script.GetHeadPosition()));
    EXPECT_STREQ(message->text, "吃我一刀");
}

TEST(IkkiScriptTest, ANameKeepsNineBytesAndNeverEndsInHalfACharacter)
{
    // In the third case each Chinese character takes two bytes, so the name has 2 + 4 * 2 = 10.
    // Nine bytes would end in the first half of the last character, so 8 are kept. A null name
    // becomes an empty one.
    struct Case {
        const char* given;
        const char* kept;
    } cases[] = {
        {"ABCDEFGHI", "ABCDEFGHI"}, // 9 bytes stay whole
        {"ABCDEFGHIJ", "ABCDEFGHI"}, // the 10th byte goes
        {"AB諸葛亮孔", "AB諸葛亮"}, // a cut after 9 bytes would leave a lead byte: it goes too
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        CIkkiScript script;
        script.AddEntry(0, 0, c.given, 0, 0, 0, 100);
        const auto* entry = static_cast<const CIkkiActEntry*>(script.GetAt(script.GetHeadPosition()));
        // A null pointer must not be streamed as text, hence the replacement in the message.
        EXPECT_STREQ(entry->name, c.kept) << (c.given ? c.given : "(null)");
    }
}

TEST(IkkiScriptTest, ADisabledScriptStaysEmptyWhateverIsAdded)
{
    CIkkiScript script(false);
    // Called with a cut-in value of 1, so the 0 found at the end proves that the header was
    // ignored and not merely stored as its default.
    script.SetHeader(1, 1, 2, 2, 3, 4, 5, 6, 7);
    EXPECT_FALSE(script.AddEntry(0, 1, "甲", 1, 0, 0, 100));
    EXPECT_FALSE(script.AddExchange(0, 1, 10, -1, 0));
    EXPECT_FALSE(script.AddMessage(0, "乙"));
    EXPECT_FALSE(script.AddReady());
    EXPECT_EQ(script.GetCount(), 0);
    EXPECT_EQ(script.GetHeadPosition(), nullptr);
    EXPECT_EQ(script.m_cutIns, 0) << "the header is not stored either";
}

TEST(IkkiScriptTest, TheFirstEntryOfEachSideIsFoundInListOrder)
{
    CIkkiScript script;
    script.AddEntry(0, 1, "甲", 1, 0, 0, 100);
    // A second entry for the same side, as a replacement would add. The search must still return
    // face 1, the one added first.
    script.AddEntry(0, 2, "乙", 1, 0, 0, 100);
    ASSERT_NE(script.FindFirstEntry(0), nullptr);
    EXPECT_EQ(script.FindFirstEntry(0)->face, 1);
    // Null, and not the other side's entry, is the answer for a side that never enters, so a
    // caller has to test the result before using it.
    EXPECT_EQ(script.FindFirstEntry(1), nullptr) << "a script without an entry for side 1";
}
