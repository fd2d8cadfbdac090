/*
 * Turns a trainee record into a person of the world and composes a four-sentence biography for
 * him. CreateFromUserSoldier copies the fields first and then calls ComposeBiography, which reads
 * the abilities, proficiencies and appearance year back from the person, so that order matters.
 * The sentences come from the text service held here; without one no biography is written, yet the
 * person is still created. The trainee record is erased last, and only when the force's ruler has
 * a base.
 */
#include "world/records/BiographyComposer.h"

#include <cstdio>

#include "platform/dovaded/Dovaded.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HeishiPersonData.h"
#include "world/records/PersonData.h"
#include "world/records/ReferenceLinks.h"
#include "world/records/UnitData.h"
#include "world/store/PersonTable.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/WorldStore.h"

namespace {

// Borrowed: nothing here deletes it, and it stays null until a service is installed.
IBiographyTextService* g_service = nullptr;

// Person indexes from here on own a generated biography; person 812 has biography number 12.
constexpr int kGeneratedFirst = 800;

} // namespace

void SetBiographyTextService(IBiographyTextService* service)
{
    g_service = service;
}

IBiographyTextService* GetBiographyTextService()
{
    return g_service;
}

CString GetBiographyTraitWord(const CPersonData& person, const CUserHeishiPersonData& trainee)
{
    int proficiency = 0;
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        proficiency += person.GetHeihouProficiency(g);
    if (proficiency >= 1500)
        return CString("兵法");
    static const char* const kWords[4] = {"統率", "武力", "智力", "政治"};
    int best = -1;
    int bestGrowth = -1;
    for (int i = 0; i < 4; ++i) {
        const int growth = person.GetAbility(i) - trainee.GetStartAbility(i);
        // Only a strictly larger growth replaces the best, so a tie keeps the earlier word:
        // growths 5, 9, 9, -2 give the second word. A growth of 0 still counts.
        if (growth >= 0 && growth > bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    return best < 0 ? CString() : CString(kWords[best]);
}

CString GetBiographyPolicyWord(int policy)
{
    static const char* const kWords[3] = {"均衡", "嚴格", "躬親"};
    return policy >= 0 && policy < 3 ? CString(kWords[policy]) : CString();
}

DWORD GetBiographyEpisodeMessage(const CUserHeishiPersonData& trainee)
{
    // The message follows the position in this order, not the talk number: talk 14 stands at k = 1
    // and gives 12827. When several talks are present, the earliest in the order wins.
    static constexpr int kEpisodeOrder[7] = {6, 14, 3, 9, 12, 11, 4};
    for (int k = 0; k < 7; ++k)
        if (trainee.HasTalk(kEpisodeOrder[k]))
            return kMessageBiographyEpisodeFirst + static_cast<DWORD>(k);
    return 0;
}

bool ComposeBiography(CPersonData& person, const CUserHeishiPersonData& trainee)
{
    const CForceData* force = trainee.GetSlotForce();
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    CPersonData* guide = trainee.GetGuide();
    CPersonData* origin = trainee.GetOriginPerson();
    const int number = person.GetPersonIndex() - kGeneratedFirst;
    // Everything is tested before the first sentence is requested, so a refusal leaves the stored
    // biography as it was.
    if (!IsGameObjectValid(ruler) || !guide || !origin || !GetGeneratedBiographyByIndex(number) || !g_service)
        return false;

    const CString none;
    CString sentences[4];
    sentences[0] = g_service->GetSentence(kMessageBiographyOrigin, origin, none, BiographySentenceValues());

    BiographySentenceValues training;
    training.words[0] = GetBiographyTraitWord(person, trainee);
    training.words[1] = GetBiographyPolicyWord(trainee.GetPolicy());
    sentences[1] = g_service->GetSentence(kMessageBiographyTraining, guide, none, training);

    // With no listed talk this sentence stays empty, and the joined text runs straight from
    // training to service.
    if (const DWORD episode = GetBiographyEpisodeMessage(trainee))
        sentences[2] = g_service->GetSentence(episode, nullptr, none, BiographySentenceValues());

    BiographySentenceValues service;
    service.value = person.GetAppearanceYear();
    // The ruler appears under the state title if his force has one; the empty text leaves him his
    // full name.
    const CString forceName = force->HasStateTitle() ? CString(force->GetStateTitleName()) : CString();
    sentences[3] = g_service->GetSentence(kMessageBiographyService, ruler, forceName, service);

    CString joined;
    for (const CString& sentence : sentences)
        joined += sentence;
    // Lines are broken after joining, so the width of 36 applies to the whole text and not to each
    // sentence.
    SetGeneratedBiographyText(number, g_service->BreakLines(joined, kBiographyLineWidth).GetString());
    return true;
}

bool CreateFromUserSoldier(CPersonData& person, CUserHeishiPersonData& trainee, int index)
{
    // Tested before the first write: the index must lie in the generated range, and person must be
    // the very record the table holds there, not a copy.
    if (index < kGeneratedFirst || index >= kPersonCount || GetPersonByIndex(index) != &person)
        return false;
    const int year = GetGameProgress().GetYear();

    person.SetStatusValue(trainee.GetStatus());
    person.SetIndex(index);

    person.SetFamilyNameId(trainee.GetFamilyNameId());
    person.SetGivenNameId(trainee.GetGivenNameId());
    person.SetFourthNameId(trainee.GetFourthNameId());
    person.RefreshFamilyName();
    person.RefreshGivenName();
    person.RefreshFourthName();
    person.SetCourtesyName(trainee.GetCourtesyName());

    person.SetFlagWord(trainee.GetFlags());
    person.SetFaceNumber(trainee.GetFaceNumber());
    person.SetPersonNumber(FindFreeNewOfficerNumber());

    person.SetAppearanceYear(year);
    person.SetBirthYear(trainee.GetBirthYear());
    person.SetFemale(trainee.IsFemale());

    person.SetFamilyId(-1);
    person.SetParentIndex(-1);
    person.SetCompatibility(trainee.GetCompatibility());
    person.SetRighteousness(trainee.GetRighteousness());
    person.SetAmbition(trainee.GetAmbition());
    person.SetPersonality(trainee.GetPersonality());
    person.SetLifespan(trainee.GetLifespan());
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        person.SetHeihouGroupMastered(g, trainee.IsHeihouGroupMastered(g));
    person.SetSurnameGroup(trainee.GetSurnameGroup());

    for (int i = 0; i < 4; ++i)
        person.SetBaseAbility(i, trainee.GetBaseAbility(i));
    person.SetAssignedTacticIndex(-1);
    person.SetHealth(0);
    for (int t = 0; t < CPersonData::kTacticCount; ++t)
        person.SetLearnedHeihou(t, trainee.HasLearnedHeihou(t));
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        person.SetHeihouProficiency(g, trainee.GetHeihouProficiency(g));

    person.SetFlags(CPersonData::kFlagBecameFree | CPersonData::kFlagCapturedRuler, false);
    person.SetFormationPosition(CPersonData::kNoFormationPosition);
    // Service begins in the year of appearance, both taken from the current game year.
    person.SetServiceStartYear(year);
    person.SetShakui(trainee.GetShakuiIndex());
    person.SetTacticCooldown(trainee.GetTacticCooldown());
    person.SetNameOrder(trainee.GetNameOrder());
    for (int f = 0; f < CPersonData::kForceSlots; ++f)
        person.SetLoyaltyByIndex(f, trainee.GetLoyaltyByIndex(f));

    // The current abilities follow the base ones; items and titles add to
    // them when the links are installed.
    for (int i = 0; i < 4; ++i)
        person.SetAbility(i, person.GetBaseAbility(i));
    // Must follow the plain copy above, which would otherwise overwrite the recomputed values.
    // ComposeBiography then measures growth from these current abilities.
    GetReferenceLinks().RecomputePersonAbilities(&person);
    // The result is ignored on purpose of control flow: a refused biography does not stop the
    // person from entering the world.
    ComposeBiography(person, trainee);

    // He enters the stationed unit at his ruler's base.
    CForceData* force = trainee.GetSlotForce();
    CPersonData* ruler = IsGameObjectValid(force) ? force->GetRuler() : nullptr;
    // Without a valid force, ruler or base the person remains created but not enlisted; the call
    // still answers true and the trainee record is kept.
    CChiikiBuildingData* base = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
    if (!base)
        return true;
    CUnitData& unit = base->GetGarrison();
    person.EnlistInUnit(&unit, true, force);
    // Half of the limsub result is added to 75: a result of 30 gives 90, and 50 gives 100.
    person.SetLoyaltyTo(limsub(50, person.GetCompatibilityDistance(ruler)) / 2 + 75, force);
    // Chosen after the enlistment, so the newcomer is already in the unit when its leader is
    // picked.
    unit.ChooseLeader(true);
    BroadcastToOtherMapObjects(-1, &person, 0);
    GetDisplayRequests().ShowStillNarration(person.GetFaceNumber(), 0, DisplayText(12898, {&person}), 5, 27);
    // Comes last because the steps above still read the trainee.
    trainee.Erase();
    return true;
}
