/*
 * Manages the hundred registered officers: lists, creates, deletes, exports, imports them and
 * shifts their birth years. Each officer exists twice, as a registered record in slot 0 to 99 and
 * as a world person 700 to 799, and the code keeps the two in step. Imports save the registry,
 * clear it, use its slots as working space for the selection, then reload the file and place the
 * chosen copies into free slots. RunMenuResult maps the menu's results to these operations, which
 * set changed when the registry in memory differs from its file.
 */
#include "startup/NewOfficerRegistry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/draw/PictureCache.h"
#include "game/display/DisplayRequests.h"
#include "panels/list/ListSelection.h"
#include "panels/edit/EditBaseDlg.h"
#include "panels/edit/EditPersonDlg.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/FindFile.h"
#include "platform/win32/Registry.h"
#include "startup/NewOfficerSheetDlg.h"
#include "ui/dialog/DialogSound.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/PersonData.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/FileNames.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/StoreFileIo.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kRegisteredSlots = 100;
constexpr int kPersonSlots = 850;
constexpr int kFemaleFirstEntry = 70;
// Officers with these person numbers are left out when only editable officers are wanted, but can
// still be listed for deletion.
constexpr int kSpecialCopies[2] = {664, 665};
constexpr int kSortParam = 9;
constexpr int kAscending = 1;
constexpr int kNoSound = 170;
constexpr int kKeepMusic = 27;
constexpr int kShiftSound = 62;
constexpr int kUninstallValueLimit = 260;
constexpr LPCSTR kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarn";
constexpr LPCSTR kUninstallValue = "UnInstallString";
constexpr LPCSTR kPreviousTitleFile = "\\svd_sys.sav";
constexpr int kBiographyKept = 151;

// Messages of the menu's operations.
constexpr DWORD kEditTitle = 8152;
constexpr DWORD kDeleteTitle = 8153;
constexpr DWORD kExportTitle = 8154;
constexpr DWORD kImportTitle = 8155;
constexpr DWORD kShiftNarration = 8423;
constexpr DWORD kShiftTitle = 8424;
constexpr DWORD kParentQuestion = 7514;
constexpr DWORD kExported = 7518;
constexpr DWORD kNoPreviousTitle = 7517;
constexpr DWORD kNoExportedFiles = 7519;
constexpr DWORD kImported = 7560;
constexpr DWORD kOnlyFirstHundred = 8388;
constexpr LPCSTR kDeleteQuestion = "您真的要刪除嗎？";

// The last face handed out, used again when no free one is left.
int g_rememberedFace = kNewOfficerFirstFace;

// The archives' own answer: the large face's record read into the cache's
// first sheet; the cache is told to forget it afterwards.
bool ArchivesHoldFace(int face)
{
    const bool held = LoadLargeFaceInto(face, kFaceCacheFirstSheet);
    ResetPictureCaches();
    return held;
}

FaceHeldCheck g_faceHeld = &ArchivesHoldFace;

bool IsNewOfficerFace(int face)
{
    return face >= kNewOfficerFirstFace && face < kNewOfficerFirstFace + kNewOfficerFaceCount;
}

// A registered officer is a world person 700..799 in use.
bool IsRegisteredOfficer(const CPersonData* person)
{
    // Only validity and use are tested; the range 700 to 799 comes from the caller's loop.
    return IsGameObjectValid(person) && !person->IsDormant();
}

void Narrate(LPCSTR text, int sound = kNoSound)
{
    ShowNarration(text, sound, kKeepMusic);
}

// A zero-ended text of at most size bytes of the record.
std::string FieldText(const BYTE* field, size_t size)
{
    // The bounded length matters because a field that fills its whole width has no ending zero:
    // five bytes of name in a five-byte field are all taken, and the next field is not read.
    return std::string(reinterpret_cast<const char*>(field), strnlen(reinterpret_cast<const char*>(field), size));
}

// The registry cleared in memory, world persons included (the file reloads it).
void ClearRegistry()
{
    // After this the registry's contents exist only in the file, so the caller has to run
    // LoadRegisteredPersonsFile on each way out.
    ResetRegisteredPersons();
    for (int slot = 0; slot < kRegisteredSlots; ++slot)
        GetRegisteredPersonByIndex(slot)->CopyToWorld();
}

// Step 2 of both imports: the safety save, the free slots, the faces in
// use; then the registry cleared. false (nothing changed) without a free
// slot or when the save fails.
bool PrepareImport(int& free, NewOfficerFaceUse& use)
{
    if (!FindFreeRegisteredPerson()) {
        Narrate(kNoRegistryRoomText);
        return false;
    }
    // The save has to succeed before the clearing, since the reload after the import brings the
    // officers back from this file.
    if (!SaveRegisteredPersonsFile())
        return false;
    // Free slots and used faces are gathered before the clearing, which would make all slots look
    // free and all faces unused. With 97 officers, free becomes 3 and limits the later selection.
    free = kRegisteredSlots - CountUsedRegisteredPersons();
    use = CollectRegisteredFaceUse();
    ClearRegistry();
    return true;
}

// Gives the record storage of its own, so that it outlives the reload that overwrites the slots.
// The index is copied separately and stays that of the working slot.
std::unique_ptr<CTourokuPersonData> TemporaryCopy(const CTourokuPersonData& record)
{
    auto copy = std::make_unique<CTourokuPersonData>();
    copy->SetIndex(record.GetIndex());
    copy->CopyFrom(record);
    return copy;
}

// A temporary record placed into a free registered slot: the person part,
// class value, link and biography, keeping the slot's kind and index.
CTourokuPersonData* PlaceIntoFreeSlot(const CTourokuPersonData& source)
{
    CTourokuPersonData* slot = FindFreeRegisteredPerson();
    if (!slot)
        return nullptr;
    slot->CopyFrom(source);
    // The numbers follow the new slot and not the source: slot 5 gets family id 705 and person
    // number 805. The officer thus starts as the head of his own family.
    const int number = kNewOfficerFirstPerson + slot->GetIndex();
    slot->SetPersonNumber(number + 100);
    slot->SetFamilyId(number);
    return slot;
}

} // namespace

// --- faces ----------------------------------------------------------------------------------------

void NewOfficerFaceUse::Mark(int face)
{
    // Faces outside the new officers' range are ignored, as they may be shared and have no entry
    // here.
    if (IsNewOfficerFace(face))
        used[face - kNewOfficerFirstFace] = true;
}

NewOfficerFaceUse CollectRegisteredFaceUse()
{
    NewOfficerFaceUse use;
    for (int slot = 0; slot < kRegisteredSlots; ++slot) {
        const CTourokuPersonData* record = GetRegisteredPersonByIndex(slot);
        if (record && record->IsValid())
            use.Mark(record->GetFaceNumber());
    }
    return use;
}

// Searches the whole range once, starting at entry 70 for women and 0 for men, and wraps round at
// the end. A woman therefore gets one of the first 70 entries only when those from 70 on are
// taken. The face is not marked as used; the caller has to do that.
int FindFreeNewOfficerFace(const NewOfficerFaceUse& use, bool female)
{
    const int first = female ? kFemaleFirstEntry : 0;
    for (int k = 0; k < kNewOfficerFaceCount; ++k) {
        const int entry = (first + k) % kNewOfficerFaceCount;
        if (!use.used[entry]) {
            g_rememberedFace = kNewOfficerFirstFace + entry;
            return g_rememberedFace;
        }
    }
    // With all faces taken, the last one handed out is given again, so the caller still receives a
    // face from the range.
    return IsNewOfficerFace(g_rememberedFace) ? g_rememberedFace : kNewOfficerFirstFace;
}

void SetFaceHeldCheck(FaceHeldCheck check)
{
    // A null check restores the test against the archives, so g_faceHeld can be called without
    // testing it.
    g_faceHeld = check ? check : &ArchivesHoldFace;
}

bool IsFaceHeld(int face)
{
    // Negative numbers are refused here and do not reach the check.
    return face >= 0 && g_faceHeld(face);
}

// --- the officer lists ----------------------------------------------------------------------------

void CollectRegisteredOfficers(CPersonList& list, bool editableOnly)
{
    list.RemoveAll();
    for (int n = kNewOfficerFirstPerson; n < kNewOfficerFirstPerson + kRegisteredSlots; ++n) {
        CPersonData* person = GetPersonByIndex(n);
        if (!IsRegisteredOfficer(person))
            continue;
        // The special copies are recognised by their person number, which is separate from the
        // index the loop runs over.
        const int number = person->GetPersonNumber();
        if (editableOnly && std::find(std::begin(kSpecialCopies), std::end(kSpecialCopies), number)
                != std::end(kSpecialCopies))
            continue;
        list.Add(person);
    }
}

// --- delete ---------------------------------------------------------------------------------------

bool IsParentOfAnyone(const CPersonData& officer)
{
    const int number = officer.GetPersonIndex();
    // All 850 world persons are searched, not just the registered ones, because any of them may
    // name the officer as parent.
    for (int n = 0; n < kPersonSlots; ++n) {
        const CPersonData* person = GetPersonByIndex(n);
        if (person && person != &officer && person->GetParentIndex() == number)
            return true;
    }
    return false;
}

void UnlinkDeletedOfficer(int number)
{
    for (int i = kNewOfficerFirstPerson; i < kNewOfficerFirstPerson + kRegisteredSlots; ++i) {
        CPersonData* person = GetPersonByIndex(i);
        // A child of the deleted officer loses the parent link and founds a family under his own
        // index. PropagateFamilyId is then called with that index, so the family does not go on
        // carrying the old id.
        if (person->GetParentIndex() == number) {
            person->SetParentIndex(-1);
            person->SetFamilyId(i);
            PropagateFamilyId(i, i);
        }
        CTourokuPersonData* linked = GetRegisteredPersonByIndex(i - kNewOfficerFirstPerson);
        // An officer modelled on the deleted one loses the model. His compatibility is unset first
        // and resolved again on the world person, then copied to the record so that both agree.
        if (linked && linked->GetModelPerson() == number) {
            linked->SetModelPerson(-1);
            person->SetCompatibility(CPersonData::kUnsetCompatibility);
            person->ResolveCompatibility();
            linked->SetCompatibility(person->GetCompatibility());
        }
    }
}

void EraseRegisteredOfficers(CPersonList& officers)
{
    // The persons are copied out of the list first, so the erasing below does not run while the
    // list is being walked.
    std::vector<CPersonData*> chosen;
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            chosen.push_back(person);
    for (CPersonData* officer : chosen) {
        // The number and the record are fetched while the officer is still intact, since both are
        // looked up through him.
        const int number = officer->GetPersonIndex();
        CTourokuPersonData* record = GetTourokuPersonData(officer);
        officer->Erase();
        if (record)
            record->Erase();
        UnlinkDeletedOfficer(number);
    }
    // Unlinking changed family and parent on the world persons only. This pass carries both back
    // into the records, which would otherwise still hold the deleted parent.
    for (int slot = 0; slot < kRegisteredSlots; ++slot) {
        CTourokuPersonData* record = GetRegisteredPersonByIndex(slot);
        if (!record->IsValid())
            continue;
        const CPersonData* person = record->GetPersonData();
        record->SetFamilyId(person->GetFamilyId());
        record->SetParentIndex(person->GetParentIndex());
    }
}

// --- birth-year shift -----------------------------------------------------------------------------

bool BirthShiftRange(CPersonList& officers, const CPersonData& reference, int& low, int& high)
{
    // The start values lie just outside the allowed years and the wrong way round, so a list
    // without persons leaves lo above hi and is refused below.
    int lo = kNewOfficerLastBirthYear + 1, hi = kNewOfficerFirstBirthYear - 1;
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos))) {
            lo = std::min(lo, person->GetBirthYear());
            hi = std::max(hi, person->GetBirthYear());
        }
    // When the officers already span the whole allowed range, no shift in either direction is
    // possible. low and high are left unchanged on a false answer.
    if (lo > hi || (lo <= kNewOfficerFirstBirthYear && hi >= kNewOfficerLastBirthYear))
        return false;
    const int birth = reference.GetBirthYear();
    // Gives the years the reference officer may take without pushing anyone out of range. With
    // officers born from 180 to 200 and a reference born in 190, he may go down to the first
    // allowed year plus 10 and up to the last one minus 10.
    low = birth - lo + kNewOfficerFirstBirthYear;
    high = birth + kNewOfficerLastBirthYear - hi;
    return true;
}

void ShiftBirthYears(CPersonList& officers, int d)
{
    for (CGameDataList::Position pos = officers.GetHeadPosition(); pos;) {
        auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
        CTourokuPersonData* record = person ? GetTourokuPersonData(person) : nullptr;
        if (!record)
            continue;
        // Record and world person move by the same amount, so they stay in step. The caller has to
        // choose d within BirthShiftRange, as nothing is limited here.
        person->SetBirthYear(person->GetBirthYear() + d);
        record->SetBirthYear(record->GetBirthYear() + d);
    }
}

// --- imports --------------------------------------------------------------------------------------

void ClampImportedOfficer(CTourokuPersonData& record, NewOfficerFaceUse& use)
{
    const int face = record.GetFaceNumber();
    // A face from the new officers' range is kept if no one has it yet; any other face is kept if
    // it is held in the archives. A second import with the same new-officer face therefore gets a
    // different one.
    const bool keep = IsNewOfficerFace(face) ? !use.used[face - kNewOfficerFirstFace] : IsFaceHeld(face);
    if (!keep)
        record.SetFaceNumber(FindFreeNewOfficerFace(use, record.IsFemale()));
    // Marked at once, so that the next officer of the same import sees this face as taken.
    use.Mark(record.GetFaceNumber());
    // Every registered officer is kept out of play until a game places him.
    record.SetStatusValue(kPersonStandby);
    for (int i = kAbilityLeadership; i <= kAbilityPolitics; ++i) {
        // The base value is limited first and then becomes the current value: 0 turns into 1, and
        // 130 into 100, for both.
        record.SetBaseAbility(i, std::clamp(record.GetBaseAbility(i), 1, 100));
        record.SetAbility(i, record.GetBaseAbility(i));
    }
    record.SetRighteousness(std::clamp(record.GetRighteousness(), 0, 15));
    record.SetAmbition(std::clamp(record.GetAmbition(), 0, 15));
    record.SetPersonality(std::clamp(record.GetPersonality(), 0, 3));
    record.SetLifespan(std::clamp(record.GetLifespan(), 4, 7));
    for (int g = 0; g < CPersonData::kTacticGroups; ++g)
        record.SetHeihouProficiency(g, std::clamp(record.GetHeihouProficiency(g), 0, 999));
    // The year must be within its limits before the appearance is derived from it on the next
    // line.
    record.SetBirthYear(std::clamp(record.GetBirthYear(), kNewOfficerFirstBirthYear, kNewOfficerLastBirthYear));
    record.SetAppearanceFromBirth();
    if (record.GetParentIndex() < 0 || record.GetParentIndex() >= kPersonSlots)
        record.SetParentIndex(-1);
    record.SetModelPerson(record.GetModelPerson());
    // The biography: at most 151 bytes, never half a two-byte character.
    const char* text = record.GetBiographyText();
    // cut is the end of the last whole character that fits. After 150 single bytes a two-byte
    // character would end at 152, beyond 151, so the cut stays at 150.
    int cut = 0;
    for (int i = 0; text[i];) {
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(text[i]));
        const int step = lead ? 2 : 1;
        // A lead byte without its second byte is half a character.
        if (i + step > kBiographyKept || (lead && !text[i + 1]))
            break;
        i += step;
        cut = i;
    }
    // If the walk reached the ending zero, the text already fits and is not written again.
    if (text[cut]) {
        const std::string kept(text, static_cast<size_t>(cut));
        record.SetBiography(kept.c_str());
    }
}

// Reads one fixed-size record of the earlier title's save. Family and given name are required, and
// a record without either is refused before anything is written to person. The class value goes
// back through classValue and is not stored in the person.
bool ReadPreviousTitleOfficer(const BYTE* record, CPersonData& person, int& classValue)
{
    const std::string family = FieldText(record, 5), given = FieldText(record + 5, 5);
    if (family.empty() || given.empty())
        return false;
    person.SetFamilyName(family.c_str());
    person.SetGivenName(given.c_str());
    person.SetCourtesyName(FieldText(record + 10, 5).c_str());
    const std::string fourth = FieldText(record + 15, 11);
    person.SetFourthName(fourth.empty() ? " " : fourth.c_str());
    // The year is stored as a distance from 100, so a byte of 61 means 161.
    person.SetBirthYear(record[36] + 100);
    person.SetAppearanceFromBirth();
    const int war = record[37];
    person.SetBaseAbility(kAbilityWar, war);
    person.SetBaseAbility(kAbilityIntelligence, record[38]);
    person.SetBaseAbility(kAbilityPolitics, record[39]);
    // Leadership is worked out from war and byte 40: 80 and 90 average to 85, then rnd(10) is
    // added and the sum is held to at most 100.
    person.SetBaseAbility(kAbilityLeadership, std::min(100, (record[40] + war) / 2 + rnd(10)));
    const int righteousness = record[52] >> 4, ambition = record[52] & 15;
    person.SetRighteousness(righteousness);
    person.SetAmbition(ambition);
    // Righteousness picks the band and ambition the value within it. For example, 12 and 4 give 1,
    // 12 and 12 give 0, 8 and 12 give 3, and anything below 6 gives 4 whatever the ambition.
    if (righteousness >= 11)
        classValue = ambition < 11 ? 1 : 0;
    else if (righteousness >= 6)
        classValue = ambition >= 11 ? 3 : 2;
    else
        classValue = 4;
    // a is the top three bits and b the three below them. A byte of 0x74 gives a = 3 and b = 5,
    // and so personality 1.
    const int a = record[54] >> 5, b = (record[54] >> 2) & 7;
    person.SetPersonality(a >= 3 ? (b < 5 ? 2 : 1) : (b >= 5 ? 0 : 3));
    person.SetFemale((record[52] & 0x20) != 0);
    person.SetStatusValue(kPersonStandby);
    person.RecalcAbilities();
    return true;
}

bool ReadPreviousTitleSlot(const BYTE* record, CTourokuPersonData& slot, NewOfficerFaceUse& use, int& classValue)
{
    // A refused record does not touch the slot's person data, so the caller can offer the same
    // slot to the next record.
    if (!ReadPreviousTitleOfficer(record, slot, classValue))
        return false;
    // A free face, which the clamp keeps and marks used.
    slot.SetFaceNumber(FindFreeNewOfficerFace(use, slot.IsFemale()));
    ClampImportedOfficer(slot, use);
    slot.CopyToWorld();
    return true;
}

// Takes the part of the value before the last backslash that precedes the first asterisk. In
// C:\Old\* the asterisk is at 7 and that backslash at 6, so the folder is C:\Old. Without an
// asterisk, or without a backslash before it, there is no answer.
bool FolderFromUninstallString(const char* value, size_t size, std::string& folder)
{
    const size_t length = value ? strnlen(value, size) : 0;
    // The length itself serves as the mark for no backslash found, as no character can stand
    // there.
    size_t lastSlash = length;
    for (size_t i = 0; i < length; ++i) {
        const BYTE c = static_cast<BYTE>(value[i]);
        if (c == '*') {
            if (lastSlash == length)
                return false;
            folder.assign(value, lastSlash);
            return true;
        }
        if (c == '\\')
            lastSlash = i;
        else if (IsDBCSLeadByte(c) && i + 1 < length)
            ++i;
    }
    return false;
}

bool FindPreviousTitleFolder(std::string& folder)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char value[kUninstallValueLimit] = {};
    DWORD type = REG_NONE, size = sizeof value;
    const LONG result = RegQueryValueExA(key, kUninstallValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    // A value that does not fit is no answer: it is not cut short into a path.
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0 || size > sizeof value)
        return false;
    // A registry string need not be stored with its ending zero, so the size goes along and bounds
    // the scan.
    return FolderFromUninstallString(value, std::min<size_t>(size, sizeof value), folder);
}

bool FindPreviousTitleSave(std::string& path)
{
    std::string folder;
    if (!FindPreviousTitleFolder(folder))
        return false;
    // The folder comes without a closing backslash; the file name constant brings it.
    path = folder + kPreviousTitleFile;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PreviousTitleSaveExists()
{
    std::string path;
    return FindPreviousTitleSave(path);
}

bool ReadExportedOfficer(const char* path, CTourokuPersonData& slot, NewOfficerFaceUse& use)
{
    const int index = slot.GetIndex();
    if (!slot.ImportFile(path, false, index)) {
        // A failed import may have filled the slot in part, so it is reset under its own index and
        // no half-read officer remains.
        slot.ResetToIndex(index);
        return false;
    }
    ClampImportedOfficer(slot, use);
    // Links between imported officers point into another registry.
    if (slot.GetParentIndex() >= kNewOfficerFirstPerson)
        slot.SetParentIndex(-1);
    if (slot.GetModelPerson() >= kNewOfficerFirstPerson)
        slot.SetModelPerson(-1);
    // The selection list shows world persons, so the finished record has to be copied there.
    slot.CopyToWorld();
    return true;
}

// The slots serve as working space from PrepareImport until the reload. The files are read into
// them, the player chooses among their world persons, and the chosen records are copied out before
// the file restores the registry. Both ways out after the clearing reload it.
bool ImportExportedOfficers()
{
    int free = 0;
    NewOfficerFaceUse use;
    if (!PrepareImport(free, use))
        return false;
    char folder[kPathBufferSize], pattern[kPathBufferSize];
    std::vector<std::unique_ptr<CTourokuPersonData>> read;
    CPersonList candidates;
    int counted = 0;
    if (GetRegisteredPersonsFolder(folder, sizeof folder) && BuildPathInFolder(folder, "*.R7P", pattern, sizeof pattern)) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern, &found);
        // The first file comes from FindFirstFileA, so the loop starts with it and fetches the
        // next one at the end of each round, including the rounds cut short by continue.
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
            char path[kPathBufferSize];
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                || !BuildPathInFolder(folder, found.cFileName, path, sizeof path))
                continue;
            ++counted;
            if (counted > kRegisteredSlots)
                continue;
            // The slot follows the number of the file, not the number of successes. An unreadable
            // third file leaves slot 2 empty and the fourth still goes to slot 3. Files beyond the
            // hundredth are counted but not read.
            CTourokuPersonData* slot = GetRegisteredPersonByIndex(counted - 1);
            if (ReadExportedOfficer(path, *slot, use))
                candidates.Add(slot->GetPersonData());
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    if (candidates.IsEmpty()) {
        Narrate(GetMessageText(kNoExportedFiles));
        LoadRegisteredPersonsFile();
        return false;
    }
    if (counted > kRegisteredSlots - 1)
        Narrate(GetMessageText(kOnlyFirstHundred));
    CPersonList chosen;
    // free was measured before the clearing, so no more can be chosen than the restored registry
    // has room for.
    const int most = std::min(candidates.GetCount(), free);
    const bool confirmed = SelectPersons(chosen, candidates, most, static_cast<int>(kImportTitle), nullptr, 1);
    // The chosen temporary records, kept before the registry comes back.
    for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            if (CTourokuPersonData* record = GetTourokuPersonData(person))
                read.push_back(TemporaryCopy(*record));
    LoadRegisteredPersonsFile();
    for (const auto& kept : read) {
        const CTourokuPersonData& source = *kept;
        CTourokuPersonData* slot = PlaceIntoFreeSlot(source);
        if (!slot)
            continue;
        // Looked up after the reload, so the link is tested against the restored world.
        // ReadExportedOfficer has cut links to 700 and above; a parent in use below that passes
        // his index on as the family id in place of the officer's own.
        const CPersonData* parent = source.GetParentIndex() >= 0 ? GetPersonByIndex(source.GetParentIndex()) : nullptr;
        if (IsGameObjectValid(parent) && !parent->IsDormant())
            slot->SetFamilyId(parent->GetPersonIndex());
        slot->CopyToWorld();
    }
    return confirmed;
}

bool ImportPreviousTitleOfficers()
{
    std::string path;
    std::vector<BYTE> bytes;
    // The file is read and its size checked before PrepareImport, so a missing or short save
    // leaves the registry untouched.
    if (!FindPreviousTitleSave(path) || !ReadWholeStoreFile(path.c_str(), bytes, kPreviousTitleFileSize)
        || bytes.size() < static_cast<size_t>(kPreviousTitleFileSize))
        return false;
    int free = 0;
    NewOfficerFaceUse use;
    if (!PrepareImport(free, use))
        return false;
    int classValues[kRegisteredSlots] = {};
    CPersonList candidates;
    int taken = 0;
    for (int k = 0; k < kRegisteredSlots; ++k) {
        // taken moves on only after a success, so the accepted officers fill the slots without
        // gaps: if records 0 and 2 are good and 1 is not, they land in slots 0 and 1. It cannot
        // pass k, which keeps it below 100.
        CTourokuPersonData* slot = GetRegisteredPersonByIndex(taken);
        const BYTE* record = bytes.data() + kPreviousTitleFirstRecord + kPreviousTitleRecordSize * k;
        if (!ReadPreviousTitleSlot(record, *slot, use, classValues[taken]))
            continue;
        candidates.Add(slot->GetPersonData());
        ++taken;
    }
    CPersonList chosen;
    const int most = std::min({taken, free, candidates.GetCount()});
    if (most > 0)
        SelectPersons(chosen, candidates, most, static_cast<int>(kImportTitle), nullptr, 1);
    std::vector<std::unique_ptr<CTourokuPersonData>> read;
    std::vector<int> classes;
    for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            if (CTourokuPersonData* record = GetTourokuPersonData(person)) {
                read.push_back(TemporaryCopy(*record));
                // The class values were stored by working slot, and the record's index is still
                // that slot. They are gathered in the same order as the copies, so entry i of both
                // vectors belongs to one officer.
                classes.push_back(classValues[record->GetIndex()]);
            }
    LoadRegisteredPersonsFile();
    for (size_t i = 0; i < read.size(); ++i)
        if (CTourokuPersonData* slot = PlaceIntoFreeSlot(*read[i])) {
            // Set after the placing, which copies the source record into the slot and would
            // otherwise come last.
            slot->SetOriginClassValue(classes[i]);
            slot->CopyToWorld();
        }
    return !read.empty();
}

// --- the new-officer menu -------------------------------------------------------------------------

bool IsNewOfficerMenuButtonEnabled(int id)
{
    // Edit, delete and export need officers to work on; the other buttons are always enabled.
    // Delete, 1002, also counts the special copies, while the other two need at least one editable
    // officer.
    if (id < 1001 || id > 1003)
        return true;
    CPersonList officers;
    CollectRegisteredOfficers(officers, id != 1002);
    return !officers.IsEmpty();
}

int NewOfficerMenuResult(int id, bool shift, bool ctrl)
{
    // Button 1004 answers 4, and so on. With both Shift and Ctrl held, 1001 answers 8 in place of
    // 1.
    return id == 1001 && shift && ctrl ? 8 : id - 1000;
}

// --- the menu's operations ------------------------------------------------------------------------

bool CNewOfficerRegistry::StartNewOfficer()
{
    CTourokuPersonData* slot = FindFreeRegisteredPerson();
    if (!slot) {
        Narrate(kNoRegistryRoomText);
        return false;
    }
    // Only notes where the new officer will go, for example 705 for slot 5. The sheet that runs
    // next works from this number, with mode 0 for a new officer and 1 for an existing one.
    officerNumber = slot->GetIndex() + kNewOfficerFirstPerson;
    dialogMode = 0;
    state = kStateOfficerSheet;
    return true;
}

bool CNewOfficerRegistry::ChooseOfficerToEdit()
{
    CPersonList officers;
    CollectRegisteredOfficers(officers, true);
    officers.SortByParam(kSortParam, kAscending);
    CPersonData* person = nullptr;
    if (officers.IsEmpty() || !SelectPerson(person, officers, static_cast<int>(kEditTitle)) || !person)
        return false;
    officerNumber = person->GetPersonIndex();
    dialogMode = 1;
    state = kStateOfficerSheet;
    return true;
}

void CNewOfficerRegistry::DeleteRegisteredOfficers()
{
    CPersonList officers, chosen;
    CollectRegisteredOfficers(officers, false);
    officers.SortByParam(kSortParam, kAscending);
    // A confirmed choice of nobody still asks, and yes still marks the registry changed.
    if (officers.IsEmpty() || !SelectPersons(chosen, officers, officers.GetCount(), static_cast<int>(kDeleteTitle)))
        return;
    bool parent = false;
    // The search ends at the first chosen officer who is someone's parent, since one is enough to
    // ask the stronger question.
    for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos && !parent;)
        if (auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos)))
            parent = IsParentOfAnyone(*person);
    if (!AskYesNo(parent ? GetMessageText(kParentQuestion) : kDeleteQuestion))
        return;
    // Reached only after a yes; a cancelled choice or a no returns above with the registry as it
    // was.
    changed = 1;
    EraseRegisteredOfficers(chosen);
    state = kStateMenu;
}

bool CNewOfficerRegistry::ExportRegisteredOfficer()
{
    CPersonList officers;
    CollectRegisteredOfficers(officers, true);
    officers.SortByParam(kSortParam, kAscending);
    CPersonData* person = nullptr;
    if (officers.IsEmpty() || !SelectPerson(person, officers, static_cast<int>(kExportTitle)))
        return false;
    const CTourokuPersonData* record = GetTourokuPersonData(person);
    // Without a record, or when the file could not be written, no success message is shown.
    if (!record || !record->ExportFile())
        return false;
    Narrate(GetMessageText(kExported));
    return true;
}

void CNewOfficerRegistry::ShiftRegisteredBirthYears()
{
    state = kStateMenu;
    CPersonList officers;
    CollectRegisteredOfficers(officers, true);
    int low = 0, high = 0;
    // At this point the range only tells whether there is room for any shift, which does not
    // depend on the reference, so the first officer will do. The real limits are worked out below
    // for the officer chosen.
    if (officers.IsEmpty() || !BirthShiftRange(officers, *DowncastGameObject<CPersonData>(officers.GetHead()), low, high))
        return;
    Narrate(GetMessageText(kShiftNarration), kShiftSound);
    officers.SortByParam(kSortParam, kAscending);
    CPersonData* person = nullptr;
    if (!SelectPerson(person, officers, static_cast<int>(kShiftTitle)) || !person)
        return;
    BirthShiftRange(officers, *person, low, high);
    const int birth = person->GetBirthYear();
    int entered = birth;
    EditPadRequest pad;
    pad.minimum = low;
    pad.maximum = high;
    pad.initial = birth;
    pad.mode = 2;
    pad.title = "生年";
    pad.rowLabel = "生年";
    pad.rowCurrent = birth;
    // OK on the same year still counts as a change and is heard: nothing moves.
    if (!RunEditNumberPad(pad, entered))
        return;
    // The whole group moves by the reference's difference: changing him from 190 to 193 makes each
    // listed officer three years younger.
    ShiftBirthYears(officers, entered - birth);
    changed = 1;
    GetDialogSound().PlayEffect(0, kShiftSound, FALSE);
}

bool CNewOfficerRegistry::RunImportExported()
{
    if (!ImportExportedOfficers())
        return false;
    Narrate(GetMessageText(kImported));
    // The import changed the registry in memory only, so it is marked for saving.
    changed = 1;
    return true;
}

bool CNewOfficerRegistry::RunImportPreviousTitle()
{
    if (!PreviousTitleSaveExists()) {
        Narrate(GetMessageText(kNoPreviousTitle));
        return false;
    }
    if (!ImportPreviousTitleOfficers())
        return false;
    Narrate(GetMessageText(kImported));
    changed = 1;
    return true;
}

void CNewOfficerRegistry::ReloadRegisteredOfficers()
{
    // Replaces what is in memory with the file's contents, so nothing is left to save and changed
    // can be cleared.
    LoadRegisteredPersonsFile();
    changed = 0;
    dialogMode = 0;
}

// True means the menu should open again, and it is returned whether or not the operation
// succeeded. Save, return and the close button, 6, 7 and -1, fall to the default and are left to
// the caller.
bool CNewOfficerRegistry::RunMenuResult(int result)
{
    switch (result) {
    case 0:
        if (StartNewOfficer())
            RunNewOfficerSheetAndFaces(*this);
        return true;
    case 1:
        if (ChooseOfficerToEdit())
            RunNewOfficerSheetAndFaces(*this);
        return true;
    case 2:
        DeleteRegisteredOfficers();
        return true;
    case 3:
        ExportRegisteredOfficer();
        return true;
    case 4:
        RunImportExported();
        return true;
    case 5:
        RunImportPreviousTitle();
        return true;
    case 8:
        ShiftRegisteredBirthYears();
        return true;
    default:
        return false;
    }
}

CPersonData* RunPersonEditor(CPersonData* person, const CPersonList& list)
{
    CEditPersonDlg editor(person, &list, TRUE);
    editor.DoModal();
    // The answer is read while the dialog object still exists, after the modal loop has ended.
    return editor.GetEditedPerson();
}
