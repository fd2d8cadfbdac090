/*
 * Moves a user-made officer between three forms: the record in memory, a fixed byte layout and a
 * person of the running world. ReadRecord and WriteRecord walk the same fields in the same order,
 * so a change to one needs the matching change in the other. ImportFile checks the file, resets
 * the record to its slot and then reads into it; ExportFile wraps WriteRecord in a magic number
 * and a padding byte. CopyToWorld carries the finished record into the world person 700 places
 * further on.
 */
#include "world/records/TourokuPersonData.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/FileSystem.h"
#include "world/records/ByteCursor.h"
#include "world/store/FileNames.h"
#include "world/store/PersonTable.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreFileIo.h"

IMPLEMENT_DYNAMIC(CTourokuPersonData, CPersonData)

namespace {

constexpr int kRegisteredFirst = 700;

// A text field of the record: size raw bytes, the last one read as the
// terminator so that an unterminated field cannot run on.
void ReadText(ByteCursor& cursor, char* text, int size)
{
    ReadBytes(cursor, text, size);
    text[size - 1] = 0;
}

void WriteText(ByteCursor& cursor, const char* text, int size)
{
    // The field is written whole and always ends with a NUL inside it.
    char field[CPersonData::kBiographySize] = {};
    // A size above the buffer is written at the buffer's length, so kBiographySize has to remain
    // the largest text field or the record layout shifts.
    const size_t room = static_cast<size_t>(size) <= sizeof field ? static_cast<size_t>(size) : sizeof field;
    // Copying at most room - 1 characters leaves a zero from the initialiser behind the text. The
    // test on room keeps room - 1 from wrapping round to a huge count.
    if (room > 0)
        std::memcpy(field, text, strnlen(text, room - 1));
    WriteBytes(cursor, field, static_cast<int>(room));
}

int ReadPersonIndex(ByteCursor& cursor)
{
    const int value = ReadUInt16(cursor);
    // 849 is the last index kept; 850 and above, including the 65535 that WritePersonIndex stores
    // for none, come back as -1.
    return value >= CTourokuPersonData::kFirstForeignIndex ? -1 : value;
}

void WritePersonIndex(ByteCursor& cursor, int index)
{
    WriteUInt16(
        cursor, index >= 0 && index < CTourokuPersonData::kFirstForeignIndex ? static_cast<DWORD>(index) : 0xFFFFu);
}

} // namespace

CTourokuPersonData::CTourokuPersonData()
{
    // The base constructor ran the base Clear; this one sets the own fields.
    CTourokuPersonData::Clear();
}

BOOL CTourokuPersonData::IsValid() const
{
    return GetKind() == kGameDataTourokuPerson && GetIndex() != -1 && !IsDormant();
}

void CTourokuPersonData::Clear()
{
    CPersonData::Clear();
    SetKind(kGameDataTourokuPerson);
    m_originClass = 0;
    m_modelPerson = -1;
    std::memset(m_biography, 0, sizeof(m_biography));
}

CString CTourokuPersonData::GetBiography() const
{
    return CString(m_biography);
}

void CTourokuPersonData::CopyFrom(const CPersonData& other)
{
    if (&other == this)
        return;
    // Kind and index are put back after the base copy, so the record keeps its own slot whatever
    // the base takes from the source.
    const int kind = GetKind();
    const int index = GetIndex();
    CPersonData::CopyFrom(other);
    SetKind(kind);
    SetIndex(index);
    // A source of another kind has none of the three fields below, and this record's old values
    // stay.
    if (other.GetKind() != kGameDataTourokuPerson)
        return;
    if (const auto* registered = dynamic_cast<const CTourokuPersonData*>(&other)) {
        m_originClass = registered->m_originClass;
        m_modelPerson = registered->m_modelPerson;
        std::memcpy(m_biography, registered->m_biography, sizeof(m_biography));
    }
}

void CTourokuPersonData::ResetToIndex(int index)
{
    // Clear has to come first, as it would wipe the numbers set below. Slot 5 gets person number
    // 805, face number 691 and name ids 705.
    Clear();
    SetIndex(index);
    SetPersonNumber(index + 800);
    SetFaceNumber(index + 686);
    SetFamilyNameId(index + kRegisteredFirst);
    SetGivenNameId(index + kRegisteredFirst);
    SetCourtesyNameId(index + kRegisteredFirst);
    SetFourthNameId(index + kRegisteredFirst);
}

CPersonData* CTourokuPersonData::GetPersonData() const
{
    return GetIndex() == -1 ? nullptr : GetPersonByIndex(GetPersonIndex());
}

void CTourokuPersonData::CopyToWorld() const
{
    CPersonData* person = GetPersonData();
    if (!person)
        return;
    // The world person's identity is saved here because the source is a registered person with a
    // kind and a 0-based index of its own.
    const int kind = person->GetKind();
    const int index = person->GetIndex();
    person->CopyFrom(*this);
    person->SetKind(kind);
    person->SetIndex(index);
    // The world persons 700..799 answer their biography from the store.
    GetBiographyStore().SetText(GetIndex(), m_biography);
}

void CTourokuPersonData::SetOriginClass(int a, int b)
{
    // Both answers split at 10, and the first also at 6: (11, 10) gives 1, (11, 11) gives 0, (6,
    // 10) gives 2 and (10, 11) gives 3. With a first answer of 5 or less the second does not
    // matter.
    if (a > 10)
        m_originClass = b <= 10 ? 1 : 0;
    else if (a >= 6)
        m_originClass = b <= 10 ? 2 : 3;
    else
        m_originClass = 4;
}

void CTourokuPersonData::SetModelPerson(int index)
{
    m_modelPerson = index >= 0 && index < kFirstForeignIndex ? index : -1;
}

void CTourokuPersonData::SetBiography(const char* text)
{
    // Clearing the whole field ends the text even when strncpy fills all but the last byte, and
    // leaves no tail of a longer earlier text. The argument must not point into this same field,
    // which is wiped before the copy.
    std::memset(m_biography, 0, sizeof(m_biography));
    if (text)
        std::strncpy(m_biography, text, sizeof(m_biography) - 1);
}

bool CTourokuPersonData::ReadRecord(ByteCursor& cursor, int index)
{
    // The length is checked before the first field is set, so a short buffer cannot leave a
    // half-read record.
    if (cursor.IsNull() || cursor.Remaining() < static_cast<size_t>(kRecordSize))
        return false;
    SetKind(kGameDataTourokuPerson);
    SetIndex(index);
    SetPersonNumber(ReadUInt16(cursor));
    SetFaceNumber(ReadUInt16(cursor));
    SetParentIndex(ReadPersonIndex(cursor));
    m_modelPerson = ReadPersonIndex(cursor);
    for (int g = 0; g < kTacticGroups; ++g)
        SetHeihouProficiency(g, ReadUInt16(cursor));
    // The byte counts years from 130: 50 means 180, and the range ends at 385.
    SetBirthYear(ReadByte(cursor) + 130);
    // Naming the abilities here ties the file order to the names, not to the numbers behind the
    // constants.
    static constexpr int kAbilityOrder[4] = {kAbilityWar, kAbilityIntelligence, kAbilityPolitics, kAbilityLeadership};
    for (int ability : kAbilityOrder) {
        const int value = ReadByte(cursor);
        // One byte fills both the base and the current value. WriteRecord stores the base, so a
        // current value that differs is lost on the way through a file.
        SetBaseAbility(ability, value);
        SetAbility(ability, value);
    }
    SetFemale(ReadByte(cursor) == 1);
    m_originClass = ReadByte(cursor);
    SetPersonality(ReadByte(cursor));
    SetRighteousness(ReadByte(cursor));
    SetAmbition(ReadByte(cursor));
    SetLifespan(ReadByte(cursor));
    const int status = ReadByte(cursor);
    // Status bytes 0 to 9 are taken as they are; 10 and above, 255 included, become dormant.
    SetStatusValue(status >= 10 ? kPersonDormant : status);
    for (int g = 0; g < kTacticGroups; ++g)
        SetHeihouGroupMastered(g, ReadByte(cursor) == 1);
    BYTE learned[kTacticSetBytes];
    ReadBytes(cursor, learned, kTacticSetBytes);
    // Tactics are packed low bit first: tactic 10 is bit 2 of byte 1. WriteRecord packs them the
    // same way.
    for (int t = 0; t < kTacticCount; ++t)
        SetLearnedHeihou(t, (learned[t / 8] >> (t % 8)) & 1);
    // One buffer serves all four names, so kFourthNameSize must not fall below kNameSize.
    char name[kFourthNameSize];
    ReadText(cursor, name, kNameSize);
    SetFamilyName(name);
    ReadText(cursor, name, kNameSize);
    SetGivenName(name);
    ReadText(cursor, name, kNameSize);
    SetCourtesyName(name);
    ReadText(cursor, name, kFourthNameSize);
    SetFourthName(name);
    ReadText(cursor, m_biography, kBiographySize);
    // The record has no field for the appearance, so it is set here, once the birth year is in
    // place.
    SetAppearanceFromBirth();
    return true;
}

void CTourokuPersonData::WriteRecord(ByteCursor& cursor) const
{
    if (cursor.IsNull())
        return;
    WriteUInt16(cursor, static_cast<DWORD>(GetPersonNumber()));
    WriteUInt16(cursor, static_cast<DWORD>(GetFaceNumber()));
    WritePersonIndex(cursor, GetParentIndex());
    WritePersonIndex(cursor, m_modelPerson);
    for (int g = 0; g < kTacticGroups; ++g)
        WriteUInt16(cursor, static_cast<DWORD>(GetHeihouProficiency(g)));
    // Years from 130 to 385 fit the single byte; others do not survive a round trip.
    WriteByte(cursor, static_cast<DWORD>(GetBirthYear() - 130));
    WriteByte(cursor, static_cast<DWORD>(GetBaseAbility(kAbilityWar)));
    WriteByte(cursor, static_cast<DWORD>(GetBaseAbility(kAbilityIntelligence)));
    WriteByte(cursor, static_cast<DWORD>(GetBaseAbility(kAbilityPolitics)));
    WriteByte(cursor, static_cast<DWORD>(GetBaseAbility(kAbilityLeadership)));
    WriteByte(cursor, IsFemale() ? 1u : 0u);
    WriteByte(cursor, static_cast<DWORD>(m_originClass));
    WriteByte(cursor, static_cast<DWORD>(GetPersonality()));
    WriteByte(cursor, static_cast<DWORD>(GetRighteousness()));
    WriteByte(cursor, static_cast<DWORD>(GetAmbition()));
    WriteByte(cursor, static_cast<DWORD>(GetLifespan()));
    WriteByte(cursor, static_cast<DWORD>(GetStatus())); // -1 is written as 255 and read back as -1
    for (int g = 0; g < kTacticGroups; ++g)
        WriteByte(cursor, IsHeihouGroupMastered(g) ? 1u : 0u);
    BYTE learned[kTacticSetBytes] = {};
    for (int t = 0; t < kTacticCount; ++t)
        if (HasLearnedHeihou(t))
            learned[t / 8] = static_cast<BYTE>(learned[t / 8] | (1u << (t % 8)));
    WriteBytes(cursor, learned, kTacticSetBytes);
    WriteText(cursor, GetFamilyName(), kNameSize);
    WriteText(cursor, GetGivenName(), kNameSize);
    WriteText(cursor, GetCourtesyName(), kNameSize);
    WriteText(cursor, GetFourthName(), kFourthNameSize);
    WriteText(cursor, m_biography, kBiographySize);
}

int CTourokuPersonData::ImportFile(const char* path, bool copyToWorld, int index)
{
    // An export file is 236 bytes; anything much larger is not one.
    constexpr size_t kLargestImportFile = 64 * 1024;
    std::vector<BYTE> bytes;
    if (!ReadWholeStoreFile(path, bytes, kLargestImportFile) || bytes.size() < static_cast<size_t>(kExportFileSize))
        return 0;
    ByteCursor cursor(static_cast<const void*>(bytes.data()), bytes.size());
    if (ReadUInt32(cursor) != kExportMagic)
        return 0;
    if (index == -1)
        index = GetIndex();
    // Slots run from 0 to 99. A record without an index of its own still has -1 here and is
    // refused, before anything has been changed.
    if (index < 0 || index >= 100)
        return 0;
    // ReadRecord sets no name ids, so this reset supplies those of the slot. The person and face
    // numbers it sets are then replaced by the ones in the file.
    ResetToIndex(index);
    if (!ReadRecord(cursor, index))
        return 0;
    if (copyToWorld)
        CopyToWorld();
    return 1;
}

bool CTourokuPersonData::GetExportPath(char* out, size_t size) const
{
    if (!out || size == 0)
        return false;
    out[0] = 0;
    char name[kPathBufferSize];
    std::snprintf(name, sizeof(name), "%s%s.R7P", GetFamilyName(), GetGivenName());
    char folder[kPathBufferSize];
    return GetRegisteredPersonsFolder(folder, sizeof(folder)) && BuildPathInFolder(folder, name, out, size);
}

int CTourokuPersonData::ExportFile() const
{
    char path[kPathBufferSize];
    if (!GetExportPath(path, sizeof(path)))
        return 0;
    // The free space must exceed the 236 bytes of the file; exactly 236 is refused.
    if (GetPathFreeSpace(path) <= static_cast<DWORD>(kExportFileSize)) {
        ShowStoreNarration(kMessageExportDiskFull, kDiskFullPicture);
        return 0;
    }
    BYTE bytes[kExportFileSize] = {};
    ByteCursor cursor(static_cast<void*>(bytes), sizeof(bytes));
    WriteUInt32(cursor, kExportMagic);
    WriteRecord(cursor);
    WriteByte(cursor, 0);
    // Magic, record and padding fill the buffer exactly: 4 + 231 + 1 = 236. A record that outgrew
    // it stops here, before the disk is touched.
    if (cursor.Overrun())
        return 0;
    return WriteFileAtomically(StorePosixPath(path), bytes, sizeof(bytes)) ? 1 : 0;
}

int PersonalityFromAnswers(int a, int b)
{
    // The first answer splits above 2, the second above 4: (3, 4) gives 2, (3, 5) gives 1, (2, 5)
    // gives 0 and (2, 4) gives 3.
    if (a > 2)
        return b < 5 ? 2 : 1;
    return b > 4 ? 0 : 3;
}

void SetPersonalityFrom(CPersonData& person, int a, int b)
{
    person.SetPersonality(PersonalityFromAnswers(a, b));
}
