/*
 * Keeps one item: its descriptive values, its granted tactic, and whether it is dormant, lies at a
 * place or is held by a person. Three stored forms (scenario, save and registered) carry different
 * selections of these fields, and a separate block carries the texts of a user item; each reader
 * must follow its writer byte for byte. The holder is a pointer in memory but an index when
 * stored. GiveTo and GiveToPerson move the item and keep its holder, state and location in step
 * with the persons' item lists, which the reading methods do not touch.
 */
#include "world/records/ItemData.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "world/records/ByteCursor.h"
#include "world/records/HeihouData.h"
#include "world/records/RecordFields.h"
#include "world/records/ReferenceLinks.h"
#include "world/store/ReferenceTables.h"

IMPLEMENT_DYNAMIC(CItemData, CGameData)

namespace {

const char* const kKindNames[]
    = {"名馬", "武器", "兵書", "政書", "史書", "經書", "論文", "地圖", "醫書", "奇書", "玉璽", "寶物", "裝飾"};
const char* const kClassNames[] = {"統率", "武力", "智力", "政治"};
const char* const kSpecialTexts[] = {"安然撤退", "信望+100"};

constexpr int kParamCount = 20;
constexpr DWORD kFirstLabel = 1632;
constexpr DWORD kFirstNameMessage = 1392;
constexpr DWORD kFirstDescriptionMessage = 7641;
constexpr int kScenarioItemCount = 100;
// Location ids below 250 are places: 0..49 cities and 50..249 buildings, as GetParam splits them.
constexpr int kFirstUnitMapId = 250;

// One entry per parameter, in order. GetParamInfo indexes it directly, so a raised kParamCount
// without a new word here would give 0 for the added parameter.
const WORD kDisplayWords[kParamCount]
    = {259, 524, 15, 259, 258, 516, 516, 520, 258, 258, 258, 516, 259, 520, 257, 259, 522, 524, 524, 524};

// Turns stored numbers above 40 into -1. A missing tactic is written as -1 cut to the field's
// width, so it arrives as 255 from a byte or 65535 from a word, and both come back as -1.
int TacticFromStored(DWORD value)
{
    return value <= 40 ? static_cast<int>(value) : -1;
}
// The same for places: 255 and 65535 both lie above the limit of 250 and become -1.
int LocationFromStored(DWORD value)
{
    return value < kFirstUnitMapId ? static_cast<int>(value) : -1;
}

} // namespace

BOOL CItemData::IsValid() const
{
    return GetKind() == kGameDataItem && GetIndex() != -1 && !IsDormant();
}

void CItemData::Clear()
{
    CGameData::Clear();
    SetKind(kGameDataItem);
    std::memset(m_name, 0, sizeof m_name);
    std::memset(m_secondText, 0, sizeof m_secondText);
    m_valueA = m_valueB = m_kind = m_valueC = m_worth = m_bonus = 0;
    // Tactic 0 and place 0 are real, so -1 stands for none in both fields.
    m_grantedHeihou = -1;
    m_state = kStateDormant;
    m_location = -1;
    m_holder = nullptr;
}

int CItemData::GetParam(int paramId)
{
    const int index = GetIndex();
    const int holderIndex = GetPersonIndexOf(m_holder);
    switch (paramId) {
    case 0:
        return index;
    case 1:
    case 17:
        // The reversed index, so the lowest index gives the highest number. The other subtractions
        // below do the same for their fields, and where a value can be missing it stays -1.
        return kItemCount - index;
    case 2:
        return -1;
    case 3:
        return m_valueC;
    case 4:
        return m_kind;
    case 5:
        // Kinds 0..12 become 13..1; the 13 is the length of kKindNames.
        return 13 - m_kind;
    case 6:
        // Class 0 gives 4 and class 3 gives 1. A kind without a class answers -1, not the 5 that
        // the subtraction would make of it.
        return GetItemClass() < 0 ? -1 : 4 - GetItemClass();
    case 7:
        return GetItemSpecial() < 0 ? -1 : 2 - GetItemSpecial();
    case 8:
        return m_worth;
    case 9:
        return m_bonus;
    case 10:
        return m_grantedHeihou;
    case 11:
    case 19:
        return m_grantedHeihou < 0 ? -1 : kHeihouCount - m_grantedHeihou;
    case 12:
        return holderIndex;
    case 13:
    case 18:
        return holderIndex < 0 ? -1 : kPersonCount - holderIndex;
    case 14:
        return 3 - m_state;
    case 15:
        return m_location;
    case 16:
        // The holder is asked first because a held item has location -1. Otherwise the place's
        // typed id is turned into a message number: location 60 is building 10, as buildings start
        // at 50.
        if (IsHeldByActivePerson())
            return GetReferenceLinks().GetPersonRecord(m_holder)->GetParam(14);
        if (m_location >= 0 && m_location < 50)
            return static_cast<int>(ConvertMessageId(MakeTypedGameDataId(kGameDataCity, m_location)));
        if (m_location >= 50 && m_location < kFirstUnitMapId)
            return static_cast<int>(ConvertMessageId(MakeTypedGameDataId(kGameDataBuilding, m_location - 50)));
        return -1;
    default:
        return 0;
    }
}

BOOL CItemData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    IReferenceLinks& links = GetReferenceLinks();
    CHeihouData* tactic = GetHeihou();
    // A missing tactic must not be dereferenced, so its name falls back to an empty text for
    // parameters 10, 11 and 19.
    const char* tacticName = tactic ? tactic->GetName() : "";
    switch (paramId) {
    case 1:
        text = m_name;
        break;
    case 2:
        text = m_secondText;
        break;
    case 4:
    case 5:
        text = GetItemKindName();
        break;
    case 6:
        text = GetItemClassName();
        break;
    case 7:
        text = GetItemSpecialText();
        break;
    case 10:
    case 11:
        text = tacticName;
        break;
    case 12:
    case 13:
        if (IsPersonValid(m_holder))
            text = links.GetPersonFullName(m_holder);
        break;
    case 16:
        // The same order as in GetParam, so number and text speak of the same place. With neither
        // an active holder nor a location the text stays empty.
        if (IsHeldByActivePerson())
            links.GetPersonRecord(m_holder)->GetParamText(14, text);
        else if (m_location >= 0)
            text = links.GetRegionalBuildingName(m_location);
        break;
    case 17:
        text = ColourName(kColourThingName, m_name);
        break;
    case 18:
        text = ColourName(kColourPersonName, IsPersonValid(m_holder) ? links.GetPersonFullName(m_holder) : CString());
        break;
    case 19:
        text = ColourName(kColourThingName, tacticName);
        break;
    default:
        // Parameters without a text of their own, such as worth and bonus, are formatted from the
        // number GetParam gives.
        return FormatParamValueText(*this, paramId, text);
    }
    return text.GetLength();
}

ParamInfo& CItemData::GetParamInfo(int paramId, ParamInfo& info)
{
    // Ids outside the table go to the base class, which also keeps the array access below in
    // range.
    if (paramId < 0 || paramId >= kParamCount)
        return CGameData::GetParamInfo(paramId, info);
    info = MakeParamInfo(paramId, kFirstLabel + static_cast<DWORD>(paramId), kDisplayWords[paramId]);
    return info;
}

void CItemData::ReadHolderIndex(ByteCursor& cursor)
{
    const WORD index = ReadUInt16(cursor);
    // The index becomes a pointer at once, so the person lookup must already be able to answer
    // when items are read. Only this side of the link is set; the person's item list is left
    // alone.
    m_holder = index == 0xFFFF ? nullptr : GetReferenceLinks().GetPersonByIndex(index);
}

DWORD CItemData::HolderIndexWord() const
{
    // The reverse of ReadHolderIndex: no index is stored as 0xFFFF, which reads back as no holder.
    const int index = GetPersonIndexOf(m_holder);
    return index < 0 ? 0xFFFFu : static_cast<DWORD>(index);
}

void CItemData::ReadScenario(ByteCursor& cursor, int index)
{
    SetKind(kGameDataItem);
    ReadUInt16(cursor); // the record's own number; the table position rules
    // The index must be set before the texts are fetched, because GetTypedId is passed to the
    // message lookup.
    SetIndex(index);
    m_valueA = ReadUInt16(cursor);
    m_valueB = ReadUInt16(cursor);
    // Only items 0..99 take their texts from the messages; the others keep the name and second
    // text they already have.
    if (index >= 0 && index < kScenarioItemCount) {
        CString text;
        GetRecordText(text, GetTypedId(), kFirstNameMessage, kGameDataItem, 2);
        SetName(text);
        GetRecordText(text, GetTypedId(), kFirstNameMessage + 1, kGameDataItem, 2);
        SetSecondText(text);
    }
    m_valueC = ReadUInt16(cursor);
    m_kind = ReadUInt16(cursor);
    m_worth = ReadUInt16(cursor);
    m_bonus = ReadUInt16(cursor);
    m_grantedHeihou = TacticFromStored(ReadUInt16(cursor));
    ReadHolderIndex(cursor);
    m_state = ReadUInt16(cursor);
    m_location = LocationFromStored(ReadUInt16(cursor));
}

void CItemData::WriteScenario(ByteCursor& cursor) const
{
    WriteUInt16(cursor, static_cast<DWORD>(GetIndex()));
    // The order must match ReadScenario, with the index word in front and holder, state and
    // location after these seven.
    for (int value : {m_valueA, m_valueB, m_valueC, m_kind, m_worth, m_bonus, m_grantedHeihou})
        WriteUInt16(cursor, static_cast<DWORD>(value));
    WriteUInt16(cursor, HolderIndexWord());
    WriteUInt16(cursor, static_cast<DWORD>(m_state));
    WriteUInt16(cursor, static_cast<DWORD>(m_location));
}

// Reads the 10 bytes of the save form. Index, name and second text are not among them, so the
// record must have them from elsewhere.
void CItemData::ReadSave(ByteCursor& cursor)
{
    ReadHolderIndex(cursor);
    const WORD packed = ReadUInt16(cursor);
    // Kind fills bits 0..3, bonus bits 4..7 and state bits 8..9. For example 0x235 gives kind 5,
    // bonus 3 and state 2.
    m_kind = packed & 0xF;
    m_bonus = (packed >> 4) & 0xF;
    m_state = (packed >> 8) & 0x3;
    m_valueA = ReadByte(cursor);
    m_valueB = ReadByte(cursor);
    m_valueC = ReadByte(cursor);
    m_worth = ReadByte(cursor);
    m_grantedHeihou = TacticFromStored(ReadByte(cursor));
    m_location = LocationFromStored(ReadByte(cursor));
}

void CItemData::WriteSave(ByteCursor& cursor) const
{
    WriteUInt16(cursor, HolderIndexWord());
    // Kind and bonus have four bits each, so both must lie in 0..15 to come back unchanged.
    const DWORD packed = (static_cast<DWORD>(m_kind) & 0xF) | ((static_cast<DWORD>(m_bonus) & 0xF) << 4)
        | (static_cast<DWORD>(m_state) << 8);
    WriteUInt16(cursor, packed);
    // Each value gets a single byte, so the first four must lie in 0..255. A tactic or location of
    // -1 becomes 255, which the reader turns back into -1.
    for (int value : {m_valueA, m_valueB, m_valueC, m_worth, m_grantedHeihou, m_location})
        WriteByte(cursor, static_cast<DWORD>(value));
}

void CItemData::ReadUserItemBlock(ByteCursor& cursor, int index)
{
    SetIndex(index);
    ReadTextField(cursor, m_name, kNameSize);
    // Steps over the single zero byte that the writer puts between the two names.
    cursor.Skip(1);
    ReadTextField(cursor, m_secondText, kSecondTextSize);
    char text[kUserItemTextSize];
    ReadBytes(cursor, text, kUserItemTextSize);
    // The last byte is made zero so that the text is ended before it is passed on as a string. The
    // text is stored under the item's index and not in the record.
    text[kUserItemTextSize - 1] = 0;
    SetUserItemText(index, text);
}

void CItemData::WriteUserItemBlock(ByteCursor& cursor) const
{
    WriteBytes(cursor, m_name, kNameSize);
    WriteByte(cursor, 0);
    WriteBytes(cursor, m_secondText, kSecondTextSize);
    // The zeroed buffer pads a short text to the full field, and the minimum below cuts a long
    // one.
    char text[kUserItemTextSize] = {};
    const CString stored = GetUserItemText(GetIndex());
    std::memcpy(text, stored.GetString(), std::min<size_t>(stored.GetLength(), kUserItemTextSize));
    WriteBytes(cursor, text, kUserItemTextSize);
}

// Reads the registered form, which has no place for m_valueA and m_valueB; both keep what they
// held before. Unlike in the save form, kind, bonus and state each have a byte of their own.
void CItemData::ReadRegistered(ByteCursor& cursor, int index)
{
    SetKind(kGameDataItem);
    SetIndex(index);
    ReadHolderIndex(cursor);
    m_state = ReadByte(cursor);
    m_valueC = ReadByte(cursor);
    m_kind = ReadByte(cursor);
    m_worth = ReadByte(cursor);
    m_bonus = ReadByte(cursor);
    m_grantedHeihou = TacticFromStored(ReadByte(cursor));
    m_location = LocationFromStored(ReadByte(cursor));
    ReadTextField(cursor, m_name, kNameSize);
    ReadTextField(cursor, m_secondText, kSecondTextSize);
    // The extra byte stays zero, so even a text that fills the whole field is ended.
    char text[kUserItemTextSize + 1] = {};
    ReadBytes(cursor, text, kUserItemTextSize);
    SetUserItemText(index, text);
}

void CItemData::WriteRegistered(ByteCursor& cursor) const
{
    WriteUInt16(cursor, HolderIndexWord());
    // A byte each, in the order ReadRegistered takes them; this differs from the order in the
    // scenario and save forms.
    for (int value : {m_state, m_valueC, m_kind, m_worth, m_bonus, m_grantedHeihou, m_location})
        WriteByte(cursor, static_cast<DWORD>(value));
    WriteBytes(cursor, m_name, kNameSize);
    WriteBytes(cursor, m_secondText, kSecondTextSize);
    char text[kUserItemTextSize] = {};
    const CString stored = GetUserItemText(GetIndex());
    std::memcpy(text, stored.GetString(), std::min<size_t>(stored.GetLength(), kUserItemTextSize));
    WriteBytes(cursor, text, kUserItemTextSize);
}

void CItemData::SetName(const char* name)
{
    StoreTextField(m_name, kNameSize, name);
}
void CItemData::SetSecondText(const char* text)
{
    StoreTextField(m_secondText, kSecondTextSize, text);
}

CString CItemData::GetDescriptionText() const
{
    const int index = GetIndex();
    // User items have their text in the separate store that the two user readers fill; the others
    // take it from the messages. A record with index -1 answers an empty text.
    if (index >= kFirstUserItem)
        return GetUserItemText(index);
    CString text;
    GetRecordText(text, GetTypedId(), kFirstDescriptionMessage, kGameDataItem, 1);
    return index >= 0 ? text : CString();
}

const char* CItemData::GetItemKindName() const
{
    return m_kind >= 0 && m_kind < static_cast<int>(std::size(kKindNames)) ? kKindNames[m_kind] : "";
}

CHeihouData* CItemData::GetHeihou() const
{
    return GetHeihouByIndex(m_grantedHeihou);
}

CChiikiBuildingData* CItemData::GetLocation() const
{
    return m_location >= 0 ? GetReferenceLinks().GetRegionalBuildingByMapId(m_location) : nullptr;
}

bool CItemData::IsHeldByActivePerson() const
{
    if (m_state != kStateHeld || !IsPersonValid(m_holder))
        return false;
    // Being held is not enough: the holder's status must also be 0..5, or parameter 16 goes by the
    // location instead.
    const int status = GetReferenceLinks().GetPersonStatus(m_holder);
    return status >= 0 && status <= 5;
}

int CItemData::GetItemClass() const
{
    // Picks the entry of kClassNames that a kind belongs to: kind 2 (兵書) gives class 0 (統率) and
    // kind 9 (奇書) class 2 (智力). Kinds not listed give -1, which callers must check before using it
    // as an array position.
    switch (m_kind) {
    case 1:
        return 1;
    case 2:
        return 0;
    case 3:
    case 4:
    case 6:
        return 3;
    case 5:
    case 9:
        return 2;
    default:
        return -1;
    }
}

const char* CItemData::GetItemClassName() const
{
    const int itemClass = GetItemClass();
    return itemClass >= 0 ? kClassNames[itemClass] : "";
}

int CItemData::GetItemSpecial() const
{
    // Only kinds 0 and 10 have a special text, at positions 0 and 1 of kSpecialTexts.
    switch (m_kind) {
    case 0:
        return 0;
    case 10:
        return 1;
    default:
        return -1;
    }
}

const char* CItemData::GetItemSpecialText() const
{
    const int special = GetItemSpecial();
    return special >= 0 ? kSpecialTexts[special] : "";
}

// Moves the item to a person, or puts it down when the person is not valid. The old holder is
// released first in both cases, even when he is also the new one. recalc decides whether his
// abilities are recomputed here and is passed on to PersonTakeItem.
void CItemData::GiveTo(CPersonData* person, BOOL recalc)
{
    IReferenceLinks& links = GetReferenceLinks();
    CPersonData* old = m_holder;
    const bool hadHolder = IsPersonValid(old);
    if (hadHolder) {
        links.RemoveItemFromPersonList(old, this);
        // The link is cut before the abilities are recomputed, so the item no longer names him as
        // its holder at that moment.
        m_holder = nullptr;
        if (recalc)
            links.RecomputePersonAbilities(old);
    }
    if (IsPersonValid(person)) {
        // A held item lies nowhere: without this an item handed over from a
        // place would be listed both at the place and with its holder.
        m_state = kStateHeld;
        m_location = -1;
        links.PersonTakeItem(person, this, recalc);
        m_holder = person;
        return;
    }
    // An item taken from someone is left at his base. Without a base, or when nobody held it, the
    // location stays as it was and only the state changes.
    if (hadHolder) {
        const int base = links.GetPersonBaseMapId(old);
        if (base >= 0)
            SetLocation(base);
    }
    m_holder = nullptr;
    m_state = kStateAtPlace;
}

// Unlike GiveTo, a person who is not valid changes nothing here, so this can never put an item
// down. Abilities are recomputed without asking the caller.
void CItemData::GiveToPerson(CPersonData* person)
{
    if (!IsPersonValid(person))
        return;
    IReferenceLinks& links = GetReferenceLinks();
    // The earlier holder gives it up: an item is in one person's list only.
    if (CPersonData* old = m_holder; IsPersonValid(old) && old != person) {
        // Runs only when the holder changes. As in GiveTo, list and pointer are both cleared
        // before the recomputation.
        links.RemoveItemFromPersonList(old, this);
        m_holder = nullptr;
        links.RecomputePersonAbilities(old);
    }
    m_state = kStateHeld;
    m_location = -1;
    links.PersonTakeItem(person, this, TRUE);
    m_holder = person;
}
