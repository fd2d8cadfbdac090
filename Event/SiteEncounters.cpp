// The encounters bound to named places: three tigers hunted once each per
// game, a donation at one city, twelve historical sites and sixteen places
// of figures of old visited once each per game, the training grounds of
// the nine tactic groups, and the merchants of eight local industries who
// offer an investment (a force that executes one never meets that
// industry's merchants again).
#include "Event/SiteEncounters.h"

#include <iterator>
#include <vector>

#include "Event/SearchEncounterBase.h"
#include "game/turn/ValueReports.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/dialog/CalcDlg.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeihouData.h"
#include "world/records/ItemData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

// The program's pad: shown again until the player confirms a sum, which it
// keeps within the range. A pad that cannot be shown, or a program that is
// quitting, leaves the smallest sum.
int RunInvestmentPad(int minimum, int maximum, int funds)
{
    // The preview shows what would remain: with funds of 5000 and a sum of 300 it reads 4700. The
    // row is handed to the dialog by address, so it is declared outside the loop and outlives
    // every pad.
    const CalcPreviewRow row {"資金", funds, [funds](int amount) { return funds - amount; }};
    for (;;) {
        // A new pad is built on each pass, so a sum entered in one that was closed without
        // confirming is not carried over.
        CCalcDlg pad(minimum, maximum, minimum, 0, TRUE, nullptr, &row);
        const int result = pad.DoModal();
        if (result == 1 && pad.CanConfirm())
            return pad.GetValue();
        if (result < 0)
            return minimum;
    }
}

// While this is null, AskInvestment falls back on RunInvestmentPad; the choice is made anew at
// each call.
InvestmentPad g_pad = nullptr;

// The index of the first table entry the place is; count for none.
template <size_t N> int CodeOfPlace(const CObjectEvent& event, const int (&objects)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (event.IsObjectId(objects[i]))
            return static_cast<int>(i);
    // The result for no match is one past the last index. Callers compare it with the literals 3,
    // 12 and 16, so those numbers have to stay equal to the sizes of their tables.
    return static_cast<int>(N);
}

} // namespace

int CSiteEncounter::Pick(const TacticLesson& lesson) const
{
    const int* t = lesson.tactics;
    return PickUnlearnedHeihou(t[0], t[1], t[2], t[3], lesson.fifth);
}

// The numbers are shared by these encounters and must not overlap: 17 to 19 for the tigers, 20 for
// the donation, 21 to 32 for the sites of kind 58 and 33 to 48 for the places of kind 59.
bool CSiteEncounter::Flag(int n)
{
    return GetGameProgress().TestEventFlag(n) != 0;
}

void CSiteEncounter::SetFlag(int n)
{
    GetGameProgress().SetEventFlag(n);
}

// --- 56 a tiger hunt, each tiger once per game ------------------------------------------------------

int CSearchEvent56::GetTigerCode() const
{
    const int code = CodeOfPlace(*this, kTigerPlaces);
    // A tiger whose flag is set gives 3, just like a place without a tiger, so one comparison in
    // Condition covers both. Once ApplyAnswer sets the flag this method no longer finds the tiger,
    // which is why Run keeps the code in m_code.
    return code < 3 && !Flag(17 + code) ? code : 3;
}

// Has to be called before ApplyAnswer sets the tiger's flag; after that the code is 3 and there is
// no tactic to pick.
int CSearchEvent56::PickTigerHeihou() const
{
    const int code = GetTigerCode();
    return code < 3 ? Pick(kTigerLessons[code]) : kNoTactic;
}

int CSearchEvent56::Condition()
{
    // The roll takes an eighth of the war ability as a percentage: 84 gives 84 / 8 = 10. It is
    // drawn as soon as the first two tests pass, even at a place without a tiger, so reordering
    // the chain changes when random numbers are used.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityWar, 8) && GetTigerCode() != 3 && IsFit();
}

int CSearchEvent56::Run()
{
    m_answer = kNoAnswer;
    m_code = GetTigerCode();
    const char* name = SearchEventWords[32 + m_code];
    NarrateOver(15, Text(7972, {Person(), GetObject()}).WithText(0, name));
    m_success = false;
    m_answer = ChooseWords(Text(7973, {Person()}).WithText(0, name), 59, 2);
    if (m_answer == 0) {
        // The outcome is kept in m_success because ApplyAnswer needs the same result and a second
        // draw could differ.
        if ((m_success = kakuritsu(FightChance(), 11, 1) != 0)) {
            Narrate(Text(7974, {Person()}).WithText(0, name), 8);
            TellPraise();
            RaiseAbility(Person(), kAbilityWar, 2);
            // The tactic is picked once and held, since the pick looks for one not yet learned and
            // could name another after Learn. War ability and tactic are stored right here,
            // whereas flag, prestige and injury wait for ApplyAnswer.
            const int t = PickTigerHeihou();
            TellTactic(t);
            Learn(t);
        } else {
            Narrate(Text(7975, {Person()}).WithText(0, name), 9);
            TellInjury();
        }
    } else if (m_answer == 1) {
        Narrate(Text(7976, {Person()}).WithText(0, name), 9);
    }
    return 0;
}

// A searcher who has learned neither tactic 1 nor tactic 28 gets a chance of 0, however high his
// war ability. With one of them, a war of 90 gives 90 / 5 = 18.
int CSearchEvent56::FightChance() const
{
    if (!Person()->HasLearnedHeihou(1) && !Person()->HasLearnedHeihou(28))
        return 0;
    const int war = Ability(kAbilityWar);
    return war < 10 ? 10 : war / 5;
}

// Leaving the choice without an answer keeps the flag clear, so the tiger can be met again;
// fighting or declining both use it up. A lost fight injures the searcher and, except in game mode
// 1, also takes 1 from his lifespan.
void CSearchEvent56::ApplyAnswer()
{
    if (m_answer == kNoAnswer)
        return;
    SetFlag(17 + m_code);
    if (m_answer == 0 && m_success) {
        ChangePrestige(2);
    } else if (m_answer == 0) {
        if (GetCurrentGameMode() != 1)
            Person()->SubLifespan(1);
        InjureSearcher();
    }
}

// --- 57 a donation ----------------------------------------------------------------------------------

int CSearchEvent57::Condition()
{
    CForceData* force = GetActorForce();
    CItemData* item = GetItemByIndex(kSeal);
    // An invalid item leaves the holder null, and the validity test in the chain below then
    // refuses it before his ruler is read.
    CPersonData* holder = IsGameObjectValid(item) ? item->GetHolder() : nullptr;
    // IsPlayerCorpsForce stands first because it vouches for the force, whose Kanshaku index is
    // read further along. The holder of the item need not be the searcher; it is enough that both
    // have the same ruler.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && IsObjectId(5) && IsOwn() && !Person()->IsRuler()
        && CorpsFunds() > 25000 && force->GetKanshakuIndex() <= 2 && !Flag(20) && IsGameObjectValid(holder)
        && holder->GetForceRuler() == Person()->GetForceRuler();
}

int CSearchEvent57::Run()
{
    Narrate(Text(7977, {Person()}), 170);
    m_answer = AskYes(Text(7978, {Person(), GetActorForce()}).WithNumbers({kDonation})) ? 1 : 0;
    if (m_answer == 1) {
        NarrateOver(0, Text(7979, {Person(), GetActorForce()}), 8);
        Narrate(Text(7856, {GetActorForce()}), 170);
        TellPraise();
    } else {
        Narrate(Text(7980, {Person(), GetActorForce()}), 170);
    }
    return 0;
}

// A refusal leaves flag 20 clear, so the request can come again; only a donation closes it for the
// rest of the game.
void CSearchEvent57::ApplyAnswer()
{
    if (m_answer != 1)
        return;
    SetFlag(20);
    ChangeFunds(-kDonation);
    ChangePrestige(5);
}

// --- 58, 59 visits to the sites of old, each once per game ---------------------------------------------

CVisitEncounter::CVisitEncounter(
    CTask* parent, int kind, CPersonData* person, CGameData* object, int price, int prestige)
    : CSiteEncounter(parent, kind, person, object)
    , m_price(price)
    , m_prestige(prestige)
{
}

// The common course of kinds 58 and 59. It keeps the visit, the answer and the picked tactic for
// ApplyAnswer and returns true only when the player agreed, which tells the caller to raise the
// ability. The tactic is announced here but learned in ApplyAnswer.
bool CVisitEncounter::ShowVisit(const Scene& scene, const Visit& visit, CGameData* named)
{
    m_visit = visit;
    m_tactic = kNoTactic;
    Narrate(Text(scene.arrival, {Person(), GetObject(), named}).WithText(0, visit.name), 170);
    m_answer = AskYes(Text(scene.question, {Person()}).WithNumbers({m_price})) ? 1 : 0;
    if (m_answer != 1) {
        Narrate(Text(scene.refusal, {Person(), named}).WithText(0, visit.name), 170);
        return false;
    }
    // Kind 58 passes no named object, so the place itself fills the slot; kind 59 passes the item
    // the searcher carries.
    NarrateOver(1, Text(scene.visit, {Person(), named ? named : GetObject()}).WithText(0, visit.name), 8);
    TellPraise();
    m_tactic = Pick(*visit.lesson);
    TellTactic(m_tactic);
    return true;
}

// A refusal returns before the flag is set, so the same place can offer its visit again.
// Acceptance uses the flag kept by ShowVisit, and the price and prestige given to the constructor.
void CVisitEncounter::ApplyAnswer()
{
    if (m_answer != 1)
        return;
    SetFlag(m_visit.flag);
    Learn(m_tactic);
    ChangeFunds(-m_price);
    ChangePrestige(m_prestige);
}

// The visit costs 1500 and earns 2 prestige. Condition asks for funds above 4000, so the price is
// covered.
CSearchEvent58::CSearchEvent58(CTask* parent, CPersonData* person, CGameData* object)
    : CVisitEncounter(parent, 58, person, object, 1500, 2)
{
}

int CSearchEvent58::GetSiteCode() const
{
    return CodeOfPlace(*this, kSites);
}

// Three neighbouring sites share a lesson: codes 0 to 2 use lesson 0, and code 7 uses 7 / 3 = 2.
int CSearchEvent58::PickSiteHeihou() const
{
    const int code = GetSiteCode();
    return code < 12 ? Pick(kLessons[code / 3]) : kNoTactic;
}

int CSearchEvent58::RaiseSiteAbility() const
{
    const int code = GetSiteCode();
    return code < 12 ? RaiseAbility(Person(), kLessons[code / 3].ability, 2) : 0;
}

int CSearchEvent58::Condition()
{
    // The code must be tested before the flag: code 12, no site, would read flag 21 + 12 = 33,
    // which belongs to the first place of kind 59. Base prestige has to lie within 81..999, and an
    // intelligence of 80 gives a roll of 80 / 4 = 20 percent.
    const int code = GetSiteCode();
    return IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityIntelligence, 4) && CorpsFunds() > 4000
        && BasePrestige() > 80 && BasePrestige() < 1000 && code != 12 && !Flag(21 + code);
}

int CSearchEvent58::Run()
{
    // The lesson is read without a range test, which holds because Condition has refused code 12.
    const int code = GetSiteCode();
    if (ShowVisit({7981, 7982, 7983, 7984}, {SearchEventWords[code], &kLessons[code / 3], 21 + code}, nullptr))
        RaiseSiteAbility();
    return 0;
}

CSearchEvent59::CSearchEvent59(CTask* parent, CPersonData* person, CGameData* object)
    : CVisitEncounter(parent, 59, person, object, 1000, 1)
{
}

int CSearchEvent59::GetTeacherCode() const
{
    return CodeOfPlace(*this, kPlaces);
}

int CSearchEvent59::PickTeacherHeihou() const
{
    const int code = GetTeacherCode();
    return code < 16 ? Pick(kLessons[kGroups[code]]) : kNoTactic;
}

int CSearchEvent59::RaiseTeacherAbility() const
{
    const int code = GetTeacherCode();
    return code < 16 ? RaiseAbility(Person(), kLessons[kGroups[code]].ability, 2) : 0;
}

// There is no roll here; the searcher must instead carry the item that belongs to the place. The
// test against 16 has to precede the last two, since that code is past the end of kItems.
int CSearchEvent59::Condition()
{
    const int code = GetTeacherCode();
    return IsPlayerCorpsForce() && IsOrdinaryGame() && CorpsFunds() > 3500 && BasePrestige() < 1000 && code != 16
        && !Flag(33 + code) && Person()->HasItemIndex(kItems[code]);
}

int CSearchEvent59::Run()
{
    // The places' names follow the twelve site names in the word table, so code 0 uses word 12 and
    // code 15 uses word 27.
    const int code = GetTeacherCode();
    if (ShowVisit({7985, 7986, 7987, 7988}, {SearchEventWords[12 + code], &kLessons[kGroups[code]], 33 + code},
            GetItemByIndex(kItems[code])))
        RaiseTeacherAbility();
    return 0;
}

// --- 60 a training ground -------------------------------------------------------------------------

int CSearchEvent60::GetGroundGroup() const
{
    // Negative entries are unused slots and are skipped. The first group that lists the place
    // wins, and 9 means that none does.
    for (int group = 0; group < 9; ++group)
        for (int id : kGrounds[group])
            if (id >= 0 && IsObjectId(id))
                return group;
    return 9;
}

int CSearchEvent60::Condition()
{
    CForceData* corps = Corps();
    const int group = GetGroundGroup();
    // The group is checked against 9 before it is used to read a proficiency. The limit of 600 is
    // what ends these meetings, as no flag is set for a training ground.
    return IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityLeadership, 5) && CorpsFunds() > 2500 && corps
        && corps->GetCorpsTotalTroops() > 10000 && group != 9 && Person()->GetHeihouProficiency(group) < 600;
}

int CSearchEvent60::Run()
{
    m_answer = kNoAnswer;
    m_group = GetGroundGroup();
    Narrate(Text(7989, {GetObject()}).WithText(0, kGroupNames[m_group]), 170);
    m_answer = ChooseWords(Text(7990, {Person()}).WithNumbers({kFee}), 55, 2);
    if (m_answer == 1) {
        Narrate(Text(7995, {Person(), GetObject()}), 170);
    } else if (m_answer == 0) {
        // The fleet trains on the water.
        NarrateOver(m_group == 4 ? 3 : 2, Text(7991, {Person(), GetObject()}), 8);
        // The words follow the gain: a leadership of 76 gives 19 and message 7992, 36 gives 9 and
        // 7993, 35 gives 8 and 7994.
        const int gain = Gain();
        Narrate(Text(gain > 18 ? 7992 : gain > 8 ? 7993 : 7994, {Person()}), 5);
    }
    return 0;
}

// Computed once for the words in Run and again when ApplyAnswer stores it, so the two agree as
// long as the leadership does not change in between.
int CSearchEvent60::Gain() const
{
    return Ability(kAbilityLeadership) / 4;
}

void CSearchEvent60::ApplyAnswer()
{
    if (m_answer != 0)
        return;
    Person()->AddHeihouProficiency(m_group, Gain());
    ChangeFunds(-kFee);
}

// --- 61 a merchant's investment ------------------------------------------------------------------------

int CSearchEvent61::GetIndustryCode() const
{
    for (int code = 0; code < 8; ++code)
        for (int id : kIndustries[code])
            if (id >= 0 && IsObjectId(id))
                return code;
    return 8;
}

// The result is brought into the range here as well, because an installed pad might return any
// number. The range is not empty: Condition requires funds above 1000, so a fifth of them is at
// least 200, above the minimum of 100.
int CSearchEvent61::AskInvestment(int minimum, int maximum) const
{
    const int amount = (g_pad ? g_pad : RunInvestmentPad)(minimum, maximum, CorpsFunds());
    return amount < minimum ? minimum : amount > maximum ? maximum : amount;
}

int CSearchEvent61::Condition()
{
    // A corps whose funds or provisions stand exactly at the cap is refused, whichever of the two
    // the industry pays in. The code is tested before the force's flag 7 + code, which a force
    // gets by choosing the third answer in Run.
    const int code = GetIndustryCode();
    return IsPlayerCorpsForce() && IsOrdinaryGame() && Roll(kAbilityPolitics, 12) && BasePrestige() > 50
        && CorpsFunds() > 1000 && CorpsFunds() != kSupplyCap && CorpsProvisions() != kSupplyCap && code != 8
        && !GetActorForce()->HasIndexedFlag(7 + code);
}

int CSearchEvent61::Run()
{
    m_answer = kNoAnswer;
    m_amount = 0;
    m_gain = 0;
    m_success = false;
    m_code = GetIndustryCode();
    CPersonData* merchant = Local();
    const char* name = SearchEventWords[35 + m_code];
    NarrateOver(m_code + 4, Text(7996, {Person(), GetObject()}).WithText(0, name));
    Say(merchant, Text(7997, {merchant, Person()}).WithText(0, name));
    m_answer = ChooseWords(Text(8023, {}), 97, 3);
    if (m_answer == 0) {
        Narrate(Text(7998, {Person()}), 170);
        m_amount = AskInvestment(100, CorpsFunds() / 5);
        Say(merchant, Text(7999, {merchant, Person()}).WithNumbers({m_amount}));
        Narrate(Text(8000, {}).WithNumbers({m_amount}), 170);
        // The success chance is the politics ability, but at least 20 percent. The result is kept
        // so that ApplyAnswer settles the same outcome.
        if ((m_success = RollAtLeast(Ability(kAbilityPolitics), 20))) {
            SayWithSound(merchant, Text(8001, {merchant, Person()}), 8);
            // m_gain is the gross return: 1000 invested with a politics of 80 gives 1500 + 320 =
            // 1820. The funds report shows the net 820, because ApplyAnswer takes the stake out
            // separately. A return in provisions is multiplied by the monthly divisor and reported
            // in full, as the stake was paid in funds.
            m_gain = m_amount * 3 / 2 + Ability(kAbilityPolitics) * 4;
            if (PaysInProvisions()) {
                m_gain *= GetGameProgress().GetMonthlyDivisor();
                ReportForceProvisionsGain(nullptr, Corps(), m_gain, 5);
            } else {
                ReportForceFundsGain(nullptr, Corps(), m_gain - m_amount, 5);
            }
        } else {
            SayWithSound(merchant, Text(8002, {merchant, Person()}), 9);
            Narrate(Text(8003, {Person()}).WithNumbers({m_amount}), 6);
        }
    } else if (m_answer == 1) {
        Say(merchant, Text(8004, {merchant, Person()}));
        Narrate(Text(8005, {}), 170);
    } else if (m_answer == 2) {
        Say(merchant, Text(8006, {merchant, GetActorForce()}));
        Narrate(Text(7858, {GetActorForce()}), 170);
        Narrate(Text(8007, {GetActorForce()}), 6);
    }
    return 0;
}

// Codes 6 and 7 are the industries that repay in provisions. The answer depends on m_code, so Run
// must have set it first.
bool CSearchEvent61::PaysInProvisions() const
{
    return m_code >= 6;
}

void CSearchEvent61::SayWithSound(CPersonData* speaker, const DisplayText& text, int sound)
{
    GetDisplayRequests().ShowOfficerMessage(text, speaker, sound, 0, 1);
}

// The stake is taken whether or not the investment succeeded, and before the return is added,
// which matters near the cap of 1,000,000: 999,000 less 1000 plus 1820 ends at 999,820, whereas
// adding first would be cut at the cap and end at 999,000. The second answer changes nothing; the
// third costs 5 prestige and sets the flag that Condition tests.
void CSearchEvent61::ApplyAnswer()
{
    if (m_answer == 0) {
        ChangeCorpsFunds(-m_amount);
        if (m_success && PaysInProvisions())
            ChangeCorpsProvisions(m_gain);
        else if (m_success)
            ChangeCorpsFunds(m_gain);
    } else if (m_answer == 2) {
        ChangePrestige(-5);
        GetActorForce()->SetIndexedFlag(7 + m_code, true);
    }
}

void SetInvestmentPad(InvestmentPad pad)
{
    g_pad = pad;
}

CTask* CreateSiteEncounter(CTask* parent, int kind, CPersonData* person, CGameData* object)
{
    // The makers are found by position, kind minus 56, so their order must follow the kinds: kind
    // 60 takes entry 4. A kind outside 56..61 gives null.
    static const EncounterMaker kMakers[]
        = {MakeEncounter<CSearchEvent56>, MakeEncounter<CSearchEvent57>, MakeEncounter<CSearchEvent58>,
            MakeEncounter<CSearchEvent59>, MakeEncounter<CSearchEvent60>, MakeEncounter<CSearchEvent61>};
    return MakeFromFamily(kMakers, 56, kind, parent, person, object);
}
