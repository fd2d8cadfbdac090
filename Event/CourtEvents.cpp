// The political frame of the game: the old court's emperors die (24, 25),
// the court grants ranks (22), the last emperor yields the throne (20),
// kings raise themselves once the court has ended (21, 23), and the other
// forces league against one grown too strong or hated (26). Unlike the
// story episodes, the rank events set no flag: they fire again whenever a
// force qualifies.
#include "Event/CourtEvents.h"

#include <algorithm>
#include <vector>

#include "Event/EventScript.h"
#include "Event/HistoricalEvent.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRules.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

using namespace EventScript;

namespace {

constexpr int kCourtMusic = 20;
constexpr int kCourtPicture = 23;
constexpr int kCoalitionPicture = 21;
constexpr int kCourtEnvoy = 669;

// The valid main forces in table order.
std::vector<CForceData*> MainForces()
{
    // Built anew on each call, so a caller sees the forces as they stand at that moment. The table
    // order matters: searches that keep the first force found, or the first best one, settle ties
    // by it.
    std::vector<CForceData*> forces;
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i); IsValidForce(force) && force->IsMainForce())
            forces.push_back(force);
    return forces;
}

// A computer force with the force mark: the coalitions leave it alone.
bool IsMarkedComputer(const CForceData* force)
{
    return force->IsForceMarked() && !force->IsPlayerForce();
}

void ShowPicture(DWORD message, int style, std::initializer_list<CGameData*> objects, int picture)
{
    ShowListedPictureNarration(picture, DisplayText(message, objects), style, kPictureStyle);
}

// The dates, message and chronicle entry of the first two emperors' deaths.
const CEmperorDeathEvent::Dates kFirstEmperor = {563, {189, 4, 1}, {189, 4, 1}, 9346, 61};
const CEmperorDeathEvent::Dates kSecondEmperor = {564, {189, 8, 1}, {197, 4, 1}, 9347, 62};

// The first main force of rank 1 with prestige 1000 or more that also holds
// the emperor's city when asked.
CForceData* FindKing(bool withEmperorsCity)
{
    // The emperor's city may be missing; a search that asks for it then finds no king, while one
    // that does not ask is unaffected. Rank indexes count downward, so 1 lies one step below the 0
    // that the throne events give, and a crowned force no longer matches here.
    CCityData* city = GetEmperorCity();
    for (CForceData* force : MainForces())
        if (force->GetPrestige() >= 1000 && force->GetKanshakuIndex() == 1
            && (!withEmperorsCity || (city && city->IsOwnedByForce(force))))
            return force;
    return nullptr;
}

// The king may take a state title, which is his from then on; the land
// hears of it.
void CrownKing(CForceData* force, DWORD titleMessage, std::initializer_list<CGameData*> objects, int plainEntry)
{
    // -1 stands for no title taken. A title index of 0 is a real title, which is why the test
    // below is >= 0.
    int title = -1;
    if (force->ChooseStateTitle()) {
        title = force->GetStateTitleIndex();
        ShowPicture(titleMessage, 2, objects, kCourtPicture);
    }
    TellTheLand(force, 0);
    if (CPersonData* ruler = force->GetRuler(); IsGameObjectValid(ruler)) {
        // Chronicle entries come in pairs, the plain one and the one that also names the title: 63
        // from the abdication becomes 64 with a title, and 65 from the proclamation becomes 66.
        if (title >= 0)
            AddChronicleEntryToPlayers(plainEntry + 1, force, IndexOf(ruler), title);
        else
            AddChronicleEntryToPlayers(plainEntry, force, IndexOf(ruler));
    }
}

// A unit of one force has an order aimed at an object of the other.
bool HasOrdersBetween(CForceData* a, CForceData* b)
{
    // The list also holds garrisons of facilities, so their orders count as well as those of units
    // in the field.
    for (CUnitData* unit : MapUnits()) {
        CForceData* own = unit->GetForce();
        // Resolves both directions in one pass: a unit of a is checked against b, a unit of b
        // against a, and a unit of a third force is skipped. Swapping the arguments gives the same
        // answer.
        CForceData* other = own == a ? b : (own == b ? a : nullptr);
        if (!other)
            continue;
        // Order code 38 carries a second object id that can also point at the other force; for the
        // other codes that id is ignored.
        if (IsOrderTargetOf(unit->GetOrderObjectId(), other)
            || (unit->GetOrderCode() == 38 && IsOrderTargetOf(unit->GetOrderSecondId(), other)))
            return true;
    }
    return false;
}

// A corps of the force is delegated against a force or facility of a force
// other than the target.
bool HasCorpsAgainstOthers(CForceData* force, CForceData* target)
{
    // Corps sit in the same table as the main forces, so the whole table is walked here;
    // MainForces() would leave out exactly the records wanted.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* corps = GetForceByIndex(i);
        if (!IsValidForce(corps) || corps->IsMainForce() || corps->GetMainForce() != force)
            continue;
        // Policy 2 aims at a force, which is raised to its main force, and policy 3 at a facility,
        // whose owner is taken. With another policy, or with no target set, this stays null and
        // the corps does not count.
        CForceData* aimed = nullptr;
        if (corps->GetPolicy() == 2 && corps->GetTargetForce())
            aimed = corps->GetTargetForce()->GetMainForce();
        else if (corps->GetPolicy() == 3 && corps->GetTargetFacility())
            aimed = corps->GetTargetFacility()->GetForce();
        if (IsValidForce(aimed) && aimed != target->GetMainForce())
            return true;
    }
    return false;
}

} // namespace

// --- 24, 25 the emperors die ---------------------------------------------------------

CEmperorDeathEvent::CEmperorDeathEvent(CTask* parent, int number, const Dates& dates)
    : CHistoricalEvent(parent, number)
    , m_dates(dates)
    , m_person(Person(dates.personNumber))
{
}

// The first emperor dies in a game started before 1 April 189 once that day has come; the second
// needs a start before 1 August 189 and a day from 1 April 197 on. The roll is drawn only after
// the flag and the dates pass, so earlier checks take nothing from the generator here. A
// successful roll holds the death back for this check.
int CEmperorDeathEvent::Condition()
{
    const CGameProgress& progress = GetGameProgress();
    const int* s = m_dates.startBefore;
    const int* t = m_dates.todayFrom;
    return PassesCommonGuard() && !TestFlag(0) && !progress.IsStartDateOnOrAfter(s[0], s[1], s[2])
        && progress.IsTodayOnOrAfter(t[0], t[1], t[2]) && !kakuritsu(60, 11, 1) && IsAlive(m_person);
}

int CEmperorDeathEvent::Run()
{
    ShowPicture(m_dates.message, 2, {}, kCourtPicture);
    AddChronicleEntryToPlayers(m_dates.chronicle, nullptr);
    return 0;
}

void CEmperorDeathEvent::AfterStep()
{
    // Relies on Condition having passed, since its IsAlive test is what rules out a null person.
    // The status written here makes that same test fail afterwards, so the death does not repeat
    // although no flag is set.
    m_person->SetStatusValue(kPersonDead);
}

CEventFirstEmperorDeath::CEventFirstEmperorDeath(CTask* parent)
    : CEmperorDeathEvent(parent, 24, kFirstEmperor)
{
}

CEventSecondEmperorDeath::CEventSecondEmperorDeath(CTask* parent)
    : CEmperorDeathEvent(parent, 25, kSecondEmperor)
{
}

// --- 22, 23 ranks rise ------------------------------------------------------------------

int CRankEvent::Run()
{
    // The list is complete before the first rank changes, so a force rises one step per run even
    // if it would still qualify after rising.
    for (CForceData* force : Qualifying()) {
        // A lower index is a higher rank: 5 becomes 4. This has to come before TellThePlayer,
        // whose chronicle entry reads the index back as the rank just gained.
        force->SetKanshakuIndex(force->GetKanshakuIndex() - 1);
        if (force->IsPlayerCorps())
            TellThePlayer(force);
        Narrate(NewsMessage(), 2, {force});
        TellTheLand(force, 0);
        force->GrantRankLoyalty();
        force->AddBasePrestige(10);
    }
    return 0;
}

// Called by Condition to see whether there is anyone to raise and again by Run to get the forces,
// so nothing is carried over between the two. The test itself is the derived event's Qualifies.
std::vector<CForceData*> CRankEvent::Qualifying()
{
    std::vector<CForceData*> forces;
    for (CForceData* force : MainForces())
        if (Qualifies(force))
            forces.push_back(force);
    return forces;
}

CEventImperialAppointment::CEventImperialAppointment(CTask* parent)
    : CRankEvent(parent, 22)
{
}

int CEventImperialAppointment::Condition()
{
    // Flag 0 divides the two rank events: this one works while it is clear, CEventRankRise once
    // the abdication has set it, so they cannot both pass in the same state.
    return PassesCommonGuard() && !TestFlag(0) && !Qualifying().empty();
}

bool CEventImperialAppointment::Qualifies(CForceData* force)
{
    // The court raises a force as far as index 1, from 2, but does not take it from 1 to 0; that
    // last step belongs to the abdication. Marked forces are passed over whether a player or the
    // computer leads them.
    return !force->IsForceMarked() && !force->HasTitleNine() && force->GetKanshakuIndex() != 1 && CanRiseInRank(force);
}

void CEventImperialAppointment::TellThePlayer(CForceData* force)
{
    CPersonData* emperor = GetEmperor();
    CPersonData* ruler = force->GetRuler();
    Narrate(9340, kOpeningStyle, {force, emperor});
    // The track returned is kept until the audience is over, then handed back to RestoreMusic.
    const int previous = SwitchMusic(kCourtMusic);
    if (IsGameObjectValid(ruler))
        AddChronicleEntryIfPlayer(68, force, force, IndexOf(ruler), force->GetKanshakuIndex());
    CPersonData* envoy = Person(kCourtEnvoy);
    // The envoy speaks 9341 and the force's ruler answers with 9413. The news for everyone follows
    // in CRankEvent::Run once this returns.
    RunDiplomacyScene(5, force, envoy, DisplayText(9341, {envoy, force}), DisplayText(9413, {ruler, emperor}));
    RestoreMusic(previous);
}

CEventRankRise::CEventRankRise(CTask* parent)
    : CRankEvent(parent, 23)
{
}

int CEventRankRise::Condition()
{
    return PassesCommonGuard() && TestFlag(0) && !Qualifying().empty();
}

bool CEventRankRise::Qualifies(CForceData* force)
{
    // Without a court the mark, the ninth title and rank 1 are no longer tested here;
    // CanRiseInRank alone decides.
    return CanRiseInRank(force);
}

void CEventRankRise::TellThePlayer(CForceData* force)
{
    CPersonData* ruler = force->GetRuler();
    Narrate(9343, kOpeningStyle, {force});
    Speak(9344, ruler, kOpeningStyle, {ruler, force});
    if (IsGameObjectValid(ruler))
        AddChronicleEntryIfPlayer(67, force, force, IndexOf(ruler), force->GetKanshakuIndex());
}

// --- 20, 21 the throne --------------------------------------------------------------------

CEventAbdication::CEventAbdication(CTask* parent)
    : CHistoricalEvent(parent, 20)
{
}

int CEventAbdication::Condition()
{
    if (!PassesCommonGuard() || TestFlag(0) || !IsHistoricalMode())
        return 0;
    // Kept for Run and AfterStep, which use it without a null check, so both depend on this call
    // having found someone. Prestige of exactly 1000 is enough, and the first match in table order
    // is taken even if a later one has more.
    m_heir = FindKing(true);
    return m_heir != nullptr;
}

int CEventAbdication::Run()
{
    CPersonData* emperor = GetEmperor();
    CPersonData* ruler = m_heir->GetRuler();
    // Only a player sees the audience with the emperor; the crowning below is told for a computer
    // heir too.
    if (m_heir->IsPlayerForce()) {
        Narrate(9333, kOpeningStyle, {m_heir, emperor});
        const int previous = SwitchMusic(kCourtMusic);
        RunDiplomacyScene(
            4, m_heir, emperor, DisplayText(9334, {m_heir, emperor}), DisplayText(9335, {ruler, emperor}));
        RestoreMusic(previous);
    }
    CrownKing(m_heir, 9336, {m_heir, emperor}, 63);
    return 0;
}

void CEventAbdication::AfterStep()
{
    // Flag 0 marks the end of the court. It shuts out this event, the court's appointments (22)
    // and both emperors' deaths (24, 25), and opens the proclamation (21) and the later rank rises
    // (23).
    SetFlag(0);
    SetFlag(9);
    // Rank 0 also takes the heir out of FindKing's reach, so the proclamation cannot pick him
    // while he holds it.
    m_heir->SetKanshakuIndex(0);
    m_heir->GrantRankLoyalty();
    m_heir->AddBasePrestige(100);
    RedrawMainMap(*this);
}

CEventProclamation::CEventProclamation(CTask* parent)
    : CHistoricalEvent(parent, 21)
{
}

int CEventProclamation::Condition()
{
    if (!PassesCommonGuard() || !TestFlag(0) || !IsHistoricalMode())
        return 0;
    // The emperor's city is not asked for, since flag 0 says the court has already ended.
    m_claimant = FindKing(false);
    return m_claimant != nullptr;
}

int CEventProclamation::Run()
{
    CPersonData* ruler = m_claimant->GetRuler();
    if (m_claimant->IsPlayerCorps()) {
        Narrate(9337, kOpeningStyle, {m_claimant});
        Speak(9338, ruler, kOpeningStyle, {ruler});
    }
    CrownKing(m_claimant, 9339, {m_claimant}, 65);
    return 0;
}

void CEventProclamation::AfterStep()
{
    // Leaving index 1 is what stops the same force from proclaiming itself again. No flag is set,
    // so another force that reaches rank 1 and prestige 1000 can still follow.
    m_claimant->SetKanshakuIndex(0);
    m_claimant->GrantRankLoyalty();
    RedrawMainMap(*this);
}

// --- 26 the coalition -------------------------------------------------------------------------

bool IsPickedAsCoalitionTarget(const CForceData* force)
{
    // Only a player's corps can be picked this way, and only with the hard rule switched on.
    if (!force->IsPlayerCorps() || !GetHardRules().Option(hard::kStrongerCoalition))
        return false;
    // The roll leaves the generator as it found it, so the rest of the game
    // draws what it would have drawn without it.
    const int state = game_grand();
    // The value grows by 15 with each city beyond the second: 2 cities give 5, 5 give 50 and 8
    // give 95; with 9 it is 110, past a hundred.
    const bool picked = kakuritsu((force->CountCities() - 2) * 15 + 5, 11, 1) != 0;
    game_srand(state);
    return picked;
}

// A player picked by the roll is returned at once, whatever its troops and without comparison to
// the others. Otherwise the troop limit depends on the hard rules: 280000 troops with 10 cities
// pass while they are active, but fail without them, where more than 300000 are needed and cities
// do not matter.
CForceData* FindDominantForce()
{
    const bool linked = GetHardRules().IsActive();
    CForceData* found = nullptr;
    for (CForceData* force : MainForces()) {
        if (IsPickedAsCoalitionTarget(force))
            return force;
        // The whole force's troops: its corps' units are counted with it.
        if (IsMarkedComputer(force)
            || (linked ? force->GetTotalTroops() <= 275000 || force->CountCities() <= 9
                       : force->GetTotalTroops() <= 300000))
            continue;
        // The strict comparison leaves the earlier force in place when two hold equally many
        // cities.
        if (!found || force->CountCities() > found->CountCities())
            found = force;
    }
    return found;
}

CForceData* FindHatedForce()
{
    CForceData* found = nullptr;
    for (CForceData* force : MainForces()) {
        // Base prestige is tested, not the total that GetPrestige gives: 29 can be hated, 30
        // cannot. Exactly 200000 troops are still too few.
        if (IsMarkedComputer(force) || force->GetTotalTroops() <= 200000 || force->GetBasePrestige() >= 30)
            continue;
        if (!found || force->GetBasePrestige() < found->GetBasePrestige())
            found = force;
    }
    return found;
}

// Serves twice: counted over all main forces it decides whether a coalition is worth starting, and
// in Joins it is the whole decision of a computer force.
bool IsHostileCandidate(CForceData* target, CForceData* other)
{
    if (other == target || IsMarkedComputer(other))
        return false;
    const int grade = target->GetFriendshipGrade(other);
    if (grade == 3 || grade == 4)
        return false;
    CPersonData* rulerT = target->GetRuler();
    CPersonData* rulerP = other->GetRuler();
    // Kinship excludes a force only when both rulers are valid; a missing ruler leaves the
    // question to the map test below.
    if (IsGameObjectValid(rulerT) && IsGameObjectValid(rulerP) && rulerT->IsParentOrChildOf(rulerP))
        return false;
    return target->IsNeighbourOf(other) || target->SharesAreaWith(other);
}

// Both triggers need a count above 2, so at least three candidates. Player forces are counted too,
// though each may still refuse when Run asks.
int CountHostileCandidates(CForceData* target)
{
    int count = 0;
    for (CForceData* force : MainForces())
        if (IsHostileCandidate(target, force))
            ++count;
    return count;
}

CEventCoalition::CEventCoalition(CTask* parent)
    : CHistoricalEvent(parent, 26)
{
}

// Order matters for the random sequence: the roll is drawn only when the guard passes and no
// coalition is running, but before the 360 days are tested, so it is spent even in the first year.
// It must come out 0, and the smaller range of 3 makes that likelier under the hard rule.
int CEventCoalition::Condition()
{
    const int odds = GetHardRules().Option(hard::kStrongerCoalition) ? 3 : 4;
    if (!PassesCommonGuard() || GetWorldHeader().coalitionCounter != 0 || rnd(odds, 11, 1) != 0
        || GetGameProgress().GetDaysSinceStart() < 360)
        return 0;
    return DominantQualifies() || HatedQualifies();
}

bool CEventCoalition::DominantQualifies()
{
    CForceData* force = FindDominantForce();
    return force && CountHostileCandidates(force) > 2;
}

bool CEventCoalition::HatedQualifies()
{
    CForceData* force = FindHatedForce();
    return force && CountHostileCandidates(force) > 2;
}

// Only asks; nothing is changed here whatever the answers. The links, orders and policies the
// player agrees to give up are undone in AfterStep, once the coalition has really formed.
bool CEventCoalition::ConfirmCoalitionJoin(CForceData* force)
{
    if (!force->IsLinkedWith(m_target)) {
        CPersonData* targetRuler = m_target->GetRuler();
        std::vector<CForceData*> partners;
        // Links are collected from both ends: the one this force holds itself, and those of main
        // forces that name this force as theirs.
        if (CForceData* own = force->GetLinkedForce(); IsValidForce(own))
            partners.push_back(own->GetMainForce());
        for (CForceData* other : MainForces())
            if (other != m_target && other != force && other->GetLinkedForce() == force)
                partners.push_back(other);
        for (CForceData* partner : partners) {
            CPersonData* ruler = partner->GetRuler();
            // A partner without a valid ruler, or under the target's own ruler, is passed over
            // without a question. The first no ends the whole confirmation.
            if (IsGameObjectValid(ruler) && ruler != targetRuler && !AskYesNo(DisplayText(9418, {partner, partner})))
                return false;
        }
    } else if (!AskYesNo(DisplayText(6070, {m_target}))) {
        return false;
    }
    // Orders in either direction count. The question names no force, so one yes covers all of them
    // and the loop stops there.
    for (CForceData* other : MainForces())
        if (other != m_target && other != force && HasOrdersBetween(force, other)) {
            if (!AskYesNo(DisplayText(9419)))
                return false;
            break;
        }
    if (HasCorpsAgainstOthers(force, m_target) && !AskYesNo(DisplayText(9421)))
        return false;
    return true;
}

bool CEventCoalition::Joins(CForceData* force)
{
    // A computer force follows the hostility rule, while a player is asked even when that rule
    // would exclude it. Only a no to the first question ends the asking with a refusal.
    if (!force->IsPlayerForce())
        return IsHostileCandidate(m_target, force);
    // A yes that the confirmations turn down asks again.
    while (AskYesNo(DisplayText(9390, {force, m_target})))
        if (ConfirmCoalitionJoin(force))
            return true;
    return false;
}

int CEventCoalition::Run()
{
    // The outcome is cleared first because AfterStep reads these fields to decide whether and to
    // whom the coalition applies.
    m_formed = false;
    m_members.clear();
    m_leader = nullptr;
    const bool dominant = DominantQualifies();
    const bool hated = HatedQualifies();
    // When both reasons hold, a roll chooses between the strong and the hated force; with only
    // one, that one is taken.
    if (dominant && hated)
        m_target = rnd(2, 11, 1) != 0 ? FindDominantForce() : FindHatedForce();
    else
        m_target = dominant ? FindDominantForce() : FindHatedForce();
    if (!m_target)
        return 0;
    // Brings prestige up to date for corps and main forces alike before the leader is chosen by it
    // below.
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = GetForceByIndex(i); IsValidForce(force))
            force->RecalcPrestige(false);
    for (CForceData* force : MainForces()) {
        if (force == m_target || !Joins(force))
            continue;
        m_members.push_back(force);
        // With >= the later force wins a tie: members at 400, 600 and 600 are led by the third.
        // The target searches settle ties the other way.
        if (!m_leader || force->GetPrestige() >= m_leader->GetPrestige())
            m_leader = force;
    }
    CPersonData* leaderRuler = m_leader ? m_leader->GetRuler() : nullptr;
    // One willing force is not a coalition; at least two must join. With three candidates, a
    // single refusal still leaves enough.
    if (m_leader && m_members.size() > 1) {
        m_formed = true;
        ShowPicture(9391, kOpeningStyle, {m_leader, m_target}, kCoalitionPicture);
        Speak(9392, leaderRuler, kOpeningStyle, {leaderRuler, m_target});
        Narrate(9393, kOpeningStyle, {m_leader});
        Narrate(9395, kOpeningStyle, {m_target});
    } else {
        Narrate(9396, kOpeningStyle, {m_target});
    }
    CPersonData* targetRuler = m_target->GetRuler();
    // The chronicle entries name both rulers, so without a leader, or with either ruler missing,
    // none is written.
    if (!IsGameObjectValid(leaderRuler) || !IsGameObjectValid(targetRuler))
        return 0;
    for (CForceData* player : MainForces()) {
        CPersonData* ruler = player->GetRuler();
        if (!player->IsPlayerForce() || !IsGameObjectValid(ruler))
            continue;
        // Entry 46 is for a player who leads and 47 for one who merely joined, which therefore
        // names the leader's ruler as well.
        if (std::find(m_members.begin(), m_members.end(), player) != m_members.end()) {
            if (player == m_leader)
                AddChronicleEntryIfPlayer(46, player, player, IndexOf(ruler), IndexOf(targetRuler));
            else
                AddChronicleEntryIfPlayer(
                    47, player, player, IndexOf(ruler), IndexOf(targetRuler), IndexOf(leaderRuler));
        } else {
            AddChronicleEntryIfPlayer(
                48, m_leader, m_leader, IndexOf(ruler), IndexOf(targetRuler), IndexOf(leaderRuler));
        }
    }
    return 0;
}

void CEventCoalition::AfterStep()
{
    // A failed call to arms leaves forces, links and friendships untouched.
    if (!m_formed)
        return;
    // While this is above 0 no second coalition can start, and the ending event (27) waits for it
    // to reach 0.
    GetWorldHeader().coalitionCounter = 36;
    m_target->SetCoalitionTarget(true);
    m_leader->SetCoalitionLeader(true);
    m_leader->AddBasePrestige(25);
    for (CForceData* member : m_members)
        member->SetCoalitionMember(true);
    // Accepts null and corps: a corps is looked up through its main force, since m_members holds
    // main forces only.
    auto isMember = [this](const CForceData* force) {
        return force && std::find(m_members.begin(), m_members.end(), force->GetMainForce()) != m_members.end();
    };
    bool released = false;
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* corps = GetForceByIndex(i);
        if (!IsValidForce(corps) || corps->IsMainForce() || !isMember(corps->GetMainForce()))
            continue;
        const int policy = corps->GetPolicy();
        const CForceData* aimed = policy == 2 ? corps->GetTargetForce()
            : policy == 3 && corps->GetTargetFacility() ? corps->GetTargetFacility()->GetForce()
                                                        : nullptr;
        // Only corps set against a fellow member are released; those aimed at the target or at
        // outsiders keep their policy.
        if ((policy == 2 || policy == 3) && isMember(aimed)) {
            corps->ResetPolicy();
            released = true;
        }
    }
    if (released)
        Narrate(9420, kOpeningStyle, {m_target});
    bool cancelled = false;
    for (size_t i = 0; i < m_members.size(); ++i) {
        CForceData* member = m_members[i];
        if (member->IsLinkedWith(m_target)) {
            // The player's side of the link speaks, the member first if both are players. Between
            // two computer forces the link is broken without a word.
            CForceData* speakerSide
                = member->IsPlayerForce() ? member : (m_target->IsPlayerForce() ? m_target : nullptr);
            if (speakerSide)
                Speak(5767, speakerSide->GetRuler(), kOpeningStyle, {member, m_target});
            member->BreakLink(m_target, false);
        }
        CForceData* partner = member->GetLinkedForce();
        // A link between two members is ended because the coalition now binds them. Links to
        // forces outside it stay.
        if (IsValidForce(partner) && isMember(partner) && IsGameObjectValid(partner->GetRuler())
            && partner->GetRuler() != m_target->GetRuler()) {
            CForceData* speakerSide = member->IsPlayerForce() ? member : (partner->IsPlayerForce() ? partner : nullptr);
            if (speakerSide)
                Speak(5860, speakerSide->GetRuler(), kOpeningStyle, {member, partner});
            member->EndLink(partner);
        }
        // Runs over all other members rather than only the later ones, so each pair is handled
        // from both sides.
        for (size_t j = 0; j < m_members.size(); ++j)
            if (j != i && CancelHostileOrdersBetween(member, m_members[j]))
                cancelled = true;
        const int friendship = member->GetFriendship(m_target);
        // Friendship of 55 or more drops straight to 35, so 80 loses 45; anything lower loses 20,
        // so 50 becomes 30. At 55 both ways take 20, so there is no jump between them.
        member->ChangeFriendship(m_target, friendship >= 55 ? -(friendship - 35) : -20, false);
        // The members grow friendlier, never past the top of 100.
        for (size_t j = i + 1; j < m_members.size(); ++j) {
            if (member->GetFriendship(m_members[j]) > 40)
                member->AddFriendshipWith(m_members[j], 20);
            else
                member->SetFriendshipWith(m_members[j], 60);
        }
    }
    if (cancelled)
        Narrate(9394, kOpeningStyle, {m_target});
}

// Leader and target are looked up when the event is made, so it works on the coalition as it stood
// at that moment.
CEventCoalitionEnd::CEventCoalitionEnd(CTask* parent)
    : CHistoricalEvent(parent, 27)
    , m_leader(FindCoalitionLeader())
    , m_target(FindCoalitionTarget())
{
}

int CEventCoalitionEnd::Condition()
{
    // The counter is also 0 when there has been no coalition, so the two roles have to be found
    // before it means that one has run out.
    return PassesCommonGuard() && IsValidForce(m_leader) && IsValidForce(m_target)
        && GetWorldHeader().coalitionCounter == 0;
}

int CEventCoalitionEnd::Run()
{
    // Shown before EndCoalition, while the coalition being reported still stands.
    ShowCoalitionEnd(3);
    EndCoalition();
    return 0;
}

CTask* CreateCourtEvent(CTask* parent, int number)
{
    // Each number must agree with the one the constructor passes on to CHistoricalEvent.
    switch (number) {
    case 20:
        return new CEventAbdication(parent);
    case 21:
        return new CEventProclamation(parent);
    case 22:
        return new CEventImperialAppointment(parent);
    case 23:
        return new CEventRankRise(parent);
    case 24:
        return new CEventFirstEmperorDeath(parent);
    case 25:
        return new CEventSecondEmperorDeath(parent);
    case 26:
        return new CEventCoalition(parent);
    case 27:
        return new CEventCoalitionEnd(parent);
    default:
        return nullptr;
    }
}
