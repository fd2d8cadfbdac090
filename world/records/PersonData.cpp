/*
 * Implements the person record: names, years, abilities, loyalty to each force, learned tactics,
 * family ties, place in a unit, items and biography, with its loading and saving. Names are held
 * as ids plus text; the loaders read the ids and the refresh methods fetch the texts from the
 * message banks. Force and corps are not stored directly but worked out from the status, the unit
 * and the home corps, so a change to one of these changes many answers. LoadState and SaveState
 * share one fixed byte layout and must be changed together. Small stores for biographies and for
 * the current game mode stand at the end.
 */
#include "world/records/PersonData.h"

#include <cstdio>
#include <cstring>

#include "platform/dovaded/Dovaded.h"
#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/records/EnumTexts.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/HardRuleValues.h"
#include "world/records/HeihouData.h"
#include "world/records/MapObjectData.h"
#include "world/store/PersonTable.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CPersonData, CGameData)

namespace {

// Message numbers of the name banks.
constexpr DWORD kScenarioNameBase = 1678; // + 4 x id, then given, courtesy, fourth
constexpr DWORD kGenericFamilyName = 11455;
constexpr DWORD kGenericFamilyForJoin = 11559;
constexpr DWORD kGenericGivenName = 11663;
constexpr DWORD kGenericGivenForJoin = 12138;
// The same limits divide both person indexes and name ids: below 700 scenario persons, 700 to 799
// registered ones, 800 and up generated ones.
constexpr int kRegisteredFirst = 700;
constexpr int kGeneratedFirst = 800;
constexpr int kLastGenericFamily = 904;
constexpr int kLastGenericGiven = 1275;

// Copies text into a fixed field of size bytes: at most size - 1 bytes, never
// the lead byte of a double-byte character without its second byte, always
// terminated.
void CopyToField(char* field, int size, const char* text)
{
    // Clearing the whole field supplies the terminator and also zeroes the bytes behind the name,
    // which matter because IsDifferentFrom compares complete fields. A null text therefore leaves
    // an empty name.
    std::memset(field, 0, static_cast<size_t>(size));
    if (!text)
        return;
    int n = 0;
    while (text[n] != 0) {
        // A lead byte directly before the terminator counts as one byte, so the scan cannot step
        // over the zero. With a size of 4, two double-byte characters give 2 + 2 > 3 and only the
        // first is copied.
        const int step = IsDBCSLeadByte(static_cast<BYTE>(text[n])) && text[n + 1] != 0 ? 2 : 1;
        if (n + step > size - 1)
            break;
        n += step;
    }
    std::memcpy(field, text, static_cast<size_t>(n));
}

} // namespace

CPersonData::CPersonData()
{
    // A new record has the same state as a cleared one: dormant, without unit, home corps or
    // items.
    Clear();
}

BOOL CPersonData::IsValid() const
{
    // The person number is -1 exactly when the slot index is (the kinds
    // that number their persons differently only add to the index), so the
    // index itself is tested: validity is asked very often.
    const int kind = GetKind();
    return (kind == kGameDataPerson || kind == kGameDataTourokuPerson) && GetIndex() != -1 && !IsDormant();
}

void CPersonData::Clear()
{
    CGameData::Clear();
    // Set after the base class has cleared its own part, so the kind is that of a person whatever
    // the base leaves there.
    SetKind(kGameDataPerson);
    std::memset(m_familyName, 0, sizeof(m_familyName));
    std::memset(m_givenName, 0, sizeof(m_givenName));
    std::memset(m_courtesyName, 0, sizeof(m_courtesyName));
    std::memset(m_fourthName, 0, sizeof(m_fourthName));
    m_familyNameId = m_givenNameId = m_courtesyNameId = m_fourthNameId = 0;
    m_personNumber = -1;
    m_faceNumber = 0;
    m_appearanceYear = m_birthYear = m_serviceStartYear = 0;
    for (int i = 0; i < 4; ++i)
        m_baseAbility[i] = m_ability[i] = 0;
    // Compatibility has its own unset value, because 0 is an ordinary position on the scale used
    // by GetCompatibilityDistance.
    m_compatibility = kUnsetCompatibility;
    m_righteousness = m_ambition = m_personality = m_lifespan = m_health = 0;
    m_status = kPersonDormant;
    // For the title, family, parent, surname group, name order and tactic, -1 means none, since 0
    // is a usable index.
    m_shakui = -1;
    m_familyId = -1;
    m_parentIndex = -1;
    m_tacticCooldown = 0;
    m_surnameGroup = -1;
    m_nameOrder = -1;
    std::memset(m_proficiency, 0, sizeof(m_proficiency));
    // Loyalty is one byte per main force, so a memset can start every slot at 50.
    std::memset(m_loyalty, 50, sizeof(m_loyalty));
    m_flags = 0;
    // The formation position is kept inside m_flags, so this has to come after the flags are
    // zeroed; the other way round it would be wiped out.
    SetFormationPosition(kNoFormationPosition);
    m_homeCorps = nullptr;
    m_releaseFacility = nullptr;
    m_unit = nullptr;
    m_assignedTactic = -1;
    m_heihou.Clear();
    m_items.RemoveAll();
}

void CPersonData::CopyFrom(const CPersonData& other)
{
    // Copying a record onto itself would hand memcpy overlapping areas, which is undefined.
    if (&other == this)
        return;
    // Kind and index are copied too, so this record takes over the other's identity. A caller that
    // wants a different slot sets the index afterwards, as LoadFromScenario does.
    SetKind(other.GetKind());
    SetIndex(other.GetIndex());
    std::memcpy(m_familyName, other.m_familyName, sizeof(m_familyName));
    std::memcpy(m_givenName, other.m_givenName, sizeof(m_givenName));
    std::memcpy(m_courtesyName, other.m_courtesyName, sizeof(m_courtesyName));
    std::memcpy(m_fourthName, other.m_fourthName, sizeof(m_fourthName));
    m_familyNameId = other.m_familyNameId;
    m_givenNameId = other.m_givenNameId;
    m_courtesyNameId = other.m_courtesyNameId;
    m_fourthNameId = other.m_fourthNameId;
    m_personNumber = other.m_personNumber;
    m_faceNumber = other.m_faceNumber;
    m_appearanceYear = other.m_appearanceYear;
    m_birthYear = other.m_birthYear;
    std::memcpy(m_baseAbility, other.m_baseAbility, sizeof(m_baseAbility));
    std::memcpy(m_ability, other.m_ability, sizeof(m_ability));
    m_compatibility = other.m_compatibility;
    m_righteousness = other.m_righteousness;
    m_ambition = other.m_ambition;
    m_personality = other.m_personality;
    m_lifespan = other.m_lifespan;
    m_health = other.m_health;
    m_status = other.m_status;
    m_serviceStartYear = other.m_serviceStartYear;
    m_shakui = other.m_shakui;
    m_familyId = other.m_familyId;
    m_parentIndex = other.m_parentIndex;
    m_tacticCooldown = other.m_tacticCooldown;
    m_surnameGroup = other.m_surnameGroup;
    m_nameOrder = other.m_nameOrder;
    std::memcpy(m_proficiency, other.m_proficiency, sizeof(m_proficiency));
    std::memcpy(m_loyalty, other.m_loyalty, sizeof(m_loyalty));
    m_flags = other.m_flags;
    // Corps, unit and release facility are copied as bare pointers: both records then refer to the
    // same objects.
    m_homeCorps = other.m_homeCorps;
    m_unit = other.m_unit;
    m_assignedTactic = other.m_assignedTactic;
    m_heihou.CopyFrom(other.m_heihou);
    m_items.CopyFrom(other.m_items);
    m_releaseFacility = other.m_releaseFacility;
}

// Compares names over their full field size, including bytes after the terminator, and corps and
// unit by address. The current abilities, name order, item list and release facility take no part,
// so records that differ only there count as equal.
bool CPersonData::IsDifferentFrom(const CPersonData& other) const
{
    return GetIdWord() != other.GetIdWord() || std::memcmp(m_familyName, other.m_familyName, sizeof(m_familyName))
        || std::memcmp(m_givenName, other.m_givenName, sizeof(m_givenName))
        || std::memcmp(m_courtesyName, other.m_courtesyName, sizeof(m_courtesyName))
        || std::memcmp(m_fourthName, other.m_fourthName, sizeof(m_fourthName)) || m_familyNameId != other.m_familyNameId
        || m_givenNameId != other.m_givenNameId || m_courtesyNameId != other.m_courtesyNameId
        || m_fourthNameId != other.m_fourthNameId || m_personNumber != other.m_personNumber
        || m_faceNumber != other.m_faceNumber || m_appearanceYear != other.m_appearanceYear
        || m_birthYear != other.m_birthYear || std::memcmp(m_baseAbility, other.m_baseAbility, sizeof(m_baseAbility))
        || m_compatibility != other.m_compatibility || m_righteousness != other.m_righteousness
        || m_ambition != other.m_ambition || m_personality != other.m_personality || m_lifespan != other.m_lifespan
        || m_health != other.m_health || m_status != other.m_status || m_serviceStartYear != other.m_serviceStartYear
        || m_shakui != other.m_shakui || m_familyId != other.m_familyId || m_parentIndex != other.m_parentIndex
        || m_tacticCooldown != other.m_tacticCooldown || m_surnameGroup != other.m_surnameGroup
        || std::memcmp(m_proficiency, other.m_proficiency, sizeof(m_proficiency))
        || std::memcmp(m_loyalty, other.m_loyalty, sizeof(m_loyalty)) || m_flags != other.m_flags
        || m_homeCorps != other.m_homeCorps || m_unit != other.m_unit || m_assignedTactic != other.m_assignedTactic
        || m_heihou.IsDifferentFrom(other.m_heihou);
}

// --- names -------------------------------------------------------------------

void CPersonData::SetFamilyName(const char* text)
{
    CopyToField(m_familyName, kNameSize, text);
}
void CPersonData::SetGivenName(const char* text)
{
    CopyToField(m_givenName, kNameSize, text);
}
void CPersonData::SetCourtesyName(const char* text)
{
    CopyToField(m_courtesyName, kNameSize, text);
}
void CPersonData::SetFourthName(const char* text)
{
    CopyToField(m_fourthName, kFourthNameSize, text);
}

// The text is built in a temporary buffer that does not belong to the person, so a caller who
// keeps it must copy it. AppendFullName gives the same name without that buffer.
const char* CPersonData::GetFullName() const
{
    char* buffer = GetTempStringBuffer();
    std::snprintf(buffer, kTempStringSize, "%s%s", m_familyName, m_givenName);
    return buffer;
}

void CPersonData::AppendFullName(CString& text) const
{
    text += m_familyName;
    text += m_givenName;
}

const char* CPersonData::GetLongName() const
{
    char* buffer = GetTempStringBuffer();
    // The bracketed part is added only for a person with a courtesy name; otherwise the result
    // equals GetFullName and no empty brackets appear.
    if (HasCourtesyName())
        std::snprintf(buffer, kTempStringSize, "%s%s〈%s〉", m_familyName, m_givenName, m_courtesyName);
    else
        std::snprintf(buffer, kTempStringSize, "%s%s", m_familyName, m_givenName);
    return buffer;
}

namespace {
// Copies the field with its terminator and returns the address just behind it, so that calls can
// be chained to pack names one after another. A two-byte name writes 3 bytes and returns text + 3.
// The caller must provide the room, as no size is checked.
char* CopyOut(char* text, const char* field)
{
    const size_t n = std::strlen(field) + 1;
    std::memcpy(text, field, n);
    return text + n;
}
} // namespace

char* CPersonData::CopyGivenName(char* text) const
{
    return CopyOut(text, m_givenName);
}
// The extra name is the courtesy name.
char* CPersonData::ReadExtraName(char* text) const
{
    return CopyOut(text, m_courtesyName);
}
char* CPersonData::CopyFourthName(char* text) const
{
    return CopyOut(text, m_fourthName);
}

bool CPersonData::IsFamilyNameLiu() const
{
    // Compares bytes, so the name text and this literal have to be in the same encoding. The whole
    // name must match, not just its first character.
    return std::strcmp(m_familyName, "劉") == 0;
}

void CPersonData::RefreshFamilyName()
{
    RefreshFamilyName(GetRecordTextService());
}
void CPersonData::RefreshGivenName()
{
    RefreshGivenName(GetRecordTextService());
}
void CPersonData::RefreshCourtesyName()
{
    RefreshCourtesyName(GetRecordTextService());
}
void CPersonData::RefreshFourthName()
{
    RefreshFourthName(GetRecordTextService());
}

// Every load refreshes every person's names: the text service is asked for
// once.
void CPersonData::RefreshNames()
{
    IRecordTextService* service = GetRecordTextService();
    // The order of these four calls is free: each works from the stored name ids and none reads a
    // text filled by another.
    RefreshFamilyName(service);
    RefreshGivenName(service);
    RefreshCourtesyName(service);
    RefreshFourthName(service);
}

// Scenario banks hold four messages per person, so id 5 reads 1678 + 20 = 1698, while generic id
// 802 reads 11455 + 2 = 11457. Ids 700 to 799 match no branch and keep the text already there,
// since registered persons bring their names in their own block. Negative ids and ids above 904
// give an empty name.
void CPersonData::RefreshFamilyName(IRecordTextService* service)
{
    const int id = m_familyNameId;
    if (id >= 0 && id < kRegisteredFirst)
        CopyRecordMessageText(service, m_familyName, kNameSize, kScenarioNameBase + 4 * id);
    else if (id >= kGeneratedFirst && id <= kLastGenericFamily)
        CopyRecordMessageText(service, m_familyName, kNameSize, kGenericFamilyName + (id - kGeneratedFirst));
    else if (id >= kGeneratedFirst || id < 0)
        SetFamilyName("");
}

// Works like the family name, one message further on: id 5 reads 1699. The generic given names
// have a longer range, up to id 1275, and again ids 700 to 799 leave the field alone.
void CPersonData::RefreshGivenName(IRecordTextService* service)
{
    const int id = m_givenNameId;
    if (id >= 0 && id < kRegisteredFirst)
        CopyRecordMessageText(service, m_givenName, kNameSize, kScenarioNameBase + 4 * id + 1);
    else if (id >= kGeneratedFirst && id <= kLastGenericGiven)
        CopyRecordMessageText(service, m_givenName, kNameSize, kGenericGivenName + (id - kGeneratedFirst));
    else if (id >= kGeneratedFirst || id < 0)
        SetGivenName("");
}

void CPersonData::RefreshCourtesyName(IRecordTextService* service)
{
    const int id = m_courtesyNameId;
    if (id >= 0 && id < kRegisteredFirst)
        CopyRecordMessageText(service, m_courtesyName, kNameSize, kScenarioNameBase + 4 * id + 2);
    else if (id >= kGeneratedFirst) {
        // There is no bank of generic courtesy names. For a generated id the present text stays,
        // unless the family name id lies beyond the generic family names.
        if (m_familyNameId > kLastGenericFamily)
            SetCourtesyName("");
    } else if (id < 0)
        SetCourtesyName("");
}

void CPersonData::RefreshFourthName(IRecordTextService* service)
{
    const int id = m_fourthNameId;
    if (id >= 0 && id < kRegisteredFirst) {
        CopyRecordMessageText(service, m_fourthName, kFourthNameSize, kScenarioNameBase + 4 * id + 3);
    } else if (id >= kGeneratedFirst) {
        // The generated fourth name is put together from family and given name, so it needs the
        // text service and generic ids for both; without them the field is emptied.
        if (!service || m_familyNameId < kGeneratedFirst || m_familyNameId > kLastGenericFamily
            || m_givenNameId < kGeneratedFirst) {
            SetFourthName("");
            return;
        }
        // The parts come from separate banks meant for joining, not from those shown as family and
        // given name. Family id 801 and given id 802 read messages 11560 and 12140.
        CString joined = service->GetMessageText(kGenericFamilyForJoin + (m_familyNameId - kGeneratedFirst));
        joined += service->GetMessageText(kGenericGivenForJoin + (m_givenNameId - kGeneratedFirst));
        // A joined name that does not fit is left out, never cut.
        SetFourthName(joined.GetLength() <= kFourthNameSize - 1 ? joined.GetString() : "");
    } else if (id < 0) {
        SetFourthName("");
    }
}

// --- years -------------------------------------------------------------------

void CPersonData::SetAppearanceYear(int year)
{
    // Years are stored as an offset from 130, so 200 is kept as 70. SaveState gives each of them a
    // single byte, which an absolute year would soon outgrow.
    m_appearanceYear = limsub(year, 130);
}
void CPersonData::SetBirthYear(int year)
{
    m_birthYear = limsub(year, 130);
}
void CPersonData::SetServiceStartYear(int year)
{
    m_serviceStartYear = limsub(year, 130);
}
void CPersonData::MarkServiceStart()
{
    SetServiceStartYear(GetGameProgress().GetYear());
}
bool CPersonData::HasAppeared() const
{
    // The appearance year itself already counts as appeared.
    return GetGameProgress().GetYear() >= GetAppearanceYear();
}
int CPersonData::GetAge() const
{
    // The year of birth counts as age 1: someone born in 170 is 15 in the year 184.
    return GetGameProgress().GetYear() - GetBirthYear() + 1;
}
int CPersonData::GetYearsInService() const
{
    // Counted like the age, so the first year of service is 1 and not 0.
    return GetGameProgress().GetYear() - GetServiceStartYear() + 1;
}

// --- abilities ---------------------------------------------------------------

namespace {
// Guards the ability accessors: with an index outside 0 to 3 the getters return 0 and the setters
// do nothing.
bool IsAbility(int i)
{
    return i >= 0 && i < 4;
}
} // namespace

int CPersonData::GetBaseAbility(int i) const
{
    return IsAbility(i) ? m_baseAbility[i] : 0;
}
int CPersonData::GetAbility(int i) const
{
    return IsAbility(i) ? m_ability[i] : 0;
}

// Changes only the base value and applies no limit. The current ability is a separate array, so it
// stays as it was until it is set or recalculated.
void CPersonData::SetBaseAbility(int i, int value)
{
    if (IsAbility(i))
        m_baseAbility[i] = value;
}

void CPersonData::SetAbility(int i, int value)
{
    if (IsAbility(i))
        m_ability[i] = value;
}

void CPersonData::AddBaseAbility(int i, int n)
{
    // Growth is limited to 100 here, unlike in SetBaseAbility, which stores what it is given.
    if (IsAbility(i))
        m_baseAbility[i] = limadd(m_baseAbility[i], n, 100);
}

int CPersonData::GetHighestAbility() const
{
    return max(max(m_ability[0], m_ability[1]), max(m_ability[2], m_ability[3]));
}

int CPersonData::GetHighestBaseAbility() const
{
    return max(max(m_baseAbility[0], m_baseAbility[1]), max(m_baseAbility[2], m_baseAbility[3]));
}

int CPersonData::GetAbilitySum() const
{
    return m_ability[0] + m_ability[1] + m_ability[2] + m_ability[3];
}

// --- character ---------------------------------------------------------------

void CPersonData::AddLifespan(int n)
{
    // The limit of 7 also fits the four bits that SaveState keeps for the lifespan.
    m_lifespan = limadd(m_lifespan, n, 7);
}
void CPersonData::SubLifespan(int n)
{
    m_lifespan = limsub(m_lifespan, n);
}
void CPersonData::SubTacticCooldown(int n)
{
    m_tacticCooldown = limsub(m_tacticCooldown, n);
}

// Grades run from 0 for health of 0 or less, through 1 for health 1 to 4, to 2 from 5 upwards.
int CPersonData::GetHealthGrade() const
{
    if (m_health <= 0)
        return 0;
    return m_health < 5 ? 1 : 2;
}

void CPersonData::SetShakui(int index, bool recalc)
{
    const int old = m_shakui;
    // Anything outside the title range becomes -1, so the loaders can pass a raw file word. The
    // comparison below sees the corrected value: an invalid index given to a person without a
    // title causes no recalculation.
    m_shakui = index >= 0 && index < kNoShakui ? index : -1;
    if (recalc && m_shakui != old)
        RecalcAbilities();
}

void CPersonData::SetHealth(int value, bool recalc)
{
    const int old = m_health;
    // Stored without a limit, though SaveState keeps only the lowest four bits, so values above 15
    // do not survive a save.
    m_health = value;
    if (recalc && m_health != old)
        RecalcAbilities();
}

CPersonData* CPersonData::GetParent() const
{
    return GetPersonByIndex(m_parentIndex);
}

int CPersonData::CountChildren() const
{
    const int self = GetPersonIndex();
    // Without this test an index of -1 would match every person who has no parent.
    if (self < 0)
        return 0;
    int count = 0;
    for (int i = 0; i < kPersonCount; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        // Dormant persons count as well, since only the parent index is compared and validity is
        // not asked.
        if (person && person != this && person->m_parentIndex == self)
            ++count;
    }
    return count;
}

bool CPersonData::IsSameFamily(const CPersonData* other) const
{
    // Two persons without a family both hold -1; the test keeps them from passing as relatives.
    return other && m_familyId != -1 && m_familyId == other->m_familyId;
}

bool CPersonData::IsSibling(const CPersonData* other) const
{
    // One common parent index is enough, and -1 is excluded for the same reason as in
    // IsSameFamily. The person himself is not excluded: asked about himself he gets true if he has
    // a parent.
    return other && m_parentIndex != -1 && m_parentIndex == other->m_parentIndex;
}

bool CPersonData::IsParentOrChildOf(const CPersonData* other) const
{
    if (!other)
        return false;
    const int self = GetPersonIndex();
    const int index = other->GetPersonIndex();
    // Looks in both directions, each guarded against -1 so that a missing index never matches a
    // missing parent.
    return (self != -1 && other->m_parentIndex == self) || (index != -1 && m_parentIndex == index);
}

// True when other is the younger of the two: a person of 30 asked about one of 20 gets true.
// IsElderRelative and IsYoungerRelative are built on this direction, so turning it round would
// swap their answers. Equal ages give false.
bool CPersonData::IsYoungerThan(const CPersonData* other) const
{
    return IsGameObjectValid(other) && other->GetAge() < GetAge();
}

bool CPersonData::IsElderRelative(const CPersonData* other) const
{
    // Person number 1 counts as elder to everyone, related or not, even when other is null.
    if (m_personNumber == 1)
        return true;
    return (IsParentOrChildOf(other) || IsSibling(other)) && IsYoungerThan(other);
}

// The mirror of IsElderRelative, without its exception for person number 1. The age test is asked
// from the other's side, so this record must itself be valid.
bool CPersonData::IsYoungerRelative(const CPersonData* other) const
{
    return other && (IsParentOrChildOf(other) || IsSibling(other)) && other->IsYoungerThan(this);
}

// Takes the group of the first valid person below index 700 whose family name starts with the same
// two bytes, or -1 if nobody matches. The family name text must be filled in before the call. The
// person's own slot is not skipped, so a group he already has may be found again.
void CPersonData::AssignSurnameGroup()
{
    int group = -1;
    for (int i = 0; i < kRegisteredFirst && group == -1; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        // Two bytes are one double-byte character, so a longer family name is matched by its first
        // character only.
        if (IsGameObjectValid(person) && person->m_surnameGroup != -1
            && std::memcmp(person->m_familyName, m_familyName, 2) == 0)
            group = person->m_surnameGroup;
    }
    m_surnameGroup = group;
}

bool CPersonData::IsOfServiceAge() const
{
    const int age = GetAge();
    // Game mode 1 lifts the age limits; otherwise both 15 and 90 are still within them.
    return GetCurrentGameMode() == 1 || (age >= 15 && age <= 90);
}

bool CPersonData::IsNotTooOld() const
{
    return GetCurrentGameMode() == 1 || GetAge() <= 90;
}

// Keyed by the person number, not by the slot index. Numbers that are not listed give 0.
int CPersonData::GetHistoricalClass() const
{
    switch (m_personNumber) {
    case 3:
    case 4:
    case 66:
        return 1;
    case 36:
    case 61:
    case 64:
        return 2;
    case 5:
    case 27:
    case 32:
    case 38:
    case 60:
    case 62:
    case 63:
    case 74:
        return 3;
    case 68:
    case 520:
    case 530:
        return 4;
    default:
        return 0;
    }
}

int CPersonData::GetCompatibilityDistance(const CPersonData* other) const
{
    // An invalid person gets 50, the same as the greatest distance returned below.
    if (!IsGameObjectValid(other))
        return 50;
    int d = calc_nisa(m_compatibility, other->m_compatibility);
    // The scale is a ring of 150, so the shorter way round is taken: a difference of 135 becomes
    // 15. The most that can remain is 75, which is then cut to 50.
    if (d > 75)
        d = 150 - d;
    return min(d, 50);
}

void CPersonData::SetStatus(int status, CForceData* force)
{
    if (m_status == kPersonStrategist && status != kPersonStrategist) {
        // A strategist who changes status also gives up the post held in his force. The force is
        // found before m_status changes, because GetForce depends on the status. The post is
        // cleared only if it still names this person, so a successor already appointed keeps it.
        // Becoming strategist does not fill the post here.
        CForceData* owner = force ? force : GetForce();
        if (owner && owner->GetStrategist() == this)
            owner->GetMainForce()->SetStrategist(nullptr);
    }
    m_status = status;
}

bool CPersonData::MatchStatus(int mask, int mode) const
{
    if (m_status < kPersonDormant || m_status > kPersonNpc)
        return false;
    // The status is turned into a single bit, and a negative one into no bit, since shifting by a
    // negative count is undefined. With status 3 and mask 0xA the bit is 8: mode 1 is true, mode 2
    // false because 8 is not the whole mask, and modes 3 and 4 are their opposites.
    const int bit = m_status >= 0 ? 1 << m_status : 0;
    switch (mode) {
    case 1:
        return (bit & mask) != 0;
    case 2:
        return (bit & mask) == mask;
    case 3:
        return (bit & mask) == 0;
    case 4:
        return (bit & mask) != mask;
    default:
        return false;
    }
}

// --- loyalty -----------------------------------------------------------------

namespace {
bool IsForceSlot(int index)
{
    return index >= 0 && index < CPersonData::kForceSlots;
}
} // namespace

int CPersonData::GetLoyaltyByIndex(int forceIndex) const
{
    // An index outside the slots, including the -1 from LoyaltySlot, reads as 0.
    return IsForceSlot(forceIndex) ? m_loyalty[forceIndex] : 0;
}

int CPersonData::SetLoyaltyByIndex(int forceIndex, int value)
{
    if (!IsForceSlot(forceIndex))
        return 0;
    // Only the low eight bits are kept, so 300 is stored as 44. The add method passes 255 as its
    // limit to keep from wrapping this way. The return value is what was stored.
    m_loyalty[forceIndex] = static_cast<BYTE>(value & 0xFF);
    return m_loyalty[forceIndex];
}

int CPersonData::AddLoyaltyByIndex(int forceIndex, int n)
{
    return IsForceSlot(forceIndex) ? SetLoyaltyByIndex(forceIndex, limadd(m_loyalty[forceIndex], n, 255)) : 0;
}

int CPersonData::SubLoyaltyByIndex(int forceIndex, int n)
{
    return IsForceSlot(forceIndex) ? SetLoyaltyByIndex(forceIndex, limsub(m_loyalty[forceIndex], n)) : 0;
}

namespace {
// The main-force index that a loyalty operation addresses, -1 for none.
int LoyaltySlot(const CPersonData& person, const CForceData* force)
{
    // A null or invalid force means the person's own one. The slot is that of the main force, so
    // all corps under one main force share a single loyalty value. If no force is found the
    // resulting -1 makes the read return 0 and the changes do nothing.
    if (!IsGameObjectValid(force))
        force = person.GetForce();
    return IsGameObjectValid(force) ? force->GetMainForceIndex() : -1;
}
} // namespace

int CPersonData::GetLoyaltyTo(const CForceData* force) const
{
    return GetLoyaltyByIndex(LoyaltySlot(*this, force));
}

int CPersonData::SetLoyaltyTo(int value, const CForceData* force)
{
    return SetLoyaltyByIndex(LoyaltySlot(*this, force), value);
}

int CPersonData::AddLoyaltyTo(int n, const CForceData* force)
{
    return AddLoyaltyByIndex(LoyaltySlot(*this, force), n);
}

int CPersonData::SubLoyaltyTo(int n, const CForceData* force)
{
    return SubLoyaltyByIndex(LoyaltySlot(*this, force), n);
}

// --- tactics -----------------------------------------------------------------

int CPersonData::GetHeihouProficiency(int group) const
{
    return group >= 0 && group < kTacticGroups ? m_proficiency[group] : 0;
}

void CPersonData::SetHeihouProficiency(int group, int value)
{
    // Limited to the range of a WORD before the cast, as a larger value would otherwise wrap to a
    // small one.
    if (group >= 0 && group < kTacticGroups)
        m_proficiency[group] = static_cast<WORD>(minmax(value, 0, 0xFFFF));
}

int CPersonData::AddHeihouProficiency(int group, int n)
{
    if (group < 0 || group >= kTacticGroups)
        return 0;
    // The present value is needed twice, as the start of the sum and as input to the gain, which
    // depends on how much is already there. The cap depends on the person's index and the group.
    // The result is the new total, not the amount gained.
    const int current = m_proficiency[group];
    SetHeihouProficiency(group,
        limadd(current, HardProficiencyGain(n, current), HardProficiencyCap(GetIndex(), group)));
    return m_proficiency[group];
}

int CPersonData::GainHeihouProficiency(int group, int n)
{
    // A mastered group gains threefold: 10 points go in as 30, before AddHeihouProficiency adjusts
    // and caps them.
    return AddHeihouProficiency(group, IsHeihouGroupMastered(group) ? 3 * n : n);
}

bool CPersonData::IsHeihouGroupMastered(int group) const
{
    // Mastery is one flag per group from bit 3 upwards: group 0 uses 0x8 and group 2 uses 0x20.
    // The range test keeps the shift from reaching flags that belong to something else.
    return group >= 0 && group < kTacticGroups && (m_flags & (0x8u << group)) != 0;
}

void CPersonData::SetHeihouGroupMastered(int group, bool on)
{
    if (group >= 0 && group < kTacticGroups)
        SetFlags(0x8u << group, on);
}

bool CPersonData::HasLearnedHeihou(int n) const
{
    return m_heihou.Test(n);
}

void CPersonData::SetLearnedHeihou(int n, bool on)
{
    m_heihou.Set(n, on);
}

bool CPersonData::HasLearnedHeihouData(const CHeihouData* tactic) const
{
    return IsGameObjectValid(tactic) && HasLearnedHeihou(tactic->GetIndex());
}

void CPersonData::SetLearnedHeihouData(const CHeihouData* tactic, bool on)
{
    if (IsGameObjectValid(tactic))
        SetLearnedHeihou(tactic->GetIndex(), on);
}

// Sorts the assigned tactic into class 1 or 3. Other tactics, and -1 for none, give 0.
int CPersonData::GetAssignedTacticClass() const
{
    switch (m_assignedTactic) {
    case 4:
    case 5:
    case 6:
    case 7:
        return 1;
    case 9:
    case 10:
    case 31:
    case 32:
        return 3;
    default:
        return 0;
    }
}

int CPersonData::GetFormationPosition() const
{
    return static_cast<int>(TestFlags(kFormationPositionMask));
}

void CPersonData::SetFormationPosition(int position)
{
    // The position shares m_flags with the single flags, so it is saved and loaded with them.
    SetFlagField(kFormationPositionMask, static_cast<DWORD>(position));
}

// --- flags -------------------------------------------------------------------

DWORD CPersonData::TestFlags(DWORD mask) const
{
    return get_bit_data(m_flags, mask);
}
void CPersonData::SetFlagField(DWORD mask, DWORD value)
{
    set_bit_data(&m_flags, mask, value);
}
void CPersonData::SetFlags(DWORD bits, bool on)
{
    // Sets or clears just the given bits; a value of several bits goes through SetFlagField, which
    // replaces all bits of its mask.
    m_flags = on ? (m_flags | bits) : (m_flags & ~bits);
}

// --- place -------------------------------------------------------------------

CForceData* CPersonData::GetForce() const
{
    // A captive still belongs to the force of his home corps, whatever unit he is recorded in. A
    // serving person belongs to his unit's force, and anyone else, or a serving person without a
    // unit, has none.
    if (m_status == kPersonCaptive)
        return IsGameObjectValid(m_homeCorps) ? m_homeCorps->GetMainForce() : nullptr;
    if (IsServing() && m_unit)
        return m_unit->GetForce();
    return nullptr;
}

CForceData* CPersonData::GetCorps() const
{
    // Follows the same cases as GetForce but returns the corps itself, for a captive without
    // testing whether it is valid.
    if (m_status == kPersonCaptive)
        return m_homeCorps;
    if (IsServing() && m_unit)
        return m_unit->GetCorps();
    return nullptr;
}

CForceData* CPersonData::GetHomeForce() const
{
    // Unlike GetForce this ignores the status and goes by the home corps alone.
    return m_homeCorps ? m_homeCorps->GetMainForce() : nullptr;
}

bool CPersonData::IsInSameForceAs(const CForceData* force) const
{
    CForceData* corps = GetCorps();
    // Main forces are compared, so two corps of the same main force match; IsOfCorps asks for the
    // very same corps. A person without a corps never matches.
    return force && corps && force->GetMainForce() == corps->GetMainForce();
}

bool CPersonData::IsInSameForceAsObject(const CGameData* object) const
{
    return object && IsInSameForceAs(object->GetCorps());
}

bool CPersonData::IsOfCorps(const CForceData* corps) const
{
    return corps && GetCorps() == corps;
}

CPersonData* CPersonData::GetHomeRuler() const
{
    return m_homeCorps ? m_homeCorps->GetRuler() : nullptr;
}

namespace {
// A captured ruler still counts, and for him GetForce answers through the home corps, so the rank
// and coalition tests below also work in captivity.
bool IsRulerOrCapturedRuler(const CPersonData& person)
{
    return person.IsRuler() || person.IsCapturedRuler();
}
} // namespace

bool CPersonData::IsRulerOfCoalitionLeader() const
{
    CForceData* force = GetForce();
    // The roles in a coalition count only while its counter is above 0.
    return IsRulerOrCapturedRuler(*this) && GetWorldHeader().coalitionCounter > 0 && IsGameObjectValid(force)
        && force->IsCoalitionLeader();
}

bool CPersonData::IsRulerOfCoalitionTarget() const
{
    CForceData* force = GetForce();
    return IsRulerOrCapturedRuler(*this) && GetWorldHeader().coalitionCounter > 0 && IsGameObjectValid(force)
        && force->IsCoalitionTarget();
}

bool CPersonData::IsRulerOfRank(int rankIndex) const
{
    // An index of -1 is refused at once, so it can never match a force that reports -1 as its own
    // rank index.
    if (rankIndex == -1 || !IsRulerOrCapturedRuler(*this))
        return false;
    CForceData* force = GetForce();
    return IsGameObjectValid(force) && force->GetKanshakuIndex() == rankIndex;
}

// --- items -------------------------------------------------------------------

int CPersonData::GetItems(CItemList& list) const
{
    list.CopyFrom(m_items);
    return list.GetCount();
}

void CPersonData::AddItemToList(CGameData* item)
{
    // Null is ignored and an item is entered only once, so adding it again is harmless.
    if (item && !m_items.Contains(item))
        m_items.Add(item);
}

void CPersonData::RemoveItemFromList(CGameData* item)
{
    m_items.Remove(item);
}

bool CPersonData::IsTourokuPerson() const
{
    const int index = GetPersonIndex();
    return index >= kRegisteredFirst && index < kGeneratedFirst;
}

// The index chooses the source: 803 reads generated text 3 and 705 reads entry 5 of the biography
// store. Lower indexes ask the text service by person number, and without a service the text is
// empty.
CString CPersonData::GetBiography() const
{
    const int index = GetPersonIndex();
    if (index >= kGeneratedFirst)
        return CString(GetGeneratedBiographyText(index - kGeneratedFirst));
    if (index >= kRegisteredFirst)
        return CString(GetBiographyStore().GetText(index - kRegisteredFirst));
    IRecordTextService* service = GetRecordTextService();
    return service ? service->GetBiographyText(m_personNumber) : CString();
}

// --- serialised forms --------------------------------------------------------

bool CPersonData::LoadFromScenario(ByteCursor& cursor, int index)
{
    if (cursor.IsNull())
        return false;
    // Read into a copy first: a record cut short by the end of the body
    // leaves this one as it was.
    CPersonData r;
    // Starting from the present record keeps the fields that the scenario form does not hold, such
    // as the tactic cooldown, home corps and items.
    r.CopyFrom(*this);
    r.SetKind(kGameDataPerson);
    r.SetIndex(index);
    r.m_flags = ReadUInt32(cursor);
    // Each read moves the cursor on, so the order below is the file layout. This word, and another
    // after the unit id, are read only to step over them.
    ReadUInt16(cursor);
    r.m_familyNameId = ReadUInt16(cursor);
    r.m_givenNameId = ReadUInt16(cursor);
    r.m_courtesyNameId = ReadUInt16(cursor);
    r.m_fourthNameId = ReadUInt16(cursor);
    r.m_faceNumber = ReadUInt16(cursor);
    r.m_personNumber = ReadUInt16(cursor);
    r.m_appearanceYear = ReadUInt16(cursor);
    r.m_birthYear = ReadUInt16(cursor);
    r.m_serviceStartYear = ReadUInt16(cursor);
    const int unitId = ReadUInt16(cursor);
    ReadUInt16(cursor);
    const int status = ReadUInt16(cursor);
    // A status beyond the known range is loaded as dormant.
    r.m_status = status > kPersonNpc ? kPersonDormant : status;
    // Leadership comes first here but last in the save form, so the two loaders cannot share this
    // sequence.
    r.m_baseAbility[kAbilityLeadership] = ReadUInt16(cursor);
    r.m_baseAbility[kAbilityWar] = ReadUInt16(cursor);
    r.m_baseAbility[kAbilityIntelligence] = ReadUInt16(cursor);
    r.m_baseAbility[kAbilityPolitics] = ReadUInt16(cursor);
    r.SetShakui(ReadUInt16(cursor));
    r.m_lifespan = ReadUInt16(cursor);
    r.m_health = ReadUInt16(cursor);
    const int familyId = ReadUInt16(cursor);
    // Family ids from 1050 up mean no family, and parents above 1030 no parent. The file's 0xFFFF
    // thus becomes -1, the value the family tests look for.
    r.m_familyId = familyId >= 1050 ? -1 : familyId;
    const int parent = ReadUInt16(cursor);
    r.m_parentIndex = parent > 1030 ? -1 : parent;
    r.m_compatibility = ReadUInt16(cursor);
    r.m_righteousness = ReadUInt16(cursor);
    r.m_ambition = ReadUInt16(cursor);
    r.m_personality = ReadUInt16(cursor);
    for (WORD& p : r.m_proficiency)
        p = ReadUInt16(cursor);
    r.SetAssignedTacticIndex(ReadUInt16(cursor));
    const int surname = ReadUInt16(cursor);
    r.m_surnameGroup = surname == 0xFFFF ? -1 : surname;
    ReadBytes(cursor, r.m_loyalty, kForceSlots);
    r.m_heihou.Read(cursor);
    // One check after all reads is enough, because only the local copy has been changed so far.
    if (cursor.Overrun())
        return false;
    // The unit is stored as a map-object id and looked up here, so the map objects must be in
    // place before persons are loaded.
    r.m_unit = GetMapObjectById(unitId);
    CopyFrom(r);
    // Comes after the copy because it works on this record's new name ids.
    RefreshNames();
    return true;
}

bool CPersonData::LoadState(ByteCursor& cursor, int index, bool namesFollow)
{
    if (cursor.IsNull())
        return false;
    // The only way a read can fail is a body that ends inside the record, so
    // the whole record is taken at once and then read in place.
    const BYTE* bytes = cursor.TakeForRead(kSaveFormSize);
    if (!bytes)
        return false;
    // The reads below must add up to kSaveFormSize and keep the order of SaveState. Name texts,
    // items, release facility and name order are not part of the form.
    RecordReader in(bytes);
    CPersonData& r = *this;
    r.SetIndex(index);
    r.m_flags = in.UInt32();
    // Seven small values share this word, from the low end: personality, health, lifespan (4 bits
    // each), cooldown (8), status, ambition and righteousness (4 each). 0x21503476 gives
    // personality 6, health 7, lifespan 4, cooldown 3, status 5, ambition 1 and righteousness 2.
    const DWORD packed = in.UInt32();
    r.m_personality = static_cast<int>(packed & 0xF);
    r.m_health = static_cast<int>((packed >> 4) & 0xF);
    r.m_lifespan = static_cast<int>((packed >> 8) & 0xF);
    r.m_tacticCooldown = static_cast<int>((packed >> 12) & 0xFF);
    const int status = static_cast<int>((packed >> 20) & 0xF);
    // SaveState writes 10 for a status out of range, which comes back here as dormant.
    r.m_status = status >= 10 ? kPersonDormant : status;
    r.m_ambition = static_cast<int>((packed >> 24) & 0xF);
    r.m_righteousness = static_cast<int>((packed >> 28) & 0xF);
    r.m_familyNameId = in.UInt16();
    r.m_givenNameId = in.UInt16();
    r.m_courtesyNameId = in.UInt16();
    r.m_fourthNameId = in.UInt16();
    r.m_personNumber = in.UInt16();
    r.m_faceNumber = in.UInt16();
    const int familyId = in.UInt16();
    r.m_familyId = familyId >= 1050 ? -1 : familyId;
    const int parent = in.UInt16();
    r.m_parentIndex = parent > 1030 ? -1 : parent;
    const int unitId = in.UInt16();
    for (WORD& p : r.m_proficiency)
        p = in.UInt16();
    r.m_appearanceYear = in.Byte();
    r.m_birthYear = in.Byte();
    r.m_baseAbility[kAbilityWar] = in.Byte();
    r.m_baseAbility[kAbilityIntelligence] = in.Byte();
    r.m_baseAbility[kAbilityPolitics] = in.Byte();
    r.m_baseAbility[kAbilityLeadership] = in.Byte();
    r.m_compatibility = in.Byte();
    r.m_serviceStartYear = in.Byte();
    const int title = in.Byte();
    // SaveState writes 0xFF for no title; like every value from 77 up it is turned into -1.
    r.SetShakui(title >= 77 ? -1 : title);
    const int homeCorps = in.Byte();
    const int tactic = in.Byte();
    r.SetAssignedTacticIndex(tactic == 0xFF ? -1 : tactic);
    const int surname = in.Byte();
    r.m_surnameGroup = surname == 0xFF ? -1 : surname;
    in.Bytes(r.m_loyalty, kForceSlots);
    r.m_heihou.Read(in);
    // Unit and home corps are stored as numbers and turned into pointers here, so both must
    // already be reachable by id and index. All bits set means none.
    r.m_unit = unitId == 0xFFFF ? nullptr : GetMapObjectById(unitId);
    r.m_homeCorps = homeCorps == 0xFF ? nullptr : GetForceByIndex(homeCorps);
    // With namesFollow set the name texts are left untouched for the caller to fill.
    if (!namesFollow)
        RefreshNames();
    return true;
}

void CPersonData::SaveState(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    // The whole record is taken at once; a body without room for it is left
    // alone and the cursor marked overrun.
    BYTE* bytes = cursor.TakeForWrite(kSaveFormSize);
    if (!bytes)
        return;
    RecordWriter out(bytes);
    const DWORD status = m_status < 0 || m_status > kPersonNpc ? 10u : static_cast<DWORD>(m_status);
    // Each value is masked to its width before shifting, so one that is too large loses its upper
    // bits and does not spill into its neighbour: a health of 17 is saved as 1.
    const DWORD packed = (static_cast<DWORD>(m_personality) & 0xF) | (static_cast<DWORD>(m_health) & 0xF) << 4
        | (static_cast<DWORD>(m_lifespan) & 0xF) << 8 | (static_cast<DWORD>(m_tacticCooldown) & 0xFF) << 12
        | status << 20 | (static_cast<DWORD>(m_ambition) & 0xF) << 24
        | (static_cast<DWORD>(m_righteousness) & 0xF) << 28;
    out.UInt32(m_flags);
    out.UInt32(packed);
    out.UInt16(static_cast<DWORD>(m_familyNameId));
    out.UInt16(static_cast<DWORD>(m_givenNameId));
    out.UInt16(static_cast<DWORD>(m_courtesyNameId));
    out.UInt16(static_cast<DWORD>(m_fourthNameId));
    out.UInt16(static_cast<DWORD>(m_personNumber));
    out.UInt16(static_cast<DWORD>(m_faceNumber));
    // A family or parent of -1 is written as 0xFFFF, which lies above the loader's limits and
    // returns as -1.
    out.UInt16(static_cast<DWORD>(m_familyId));
    out.UInt16(static_cast<DWORD>(m_parentIndex));
    // The map-object id of the unit: a facility's id for its garrison, as the
    // loader reads it back.
    const int unitId = m_unit ? m_unit->GetId() : -1;
    // An id outside the map-object range is written as 0xFFFF, the loader's sign for no unit.
    out.UInt16(unitId >= 0 && unitId < kMapObjectEnd ? static_cast<DWORD>(unitId) : 0xFFFF);
    for (WORD p : m_proficiency)
        out.UInt16(p);
    out.Byte(static_cast<DWORD>(m_appearanceYear));
    out.Byte(static_cast<DWORD>(m_birthYear));
    out.Byte(static_cast<DWORD>(m_baseAbility[kAbilityWar]));
    out.Byte(static_cast<DWORD>(m_baseAbility[kAbilityIntelligence]));
    out.Byte(static_cast<DWORD>(m_baseAbility[kAbilityPolitics]));
    out.Byte(static_cast<DWORD>(m_baseAbility[kAbilityLeadership]));
    out.Byte(static_cast<DWORD>(m_compatibility));
    out.Byte(static_cast<DWORD>(m_serviceStartYear));
    out.Byte(m_shakui < 0 ? 0xFFu : static_cast<DWORD>(m_shakui));
    const int homeIndex = m_homeCorps ? m_homeCorps->GetIndex() : -1;
    // A home corps whose index is outside the force table is saved like none at all.
    out.Byte(homeIndex >= 0 && homeIndex < kForceCount ? static_cast<DWORD>(homeIndex) : 0xFFu);
    out.Byte(m_assignedTactic < 0 ? 0xFFu : static_cast<DWORD>(m_assignedTactic));
    out.Byte(static_cast<DWORD>(m_surnameGroup));
    out.Bytes(m_loyalty, kForceSlots);
    m_heihou.Write(out);
}

bool CPersonData::LoadRegisteredBlock(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return false;
    // The whole block is taken at once (a body that ends inside it changes
    // nothing) and copied straight into the fields, each ended by a zero.
    const BYTE* bytes = cursor.TakeForRead(3 * kNameSize + kFourthNameSize + kBiographySize);
    if (!bytes)
        return false;
    // Copies one field and moves bytes on by its full size, so the calls below must follow the
    // block's order; after the fourth name bytes points at the biography. The last byte is forced
    // to zero in case the stored field was full.
    auto copy = [&bytes](char* field, int size) {
        std::memcpy(field, bytes, static_cast<size_t>(size));
        field[size - 1] = 0;
        bytes += size;
    };
    copy(m_familyName, kNameSize);
    copy(m_givenName, kNameSize);
    copy(m_courtesyName, kNameSize);
    // The store entry is the person index less 700, so 712 uses entry 12. The index must therefore
    // be set before this block is loaded, which LoadState does.
    copy(m_fourthName, kFourthNameSize);
    // The store takes at most the field's length less one.
    GetBiographyStore().SetText(GetPersonIndex() - kRegisteredFirst, reinterpret_cast<const char*>(bytes));
    return true;
}

void CPersonData::SaveRegisteredBlock(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    // Fields go out at full size in the order LoadRegisteredBlock reads them.
    WriteBytes(cursor, m_familyName, kNameSize);
    WriteBytes(cursor, m_givenName, kNameSize);
    WriteBytes(cursor, m_courtesyName, kNameSize);
    WriteBytes(cursor, m_fourthName, kFourthNameSize);
    char biography[kBiographySize] = {};
    // At most one byte less than the buffer is copied into zeroed memory, so the text stays
    // terminated and the rest of the block is written as zeros.
    std::strncpy(biography, GetBiographyStore().GetText(GetPersonIndex() - kRegisteredFirst), kBiographySize - 1);
    WriteBytes(cursor, biography, kBiographySize);
}

// --- the biography store -----------------------------------------------------

void CBiographyStore::Reset()
{
    std::memset(m_texts, 0, sizeof(m_texts));
}

const char* CBiographyStore::GetText(int number) const
{
    // An entry outside the store reads as an empty text, never null. Otherwise the pointer leads
    // into the store itself, so its text changes with the next SetText for that number.
    return number >= 0 && number < kCount ? m_texts[number] : "";
}

void CBiographyStore::SetText(int number, const char* text)
{
    if (number < 0 || number >= kCount)
        return;
    // Cleared first, so nothing of a longer earlier text remains and the terminator is in place.
    // The new text must not be the pointer GetText returned for this same entry, as it would be
    // wiped before the copy. A null text just empties the entry.
    std::memset(m_texts[number], 0, CPersonData::kBiographySize);
    if (text)
        std::memcpy(m_texts[number], text, strnlen(text, CPersonData::kBiographySize - 1));
}

CBiographyStore& GetBiographyStore()
{
    // Created on the first call and shared by all callers from then on.
    static CBiographyStore store;
    return store;
}

namespace {
// The mode is asked for through a function set from outside, so the record code needs no knowledge
// of where it is kept.
GameModeSource g_gameMode = nullptr;
}

void SetGameModeSource(GameModeSource source)
{
    g_gameMode = source;
}
int GetCurrentGameMode()
{
    // Until a source is set the mode is 0, and the age limits of IsOfServiceAge and IsNotTooOld
    // apply.
    return g_gameMode ? g_gameMode() : 0;
}
