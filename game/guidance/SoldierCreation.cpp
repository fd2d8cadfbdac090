// A young soldier appears: the notice, the record's initialisation (face,
// birth, name, abilities, starting tactics, traits) and his introducer.
#include <cstring>

#include "game/guidance/GuidanceCheck.h"
#include "platform/dovaded/Dovaded.h"
#include "world/lists/PersonList.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/MapObjectData.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kSoldierPersonNumber = 900;
constexpr int kFamilyNames = 104;
// Given names form one run of indices: 0..443 for men, then 444..474 for women. With kFirstNameId
// added, the ids are 800..1243 and 1244..1274.
constexpr int kMaleGivenNames = 444;
constexpr int kFemaleGivenNames = 31;
constexpr int kFirstNameId = 800;
// Counted in bytes, so a name in a double-byte character set has room for five characters.
constexpr int kMaxNameBytes = 10;
// Faces from this draw on are women's.
constexpr int kLastMaleFaceDraw = 34;

bool IsGuidanceOff()
{
    const int mode = GetWorldHeader().scenarioKind;
    return mode == 2 || mode == 9;
}

bool IsInUse(const CUserHeishiPersonData* soldier)
{
    return soldier && soldier->IsValid();
}

// The age of a soldier whose face was drawn as a: by the band of a.
int RollAge(int a)
{
    // Each entry is the last draw of its band. Bands 0..4 cover the men's faces up to 34 and bands
    // 5..9 the women's, so the ages start again from the youngest at 35. A draw of 22 falls in
    // band 3 and gives 25 to 29; a draw of 36 falls in band 5 and gives 15 to 17. Band 9 has a
    // fixed age of 30.
    static constexpr int kBandEnds[10] = {4, 9, 21, 31, 34, 36, 40, 44, 48, 49};
    int band = 9;
    for (int i = 0; i < 10; ++i) {
        if (a <= kBandEnds[i]) {
            band = i;
            break;
        }
    }
    switch (band) {
    case 0:
    case 5:
        return 15 + rnd(3, 11);
    case 1:
    case 6:
        return 18 + rnd(3, 11);
    case 2:
    case 7:
        return 21 + rnd(4, 11);
    case 3:
    case 8:
        return 25 + rnd(5, 11);
    case 4:
        return 30 + rnd(3, 11);
    default:
        return 30;
    }
}

// The full name of the soldier is carried by no other person and soldier.
bool IsNameFree(const CUserHeishiPersonData* soldier)
{
    const CString name(soldier->GetFullName());
    // An empty or overlong name counts as taken, which makes RollName go on to another pair.
    if (name.IsEmpty() || name.GetLength() > kMaxNameBytes)
        return false;
    for (int i = 0; i < kPersonCount; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        if (IsGameObjectValid(person) && name == person->GetFullName())
            return false;
    }
    for (int i = 0; i < kTraineeCount; ++i) {
        const CUserHeishiPersonData* other = GetTraineeByIndex(i);
        // The soldier himself is skipped, as his own record may already be in use and would match
        // its own name.
        if (other != soldier && IsInUse(other) && name == other->GetFullName())
            return false;
    }
    return true;
}

// The offsets count from 0. The family offset also serves the courtesy and fourth names.
// RefreshNames comes last, after all four ids are set, because IsNameFree goes on to compare the
// full name.
void SetNameIds(CUserHeishiPersonData* soldier, int family, int given)
{
    soldier->SetFamilyNameId(kFirstNameId + family);
    soldier->SetGivenNameId(kFirstNameId + given);
    soldier->SetCourtesyNameId(kFirstNameId + family);
    soldier->SetFourthNameId(kFirstNameId + family);
    soldier->RefreshNames();
}

// The strongest base ability (the earlier one on ties).
int StrongestBaseAbility(const CPersonData* person)
{
    int best = 0;
    for (int i = 1; i < 4; ++i)
        if (person->GetBaseAbility(i) > person->GetBaseAbility(best))
            best = i;
    return best;
}

int BaseAbilitySum(const CPersonData* person)
{
    int sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += person->GetBaseAbility(i);
    return sum;
}

// Filter for GetPersons: 1 for a person who may introduce a soldier, 0 for a ruler, a captive or
// an element that is no person.
int NeitherRulerNorCaptive(CListBlock* block)
{
    const CPersonData* person = GetListElement<CPersonData>(block);
    return person && person->GetStatus() != kPersonRuler && person->GetStatus() != kPersonCaptive ? 1 : 0;
}

} // namespace

// Looks at persons from kFirstNewPerson on, leaving out dormant ones, and at the trainees in use.
// The exception lets a soldier being initialised ignore his own record.
bool CGuidanceCheck::IsFaceInUse(int face, const CUserHeishiPersonData* except)
{
    for (int i = kFirstNewPerson; i < kPersonCount; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        if (person && !person->IsDormant() && person->GetFaceNumber() == face)
            return true;
    }
    for (int i = 0; i < kTraineeCount; ++i) {
        const CUserHeishiPersonData* soldier = GetTraineeByIndex(i);
        if (soldier != except && IsInUse(soldier) && soldier->GetFaceNumber() == face)
            return true;
    }
    return false;
}

// Finds the person a notice is about and passes him on only if he serves a player's force. For a
// map object that is its leader; without a valid, serving leader the person stays null and nothing
// happens.
void CGuidanceCheck::OfferSoldier(CGameData* object, int kind)
{
    if (!IsGameObjectValid(object))
        return;
    CPersonData* person = nullptr;
    if (auto* mapObject = DynamicDowncast<CMapObjectData>(object)) {
        CPersonData* leader = mapObject->GetLeader();
        if (IsGameObjectValid(leader) && leader->IsServing())
            person = leader;
    } else {
        // A notice about a person (a critical tactic) names him.
        person = DowncastGameObject<CPersonData>(object);
    }
    if (!person || !person->IsServing())
        return;
    CForceData* force = person->GetForce();
    if (IsGameObjectValid(force) && force->IsPlayerCorps())
        CreateSoldier(force, person, kind);
}

// Runs through the conditions for a new soldier and changes nothing until all of them hold. A
// force has one trainee at a time: one still at kStageCreated is overwritten by the new soldier,
// while one at any other stage blocks the creation.
void CGuidanceCheck::CreateSoldier(CForceData* force, CPersonData* person, int kind)
{
    if (IsGuidanceOff() || !IsGameObjectValid(force) || !IsGameObjectValid(person))
        return;
    CUserHeishiPersonData* existing = FindTraineeOfForce(force);
    if (existing && existing->GetStage() != CUserHeishiPersonData::kStageCreated)
        return;
    // Trainees and used new-person slots draw on the same limit, so either can use it up.
    if (CountTrainees(true) + CountUsedNewPersonSlots() >= HardSoldierLimit(kSoldierLimit))
        return;
    // Checked before any record is touched, since RollFaceAndBirth relies on a free face existing.
    bool faceFree = false;
    for (int i = 0; i < kSoldierFaces && !faceFree; ++i)
        faceFree = !IsFaceInUse(kFirstSoldierFace + i);
    if (!faceFree)
        return;
    CUserHeishiPersonData* soldier = existing ? existing : FindFreeTrainee();
    if (soldier)
        InitSoldier(soldier, person, force, kind);
}

// Fills the record in a fixed order, because later steps read earlier results: the face decides
// the sex, which RollName needs; the abilities and the soldier kind decide the tactics;
// ChooseIntroducer compares base abilities.
void CGuidanceCheck::InitSoldier(CUserHeishiPersonData* soldier, CPersonData* person, CForceData* force, int kind)
{
    // Clear wipes the whole record, so the index is saved and put back.
    const int index = soldier->GetIndex();
    soldier->Clear();
    soldier->SetIndex(index);
    soldier->SetPersonNumber(kSoldierPersonNumber);
    soldier->SetStage(CUserHeishiPersonData::kStageCreated);
    soldier->SetStatusValue(kPersonOfficer);
    PlaceSoldier(soldier, person->GetUnit(), force);
    soldier->SetSoldierKind(kind);
    // A first value only: ChooseIntroducer may replace it and therefore has to run later.
    soldier->SetOriginPersonIndex(person->GetPersonIndex());

    RollFaceAndBirth(soldier);
    RollName(soldier);
    RollAbilities(soldier, person);
    GrantStartTactics(soldier, person);
    RollTraits(soldier, person);

    soldier->SetLifespan(Roll(6, soldier) + 2);
    soldier->SetShakui(CPersonData::kNoShakui);
    ChooseIntroducer(soldier, person, force);
    // A fresh start: balanced policy, a fair attitude, nine turns, no talks.
    soldier->SetPolicy(0);
    soldier->SetAttitude(1);
    soldier->SetTurnsLeft(kGuidanceTurns);
    soldier->SetStateFlag(CUserHeishiPersonData::kStateExtended | CUserHeishiPersonData::kStateEstranged, false);
    soldier->SetAppearanceYear(person->GetAppearanceYear());
    soldier->SetFamilyId(person->GetFamilyId());
    soldier->SetParentIndex(person->GetParentIndex());
    soldier->RecalcAbilities();
}

// Tries random faces first, then scans in order. The final 0 applies only when every face is
// taken, which CreateSoldier has ruled out beforehand.
void CGuidanceCheck::RollFaceAndBirth(CUserHeishiPersonData* soldier)
{
    int a = -1;
    for (int draw = 0; draw < kFaceDraws && a < 0; ++draw) {
        const int drawn = rnd(kSoldierFaces, 11);
        if (!IsFaceInUse(kFirstSoldierFace + drawn, soldier))
            a = drawn;
    }
    // A long run of taken faces: the first free one.
    for (int i = 0; i < kSoldierFaces && a < 0; ++i)
        if (!IsFaceInUse(kFirstSoldierFace + i, soldier))
            a = i;
    if (a < 0)
        a = 0;
    soldier->SetFaceNumber(kFirstSoldierFace + a);
    // The sex follows from the face, not from a roll of its own, so portrait and name list match.
    soldier->SetFemale(a > kLastMaleFaceDraw);
    const int age = RollAge(a);
    // The birth year itself counts as age one: in year 200, a soldier aged 18 was born in 183.
    soldier->SetBirthYear(GetGameProgress().GetYear() - age + 1);
}

// Each attempt writes the ids into the record, because the check works on the full name. The loops
// stop at the first free name and leave it set.
void CGuidanceCheck::RollName(CUserHeishiPersonData* soldier)
{
    const bool female = soldier->IsFemale();
    bool found = false;
    for (int draw = 0; draw < kNameDraws && !found; ++draw) {
        const int family = rnd(kFamilyNames, 11);
        const int given = female ? rnd(kFemaleGivenNames, 11) + kMaleGivenNames : rnd(kMaleGivenNames, 11);
        SetNameIds(soldier, family, given);
        found = IsNameFree(soldier);
    }
    // A long run of taken names: the first free combination.
    const int firstGiven = female ? kMaleGivenNames : 0;
    // The scan covers at most 104 * 444 = 46176 pairs for a man and 104 * 31 = 3224 for a woman.
    // If none is free, the last pair tried remains.
    const int givenCount = female ? kFemaleGivenNames : kMaleGivenNames;
    for (int family = 0; family < kFamilyNames && !found; ++family) {
        for (int given = firstGiven; given < firstGiven + givenCount && !found; ++given) {
            SetNameIds(soldier, family, given);
            found = IsNameFree(soldier);
        }
    }
    // Only now is the family name final, so the group is assigned after the draws.
    soldier->AssignSurnameGroup();
}

void CGuidanceCheck::RollAbilities(CUserHeishiPersonData* soldier, const CPersonData* origin)
{
    for (int i = 0; i < 4; ++i) {
        const int base = origin->GetBaseAbility(i);
        const bool martial = i == kAbilityLeadership || i == kAbilityWar;
        // Leadership and war have a narrower spread but a higher floor; both formulas reach the
        // same top. With an origin ability of 80, the martial ones give 35 + 0..29 and the others
        // 30 + 0..34, so 64 at most. Even an origin at 0 leaves a positive range, 4 or 9.
        const int start = martial ? Roll((base - 50) / 3 + 20, soldier) + 35 : Roll((base - 50) / 3 + 25, soldier) + 30;
        const int clamped = minmax(start, 0, 100);
        soldier->SetStartAbility(i, clamped);
        soldier->SetBaseAbility(i, clamped);
        // The origin adds one point for each full 6 above 74: 86 gives 2, so the potential runs
        // from 72 up to the cap of 100. For an origin ability up to 100 the start value is at most
        // 70, so it never exceeds the potential.
        const int potential = min(Roll(30, soldier) + max(0, (base - 74) / 6) + 70, 100);
        soldier->SetPotential(i, potential);
    }
    // GrantStartTactics reads the current abilities next, so they have to be worked out from the
    // new base values here.
    soldier->RecalcAbilities();
}

void CGuidanceCheck::GrantStartTactics(CUserHeishiPersonData* soldier, const CPersonData* origin)
{
    const int kind = soldier->GetSoldierKind();
    const int a = soldier->GetAbility(kAbilityLeadership) + soldier->GetAbility(kAbilityIntelligence);
    auto learn = [soldier](int tactic) { soldier->SetLearnedHeihou(tactic, true); };
    // Kinds 4..12 come in threes, one group each; a higher kind of the three
    // brings the group's second and third tactic with enough wits.
    if (kind == 2) {
        if (Roll(100, soldier) < 30)
            learn(19);
    } else if (kind >= 4 && kind <= 12) {
        // The division picks the group and the remainder the rank. Kind 8 gives first 3 and rank
        // 1: tactic 3 for certain, and tactic 4 if a reaches 120.
        const int first = (kind - 4) / 3 * 3;
        const int rank = (kind - 4) % 3;
        learn(first);
        if (rank >= 1 && a >= 120)
            learn(first + 1);
        if (rank >= 2 && a >= 150)
            learn(first + 2);
    } else if (kind == 13 || kind == 14) {
        learn(9);
        if (kind == 14 && a >= 120)
            learn(10);
    } else if (kind == 15) {
        learn(9);
        if (a >= 120)
            learn(10);
        if (a >= 150)
            learn(11);
    }

    for (int t = 0; t < kGuidanceTacticCount; ++t) {
        if (soldier->HasLearnedHeihou(t) || IsRareTactic(t))
            continue;
        // A tactic the origin knows is learned with the soldier's intelligence as a percentage, 50
        // at most; any other has a chance of 10 in 100. Intelligence 64 gives 50, intelligence 35
        // gives 35.
        const int chance = origin->HasLearnedHeihou(t) ? min(50, soldier->GetAbility(kAbilityIntelligence)) : 10;
        if (Roll(100, soldier) < chance)
            learn(t);
    }
    for (int t = 0; t < kKnownTacticCount; ++t) {
        if (!soldier->HasLearnedHeihou(t))
            continue;
        const int group = GetTacticGroup(t);
        // Added up per group, so two tactics of one group both raise its proficiency, up to 1000.
        // A need of 300 brings 100 to 149.
        const int gain = Roll(50, soldier) + GetTacticNeed(t) / 3;
        soldier->SetHeihouProficiency(group, min(soldier->GetHeihouProficiency(group) + gain, 1000));
    }
    for (int g = 0; g < kTacticGroupCount; ++g)
        if (KnowsGroupTactic(soldier, g))
            soldier->SetHeihouGroupMastered(g, true);
    // War and leadership together decide the number of draws: a sum of 120 gives 20 / 20 + 2 = 3.
    // The draws fall on groups 0..5 and may repeat, so fewer groups can result.
    const int martialDraws
        = min(5, (soldier->GetBaseAbility(kAbilityWar) + soldier->GetBaseAbility(kAbilityLeadership) - 100) / 20 + 2);
    for (int i = 0; i < martialDraws; ++i)
        soldier->SetHeihouGroupMastered(Roll(6, soldier), true);
    // The same for intelligence and politics on groups 6..8: a sum of 130 gives 2. A sum below 100
    // gives zero or less, and the loop does not run.
    const int wittyDraws
        = min(3, (soldier->GetBaseAbility(kAbilityIntelligence) + soldier->GetBaseAbility(kAbilityPolitics) - 80) / 20);
    for (int i = 0; i < wittyDraws; ++i)
        soldier->SetHeihouGroupMastered(Roll(3, soldier) + 6, true);
}

void CGuidanceCheck::RollTraits(CUserHeishiPersonData* soldier, const CPersonData* origin)
{
    if (Roll(100, soldier) >= 80) {
        soldier->SetCompatibility(Roll(150, soldier));
    } else {
        const int value = origin->GetCompatibility() - Roll(21, soldier) + 10;
        // Compatibility is a circle of 150 values. The sum before the second remainder is needed
        // because % keeps the sign in C++: origin 3 with a roll of 20 gives -7, which becomes 143.
        soldier->SetCompatibility(((value % 150) + 150) % 150);
    }
    auto character = [this, soldier](int originValue) {
        if (Roll(100, soldier) >= 50)
            return Roll(16, soldier);
        // Within two of the origin's value, and cut off at the ends rather than wrapped: 15 with a
        // roll of 0 gives 17, which becomes 15.
        return minmax(originValue - Roll(5, soldier) + 2, 0, 15);
    };
    soldier->SetRighteousness(character(origin->GetRighteousness()));
    soldier->SetAmbition(character(origin->GetAmbition()));
    soldier->SetPersonality(Roll(100, soldier) >= 50 ? Roll(4, soldier) : origin->GetPersonality());
}

void CGuidanceCheck::ChooseIntroducer(CUserHeishiPersonData* soldier, CPersonData* person, CForceData* force)
{
    // The usual case: the person who caused the soldier's appearance introduces him, if he still
    // serves this force. The search below is for when he does not.
    if (IsGameObjectValid(person) && person->IsServing() && person->IsInSameForceAs(force)) {
        soldier->SetIntroducerIndex(person->GetPersonIndex());
        return;
    }
    CPersonList candidates;
    if (IsGameObjectValid(force))
        force->GetPersons(candidates, NeitherRulerNorCaptive);
    const int k = StrongestBaseAbility(soldier);
    CPersonData* strongest = nullptr;
    CPersonData* widest = nullptr;
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;) {
        CPersonData* candidate = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        if (!candidate)
            continue;
        // A strict comparison here and below, so the earlier candidate in the list wins a tie.
        if (!strongest || candidate->GetBaseAbility(k) > strongest->GetBaseAbility(k))
            strongest = candidate;
        if (!widest || BaseAbilitySum(candidate) > BaseAbilitySum(widest))
            widest = candidate;
    }
    // The specialist must surpass the soldier in the soldier's own best ability; an equal value is
    // not enough. The origin person stays unchanged on this path.
    if (strongest && strongest->GetBaseAbility(k) > soldier->GetBaseAbility(k)) {
        soldier->SetIntroducerIndex(strongest->GetPersonIndex());
        return;
    }
    CPersonData* chosen = widest;
    // widest is null only when the list held no candidate; the ruler, whom the filter leaves out,
    // then steps in.
    if (!chosen && IsGameObjectValid(force) && IsGameObjectValid(force->GetRuler()))
        chosen = force->GetRuler();
    if (!chosen)
        return;
    soldier->SetIntroducerIndex(chosen->GetPersonIndex());
    // On this path the introducer also becomes the origin person, replacing the one InitSoldier
    // had entered.
    soldier->SetOriginPersonIndex(chosen->GetPersonIndex());
}
