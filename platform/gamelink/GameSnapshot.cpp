/*
 * Turns vectors of the four snapshot record types into byte bodies and back. The public overloads
 * hand over to the templates Encode and Decode, which take the table number and record size from
 * Table and leave the fields to the Put and Get of the record type. Put and Get of one type move
 * the same fields in the same order, and Table's size is the sum of their bytes, so the three must
 * change together. Decode tests the whole length first, because CByteReader reads without testing
 * bounds.
 */
#include "platform/gamelink/GameSnapshot.h"

namespace gamelink {

namespace {

constexpr size_t kSnapshotHeader = 3; // table, count

template <size_t N>
void Name(CByteWriter& w, const char (&name)[N])
{
    w.Bytes(reinterpret_cast<const uint8_t*>(name), N);
}

// The last byte is forced to zero after the read, so a field that arrives without a zero still
// ends inside its array, at the cost of its last character.
template <size_t N>
void Name(CByteReader& r, char (&name)[N])
{
    r.Bytes(reinterpret_cast<uint8_t*>(name), N);
    name[N - 1] = 0;
}

// Each record's table, size and byte order.
void Put(CByteWriter& w, const PersonSnapshot& p)
{
    Name(w, p.name);
    w.U8(static_cast<uint8_t>(p.status));
    w.Bytes(p.abilities, sizeof p.abilities);
    // The cast keeps the bit pattern: -1 travels as 0xFFFF, and Get's cast to int16_t makes it -1
    // again.
    for (int16_t v : p.proficiency)
        w.U16(static_cast<uint16_t>(v));
    w.U16(p.mastered);
    w.U32(p.learned);
}

void Get(CByteReader& r, PersonSnapshot& p)
{
    Name(r, p.name);
    p.status = static_cast<int8_t>(r.U8());
    r.Bytes(p.abilities, sizeof p.abilities);
    for (int16_t& v : p.proficiency)
        v = static_cast<int16_t>(r.U16());
    p.mastered = static_cast<uint16_t>(r.U16());
    p.learned = r.U32();
}

void Put(CByteWriter& w, const CitySnapshot& c)
{
    Name(w, c.name);
    w.U32(static_cast<uint32_t>(c.tacticFlags));
    w.U32(static_cast<uint32_t>(c.tacticFlags >> 32));
    w.U32(c.maxDurability);
    w.U32(c.maxCommerce);
    w.U32(c.maxAgriculture);
    w.U32(c.flags);
}

void Get(CByteReader& r, CitySnapshot& c)
{
    Name(r, c.name);
    // The low word is read in a statement of its own because the operands of | have no fixed
    // order; two reads in one expression could swap the halves. Flag 40 travels as bit 8 of the
    // second word.
    const uint64_t low = r.U32();
    c.tacticFlags = low | static_cast<uint64_t>(r.U32()) << 32;
    c.maxDurability = r.U32();
    c.maxCommerce = r.U32();
    c.maxAgriculture = r.U32();
    c.flags = r.U32();
}

void Put(CByteWriter& w, const TacticSnapshot& t)
{
    Name(w, t.name);
    w.U8(t.power);
    w.U8(t.interval);
    w.U16(t.proficiency);
}

void Get(CByteReader& r, TacticSnapshot& t)
{
    Name(r, t.name);
    t.power = static_cast<uint8_t>(r.U8());
    t.interval = static_cast<uint8_t>(r.U8());
    t.proficiency = static_cast<uint16_t>(r.U16());
}

void Put(CByteWriter& w, const FormationSnapshot& f)
{
    Name(w, f.name);
    w.Bytes(f.strengths, sizeof f.strengths);
    w.U8(f.sightDistance);
    w.U8(f.sightAngle);
    w.U16(f.cost);
}

void Get(CByteReader& r, FormationSnapshot& f)
{
    Name(r, f.name);
    r.Bytes(f.strengths, sizeof f.strengths);
    f.sightDistance = static_cast<uint8_t>(r.U8());
    f.sightAngle = static_cast<uint8_t>(r.U8());
    f.cost = static_cast<uint16_t>(r.U16());
}

// Left without a body, so a record type that lacks its own specialisation fails to compile.
template <class Record>
struct Table;
template <>
struct Table<PersonSnapshot> {
    static constexpr SnapshotTable id = SnapshotTable::Persons;
    // 10 + 1 + 4 + 18 + 2 + 4 = 39 bytes. The sum is written out because sizeof would also count
    // the padding that the body does not carry. 800 persons take 31200 bytes and the 3-byte
    // header, which stays below kMaxFrameBody.
    static constexpr size_t size = kPersonNameBytes + 1 + 4 + 2 * kTacticGroups + 2 + 4;
};
template <>
struct Table<CitySnapshot> {
    static constexpr SnapshotTable id = SnapshotTable::Cities;
    static constexpr size_t size = kObjectNameBytes + 8 + 4 * 4;
};
template <>
struct Table<TacticSnapshot> {
    static constexpr SnapshotTable id = SnapshotTable::Tactics;
    static constexpr size_t size = kObjectNameBytes + 4;
};
template <>
struct Table<FormationSnapshot> {
    static constexpr SnapshotTable id = SnapshotTable::Formations;
    static constexpr size_t size = kObjectNameBytes + 5 + 2 + 2;
};

template <class Record>
std::vector<uint8_t> Encode(const std::vector<Record>& records)
{
    CByteWriter w;
    w.U8(static_cast<uint8_t>(Table<Record>::id));
    // The count is the vector's own and is not compared with SnapshotCount here; a vector of
    // another length gives a body that Decode turns down.
    w.U16(static_cast<uint32_t>(records.size()));
    for (const Record& record : records)
        Put(w, record);
    // Result returns a reference to the writer's member, so without the move the whole body would
    // be copied.
    return std::move(w.Result());
}

template <class Record>
bool Decode(const std::vector<uint8_t>& body, std::vector<Record>& out)
{
    out.clear();
    const size_t count = static_cast<size_t>(SnapshotCount(Table<Record>::id));
    // Once this holds, none of the reads below can pass the end. For cities the only size accepted
    // is 3 + 50 * 32 = 1603 bytes.
    if (body.size() != kSnapshotHeader + count * Table<Record>::size)
        return false;
    CByteReader r(body);
    if (r.U8() != static_cast<uint32_t>(Table<Record>::id) || r.U16() != count)
        return false;
    // Sized only after the header matched, so each false return leaves the vector empty.
    out.resize(count);
    for (Record& record : out)
        Get(r, record);
    return true;
}

} // namespace

int SnapshotCount(SnapshotTable table)
{
    switch (table) {
    case SnapshotTable::Persons: return kSnapshotPersons;
    case SnapshotTable::Cities: return kHardCities;
    case SnapshotTable::Tactics: return kHardTactics;
    case SnapshotTable::Formations: return kHardFormations;
    }
    // Reached only by a value cast from a number that names no table.
    return 0;
}

std::vector<uint8_t> EncodeSnapshot(const std::vector<PersonSnapshot>& records) { return Encode(records); }
std::vector<uint8_t> EncodeSnapshot(const std::vector<CitySnapshot>& records) { return Encode(records); }
std::vector<uint8_t> EncodeSnapshot(const std::vector<TacticSnapshot>& records) { return Encode(records); }
std::vector<uint8_t> EncodeSnapshot(const std::vector<FormationSnapshot>& records) { return Encode(records); }

bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<PersonSnapshot>& out) { return Decode(body, out); }
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<CitySnapshot>& out) { return Decode(body, out); }
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<TacticSnapshot>& out) { return Decode(body, out); }
bool DecodeSnapshot(const std::vector<uint8_t>& body, std::vector<FormationSnapshot>& out) { return Decode(body, out); }

} // namespace gamelink
