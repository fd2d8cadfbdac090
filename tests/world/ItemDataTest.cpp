/*
 * Builds item records from hand-made bytes, reads them through a ByteCursor and checks the getters
 * against them, then writes the record out again to compare the bytes. Form encodes a scenario
 * form, Load decodes it into the table record of that index, Make shortens both for tests that
 * need just a kind and a place, and Written captures what a writer puts out. Persons, their item
 * lists and message texts come from the fakes behind links and texts, so a test sets those up
 * before the calls that look at them. Later tests leave the byte forms and follow an item as it
 * passes between holders.
 */
#include "world/records/ItemData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ReferenceFakes.h"
#include "world/records/ByteCursor.h"
#include "world/records/HeihouData.h"

using namespace reference_fakes;

namespace {

// Load and Make return the table's own record, not a new object. A second Make(0, ...) refills
// item 0, so a pointer kept from an earlier call then shows the new values.
class ItemTest : public ReferenceTest {
protected:
    // A scenario form: index word, values A, B, C, kind, worth, bonus,
    // granted tactic, holder, state, location.
    static std::vector<BYTE> Form(std::initializer_list<int> words)
    {
        // The vector starts zero-filled, so words left off the end of the list read as 0. Too many
        // words trip the overrun check below; too few go unnoticed.
        std::vector<BYTE> bytes(kItemScenarioFormSize);
        ByteCursor out(bytes.data(), bytes.size());
        // Each value takes 16 bits. In the tactic, holder and location words 0xFFFF means none,
        // which the getters report as -1 or a null pointer.
        for (int w : words)
            WriteUInt16(out, static_cast<DWORD>(w));
        EXPECT_FALSE(out.Overrun());
        return bytes;
    }
    CItemData* Load(int index, const std::vector<BYTE>& bytes)
    {
        ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
        CItemData* item = GetItemByIndex(index);
        // The index is given twice, as an argument and as the form's first word; the tests keep
        // the two equal.
        item->ReadScenario(in, index);
        // Catches a reader that takes more bytes than the form has. Bytes left unread would not
        // show here, but the round-trip comparison would reveal them.
        EXPECT_FALSE(in.Overrun());
        return item;
    }
    // An item of the kind lying at location, or held by holder (state 2).
    CItemData* Make(int index, int kind, int location, int holder = 0xFFFF, int state = 1)
    {
        // The fixed values matter to later checks: bonus 7 is what parameter 9 prints, and no
        // tactic is granted, so parameter 10 has an empty text. A held item needs state 2 passed
        // along with its holder.
        return Load(index, Form({index, 10, 20, 30, kind, 4, 7, 0xFFFF, holder, state, location}));
    }
    template <class Write> static std::vector<BYTE> Written(size_t size, Write write)
    {
        // The 0xEE filling makes a byte that the writer skips differ from the expected data, where
        // a zero filling could hide it.
        std::vector<BYTE> bytes(size, 0xEE);
        ByteCursor out(bytes.data(), bytes.size());
        write(out);
        EXPECT_FALSE(out.Overrun());
        // The writer must end exactly at the form's size. A short write passes the overrun check,
        // so the offset is compared too.
        EXPECT_EQ(out.Offset(), size);
        return bytes;
    }
};

TEST_F(ItemTest, ScenarioFormRoundTripsAndNamesComeFromMessages)
{
    links.Person(3);
    // Item names are found at message 1392 + 2 * index, the second text right after it: for item 8
    // that is 1408 and 1409. An id with no text set comes back from the fake as "m" and its
    // number, hence "m1409".
    texts.texts[1392 + 2 * 8] = "的盧";
    const auto bytes = Form({8, 10, 20, 30, 1, 4, 7, 12, 3, 2, 0xFFFF});
    CItemData* item = Load(8, bytes);
    EXPECT_TRUE(item->IsValid());
    EXPECT_STREQ(item->GetName(), "的盧");
    EXPECT_STREQ(item->GetSecondText(), "m1409");
    EXPECT_EQ(item->GetDescriptionText(), "m7649");
    EXPECT_EQ(item->GetHolder(), links.GetPersonByIndex(3));
    EXPECT_EQ(item->GetGrantedHeihouIndex(), 12);
    EXPECT_EQ(item->GetState(), CItemData::kStateHeld);
    EXPECT_EQ(item->GetLocationId(), -1);
    // The stored worth is a small unit, not gold: 4 in the form reads as 800.
    EXPECT_EQ(item->GetWorthInGold(), 800);
    EXPECT_EQ(Written(kItemScenarioFormSize, [&](ByteCursor& out) { item->WriteScenario(out); }), bytes);
}

TEST_F(ItemTest, StoredValuesOutsideTheirRangesReadAsNone)
{
    // Tactic 41 and location 250 are the first values past their ranges. They must read as -1, and
    // the tactic lookup must then give null instead of going past its table.
    CItemData* item = Load(2, Form({2, 0, 0, 0, 3, 0, 0, 41, 0xFFFF, 1, 250}));
    EXPECT_EQ(item->GetGrantedHeihouIndex(), -1);
    EXPECT_EQ(item->GetHeihou(), nullptr);
    EXPECT_EQ(item->GetLocationId(), -1);
    EXPECT_EQ(item->GetHolder(), nullptr);

    // The upper limits themselves, tactic 40 and location 249, are kept. State 0 makes the item
    // dormant and invalid, yet its other fields are still read from the form.
    CItemData* dormant = Load(3, Form({3, 0, 0, 0, 3, 0, 0, 40, 0xFFFF, 0, 249}));
    EXPECT_FALSE(dormant->IsValid()) << "an item out of play is a free slot";
    EXPECT_TRUE(dormant->IsDormant());
    EXPECT_EQ(dormant->GetGrantedHeihouIndex(), 40);
    EXPECT_EQ(dormant->GetLocationId(), 249);
}

TEST_F(ItemTest, SaveFormPacksKindBonusAndState)
{
    links.Person(5);
    CItemData* item = Load(1, Form({1, 0x12, 0x34, 0x56, 11, 0x78, 15, 40, 5, 2, 0xFFFF}));
    const auto bytes = Written(kItemSaveFormSize, [&](ByteCursor& out) { item->WriteSave(out); });
    // Holder 5 is a low-byte-first word. The next byte packs bonus and kind, 15 * 16 + 11 = 0xFB,
    // and the one after it holds state 2. Then come A, B, C and worth as single bytes, tactic 40,
    // and 0xFF for no location.
    const std::vector<BYTE> expected = {5, 0, 0xFB, 0x02, 0x12, 0x34, 0x56, 0x78, 40, 0xFF};
    EXPECT_EQ(bytes, expected);

    // Reading into a separate record shows that the values come from the bytes and are not left
    // over from item 1.
    CItemData copy;
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    copy.ReadSave(in);
    EXPECT_EQ(copy.GetHolder(), links.GetPersonByIndex(5));
    EXPECT_EQ(copy.GetItemKind(), 11);
    EXPECT_EQ(copy.GetBonus(), 15);
    EXPECT_EQ(copy.GetState(), 2);
    EXPECT_EQ(copy.GetLocationId(), -1);
    EXPECT_EQ(Written(kItemSaveFormSize, [&](ByteCursor& out) { copy.WriteSave(out); }), bytes);

    // Holds out-of-range values: 0x07 keeps just its low two bits as state 3, while tactic 41 and
    // location 250 read as none. Reusing the filled copy also proves that the old holder, tactic
    // and location are overwritten.
    const BYTE odd[kItemSaveFormSize] = {0xFF, 0xFF, 0x01, 0x07, 0, 0, 0, 0, 41, 250};
    ByteCursor oddIn(static_cast<const void*>(odd), sizeof odd);
    copy.ReadSave(oddIn);
    EXPECT_EQ(copy.GetHolder(), nullptr);
    EXPECT_EQ(copy.GetState(), 3) << "the state is two bits";
    EXPECT_EQ(copy.GetGrantedHeihouIndex(), -1);
    EXPECT_EQ(copy.GetLocationId(), -1);
}

TEST_F(ItemTest, UserItemBlockAndRegisteredItemRoundTrip)
{
    std::vector<BYTE> block(kUserItemBlockSize, 0);
    // The name starts at byte 0, the second name at 14 and the description at 30. The zero filling
    // supplies the terminators that memcpy leaves out.
    std::memcpy(block.data(), "Sword", 5);
    std::memcpy(block.data() + 14, "Blade", 5);
    for (int i = 0; i < kUserItemTextSize; ++i)
        block[30 + i] = static_cast<BYTE>('a' + i % 26);
    ByteCursor in(static_cast<const void*>(block.data()), block.size());
    CItemData* item = GetItemByIndex(101);
    item->ReadUserItemBlock(in, 101);
    EXPECT_STREQ(item->GetName(), "Sword");
    EXPECT_EQ(item->GetDescriptionText().GetLength(), 87) << "the block's text ends inside its 88 bytes";
    // The test filled all 88 text bytes, but the reader kept 87 and the writer ends the field with
    // a zero, so the expected block needs that zero before the comparison.
    block.back() = 0;
    EXPECT_EQ(Written(kUserItemBlockSize, [&](ByteCursor& out) { item->WriteUserItemBlock(out); }), block);

    // Whole-table read: the blocks of items 100..119 follow one another.
    std::vector<BYTE> all(kUserItemBlockSize * kUserItemCount, 0);
    // Item 119 is the twentieth block, number 19 counted from 0, and its description lies 30 bytes
    // into it. A wrong block stride would put this text elsewhere.
    std::memcpy(all.data() + kUserItemBlockSize * 19 + 30, "last text", 9);
    ByteCursor allIn(static_cast<const void*>(all.data()), all.size());
    ReadUserItems(allIn);
    EXPECT_EQ(allIn.Offset(), all.size());
    EXPECT_EQ(GetUserItemText(119), "last text");
    EXPECT_EQ(GetItemByIndex(119)->GetIndex(), 119);

    links.Person(7);
    std::vector<BYTE> registered(kRegisteredItemSize, 0);
    // The registered form has its own layout: the holder word, then among the single bytes the
    // kind at offset 4, bonus at 6, tactic at 7 and location at 8. The names follow at 9 and 22
    // and the text at 38, not at the offsets of the user item block.
    const BYTE head[] = {7, 0, 2, 9, 1, 3, 12, 33, 0xFF};
    std::memcpy(registered.data(), head, sizeof head);
    std::memcpy(registered.data() + 9, "Spear", 5);
    std::memcpy(registered.data() + 22, "Long", 4);
    // Fills the text field to its last byte with no terminator. Unlike the user item block, this
    // form gives all 88 bytes to text, so the reader must stop by length.
    for (int i = 0; i < kUserItemTextSize; ++i)
        registered[38 + i] = 'x';
    ByteCursor regIn(static_cast<const void*>(registered.data()), registered.size());
    CItemData* user = GetItemByIndex(105);
    user->ReadRegistered(regIn, 105);
    EXPECT_TRUE(user->IsValid());
    EXPECT_EQ(user->GetHolder(), links.GetPersonByIndex(7));
    EXPECT_EQ(user->GetItemKind(), 1);
    EXPECT_EQ(user->GetBonus(), 12);
    EXPECT_EQ(user->GetGrantedHeihouIndex(), 33);
    EXPECT_EQ(user->GetLocationId(), -1);
    EXPECT_EQ(user->GetDescriptionText().GetLength(), 88) << "a full 88-byte text is kept whole";
    EXPECT_EQ(Written(kRegisteredItemSize, [&](ByteCursor& out) { user->WriteRegistered(out); }), registered);
}

TEST_F(ItemTest, UserItemTextStore)
{
    SetUserItemText(100, "first");
    // Indexes 99 and 120 lie just outside the user items 100..119. Setting them does nothing and
    // reading them gives an empty text.
    SetUserItemText(99, "no");
    SetUserItemText(120, "no");
    EXPECT_EQ(GetUserItemText(100), "first");
    EXPECT_EQ(GetUserItemText(99), "");
    EXPECT_EQ(GetUserItemText(120), "");
    // A text of 100 bytes is cut to the 88 that a description can hold.
    const std::string longText(100, 'q');
    SetUserItemText(119, longText.c_str());
    EXPECT_EQ(GetUserItemText(119).GetLength(), kUserItemTextSize);
    ClearUserItemTexts();
    EXPECT_EQ(GetUserItemText(100), "");
}

TEST_F(ItemTest, ClassAndSpecialByKind)
{
    // One row gives the expected answers for one kind. -1 means that the class or parameter does
    // not apply, except that a special of 0 is a real value, as kind 0 shows.
    struct Case {
        int kind;
        int itemClass;
        int param6;
        int special;
        int param7;
        const char* className;
    };
    // Class and parameter 6 number the same four groups differently: kind 1 is class 1 but
    // parameter 3, kind 4 is class 3 but parameter 1. Parameter 7 likewise differs from the
    // special: kind 0 has special 0 and parameter 2. Kinds with neither check the -1 and
    // empty-text path.
    for (const Case& c : {Case {0, -1, -1, 0, 2, ""}, Case {1, 1, 3, -1, -1, "武力"}, Case {2, 0, 4, -1, -1, "統率"},
             Case {4, 3, 1, -1, -1, "政治"}, Case {5, 2, 2, -1, -1, "智力"}, Case {7, -1, -1, -1, -1, ""},
             Case {8, -1, -1, -1, -1, ""}, Case {10, -1, -1, 1, 1, ""}, Case {13, -1, -1, -1, -1, ""}}) {
        CItemData* item = Make(0, c.kind, 3);
        EXPECT_EQ(item->GetItemClass(), c.itemClass) << c.kind;
        EXPECT_EQ(item->GetParam(6), c.param6) << c.kind;
        EXPECT_EQ(item->GetItemSpecial(), c.special) << c.kind;
        EXPECT_EQ(item->GetParam(7), c.param7) << c.kind;
        EXPECT_STREQ(item->GetItemClassName(), c.className) << c.kind;
    }
    CString text;
    Make(0, 10, 3)->GetParamText(7, text);
    EXPECT_EQ(text, "信望+100");
    Make(0, 12, 3)->GetParamText(4, text);
    EXPECT_EQ(text, "裝飾");
}

TEST_F(ItemTest, LocationParameter)
{
    // Locations count cities first and buildings from 50 on, so 120 is building 120 - 50 = 70,
    // while 5 is city 5. The parameter is a message id made from that typed id, not the location
    // itself.
    EXPECT_EQ(
        Make(0, 1, 120)->GetParam(16), static_cast<int>(ConvertMessageId(MakeTypedGameDataId(kGameDataBuilding, 70))));
    EXPECT_EQ(Make(0, 1, 5)->GetParam(16), static_cast<int>(ConvertMessageId(MakeTypedGameDataId(kGameDataCity, 5))));
    EXPECT_EQ(Make(0, 1, 0xFFFF)->GetParam(16), -1);
    CString text;
    Make(0, 1, 120)->GetParamText(16, text);
    EXPECT_EQ(text, "site120");

    links.Person(4);
    // A held item has no location of its own, so parameter 16 takes the place of its holder, here
    // 77.
    links.persons[4].location = 77;
    CItemData* held = Make(0, 1, 0xFFFF, 4, 2);
    EXPECT_TRUE(held->IsHeldByActivePerson());
    EXPECT_EQ(held->GetParam(16), 77);
    held->GetParamText(16, text);
    EXPECT_EQ(text, "place77");
    EXPECT_EQ(held->GetParam(12), 4);
    // Parameters 12 and 18 both concern the holder, but 12 gives the plain index and name, while
    // the text of 18 wraps the name in escape codes.
    EXPECT_EQ(held->GetParam(18), 846);
    held->GetParamText(18, text);
    EXPECT_EQ(text, "\x1b[1bperson4\x1b[b");
    held->GetParamText(12, text);
    EXPECT_EQ(text, "person4");
    held->GetParamText(9, text);
    EXPECT_EQ(text, "7") << "numeric default";
    held->GetParamText(10, text);
    EXPECT_EQ(text, "") << "no granted tactic";

    // The holder link stays in the item, but a dead person no longer counts as active, so the item
    // has no place to report.
    links.persons[4].status = 8; // dead
    EXPECT_FALSE(held->IsHeldByActivePerson());
    EXPECT_EQ(held->GetParam(16), -1);
}

TEST_F(ItemTest, GiveToMovesTheItemBetweenHolders)
{
    CPersonData* first = links.Person(1);
    CPersonData* second = links.Person(2);
    links.persons[1].baseMapId = 60;
    CItemData* item = Make(0, 1, 30);
    // TRUE asks for the holder's values to be recomputed. The item must also enter the person's
    // list and lose its own location, so that holder, state, list and place agree.
    item->GiveTo(first, TRUE);
    EXPECT_EQ(item->GetHolder(), first);
    EXPECT_EQ(item->GetState(), CItemData::kStateHeld);
    EXPECT_EQ(item->GetLocationId(), -1) << "a held item lies nowhere";
    EXPECT_EQ(links.persons[1].items.size(), 1u);
    EXPECT_EQ(links.persons[1].recomputes, 1);

    // With FALSE the item still leaves the first list and joins the second, but the first person's
    // recompute count stays at 1.
    item->GiveTo(second, FALSE);
    EXPECT_EQ(item->GetHolder(), second);
    EXPECT_TRUE(links.persons[1].items.empty());
    EXPECT_EQ(links.persons[1].recomputes, 1);
    EXPECT_EQ(links.persons[2].items.size(), 1u);

    // The base is set just before the item is given up, because the place is taken from the old
    // holder at that moment.
    links.persons[2].baseMapId = 60;
    item->GiveTo(nullptr, TRUE);
    EXPECT_EQ(item->GetHolder(), nullptr);
    EXPECT_EQ(item->GetState(), CItemData::kStateAtPlace);
    EXPECT_EQ(item->GetLocationId(), 60) << "laid at the old holder's base";
    EXPECT_TRUE(links.persons[2].items.empty());
    EXPECT_EQ(links.persons[2].recomputes, 1);

    // GiveToPerson(nullptr) leaves the item as it is, unlike GiveTo(nullptr, ...), which takes it
    // from its holder and lays it down.
    item->GiveToPerson(nullptr);
    EXPECT_EQ(item->GetLocationId(), 60) << "nothing for an invalid person";
    item->GiveToPerson(first);
    EXPECT_EQ(item->GetHolder(), first);
    EXPECT_EQ(item->GetState(), CItemData::kStateHeld);
    EXPECT_EQ(item->GetLocationId(), -1);
}

TEST_F(ItemTest, GiveToPersonTakesTheItemOffTheEarlierHolder)
{
    CPersonData* first = links.Person(1);
    CPersonData* second = links.Person(2);
    CItemData* item = Make(0, 1, 30);
    item->GiveToPerson(first);
    // The count is saved after the first handover, so the check below measures just what the
    // second one adds.
    const int firstRecomputes = links.persons[1].recomputes;
    item->GiveToPerson(second);
    EXPECT_EQ(item->GetHolder(), second);
    EXPECT_TRUE(links.persons[1].items.empty());
    EXPECT_EQ(links.persons[1].recomputes, firstRecomputes + 1) << "the earlier holder loses its bonus";
    EXPECT_EQ(links.persons[2].items.size(), 1u);
}

TEST_F(ItemTest, ParameterInfoAndRange)
{
    CItemData* item = Make(9, 1, 3);
    ParamInfo info;
    item->GetParamInfo(16, info);
    EXPECT_EQ(info.labelMessageId, 1648u);
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.displayKind, 2);
    // The same info object is reused, so a width of 0 shows that an unknown parameter clears the
    // 10 left by the call before.
    item->GetParamInfo(20, info);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(item->GetParam(1), 111);
    EXPECT_EQ(item->GetParam(14), 2);
    // Valid indexes run from 0 to 119; one step past either end gives null, not a neighbouring
    // record.
    EXPECT_EQ(GetItemByIndex(120), nullptr);
    EXPECT_EQ(GetItemByIndex(-1), nullptr);
}

} // namespace
