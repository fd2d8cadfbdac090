// The refusals of the function and right-button menus on a small world:
// save, load and the chronicle in a tutorial or trial story, the unit and
// item lists with nothing to list, the obstacle editor without an obstacle,
// and the persons of a city or region without anyone there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/RulesWorld.h"
#include "tests/support/TempDir.h"
#include "tools/bankwriter/MessageBankWriter.h"
#include "ui/dialog/FunctionMenuDlg.h"
#include "ui/message/MessageText.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kPalisadeKind = 10; // facility type 7

// The fixture installs process-wide state: the message banks, the reference links and the scenario
// kind in the world header. TearDown has to undo whatever SetUp or a test changes there, or the
// next test starts from it.
class MenuRulesTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        // Each refusal's message reads "M" and its number.
        std::vector<std::string> messages(9427, msgbank::kEnd);
        // The vector's 9427 entries end at index 9426, the highest number in this list, so a
        // higher number needs a larger vector. Entries not listed hold just the end mark.
        for (int m : {9425, 9426, 8371, 8372, 8538, 8539, 8555, 8410, 8369})
            messages[static_cast<size_t>(m)] = "M" + std::to_string(m) + msgbank::kEnd;
        const msgbank::Bytes bank = msgbank::BuildBank(messages);
        const std::string path = m_dir.File("M_MsgVX.r7");
        ASSERT_TRUE(msgbank::WriteArchiveFile(path, {bank}));
        // The installed bank is a raw pointer, and m_bank keeps the ownership. TearDown therefore
        // uninstalls it before the fixture's members are destroyed.
        m_bank = std::make_unique<CGameMessageManager>(path.c_str());
        ASSERT_TRUE(m_bank->Init(0, static_cast<DWORD>(bank.size()), kMessageWorkSize));
        InstallMessageBanks(m_bank.get(), nullptr);
        // Items ask the store about their holders.
        InstallStoreReferenceLinks();

        // Person 0 is set up twice. The force needs its ruler before the city can exist, and the
        // second call for the same index places him in the garrison of the finished city.
        m_force = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
        m_city = NewCity(0, m_force, 2, 2);
        m_emptyCity = NewCity(1, m_force, 10, 10);
        m_ruler = NewPerson(0, kPersonRuler, &m_city->GetGarrison());
        m_savedKind = GetWorldHeader().scenarioKind;
    }
    void TearDown() override
    {
        GetWorldHeader().scenarioKind = m_savedKind;
        InstallMessageBanks(nullptr, nullptr);
        SetReferenceLinks(nullptr);
        // Items set up by a test are cleared here, so that a holder from one test cannot satisfy
        // the item rule in the next.
        for (int i = 0; i < kItemCount; ++i)
            GetItemByIndex(i)->Clear();
        RulesWorldTest::TearDown();
    }

    // The item's explanation and enabled flag after the menu checked it.
    template <class Menu> std::pair<std::string, bool> Check(Menu& menu, int command)
    {
        // The text and the flag start as an allowed item has them, so a result of "help" and true
        // means that CheckItem refused nothing.
        CString text = "help";
        BOOL enabled = TRUE;
        menu.CheckItem(text, enabled, command);
        return {std::string(static_cast<LPCSTR>(text)), enabled != FALSE};
    }

    TempDir m_dir;
    std::unique_ptr<CGameMessageManager> m_bank;
    CForceData* m_force = nullptr;
    CCityData* m_city = nullptr;
    CCityData* m_emptyCity = nullptr;
    CPersonData* m_ruler = nullptr;
    int m_savedKind = 0;
};

using Answer = std::pair<std::string, bool>;
const Answer kAllowed {"help", true};

} // namespace

// Kinds 2 and 9 share the refusals for save (9425) and load (9426) but have a chronicle message
// each, 8538 and 8539. Kinds 0 and 1 leave the three commands alone.
TEST_F(MenuRulesTest, SaveLoadAndTheChronicleAreOffInATutorialAndATrialStory)
{
    CFunctionMenuDlg function({0, 0}, 1);
    CRButtonMenuDlg rbutton({0, 0}, 0, nullptr);
    struct Case {
        int mode;
        Answer save, load, chronicle;
    };
    const Case cases[] = {
        {0, kAllowed, kAllowed, kAllowed},
        {1, kAllowed, kAllowed, kAllowed},
        {2, {"M9425", false}, {"M9426", false}, {"M8538", false}},
        {9, {"M9425", false}, {"M9426", false}, {"M8539", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both menus were built before this change, so the answers must follow the header's value
        // at the time of the check.
        GetWorldHeader().scenarioKind = c.mode;
        EXPECT_EQ(Check(function, 11003), c.save);
        EXPECT_EQ(Check(function, 11004), c.load);
        EXPECT_EQ(Check(function, 11029), c.chronicle);
        EXPECT_EQ(Check(rbutton, 11003), c.save);
        EXPECT_EQ(Check(rbutton, 11004), c.load);
        EXPECT_EQ(Check(rbutton, 11029), kAllowed) << "the chronicle rule is the function menu's";
    }
}

TEST_F(MenuRulesTest, UnitListNeedsAUnitOnAFieldOrder)
{
    CFunctionMenuDlg function({0, 0}, 0);
    EXPECT_EQ(Check(function, 11024), Answer("M8371", false));
    CUnitData* waiting = NewFieldUnit(5, m_force, m_city, 4, 4, 1000, 50, {}, 21);
    EXPECT_EQ(Check(function, 11024), Answer("M8371", false)) << "order 21 is not a field order";
    // Changing the order of the same unit leaves the order code as the one difference between the
    // refusal above and the permission below.
    waiting->SetOrderCode(38, TRUE);
    EXPECT_EQ(Check(function, 11024), kAllowed);
    CRButtonMenuDlg rbutton({0, 0}, 9, waiting);
    EXPECT_EQ(Check(rbutton, 11024), kAllowed);
}

TEST_F(MenuRulesTest, ItemListNeedsAnItemHeldByAServingOrFreePerson)
{
    CFunctionMenuDlg function({0, 0}, 0);
    EXPECT_EQ(Check(function, 11027), Answer("M8372", false));
    CItemData* item = GetItemByIndex(3);
    item->Clear();
    item->SetIndex(3);
    item->SetState(CItemData::kStateHeld);
    CPersonData* dead = NewPerson(40, 8, nullptr);
    item->SetHolder(dead);
    EXPECT_EQ(Check(function, 11027), Answer("M8372", false)) << "a dead holder does not count";
    // Person 41 has status 5 and, like the dead one with status 8, no place. The status alone
    // turns the refusal into permission.
    item->SetHolder(NewPerson(41, 5, nullptr));
    EXPECT_EQ(Check(function, 11027), kAllowed);
}

TEST_F(MenuRulesTest, ObstacleEditorNeedsAStandingObstacle)
{
    CFunctionMenuDlg function({0, 0}, 1);
    EXPECT_EQ(Check(function, 11064), Answer("M8555", false));
    NewBuilding(0, 2, m_force, m_city, 6, 6); // a pass: not an obstacle
    EXPECT_EQ(Check(function, 11064), Answer("M8555", false));
    NewBuilding(1, kPalisadeKind, m_force, m_city, 7, 7);
    EXPECT_EQ(Check(function, 11064), kAllowed);
    CRButtonMenuDlg rbutton({0, 0}, 4, nullptr);
    // Building 1 was the only obstacle. Without it the function menu would refuse again, so
    // permission here must come from the right-button menu not having the rule.
    GetBuildingByIndex(1)->Clear();
    EXPECT_EQ(Check(rbutton, 11064), kAllowed) << "the obstacle rule is the function menu's";
}

TEST_F(MenuRulesTest, PersonsOfACityOrRegionNeedSomeoneThere)
{
    // The ruler placed in this city's garrison by SetUp is the person who makes the list
    // available.
    CRButtonMenuDlg atCity({0, 0}, 0, m_city);
    EXPECT_EQ(Check(atCity, 11041), kAllowed);
    CRButtonMenuDlg atEmpty({0, 0}, 0, m_emptyCity);
    EXPECT_EQ(Check(atEmpty, 11041), Answer("M8410", false));
    // The same empty city gives message 8410 for the city's persons (11041) and 8369 for the
    // region's (11043).
    CRButtonMenuDlg regionOfEmpty({0, 0}, 4, m_emptyCity);
    EXPECT_EQ(Check(regionOfEmpty, 11043), Answer("M8369", false));
    CBuildingData* fort = NewBuilding(2, 7, m_force, m_city, 12, 3);
    CRButtonMenuDlg atFort({0, 0}, 4, fort);
    EXPECT_EQ(Check(atFort, 11043), Answer("M8369", false));
    // The menu object stays the same while the garrison gains a person, so the rule has to look at
    // the garrison on each check and not when the menu is built.
    NewPerson(60, 3, &fort->GetGarrison());
    EXPECT_EQ(Check(atFort, 11043), kAllowed);
    CRButtonMenuDlg noObject({0, 0}, 0, nullptr);
    EXPECT_EQ(Check(noObject, 11041), kAllowed) << "without a city there is nothing to refuse";
}
