/*
 * Runs the domestic commands of a city or base: five improvements, conscription and the trade in
 * provisions, with the limits and prices they use. CanRun must have passed before Perform, since
 * it tests funds, flags and officers that Perform takes for granted. The improvements share one
 * Perform, which works out a gain, may double it, raises the value and tells the player; the
 * derived classes supply the place, the value, the cap and the way to raise it. After the work the
 * officers are marked as acted and the place gets a done flag, which the next CanRun refuses. The
 * trade limits at the end invert the price functions, so an amount within them can be paid for.
 */
#include "commands/NaiseiExec.h"

#include <cstdint>

#include "platform/dovaded/Dovaded.h"
#include "ui/message/MessageText.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

// One cap serves both funds and provisions in the trade code.
constexpr int kSupplyCap = CForceData::kTreasuryCap;

using namespace NaiseiMarks;

// The text that a pair without a dialogue of its own gets.
constexpr DWORD kPlainPairText = 5871;

// One row per improvement: the ability that drives it, then the message numbers and styles.
// noBonus, advisor and sageLine are spoken, narration reports the gain, and pair with pairReply
// forms the dialogue of a pair bonus.
struct ImprovementTexts {
    int ability;
    DWORD noBonus;
    DWORD advisor;
    int specialPerson;
    DWORD sageLine;
    DWORD narration;
    int narrationStyle;
    DWORD pair;
    DWORD pairReply;
};

// Training is the default row, so its command number 5 needs no case here. The rows are static,
// which keeps the returned reference valid after the call.
const ImprovementTexts& TextsOf(int command)
{
    static const ImprovementTexts patrol {kAbilityIntelligence, 5592, 5826, 674, 5832, 5598, 18, 5861, 5862};
    static const ImprovementTexts commerce {kAbilityPolitics, 5599, 5805, 669, 5811, 5605, 20, 5863, 5864};
    static const ImprovementTexts cultivation {kAbilityPolitics, 5606, 5798, 673, 5804, 5612, 13, 5865, 5866};
    static const ImprovementTexts repair {kAbilityLeadership, 5613, 5812, 671, 5818, 5619, 5, 5867, 5868};
    static const ImprovementTexts training {kAbilityWar, 5633, 5819, 670, 5825, 5639, 5, 5869, 5870};
    switch (command) {
    case 0:
        return patrol;
    case 1:
        return commerce;
    case 2:
        return cultivation;
    case 3:
        return repair;
    default:
        return training;
    }
}

// Must agree with the ability column of TextsOf, since the head of the list sorted by this key
// becomes the speaker. War falls to the default.
ListKeyFunction OrderKeyOf(int ability)
{
    switch (ability) {
    case kAbilityIntelligence:
        return CPersonList::KeyIntelligenceOrder;
    case kAbilityPolitics:
        return CPersonList::KeyPoliticsOrder;
    case kAbilityLeadership:
        return CPersonList::KeyLeadershipOrder;
    default:
        return CPersonList::KeyWarOrder;
    }
}

// GetNext moves pos on before fn runs, which is why the loop has no step of its own. Entries that
// are not persons are passed over.
template <class Fn> void ForEachPerson(const CGameDataList& list, Fn fn)
{
    for (auto pos = list.GetHeadPosition(); pos;) {
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            fn(person);
    }
}

int SumOfAbility(const CGameDataList& list, int ability)
{
    std::int64_t sum = 0;
    ForEachPerson(list, [&](CPersonData* p) { sum += p->GetAbility(ability); });
    return static_cast<int>(sum);
}

// Converts each officer's ability before adding, which differs from converting the total when the
// conversion is not linear.
int SumOfEffect(const CGameDataList& list, int ability)
{
    std::int64_t sum = 0;
    ForEachPerson(list, [&](CPersonData* p) { sum += AbilityToEffect(p->GetAbility(ability)); });
    return static_cast<int>(sum);
}

// Saturates instead of wrapping, so a huge 64-bit product ends at the int limit and keeps its
// sign.
int ClampToInt(std::int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
}

// The provisions that one unit of funds buys. A rate of 0 or less means no trade, and code that
// divides by it has to rule that out first.
int MarketRate()
{
    return GetGameProgress().GetMonthlyDivisor();
}

// Persons numbered 3, 36, 60, 63, 64 and 160 join a pair only while they
// rule; everyone else only while he does not.
bool PassesRulerRule(const CPersonData* person)
{
    const int n = person->GetPersonNumber();
    const bool special = n == 3 || n == 36 || n == 60 || n == 63 || n == 64 || n == 160;
    return special == person->IsRuler();
}

// An invalid speaker is passed over in silence, so callers can hand in the null that SpecialPerson
// returns.
void SpeakAs(CPersonData* speaker, const DisplayText& text, int style)
{
    if (IsGameObjectValid(speaker))
        GetDisplayRequests().ShowOfficerMessage(text, speaker, style, 0, 0);
}

CPersonData* SpecialPerson(int number)
{
    CPersonData* person = FindPersonByNumber(number);
    return IsGameObjectValid(person) ? person : nullptr;
}

} // namespace

// --- the domestic level ---------------------------------------------------------

int CNaiseiExec::GetOfficerCount() const
{
    // An empty list counts as one officer, so the cost is 50 at least and the gain formulas see no
    // zero.
    return max(1, GetPersons().GetCount());
}

// The null test comes first, so callers may pass a missing city or base straight in. This is
// looser on the garrison's state than CNaiseiExec::CanRun, which wants the executing base in the
// normal state.
bool CNaiseiExec::IsUsable(CChiikiBuildingData* place)
{
    return IsGameObjectValid(place) && place->GetGarrisonState() != CUnitData::kStateConfused && !place->IsEngaged();
}

int CNaiseiExec::CanRun()
{
    if (!CCityCommandExec::CanRun())
        return 0;
    CChiikiBuildingData* base = GetExecutingBase();
    if (!base || base->GetGarrisonState() != CUnitData::kStateNormal || base->IsEngaged())
        return 0;
    bool acted = false;
    // One officer who has already acted blocks the whole command; an empty list does not.
    ForEachPerson(GetPersons(), [&](CPersonData* p) { acted = acted || p->TestFlags(CPersonData::kFlagActed); });
    return acted ? 0 : 1;
}

// --- the five improvements ------------------------------------------------------

void CImprovementExec::SortOfficers(CPersonList& sorted) const
{
    // Works on a copy, so the order of the command's own list stays as it was.
    sorted.CopyFrom(GetPersons());
    sorted.SortByKey(OrderKeyOf(TextsOf(GetCommand()).ability), 0);
}

// The gain is n plus a term that grows with the summed ability and shrinks with the head count, so
// more officers bring more ability but each counts for less. The result stays between 0 and the
// room left under the cap.
int CImprovementExec::ComputeGain() const
{
    const int n = GetOfficerCount();
    const int room = max(0, GetCap() - GetValue());
    // Training aims at prestige + 100 and slows as the garrison grows. With prestige 50, morale 60
    // and 3 officers, x is 90 * 8 * 10 / 100 = 72; with a = 240 and root = 200 the term is 72 *
    // 240 / 200 / 10 = 8, and the gain 11. From 11 officers on the term is 0.
    if (GetCommand() == 5) {
        CChiikiBuildingData* base = GetPlace();
        const CForceData* force = GetExecutingForce();
        const std::int64_t a = SumOfEffect(GetPersons(), kAbilityWar);
        const std::int64_t prestige = force ? force->GetPrestigeLevel() : 0;
        const std::int64_t x = (prestige + 100 - GetValue()) * max(0, 11 - n) * 10 / 100;
        // The lower bound of 1 keeps the division below from meeting a zero.
        const std::int64_t root = max(1, sqr(static_cast<std::int64_t>(base ? base->GetTroops() : 0) + 10000));
        return max(0, min(room, ClampToInt(n + x * a / root / 10)));
    }
    const std::int64_t a = SumOfAbility(GetPersons(), TextsOf(GetCommand()).ability);
    // With 3 officers, a = 240 and sqr giving 40, inner is 5 * 40 * 18 / 100 = 36 and t is 240 *
    // 36 / 1000 = 8. Command 0 then gains 3 + 72 / 5 = 17, the others 3 + 24 = 27. From 21
    // officers on t is 0 and n alone remains.
    const std::int64_t inner = 5LL * sqr(4LL * room) * max(0, 21 - n) / 100;
    const std::int64_t t = a * inner / 1000;
    const std::int64_t gain = GetCommand() == 0 ? n + 9 * t / 5 : n + 3 * t;
    int result = min(room, ClampToInt(gain));
    // A repair cannot gain more points than the corps has funds, read here before the cost is
    // taken. Without a corps the gain is 0.
    if (GetCommand() == 3) {
        const CForceData* corps = GetExecutingCorps();
        result = min(result, corps ? corps->GetFunds() : 0);
    }
    return max(0, result);
}

// Looks for the officer with the most like-minded companions and returns 5 for each head counted.
// The advisor is set even if the caller's roll then fails, so it means something only together
// with a won bonus.
int CImprovementExec::GetAdvisorBonusChance(const CPersonList& sorted, CPersonData** advisor)
{
    if (advisor)
        *advisor = nullptr;
    if (sorted.GetCount() < 2)
        return 0;
    int best = 0;
    int i = 0;
    // Only the first five places can supply the advisor; an entry that is not a person still uses
    // one up.
    for (auto pos = sorted.GetHeadPosition(); pos && i < 5; ++i) {
        auto* officer = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!officer)
            continue;
        // The count starts at 1 and runs over the whole list, beyond the first five. Two matches
        // give 3, hence a chance of 15.
        int counter = 1;
        ForEachPerson(sorted, [&](CPersonData* other) {
            if (officer->GetCompatibilityDistance(other) == 0)
                ++counter;
        });
        // The strict comparison leaves a tie with the officer who stands earlier in the sorted
        // list.
        if (counter > best) {
            best = counter;
            if (advisor)
                *advisor = officer;
        }
    }
    return 5 * best;
}

// Tries ordered pairs, so q with o and o with q are separate attempts with their own rolls. The
// first pair to pass everything ends the search.
bool CImprovementExec::TryPairBonus(const CPersonList& sorted)
{
    if (sorted.GetCount() < 2)
        return false;
    const ImprovementTexts& texts = TextsOf(GetCommand());
    for (auto qPos = sorted.GetHeadPosition(); qPos;) {
        auto* q = DowncastGameObject<CPersonData>(CGameDataList::GetNext(qPos));
        if (!q)
            continue;
        const CForceData* force = q->GetForce();
        const CPersonData* ruler = force ? force->GetRuler() : nullptr;
        for (auto oPos = sorted.GetHeadPosition(); oPos;) {
            auto* o = DowncastGameObject<CPersonData>(CGameDataList::GetNext(oPos));
            if (!o)
                continue;
            const CString pairText = GetMessageText(texts.pair, 2, q, o);
            const CString plainText = GetMessageText(kPlainPairText, 2, q, o);
            // A pair whose text equals the plain one has no dialogue and draws no roll. The roll
            // comes before the two tests below, so moving it would change how many random numbers
            // are used.
            if (pairText == plainText || !kakuritsu(10, 11, 1))
                continue;
            // One of the two close to the ruler is enough: distances 4 and 30 pass, 6 and 6 do
            // not.
            if (q->GetCompatibilityDistance(ruler) > 5 && o->GetCompatibilityDistance(ruler) > 5)
                continue;
            if (!PassesRulerRule(q) || !PassesRulerRule(o))
                continue;
            const CForceData* corps = GetExecutingCorps();
            // The dialogue is for the player, but the bonus is granted to other corps as well.
            if (corps && corps->IsPlayerCorps()) {
                SpeakAs(q, DisplayText(texts.pair, {q, o}), 170);
                SpeakAs(o, DisplayText(texts.pairReply, {o, q}), 170);
            }
            return true;
        }
    }
    return false;
}

// Picks at most one message with the person who speaks it. Message 0 means no advice, and
// ShowSageAdvice then stays silent.
CImprovementExec::SageAdvice CImprovementExec::ChooseSageAdvice(CPersonData* speaker) const
{
    SageAdvice advice;
    CForceData* force = GetExecutingForce();
    if (!force)
        return advice;
    advice.addressee = IsGameObjectValid(speaker) ? speaker : force->GetRuler();
    // Sums a value over the listed cities the force owns; false when it owns none.
    auto owned = [force](std::initializer_list<int> cities, int (*value)(CCityData*), std::int64_t& sum) {
        // Owning one listed city is enough, and cities of other forces add nothing: a single city
        // with 900 is held against the full threshold. The any flag keeps a force that owns none
        // from passing with a sum of 0.
        bool any = false;
        sum = 0;
        for (int index : cities) {
            CCityData* city = GetCityByIndex(index);
            if (IsGameObjectValid(city) && city->IsOwnedByForce(force)) {
                any = true;
                sum += value(city);
            }
        }
        return any;
    };
    auto order = [](CCityData* c) { return c->GetPopularSupport(); };
    auto commerce = [](CCityData* c) { return c->GetCommerce(); };
    auto durability = [](CCityData* c) { return c->GetDurability(); };
    // Asked only when the force's own flag is clear, so a hit means that another force has taken
    // its turn.
    auto anyForceActed = [] {
        for (int i = 0; i < kForceCount; ++i) {
            const CForceData* f = GetForceByIndex(i);
            if (IsGameObjectValid(f) && (f->GetFlagWord() & CForceData::kFlagTurnTaken))
                return true;
        }
        return false;
    };
    std::int64_t sum = 0;
    DWORD message = 0;
    int special = 0;
    // The branches are tried in order, and a lost roll passes on to the next one. Apart from this
    // first branch, a roll is drawn only after the branch's condition holds, so reordering changes
    // both the odds and the random sequence.
    if (kakuritsu(10, 11, 1)) {
        message = 5873;
        special = 671;
    } else if (owned({17, 18, 20, 19}, order, sum) && sum < 2000 && kakuritsu(10, 11, 1)) {
        message = 5874;
        special = 669;
    } else if (owned({24, 25, 44, 43}, commerce, sum) && sum < 2500 && kakuritsu(10, 11, 1)) {
        message = 5875;
        special = 673;
    } else if (!(force->GetFlagWord() & CForceData::kFlagTurnTaken) && anyForceActed()
        && owned({1, 0, 18, 25, 43}, durability, sum) && sum < 1500 && kakuritsu(10, 11, 1)) {
        message = 5876;
        special = 670;
    } else if (owned({15, 29, 16, 40, 23}, order, sum) && sum < 4000 && kakuritsu(10, 11, 1)) {
        message = 5877;
        special = 674;
    }
    advice.message = message;
    advice.special = special;
    return advice;
}

void CImprovementExec::ShowSageAdvice(const SageAdvice& advice)
{
    if (advice.message == 0)
        return;
    CPersonData* sage = SpecialPerson(advice.special);
    SpeakAs(sage, DisplayText(advice.message, {sage, advice.addressee}), 170);
}

// Order matters throughout: the gain and bonus are fixed before Raise, the reported value is read
// on both sides of it, and the funds and flags follow the messages.
void CImprovementExec::Perform()
{
    const ImprovementTexts& texts = TextsOf(GetCommand());
    CPersonList sorted;
    SortOfficers(sorted);
    auto* speaker = DowncastGameObject<CPersonData>(sorted.GetHead());
    CChiikiBuildingData* place = GetPlace();
    CForceData* corps = GetExecutingCorps();
    if (!place || !corps)
        return;

    const int before = GetValue();
    const int cap = GetCap();
    int gain = ComputeGain();
    enum { kNoBonus, kPairBonus, kAdvisorBonus } bonus = kNoBonus;
    CPersonData* advisor = nullptr;
    // A gain that already reaches the cap leaves nothing to double, so no bonus is rolled. The
    // advisor gets a try only when no pair succeeded.
    if (before + gain < cap) {
        if (TryPairBonus(sorted)) {
            bonus = kPairBonus;
        } else if (kakuritsu(GetAdvisorBonusChance(sorted, &advisor), 11, 1)) {
            bonus = kAdvisorBonus;
        }
        // Doubles the gain up to the cap: from 700 with gain 27 and cap 1000 it becomes 54, while
        // from 960 with gain 30 only 10 is added, making 40.
        if (bonus != kNoBonus)
            gain += min(cap - (before + gain), gain);
    }

    // The value the narration reports beside the raised one.
    auto* city = DynamicDowncast<CCityData>(place);
    // Repair and training report 0 because their narration has no place for a second value.
    auto reported = [&]() -> int {
        if (!city)
            return 0;
        switch (GetCommand()) {
        case 0:
            return city->GetRecruitableValue();
        case 1:
            return city->GetGoldIncome(90);
        case 2:
            return city->GetFoodIncome(360);
        default:
            return 0;
        }
    };
    // Has to be read before Raise, or the difference in the narration would be 0.
    const int reportedBefore = reported();
    // The advice weighs the cities as they stood before this command's gain
    // (its rolls come after the bonus rolls either way); it is spoken after
    // the narration of the gain.
    SageAdvice advice;
    if (corps->IsPlayerCorps())
        advice = ChooseSageAdvice(speaker);
    Raise(gain);
    const int reportedAfter = reported();

    if (corps->IsPlayerCorps()) {
        CPersonData* commander = GetExecutingCorpsLeader();
        if (bonus == kNoBonus) {
            SpeakAs(speaker, DisplayText(texts.noBonus, {speaker, commander, place}), 170);
        } else if (bonus == kAdvisorBonus) {
            SpeakAs(advisor, DisplayText(texts.advisor, {advisor, commander, place}), 170);
            CPersonData* special = SpecialPerson(texts.specialPerson);
            SpeakAs(special, DisplayText(texts.sageLine, {special, advisor}), 8);
        }
        if (gain > 0) {
            DisplayText narration(texts.narration, {place});
            // GetValue is read after Raise, so the narration shows the new level beside the gain.
            if (GetCommand() <= 2)
                narration.WithNumbers({GetValue(), gain, reportedAfter, reportedAfter - reportedBefore});
            else
                narration.WithNumbers({GetValue(), gain});
            GetDisplayRequests().ShowNarration(narration, texts.narrationStyle, 27);
        }
        ShowSageAdvice(advice);
    }

    MarkPersonsActed(GetPersons());
    // Training costs nothing, which is why CKunrenExec::CanRun asks for no funds.
    if (GetCommand() != 5)
        corps->SubFunds(GetDomesticCost(GetOfficerCount()));
    // The first three cases use city untested: their GetPlace returns the executing city, and a
    // null place has already ended Perform. The flags set here are those that the CanRun of each
    // command refuses.
    switch (GetCommand()) {
    case 0:
        city->SetCityFlags(kCityPatrolled, true);
        if (CForceData* force = GetExecutingForce())
            force->GetMainForce()->RecalcPrestige(true);
        break;
    case 1:
        city->SetCityFlags(kCityCommerceDone, true);
        break;
    case 2:
        city->SetCityFlags(kCityCultivated, true);
        break;
    case 3:
        place->SetFlags(kFacilityRepaired, true);
        ForEachPerson(GetPersons(), [](CPersonData* p) {
            p->GainHeihouProficiency(6, 1);
            p->GainHeihouProficiency(5, 1);
        });
        if (corps->IsPlayerCorps()) {
            RefreshObject(place);
            // Read after Raise, so the completion message appears when this repair brought the
            // place to its full durability.
            if (place->GetDurability() >= place->GetMaxDurability()) {
                GetDisplayRequests().ShowNarration(DisplayText(5620, {place}), 23, 27);
                SpeakAs(speaker, DisplayText(5621, {speaker, GetExecutingCorpsLeader(), place}), 170);
            }
        }
        break;
    default:
        place->SetFlags(kFacilityTrained, true);
        ForEachPerson(GetPersons(), [](CPersonData* p) {
            for (int group = 0; group <= 4; ++group)
                p->GainHeihouProficiency(group, 1);
        });
        break;
    }
}

// --- 巡察, 商業, 開墾: the city --------------------------------------------------

int CJunsatsuExec::CanRun()
{
    CCityData* city = GetExecutingCity();
    const CForceData* corps = GetExecutingCorps();
    // CNaiseiExec::CanRun and IsUsable come first because the later terms dereference city. The
    // same order guards the other commands below.
    return CNaiseiExec::CanRun() && IsUsable(city) && corps && corps->GetFunds() >= GetDomesticCost(GetOfficerCount())
            && !(city->GetCityFlags() & kCityPatrolled) && city->GetPopularSupport() < 1000
        ? 1
        : 0;
}

CChiikiBuildingData* CJunsatsuExec::GetPlace() const
{
    return GetExecutingCity();
}

int CJunsatsuExec::GetValue() const
{
    const CCityData* city = GetExecutingCity();
    return city ? city->GetPopularSupport() : 0;
}

// The clamp uses the city's own maximum, while CanRun compares with 1000.
void CJunsatsuExec::Raise(int gain)
{
    if (CCityData* city = GetExecutingCity())
        city->SetPopularSupport(minmax(city->GetPopularSupport() + gain, 0, city->GetMaxPopularSupport()));
}

int CShougyouExec::CanRun()
{
    CCityData* city = GetExecutingCity();
    const CForceData* corps = GetExecutingCorps();
    return CNaiseiExec::CanRun() && IsUsable(city) && corps && corps->GetFunds() >= GetDomesticCost(GetOfficerCount())
            && !(city->GetCityFlags() & kCityCommerceDone) && city->GetCommerce() < city->GetCommerceCap()
        ? 1
        : 0;
}

CChiikiBuildingData* CShougyouExec::GetPlace() const
{
    return GetExecutingCity();
}

int CShougyouExec::GetValue() const
{
    const CCityData* city = GetExecutingCity();
    return city ? city->GetCommerce() : 0;
}

// Held to 1000 even where the city's own limit is higher; 0 without a city leaves no room for a
// gain.
int CShougyouExec::GetCap() const
{
    const CCityData* city = GetExecutingCity();
    return city ? min(city->GetCommerceCap(), 1000) : 0;
}

void CShougyouExec::Raise(int gain)
{
    if (CCityData* city = GetExecutingCity())
        city->SetCommerce(minmax(city->GetCommerce() + gain, 0, GetCap()));
}

int CKaikonExec::CanRun()
{
    CCityData* city = GetExecutingCity();
    const CForceData* corps = GetExecutingCorps();
    return CNaiseiExec::CanRun() && IsUsable(city) && corps && corps->GetFunds() >= GetDomesticCost(GetOfficerCount())
            && !(city->GetCityFlags() & kCityCultivated) && city->GetAgriculture() < city->GetMaxAgriculture()
        ? 1
        : 0;
}

CChiikiBuildingData* CKaikonExec::GetPlace() const
{
    return GetExecutingCity();
}

int CKaikonExec::GetValue() const
{
    const CCityData* city = GetExecutingCity();
    return city ? city->GetAgriculture() : 0;
}

int CKaikonExec::GetCap() const
{
    const CCityData* city = GetExecutingCity();
    // As for commerce, the city's limit counts only up to 1000.
    return city ? min(city->GetMaxAgriculture(), 1000) : 0;
}

void CKaikonExec::Raise(int gain)
{
    if (CCityData* city = GetExecutingCity())
        city->SetAgriculture(minmax(city->GetAgriculture() + gain, 0, GetCap()));
}

// --- 修築, 訓練: the base -----------------------------------------------------------

int CKaishuuExec::CanRun()
{
    CChiikiBuildingData* base = GetExecutingBase();
    const CForceData* corps = GetExecutingCorps();
    return CNaiseiExec::CanRun() && IsUsable(base) && corps && corps->GetFunds() >= GetDomesticCost(GetOfficerCount())
            && !(base->GetFlagWord() & kFacilityRepaired) && base->GetDurability() < base->GetMaxDurability()
        ? 1
        : 0;
}

CChiikiBuildingData* CKaishuuExec::GetPlace() const
{
    return GetExecutingBase();
}

int CKaishuuExec::GetValue() const
{
    CChiikiBuildingData* base = GetExecutingBase();
    return base ? base->GetDurability() : 0;
}

int CKaishuuExec::GetCap() const
{
    CChiikiBuildingData* base = GetExecutingBase();
    return base ? base->GetMaxDurability() : 0;
}

// The gain is added without a clamp here, since ComputeGain and the bonus in Perform keep it
// within the room up to GetCap.
void CKaishuuExec::Raise(int gain)
{
    if (CChiikiBuildingData* base = GetExecutingBase())
        base->AddDurability(gain);
}

int CKunrenExec::CanRun()
{
    CChiikiBuildingData* base = GetExecutingBase();
    // A base without troops has nobody to train, and morale at 100 leaves no room.
    return CNaiseiExec::CanRun() && IsUsable(base) && base->GetTroops() > 0
            && !(base->GetFlagWord() & kFacilityTrained) && base->GetMorale() < 100
        ? 1
        : 0;
}

CChiikiBuildingData* CKunrenExec::GetPlace() const
{
    return GetExecutingBase();
}

int CKunrenExec::GetValue() const
{
    CChiikiBuildingData* base = GetExecutingBase();
    return base ? base->GetMorale() : 0;
}

// Morale is read through the base but written to its garrison, held between 0 and 100.
void CKunrenExec::Raise(int gain)
{
    if (CChiikiBuildingData* base = GetExecutingBase())
        base->GetGarrison().SetMorale(minmax(base->GetMorale() + gain, 0, 100));
}

// --- 徵兵 -----------------------------------------------------------------------

int CChouheiExec::CanRun()
{
    CCityData* city = GetExecutingCity();
    const CForceData* corps = GetExecutingCorps();
    // The amount is tested only for being positive; its upper bound is the business of
    // GetMaxConscripts.
    return CNaiseiExec::CanRun() && IsUsable(city) && !(city->GetCityFlags() & kCityConscripted)
            && city->GetRecruitPool() > 0 && m_amount > 0 && corps && corps->GetFunds() > 0
        ? 1
        : 0;
}

// The player's narration comes before the troops are added, so it works out the coming total
// itself. Recruits lower the pool and cost funds, and prestige is recalculated once the troops are
// in.
void CChouheiExec::Perform()
{
    CCityData* city = GetExecutingCity();
    CForceData* corps = GetExecutingCorps();
    CForceData* force = GetExecutingForce();
    if (!city || !corps || !force)
        return;
    CPersonList sorted;
    sorted.CopyFrom(GetPersons());
    sorted.SortByKey(CPersonList::KeyLeadershipOrder, 0);
    auto* speaker = DowncastGameObject<CPersonData>(sorted.GetHead());
    if (corps->IsPlayerCorps()) {
        SpeakAs(speaker, DisplayText(5627, {speaker, GetExecutingCorpsLeader(), city}), 170);
        GetDisplayRequests().ShowNarration(
            DisplayText(7173, {city}).WithNumbers({limadd(city->GetTroops(), m_amount, INT32_MAX), m_amount}), 15,
            27);
    }
    city->SetCityFlags(kCityConscripted, true);
    CUnitData& garrison = city->GetGarrison();
    // Must precede AddTroops: the old troop count is weighed with the old morale, and the recruits
    // with the force's prestige level.
    garrison.SetMorale(kajuu(garrison.GetMorale(), city->GetTroops(), force->GetPrestigeLevel(), m_amount));
    city->AddTroops(m_amount);
    city->SetRecruitPool(limsub(city->GetRecruitPool(), m_amount));
    corps->SubFunds(GetConscriptCost(m_amount));
    force->GetMainForce()->RecalcPrestige(true);
    MarkPersonsActed(GetPersons());
}

// --- 買進, 賣出 ---------------------------------------------------------------------

int CBaibaiExec::CanRun()
{
    CCityData* city = GetExecutingCity();
    // Either merchant flag will do. The tests for a positive rate and for a corps let the derived
    // CanRun methods divide and dereference without asking again.
    return CNaiseiExec::CanRun() && IsUsable(city)
            && (city->GetCityFlags() & (kCityMerchant | kCityMerchantVisiting))
            && !(city->GetCityFlags() & kCityTraded) && m_amount != 0 && MarketRate() > 0 && GetExecutingCorps()
        ? 1
        : 0;
}

// The sign of m_amount chooses the direction: positive buys provisions, negative sells them.
void CBaibaiExec::Perform()
{
    CCityData* city = GetExecutingCity();
    CForceData* corps = GetExecutingCorps();
    if (!city || !corps)
        return;
    CPersonList sorted;
    sorted.CopyFrom(GetPersons());
    sorted.SortByKey(CPersonList::KeyPoliticsOrder, 0);
    auto* speaker = DowncastGameObject<CPersonData>(sorted.GetHead());
    const bool player = corps->IsPlayerCorps();
    if (player)
        SpeakAs(speaker, DisplayText(5640, {speaker, GetExecutingCorpsLeader(), city}), 14);

    int moved = 0;
    int paid = 0;
    DWORD message = 0;
    if (m_amount > 0) {
        // Buys no more than still fits under the cap, and the price is taken on what was really
        // moved.
        moved = max(0, min(kSupplyCap - corps->GetProvisions(), m_amount));
        corps->AddProvisions(moved);
        paid = GetFundsForProvisions(moved);
        corps->SubFunds(paid);
        message = 5777;
    } else {
        // Negating INT32_MIN would overflow, so that one value becomes INT32_MAX; the stock then
        // limits it anyway.
        const int amount = m_amount == INT32_MIN ? INT32_MAX : -m_amount;
        moved = max(0, min(corps->GetProvisions(), amount));
        corps->SubProvisions(moved);
        paid = GetFundsFromProvisions(moved);
        corps->AddFunds(paid);
        message = 5776;
    }
    // A trade that moved nothing is not narrated, yet it still uses up the officers and the city's
    // trade below.
    if (player && moved != 0) {
        GetDisplayRequests().ShowNarration(
            DisplayText(message).WithNumbers({corps->GetFunds(), paid, corps->GetProvisions(), moved}), 5, 27);
    }
    MarkPersonsActed(GetPersons());
    city->SetCityFlags(kCityTraded, true);
}

int CKounyuuExec::CanRun()
{
    const CForceData* corps = GetExecutingCorps();
    // The base test runs first and guarantees a corps, so the pointer is used without a check.
    return CBaibaiExec::CanRun() && corps->GetFunds() > 0 && corps->GetProvisions() < kSupplyCap ? 1 : 0;
}

int CBaikyakuExec::CanRun()
{
    const CForceData* corps = GetExecutingCorps();
    // The stock must fetch at least 1 in funds: at rate 50, 49 provisions give 0 and the sale is
    // refused. The division is reached only after the rate proved positive.
    return CBaibaiExec::CanRun() && corps->GetProvisions() > 0 && corps->GetProvisions() / MarketRate() > 0
            && corps->GetFunds() < kSupplyCap
        ? 1
        : 0;
}

// --- limits -------------------------------------------------------------------------

int GetMaxConscripts(CCityData* city, const CGameDataList& officers)
{
    if (!IsGameObjectValid(city))
        return 0;
    // With no officers chosen a leadership of 115 is assumed, so a limit can be given before
    // anyone is picked.
    const std::int64_t s = officers.IsEmpty() ? 115 : SumOfAbility(officers, kAbilityLeadership);
    const std::int64_t n = max(officers.GetCount(), 1);
    // Division cuts at each step from left to right: one officer with 80 gives 8000 / 5 = 1600,
    // then 2400; three with 240 together give 24000 / 7 = 3428, then 5142.
    std::int64_t result = s * 100 / (n + 4) * 3 / 2;
    result = result < city->GetRecruitPool() ? result : city->GetRecruitPool();
    const CForceData* corps = city->GetCorps();
    // Ten soldiers per unit of funds matches GetConscriptCost: funds of 300 allow 3000, which cost
    // exactly 300. A city without a corps gets 0.
    const std::int64_t byFunds = corps ? static_cast<std::int64_t>(corps->GetFunds()) * 10 : 0;
    return ClampToInt(result < byFunds ? result : byFunds);
}

namespace {

// 100 x the officers' politics as effects (115 for none).
std::int64_t TradeCapacity(const CGameDataList& officers)
{
    return 100LL * (officers.IsEmpty() ? 115 : SumOfEffect(officers, kAbilityPolitics));
}

// The first officer's corps stands for the whole list. Null, as for an empty list, makes the
// limits below skip funds and storage.
const CForceData* CorpsOfFirst(const CGameDataList& officers)
{
    const auto* first = officers.IsEmpty() ? nullptr : DowncastGameObject<CPersonData>(officers.GetHead());
    const CForceData* corps = first ? first->GetCorps() : nullptr;
    return IsGameObjectValid(corps) ? corps : nullptr;
}

} // namespace

// The smallest of the officers' capacity, what the funds buy and the storage room, and not below
// 0. An empty list gives the bare capacity, 100 * 115 = 11500.
int GetMaxProvisionsToBuy(const CGameDataList& officers)
{
    const std::int64_t c = TradeCapacity(officers);
    const CForceData* corps = CorpsOfFirst(officers);
    if (!corps)
        return ClampToInt(c);
    // At rate 10, funds of 300 allow 3000, and GetFundsForProvisions(3000) is 300 again. A rate
    // below 0 counts as 0 and allows nothing.
    const std::int64_t byFunds = static_cast<std::int64_t>(max(0, MarketRate())) * corps->GetFunds();
    const std::int64_t room = kSupplyCap - corps->GetProvisions();
    std::int64_t result = c < byFunds ? c : byFunds;
    result = result < room ? result : room;
    return ClampToInt(result < 0 ? 0 : result);
}

int GetMaxProvisionsToSell(const CGameDataList& officers)
{
    const std::int64_t c = TradeCapacity(officers);
    const CForceData* corps = CorpsOfFirst(officers);
    if (!corps)
        return ClampToInt(c);
    // Room for funds is turned into provisions, so the proceeds of a sale within the limit stay
    // under the cap.
    const std::int64_t byRoom = static_cast<std::int64_t>(kSupplyCap - corps->GetFunds()) * max(0, MarketRate());
    std::int64_t result = c < corps->GetProvisions() ? c : corps->GetProvisions();
    result = result < byRoom ? result : byRoom;
    return ClampToInt(result < 0 ? 0 : result);
}

// Rounds up, so a part of a unit is paid in full: 101 provisions at rate 10 cost (101 + 9) / 10 =
// 11. The 64-bit sum keeps a large p from overflowing.
int GetFundsForProvisions(int p)
{
    const int rate = MarketRate();
    if (rate <= 0 || p <= 0)
        return 0;
    return static_cast<int>((static_cast<std::int64_t>(p) + rate - 1) / rate);
}

// Rounds down, the opposite of buying: 109 provisions at rate 10 bring 10, and buying and selling
// back cannot make a profit at the same rate.
int GetFundsFromProvisions(int p)
{
    const int rate = MarketRate();
    if (rate <= 0 || p <= 0)
        return 0;
    return p / rate;
}

// 50 per officer, so three cost 150; the improvements compare this with the funds in CanRun and
// take it in Perform.
int GetDomesticCost(int n)
{
    return ClampToInt(50LL * n);
}

// One unit of funds for ten soldiers, rounded up: 1 soldier costs 1 and 11 cost 2. Zero or less
// costs nothing.
int GetConscriptCost(int soldiers)
{
    return soldiers <= 0 ? 0 : static_cast<int>((static_cast<std::int64_t>(soldiers) + 9) / 10);
}
