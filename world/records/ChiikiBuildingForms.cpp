// The serialised forms of a building: the 28-byte scenario record and the
// 48-byte save record. Cities have forms of their own.
#include "platform/dovaded/Dovaded.h"
#include "world/records/BuildingData.h"
#include "world/records/ByteCursor.h"
#include "world/records/CityData.h"
#include "world/records/FixedBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
// LoadFromStream reads a record with an index above this in full and then sets its garrison to the
// empty state: 136 keeps its garrison state, 137 does not.
constexpr int kLastLiveBuilding = 136;

// Gives the index to store in one byte. 0xFF means no record, so 254 is the largest index that
// fits; a null record, a negative index and anything from 255 up come out as 0xFF.
DWORD ByteOrNone(const CGameData* record)
{
    const int index = record ? record->GetIndex() : -1;
    return index >= 0 && index < 0xFF ? static_cast<DWORD>(index) : 0xFFu;
}
// The same rule in two bytes: 0xFFFE is the largest index kept and 0xFFFF means no record.
DWORD WordOrNone(const CGameData* record)
{
    const int index = record ? record->GetIndex() : -1;
    return index >= 0 && index < 0xFFFF ? static_cast<DWORD>(index) : 0xFFFFu;
}
// The comparison is unsigned and comes before the cast, so a stored 0xFFFFFFFF becomes the cap and
// not -1. The cap must not be negative, or it would turn into a huge limit.
int ReadCapped(ByteCursor& cursor, int cap)
{
    return static_cast<int>(min(ReadUInt32(cursor), static_cast<DWORD>(cap)));
}
} // namespace

// Reads the fields in the order WriteToStream puts them, so a change to one needs the same change
// in the other. 4 bytes of troops and nine words make 22 bytes, which leaves 6 of the 28 for the
// tactics.
void CChiikiBuildingData::LoadFromStream(ByteCursor* cursor, int index)
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    SetTroops(ReadCapped(c, kTroopCapacity), 0);
    SetKind(kGameDataBuilding);
    // Read to step over the stored record number; the caller's index is the one used.
    ReadUInt16(c);
    SetIndex(index);
    m_garrison.SetIndex(index);
    m_kind = GetFixedBuildingByIndex(ReadUInt16(c));
    m_nameId = ReadUInt16(c);
    UpdateName();
    m_secondNameId = ReadUInt16(c);
    UpdateSecondName();
    m_garrison.SetCorps(GetForceByIndex(ReadUInt16(c)));
    m_owningCity = GetCityByIndex(ReadUInt16(c));
    m_state = ReadUInt16(c);
    const int x = ReadUInt16(c);
    const int y = ReadUInt16(c);
    // WriteToStream masks a coordinate of -1 to 0xFFFF, so that value is turned back into -1 here,
    // separately for x and y.
    MoveToSquareXY(x == 0xFFFF ? -1 : x, y == 0xFFFF ? -1 : y);
    OnTroopsChanged();
    m_tactics.Read(c);
    if (index > kLastLiveBuilding)
        m_garrison.SetState(CUnitData::kStateEmpty);
}

// Holds the troops but not the wounded, the morale or the order, which SaveState stores. The
// position goes out as a square, not in map units.
void CChiikiBuildingData::WriteToStream(ByteCursor* cursor) const
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    const POINT square = GetSquarePosition();
    WriteUInt32(c, static_cast<DWORD>(m_garrison.GetTroopCount()));
    WriteUInt16(c, static_cast<DWORD>(GetIndex()) & 0xFFFF);
    WriteUInt16(c, WordOrNone(m_kind));
    WriteUInt16(c, static_cast<DWORD>(m_nameId));
    WriteUInt16(c, static_cast<DWORD>(m_secondNameId));
    WriteUInt16(c, WordOrNone(m_garrison.GetCorps()));
    WriteUInt16(c, WordOrNone(m_owningCity));
    WriteUInt16(c, m_state);
    WriteUInt16(c, static_cast<DWORD>(square.x) & 0xFFFF);
    WriteUInt16(c, static_cast<DWORD>(square.y) & 0xFFFF);
    m_tactics.Write(c);
}

// The index is not part of this form, so LoadState takes it from its caller. Six double words,
// four words, ten bytes and 6 bytes of tactics add up to 48.
void CChiikiBuildingData::SaveState(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return;
    const POINT centre = GetMapPosition();
    const COrderRecord& order = m_garrison.GetOrder();
    WriteUInt32(cursor, GetSpareWord());
    WriteUInt32(cursor, m_garrison.GetFlagWord());
    WriteUInt32(cursor, static_cast<DWORD>(m_garrison.GetTroopCount()));
    WriteUInt32(cursor, static_cast<DWORD>(m_garrison.GetWounded()));
    WriteUInt32(cursor, order.GetObjectId());
    WriteUInt32(cursor, order.GetSecondId());
    WriteUInt16(cursor, m_state);
    WriteUInt16(cursor, centre.x < 0 ? 0xFFFFu : static_cast<DWORD>(centre.x));
    WriteUInt16(cursor, centre.y < 0 ? 0xFFFFu : static_cast<DWORD>(centre.y));
    WriteUInt16(cursor, m_flags);
    WriteByte(cursor, static_cast<DWORD>(m_nameId));
    WriteByte(cursor, static_cast<DWORD>(m_secondNameId));
    WriteByte(cursor, ByteOrNone(m_owningCity));
    WriteByte(cursor, ByteOrNone(m_kind));
    WriteByte(cursor, static_cast<DWORD>(m_garrison.GetState()));
    WriteByte(cursor, static_cast<DWORD>(m_garrison.GetStateTimer()));
    WriteByte(cursor, static_cast<DWORD>(m_garrison.GetMorale()));
    // Codes 0 to 70 are stored as they are and others as 0xFF, which LoadState turns into -1.
    WriteByte(cursor, order.GetCode() >= 0 && order.GetCode() <= 70 ? static_cast<DWORD>(order.GetCode()) : 0xFFu);
    // A filler byte that LoadState skips; dropping it would shift the corps and the tactics.
    WriteByte(cursor, 0);
    WriteByte(cursor, ByteOrNone(m_garrison.GetCorps()));
    m_tactics.Write(cursor);
}

void CChiikiBuildingData::LoadState(ByteCursor& cursor, int index)
{
    if (cursor.IsNull())
        return;
    // The whole record is taken at once (a body that ends inside it marks
    // the cursor overrun and the record is left alone) and read in place.
    const BYTE* bytes = cursor.TakeForRead(kSaveFormSize);
    if (!bytes)
        return;
    RecordReader in(bytes);
    SetKind(kGameDataBuilding);
    SetIndex(index);
    m_garrison.SetIndex(index);
    SetSpareWord(in.UInt32());
    m_garrison.SetFlagWord(in.UInt32());
    // The capacity of the kind held until now: the kind is read further on.
    const int cap = GetMaxTroops();
    SetTroops(static_cast<int>(min(in.UInt32(), static_cast<DWORD>(cap))), cap);
    SetWounded(static_cast<int>(min(in.UInt32(), static_cast<DWORD>(cap))), cap);
    // Works on a copy, because the code comes later in the record than the two ids; the finished
    // order is put back at the end.
    COrderRecord order = m_garrison.GetOrder();
    order.SetObjectId(in.UInt32());
    order.SetSecondId(in.UInt32());
    m_state = in.UInt16();
    const int x = StoredCentreCoordinate(in.UInt16(), GetMapWidth() * kMapUnitsPerSquare);
    const int y = StoredCentreCoordinate(in.UInt16(), GetMapHeight() * kMapUnitsPerSquare);
    // Placed on its centre; the square is looked up once the kind has sized
    // the rectangle, below.
    PlaceCenterAt(POINT {x, y});
    m_flags = in.UInt16();
    m_nameId = in.Byte();
    UpdateName();
    m_secondNameId = in.Byte();
    UpdateSecondName();
    m_owningCity = GetCityByIndex(in.Byte());
    m_kind = GetFixedBuildingByIndex(in.Byte());
    FitRectToKind();
    SyncSquare();
    const int state = in.Byte();
    // A state byte past kStateElated falls back to the empty state.
    m_garrison.SetState(state <= CUnitData::kStateElated ? state : CUnitData::kStateEmpty);
    m_garrison.SetStateTimer(in.Byte());
    m_garrison.SetMorale(min(static_cast<int>(in.Byte()), CUnitData::kMaxMorale));
    const int code = in.Byte();
    order.SetCode(code > 70 ? -1 : code);
    in.Skip(1);
    m_garrison.SetCorps(GetForceByIndex(in.Byte()));
    m_tactics.Read(in);
    // The order words go back as they were stored, without marking a new
    // order.
    const DWORD flags = m_garrison.GetFlagWord();
    m_garrison.SetOrderRecord(order);
    m_garrison.SetFlagWord(flags);
}
