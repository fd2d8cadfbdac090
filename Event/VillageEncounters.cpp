// The village encounters: the locals ask the searcher for relief, offer
// volunteers, bring a dispute, a bribe, a request or a petition; bandits or
// a tiger trouble them. The locals speak through their own person (671);
// the gangs of four places through theirs (668).
#include "Event/VillageEncounters.h"

#include <iterator>
#include <string>

#include "Event/SearchEncounterBase.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/AreaData.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"

namespace {

// The four disaster words follow each other in season order, so season 2 reads word 45.
constexpr int kWordDisaster = 43;
constexpr int kWordBandits = 48;
constexpr int kWordNoNameBandits = 51; // area 14's bandits have no name of their own
constexpr int kWordParty = 67;
constexpr int kWordTiger = 94;

// The area index of the searched place; -1 without one.
int AreaIndexOf(const CObjectEvent& event)
{
    // The place is tested before its area is asked for, so an object without a place yields -1
    // rather than a null dereference.
    CChiikiBuildingData* place = event.GetPlace();
    CAreaData* area = place ? place->GetArea() : nullptr;
    return IsGameObjectValid(area) ? area->GetIndex() : -1;
}

} // namespace

// Each call draws again, so a caller keeps the returned word and reuses it; otherwise one scene
// could name two different parties.
const char* CVillageEncounter::DrawParty()
{
    return SearchEventWords[kWordParty + rnd(2, 11, 1)];
}

// Kinds 0 to 4 read words 48 to 52. A kind outside that range falls back to word 51, which is also
// the word of kind 3.
const char* CVillageEncounter::BanditName() const
{
    const int kind = GetAreaBanditKind();
    return SearchEventWords[kind >= 0 && kind <= 4 ? kWordBandits + kind : kWordNoNameBandits];
}

// Kinds 2 and 4 get picture 14 and the others 13; both bandit encounters hand the result to
// NarrateOver().
int CVillageEncounter::BanditStill() const
{
    const int kind = GetAreaBanditKind();
    return kind == 2 || kind == 4 ? 14 : 13;
}

bool CVillageEncounter::TryWith(int value, int floor)
{
    // An assignment, not a comparison: the roll is returned for the scene being told and also kept
    // in m_success, so that ApplyTryOrRefusal() later settles the same outcome without rolling
    // again.
    return m_success = RollAtLeast(value, floor);
}

// Answers from 0 to tries - 1 are attempts, settled by m_success. With tries 2 and refusal 2,
// answers 0 and 1 are attempts and 2 is the refusal. An answer that is neither, such as 1 with
// tries 1 and refusal 2, changes nothing here and is left to the caller.
void CVillageEncounter::ApplyTryOrRefusal(int tries, int refusal, bool injures)
{
    if (m_answer >= 0 && m_answer < tries && m_success) {
        Reward();
    } else if (m_answer >= 0 && m_answer < tries) {
        ChangePrestige(-2);
        // Only a failed attempt injures; refusing costs the same 2 prestige but leaves the
        // searcher unhurt. The flag has to agree with whether Run() calls TellInjury() on failure.
        if (injures)
            InjureSearcher();
    } else if (m_answer == refusal) {
        ChangePrestige(-2);
    }
}

// The plain reward for a successful attempt. Encounters with their own Reward() replace this one,
// so they must change prestige themselves if they want it to rise.
void CVillageEncounter::Reward()
{
    ChangePrestige(2);
}

// --- 44 relief for a disaster ----------------------------------------------------------------

int CSearchEvent44::Condition()
{
    // Requiring more than 3000 of both stocks leaves room for either gift: with abilities of 0 or
    // more, Run() asks for at most 480 funds or 720 provisions.
    return IsOrdinaryGame() && IsOwn() && IsPlayerCorpsForce() && Roll(kAbilityPolitics, 20) && BasePrestige() < 250
        && CorpsFunds() > 3000 && CorpsProvisions() > 3000;
}

int CSearchEvent44::Run()
{
    m_answer = kNoAnswer;
    const int season = Season();
    // The range test keeps a season outside 0 to 3 from reading a neighbouring, unrelated word.
    const char* disaster = season >= 0 && season < 4 ? SearchEventWords[kWordDisaster + season] : "";
    Narrate(Text(7922, {Person(), Place()}).WithText(0, disaster), 170);
    Say(Local(), Text(7923, {Local(), Person()}).WithText(0, disaster));
    // The better the searcher's base ability, the cheaper the gift. Politics 80 gives (120 - 80) *
    // 4 = 160 funds, and intelligence 70 gives (120 - 70) * 6 = 300 provisions. From 120 upward
    // max() holds the cost at 0, so it can't turn into a gain.
    m_money = max(0, 120 - BaseAbility(kAbilityPolitics)) * 4;
    m_provisions = max(0, 120 - BaseAbility(kAbilityIntelligence)) * 6;
    // Named strings, because Choose() receives bare c_str() pointers that must stay valid while
    // the question is open.
    const std::string money = WordWithAmount(69, m_money);
    const std::string provisions = WordWithAmount(70, m_provisions);
    m_answer = Choose(Text(8012, {}), {money.c_str(), provisions.c_str(), SearchEventWords[71]});
    if (m_answer == 0 || m_answer == 1) {
        Say(Local(), Text(7847, {Local(), Person()}));
        TellPraise();
    } else if (m_answer == 2) {
        Say(Local(), Text(7924, {Local(), Person(), GetActorForce()}));
        TellBlame();
    }
    return 0;
}

void CSearchEvent44::ApplyAnswer()
{
    // Run() only tells the scene and records the answer; the stocks change here, by the amounts
    // stored when the offer was made. Either gift earns the same prestige.
    if (m_answer == 0 || m_answer == 1) {
        ChangePrestige(2);
        if (m_answer == 0)
            ChangeFunds(-m_money);
        else
            ChangeProvisions(-m_provisions);
    } else if (m_answer == 2) {
        ChangePrestige(-2);
    }
}

// --- 45 volunteers ---------------------------------------------------------------------------

int CSearchEvent45::Condition()
{
    CForceData* force = GetActorForce();
    // The force is fetched first but read only after the tests to its left have passed, so keep
    // GetTotalTroops() behind IsPlayerCorpsForce().
    return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityLeadership, 6) && BasePrestige() < 300
        && force->GetTotalTroops() < 20000 && (Season() == 0 || Season() == 2);
}

int CSearchEvent45::Run()
{
    m_answer = kNoAnswer;
    Narrate(Text(7846, {Person(), Place()}), 170);
    // One value feeds the offer, the question and the report, so all three name the same number.
    const int n = Volunteers();
    Say(Local(), Text(7925, {Local(), Person(), GetActorForce()}).WithNumbers({n}));
    m_answer = ChooseWords(Text(8013, {}).WithNumbers({n}), 30, 2);
    if (m_answer == 0) {
        Say(Local(), Text(7927, {Local(), Person()}));
        // Without a valid base the villagers still answer, but no arrival is told, matching
        // ApplyAnswer(), which then adds nobody.
        if (CChiikiBuildingData* base = Base())
            Narrate(Text(7926, {Person(), base}).WithNumbers({n}), 5);
    } else if (m_answer == 1) {
        Say(Local(), Text(7928, {Local(), Person()}));
        Narrate(Text(7929, {Local(), Person()}), 170);
    }
    return 0;
}

int CSearchEvent45::Volunteers() const
{
    // Leadership 80 brings 1600 volunteers. ApplyAnswer() calls this again instead of using a
    // stored number, so the told and added troops agree as long as leadership doesn't change in
    // between.
    return Ability(kAbilityLeadership) * 20;
}

CChiikiBuildingData* CSearchEvent45::Base() const
{
    CChiikiBuildingData* base = Person()->GetBase();
    return IsGameObjectValid(base) ? base : nullptr;
}

void CSearchEvent45::ApplyAnswer()
{
    // Turning the volunteers away has no branch here: unlike the refusals that go through
    // ApplyTryOrRefusal(), it costs no prestige.
    if (m_answer == 0)
        if (CChiikiBuildingData* base = Base())
            base->AddTroops(Volunteers());
}

// --- 46 a dispute, 50 trouble in a village ------------------------------------------------------

bool CForceOrWitsEncounter::TryForceOrWits()
{
    // Answer 0 is tested on war, any other on politics, so call this only once m_answer holds an
    // attempt. The result also lands in m_success through TryWith().
    return TryWith(Ability(m_answer == 0 ? kAbilityWar : kAbilityPolitics), 50);
}

int CSearchEvent46::Condition()
{
    return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityPolitics, 15) && BasePrestige() < 200
        && (Season() == 1 || Season() == 3);
}

int CSearchEvent46::Run()
{
    m_answer = kNoAnswer;
    m_success = false;
    // Drawn once and passed to the plea, the question and the outcome, so the same party is named
    // throughout.
    const char* party = DrawParty();
    Narrate(Text(7846, {Person(), Place()}), 170);
    Say(Local(), Text(7930, {Local(), Person()}).WithText(0, party));
    m_answer = ChooseWords(Text(8014, {}).WithText(0, party), 81, 3);
    if (m_answer == 2) {
        Say(Local(), Text(7933, {Local(), Person(), GetActorForce()}).WithText(0, party));
        TellBlame();
    } else if (m_answer >= 0) {
        // The roll happens while the scene is told, because the narration depends on it;
        // ApplyAnswer() then relies on the stored result.
        if (TryForceOrWits()) {
            Narrate(Text(7931, {Person(), Place()}).WithText(0, party), 8);
            Say(Local(), Text(7847, {Local(), Person()}));
            TellPraise();
        } else {
            Narrate(Text(7932, {Person(), Place()}).WithText(0, party), 9);
            Say(Local(), Text(7848, {Local(), Person(), GetActorForce()}));
            TellBlame();
        }
    }
    return 0;
}

void CSearchEvent46::ApplyAnswer()
{
    // Force and wits are both attempts, answer 2 is the refusal, and a failure here brings no
    // injury.
    ApplyTryOrRefusal(2, 2, false);
}

int CSearchEvent50::Condition()
{
    // IsFit() is required because a failed attempt injures the searcher; the dispute, which can't
    // injure, does without it. The funds test drops the encounter when the corps stands exactly at
    // kSupplyCap, as its reward is paid in funds.
    return IsOwn() && IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityPolitics, 8) && BasePrestige() < 260
        && IsFit() && CorpsFunds() != kSupplyCap && (Season() == 1 || Season() == 3);
}

int CSearchEvent50::Run()
{
    m_answer = kNoAnswer;
    Narrate(Text(7846, {Person(), Place()}), 170);
    Say(Local(), Text(7951, {Local(), Person()}));
    m_answer = ChooseWords(Text(8018, {}), 100, 3);
    m_success = false;
    if (m_answer == 2) {
        Say(Local(), Text(7849, {Local(), Person(), GetActorForce()}));
        TellBlame();
    } else if (m_answer >= 0) {
        if (TryForceOrWits()) {
            Narrate(Text(7952, {Person(), Place()}), 8);
            Say(Local(), Text(7850, {Local(), Person()}));
            Say(Local(), Text(7847, {Local(), Person()}));
            // The amount announced is the constant that Reward() passes to ChangeFunds(); the two
            // calls have to stay in step.
            ReportForceFundsGain(nullptr, GetActorForce(), kReward, 5);
            TellPraise();
        } else {
            Narrate(Text(7953, {Person(), Place()}), 9);
            Say(Local(), Text(7848, {Local(), Person(), GetActorForce()}));
            TellBlame();
            TellInjury();
        }
    }
    return 0;
}

void CSearchEvent50::Reward()
{
    // Stands in for the plain reward rather than adding to it, hence the repeated 2 prestige
    // before the funds.
    ChangePrestige(2);
    ChangeFunds(kReward);
}

void CSearchEvent50::ApplyAnswer()
{
    ApplyTryOrRefusal(2, 2, true);
}

// --- 47 a bribe --------------------------------------------------------------------------------

int CSearchEvent47::Condition()
{
    return IsPlayerCorpsForce() && IsOrdinaryGame() && IsOwn() && Roll(kAbilityIntelligence, 15) && BasePrestige() < 70;
}

int CSearchEvent47::Run()
{
    m_answer = kNoAnswer;
    const char* party = DrawParty();
    Narrate(Text(7934, {Person(), Place()}).WithText(0, party), 170);
    Say(Local(), Text(7935, {Local(), Person()}).WithText(0, party).WithNumbers({kBribe}));
    m_answer = ChooseWords(Text(8015, {}), 72, 3);
    // Cleared before the branches, so a refusal leaves no amount from an earlier run behind.
    m_amount = 0;
    if (m_answer == 0 || m_answer == 1) {
        // Answer 0 takes the bribe as offered; answer 1 yields a sum that grows with politics, for
        // example 80 * 2 + 50 = 210.
        m_amount = m_answer == 0 ? kBribe : Ability(kAbilityPolitics) * 2 + 50;
        if (m_answer == 0)
            Say(Local(), Text(7936, {Local(), Person()}));
        else
            Say(Local(), Text(7937, {Local(), Person()}).WithNumbers({m_amount}));
        ReportForceFundsGain(nullptr, GetActorForce(), m_amount, 5);
        TellBlame();
    } else if (m_answer == 2) {
        Say(Local(), Text(7938, {Local(), Person(), GetActorForce()}));
        TellPraise();
    }
    return 0;
}

void CSearchEvent47::ApplyAnswer()
{
    // Both ways of taking the money cost the same 2 prestige, so they differ only in m_amount;
    // refusing it is what earns prestige.
    if (m_answer == 0 || m_answer == 1) {
        ChangeFunds(m_amount);
        ChangePrestige(-2);
    } else if (m_answer == 2) {
        ChangePrestige(2);
    }
}

// --- 48 a request ------------------------------------------------------------------------------

int CSearchEvent48::Condition()
{
    return IsOrdinaryGame() && IsPlayerCorpsForce() && Roll(kAbilityPolitics, 15) && IsOwn() && BasePrestige() < 250;
}

int CSearchEvent48::Run()
{
    m_answer = kNoAnswer;
    m_money = 0;
    Narrate(Text(7939, {Person(), Place()}), 170);
    Say(Local(), Text(7940, {}));
    m_answer = ChooseWords(Text(8016, {}), 75, 3);
    if (m_answer == 0) {
        Say(Local(), Text(7941, {Local(), Person(), GetActorForce()}));
        TellPraise();
    } else if (m_answer == 1) {
        Say(Local(), Text(7942, {Local(), GetActorForce()}));
        // Politics 80 gives 80 * 2 + 10 = 170 funds. The sum is kept in m_money because it is paid
        // out only in ApplyAnswer().
        m_money = Ability(kAbilityPolitics) * 2 + 10;
        ReportForceFundsGain(nullptr, GetActorForce(), m_money, 5);
        TellBlame();
    } else if (m_answer == 2) {
        Say(Local(), Text(7943, {Local(), GetActorForce()}));
        TellBlame();
    }
    return 0;
}

void CSearchEvent48::ApplyAnswer()
{
    // Answers 1 and 2 lose the same prestige, but only 1 brings in money, which is why the funds
    // are handled by a separate test below.
    if (m_answer == 0)
        ChangePrestige(2);
    else if (m_answer == 1 || m_answer == 2)
        ChangePrestige(-2);
    if (m_answer == 1)
        ChangeFunds(m_money);
}

// --- 49 a petition -----------------------------------------------------------------------------

int CSearchEvent49::Condition()
{
    return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityPolitics, 34) && BasePrestige() < 250
        && (Season() == 0 || Season() == 2);
}

int CSearchEvent49::Run()
{
    m_answer = kNoAnswer;
    NarrateOver(16, Text(7944, {Person(), Place()}));
    Say(Local(), Text(7945, {Local(), Person()}));
    m_answer = ChooseWords(Text(8017, {}), 78, 3);
    if (m_answer == 0) {
        Say(Local(), Text(7946, {Local(), Person()}));
        TellPraise();
    } else if (m_answer == 1) {
        // The middle answer is neutral: neither praise nor blame is told, and ApplyAnswer() has no
        // branch for it.
        Say(Local(), Text(7947, {Local(), Person()}));
        Narrate(Text(7948, {Local(), Person()}), 170);
    } else if (m_answer == 2) {
        Say(Local(), Text(7949, {Local(), Person()}));
        Narrate(Text(7950, {Person()}), 3);
        TellBlame();
    }
    return 0;
}

void CSearchEvent49::ApplyAnswer()
{
    // Answer 2 costs 4 prestige, twice what a refusal costs in the other encounters, while answer
    // 0 earns the usual 2.
    if (m_answer == 0)
        ChangePrestige(2);
    else if (m_answer == 2)
        ChangePrestige(-4);
}

// --- 51, 52 bandits -----------------------------------------------------------------------------

void CBanditEncounter::TellRoutFailed()
{
    // Shared by encounters 51 and 52. It tells of an injury, so both must pass true for injures
    // when they settle the answer.
    Narrate(Text(7854, {Person(), Place()}), 9);
    Say(Local(), Text(7848, {Local(), Person(), GetActorForce()}));
    TellBlame();
    TellInjury();
}

void CBanditEncounter::TellIgnored()
{
    Say(Local(), Text(7849, {Local(), Person(), GetActorForce()}));
    TellBlame();
}

int CSearchEvent51::Condition()
{
    // More than 2000 funds covers the payment Run() may propose, which is at most 720 for a
    // politics of 0 or more.
    return IsPlayerCorpsForce() && IsOwn() && IsOrdinaryGame() && Roll(kAbilityLeadership, 25) && BasePrestige() < 260
        && IsFit() && CorpsFunds() > 2000;
}

int CSearchEvent51::Run()
{
    m_answer = kNoAnswer;
    NarrateOver(BanditStill(), Text(7851, {Person(), Place()}).WithText(0, BanditName()));
    Say(Local(), Text(7852, {Local(), Person()}));
    m_success = false;
    // Politics 70 makes the payment (120 - 70) * 6 = 300; from 120 upward it is 0. The value is
    // stored, so the sum in the answer is the sum charged later.
    m_amount = max(0, 120 - BaseAbility(kAbilityPolitics)) * 6;
    const std::string pay = WordWithAmount(91, m_amount);
    m_answer = Choose(Text(8019, {}), {SearchEventWords[90], pay.c_str(), SearchEventWords[92]});
    if (m_answer == 0) {
        // Only fighting is rolled for. Paying, answer 1, succeeds without a roll and leaves
        // m_success false.
        if (TryWith(Ability(kAbilityLeadership), 50)) {
            Narrate(Text(7853, {Person(), Place()}), 8);
            Say(Local(), Text(7847, {Local(), Person()}));
            TellPraise();
        } else {
            TellRoutFailed();
        }
    } else if (m_answer == 1) {
        Narrate(Text(7954, {Person(), Place()}).WithNumbers({m_amount}), 8);
        Say(Local(), Text(7847, {Local(), Person()}));
        TellPraise();
    } else if (m_answer == 2) {
        TellIgnored();
    }
    return 0;
}

void CSearchEvent51::ApplyAnswer()
{
    // With tries 1 and refusal 2, the payment (answer 1) matches neither case, so it is settled
    // below: 1 prestige, less than the 2 for a rout, and the agreed sum is deducted.
    ApplyTryOrRefusal(1, 2, true);
    if (m_answer == 1) {
        ChangePrestige(1);
        ChangeFunds(-m_amount);
    }
}

int CSearchEvent52::Condition()
{
    // The one encounter here without a prestige ceiling, in keeping with a Reward() that pays
    // funds and no prestige.
    return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityLeadership, 34) && IsFit()
        && CorpsFunds() != kSupplyCap;
}

int CSearchEvent52::Run()
{
    m_answer = kNoAnswer;
    m_reward = 0;
    const char* name = BanditName();
    NarrateOver(BanditStill(), Text(7955, {Person(), Place()}).WithText(0, name));
    Say(Local(), Text(7852, {Local(), Person()}));
    m_answer = ChooseWords(Text(8020, {}), 61, 2);
    if (m_answer == 0) {
        if (TryWith(Ability(kAbilityLeadership), 0)) {
            Narrate(Text(7853, {Person(), Place()}).WithText(0, name), 8);
            // Intelligence 75 gives 75 * 2 + 50 = 200 funds. It is worked out only after a
            // successful roll; on failure or refusal m_reward stays 0.
            m_reward = Ability(kAbilityIntelligence) * 2 + 50;
            Say(Local(), Text(7850, {Local(), Person()}));
            Narrate(Text(7956, {Person()}).WithNumbers({m_reward}), 5);
        } else {
            TellRoutFailed();
        }
    } else if (m_answer == 1) {
        TellIgnored();
    }
    return 0;
}

void CSearchEvent52::Reward()
{
    // Replaces the plain reward, so beating these bandits leaves prestige unchanged; failing or
    // ignoring them still costs 2.
    ChangeFunds(m_reward);
}

void CSearchEvent52::ApplyAnswer()
{
    // This question has two answers, so the refusal is 1, not 2 as in encounter 51.
    ApplyTryOrRefusal(1, 1, true);
}

// --- 53 bandit gangs at four places ------------------------------------------------------------

int CSearchEvent53::Condition()
{
    CForceData* corps = Corps();
    // The corps pointer is tested before its troops are read. Gang() comes last and limits the
    // encounter to places listed in kGangs.
    return IsOrdinaryGame() && IsPlayerCorpsForce() && IsOwn() && Roll(kAbilityWar, 4) && BasePrestige() < 260
        && IsFit() && CorpsFunds() != kSupplyCap && corps && corps->GetCorpsTotalTroops() != 60000 && Gang();
}

int CSearchEvent53::Run()
{
    m_answer = kNoAnswer;
    m_success = false;
    m_rulerBonus = false;
    m_troops = 0;
    const GangPlace* gang = Gang();
    // Away from a gang's place no question is put and m_answer stays kNoAnswer; the check also
    // guards the uses of gang below.
    if (!gang)
        return 0;
    CPersonData* speaker = PersonNumbered(668);
    CPersonData* ruler = Person()->GetForceRuler();
    // True when the searcher's ruler is the one listed for this gang. It is settled before the
    // question and stored, because both the told gains here and Reward() depend on it.
    m_rulerBonus = IsGameObjectValid(ruler) && ruler->GetPersonNumber() == gang->ruler;
    const char* name = SearchEventWords[gang->word];
    NarrateOver(gang->still, Text(7957, {Person(), Place()}).WithText(0, name));
    Say(speaker, Text(7958, {speaker}).WithText(0, name));
    m_answer = ChooseWords(Text(8021, {}).WithText(0, name), 87, 3);
    if (m_answer == 2) {
        TellBlame();
    } else if (m_answer >= 0) {
        // These four persons roll with 100 in place of their war ability. Answers 0 and 1 are
        // rolled alike.
        const bool theirOwn = IsPersonNumber(4) || IsPersonNumber(36) || IsPersonNumber(62) || IsPersonNumber(3);
        if (TryWith(theirOwn ? 100 : Ability(kAbilityWar), 50)) {
            // Built once because it may be shown twice: spoken by the gang, then narrated when no
            // troops can be reported.
            const DisplayText thanks = Text(7960, {speaker, Person(), GetActorForce()});
            Narrate(Text(7959, {Person(), Place()}).WithText(0, name), 8);
            Say(speaker, thanks);
            if (m_rulerBonus)
                ReportForceFundsGain(nullptr, GetActorForce(), kRulerFunds, 5);
            // War 80 brings 80 * 15 = 1200 troops, or 80 * 25 = 2000 with the ruler bonus.
            m_troops = Ability(kAbilityWar) * (m_rulerBonus ? 25 : 15);
            CChiikiBuildingData* base = Base();
            // The told number is limited to the free room: 1200 troops joining a base with room
            // for 500 are reported as 500. m_troops itself keeps the full 1200, and that is what
            // Reward() hands to AddTroops(). A full or absent base gets the thanks instead.
            if (base && base->GetTroops() < base->GetMaxTroops())
                Narrate(
                    Text(7855, {Person(), base}).WithNumbers({min(m_troops, base->GetMaxTroops() - base->GetTroops())}),
                    5);
            else
                Narrate(thanks, 5);
            TellPraise();
        } else {
            Narrate(Text(7854, {Person(), Place()}), 9);
            Say(speaker, Text(7962, {speaker}));
            TellBlame();
            TellInjury();
        }
    }
    return 0;
}

auto CSearchEvent53::Gang() const -> const GangPlace*
{
    // Matches the searched object against the table and returns a pointer to the first hit, or
    // null. Condition() uses it as a yes or no, Run() for the entry's word, picture and ruler.
    for (const GangPlace& gang : kGangs)
        if (IsObjectId(gang.object))
            return &gang;
    return nullptr;
}

CChiikiBuildingData* CSearchEvent53::Base() const
{
    CChiikiBuildingData* base = Person()->GetBase();
    return IsGameObjectValid(base) ? base : nullptr;
}

void CSearchEvent53::Reward()
{
    ChangePrestige(2);
    if (m_rulerBonus)
        ChangeFunds(kRulerFunds);
    // The base is looked up again here; if there is none, the prestige and any bonus funds are
    // still granted and only the troops are dropped.
    if (CChiikiBuildingData* base = Base())
        base->AddTroops(m_troops);
}

void CSearchEvent53::ApplyAnswer()
{
    ApplyTryOrRefusal(2, 2, true);
}

// --- 55 a tiger --------------------------------------------------------------------------------

int CSearchEvent55::GetAreaAnimal() const
{
    // Indexed by area, 0 to 14, where 0 means no animal. Area 3 therefore never offers this
    // encounter, while area 4 can.
    static constexpr int kAnimalOfArea[] = {1, 1, 1, 0, 2, 0, 0, 0, 0, 1, 0, 2, 2, 3, 0};
    const int area = AreaIndexOf(*this);
    // Rejects the -1 of a place without an area, as well as areas beyond the table, before
    // indexing.
    return area >= 0 && area < static_cast<int>(std::size(kAnimalOfArea)) ? kAnimalOfArea[area] : 0;
}

int CSearchEvent55::Condition()
{
    // The only condition here that doesn't ask for IsOwn(); the area's animal decides where it can
    // happen.
    return IsPlayerCorpsForce() && GetAreaAnimal() != 0 && IsOrdinaryGame() && Roll(kAbilityWar, 20)
        && BasePrestige() < 260 && IsFit();
}

int CSearchEvent55::Run()
{
    m_answer = kNoAnswer;
    // Whatever the area's animal, the villagers fear a tiger.
    NarrateOver(15, Text(7968, {Person(), Place()}).WithText(0, SearchEventWords[kWordTiger]));
    Say(Local(), Text(7969, {Local(), Person()}));
    m_success = false;
    m_answer = ChooseWords(Text(8022, {}), 30, 2);
    if (m_answer == 0) {
        if (TryWith(Ability(kAbilityWar), 20)) {
            Narrate(Text(7970, {Person()}), 8);
            Say(Local(), Text(7847, {Local(), Person()}));
            TellPraise();
            // The war ability rises at once, while the scene is told; the prestige waits for
            // ApplyAnswer().
            RaiseAbility(Person(), kAbilityWar, 1);
        } else {
            Narrate(Text(7971, {Person(), Place()}), 9);
            TellBlame();
            TellInjury();
        }
    } else if (m_answer == 1) {
        Say(Local(), Text(7849, {Local(), Person(), GetActorForce()}));
        TellBlame();
    }
    return 0;
}

void CSearchEvent55::Reward()
{
    // Half the plain reward in prestige, since a successful hunt has already raised the searcher's
    // war ability in Run().
    ChangePrestige(1);
}

void CSearchEvent55::ApplyAnswer()
{
    ApplyTryOrRefusal(1, 1, true);
}

CTask* CreateVillageEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object)
{
    // Position is meaning: the entry at index i makes kind 44 + i. The null entry stands at index
    // 10 for kind 54, which has no encounter in this family, and keeps kind 55 at index 11.
    // Leaving it out would shift the tiger onto kind 54.
    static const EncounterMaker kMakers[] = {MakeEncounter<CSearchEvent44>, MakeEncounter<CSearchEvent45>,
        MakeEncounter<CSearchEvent46>, MakeEncounter<CSearchEvent47>, MakeEncounter<CSearchEvent48>,
        MakeEncounter<CSearchEvent49>, MakeEncounter<CSearchEvent50>, MakeEncounter<CSearchEvent51>,
        MakeEncounter<CSearchEvent52>, MakeEncounter<CSearchEvent53>, nullptr, MakeEncounter<CSearchEvent55>};
    return MakeFromFamily(kMakers, 44, kind, parent, person, object);
}
