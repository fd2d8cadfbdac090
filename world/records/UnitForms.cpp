// The serialised forms of a unit: the 44-byte save record (42 bytes in
// bodies older than the stop square) and the 40-byte scenario record.
#include "platform/dovaded/Dovaded.h"
#include "world/records/ByteCursor.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/MapGeometry.h"
#include "world/records/SaveStamps.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/MapRecordTables.h"
#include "world/store/WorldStore.h"

namespace {
constexpr DWORD kNoByte = 0xFF;
constexpr DWORD kNoWord = 0xFFFF;

DWORD ByteOrNone(int value)
{
    return value >= 0 && value < 0xFF ? static_cast<DWORD>(value) : kNoByte;
}
DWORD WordOrNone(int value)
{
    return value >= 0 && value < 0xFFFF ? static_cast<DWORD>(value) : kNoWord;
}
int SquareIndexOf(const CSquareData* square)
{
    return square ? square->GetIndex() : -1;
}
int IndexOf(const CGameData* record)
{
    return record ? record->GetIndex() : -1;
}
// A 32-bit count read as unsigned and held to the cap, so that no stored
// value turns negative.
int ReadCapped(ByteCursor& cursor, int cap)
{
    return static_cast<int>(min(ReadUInt32(cursor), static_cast<DWORD>(cap)));
}
} // namespace

void CUnitData::SaveState(ByteCursor& cursor)
{
    if (cursor.IsNull())
        return;
    // The whole record is taken at once; a body without room for it is left
    // alone and the cursor marked overrun.
    BYTE* bytes = cursor.TakeForWrite(kSaveFormSize);
    if (!bytes)
        return;
    RecordWriter out(bytes);
    const POINT centre = GetMapPosition();
    out.UInt32(m_flags);
    out.UInt32(static_cast<DWORD>(m_troops));
    out.UInt32(static_cast<DWORD>(m_wounded));
    out.UInt32(m_order.GetObjectId());
    out.UInt32(m_order.GetSecondId());
    // Off the map (no square) reads back as -1; write it as none.
    out.UInt16(centre.x < 0 ? kNoWord : static_cast<DWORD>(centre.x));
    out.UInt16(centre.y < 0 ? kNoWord : static_cast<DWORD>(centre.y));
    out.UInt16(WordOrNone(SquareIndexOf(m_stepSquare)));
    out.UInt16(WordOrNone(SquareIndexOf(m_stopSquare)));
    out.UInt16(m_destination ? WordOrNone(m_destination->GetId()) : kNoWord);
    out.UInt16(static_cast<DWORD>(m_order.GetValue()));
    out.Byte(static_cast<DWORD>(m_state));
    out.Byte(static_cast<DWORD>(m_stateTimer));
    out.Byte(static_cast<DWORD>(m_morale));
    out.Byte(static_cast<DWORD>(m_travelDays));
    out.Byte(ByteOrNone(m_order.GetCode()));
    out.Byte(ByteOrNone(m_order.GetRoll()));
    out.Byte(ByteOrNone(m_formation));
    out.Byte(m_base ? ByteOrNone(m_base->GetId()) : kNoByte);
    out.Byte(ByteOrNone(IndexOf(m_corps)));
    out.Byte(static_cast<DWORD>(m_facing));
    out.Byte(static_cast<DWORD>(m_fieldDays));
    out.Byte(ByteOrNone(m_waterFormation));
}

void CUnitData::LoadState(ByteCursor& cursor, int index)
{
    LoadState(cursor, index, CurrentSaveBodyCarries(SaveField::UnitStopSquare));
}

void CUnitData::LoadState(ByteCursor& cursor, int index, bool stopSquare)
{
    if (cursor.IsNull())
        return;
    // The whole record is taken at once (a body that ends inside it marks
    // the cursor overrun and the record is left alone) and read in place.
    const BYTE* bytes = cursor.TakeForRead(stopSquare ? kSaveFormSize : kSaveFormSize - 2);
    if (!bytes)
        return;
    RecordReader in(bytes);
    SetKind(kGameDataUnit);
    SetIndex(index);
    m_flags = in.UInt32();
    const int troops = static_cast<int>(min(in.UInt32(), static_cast<DWORD>(kMaxTroops)));
    SetWounded(static_cast<int>(min(in.UInt32(), static_cast<DWORD>(kMaxWounded))), kMaxWounded);
    m_order.SetObjectId(in.UInt32());
    m_order.SetSecondId(in.UInt32());
    const int x = StoredCentreCoordinate(in.UInt16(), GetMapWidth() * kMapUnitsPerSquare);
    const int y = StoredCentreCoordinate(in.UInt16(), GetMapHeight() * kMapUnitsPerSquare);
    m_stepSquare = GetSquareByIndex(in.UInt16());
    m_stopSquare = stopSquare ? GetSquareByIndex(in.UInt16()) : nullptr;
    m_destination = GetMapObjectById(in.UInt16());
    m_order.SetValue(in.UInt16());
    const int state = in.Byte();
    // A state the game does not know leaves the record empty.
    SetState(state <= kStateElated ? state : kStateEmpty);
    // Moved to its centre, then sized by its troops (SetTroops): the square
    // of the centre is looked up once for both.
    const POINT centre = GetRectCenter(PlaceCenterAt(POINT {x, y}));
    m_troops = troops;
    POINT square = centre;
    MapPointToSquare(square);
    m_square = GetSquareAtPoint(square);
    if (!IsGarrison() && CUnitData::IsValid())
        FitRectToTroops(centre, m_square);
    m_stateTimer = in.Byte();
    // Morale never exceeds its cap, as every other reader of a unit keeps it.
    m_morale = min(static_cast<int>(in.Byte()), kMaxMorale);
    m_travelDays = in.Byte();
    // Codes 0..70 are kept as they are (SetOrderCode without a reset).
    const int code = in.Byte();
    m_order.SetCode(code >= 71 ? -1 : code);
    const int roll = in.Byte();
    m_order.SetRoll(roll == 0xFF ? -1 : roll);
    SetFormationIndex(in.Byte());
    m_base = GetRegionalBuildingByMapId(in.Byte());
    m_corps = GetForceByIndex(in.Byte());
    const int facing = in.Byte();
    m_facing = facing < 8 ? facing : 4;
    m_fieldDays = in.Byte();
    SetWaterFormationIndex(in.Byte());
}

void CUnitData::LoadFromScenario(ByteCursor* cursor, int index)
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    SetKind(kGameDataUnit);
    SetIndex(index);
    const int troops = ReadCapped(c, kMaxTroops);
    SetWounded(ReadCapped(c, kMaxWounded), kMaxWounded);
    m_order.SetObjectId(ReadUInt32(c));
    m_flags = ReadUInt32(c);
    ReadUInt16(c); // the record's own id; the index comes from the caller
    const int state = ReadUInt16(c);
    SetState(state <= kStateElated ? state : kStateEmpty);
    m_stateTimer = ReadUInt16(c);
    m_morale = min(static_cast<int>(ReadUInt16(c)), kMaxMorale);
    const int code = ReadUInt16(c);
    SetOrderCode(code == 0xFFFF ? -1 : code, FALSE);
    ReadUInt16(c);
    ReadUInt16(c);
    m_base = GetRegionalBuildingByMapId(ReadUInt16(c));
    m_corps = GetForceByIndex(ReadUInt16(c));
    SetFormationIndex(ReadUInt16(c));
    const int sx = ReadUInt16(c);
    const int sy = ReadUInt16(c);
    MoveToSquareXY(sx == 0xFFFF ? -1 : sx, sy == 0xFFFF ? -1 : sy);
    SetTroops(troops, kMaxTroops);
}

void CUnitData::WriteToScenario(ByteCursor* cursor) const
{
    if (!cursor || cursor->IsNull())
        return;
    ByteCursor& c = *cursor;
    const POINT square = GetSquarePosition();
    WriteUInt32(c, static_cast<DWORD>(m_troops));
    WriteUInt32(c, static_cast<DWORD>(m_wounded));
    WriteUInt32(c, m_order.GetObjectId());
    WriteUInt32(c, m_flags);
    WriteUInt16(c, WordOrNone(GetIndex()));
    WriteUInt16(c, static_cast<DWORD>(m_state));
    WriteUInt16(c, static_cast<DWORD>(m_stateTimer));
    WriteUInt16(c, static_cast<DWORD>(m_morale));
    WriteUInt16(c, WordOrNone(m_order.GetCode()));
    WriteUInt16(c, 0);
    WriteUInt16(c, 0);
    WriteUInt16(c, m_base ? WordOrNone(m_base->GetId()) : kNoWord);
    WriteUInt16(c, WordOrNone(IndexOf(m_corps)));
    WriteUInt16(c, WordOrNone(m_formation));
    WriteUInt16(c, WordOrNone(square.x));
    WriteUInt16(c, WordOrNone(square.y));
}
