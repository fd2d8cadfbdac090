/*
 * Loads a building kind from its scenario form, writes it back, and answers the numbered parameter
 * queries about it. Much of what a record reports, such as type, orientation, special tactic and
 * note, is not stored but derived from its index, so the index must be set before those are asked
 * for. A parameter id runs through three methods that have to agree: GetParamInfo for label and
 * width, GetParam for the number and GetParamText for the text. Names and notes come from the
 * installed text service and are empty without one.
 */
#include "world/records/FixedBuildingData.h"

#include <cstring>

#include "world/records/ByteCursor.h"
#include "world/records/ChikeiData.h"
#include "world/records/EnumTexts.h"
#include "world/records/RecordParamText.h"

IMPLEMENT_DYNAMIC(CFixedBuildingData, CGameData)

CString GetRecordMessageText(DWORD number)
{
    IRecordTextService* service = GetRecordTextService();
    return service ? service->GetMessageText(number) : CString();
}

void CopyRecordMessageText(char* field, int size, DWORD number)
{
    CopyRecordMessageText(GetRecordTextService(), field, size, number);
}

void CopyRecordMessageText(IRecordTextService* service, char* field, int size, DWORD number)
{
    if (service)
        CopyRecordName(field, size, service->GetMessageText(number));
    else if (field && size > 0)
        std::memset(field, 0, static_cast<size_t>(size));
}

namespace {
// One run of parameter ids, first and last both included, that share a width and a display kind.
struct KindColumn {
    int first;
    int last;
    BYTE width;
    BYTE kind;
};

// A footprint side read from a scenario: a size no facility can have (0, or
// more than kMaxFootprint squares) reads as the default of one square, so
// that walking the covered squares stays bounded.
constexpr int kMaxFootprint = 16;
int ReadFootprint(ByteCursor& cursor)
{
    // The two bytes are consumed whether or not the value is kept, so the fields after it are
    // still read from the right place. 16 stays 16, while 0 and 17 both become 1.
    const int v = ReadUInt16(cursor);
    return v >= 1 && v <= kMaxFootprint ? v : 1;
}

// The runs cover ids 0 to 55 without gap or overlap, matching kParamCount. An id left out would
// get an empty ParamInfo.
const KindColumn kKindColumns[] = {
    {0, 0, 2, 1},
    {1, 1, 4, 2},
    {2, 2, 2, 1},
    {3, 5, 4, 1},
    {6, 8, 1, 1},
    {9, 9, 2, 1},
    {10, 10, 2, 1},
    {11, 51, 2, 2},
    {52, 52, 6, 0},
    {53, 53, 4, 2},
    {54, 54, 4, 2},
    {55, 55, 30, 0},
};
} // namespace

CFixedBuildingData::CFixedBuildingData() = default;

BOOL CFixedBuildingData::IsValid() const
{
    return GetKind() == kGameDataFixedBuilding && GetIndex() != -1 && !IsDormant() ? TRUE : FALSE;
}

void CFixedBuildingData::Clear()
{
    CGameData::Clear();
    // Set after the base class has cleared its part, because IsValid depends on this kind.
    SetKind(kGameDataFixedBuilding);
    std::memset(m_name, 0, sizeof(m_name));
    m_nameNumber = 0;
    m_value2 = 0;
    m_requiredLevel = 0;
    m_maxDurability = 0;
    m_value5 = 0;
    m_value8 = 0;
    m_value9 = 0;
    // One square, not zero, is the empty footprint, the same default ReadFootprint uses.
    m_width = 1;
    m_height = 1;
    m_tactic = -1;
    m_tactics.Clear();
}

int CFixedBuildingData::GetOrientation() const
{
    // Among the passes (2 to 5) and the paired barriers (10 to 15), even indexes run north-south
    // and odd ones east-west. Other kinds have no direction.
    switch (GetIndex()) {
    case 2:
    case 4:
    case 10:
    case 12:
    case 14:
        return 0;
    case 3:
    case 5:
    case 11:
    case 13:
    case 15:
        return 1;
    default:
        return 2;
    }
}

const char* CFixedBuildingData::GetOrientationName() const
{
    const int orientation = GetOrientation();
    // The leading :: is needed, since the member of the same name hides the free function.
    return orientation < 2 ? ::GetOrientationName(orientation) : "";
}

int CFixedBuildingData::GetSpecialTactic() const
{
    // Depends on the index alone and is separate from m_tactic, which the scenario supplies: 11
    // for passes, 9 for fort and castle, 10 for the tower.
    const int index = GetIndex();
    if (index >= 2 && index <= 5)
        return 11;
    if (index == 7 || index == 9)
        return 9;
    if (index == 8)
        return 10;
    return -1;
}

int CFixedBuildingData::GetSpecialNoteIndex() const
{
    switch (GetIndex()) {
    case 8:
        return 2;
    case 9:
        return 0;
    case 16:
        return 1;
    default:
        return -1;
    }
}

CString CFixedBuildingData::GetSpecialNote() const
{
    const int note = GetSpecialNoteIndex();
    // The note number is an offset from the first note message: index 8 has note 2, so message
    // 8412 + 2 = 8414.
    return note >= 0 ? GetRecordMessageText(kFirstNoteMessage + static_cast<DWORD>(note)) : CString();
}

const char* CFixedBuildingData::GetTypeName() const
{
    return GetFacilityTypeName(GetFacilityType());
}

const char* CFixedBuildingData::GetTypeShortText() const
{
    return GetFacilityNameSuffix(GetFacilityType());
}

void CFixedBuildingData::SetValues(int value2, int requiredLevel, int maxDurability, int value5, int value8, int value9)
{
    m_value2 = value2;
    m_requiredLevel = requiredLevel;
    m_maxDurability = maxDurability;
    m_value5 = value5;
    m_value8 = value8;
    m_value9 = value9;
}

void CFixedBuildingData::SetFootprint(int width, int height)
{
    m_width = width;
    m_height = height;
}

ParamInfo& CFixedBuildingData::GetParamInfo(int paramId, ParamInfo& info)
{
    // Reset first, so an id outside the table leaves default values and nothing from the caller's
    // earlier use.
    info = ParamInfo {};
    for (const KindColumn& column : kKindColumns) {
        if (paramId >= column.first && paramId <= column.last) {
            info.paramId = static_cast<WORD>(paramId);
            // Labels are consecutive messages, so id 55 has label 976 + 55 = 1031.
            info.labelMessageId = kFirstParamLabel + static_cast<DWORD>(paramId);
            info.width = column.width;
            info.displayKind = column.kind;
            break;
        }
    }
    return info;
}

int CFixedBuildingData::GetParam(int paramId)
{
    switch (paramId) {
    case 0:
        return GetIndex();
    case 1:
        // Reverses the record order: index 0 gives 17 and index 16 gives 1.
        return 17 - GetIndex();
    case 2:
        return m_value2;
    case 3:
        return m_requiredLevel;
    case 4:
        return m_maxDurability;
    case 5:
        return m_value5;
    case 6:
        return m_width;
    case 7:
        return m_height;
    case 8:
        return m_value8;
    case 9:
        return m_value9;
    case 10:
        // Reversed as well: tactic 0 gives 41 and tactic 40 gives 1. Having no tactic is reported
        // as not applicable, apart from these numbers.
        return m_tactic >= 0 ? 41 - m_tactic : kParamNotApplicable;
    case 52:
        return kParamNotApplicable;
    case 53:
        // North-south gives 2, east-west 1 and no orientation 0.
        return 2 - GetOrientation();
    case 54: {
        const int tactic = GetSpecialTactic();
        return tactic >= 0 ? 41 - tactic : kParamNotApplicable;
    }
    case 55:
        return GetSpecialNoteIndex();
    default:
        // Ids 11 to 51 are yes-or-no columns for tactics 0 to 40; id 11 asks for tactic 0.
        if (paramId >= 11 && paramId <= 51)
            return HasHeihou(paramId - 11) ? 1 : 0;
        return 0;
    }
}

BOOL CFixedBuildingData::GetParamText(int paramId, CString& text)
{
    text.Empty();
    ParamInfo info;
    GetParamInfo(paramId, info);
    const int value = GetParam(paramId);
    if (paramId >= 2 && paramId <= 9) {
        FormatParamNumber(text, value, info.width);
    } else if (paramId >= 11 && paramId <= 51) {
        FormatParamMark(text, value);
    } else {
        switch (paramId) {
        // Both ids show the name, though GetParam gives them opposite numbers.
        case 0:
        case 1:
            text = m_name;
            break;
        case 52:
            text = GetTypeShortText();
            break;
        case 53:
            if (GetOrientation() < 2)
                text = GetOrientationName();
            else
                AppendWideDashes(text, info.width / 2);
            break;
        case 55:
            text = GetSpecialNote();
            break;
        default:
            // Tactic names (10, 54) join with the tactic records.
            break;
        }
    }
    // The length serves as the truth value: ids that leave the text empty, such as 10 and 54,
    // answer 0.
    return text.GetLength();
}

void CFixedBuildingData::LoadFromScenario(ByteCursor* cursor, int index)
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    SetKind(kGameDataFixedBuilding);
    // The index stored in the scenario is read only to move the cursor past it; the caller's index
    // is the one used.
    ReadUInt16(c);
    SetIndex(index);
    m_nameNumber = ReadUInt16(c);
    // The name is chosen by index, not by m_nameNumber: index 16 takes message 959 + 16 = 975.
    CopyRecordName(m_name, kNameSize, GetRecordMessageText(kFirstNameMessage + static_cast<DWORD>(index)));
    m_value2 = ReadUInt16(c);
    m_requiredLevel = ReadUInt16(c);
    m_maxDurability = ReadUInt16(c);
    m_value5 = ReadUInt16(c);
    m_width = ReadFootprint(c);
    m_height = ReadFootprint(c);
    m_value8 = ReadUInt16(c);
    m_value9 = ReadUInt16(c);
    // Goes through the setter so that a number outside the tactic range, such as the 0xFFFF
    // written for none, becomes -1.
    SetTacticIndex(ReadUInt16(c));
    // Eleven 16-bit values come before this, 22 bytes in all, which leaves 6 of the 28-byte form
    // for the tactic bits.
    m_tactics.Read(c);
}

void CFixedBuildingData::WriteToScenario(ByteCursor* cursor) const
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    // The order and width of the fields must mirror LoadFromScenario. The index fills the place
    // that loading skips.
    WriteUInt16(c, static_cast<DWORD>(GetIndex()) & 0xFFFF);
    WriteUInt16(c, static_cast<DWORD>(m_nameNumber));
    WriteUInt16(c, static_cast<DWORD>(m_value2));
    WriteUInt16(c, static_cast<DWORD>(m_requiredLevel));
    WriteUInt16(c, static_cast<DWORD>(m_maxDurability));
    WriteUInt16(c, static_cast<DWORD>(m_value5));
    WriteUInt16(c, static_cast<DWORD>(m_width));
    WriteUInt16(c, static_cast<DWORD>(m_height));
    WriteUInt16(c, static_cast<DWORD>(m_value8));
    WriteUInt16(c, static_cast<DWORD>(m_value9));
    WriteUInt16(c, m_tactic >= 0 ? static_cast<DWORD>(m_tactic) : 0xFFFFu);
    m_tactics.Write(c);
}
