/*
 * Supplies the tests and texts that command entries build on: who may give orders, whether a
 * facility is open to them, and which officers there can still act. Each failed check stores an id
 * or a text and returns false, except an invalid facility, which stores nothing. Derived entries
 * call these checks from their own CanRun and add their own ids in FormatRefusal.
 */
#include "commands/entries/CommandEntry.h"

#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/store/WorldStore.h"

namespace {

// "※ユーザー軍団ではない" (not a corps of the user): kana, so the bytes are
// those of code page 932.
constexpr char kNotPlayerCorpsText[] = "\x81\xA6\x83\x86\x81\x5B\x83\x55\x81\x5B\x8C\x52\x92\x63\x82\xC5\x82\xCD"
                                       "\x82\xC8\x82\xA2";

// kTrialStoryRefused is not here, so an entry that passes refuseTrialStory has to supply that text
// itself, as the diplomatic entries do through GetOwnIds.
constexpr int kKnownIds[] = {5889, 5913, 5915, CCommandEntry::kNoOfficersLeft, CCommandEntry::kGarrisonConfused,
    CCommandEntry::kFacilityEngaged};
constexpr int kConfusedState = 6;

} // namespace

void CCommandEntry::Step()
{
    RememberViewCentre();
    CCommandBase::Step();
    EnsurePointVisible(FALSE);
}

int CCommandEntry::CanRun()
{
    if (!CCommandBase::CanRun())
        return 0;
    // Reached only after the base test, which covers the actor's validity.
    if (!GetActor()->IsPlayerCorps()) {
        SetRefusalText(kNotPlayerCorpsText);
        return 0;
    }
    return 1;
}

void CCommandEntry::FormatRefusal(CString& text, int messageId)
{
    for (int id : kKnownIds)
        if (id == messageId) {
            text = GetMessageText(static_cast<DWORD>(messageId));
            return;
        }
    // Overwrites whatever the caller's string held, so an unknown id never shows an older message.
    text = "";
}

bool CCommandEntry::CheckTargetFacility(CChiikiBuildingData* facility, CPersonList& officers, bool refuseTrialStory)
{
    // When the facility is refused, officers is left as it was; a caller that reuses a list must
    // clear it beforehand.
    return CheckFacilityOpen(facility, refuseTrialStory) && CheckOfficersLeft(facility, officers);
}

bool CCommandEntry::CheckFacilityOpen(CChiikiBuildingData* facility, bool refuseTrialStory)
{
    if (!IsGameObjectValid(facility))
        return false;
    if (refuseTrialStory && GetWorldHeader().scenarioKind == WorldHeader::kKindTrialStory) {
        SetRefusalId(kTrialStoryRefused);
        return false;
    }
    if (facility->HasGarrisonState(kConfusedState)) {
        SetRefusalId(kGarrisonConfused);
        return false;
    }
    if (facility->IsEngaged()) {
        SetRefusalId(kFacilityEngaged);
        return false;
    }
    return true;
}

bool CCommandEntry::CheckOfficersLeft(CChiikiBuildingData* facility, CPersonList& officers)
{
    if (facility->GetPersonsHere(officers, CPersonList::IsNotFreeMarked) == 0) {
        SetRefusalId(kNoOfficersLeft);
        return false;
    }
    return true;
}
