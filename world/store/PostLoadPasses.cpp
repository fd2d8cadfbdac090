/*
 * Completes a world whose records have just been read: persons, items and cities name their unit,
 * holder or corps, and these passes fill the lists on the other side. PostLoadPasses runs after a
 * load through the installed hook object; persons enter their units before formations are laid out
 * from the member lists. NewGameSetup adds the choices of a new game, while TutorialSetup and
 * StorySetup prepare a stage and its player force. All three setups can reach
 * DissolveSpecialForce. The steps hand nothing to one another directly: they work on the shared
 * world tables, header and game progress, so their order matters.
 */
#include "world/store/PostLoadPasses.h"

#include <vector>

#include "platform/dovaded/Dovaded.h"
#include "world/lists/TypedLists.h"
#include "world/records/AreaData.h"
#include "world/records/BuildingData.h"
#include "world/records/ChronicleLog.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/ItemData.h"
#include "world/records/JinkeiData.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/TourokuPersonData.h"
#include "world/records/TrialStoryNotifications.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldIo.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {
constexpr int kTutorialKind = 2;
constexpr int kStoryKind = 9;
// World persons 700 to 799 are the registered ones. The biography store counts the same persons
// from 0, so person 742 has biography slot 42.
constexpr int kFirstRegistered = 700;
constexpr int kLastRegistered = 799;
constexpr int kSpecialCity = 45;
// A map id for GetBuildingByMapId, whereas kSpecialCity above is an index for GetCityByIndex; the
// two kinds of number are not interchangeable.
constexpr int kSpecialBuildingId = 184;
constexpr int kSpecialStateTitle = 4;
constexpr int kSpecialForceEventFlag = 6;
constexpr int kKeptSpecialForceOption = 0;
// Bounds the retries in PrepareRegisteredPersons. Persons whose placement never settles, such as
// two waiting for one another, would otherwise keep that loop running forever.
constexpr int kPlacementRounds = 100;
constexpr int kMarkedCityTroops = 200000;
constexpr WORD kEditionOption16 = 16;
constexpr WORD kOnFieldFlag = CUnitData::kFlagOnField;
constexpr WORD kRegionMarkFlag = 0x4000;
constexpr WORD kNoRegionFlag = 0x400;
constexpr int kMaxRegionSize = 40000;

struct HistoricalDate {
    int year;
    int month;
    int day;
    // The list does not own its numbers; they live as long as the static table in which the entry
    // is written.
    std::initializer_list<int> flags;
};

bool IsRegisteredIndex(int index)
{
    return index >= kFirstRegistered && index <= kLastRegistered;
}

// Items the loaded world gives no place: a valid, living holder keeps it;
// otherwise a held item lies at a place, at a random one when it has none.
void PlaceItem(CItemData& item, bool onlyWhenNotHeld)
{
    CPersonData* holder = item.GetHolder();
    if (IsGameObjectValid(holder) && holder->GetStatus() != kPersonDead) {
        // The load pass adds the item without asking. PlaceUserItems runs on a world that may
        // already have been through that pass, so it sets onlyWhenNotHeld to keep the item from
        // being added to the same holder twice.
        if (!onlyWhenNotHeld || !holder->HasItem(&item))
            holder->AddItemToList(&item);
        return;
    }
    // No living holder is left here, so a held item loses both the state and the holder together;
    // changing one alone would leave the record contradicting itself.
    if (item.GetState() == CItemData::kStateHeld) {
        item.SetState(CItemData::kStateAtPlace);
        item.SetHolder(nullptr);
    }
    // A valid location is kept. When no facility can be picked, the item stays at a place with the
    // location it had.
    if ((item.GetState() == CItemData::kStateAtPlace || item.GetState() == CItemData::kStateHeld)
        && !IsGameObjectValid(item.GetLocation()))
        if (CChiikiBuildingData* place = PickRandomFacility())
            item.SetLocation(place->GetId());
}

// A unit emptied of its persons: the members' lists are cleared, and it
// serves no corps and is taken out of play.
void EmptyUnit(CUnitData& unit)
{
    unit.ClearMembers();
    unit.SetCorps(nullptr);
    unit.SetState(CUnitData::kStateEmpty);
}

// Turns the two hooks of the world store into the newGame flag of PostLoadPasses, so that both
// kinds of load share one sequence.
class CWorldPostLoadPasses : public IPostLoadPasses {
public:
    void AfterNewGame() override { PostLoadPasses(true); }
    void AfterLoadedGame() override { PostLoadPasses(false); }
};
} // namespace

// --- every load -------------------------------------------------------------

void PostLoadPasses(bool newGame)
{
    // A new game starts without a chronicle: what an earlier game of the
    // session wrote must not stand in it.
    if (newGame)
        GetChronicleLog().ClearAll();
    SetHistoricalEventFlags();
    PlaceItems();
    // Fills the units' member lists, which SetupUnitFormations reads further down; in the other
    // order the formations would be laid out without these persons.
    PlacePersons();
    RebuildCorpsUnitLists();
    SetupCities();
    SetupForces(newGame);
    LinkStateTitleAreas();
    // A loaded game skips these steps because it brings its own values: the garrison passes, for
    // example, would replace the saved morale with the prestige level.
    if (newGame) {
        SetCityGarrisonMorale();
        SetBuildingGarrisonMorale();
        UpdateAllCommanders(false);
        SetupUnitFormations();
    }
    CountFacilitySquares();
    RefreshAllTerritorySquares();
    SortPersonsByName();
}

void InstallPostLoadPasses()
{
    // Static because the world store is given its address and calls it on later loads, long after
    // this function has returned.
    static CWorldPostLoadPasses passes;
    SetPostLoadPasses(&passes);
}

// Sets the flags of events that lie on or before the start date of the scenario, taken from the
// header and not from the current game date. A start on 1 January 208 sets flags 1 and 2 (192), 14
// (200) and 3, 4 and 5 (207), but not 15, which needs 209. Flags are only set here, never cleared,
// and flag 6 is left to CheckSpecialForce.
void SetHistoricalEventFlags()
{
    static const HistoricalDate kDates[] = {
        {220, 10, 24, {0}},
        {192, 4, 1, {1}},
        {192, 5, 1, {2}},
        {207, 10, 1, {3, 4, 5}},
        {219, 10, 1, {8}},
        {234, 9, 1, {9}},
        {227, 10, 1, {10}},
        {211, 1, 1, {12}},
        {210, 1, 1, {13}},
        {200, 11, 1, {14}},
        {209, 1, 1, {15}},
    };
    const int start = GetWorldHeader().startDayCount;
    for (const HistoricalDate& date : kDates)
        if (start >= DateToDayCount(date.year, date.month, date.day))
            for (int flag : date.flags)
                GetGameProgress().SetEventFlag(flag);
}

void PlaceItems()
{
    for (int i = 0; i < kItemCount; ++i)
        if (CItemData* item = GetItemByIndex(i))
            PlaceItem(*item, false);
}

// Builds the units' lists from the persons' side: the person's status decides which list of his
// unit he joins. Dead persons and those of status kPersonNpc are passed over entirely, without
// even having their abilities recalculated.
void PlacePersons()
{
    for (int i = 0; i < kPersonCount; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->GetStatus() == kPersonDead || person->GetStatus() == kPersonNpc)
            continue;
        person->RecalcAbilities();
        CUnitData* unit = person->GetUnitData();
        // A standby person joins no list even if his record names a unit, but his abilities have
        // been recalculated above.
        if (person->GetStatus() != kPersonStandby && unit) {
            switch (person->GetStatus()) {
            case kPersonFree:
                unit->AddFreePerson(person);
                break;
            case kPersonHidden:
                unit->AddHiddenPerson(person);
                break;
            case kPersonCaptive:
                unit->AddCaptive(person);
                break;
            // Every remaining status, the strategist's included, counts as an ordinary member of
            // the unit.
            default:
                unit->AddMember(person, false);
                break;
            }
        }
        if (person->GetStatus() == kPersonStrategist) {
            CForceData* force = person->GetForce();
            // A valid strategist already named by the force is kept. If several persons of one
            // force carry the status, the one with the lowest index gets the post, because the
            // persons are walked in index order.
            if (IsGameObjectValid(force) && !IsGameObjectValid(force->GetStrategist()))
                force->SetStrategist(person);
        }
    }
}

void SetupCities()
{
    int count = 0;
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        // Done before the validity check, so the table's invalid cities also get fixed building 0;
        // they are left out of the count and of the corps lists.
        city->SetFixedBuilding(GetFixedBuildingByIndex(0));
        if (!IsGameObjectValid(city))
            continue;
        ++count;
        if (CForceData* corps = city->GetCorps(); IsGameObjectValid(corps))
            corps->AddCity(city);
    }
    GetGameProgress().SetCityCount(count);
}

// The first loop covers main forces alone, the second any valid force. Regional marks are given in
// a new game only, since setting them again on a loaded game could bring back a mark that was
// cleared during play.
void SetupForces(bool newGame)
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce())
            continue;
        force->RecalcPrestige(true);
        if (newGame && force->HasRegionalTitle())
            force->SetForceMarked(true);
    }
    // A force with several leaders is settled on the one GetLeader returns, who is appointed
    // commander.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->HasSeveralLeaders())
            force->AppointCommander(force->GetLeader());
    }
}

// A title names up to two areas, and this pass writes the link back from area to title. A slot
// without a valid area is skipped, so a title with one area or none needs no special case.
void LinkStateTitleAreas()
{
    for (int i = 0; i < kKokugouCount; ++i) {
        CKokugouData* title = GetKokugouByIndex(i);
        if (!title)
            continue;
        title->SetIndex(i);
        for (int n = 0; n < 2; ++n)
            if (CAreaData* area = title->GetArea(n); IsGameObjectValid(area))
                area->SetStateTitle(title);
    }
}

// The starting morale of a garrison is the prestige level of its city; whatever morale the
// scenario gave it is replaced.
void SetCityGarrisonMorale()
{
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (IsGameObjectValid(city))
            city->GetGarrison().SetMorale(city->GetPrestigeLevel());
    }
}

void SetBuildingGarrisonMorale()
{
    for (int i = 0; i < kBuildingCount; ++i) {
        CBuildingData* building = GetBuildingByIndex(i);
        // Vacant buildings and those still under construction keep the morale they were read with.
        if (IsGameObjectValid(building) && !building->IsVacant() && !building->IsUnderConstruction())
            building->GetGarrison().SetMorale(building->GetPrestigeLevel());
    }
}

void SetupUnitFormations()
{
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->IsAgent())
            continue;
        // An invalid formation skips the placing of members only; the unit still gets its on-field
        // flag and its water formation below.
        if (const CJinkeiData* formation = GetJinkeiByIndex(unit->GetFormationIndex()); IsGameObjectValid(formation)) {
            std::vector<CPersonData*> members;
            // GetNext moves pos on to the following entry as it returns the current one, so the
            // loop has no step of its own. Entries that are not persons are left out.
            for (CGameDataList::Position pos = unit->GetMemberList().GetHeadPosition(); pos;)
                if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                    members.push_back(person);
            formation->PlaceMembers(members);
        }
        unit->SetFlags(TRUE, kOnFieldFlag);
        // A negative index means no water formation was chosen; 0 and above is a choice and stays.
        if (unit->GetWaterFormationIndex() < 0)
            unit->SetWaterFormationIndex(CUnitData::kDefaultWaterFormation);
    }
}

void CountFacilitySquares()
{
    for (int i = 0; i < kSquareCount; ++i) {
        CSquareData* square = GetSquareByIndex(i);
        CChiikiBuildingData* facility = GetRegionalBuildingByMapId(square->GetRegionFacilityId());
        if (!facility)
            continue;
        // Independent of the size count below: a square with both flags is added as a mark square
        // but does not enlarge the region.
        if (square->GetFlags() & kRegionMarkFlag)
            facility->AddRegionMarkSquare(square);
        // The size is tested before adding, so it can reach 40000 but not pass it; further squares
        // of the region are no longer counted.
        if (!(square->GetFlags() & kNoRegionFlag) && facility->GetRegionSize() < kMaxRegionSize)
            facility->AddRegionSquare(1);
    }
}

// --- a new game from a scenario -----------------------------------------------------

void NewGameSetup(int funds, int provisions, int cityBonus, int troops, int morale, bool applyEdits)
{
    // Must come first. It settles which registered persons are dead and where the others are, and
    // the steps below depend on that: PlaceUserItems looks for living holders, RulerCityBonus for
    // the ruler's city, and CheckSpecialForce for registered persons in city 45.
    PrepareRegisteredPersons();
    PlaceUserItems();
    RulerCityBonus();
    if (GetGameProgress().GetHistoryMode() == 1) {
        RandomizeScenarioPersons();
        ResetAllFriendships();
    }
    CheckSpecialForce();
    MarkedForcesSetup();
    ApplyHandicap(funds, provisions, cityBonus, troops, morale);
    AssignCityTactics();
    // Cleared after the setup steps, so that nothing they may have entered stands in the chronicle
    // when play begins.
    GetChronicleLog().ClearAll();
    GetGameConfig().Save();
    // Comes last so that the edits are applied on top of the placements and birth years set above,
    // and are not overwritten by them.
    if (applyEdits)
        ReapplyPersonEditData();
}

void PrepareRegisteredPersons()
{
    const WorldHeader& header = GetWorldHeader();
    std::vector<CPersonData*> waiting;
    for (int i = kFirstRegistered; i <= kLastRegistered; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        if (!IsGameObjectValid(person) || person->GetStatus() == kPersonDead)
            continue;
        // Age 90 still passes and 91 does not; scenarios of kind 1 have no such limit. The person
        // leaves his unit before he is marked dead, so no member list keeps him.
        if (header.scenarioKind != 1 && person->GetAge() > 90) {
            person->RemoveFromUnit();
            person->SetStatus(kPersonDead, nullptr);
            continue;
        }
        if (CTourokuPersonData* registered = GetTourokuPersonData(person))
            GetBiographyStore().SetText(i - kFirstRegistered, registered->GetBiographyText());
        person->SetAppearanceFromBirth();
        person->ResolveCompatibility();
        person->AssignSurnameGroup();
    }
    const bool storyMode = header.scenarioNumber == 18;
    // A second loop, so that every registered person has his compatibility and surname group
    // before the first placement is tried.
    for (int i = kFirstRegistered; i <= kLastRegistered; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        // A result of 1 means the placement is not settled yet and has to be asked for again.
        if (IsGameObjectValid(person) && person->GetStatus() != kPersonDead
            && person->ResolveRegisteredPlacement(storyMode) == 1)
            waiting.push_back(person);
    }
    // Each round asks the waiting persons again, since one placement may depend on another made in
    // the meantime. With five waiting and three settled in the first round, two go into the
    // second. The loop ends when nobody waits or after 100 rounds; whoever is left then stays as
    // he is.
    for (int round = 0; round < kPlacementRounds && !waiting.empty(); ++round) {
        std::vector<CPersonData*> again;
        for (CPersonData* person : waiting)
            if (person->ResolveRegisteredPlacement(storyMode) == 1)
                again.push_back(person);
        waiting.swap(again);
    }
}

void PlaceUserItems()
{
    for (int i = kFirstUserItem; i < kFirstUserItem + kUserItemCount; ++i)
        if (CItemData* item = GetItemByIndex(i))
            PlaceItem(*item, true);
}

// Rewards a main force whose ruler is a registered person, in the city where that ruler is.
void RulerCityBonus()
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce())
            continue;
        CPersonData* ruler = force->GetRuler();
        if (!IsGameObjectValid(ruler) || !IsRegisteredIndex(ruler->GetIndex()))
            continue;
        CCityData* city = ruler->GetCity();
        if (!IsGameObjectValid(city))
            continue;
        // A tenth of the recruit pool is taken, and the city gains that number plus 5000 troops,
        // at most 12000. A pool of 60000 loses 6000 and gives 11000 troops; a pool of 90000 loses
        // 9000 but gives 12000, not 14000.
        const int r = city->GetRecruitPool() / 10;
        city->SubRecruitPool(r);
        city->AddTroops(min(12000, r + 5000));
        city->GetGarrison().SetMorale(city->GetPrestigeLevel());
    }
}

// Decides whether the special force stays in the game. The event flag is raised first and remains
// raised on each early return; DissolveSpecialForce lowers it again at its end.
void CheckSpecialForce()
{
    GetGameProgress().SetEventFlag(kSpecialForceEventFlag);
    CForceData* special = FindMainForceByStateTitle(kSpecialStateTitle, false);
    if (!special || special->IsPlayerForce())
        return;
    for (int i = kFirstRegistered; i <= kLastRegistered; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        // One living registered person in city 45 who is not on standby is enough to keep the
        // force.
        if (IsGameObjectValid(person) && person->GetStatus() != kPersonDead && person->GetStatus() != kPersonStandby
            && person->GetCity() == GetCityByIndex(kSpecialCity))
            return;
    }
    DissolveSpecialForce(true);
}

void MarkedForcesSetup()
{
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsMainForce() || !force->IsForceMarked())
            continue;
        // The mark belongs to the computer's side: a player's force loses it and gets no extra
        // troops.
        if (force->IsPlayerForce()) {
            force->SetForceMarked(false);
            continue;
        }
        // The troops go to the ruler's city. Without a valid ruler, or when he has no city, the
        // first city of the force takes them; a force without cities gets none.
        CCityData* city = IsGameObjectValid(force->GetRuler()) ? force->GetRuler()->GetCity() : nullptr;
        if (!city) {
            CCityList cities;
            force->CopyCityList(cities);
            city = DowncastGameObject<CCityData>(cities.GetHead());
        }
        if (city)
            city->AddTroops(kMarkedCityTroops);
    }
    const int year = GetGameProgress().GetYear();
    for (int number = 675; number <= 685; ++number) {
        CPersonData* person = FindPersonByNumber(number);
        if (!person)
            continue;
        // These persons get an age relative to the starting year instead of a fixed birth year: in
        // a game that starts in 200 the listed five are born in 166 and the others in 181.
        const bool elder = number == 675 || number == 678 || number == 680 || number == 682 || number == 684;
        person->SetBirthYear(year - (elder ? 34 : 19));
    }
}

// Strengthens everyone but the player. Cities, garrisons and units get the bonuses even when their
// force is marked, while the extra 10000 troops and the treasury increase leave marked forces out.
void ApplyHandicap(int funds, int provisions, int cityBonus, int troops, int morale)
{
    // In tenths: the treasury is multiplied by 1.2, or by 1.4 at difficulty 1. With funds of 500
    // passed in, a force holding 1000 ends with 1700, or 1900 at difficulty 1.
    int multiplier = 12;
    if (GetGameProgress().GetDifficulty() == 1) {
        multiplier = 14;
        for (int i = 0; i < kCityCount; ++i) {
            CCityData* city = GetCityByIndex(i);
            if (IsGameObjectValid(city) && IsGameObjectValid(city->GetForce()) && !city->IsForceMarked()
                && !city->IsPlayerForce())
                city->AddTroops(10000);
        }
    }
    for (int i = 0; i < kCityCount; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!IsGameObjectValid(city) || !IsGameObjectValid(city->GetForce()) || city->IsPlayerForce())
            continue;
        city->AddTroops(troops);
        // Each value is held to the city's own maximum, so a city near its limit gains less than
        // the full bonus.
        city->SetPopularSupport(min(city->GetPopularSupport() + cityBonus, city->GetMaxPopularSupport()));
        city->SetAgriculture(min(city->GetAgriculture() + cityBonus, city->GetMaxAgriculture()));
        city->SetCommerce(min(city->GetCommerce() + cityBonus, city->GetCommerceCap()));
        city->AddDurability(cityBonus);
        city->GetGarrison().SetMorale(min(city->GetMorale() + morale, CUnitData::kMaxMorale));
    }
    for (int i = 0; i < kBuildingCount; ++i) {
        CBuildingData* building = GetBuildingByIndex(i);
        if (IsGameObjectValid(building) && !building->IsPlayerForce())
            building->GetGarrison().SetMorale(min(building->GetMorale() + morale, CUnitData::kMaxMorale));
    }
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && !unit->IsPlayerForce())
            unit->SetMorale(min(unit->GetMorale() + morale, CUnitData::kMaxMorale));
    }
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || force->IsForceMarked() || force->IsPlayerForce())
            continue;
        force->SetFunds(min(funds + muldiv(force->GetFunds(), multiplier, 10), CForceData::kTreasuryCap));
        force->SetProvisions(
            min(provisions + muldiv(force->GetProvisions(), multiplier, 10), CForceData::kTreasuryCap));
    }
}

// Gives every city a tactic by its index: 9 unless the city is listed. City 2, for example, gets
// 10 and city 45 gets 26. The numbers in the cases are table indices, so reordering the cities
// would change who gets what.
void AssignCityTactics()
{
    for (int i = 0; i < kCityCount; ++i) {
        int tactic = 9;
        switch (i) {
        case 2:
        case 16:
        case 21:
        case 30:
        case 32:
        case 42:
            tactic = 10;
            break;
        case 40:
        case 46:
        case 47:
        case 48:
            tactic = 11;
            break;
        case 14:
        case 18:
        case 24:
        case 29:
            tactic = 23;
            break;
        case 5:
        case 8:
        case 15:
        case 27:
        case 28:
        case 37:
            tactic = 24;
            break;
        case 4:
        case 11:
        case 12:
        case 38:
            tactic = 25;
            break;
        case 45:
            tactic = 26;
            break;
        case 43:
        case 49:
            tactic = 30;
            break;
        default:
            break;
        }
        GetCityByIndex(i)->SetHeihou(tactic, true);
    }
}

void DissolveSpecialForce(bool forced)
{
    if (!forced && GetGameConfig().IsOptionFlagSet(kKeptSpecialForceOption))
        return;
    // The force is looked up through city 45 first; if that city serves no valid corps, the main
    // force with the state title is taken. Both may fail, so later steps check corps again.
    CCityData* city = GetCityByIndex(kSpecialCity);
    CForceData* corps = city->GetCorps();
    if (!IsGameObjectValid(corps))
        corps = FindMainForceByStateTitle(kSpecialStateTitle, false);
    std::vector<CUnitData*> emptied = {&city->GetGarrison()};
    if (CBuildingData* building = GetBuildingByMapId(kSpecialBuildingId))
        emptied.push_back(&building->GetGarrison());
    for (int number = 675; number <= 677; ++number) {
        CPersonData* person = FindPersonByNumber(number);
        if (!IsGameObjectValid(person))
            continue;
        // The unit is noted before the person leaves it, because afterwards he may no longer lead
        // to it. A unit may enter the list twice; the second visit finds its members cleared and
        // adds nobody.
        if (CUnitData* unit = person->GetUnitData())
            emptied.push_back(unit);
        person->RemoveFromUnit();
        person->SetStatus(kPersonDead, nullptr);
    }
    std::vector<CPersonData*> stranded;
    for (CUnitData* unit : emptied) {
        // The members are gathered before EmptyUnit clears the list that names them.
        for (CGameDataList::Position pos = unit->GetMemberList().GetHeadPosition(); pos;)
            if (CPersonData* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
                stranded.push_back(person);
        EmptyUnit(*unit);
    }
    // Anyone else who served in those units follows the rule of a marked
    // force's persons: he dies, or becomes free when the force is not marked.
    for (CPersonData* person : stranded) {
        if (person->GetStatus() == kPersonDead)
            continue;
        CForceData* force = IsGameObjectValid(corps) ? corps->GetMainForce() : nullptr;
        if (force && force->IsForceMarked()) {
            person->SetStatus(kPersonDead, nullptr);
            person->DropItems();
        } else if (!person->BecomeFree(nullptr, false)) {
            // Reached when BecomeFree reports failure: he does not stay behind in a unit that was
            // emptied.
            person->SetStatus(kPersonDead, nullptr);
        }
    }
    if (IsGameObjectValid(corps)) {
        // Walks a copy, since RemoveCity changes the corps' own list and would disturb a walk over
        // it.
        CCityList cities;
        corps->CopyCityList(cities);
        for (CGameDataList::Position pos = cities.GetHeadPosition(); pos;)
            corps->RemoveCity(DowncastGameObject<CMapObjectData>(CGameDataList::GetNext(pos)));
        corps->SetRuler(nullptr);
    }
    GetGameProgress().ClearEventFlag(kSpecialForceEventFlag);
}

// --- tutorials and story stages ---------------------------------------------------------

void TutorialSetup()
{
    CGameProgress& progress = GetGameProgress();
    progress.SetTutorialStep(0);
    // The mask covers all sixteen bits, so no flag from an earlier tutorial is carried into this
    // one.
    progress.SetTutorialFlag(0xFFFF, FALSE);
    SetupTutorialForce();
    TutorialStorySettings();
    DissolveSpecialForce(true);
}

void StorySetup()
{
    CGameProgress& progress = GetGameProgress();
    progress.SetStoryStep(0);
    progress.SetStoryFlag(0xFFFF, FALSE);
    SetupStoryForce();
    TutorialStorySettings();
    const int stage = GetWorldHeader().scenarioNumber;
    // Stage 31 is the one story stage that keeps the special force.
    if (stage != 31)
        DissolveSpecialForce(true);
    GetTrialStoryNotifications().CreateTrialStoryObject();
    for (int i = 0; i < kUnitCount; ++i)
        if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit))
            unit->SetMorale(CUnitData::kMaxMorale);
    // The id range from the first city up to the first unit covers the facilities on the map; ids
    // without one give null and are skipped. This runs after the force is dissolved.
    for (int id = kMapObjectFirstCity; id < kMapObjectFirstUnit; ++id)
        if (CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id))
            facility->GetGarrison().SetMorale(CUnitData::kMaxMorale);
    AssignCityTactics();
}

namespace {
// Finds the force through a person's number, not his table index, and makes it player 0. If the
// person is missing or serves no valid force, nothing changes and the progress record gets no
// force.
void MakePlayersForce(int personNumber, bool tutorial)
{
    CPersonData* person = FindPersonByNumber(personNumber);
    CForceData* force = person ? person->GetForce() : nullptr;
    if (!IsGameObjectValid(force))
        return;
    force->SetPlayerControlled(true);
    force->SetPlayerNumber(0);
    if (tutorial)
        GetGameProgress().SetTutorialForce(force);
    else
        GetGameProgress().SetStoryForce(force);
}
} // namespace

void SetupTutorialForce()
{
    const WorldHeader& header = GetWorldHeader();
    if (header.scenarioKind != kTutorialKind)
        return;
    const int tutorial = header.scenarioNumber;
    // Tutorials 0 to 4 share one force and a garrison morale of 95 in city 28; any number above 5
    // sets up no player force.
    if (tutorial >= 0 && tutorial <= 4) {
        MakePlayersForce(36, true);
        GetCityByIndex(28)->GetGarrison().SetMorale(95);
    } else if (tutorial == 5)
        MakePlayersForce(60, true);
}

void SetupStoryForce()
{
    const WorldHeader& header = GetWorldHeader();
    if (header.scenarioKind != kStoryKind)
        return;
    const int stage = header.scenarioNumber;
    // Stays -1 for a stage outside 0 to 31, and then no force is made the player's. Stage 20, for
    // example, falls in 17 to 23 and takes the force of person 72.
    int number = -1;
    if (stage >= 0 && stage <= 7)
        number = 60;
    else if (stage >= 8 && stage <= 15)
        number = 64;
    else if (stage == 16)
        number = 36;
    else if (stage >= 17 && stage <= 23)
        number = 72;
    else if (stage >= 24 && stage <= 27)
        number = 3;
    else if (stage >= 28 && stage <= 31)
        number = 4;
    if (number >= 0)
        MakePlayersForce(number, false);
}

void TutorialStorySettings()
{
    CGameConfig& config = GetGameConfig();
    // Saved before the settings below are changed, so what is saved is the player's own choice and
    // not the values a stage imposes.
    config.Save();
    config.SetMessageSpeed(2);
    config.SetGameReport(1);
    GetGameProgress().SetVXOption(kEditionOption16, FALSE);
}

void RegisterFamousPerson(CTourokuPersonData& record, bool second)
{
    CPersonData* famous = FindPersonByNumber(second ? 665 : 664);
    CPersonData* model = FindPersonByNumber(second ? 45 : 4);
    if (!famous)
        return;
    // The copy comes first because it would overwrite the status, model and biography set after
    // it. Without the famous person the record is left untouched.
    record.CopyFrom(*famous);
    record.SetStatus(kPersonStandby, nullptr);
    // A missing model person is recorded as -1.
    record.SetModelPerson(model ? model->GetPersonIndex() : -1);
    if (IRecordTextService* texts = GetRecordTextService())
        record.SetBiography(texts->GetBiographyText(famous->GetPersonNumber()));
}
