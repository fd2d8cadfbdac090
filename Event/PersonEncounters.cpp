// The encounters with persons of the scenario named by their numbers:
// masters who teach a tactic, a hermit who makes officers more loyal, the
// givers and the askers of items, the healer, the two immortals who
// lengthen a life (only after the first meeting with person 498), the
// sages who may be spared or executed (each once per force), and the study
// with person 569 (once per game), which opens the way to his teaching.
#include "Event/PersonEncounters.h"

#include <iterator>
#include <vector>

#include "Event/SearchEncounterBase.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRules.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// Numbers 2 to 5 of the force flags belong to the four sages of kind 38, which sets code + 2, so a
// new flag must not be put between this one and kFlagStudied.
constexpr int kFlagMet498 = 1; // force flag: kind 32 has run
constexpr int kFlagStudied = 6; // force flag: kind 43 was answered yes
constexpr int kEventFlagCourtTeachers = 12;
// Event flags are kept in the game's progress and not in a force, so once this one is set kind 43
// is closed to all forces alike.
constexpr int kEventFlagStudy = 16;
constexpr int kItemOf500 = 76; // the item of person 500 (kinds 39, 40)

// Accepts a person of any status but dead, so he may already serve someone. Kinds 36, 41 and 42
// use it; the meetings that need a free figure ask for IsNpc instead.
bool IsAliveNumbered(int number)
{
    CPersonData* person = FindPersonByNumber(number);
    return IsGameObjectValid(person) && person->GetStatus() != kPersonDead;
}

bool IsNpc(const CPersonData* person)
{
    return IsGameObjectValid(person) && person->GetStatus() == kPersonNpc;
}

// An officer who is hurt: not dormant, not dead, not healthy.
bool IsInjured(const CPersonData* person)
{
    // The grade alone would not do: a dormant or dead person can carry a grade other than 0, and
    // the healer must neither count nor heal him.
    return IsGameObjectValid(person) && !person->IsDormant() && person->GetStatus() != kPersonDead
        && person->GetHealthGrade() != 0;
}

} // namespace

// An invalid force reads as a flag that is not set. A condition that wants the flag unset must
// therefore test the force itself, as kind 32 does by asking IsPlayerCorpsForce first.
bool CPersonEncounter::HasForceFlag(int n) const
{
    return IsGameObjectValid(Force()) && Force()->HasIndexedFlag(n);
}

void CPersonEncounter::SetForceFlag(int n) const
{
    if (IsGameObjectValid(Force()))
        Force()->SetIndexedFlag(n, true);
}

// The texts take their persons by position, so the order inside the braces matters. A null person
// met does not stop the scene, since Say then narrates his lines.
void CPersonEncounter::ShowMeeting(CPersonData* met) const
{
    NarrateOver(12, Text(7859, {met, Person(), GetObject()}));
    Say(met, Text(7860, {met, Person()}));
    Narrate(Text(7864, {met, Person()}), 170);
    Say(met, Text(7865, {met, Person()}));
}

// The code found here indexes the same table again in LivingMaster and PickMastersHeihou, so all
// three must be given the same one. With the teachers' table, object 26 gives code 1 and object 40
// gives 4.
int CPersonEncounter::MasterCodeAt(const PlacedMaster (&masters)[4]) const
{
    for (int code = 0; code < 4; ++code)
        if (IsObjectId(masters[code].object))
            return code;
    return 4;
}

CPersonData* CPersonEncounter::LivingMaster(const PlacedMaster (&masters)[4], int code)
{
    // Code 4 must be caught before the table is read, because the array ends at index 3.
    CPersonData* master = code < 4 ? PersonNumbered(masters[code].person) : nullptr;
    return master && master->GetStatus() != kPersonDead ? master : nullptr;
}

int CPersonEncounter::PickMastersHeihou(const PlacedMaster (&masters)[4], int code) const
{
    // Without this test code 4 would read past the table. At object 11 the teachers' code is 2,
    // and tactics 12, 11, 24 and 22 are tried in that order.
    if (code == 4)
        return kNoTactic;
    const int* t = masters[code].tactics;
    return PickUnlearnedHeihou(t[0], t[1], t[2], t[3], kNoTactic);
}

// An index without an item or a missing receiver leaves everything as it was, so callers need not
// test either.
void CPersonEncounter::GiveItem(int index, CPersonData* receiver)
{
    CItemData* item = GetItemByIndex(index);
    if (IsGameObjectValid(item) && IsGameObjectValid(receiver))
        item->GiveTo(receiver, FALSE);
}

// --- 31 the hermit makes seven officers more loyal ---------------------------------------------

int CSearchEvent31::Condition()
{
    // The prestige bound is strict: 75 still fails and 76 passes. The hermit was looked up when
    // the encounter was built, and must still be an NPC now.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && IsObjectId(29) && Roll(kAbilityPolitics, 6)
        && BasePrestige() > 75 && IsNpc(m_hermit);
}

int CSearchEvent31::Run()
{
    ShowMeeting(m_hermit);
    Narrate(Text(7869, {Force()}), 5);
    return 0;
}

void CSearchEvent31::ApplyAnswer()
{
    // Loyalty is measured towards the searcher's force, and whom the officer serves is not asked.
    // One at 80 rises by 3, one at 81 gets nothing, and a number without a valid person is
    // skipped.
    for (int number : {45, 114, 39, 298, 353, 250, 243}) {
        CPersonData* officer = PersonNumbered(number);
        if (officer && officer->GetLoyaltyTo(Force()) <= 80)
            officer->AddLoyaltyTo(3, Force());
    }
}

// --- 32 the first meeting with person 498 ----------------------------------------------------

int CSearchEvent32::Condition()
{
    // IsPlayerCorpsForce has to stand before Force()->GetPrestige(), since it is what proves the
    // force valid. The flag test keeps the meeting from coming twice to one force.
    return IsPlayerCorpsForce() && !HasForceFlag(kFlagMet498) && IsOrdinaryGame() && IsObjectId(65)
        && Roll(kAbilityPolitics, 3) && Force()->GetPrestige() > 50 && IsNpc(m_master);
}

int CSearchEvent32::Run()
{
    ShowMeeting(m_master);
    GetDisplayRequests().ShowOfficerMessage(Text(7870, {m_master}), m_master, 8, 0, 1);
    return 0;
}

void CSearchEvent32::AfterStep()
{
    // Calls the step of CObjectEvent directly and so passes over CSearchEncounter::AfterStep,
    // which means ApplyAnswer is not run for this kind. The flag set afterwards is what kind 37
    // asks for.
    CObjectEvent::AfterStep();
    SetForceFlag(kFlagMet498);
}

// --- 33 an item handed over --------------------------------------------------------------------

int CSearchEvent33::Condition()
{
    if (!IsPlayerCorpsForce() || !IsOrdinaryGame() || !IsObjectOneOf({124, 125}) || !Roll(kAbilityPolitics, 6)
        || BasePrestige() <= 75)
        return 0;
    CPersonData* giver = Giver();
    // The giver must still hold the item himself; once it has passed to the searcher the encounter
    // cannot come again until he has it back.
    return giver && giver->HasItemIndex(ItemIndex()) && IsNpc(giver);
}

int CSearchEvent33::Run()
{
    CPersonData* giver = Giver();
    // Looked up once and kept, so that the item named in the narration is the very one ApplyAnswer
    // hands over.
    m_item = GetItemByIndex(ItemIndex());
    ShowMeeting(giver);
    Say(giver, Text(7871, {giver}));
    Narrate(Text(7178, {Person()}).WithText(0, IsGameObjectValid(m_item) ? m_item->GetName() : ""), 5);
    return 0;
}

CPersonData* CSearchEvent33::Giver() const
{
    // Any object other than 124 counts as 125 here and in ItemIndex. That holds because Condition
    // has already turned away all other places, and the two methods must keep the same pairing:
    // 496 with item 73, 497 with item 74.
    return PersonNumbered(IsObjectId(124) ? 496 : 497);
}

int CSearchEvent33::ItemIndex() const
{
    return IsObjectId(124) ? 73 : 74;
}

void CSearchEvent33::ApplyAnswer()
{
    if (IsGameObjectValid(m_item) && IsGameObjectValid(Person()))
        m_item->GiveTo(Person(), FALSE);
}

// --- 34 four teachers ---------------------------------------------------------------------------

int CSearchEvent34::GetTeacherCode() const
{
    return MasterCodeAt(kTeachers);
}

CPersonData* CSearchEvent34::GetTeacher() const
{
    const int code = GetTeacherCode();
    // The code is tested before IsAvailable, whose default branch would take 4 for the last
    // teacher. A teacher who is not available is reported just like a dead one, by null.
    return code < 4 && IsAvailable(code) ? LivingMaster(kTeachers, code) : nullptr;
}

int CSearchEvent34::PickTeacherHeihou() const
{
    return PickMastersHeihou(kTeachers, GetTeacherCode());
}

int CSearchEvent34::Condition()
{
    // The force is proved valid first because GetTeacher reaches Force()->GetRuler() through
    // IsAvailable. The last term drops a searcher who already knows all four tactics, so Run
    // always has one to teach.
    return IsPlayerCorpsForce() && GetTeacherCode() != 4 && IsOrdinaryGame() && Roll(kAbilityPolitics, 8)
        && BasePrestige() > 50 && Force()->GetPrestige() < 1000 && GetTeacher() && PickTeacherHeihou() != kNoTactic;
}

int CSearchEvent34::Run()
{
    // Teacher and tactic are fixed before the talk, so the tactic told to the player and the one
    // learned in ApplyAnswer are the same.
    m_teacher = GetTeacher();
    m_tactic = PickTeacherHeihou();
    ShowMeeting(m_teacher);
    Say(m_teacher, Text(7872, {m_teacher, Person()}));
    TellTactic(m_tactic);
    return 0;
}

bool CSearchEvent34::IsAvailable(int code) const
{
    const CGameProgress& progress = GetGameProgress();
    switch (code) {
    case 0:
    case 1: {
        // A force without a valid ruler gets -1, which matches neither number, so the first two
        // teachers stay away from it.
        CPersonData* ruler = Force()->GetRuler();
        const int number = IsGameObjectValid(ruler) ? ruler->GetPersonNumber() : -1;
        return (number == 63 || number == 64) && progress.TestEventFlag(kEventFlagCourtTeachers)
            && progress.IsStartDateOnOrAfter(200, 1, 1);
    }
    case 2:
        return true;
    default:
        // The last teacher is person 569. Either the game began late enough, or this force took up
        // his study in kind 43, which sets the flag.
        return progress.IsStartDateOnOrAfter(208, 1, 1) || HasForceFlag(kFlagStudied);
    }
}

void CSearchEvent34::ApplyAnswer()
{
    Learn(m_tactic);
}

// --- 36 the healer ------------------------------------------------------------------------------

int CSearchEvent36::Condition()
{
    // Injured() uses Force() without a test and relies on the terms before it. The list is built
    // just to see whether anyone needs healing and is not kept.
    return !GetHardRules().Option(hard::kNoHealerEncounter) && IsOwn() && Roll(kAbilityWar, 6) && IsPlayerCorpsForce()
        && IsOrdinaryGame() && !Injured().empty() && IsAliveNumbered(497) && !IsPersonNumber(60);
}

int CSearchEvent36::Run()
{
    CPersonData* healer = PersonNumbered(497);
    Narrate(Text(7873, {Person(), GetObject()}), 170);
    Say(healer, Text(7874, {healer, Person()}));
    Narrate(Text(7875, {Person()}), 170);
    Say(healer, Text(7876, {healer, Person()}));
    Narrate(Text(7877, {Force()}), 5);
    return 0;
}

std::vector<CPersonData*> CSearchEvent36::Injured() const
{
    CPersonList all;
    std::vector<CPersonData*> injured;
    // Takes in the whole force's persons, not just those near the searched place. Entries that are
    // not persons come out of the downcast as null and fail IsInjured.
    Force()->GetPersons(all);
    for (auto pos = all.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CPersonList::GetNext(pos)); IsInjured(person))
            injured.push_back(person);
    return injured;
}

void CSearchEvent36::ApplyAnswer()
{
    // The list is gathered afresh, so it reflects the health at this moment and not at the time of
    // Condition. Grade 0 is the healthy one IsInjured tests against.
    for (CPersonData* person : Injured())
        person->SetHealth(0, true);
}

// --- 37 the immortals lengthen a life ------------------------------------------------------------

int CSearchEvent37::Condition()
{
    // Depends on kind 32 having set its flag for this force. The funds asked for, above 2500, lie
    // well over the price of 500, so an amount that merely covers the price is not enough.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && HasForceFlag(kFlagMet498) && IsObjectId(34)
        && Roll(kAbilityIntelligence, 3) && CorpsFunds() > 2500 && IsNpc(m_master) && GetCurrentGameMode() != 1;
}

int CSearchEvent37::Run()
{
    m_answer = kNoAnswer;
    // Condition tests person 498 and not these two, so either may be null; his lines are then
    // narrated instead of spoken.
    CPersonData* a = PersonNumbered(666);
    CPersonData* b = PersonNumbered(667);
    NarrateOver(17, Text(7878, {Person()}));
    Say(a, Text(7879, {a}));
    Say(b, Text(7880, {b}));
    if (AskYes(Text(7881, {Person()}).WithNumbers({kPrice}))) {
        m_answer = 1;
        Say(b, Text(7882, {b}));
        Say(a, Text(7883, {a, Person()}));
        Narrate(Text(7175, {Person()}), 5);
    } else {
        m_answer = 0;
        Say(a, Text(7884, {a}));
        Narrate(Text(7885, {}), 6);
    }
    return 0;
}

void CSearchEvent37::ApplyAnswer()
{
    // A refusal costs nothing and sets no flag, so the offer can be made again. Run reports the
    // outcome, but lifespan and funds change here.
    if (m_answer != 1)
        return;
    Person()->SetLifespan(7);
    ChangeFunds(-kPrice);
}

// --- 38 four sages: spared or executed, once each per force ------------------------------------

int CSearchEvent38::GetSageCode() const
{
    return MasterCodeAt(kSages);
}

CPersonData* CSearchEvent38::GetSage() const
{
    const int code = GetSageCode();
    // Flags 2 to 5 record the sages already met. Sage code 2, person 296, has flag 4; once it is
    // set he counts as absent for this force while others may still meet him.
    return code < 4 && !HasForceFlag(code + 2) ? LivingMaster(kSages, code) : nullptr;
}

int CSearchEvent38::PickSageHeihou() const
{
    return PickMastersHeihou(kSages, GetSageCode());
}

int CSearchEvent38::Condition()
{
    // No tactic is demanded here, unlike kind 34: a searcher who knows all four still meets the
    // sage, and TellTactic and Learn then do nothing.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityPolitics, 6) && GetSageCode() != 4 && GetSage()
        && BasePrestige() > 70 && IsFit();
}

int CSearchEvent38::Run()
{
    m_answer = kNoAnswer;
    // The code is stored because ApplyAnswer needs it for the flag after the sage himself may have
    // been erased.
    m_code = GetSageCode();
    m_sage = GetSage();
    m_tactic = PickSageHeihou();
    Narrate(Text(7886, {Person(), m_sage, GetObject()}), 170);
    Say(m_sage, Text(7887, {m_sage, Person()}));
    // Words 28 and 29 are the two labels, so 0 spares the sage and 1 executes him. The order of
    // the words in the list decides what the answers mean.
    m_answer = ChooseWords(Text(7888, {m_sage, Person()}), 28, 2);
    if (m_answer == 0) {
        Say(m_sage, Text(7889, {m_sage, Person()}));
        TellPraise();
        TellTactic(m_tactic);
    } else if (m_answer == 1) {
        Say(m_sage, Text(7890, {m_sage, Person()}));
        Say(Person(), Text(7891, {Person(), m_sage}));
        TellInjury();
        TellBlame();
    }
    return 0;
}

void CSearchEvent38::ApplyAnswer()
{
    if (m_answer == 0) {
        Learn(m_tactic);
        ChangePrestige(3);
    } else if (m_answer == 1) {
        // The execution costs 2 prestige, injures the searcher and sets his lifespan to 1. Erasing
        // the sage removes him for the other forces too, whereas the flag below concerns this
        // force alone.
        ChangePrestige(-2);
        InjureSearcher();
        Person()->SetLifespan(1);
        if (IsGameObjectValid(m_sage))
            m_sage->Erase();
    }
    // Either answer uses up the meeting. A question left without a valid choice does not, and the
    // sage can be met again.
    if (m_answer != kNoAnswer)
        SetForceFlag(m_code + 2);
}

// --- 39, 40 person 500 and item 76 --------------------------------------------------------------

int CSearchEvent39::Condition()
{
    // Kinds 39 and 40 share place 172 and are told apart by who holds item 76: here person 500 has
    // it, there the searcher does.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && IsObjectId(172) && Roll(kAbilityLeadership, 3)
        && CorpsFunds() > 1500 && IsNpc(m_owner) && m_owner->HasItemIndex(kItemOf500);
}

int CSearchEvent39::Run()
{
    m_answer = kNoAnswer;
    Narrate(Text(7892, {Person()}), 170);
    Say(m_owner, Text(7893, {m_owner}).WithNumbers({kPrice}));
    m_answer = ChooseWords(Text(8008, {}).WithNumbers({kPrice}), 30, 2);
    if (m_answer == 0) {
        Say(m_owner, Text(7894, {m_owner}));
        Narrate(Text(7895, {Person()}).WithNumbers({kPrice}), 5);
    } else if (m_answer == 1) {
        // Refusing is not free: the fee of 100 is taken in ApplyAnswer, against 500 for accepting
        // the item.
        Say(m_owner, Text(7896, {m_owner}));
        Narrate(Text(7897, {Person()}).WithNumbers({kFee}), 6);
    }
    return 0;
}

void CSearchEvent39::ApplyAnswer()
{
    if (m_answer == 0) {
        GiveItem(kItemOf500, Person());
        ChangeFunds(-kPrice);
    } else if (m_answer == 1) {
        ChangeFunds(-kFee);
    }
}

int CSearchEvent40::Condition()
{
    // The tactic is required because a refusal is answered with one; a searcher with nothing left
    // to learn is not asked for the item.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && IsObjectId(172) && Roll(kAbilityLeadership, 6) && IsNpc(m_owner)
        && Tactic() != kNoTactic && Person()->HasItemIndex(kItemOf500);
}

int CSearchEvent40::Run()
{
    m_answer = kNoAnswer;
    m_tactic = kNoTactic;
    Narrate(Text(7898, {Person(), GetObject()}), 170);
    Say(m_owner, Text(7899, {m_owner}));
    m_answer = ChooseWords(Text(8009, {}), 30, 2);
    if (m_answer == 0) {
        Say(m_owner, Text(7900, {m_owner}));
        Narrate(Text(7901, {Person()}), 6);
    } else if (m_answer == 1) {
        Say(m_owner, Text(7902, {m_owner}));
        // Chosen only on a refusal. On the other path m_tactic stays kNoTactic.
        m_tactic = Tactic();
        TellTactic(m_tactic);
    }
    return 0;
}

int CSearchEvent40::Tactic() const
{
    return PickUnlearnedHeihou(26, 30, 29, 22, kNoTactic);
}

void CSearchEvent40::ApplyAnswer()
{
    // Handing the item back puts it with person 500 again, which is what kind 39 needs in order to
    // offer it anew. Keeping it earns the tactic.
    if (m_answer == 0)
        GiveItem(kItemOf500, m_owner);
    else if (m_answer == 1)
        Learn(m_tactic);
}

// --- 41 person 296 ignored or executed ------------------------------------------------------------

int CSearchEvent41::Condition()
{
    // Prestige is an upper bound here: the encounter is for forces below 200. No flag is kept, so
    // it can happen repeatedly.
    return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityIntelligence, 30) && BasePrestige() < 200
        && IsFit() && IsAliveNumbered(296);
}

int CSearchEvent41::Run()
{
    m_answer = kNoAnswer;
    m_wise = false;
    CPersonData* sage = PersonNumbered(296);
    Narrate(Text(7903, {Person(), GetObject()}), 170);
    Say(sage, Text(7904, {Person(), Force()}));
    m_answer = ChooseWords(Text(8010, {}), 63, 2);
    if (m_answer == 0) {
        Say(sage, Text(7905, {sage}));
        // A searcher wise enough already earns the force's name instead.
        m_wise = BaseAbility(kAbilityIntelligence) >= 115;
        // The verdict is stored before the ability is raised. If a base of 114 became 116, testing
        // again in ApplyAnswer would pass and grant prestige on top of the raise.
        if (m_wise)
            TellPraise();
        else
            RaiseAbility(Person(), kAbilityIntelligence, 2);
    } else if (m_answer == 1) {
        Say(sage, Text(7906, {sage, Person()}));
        TellInjury();
        TellBlame();
    }
    return 0;
}

void CSearchEvent41::ApplyAnswer()
{
    // Prestige is granted just to the searcher already wise enough; the other has had his reward
    // from RaiseAbility in Run.
    if (m_answer == 0 && m_wise) {
        ChangePrestige(2);
    } else if (m_answer == 1) {
        ChangePrestige(-2);
        InjureSearcher();
    }
}

// --- 42 a fee asked --------------------------------------------------------------------------------

CPersonData* CSearchEvent42::PickSage()
{
    // Both are looked at again rather than passed on from Condition, which asks just that one of
    // them lives. The random draw is made when there is a real choice.
    const bool first = IsAliveNumbered(296);
    const bool second = IsAliveNumbered(500);
    if (first && second)
        return PersonNumbered(rnd(2, 11, 1) == 1 ? 296 : 500);
    return first ? PersonNumbered(296) : second ? PersonNumbered(500) : nullptr;
}

int CSearchEvent42::Condition()
{
    return IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityIntelligence, 20) && BasePrestige() < 300 && IsFit()
        && CorpsFunds() > 3000 && (IsAliveNumbered(296) || IsAliveNumbered(500));
}

int CSearchEvent42::Run()
{
    m_answer = kNoAnswer;
    m_asker = PickSage();
    // Whole-number division makes the fee fall in steps of 100: politics 80 gives (2 - 0) * 100 =
    // 200, and 100 to 199 gives 100. The fee is kept so the sum named is the sum charged.
    m_fee = (2 - Ability(kAbilityPolitics) / 100) * 100;
    Narrate(Text(7907, {m_asker, Person(), GetObject()}), 170);
    Say(m_asker, Text(7908, {m_asker, Person()}).WithNumbers({m_fee}));
    m_answer = ChooseWords(Text(8011, {m_asker}).WithNumbers({m_fee}), 65, 2);
    if (m_answer == 0) {
        Say(m_asker, Text(7911, {m_asker}));
        TellPraise();
    } else if (m_answer == 1) {
        Say(m_asker, Text(7914, {m_asker}));
        TellInjury();
        TellBlame();
    }
    return 0;
}

void CSearchEvent42::ApplyAnswer()
{
    if (m_answer == 0) {
        ChangePrestige(2);
        // The fee is paid along with a gain of 2 prestige. The other answer costs 2 prestige and
        // an injury but no money.
        ChangeFunds(-m_fee);
    } else if (m_answer == 1) {
        ChangePrestige(-2);
        InjureSearcher();
    }
}

// --- 43 the study with person 569, once per game ---------------------------------------------------

int CSearchEvent43::Condition()
{
    const CGameProgress& progress = GetGameProgress();
    // The two date tests leave a window, open after the first date and shut from the second on.
    // Both base abilities must be below 115, since the study may raise either of them.
    return IsOrdinaryGame() && IsPlayerCorpsForce() && !progress.TestEventFlag(kEventFlagStudy)
        && BaseAbility(kAbilityIntelligence) < 115 && BaseAbility(kAbilityPolitics) < 115 && IsObjectId(96)
        && Roll(kAbilityPolitics, 3) && !progress.IsDateOnOrAfterToday(194, 12, 30)
        && !progress.IsTodayOnOrAfter(208, 1, 1) && Force()->GetPrestige() > 300 && BasePrestige() < 1000
        && CorpsFunds() > 3000 && m_master && m_master->GetStatus() != kPersonDead;
}

int CSearchEvent43::Run()
{
    m_tactic = kNoTactic;
    Narrate(Text(7917, {Person()}), 170);
    // The tuition named in the question is never charged.
    m_answer = AskYes(Text(7918, {Person()}).WithNumbers({1000})) ? 1 : 0;
    if (m_answer == 1) {
        Narrate(Text(7919, {}), 8);
        Say(m_master, Text(7920, {Person(), m_master}));
        TellPraise();
        RaiseAbility(Person(), kAbilityIntelligence, 2);
        // Four tactics are tried in this order. If the searcher knows them all, politics rises by
        // 2 instead, so the study yields something beyond intelligence in both cases.
        m_tactic = PickUnlearnedHeihou(10, 25, 22, 29, kNoTactic);
        if (m_tactic != kNoTactic)
            TellTactic(m_tactic);
        else
            RaiseAbility(Person(), kAbilityPolitics, 2);
    } else {
        Narrate(Text(7921, {}), 9);
    }
    return 0;
}

void CSearchEvent43::ApplyAnswer()
{
    // Set before the answer is looked at, so a refusal also uses up the one chance in the game.
    GetGameProgress().SetEventFlag(kEventFlagStudy);
    if (m_answer != 1)
        return;
    // Opens the fourth teacher of kind 34 to this force whatever the start date of the game.
    SetForceFlag(kFlagStudied);
    ChangePrestige(2);
    Learn(m_tactic);
}

CTask* CreatePersonEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object)
{
    // The position in the table is the kind less 31, so kind 38 sits at index 7. The null holds
    // the place of kind 35, which has no encounter here; removing it would shift all later kinds
    // by one.
    static const EncounterMaker kMakers[]
        = {MakeEncounter<CSearchEvent31>, MakeEncounter<CSearchEvent32>, MakeEncounter<CSearchEvent33>,
            MakeEncounter<CSearchEvent34>, nullptr, MakeEncounter<CSearchEvent36>, MakeEncounter<CSearchEvent37>,
            MakeEncounter<CSearchEvent38>, MakeEncounter<CSearchEvent39>, MakeEncounter<CSearchEvent40>,
            MakeEncounter<CSearchEvent41>, MakeEncounter<CSearchEvent42>, MakeEncounter<CSearchEvent43>};
    return MakeFromFamily(kMakers, 31, kind, parent, person, object);
}
