/*
 * Checks that the reference records find their persons, forces and areas through the store's
 * links. The fixture fills a few slots of the shared world tables, installs the links and undoes
 * both afterwards, because tables and links outlast a test. Some checks ask the links directly;
 * others load or fill a title, rank, item, formation or chronicle and look at what it answers
 * about the world. Scenario bytes are built by Words and loaded by Read, into records taken from
 * the tables and not made locally, so that the links can find them.
 */
#include "world/store/StoreReferenceLinks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/support/PersonFixtures.h"
#include "world/records/AreaData.h"
#include "world/records/ByteCursor.h"
#include "world/records/ChronicleLog.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KanshakuData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/ShakuiData.h"
#include "world/store/PersonTable.h"
#include "world/store/ReferenceTables.h"
#include "world/store/WorldStore.h"

namespace {

// A scenario form of 16-bit words, after an optional 32-bit lead.
std::vector<BYTE> Words(size_t size, std::initializer_list<int> words, bool lead32 = false)
{
    // The vector starts as zeros, so words left out at the end read as 0. Too many words for the
    // size trip the Overrun check.
    std::vector<BYTE> bytes(size);
    ByteCursor out(bytes.data(), bytes.size());
    if (lead32)
        WriteUInt32(out, 0);
    for (int w : words)
        WriteUInt16(out, static_cast<DWORD>(w));
    EXPECT_FALSE(out.Overrun());
    return bytes;
}

// Fills a record already in a table and hands it back for use in one expression. The Overrun check
// catches a form shorter than the record reads.
template <class Record> Record* Read(Record* record, int index, const std::vector<BYTE>& bytes)
{
    ByteCursor in(static_cast<const void*>(bytes.data()), bytes.size());
    record->ReadScenario(in, index);
    EXPECT_FALSE(in.Overrun());
    return record;
}

// A small world: two forces and three persons in the real tables, their
// units standing in for the unit records, an area, and the reference
// records that point at them, all joined by the store's links alone.
class StoreReferenceLinksTest : public ::testing::Test {
protected:
    ScopedForcePersonTables tables;
    FakeMessageBanks banks;
    // A person reaches a force through the unit: guan shares unitOfLiu, whose corps is set to shu,
    // and so belongs to shu without being named in it.
    TestMapObject unitOfLiu {kGameDataUnit, 0};
    TestMapObject unitOfZhang {kGameDataUnit, 1};
    CPersonData* liu = nullptr;
    CPersonData* guan = nullptr;
    CPersonData* zhang = nullptr;
    CForceData* shu = nullptr;
    CForceData* other = nullptr;

    void SetUp() override
    {
        ClearReferenceTables();
        InstallStoreReferenceLinks();
        // Persons come first because Force needs its ruler. Both forces get rank 2, but only shu
        // gets a state title, which gives the tests one force named by title and one named by
        // ruler.
        liu = Person(10, "劉", "備", kPersonRuler, &unitOfLiu);
        guan = Person(11, "關", "羽", kPersonOfficer, &unitOfLiu);
        zhang = Person(12, "張", "飛", kPersonRuler, &unitOfZhang);
        shu = Force(2, liu, &unitOfLiu);
        shu->SetStateTitleIndex(3);
        shu->SetKanshakuIndex(2);
        shu->SetColor(7);
        other = Force(4, zhang, &unitOfZhang);
        other->SetKanshakuIndex(2);
        other->SetColor(9);

        banks.messages[CAreaData::kFirstNameMessage + 2 * 4] = "荊州";
        std::vector<BYTE> area = Words(CAreaData::kFormSize, {4, 0, 0});
        ByteCursor in(static_cast<const void*>(area.data()), area.size());
        GetAreaByIndex(4)->LoadFromScenario(&in, 4);
    }
    void TearDown() override
    {
        SetReferenceLinks(nullptr);
        SetStateTitleNameLookup(nullptr);
        ClearReferenceTables();
        // Back to a slot never read.
        GetAreaByIndex(4)->Clear();
        // Clear sets the kind to area, so the kind must be reset after it, not before.
        GetAreaByIndex(4)->SetKind(kGameDataNone);
        GetAreaByIndex(4)->SetIndex(-1);
        GetGameProgress().SetDayCount(0);
    }

    static CPersonData* Person(int index, const char* family, const char* given, int status, TestMapObject* unit)
    {
        CPersonData* p = GetPersonByIndex(index);
        p->SetStatusValue(status);
        p->SetFamilyName(family);
        p->SetGivenName(given);
        p->SetUnit(unit);
        return p;
    }
    static CForceData* Force(int index, CPersonData* ruler, TestMapObject* unit)
    {
        CForceData* f = GetForceByIndex(index);
        f->SetRuler(ruler);
        unit->corps = f;
        return f;
    }
};

TEST_F(StoreReferenceLinksTest, AnswersFromTheRecordsAndNoneForNull)
{
    IReferenceLinks& links = GetReferenceLinks();
    EXPECT_EQ(links.GetPersonByIndex(11), guan);
    EXPECT_EQ(links.GetPersonByIndex(850), nullptr);
    EXPECT_EQ(links.GetForceByIndex(4), other);
    EXPECT_EQ(links.GetForceByIndex(50), nullptr);
    EXPECT_EQ(links.GetAreaByIndex(4), GetAreaByIndex(4));
    EXPECT_EQ(GetPersonIndexOf(guan), 11);
    EXPECT_FALSE(IsPersonValid(GetPersonByIndex(13))) << "a dormant slot is no person";

    EXPECT_EQ(links.GetPersonStatus(guan), kPersonOfficer);
    EXPECT_EQ(links.GetPersonFullName(guan), "關羽");
    EXPECT_EQ(links.GetPersonForce(guan), shu);
    EXPECT_TRUE(links.IsPersonInSameForceAs(guan, shu));
    EXPECT_FALSE(links.IsPersonInSameForceAs(guan, other));
    EXPECT_EQ(links.GetForceRuler(shu), liu);
    EXPECT_EQ(links.GetForceName(other), "張飛") << "a force without a state title goes by its ruler";
    EXPECT_EQ(links.GetForceStateTitleIndex(shu), 3);
    EXPECT_EQ(links.GetForceColor(other), 9);
    EXPECT_EQ(links.GetAreaName(4), "荊州");
    EXPECT_EQ(links.GetAreaName(5), "") << "an area not read from the scenario has no name";
    EXPECT_EQ(links.GetAreaName(15), "");

    struct RankCase {
        int stored, answered;
    };
    // 0 and 8 pass through, while 9 is past the last rank and answers -1 like a force without one.
    for (const RankCase c : {RankCase {0, 0}, RankCase {8, 8}, RankCase {-1, -1}, RankCase {9, -1}}) {
        other->SetKanshakuIndex(c.stored);
        EXPECT_EQ(links.GetForceRankIndex(other), c.answered) << c.stored;
    }

    // Regional buildings come from the store's table: none past map id 249.
    EXPECT_EQ(links.GetRegionalBuildingByMapId(60), GetRegionalBuildingByMapId(60));
    EXPECT_EQ(links.GetRegionalBuildingByMapId(250), nullptr);
    EXPECT_EQ(links.GetRegionalBuildingName(250), "");
    EXPECT_EQ(links.GetPersonBaseMapId(guan), -1);

    // Each kind of answer has its own value for none: null for records, -1 for numbers, an empty
    // name, and 0xFF for a colour.
    EXPECT_EQ(links.GetPersonRecord(nullptr), nullptr);
    EXPECT_EQ(links.GetPersonStatus(nullptr), -1);
    EXPECT_EQ(links.GetPersonFullName(nullptr), "");
    EXPECT_EQ(links.GetPersonForce(nullptr), nullptr);
    EXPECT_FALSE(links.IsPersonInSameForceAs(nullptr, shu));
    EXPECT_FALSE(links.IsPersonInSameForceAs(guan, nullptr));
    EXPECT_EQ(links.GetPersonOfficialTitle(nullptr), -1);
    EXPECT_EQ(links.GetForceRuler(nullptr), nullptr);
    EXPECT_EQ(links.GetForceName(nullptr), "");
    EXPECT_EQ(links.GetForceRankIndex(nullptr), -1);
    EXPECT_EQ(links.GetForceStateTitleIndex(nullptr), -1);
    EXPECT_EQ(links.GetForceColor(nullptr), 0xFF);
    links.SetPersonFormationPosition(nullptr, 3);
    links.PersonTakeItem(nullptr, GetItemByIndex(0), TRUE);
    links.PersonTakeItem(guan, nullptr, TRUE);
    links.RemoveItemFromPersonList(nullptr, GetItemByIndex(0));
    EXPECT_EQ(guan->CountItems(), 0);

    SetReferenceLinks(nullptr);
    EXPECT_EQ(GetReferenceLinks().GetPersonByIndex(11), nullptr) << "uninstalled, the defaults answer again";
    InstallStoreReferenceLinks();
    EXPECT_EQ(GetReferenceLinks().GetPersonByIndex(11), guan);
}

TEST_F(StoreReferenceLinksTest, TitlesAndRanksFindTheirHoldersInTheWorld)
{
    banks.messages[5315 + 2 * 3] = "蜀"; // state title names are messages 5315 + 2 x index
    // A stored title index is enough to stop the fallback to the ruler's name, so shu has no name
    // until record 3 is read.
    EXPECT_EQ(GetReferenceLinks().GetForceName(shu), "") << "no state title record yet";
    // The 11 is guan's person index and the 4 is the area's, which is why the texts below are his
    // name and the area's.
    CKokugouData* state = Read(GetKokugouByIndex(3), 3, Words(kKokugouFormSize, {0, 0, 0, 11, 4, 14}));
    CString text;
    // The holding force is not in the form; it is the force whose state title index is 3, set on
    // shu in SetUp.
    EXPECT_EQ(state->FindHoldingForce(), shu);
    state->GetParamText(3, text);
    EXPECT_EQ(text, "關羽");
    state->GetParamText(4, text);
    EXPECT_EQ(text, "荊州");
    state->GetParamText(7, text);
    EXPECT_EQ(text, "劉備") << "the ruler of the holding force";
    EXPECT_EQ(state->GetArea(0), GetAreaByIndex(4));
    EXPECT_EQ(GetReferenceLinks().GetForceName(shu), "蜀") << "a force with a state title goes by its name";
    EXPECT_STREQ(GetStateTitleName(3), "蜀");
    EXPECT_STREQ(GetStateTitleName(4), "") << "a title not read from the scenario has no name";
    EXPECT_STREQ(GetStateTitleName(20), "");

    for (int i = 0; i <= 2; ++i)
        Read(GetKanshakuByIndex(i), i, Words(kKanshakuFormSize, {i}, true));
    // Both forces hold rank 2 from SetUp. In the text, shu shows its state title, read above, and
    // other shows its ruler.
    EXPECT_EQ(GetKanshakuByIndex(2)->CountForcesWithRank(), 2);
    GetKanshakuByIndex(2)->GetParamText(7, text);
    EXPECT_EQ(text, "蜀‧張飛") << "the forces holding rank 2, by their names";

    CShakuiData* title = Read(GetShakuiByIndex(5), 5, Words(kShakuiFormSize, {5, 1, 2, 2, 31, 5, 6}, true));
    guan->SetShakui(5);
    // The title is held through the person's own shakui number, and the search covers one force,
    // so guan is found in shu and not in other.
    EXPECT_EQ(title->FindHolderInForce(shu), guan);
    EXPECT_EQ(title->FindHolderInForce(other), nullptr);
    // Parameter 9 looks in the acting force, here the one just put in the turn order. The order is
    // cleared again below, since TearDown does not do it.
    GetGameProgress().AddForceToTurnOrder(shu);
    EXPECT_EQ(title->GetParam(9), 1) << "held in the acting force";
    title->GetParamText(9, text);
    EXPECT_EQ(text, "關羽");
    GetGameProgress().ClearForceTurnOrder();
    EXPECT_EQ(title->GetParam(9), 0);
}

TEST_F(StoreReferenceLinksTest, ItemsAndFormationsChangeThePersons)
{
    CItemData* item
        = Read(GetItemByIndex(0), 0, Words(kItemScenarioFormSize, {0, 1, 2, 3, 1, 4, 7, 0xFFFF, 11, 2, 0xFFFF}));
    EXPECT_EQ(item->GetHolder(), guan) << "the holder is read as a person of the table";

    item->GiveTo(liu, TRUE);
    EXPECT_EQ(item->GetHolder(), liu);
    EXPECT_EQ(liu->CountItems(), 1);
    item->GiveTo(liu, FALSE);
    EXPECT_EQ(liu->CountItems(), 1) << "an item joins a list once";
    item->GiveTo(zhang, FALSE);
    EXPECT_EQ(liu->CountItems(), 0);
    EXPECT_EQ(zhang->CountItems(), 1);
    item->GiveToPerson(liu);
    EXPECT_EQ(zhang->CountItems(), 0) << "the earlier holder gives it up";
    EXPECT_EQ(liu->CountItems(), 1);
    item->GiveToPerson(liu);
    EXPECT_EQ(liu->CountItems(), 1);
    item->GiveTo(zhang, FALSE);
    CString text;
    item->GetParamText(12, text);
    EXPECT_EQ(text, "張飛");
    EXPECT_TRUE(item->IsHeldByActivePerson());
    // The holder stays zhang; his status is looked at when asked, so his death alone changes the
    // answer.
    zhang->SetStatusValue(kPersonDead);
    EXPECT_FALSE(item->IsHeldByActivePerson());

    const BYTE positions[5] = {4, 1, 9, 2, 3};
    std::vector<BYTE> form = Words(kJinkeiScenarioFormSize, {5, 1, 2, 3, 5, 6, 7, 8, 4, 9, 10, 11, 0});
    // The 13 words take 26 bytes, so the five position bytes start at offset 26.
    std::copy(positions, positions + 5, form.begin() + 26);
    CJinkeiData* formation = Read(GetJinkeiByIndex(5), 5, form);
    CPersonData* members[] = {liu, guan, zhang};
    // The call passes no count: member i takes position i, and the 9 in third place ends the
    // placing, so three members suffice for five positions.
    formation->PlaceMembers(members);
    EXPECT_EQ(liu->GetFormationPosition(), 4);
    EXPECT_EQ(guan->GetFormationPosition(), 1);
    EXPECT_EQ(zhang->GetFormationPosition(), CPersonData::kNoFormationPosition) << "placing stops at position 9";
}

TEST_F(StoreReferenceLinksTest, ChronicleReadsTheCalendarAndTheForces)
{
    // GetToday splits this day count back into a date, and the chronicle entry below is stamped
    // with it.
    GetGameProgress().SetDayCount(DateToDayCount(194, 3, 12));
    int year = 0, month = 0, day = 0;
    GetReferenceLinks().GetToday(year, month, day);
    EXPECT_EQ(year, 194);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 12);

    CChronicleLog log;
    // The title comes from liu's own force, shu, while the colour is that of the force passed in:
    // 9 for other, not shu's 7.
    EXPECT_EQ(log.AddEntry(5, other, liu, 1, 2, 3, 4), 0);
    const int slot = log.FindSlot(liu);
    EXPECT_EQ(log.GetOwner(slot), 10);
    EXPECT_EQ(log.GetStateTitle(slot), 3) << "the ruler's force title";
    EXPECT_EQ(log.GetYear(slot, 0), 194);
    EXPECT_EQ(log.GetMonth(slot, 0), 3);
    EXPECT_EQ(log.GetDay(slot, 0), 12);
    EXPECT_EQ(log.GetColor(slot, 0), 9) << "the other force's colour";
}

} // namespace
