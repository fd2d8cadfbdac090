// Episodes the player's own officers find: the visits to the recluse (2, 3),
// the deposed emperor's fate (9) and the sacrifice on the sacred mountain
// (7), the hidden island city (6), each bound to a searched place and a searcher; and the defector whose
// recruitment opens the way to a decisive victory.
#include "Event/SearchStoryEvents.h"

#include <algorithm>
#include <vector>

#include "Event/EventScript.h"
#include "Event/HistoricalEvent.h"
#include "Event/ObjectEvent.h"
#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/rules/HiddenCity.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

using namespace EventScript;

namespace {

// These are scenario numbers handed to Person(). The island city in CEventBouhourai is also 45,
// but that is a city index and has nothing to do with this person.
constexpr int kRecluse = 45;
constexpr int kLastEmperor = 565;

// Collects, in index order, the valid main forces other than the one the given force stands under.
// The comparison is with force->GetMainForce(), not with force itself, so the argument must not be
// null. CEventSanyouKou calls it once to tell the consequences and once more to store them.
std::vector<CForceData*> OtherMainForces(const CForceData* force)
{
    std::vector<CForceData*> forces;
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* other = GetForceByIndex(i);
            IsValidForce(other) && other->IsMainForce() && other != force->GetMainForce())
            forces.push_back(other);
    return forces;
}

// Validity is tested before a slot's status is read, since the scan covers the whole person table.
// Rulers are left out, so a loyalty penalty applied over this list does not reach the ruler
// himself.
std::vector<CPersonData*> ServingOfficers(const CForceData* force)
{
    std::vector<CPersonData*> persons;
    for (int i = 0; i < kPersonCount; ++i)
        if (CPersonData* p = GetPersonByIndex(i);
            IsGameObjectValid(p) && p->IsServing() && !p->IsRuler() && p->IsInSameForceAs(force))
            persons.push_back(p);
    return persons;
}

} // namespace

// The name is kept as a bare pointer and handed out by GetName, so it must outlive the event; the
// constructors here pass string literals.
CStoryObjectEvent::CStoryObjectEvent(CTask* parent, int kind, CPersonData* person, CGameData* object, LPCSTR name)
    : CObjectEvent(parent, kind, person, object)
    , m_name(name)
{
}

// Writes an entry when the searcher's force is a player's and does nothing otherwise. The ruler
// named in it comes from ForceOf(GetActor()), which is looked up separately from Force(); without
// such a force IndexOf receives null.
void CStoryObjectEvent::Chronicle(int kind)
{
    CForceData* force = Force();
    CForceData* own = ForceOf(GetActor());
    if (IsPlayer(force))
        AddChronicleEntryIfPlayer(kind, force, force, IndexOf(own ? own->GetRuler() : nullptr));
}

// --- 2, 3 the visits to the recluse ---------------------------------------------------

CRecluseVisit::CRecluseVisit(
    CTask* parent, int kind, CPersonData* person, CGameData* object, LPCSTR name, int needs, int sets)
    : CStoryObjectEvent(parent, kind, person, object, name)
    , m_needs(needs)
    , m_sets(sets)
{
}

// The two visits form a chain through m_needs and m_sets. Kind 2 passes -1 and 4, so it needs no
// earlier visit and is over once flag 4 is set; kind 3 passes 4 and 5, so it needs flag 4 and is
// over once flag 5 is set. Both also need flag 3, and the searcher must be person 36 and a ruler.
// The recluse is tested for null before his status is read, and he must still be kPersonNpc, a
// status the second visit takes from him.
int CRecluseVisit::Condition()
{
    CPersonData* recluse = Person(kRecluse);
    return PassesCommonGuard() && IsPersonNumber(36) && IsObjectId(138) && TestFlag(3)
        && (m_needs < 0 || TestFlag(m_needs)) && !TestFlag(m_sets) && IsRuler(GetActor()) && recluse
        && recluse->GetStatus() == kPersonNpc && IsPlayer(Force()) && ServesIn(Person(2), Force())
        && ServesIn(Person(1), Force());
}

CEventSankoNoRei1::CEventSankoNoRei1(CTask* parent, CPersonData* person, CGameData* object)
    : CRecluseVisit(parent, 2, person, object, "Event Sanko-No-Rei1", -1, 4)
{
}

int CEventSankoNoRei1::Run()
{
    Narrate(7522, kOpeningStyle);
    PlayMusic(6);
    return 0;
}

void CEventSankoNoRei1::AfterStep()
{
    // Flag 4 does two jobs: it keeps this visit from passing its condition again, and it is the
    // flag the kind 3 visit needs.
    SetFlag(4);
    CObjectEvent::AfterStep();
    Chronicle(72);
}

CEventSankoNoRei2a::CEventSankoNoRei2a(CTask* parent, CPersonData* person, CGameData* object)
    : CRecluseVisit(parent, 3, person, object, "Event Sanko-No-Rei2a", 4, 5)
    , m_recluse(Person(kRecluse))
{
}

int CEventSankoNoRei2a::Run()
{
    Narrate(7523, kOpeningStyle);
    PlayMusic(7);
    Narrate(9353, 2);
    Narrate(9324, 5, {Force()});
    return 0;
}

// Turns the recluse into a serving officer of the searcher's unit. m_recluse is used without a
// null test, so this step relies on Condition having passed, which looks up the same person and
// refuses a missing one.
void CEventSankoNoRei2a::AfterStep()
{
    SetFlag(5);
    // He leaves any former unit before his status changes and before he is added to the searcher's
    // unit below, so that he is not a member of two.
    m_recluse->RemoveFromUnit();
    m_recluse->SetStatusValue(kPersonOfficer);
    m_recluse->MarkServiceStart();
    m_recluse->SetShakui(CPersonData::kNoShakui);
    // A searcher without a unit is allowed for: the recluse still becomes an officer with his
    // loyalty set, but joins no unit.
    if (CUnitData* unit = GetActor()->GetUnitData())
        unit->AddMember(m_recluse, false);
    m_recluse->SetLoyalty(150);
    Force()->AddBasePrestige(10);
    CObjectEvent::AfterStep();
    Chronicle(73);
}

// --- 9 the deposed emperor ------------------------------------------------------------

CEventSanyouKou::CEventSanyouKou(CTask* parent, CPersonData* person, CGameData* object)
    : CStoryObjectEvent(parent, 9, person, object, "Event SanyouKou")
    , m_emperor(Person(kLastEmperor))
{
}

// The first block ends with IsPlayer(force), and the force is read only after it has passed.
// TestFlag(0) and HasIndexedFlag(0) are different stores: the first must be set, while the force's
// own flag 0 must be clear. The last test lets a force whose Kanshaku index is already 0 pass only
// if IsRulerOfFamily holds; with any other index that does not matter.
int CEventSanyouKou::Condition()
{
    CForceData* force = Force();
    if (!PassesCommonGuard() || !TestFlag(0) || TestFlag(9) || !IsObjectId(95) || !IsPlayer(force))
        return 0;
    CAreaList areas;
    return !force->HasIndexedFlag(0) && IsAlive(m_emperor) && force->GetPrestige() >= 700
        && force->GetFullyOwnedAreas(areas) > 1 && (force->GetKanshakuIndex() != 0 || force->IsRulerOfFamily());
}

// Both ends of the range count, so 11 and 15 qualify while 10 and 16 do not. Run and AfterStep
// share this test, so the narration about such officers and their loss of loyalty depend on the
// same rule.
bool CEventSanyouKou::IsRighteous(const CPersonData* person)
{
    return person->GetRighteousness() >= 11 && person->GetRighteousness() <= 15;
}

// Shows the scene and keeps the decision in m_execute and m_title; the world itself is changed in
// AfterStep. Answer 1 is the second label, the execution, and any other result counts as
// protection.
int CEventSanyouKou::Run()
{
    CForceData* force = Force();
    m_title = -1;
    m_execute = AskTwoWayChoice(DisplayText(9360, {force}), "保護", "處斬") == 1;
    const std::vector<CForceData*> others = OtherMainForces(force);
    if (m_execute) {
        Narrate(9363, 3, {force});
        const std::vector<CPersonData*> officers = ServingOfficers(force);
        if (std::any_of(officers.begin(), officers.end(), IsRighteous))
            Narrate(9364, 6, {force});
        // The narrations about other forces mirror the friendship losses in AfterStep: rulers of
        // the family after an execution, forces with Kanshaku index 0 after protection. A change
        // to one of these tests has to be made in both methods.
        if (std::any_of(others.begin(), others.end(), [](CForceData* f) { return f->IsRulerOfFamily(); }))
            Narrate(9365, 6, {force});
        return 0;
    }
    Narrate(7529, kOpeningStyle);
    PlayMusic(13);
    // The title is reset when the choice fails, whatever the call may have written, because
    // AfterStep takes a value of 0 or more as a title to store.
    if (!force->ChooseStateTitle(&m_title))
        m_title = -1;
    Narrate(9361, 2, {force});
    TellTheLand(force, 1);
    if (std::any_of(others.begin(), others.end(), [](CForceData* f) { return f->GetKanshakuIndex() == 0; }))
        Narrate(9362, 6, {force});
    return 0;
}

// Applies the decision taken in Run. The ruler's index and the list of other forces are fetched
// before either branch changes anything, and both branches end with one chronicle entry: 77 for
// the execution, 76 for protection.
void CEventSanyouKou::AfterStep()
{
    SetFlag(9);
    CForceData* force = Force();
    CForceData* own = ForceOf(GetActor());
    const int ruler = IndexOf(own ? own->GetRuler() : nullptr);
    const std::vector<CForceData*> others = OtherMainForces(force);
    if (m_execute) {
        m_emperor->Die(true, false, true);
        for (CPersonData* officer : ServingOfficers(force))
            if (IsRighteous(officer))
                officer->SubLoyalty(20);
        for (CForceData* other : others)
            if (other->IsRulerOfFamily())
                force->SubFriendshipWith(other, 40);
        AddChronicleEntryToPlayers(77, force, ruler);
    } else {
        // The index is stored first because the chronicle log is given just the force, not the
        // title.
        if (m_title >= 0) {
            force->SetStateTitleIndex(m_title);
            GetChronicleLog().SetStateTitle(force);
        }
        force->AddBasePrestige(20);
        RaiseOfficersLoyalty(force, 10);
        for (CForceData* other : others)
            if (other->GetKanshakuIndex() == 0)
                force->SubFriendshipWith(other, 40);
        // Index 0 is also what CEventHouzen::Condition asks of the force, so protecting the
        // emperor here can open the way to that event. The loop above does not touch this force,
        // because OtherMainForces leaves its main force out.
        force->SetKanshakuIndex(0);
        force->GrantRankLoyalty();
        AddChronicleEntryToPlayers(76, force, ruler);
    }
    CObjectEvent::AfterStep();
}

// --- 6 the hidden island city -----------------------------------------------------------

CEventBouhourai::CEventBouhourai(CTask* parent, CPersonData* person, CGameData* object)
    : CStoryObjectEvent(parent, 6, person, object, "Event Bouhourai")
{
}

int CEventBouhourai::Condition()
{
    // The same number serves as the city's index and as the region facility id of the squares
    // tested below.
    constexpr int kIslandCity = 45;
    CForceData* force = Force();
    CForceData* corps = GetActor() ? GetActor()->GetCorps() : nullptr;
    // The city must not be valid yet, which together with flag 6 keeps the event from running
    // twice. Corps and force are each checked for validity before a member is called on them, so
    // the order within this chain matters.
    if (!PassesCommonGuard() || TestFlag(6) || IsGameObjectValid(GetCityByIndex(kIslandCity)) || !IsValidForce(corps)
        || !corps->IsPlayerCorps() || !IsObjectId(86) || !IsValidForce(force) || force->GetPrestige() < 700)
        return 0;
    CAreaList areas;
    if (force->GetFullyOwnedAreas(areas) < 2)
        return 0;
    // Troops marching through the island's waters would stand where the
    // city appears.
    for (int i = 0; i < kUnitCount; ++i) {
        // An invalid unit, or one not on a field order, yields a null square and so blocks
        // nothing.
        CUnitData* unit = GetUnitByIndex(i);
        CSquareData* square = IsGameObjectValid(unit) && unit->IsOnFieldOrder() ? unit->GetSquare() : nullptr;
        if (square && square->GetRegionFacilityId() == kIslandCity)
            return 0;
    }
    return 1;
}

int CEventBouhourai::Run()
{
    Narrate(7526, kOpeningStyle);
    PlayMusic(10);
    Speak(9356, GetActor(), kOpeningStyle);
    Narrate(9357, 8);
    Narrate(9324, 5, {Force()});
    return 0;
}

// The city is revealed before the main map is rebuilt, so that the rebuilt map can take it in; the
// map caches are dropped after that. The chronicle entry is skipped when the force has no valid
// ruler, since its index is part of the entry.
void CEventBouhourai::AfterStep()
{
    CForceData* force = Force();
    SetFlag(6);
    RevealHiddenCity();
    force->AddBasePrestige(10);
    RebuildMainMap(*this);
    InvalidateAllMapCaches();
    CObjectEvent::AfterStep();
    if (CPersonData* ruler = force->GetRuler(); IsGameObjectValid(ruler))
        AddChronicleEntryToPlayers(74, force, IndexOf(ruler));
}

// --- 7 the sacrifice on the sacred mountain ----------------------------------------------

CEventHouzen::CEventHouzen(CTask* parent, CPersonData* person, CGameData* object)
    : CStoryObjectEvent(parent, 7, person, object, "Event Houzen")
{
}

// The force is read in the last test, after IsPlayer(Force()) has passed. Kanshaku index 0 is the
// value CEventSanyouKou stores when the emperor is protected.
int CEventHouzen::Condition()
{
    return PassesCommonGuard() && !TestFlag(7) && IsPlayer(Force()) && IsObjectId(82) && IsRuler(GetActor())
        && Force()->GetKanshakuIndex() == 0;
}

int CEventHouzen::Run()
{
    CForceData* force = Force();
    CPersonData* actor = GetActor();
    Narrate(7527, kOpeningStyle);
    PlayMusic(11);
    Narrate(9358, 2, {force});
    TellTheLand(force, 1);
    for (int ability = 0; ability < 4; ++ability) {
        const int base = actor->GetBaseAbility(ability);
        // Works out the gain AfterStep will store, without changing anything yet. A base of 97
        // gives min(5, 3) = 3 and is told as 100; a base of 100 or more gives 0 and is not told at
        // all.
        const int gain = base >= 100 ? 0 : min(5, 100 - base);
        if (gain > 0)
            GetDisplayRequests().ShowNarration(
                DisplayText(9417, {actor}).WithNumbers({ability, gain, base + gain}), 5, kPictureStyle);
    }
    return 0;
}

void CEventHouzen::AfterStep()
{
    CForceData* force = Force();
    CPersonData* actor = GetActor();
    SetFlag(7);
    force->AddBasePrestige(50);
    RaiseOfficersLoyalty(force, 10);
    // Must agree with the gains told in Run: 97 becomes min(100, 102) = 100, and a base of 100 or
    // more is left as it is. RecalcAbilities follows the loop because it has to see the new base
    // values.
    for (int ability = 0; ability < 4; ++ability)
        if (const int base = actor->GetBaseAbility(ability); base < 100)
            actor->SetBaseAbility(ability, min(100, base + 5));
    actor->RecalcAbilities();
    CObjectEvent::AfterStep();
    Chronicle(75);
}

// --- the recruit-bound battle -------------------------------------------------------------

CEventKantoNoTatakai::CEventKantoNoTatakai(CTask* parent, CPersonData* recruiter, CPersonData* recruited)
    : CPersonPairEvent(parent, 4, recruiter, recruited)
    , m_p60(Person(60))
    , m_f60(ForceOf(m_p60))
    , m_f5(ForceOf(Person(5)))
    , m_crossing(GetRegionalBuildingByMapId(98))
{
    // Sorts the units on the map into two hosts. Units of person 60's main force count in regions
    // 69 and 98 only, those of person 5's main force in all five regions, and only the latter have
    // their troops added up. This happens once, at construction, so Condition and AfterStep both
    // work on the units found at that moment. A region that is not found is left out of its set.
    std::vector<CChiikiBuildingData*> near;
    std::vector<CChiikiBuildingData*> wide;
    for (int id : {69, 98, 9, 65, 80})
        if (CChiikiBuildingData* region = GetRegionalBuildingByMapId(id)) {
            wide.push_back(region);
            if (id == 69 || id == 98)
                near.push_back(region);
        }
    auto in = [](const std::vector<CChiikiBuildingData*>& set, CChiikiBuildingData* b) {
        return b && std::find(set.begin(), set.end(), b) != set.end();
    };
    // Unlike the river battle's host, this one counts the garrison of every
    // facility in its regions, even of one still under construction.
    for (CUnitData* unit : MapUnits(true)) {
        CForceData* force = unit->GetForce();
        CChiikiBuildingData* local = unit->GetLocalChiikiBuilding();
        if (m_f60 && force == m_f60->GetMainForce() && in(near, local))
            m_host60.push_back(unit);
        else if (m_f5 && force == m_f5->GetMainForce() && in(wide, local)) {
            m_strength5 += unit->GetTroops();
            m_host5.push_back(unit);
        }
    }
}

// Person 177 must serve person 5's force, be neither its ruler nor a unit leader, and have a
// loyalty below 90; the recruiter must stand in person 60's force. Friendship between the two
// forces must be at grade 0, and they may not both be in a coalition.
int CEventKantoNoTatakai::Condition()
{
    CPersonData* recruited = GetSecondPerson();
    if (!PassesCommonGuard() || !IsHistoricalMode() || !IsSecondPersonNumber(177) || TestFlag(14) || !IsPlayer(m_f60)
        || !IsValidForce(m_f5) || !IsGameObjectValid(GetFirstPerson()) || !GetFirstPerson()->IsInSameForceAs(m_f60))
        return 0;
    if (m_f60->GetFriendshipGrade(m_f5) != 0 || (m_f60->IsInCoalition() && m_f5->IsInCoalition()))
        return 0;
    if (!recruited->IsInSameForceAs(m_f5) || recruited->IsRuler() || recruited->TestFlags(CPersonData::kFlagUnitLeader)
        || recruited->GetLoyalty() >= 90)
        return 0;
    // Person 60's own unit must be among those the constructor gathered in the two near regions,
    // and his force must own the crossing. On the other side at least 30000 troops are needed:
    // 29999 fails, 30000 passes.
    CUnitData* unit60 = m_p60 ? m_p60->GetUnitData() : nullptr;
    return m_crossing && m_crossing->IsOwnedByForce(m_f60) && unit60
        && std::find(m_host60.begin(), m_host60.end(), unit60) != m_host60.end() && m_strength5 >= 30000
        && m_f5->GetProvisions() != 0;
}

int CEventKantoNoTatakai::Run()
{
    Narrate(7524, kOpeningStyle);
    Speak(9377, GetSecondPerson(), kOpeningStyle, {GetSecondPerson()});
    // After the speech: while the messages are queued, the music waits for it.
    GetDisplayRequests().PlayMusicQueued(8);
    Narrate(9378, 2);
    Narrate(9379, 8);
    Narrate(9380, 8);
    Narrate(9381, 5);
    Narrate(9382, 5);
    // This last narration is told only when the recruiter's force has more than one officer.
    if (CForceData* force = ForceOf(GetFirstPerson()); IsValidForce(force) && force->CountOfficers() > 1)
        Narrate(9383, 5);
    return 0;
}

// The prestige and loyalty go to the recruiter's force, which Condition has tied to person 60's.
// The losses fall on person 5's force: prestige, the units gathered at construction, and a share
// of the provisions it holds at this moment.
void CEventKantoNoTatakai::AfterStep()
{
    SetFlag(14);
    CForceData* winner = ForceOf(GetFirstPerson());
    winner->AddBasePrestige(50);
    m_f5->SubBasePrestige(15);
    RoutHost(m_host5);
    m_f5->SubProvisions(rmul(m_f5->GetProvisions(), 70));
    RaiseOfficersLoyalty(winner, 15);
    // The beaten ruler and his state title go into both entries, 82 for person 60's side and 83
    // for person 5's. Each is written only if that side is a player's, so a game with players on
    // both sides gets both.
    const int ruler5 = IndexOf(m_f5->GetRuler());
    if (IsPlayer(m_f60))
        AddChronicleEntryIfPlayer(82, m_f60, m_f60, IndexOf(m_f60->GetRuler()), ruler5, m_f5->GetStateTitleIndex());
    if (IsPlayer(m_f5))
        AddChronicleEntryIfPlayer(83, m_f5, m_f5, IndexOf(m_f5->GetRuler()), ruler5, m_f5->GetStateTitleIndex());
}

// Kind 6 is made here along with 2, 3, 7 and 9. Kind 4 has no case because that story is built
// from two persons rather than a searched object; CreateKantoEvent makes it.
CEvent* CreateSearchStoryEvent(CTask* parent, int kind, CPersonData* person, CGameData* object)
{
    switch (kind) {
    case 2:
        return new CEventSankoNoRei1(parent, person, object);
    case 3:
        return new CEventSankoNoRei2a(parent, person, object);
    case 6:
        return new CEventBouhourai(parent, person, object);
    case 7:
        return new CEventHouzen(parent, person, object);
    case 9:
        return new CEventSanyouKou(parent, person, object);
    default:
        return nullptr;
    }
}

CEvent* CreateKantoEvent(CTask* parent, CPersonData* recruiter, CPersonData* recruited)
{
    return new CEventKantoNoTatakai(parent, recruiter, recruited);
}
