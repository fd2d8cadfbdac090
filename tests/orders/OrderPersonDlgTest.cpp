// The person-command dialog base: the person list that gives the mark
// words back, the title snapshot, the base of a list and the map thumbnail.
#include <gtest/gtest.h>

#include "framework/draw/MemDIB.h"
#include "framework/draw/VisualObject.h"
#include "tests/support/OrderLeafDlg.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/RulesWorld.h"
#include "tests/ui/CommonDialogFixture.h"
#include "world/records/CityData.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"

namespace {

// Valid officers 1..3 with mark words 11, 12 and 13.
class OrderPersonList : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        for (int i = 1; i <= 3; ++i) {
            // The index in the array is also the person's number, so persons[0] stays null.
            persons[i] = NewPerson(i, kPersonOfficer, nullptr);
            persons[i]->SetWorkValue(10 + i);
            list.Add(persons[i]);
        }
    }
    CPersonData* persons[4] = {};
    CPersonList list;
};

// Assign notes each person's mark word and the destructor writes it back. The inner block sets the
// moment of that restore, so the words can be read after it.
TEST_F(OrderPersonList, ChangedMarkWordsComeBackWhenTheListGoes)
{
    {
        ScopedPersonList scoped;
        scoped.Assign(list);
        persons[1]->SetWorkValue(0x50001);
        // Zero counts as a change like another value, since 13 was noted. Person 2 is left alone
        // and must not be reported.
        persons[3]->SetWorkValue(0);
        CPersonList changed;
        scoped.GetChanged(changed);
        ASSERT_EQ(changed.GetCount(), 2);
        EXPECT_EQ(changed.GetHead(), persons[1]);
        EXPECT_TRUE(changed.Contains(persons[3]));
    }
    EXPECT_EQ(persons[1]->GetWorkValue(), 11);
    EXPECT_EQ(persons[2]->GetWorkValue(), 12);
    EXPECT_EQ(persons[3]->GetWorkValue(), 13);
}

// Forget drops the noted words, so the destructor restores nothing and 7 stays in place of 12.
TEST_F(OrderPersonList, ForgetKeepsTheChangedWords)
{
    {
        ScopedPersonList scoped;
        scoped.Assign(list);
        persons[2]->SetWorkValue(7);
        scoped.Forget();
    }
    EXPECT_EQ(persons[2]->GetWorkValue(), 7);
}

TEST_F(OrderPersonList, APersonMadeInvalidIsSkippedByGetChangedAndByTheRestore)
{
    {
        ScopedPersonList scoped;
        scoped.Assign(list);
        persons[2]->SetWorkValue(99);
        // The word is changed while the person is still valid. The later change of status alone
        // keeps it out of GetChanged and out of the restore.
        persons[2]->SetStatusValue(kPersonDormant);
        CPersonList changed;
        scoped.GetChanged(changed);
        EXPECT_TRUE(changed.IsEmpty());
    }
    EXPECT_EQ(persons[2]->GetWorkValue(), 99) << "no longer a valid person: left alone";
}

TEST_F(OrderPersonList, RestoringTitlesRecomputesThePersonsValues)
{
    persons[1]->SetShakui(3);
    // Minus one is noted and restored like the other values, as the check after Restore shows.
    persons[2]->SetShakui(-1);
    ShakuiSnapshot snapshot;
    snapshot.Take(list);
    EXPECT_EQ(snapshot.GetCount(), 3);
    persons[1]->SetShakui(5);
    persons[2]->SetShakui(4);
    persons[1]->SetBaseWar(80); // not recomputed yet
    // Shows that the ability is still the old one, so the 80 found after Restore must come from
    // the recomputation there.
    ASSERT_NE(persons[1]->GetAbility(kAbilityWar), 80);
    snapshot.Restore();
    EXPECT_EQ(persons[1]->GetShakuiIndex(), 3);
    EXPECT_EQ(persons[2]->GetShakuiIndex(), -1);
    EXPECT_EQ(persons[1]->GetAbility(kAbilityWar), 80) << "the title set again with recomputation";
    // Restore also empties the snapshot.
    EXPECT_EQ(snapshot.GetCount(), 0);
}

TEST_F(OrderPersonList, TheListsBaseIsWhereItsFirstPersonIsBased)
{
    CForceData* force = NewForce(0, NewPerson(0, kPersonRuler, nullptr));
    CCityData* city = NewCity(0, force, 2, 2);
    CPersonList based;
    based.Add(NewPerson(5, kPersonOfficer, &city->GetGarrison()));
    // The second person was made without a base. The city is still the answer, because only the
    // head of the list counts.
    based.Add(persons[1]);
    EXPECT_EQ(COrderPersonDlg::GetListBase(based), city);
    EXPECT_EQ(COrderPersonDlg::GetListBase(CPersonList()), nullptr);
    // The list accepts objects that are not persons, so GetListBase has to check the type of the
    // head and answer null for a city.
    CPersonList notPerson;
    notPerson.Add(city);
    EXPECT_EQ(COrderPersonDlg::GetListBase(notPerson), nullptr);
}

// The dialog -----------------------------------------------------------------------

class OrderPersonDialog : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        CommonDialogFixture::SetUp();
        for (int i = 1; i <= 2; ++i) {
            // Here the persons are looked up by index and made officers, not newly made as in the
            // fixture above.
            CPersonData* person = GetPersonByIndex(i);
            person->SetStatusValue(kPersonOfficer);
            person->SetWorkValue(10 + i);
            list.Add(person);
        }
        ASSERT_TRUE(IsGameObjectValid(GetPersonByIndex(1)));
    }
    // Makes a 16-bit picture and calls AddRef before handing it out. The tests pass it straight to
    // ShowThumbnailPicture and keep no pointer to it.
    static CMemDIB* NewPicture(int width, int height)
    {
        auto* picture = new CMemDIB;
        picture->Create(16, width, height, nullptr, true);
        picture->AddRef();
        return picture;
    }

    // A member, so it is in place before SetUp looks up persons. Declared before the list, it is
    // also destroyed after it.
    ScopedForcePersonTables m_tables;
    CPersonList list;
};

TEST_F(OrderPersonDialog, MarkWordsComeBackWhenTheDialogIsDestroyedAfterCancelToo)
{
    {
        Scripted<COrderLeafDlg> dialog;
        dialog.GetScopedList().Assign(list);
        // The word changes on the first pass and the cancel follows on the second. DoModal returns
        // with the change still standing, and only the end of the block, where the dialog is
        // destroyed, brings 11 back.
        dialog.script = [&](int pass) {
            if (pass == 1)
                GetPersonByIndex(1)->SetWorkValue(0x50002);
            if (pass == 2)
                dialog.OnCommand(kOrderCancelId, 0);
        };
        EXPECT_EQ(dialog.DoModal(), 2);
        EXPECT_EQ(GetPersonByIndex(1)->GetWorkValue(), 0x50002) << "kept while the dialog lives";
    }
    EXPECT_EQ(GetPersonByIndex(1)->GetWorkValue(), 11);
    EXPECT_EQ(GetPersonByIndex(2)->GetWorkValue(), 12);
}

TEST_F(OrderPersonDialog, WithoutAMainMapViewNoThumbnailAndTheOldOneStays)
{
    COrderLeafDlg dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    ASSERT_TRUE(dialog.ShowThumbnailPicture(NewPicture(40, 30), RECT {200, 20, 240, 50}, 3));
    const CVisualObject* shown = dialog.GetThumbnail();
    const CDIB* picture = shown->GetSprite();
    EXPECT_FALSE(dialog.ShowMapThumbnail(GetPersonByIndex(1), RECT {10, 10, 50, 40}, 3));
    EXPECT_EQ(dialog.GetThumbnail(), shown);
    // The object and its picture are compared separately, because the object could stay while its
    // picture was exchanged.
    EXPECT_EQ(shown->GetSprite(), picture);
}

TEST_F(OrderPersonDialog, TwoThumbnailsShowOnlyTheSecondInTheFirstsPlace)
{
    COrderLeafDlg dialog;
    ASSERT_TRUE(dialog.CreateDefault());
    // Counted before the first thumbnail, so the later check can tell one added object from two.
    const int objects = dialog.GetObjectList()->GetCount();
    ASSERT_TRUE(dialog.ShowThumbnailPicture(NewPicture(40, 30), RECT {200, 20, 240, 50}, 3));
    const CVisualObject* first = dialog.GetThumbnail();
    const RECT& origin = dialog.GetFrameOrigin();
    EXPECT_EQ(first->m_x, origin.left + 200);
    EXPECT_EQ(first->m_y, origin.top + 20);
    EXPECT_EQ(first->m_z, 3);
    // Asks for another place and depth on purpose. The existing object takes the new picture but
    // stays at 200 from the frame's left edge, not at 10.
    ASSERT_TRUE(dialog.ShowThumbnailPicture(NewPicture(60, 20), RECT {10, 10, 70, 30}, 5));
    EXPECT_EQ(dialog.GetThumbnail(), first);
    EXPECT_EQ(first->m_x, origin.left + 200) << "in the first one's place";
    EXPECT_EQ(first->GetSprite()->GetWidth(), 60) << "the second picture";
    EXPECT_EQ(dialog.GetObjectList()->GetCount(), objects + 1) << "one thumbnail object";
    // A null picture is refused and leaves the second one showing.
    EXPECT_FALSE(dialog.ShowThumbnailPicture(nullptr, RECT {0, 0, 10, 10}, 3));
    EXPECT_EQ(first->GetSprite()->GetWidth(), 60);
}

} // namespace
