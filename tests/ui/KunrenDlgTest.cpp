// The training effect (its phases, its sound and the closing wait that the
// left button cuts short) and the helpers that tell which tactics a person
// can still learn.
#include "tests/ui/CommonDialogFixture.h"

#include "tests/support/RulesWorld.h"
#include "ui/HeihouLearning.h"
#include "ui/dialog/DynamicEffects.h"
#include "ui/dialog/KunrenDlg.h"
#include "ui/motion/MotionVO.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/HeihouData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Effects whose object ends after it was asked a number of times.
class FakeDynamicEffects : public IDynamicEffects {
public:
    // Installs itself as the effects provider and keeps the one it replaced, which the destructor
    // puts back. In each test it is declared before the dialog, so it outlives the dialog that
    // asks it for objects.
    FakeDynamicEffects() { m_previous = SetDynamicEffects(this); }
    ~FakeDynamicEffects() override { SetDynamicEffects(m_previous); }

    // Logs the request and hands out a fresh motion object. Only the latest object is remembered,
    // in a plain pointer that the fake never deletes.
    CMotionVO* CreateDynamicEffect(int effect, PictureId base, POINT point, int value) override
    {
        made.push_back({effect, static_cast<int>(base), point.x, point.y, value});
        object = new CMotionVO(0, -1);
        return object;
    }
    // Each query counts, so with askedUntilFinished at 3 the first two answers are false and the
    // third is true. The query must concern the object created last.
    bool IsDynamicEffectFinished(CMotionVO* effect) override
    {
        EXPECT_EQ(effect, object);
        return ++asked >= askedUntilFinished;
    }
    // A distinct sound number per effect, so the sound log shows which effect was asked for:
    // effect 7 gives 47.
    int GetDynamicEffectSound(int effect) override { return 40 + effect; }

    struct Made {
        int effect, base, x, y, value;
    };
    std::vector<Made> made;
    CMotionVO* object = nullptr;
    int asked = 0;
    int askedUntilFinished = 3;

private:
    IDynamicEffects* m_previous = nullptr;
};

// A channel that plays until it was asked a number of times.
class DrainingSound : public RecordingDialogSound {
public:
    // Each poll counts, whichever channel it asks about, but only the effect channel can answer
    // TRUE. With playingPolls at 5, polls 1 to 5 find it playing and the sixth finds it silent;
    // with the default 0 it is silent from the start.
    BOOL IsChannelPlaying(int channel) override
    {
        ++polls;
        return channel == CKunrenDlg::kEffectChannel && polls <= playingPolls;
    }
    int polls = 0;
    int playingPolls = 0;
};

class KunrenDlgTest : public CommonDialogFixture {
protected:
    void SetUp() override
    {
        CommonDialogFixture::SetUp();
        // The pool is set up before a test body runs, as the fake effects create CMotionVO objects
        // there.
        CMotionVO::InitPool();
    }
    // Runs the dialog; answers the clock time it closed at. The script acts
    // on every pass (each pass one millisecond).
    ULONGLONG Run(Scripted<CKunrenDlg>& dialog)
    {
        const ULONGLONG start = m_clock.m_now;
        // A dialog that ends by itself answers IDCANCEL; one stopped by the script's pass limit
        // answers 99 and fails here.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        return m_clock.m_now - start;
    }
};

} // namespace

TEST_F(KunrenDlgTest, TheEffectPlaysWithItsSoundThenTheDialogClosesAfterASecond)
{
    DrainingSound sound;
    FakeDynamicEffects effects;
    bool objectShown = false;
    ULONGLONG took = 0;
    {
        // The block destroys the dialog before the log is read, so the checks on the last entries
        // also cover its destructor.
        Scripted<CKunrenDlg> dialog(7);
        // The flag stays set once true, because the object is gone again when the dialog ends. The
        // null test keeps two null pointers, before the effect exists, from counting as a match.
        dialog.script
            = [&](int) { objectShown = objectShown || (effects.object && dialog.GetEffectObject() == effects.object); };
        took = Run(dialog);
        EXPECT_EQ(dialog.GetEffectObject(), nullptr) << "the finished effect was taken out";
    }

    // The size is asserted, not just expected, because the lines below index the first entry.
    ASSERT_EQ(effects.made.size(), 1u);
    EXPECT_EQ(effects.made[0].effect, 7);
    EXPECT_EQ(effects.made[0].base, 30000);
    EXPECT_EQ(effects.made[0].x, 512);
    EXPECT_EQ(effects.made[0].y, 384);
    EXPECT_EQ(effects.made[0].value, 3002);
    EXPECT_TRUE(objectShown) << "the effect object stood in the dialog's list";
    EXPECT_TRUE(sound.Logged("Pan 5 0"));
    // 47 is the fake's 40 plus effect 7.
    EXPECT_TRUE(sound.Logged("PlayEffect 5 47 0")) << "the effect's sound on channel 5, once";
    EXPECT_GE(took, CKunrenDlg::kClosingWait) << "the closing waited a second";
    // The 200 ms above the wait leave room for the passes in which the effect itself plays, at one
    // millisecond a pass.
    EXPECT_LT(took, CKunrenDlg::kClosingWait + 200);
    EXPECT_TRUE(sound.Logged("StopAmbient 6"));
    // rfind from position 0 finds the text only at the very start, so this is a prefix test that
    // ignores what the entry holds after the name.
    EXPECT_EQ(sound.log.back().rfind("RestoreEffects", 0), 0u) << "the channels are put back last";
    EXPECT_TRUE(sound.Logged("UnloadEffects"));
}

TEST_F(KunrenDlgTest, HoldingTheLeftButtonEndsTheClosingWaitOnceTheSoundsEnd)
{
    DrainingSound sound;
    sound.playingPolls = 5;
    FakeDynamicEffects effects;
    Scripted<CKunrenDlg> dialog(3);
    // The button goes down only in the closing phase, so the earlier phases run without it.
    // GetKeyState is negative while a key is down, so the press is sent once and the button then
    // stays held.
    dialog.script = [&](int) {
        if (dialog.GetPhase() == CKunrenDlg::kPhaseClosing && GetKeyState(VK_LBUTTON) >= 0)
            m_backend.MouseDown(0, 500, 400);
    };
    const ULONGLONG took = Run(dialog);
    EXPECT_LT(took, 300u) << "no second's wait";
    // Five polls that find the channel playing and the sixth that finds it silent: the held button
    // skips the wait but not the sound.
    EXPECT_EQ(sound.polls, 6) << "the channel was polled until it fell silent";
    m_backend.MouseUp(0, 500, 400);
}

TEST_F(KunrenDlgTest, WithoutTheMapsEffectsTheEffectEndsAtOnce)
{
    // No effects provider is created here, so the dialog runs without the fake. The closing wait
    // still applies in full.
    DrainingSound sound;
    Scripted<CKunrenDlg> dialog(4);
    const ULONGLONG took = Run(dialog);
    EXPECT_GE(took, CKunrenDlg::kClosingWait);
    EXPECT_LT(took, CKunrenDlg::kClosingWait + 100);
    // 44 is what the fake would have given for effect 4.
    EXPECT_FALSE(sound.Logged("PlayEffect 5 44 0")) << "no effect, no sound";
}

TEST_F(KunrenDlgTest, AnEffectNumberPastTheTablePlaysNothing)
{
    DrainingSound sound;
    FakeDynamicEffects effects;
    Scripted<CKunrenDlg> dialog(28);
    // 28 is already turned into -1 by the constructor, before the dialog runs. Run then checks
    // that such a dialog still closes by itself.
    EXPECT_EQ(dialog.GetEffect(), -1);
    Run(dialog);
    EXPECT_TRUE(effects.made.empty());
}

TEST_F(KunrenDlgTest, OkAndCancelDoNothingWhileItRuns)
{
    DrainingSound sound;
    FakeDynamicEffects effects;
    // Far more queries than the 200 passes allow, so the effect can't finish and only the limit
    // can end the loop, with 99.
    effects.askedUntilFinished = 100000;
    Scripted<CKunrenDlg> dialog(1);
    dialog.limit = 200;
    // By pass 50 the loop is well under way. The two handlers are called directly and the Escape
    // key goes through the backend, so both routes are covered.
    dialog.script = [&](int pass) {
        if (pass == 50) {
            dialog.OnOK();
            dialog.OnCancel();
            m_backend.KeyDown(VK_ESCAPE);
            m_backend.KeyUp(VK_ESCAPE);
        }
    };
    EXPECT_EQ(dialog.DoModal(), 99) << "still running when the test's limit ended it";
}

TEST_F(KunrenDlgTest, TheEffectSheetsAreRegisteredWhileTheDialogLives)
{
    DrainingSound sound;
    {
        // The dialog is only constructed, never opened: the constructor alone registers the four
        // sheets 30000 to 30003, and the end of the block takes them out.
        CKunrenDlg dialog(0);
        for (PictureId sheet = 30000; sheet < 30004; ++sheet) {
            CFrmBufElement* element = m_pictures.Registry().GetPictureElement(sheet);
            ASSERT_NE(element, nullptr) << sheet;
            EXPECT_EQ(element->m_palette, 115);
            EXPECT_FALSE(element->m_resident);
        }
    }
    EXPECT_EQ(m_pictures.Registry().GetPictureElement(30000), nullptr);
}

namespace {

// Two officers over a tactic table in which each record is cleared and numbered by its position,
// so a test can name tactics by index.
class HeihouLearningTest : public RulesWorldTest {
protected:
    void SetUp() override
    {
        RulesWorldTest::SetUp();
        for (int i = 0; i < kHeihouCount; ++i) {
            CHeihouData* tactic = GetHeihouByIndex(i);
            tactic->Clear();
            // The index makes the record valid; a record at -1 is left out when tactics are
            // collected.
            tactic->SetIndex(i);
        }
        a = NewPerson(1, kPersonOfficer, nullptr);
        b = NewPerson(2, kPersonOfficer, nullptr);
    }
    // Lists the tactics' indexes in list order. GetNext returns the element at pos and moves pos
    // on, to null after the last, which ends the loop; an empty list gives an empty vector.
    static std::vector<int> Indexes(CHeihouList& list)
    {
        std::vector<int> out;
        for (auto pos = list.GetHeadPosition(); pos;)
            out.push_back(list.GetNext(pos)->GetIndex());
        return out;
    }
    CPersonData* a = nullptr;
    CPersonData* b = nullptr;
};

} // namespace

TEST_F(HeihouLearningTest, TheStrongestAbilityWinsATieWithTheLowerIndex)
{
    // Ties go to the lower index: in {50, 90, 90, 10} abilities 1 and 2 both hold 90 and the
    // answer is 1.
    const struct {
        int values[4];
        int strongest;
    } cases[] = {
        {{80, 80, 70, 60}, 0},
        {{50, 90, 90, 10}, 1},
        {{10, 20, 30, 40}, 3},
        {{70, 60, 71, 71}, 2},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            a->SetBaseAbility(i, c.values[i]);
        // The abilities are recomputed from the new base values before the comparison, so each
        // case is judged on its own numbers.
        a->RecalcAbilities();
        EXPECT_EQ(GetStrongestAbility(a), c.strongest);
    }
}

TEST_F(HeihouLearningTest, KnowingAGroupsTacticsLeavesNothingOfItToCollect)
{
    CHeihouList list;
    EXPECT_FALSE(IsHeihouGroupLearned(a, 0));
    EXPECT_EQ(CollectUnlearnedHeihou(list, a, 0, FALSE), 3);
    for (int n : {0, 1, 2})
        a->SetLearnedHeihou(n, true);
    EXPECT_TRUE(IsHeihouGroupLearned(a, 0));
    // With FALSE as the last argument the list is emptied first, so the three tactics collected
    // above are gone even though nothing replaces them.
    EXPECT_EQ(CollectUnlearnedHeihou(list, a, 0, FALSE), 0);
    EXPECT_TRUE(list.IsEmpty());

    // Group 5 runs 15..18; keep appends to what the list holds.
    a->SetLearnedHeihou(16, true);
    EXPECT_EQ(CollectUnlearnedHeihou(list, a, 5, FALSE), 3);
    EXPECT_EQ(Indexes(list), (std::vector<int> {15, 17, 18}));
    EXPECT_EQ(CollectUnlearnedHeihou(list, a, 8, TRUE), 7);
    EXPECT_EQ(CollectUnlearnedHeihou(list, a, 9, FALSE), 0) << "group 9 has no tactics";
    // A group without tactics doesn't count as learned, although there is nothing left in it to
    // collect.
    EXPECT_FALSE(IsHeihouGroupLearned(a, 9));
}

TEST_F(HeihouLearningTest, TheListsOfTwoPersons)
{
    // Person a lacks just tactics 4 and 30, so each result below can be traced to one of the two.
    for (int n = 0; n < kLearnableHeihouCount; ++n)
        if (n != 4 && n != 30)
            a->SetLearnedHeihou(n, true);
    EXPECT_TRUE(HasUnlearnedHeihou(a));
    b->SetLearnedHeihou(4, true);
    b->SetLearnedHeihou(7, true);
    b->SetLearnedHeihou(35, true); // beyond the learnable tactics

    CHeihouList list;
    // Of a's missing 4 and 30, b knows 4, which leaves 30.
    EXPECT_EQ(CollectHeihouNeitherKnows(list, a, b), 1);
    EXPECT_EQ(Indexes(list), (std::vector<int> {30}));
    // What b knows and a lacks: 4 qualifies, 7 is already known to a, and 35 lies outside the
    // learnable range.
    EXPECT_EQ(CollectHeihouTeachable(list, a, b), 1);
    EXPECT_EQ(Indexes(list), (std::vector<int> {4}));
    // Marking the record invalid removes the one candidate, though what the two persons know is
    // unchanged.
    GetHeihouByIndex(4)->SetIndex(-1);
    EXPECT_EQ(CollectHeihouTeachable(list, a, b), 0) << "only valid tactic records";

    a->SetLearnedHeihou(4, true);
    a->SetLearnedHeihou(30, true);
    EXPECT_FALSE(HasUnlearnedHeihou(a));
}
