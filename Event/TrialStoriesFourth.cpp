#include "Event/TrialStoriesFourth.h"

#include "Event/EventScript.h"
#include "Event/TrialDuel.h"
#include "Event/TrialScript.h"
#include "Event/TrialStories.h"
#include "game/display/DisplayRequests.h"
#include "ui/dialog/DialogSound.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

using namespace TrialStories;

namespace {

using EventScript::Person;

constexpr int kThirdHero = 3;
constexpr int kThirdGuide = 667;
constexpr int kFourthHero = 4;
constexpr int kFourthGuide = 666;
constexpr int kCompanion = 104;
constexpr int kMusterCheck = 3000;
constexpr int kMusterSecondFormation = 20;
constexpr int kFinalePicture = 26;
constexpr int kFinaleMusic = 21;
constexpr int kMusicFade = 30;
constexpr int kFieldState = 1;
constexpr int kConfusedMode = 6;
constexpr int kDefectionPrice = 20000;

// The hidden scenes' lines are the rows' own: the scene of the first group
// speaks them by the speakers of its table, the second group's is the
// guide dialogue with a companion. A finale has no scene: its row's found
// bit is the group's first, which its rally and its win read.
const Row kRows[8] = {
    {"EvtTrial25", 24, {199, 3, 30}, 0x08, kThirdHero, kThirdGuide, 14131, 87, -1, 9, 13913, 92, 0},
    {"EvtTrial26", 25, {202, 6, 30}, 0x08, kThirdHero, kThirdGuide, 14132, 66, 9, 10, 13931, 87, 0},
    {"EvtTrial27", 26, {207, 9, 30}, 0x08, kThirdHero, kThirdGuide, 14133, 99, 10, 11, 13957, 86, 0},
    {"EvtTrial28", 27, {219, 9, 30}, 0x08, kThirdHero, kThirdGuide, 14134, kNoPlace, -1, 9, 0, 0, 0},
    {"EvtTrial29", 28, {211, 12, 30}, 0x10, kFourthHero, kFourthGuide, 14135, 158, -1, 12, 14002, 94, 0},
    {"EvtTrial30", 29, {213, 6, 30}, 0x10, kFourthHero, kFourthGuide, 14136, 163, 12, 13, 14029, 91, 0},
    {"EvtTrial31", 30, {215, 9, 30}, 0x04, kFourthHero, kFourthGuide, 14137, 106, 13, 14, 14049, 80, 0},
    {"EvtTrial32", 31, {217, 10, 1}, 0x08, kFourthHero, kFourthGuide, 14138, kNoPlace, -1, 12, 0, 0, 0},
};

// The group's found bits run from the row's first (the first stage's own).
bool AllFoundFrom(int first)
{
    const CGameConfig& config = GetGameConfig();
    return config.TestStoryEvent(first) && config.TestStoryEvent(first + 1) && config.TestStoryEvent(first + 2);
}

// A muster: the persons march from the source when it passes the check for
// the owner; the view is centred on the source when a unit formed. A null
// target object marches on the target map id.
struct Muster {
    std::initializer_list<int> persons;
    int source;
    int owner;
    int target;
    int troops;
    int formation;
};

void RunMuster(const Muster& muster, CMapObjectData* targetUnit = nullptr)
{
    CPersonList list;
    ListPersons(list, muster.persons);
    if (!FacilityCheckById(muster.owner, &list, muster.source, kMusterCheck, kAnyType))
        return;
    CUnitData* unit = targetUnit
        ? DeployAttackUnitAny(list, muster.source, targetUnit, muster.troops, 1, 0, muster.formation,
              kMusterSecondFormation, false, false, false, false)
        : DeployAttackUnitById(list, muster.source, muster.target, muster.troops, 1, 0, muster.formation,
              kMusterSecondFormation, false, false, false, false);
    if (unit)
        CenterOn(muster.source);
}

} // namespace

TrialStories::CLateStory::CLateStory(CTask* parent, const Row& row)
    : CTrialStory(parent, row)
    , m_hero(Person(row.leader))
{
}

void TrialStories::CLateStory::FinaleOpening()
{
    SetFlag(1);
    TrialMessageBox(GetRow().goal, kTrialStyle);
    if (AllFoundFrom(GetRow().foundBit))
        RallySide(m_hero ? EventScript::ForceOf(m_hero) : nullptr, GetRow().leader, GetRow().guide,
            m_rallyFirst, false);
}

int TrialStories::CLateStory::FinaleWin(Lines lines, DWORD pictureMessage, int picture)
{
    ShowEndingPicture(kFinalePicture);
    GetDialogSound().PlayMusic(kFinaleMusic, TRUE);
    Say(lines);
    PictureNarration(pictureMessage, picture);
    const int first = GetRow().foundBit;
    if (AllFoundFrom(first))
        for (int bit = first; bit < first + 3; ++bit)
            GetGameConfig().SetStoryEvent(bit, FALSE);
    GetDialogSound().StopMusic(kMusicFade, 0);
    SetStageOver();
    return 0;
}

namespace {

// The first group's hidden scene: three lines, the item, four lines.
struct SceneSpeakers {
    int before[3];
    int after[4];
};

void PlayItemScene(DWORD first, int item, const SceneSpeakers& speakers)
{
    DWORD message = first;
    for (int person : speakers.before)
        TrialSpeak(message++, person, kTrialStyle);
    TrialShowItem(item);
    for (int person : speakers.after)
        TrialSpeak(message++, person, kTrialStyle);
}

} // namespace

// --- stage 24 ------------------------------------------------------------------------------

namespace {

const Muster kMusters25[] = {
    {{36, 2, 1, 299, 220}, 87, 36, 11, 20000, 1},
    {{6, 97, 166, 167, 452}, 88, 60, 11, 30000, 8},
    {{60, 43, 7, 12}, 86, 60, -1, 35000, 5},
    {{47, 368, 37, 658, 157}, 79, 60, -1, 30000, 2},
};

} // namespace

CEvtTrial25::CEvtTrial25(CTask* parent)
    : CLateStory(parent, kRows[0])
{
}

bool CEvtTrial25::IsVictory()
{
    return (Flag(4) && Holds(11)) || RivalsFallen();
}

int CEvtTrial25::OnVictory()
{
    return EndingScene(RivalsFallen() ? 14203 : 14181,
        {{13922, kCompanion}, {13923, kThirdHero}, {13924, kCompanion}, {13925, kThirdHero}}, 13926, 28);
}

int CEvtTrial25::RunTurn()
{
    if (!Flag(1)) {
        Say({{13909, kThirdHero}, {13910, kCompanion}, {13911, 14}, {13912, kCompanion}});
        if (!Flag(2)) {
            Say({{13920, kCompanion}, {13921, kThirdHero}});
            SetFlag(2);
        }
        OpeningBox();
    }
    Prompt();
    // The last two march on the hero himself while he is in the field.
    for (const Muster& muster : kMusters25) {
        if (muster.target >= 0) {
            RunMuster(muster);
        } else if (CUnitData* hero = GetPersonFieldUnit(kThirdHero)) {
            RunMuster(muster, hero);
        }
    }
    return 0;
}

void CEvtTrial25::OnUnitEntersFacility(CUnitData* unit, CChiikiBuildingData* facility)
{
    CTrialStory::OnUnitEntersFacility(unit, facility);
    if (!Flag(4) && IsGameObjectValid(unit) && IsFacility(facility, 8) && IsPersonAllied(kThirdHero, unit)
        && Carries(unit, kThirdHero))
        SetFlag(4);
}

void CEvtTrial25::PlayHiddenScene()
{
    PlayItemScene(GetRow().hiddenLines, GetRow().item,
        {{kCompanion, kThirdHero, kCompanion}, {kThirdGuide, kCompanion, kThirdGuide, kThirdHero}});
}

bool CEvtTrial25::RivalsFallen()
{
    return !IsPersonRuler(60) && !IsPersonRuler(36);
}

// --- stage 25 ------------------------------------------------------------------------------

CEvtTrial26::CEvtTrial26(CTask* parent)
    : CLateStory(parent, kRows[1])
    , m_first(Person(35))
    , m_second(Person(34))
{
}

bool CEvtTrial26::IsVictory()
{
    return Holds(3) && Holds(5) && Holds(4);
}

int CEvtTrial26::OnVictory()
{
    return EndingScene(14182, {{13949, kCompanion}, {13950, kThirdHero}, {13951, kCompanion}}, 13952, 29);
}

int CEvtTrial26::RunTurn()
{
    if (!Flag(1)) {
        Say({{13928, 33}, {13929, kThirdHero}, {13930, kThirdHero}});
        OpeningBox();
    }
    Prompt();
    return 0;
}

void CEvtTrial26::OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (!IsGameObjectValid(facility) || !IsGameObjectValid(newOwner) || !IsPersonInForce(kThirdHero, newOwner))
        return;
    if (!Flag(2) && IsFacility(facility, 3) && IsPersonAllied(35, facility)) {
        Fall(35, m_first, 13938, 34);
        SetFlag(2);
    }
    if (!Flag(4) && IsFacility(facility, 5) && IsPersonAllied(34, facility)) {
        Fall(34, m_second, 13943, 35);
        SetFlag(4);
    }
}

void CEvtTrial26::OnFacilityFallen(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (!IsGameObjectValid(newOwner) || !IsPersonInForce(kThirdHero, newOwner))
        return;
    if ((IsFacility(facility, 3) && Flag(2)) || (IsFacility(facility, 5) && Flag(4)))
        KillFreePersons();
}

void CEvtTrial26::PlayHiddenScene()
{
    PlayItemScene(GetRow().hiddenLines, GetRow().item,
        {{kCompanion, kThirdHero, kCompanion}, {kThirdGuide, kThirdHero, kThirdGuide, kThirdHero}});
}

void CEvtTrial26::Fall(int lord, CPersonData* record, DWORD first, int other)
{
    Say({{first, lord}, {first + 1, 33}, {first + 2, lord}});
    if (IsGameObjectValid(record))
        ShowFaceNarration(record->GetFaceNumber(), DisplayText(7192, {record}), 4, EventScript::kPictureStyle);
    Say({{first + 3, 33}});
    if (IsPersonRuler(other))
        ChangePersonSideMorale(other, 20);
}

// --- stage 26 ------------------------------------------------------------------------------

namespace {

const Muster kMuster27 = {{97, 368, 260, 452}, 80, 60, 65, 20000, 2};

} // namespace

CEvtTrial27::CEvtTrial27(CTask* parent)
    : CLateStory(parent, kRows[2])
{
}

bool CEvtTrial27::IsVictory()
{
    return Holds(5) && Holds(9) && Holds(98);
}

int CEvtTrial27::OnVictory()
{
    return EndingScene(14183, {{13968, kThirdHero}, {13969, kCompanion}, {13970, kThirdHero}}, 13971, 30);
}

int CEvtTrial27::RunTurn()
{
    if (!Flag(1)) {
        Say({{13954, kThirdHero}, {13955, kCompanion}, {13956, kThirdHero}});
        OpeningBox();
    }
    Prompt();
    RunMuster(kMuster27);
    return 0;
}

void CEvtTrial27::OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (Flag(4) || !IsFacility(facility, 65) || !IsGameObjectValid(newOwner)
        || !IsPersonAllied(kThirdHero, facility) || !IsPersonInForce(60, newOwner))
        return;
    std::vector<CUnitData*> marching;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (IsGameObjectValid(unit) && unit->IsOnFieldOrder() && unit->GetState() == kFieldState
            && IsPersonAllied(kThirdHero, unit))
            marching.push_back(unit);
    }
    if (marching.empty())
        return;
    for (CUnitData* unit : marching)
        ConfuseUnit(60, unit, 30);
    Say({{13966, 60}, {13967, kThirdHero}});
    SetFlag(4);
}

void CEvtTrial27::PlayHiddenScene()
{
    PlayItemScene(GetRow().hiddenLines, GetRow().item,
        {{kCompanion, kThirdHero, kCompanion}, {kThirdGuide, kThirdHero, kThirdGuide, kThirdHero}});
}

// --- stage 27 ------------------------------------------------------------------------------

namespace {

const Muster kMuster28 = {{2, 23, 9, 45, 39}, 22, 36, 21, 25000, 5};

} // namespace

CEvtTrial28::CEvtTrial28(CTask* parent)
    : CLateStory(parent, kRows[3])
{
    m_rallyFirst = 13976;
}

bool CEvtTrial28::IsVictory()
{
    return Holds(21) && Holds(23);
}

int CEvtTrial28::OnVictory()
{
    return FinaleWin({{13992, kThirdHero}, {13993, kCompanion}, {13994, kThirdHero}}, 13995, 32);
}

int CEvtTrial28::RunTurn()
{
    if (!Flag(1)) {
        Say({{13973, kThirdHero}, {13974, kCompanion}, {13975, kThirdHero}});
        FinaleOpening();
    }
    Prompt();
    RunMuster(kMuster28);
    return 0;
}

bool CEvtTrial28::OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target)
{
    auto* unit = DynamicDowncast<CUnitData>(attacker);
    auto* facility = DynamicDowncast<CChiikiBuildingData>(target);
    if (Flag(2) || Holds(22) || !IsGameObjectValid(unit) || !IsGameObjectValid(m_hero)
        || !unit->IsSameForceAs(m_hero) || !IsFacility(facility, 123) || facility->IsSameForceAs(m_hero))
        return false;
    Say({{13983, 45}, {13984, 91}});
    SetSideUnitsState(45, kThirdHero, kConfusedMode, 20);
    Say({{13985, kThirdHero}});
    SetFlag(2);
    return false;
}

void CEvtTrial28::OnFacilityFalling(CChiikiBuildingData* facility, CForceData* newOwner)
{
    if (Flag(4) || !Flag(2) || !IsFacility(facility, 123) || !IsGameObjectValid(newOwner)
        || !IsPersonAllied(64, facility) || !IsPersonInForce(kThirdHero, newOwner) || Holds(22))
        return;
    Say({{13986, 566}, {13987, kThirdHero}, {13988, 566}, {13989, kThirdHero}, {13990, kCompanion},
        {13991, kThirdHero}});
    ResetSideUnits(kCompanion, kThirdHero);
    SetFlag(4);
}

// --- the last group ------------------------------------------------------------------------

TrialStories::CLastGroupStory::CLastGroupStory(CTask* parent, const Row& row, int companion)
    : CLateStory(parent, row)
    , m_companion(companion)
{
}

bool TrialStories::CLastGroupStory::IsDefeated()
{
    return !EventScript::IsAlive(Person(kFourthHero));
}

void TrialStories::CLastGroupStory::PlayHiddenScene()
{
    TrialDialogue(kFourthHero, m_companion, kFourthGuide, GetRow().hiddenLines, GetRow().item);
}

// --- stage 28 ------------------------------------------------------------------------------

namespace {

constexpr int kRival29 = 83;
// The value the destruction of the rival's unit passes to its members' fates.
constexpr int kRivalDestroyed = 2;

} // namespace

CEvtTrial29::CEvtTrial29(CTask* parent)
    : CLastGroupStory(parent, kRows[4], 28)
{
}

bool CEvtTrial29::IsVictory()
{
    return Holds(19) && (Holds(18) || AlliedWith(680, 18));
}

int CEvtTrial29::OnVictory()
{
    return EndingScene(
        14184, {{14019, 26}, {14020, kFourthHero}, {14021, 26}, {14022, kFourthHero}, {14023, 26}}, 14024, 31);
}

int CEvtTrial29::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        CenterOn(18);
        Say({{13998, kFourthHero}, {13999, 28}, {14000, kRival29}, {14001, kFourthHero}});
        OpeningBox();
    }
    Prompt();
    if (!Flag(4)) {
        ScrollTo(107);
        Say({{14008, 26}, {14009, kFourthHero}, {14010, 26}, {14011, kFourthHero}});
        SetFlag(4);
    }
    if (IsDeadlineDateReached(211, 8, 11) && BandMarches() && !Flag(2)) {
        ScrollTo(47);
        Say({{14012, 28}, {14013, kFourthHero}});
        SideMorale(kFourthHero, 60, 20);
        SetFlag(2);
    }
    return 0;
}

int CEvtTrial29::OnUnitDestroyed(CUnitData* unit, CMapObjectData*)
{
    if (Flag(8) || !Carries(unit, kRival29))
        return 0;
    SetFlag(8);
    return kRivalDestroyed;
}

bool CEvtTrial29::ShowMemberFateReport(int value, int, CUnitData*, CPersonData*)
{
    return value != kRivalDestroyed;
}

int CEvtTrial29::OnUnitDestroyedAfter(int value, CUnitData*, CMapObjectData*)
{
    if (value == kRivalDestroyed) {
        Say({{14014, kRival29}, {14015, 28}, {14016, kFourthHero}, {14017, 28}, {14018, kFourthHero}});
        KillPerson(kRival29, true, false, false);
    }
    return value;
}

bool CEvtTrial29::BandMarches()
{
    CPersonList band;
    CountFacilityPersons(band, 680, 681, 47);
    if (band.GetCount() != 5 || !band.Contains(Person(680)) || !FacilityCheckById(680, &band, 47, 20000, kAnyType))
        return false;
    return DeployAttackUnitById(band, 47, 18, 20000, 1, 0, 17, 26, false, false, false, false) != nullptr;
}

// --- stage 29 ------------------------------------------------------------------------------

namespace {

constexpr int kWaverer = 441;
constexpr int kWaverersPlace = 157;

} // namespace

CEvtTrial30::CEvtTrial30(CTask* parent)
    : CLastGroupStory(parent, kRows[5], 26)
{
}

bool CEvtTrial30::IsVictory()
{
    return Holds(18) && (Holds(38) || AlliedWith(36, 38));
}

int CEvtTrial30::OnVictory()
{
    return EndingScene(14185, {{14040, kFourthHero}, {14041, 36}, {14042, kFourthHero}}, 14043, 32);
}

int CEvtTrial30::RunTurn()
{
    if (!Flag(1)) {
        Say({{14026, kFourthHero}, {14027, 66}, {14028, kFourthHero}, {14192, 28}, {14193, kFourthHero}});
        OpeningBox();
    }
    Prompt();
    if (Flag(2) && !Flag(8) && IsPersonAtFacility(kWaverer, kWaverersPlace))
        Defection();
    if (Offensive(36, {36, 23, 15, 114, 113}, 39, kMusterCheck, 38, 25000, 4, kMusterSecondFormation))
        ScrollTo(39);
    return 0;
}

bool CEvtTrial30::OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target)
{
    auto* unit = DynamicDowncast<CUnitData>(attacker);
    auto* facility = DynamicDowncast<CChiikiBuildingData>(target);
    if (!Flag(2) && IsGameObjectValid(unit) && IsFacility(facility, kWaverersPlace)
        && IsPersonAllied(66, facility) && IsGameObjectValid(m_hero) && unit->IsSameForceAs(m_hero))
        SetFlag(2);
    return false;
}

void CEvtTrial30::Defection()
{
    CForceData* force = IsGameObjectValid(m_hero) ? EventScript::ForceOf(m_hero) : nullptr;
    if (EventScript::IsValidForce(force) && force->GetFunds() >= kDefectionPrice) {
        CenterOn(kWaverersPlace);
        Say({{14035, 26}, {14036, kWaverer}, {14037, 26}, {14038, kWaverer}});
        PersonDefects(kWaverer, kFourthHero, 100);
        Say({{14039, 66}});
        ChangePersonSideMorale(66, -20);
        force->SubFunds(kDefectionPrice);
        SetFlag(8);
    } else if (!Flag(4)) {
        CenterOn(kWaverersPlace);
        Say({{14035, 26}, {14036, kWaverer}, {14037, 26}, {14194, kWaverer}, {14195, kWaverer}});
        SetFlag(4);
    }
}

// --- stage 30 ------------------------------------------------------------------------------

namespace {

const DuelLineRow kDuel31[] = {{-1, 0, 0, 14055}, {-1, 1, 1, 14056}, {-1, 1, 0, 14057}, {-1, 1, 1, 14058},
    {-1, 2, 1, 14059}, {-1, 2, 0, 14060}, {-1, 2, 1, 14061}};

} // namespace

CEvtTrial31::CEvtTrial31(CTask* parent)
    : CLastGroupStory(parent, kRows[6], 26)
    , m_rival(Person(kRival29))
{
    SetDuelLines(kDuel31);
}

bool CEvtTrial31::IsVictory()
{
    return Holds(16) && Holds(38) && Holds(36) && Holds(18) && Holds(17);
}

int CEvtTrial31::OnVictory()
{
    return EndingScene(14186, {{14067, kFourthHero}, {14068, 28}, {14069, kFourthHero}, {14070, 28}}, 14071, 33);
}

int CEvtTrial31::RunTurn()
{
    if (!Flag(1)) {
        Say({{14045, kFourthHero}, {14046, 26}, {14047, kFourthHero}, {14048, 26}});
        OpeningBox();
    }
    Prompt();
    return 0;
}

bool CEvtTrial31::OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target)
{
    if (Flag(2) || !UnitsMayClash(attacker, target, m_hero, m_rival))
        return false;
    TrialDuel(0, kFourthHero, kRival29, 0, 2);
    KillPerson(kRival29, true, true, true);
    SetFlag(2);
    return true;
}

// --- stage 31 ------------------------------------------------------------------------------

namespace {

const DuelLineRow kDuel32[] = {
    {-1, 0, 0, 14090}, {-1, 1, 1, 14091}, {-1, 2, 0, 14094}, {-1, 3, 1, 14095}, {-1, 3, 0, 14096}};

constexpr int kRival32 = 12;
constexpr int kAdmiral = 675;

} // namespace

CEvtTrial32::CEvtTrial32(CTask* parent)
    : CLateStory(parent, kRows[7])
    , m_rival(Person(kRival32))
{
    m_rallyFirst = 14076;
    SetDuelLines(kDuel32);
}

bool CEvtTrial32::IsDefeated()
{
    return false;
}

bool CEvtTrial32::IsVictory()
{
    return Holds(16) && !IsPersonRuler(60);
}

int CEvtTrial32::OnVictory()
{
    return FinaleWin({{14102, 28}, {14103, kFourthHero}, {14104, 28}, {14105, kFourthHero}}, 14106, 29);
}

int CEvtTrial32::RunTurn()
{
    if (!Flag(1)) {
        ClearForceMarks();
        CenterOn(17);
        Say({{14073, 60}, {14074, 44}, {14075, 60}});
        FinaleOpening();
    }
    Prompt();
    if (!Flag(2) && IsDeadlineDateReached(217, 3, 1))
        Fleet();
    return 0;
}

bool CEvtTrial32::OnUnitEngages(CMapObjectData* attacker, CMapObjectData* target)
{
    if (Flag(4) || !UnitsMayClash(attacker, target, m_hero, m_rival))
        return false;
    TrialDuel(0, kFourthHero, kRival32, 0, 1);
    if (Person(kRival32))
        SetPersonHealth(kRival32, 7, true);
    ChangePersonSideMorale(kFourthHero, 100);
    SetFlag(4);
    return true;
}

void CEvtTrial32::Fleet()
{
    CChiikiBuildingData* city = Facility(45);
    if (!FacilityCheckById(kAdmiral, nullptr, 80, 35000, kAnyType) || !city)
        return;
    CPersonList here, first, second;
    int firstMen = 0;
    // In the city's own order of its persons.
    city->GetPersonsHere(here);
    for (CGameDataList::Position pos = here.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!IsGameObjectValid(person))
            continue;
        const int number = person->GetPersonNumber();
        if (number == kAdmiral) {
            first.Add(person);
        } else if (number == 676) {
            second.Add(person);
        } else if (number == 677) {
            if (firstMen < 2) {
                first.Add(person);
                ++firstMen;
            } else {
                second.Add(person);
            }
        }
    }
    if (!DeployAttackUnitById(first, 80, 16, 20000, 1, 0, 15, 26, true, false, false, false))
        return;
    DeployAttackUnitById(second, 80, 16, 10000, 1, 0, 15, 26, true, false, false, false);
    city->RefreshMapPictures();
    ScrollTo(80);
    Say({{14083, kAdmiral}, {14084, 49}, {14085, 60}, {14086, kFourthHero}, {14087, 28}, {14088, kFourthHero},
        {14089, 26}});
    SideMorale(60, kFourthHero, 20);
    SetFlag(2);
}

namespace TrialStories {

CEvtTrialBase* CreateFourthGroupStory(int stage, CTask* parent)
{
    using Maker = CEvtTrialBase* (*)(CTask*);
    static const Maker kMakers[8] = {&MakeStory<CEvtTrial25>, &MakeStory<CEvtTrial26>, &MakeStory<CEvtTrial27>,
        &MakeStory<CEvtTrial28>, &MakeStory<CEvtTrial29>, &MakeStory<CEvtTrial30>, &MakeStory<CEvtTrial31>,
        &MakeStory<CEvtTrial32>};
    return stage >= 24 && stage < 32 ? kMakers[stage - 24](parent) : nullptr;
}

} // namespace TrialStories
