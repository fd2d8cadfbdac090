/*
 * Turns short lists of records into scenario chunks with all tables at their full count. The
 * constructor sets up the default world, which tests change before they ask for output. Chunks
 * writes the head, the reference tables, the squares and then the world's records through a byte
 * writer, putting an empty record where a slot has none. Body joins the chunks and Write passes
 * them to the RIFF fixture writer, so both carry the same bytes. The order and width of the fields
 * in the Write functions are the file layout: one field more or less shifts all that follow.
 */
#include "tests/support/ScenarioBuilder.h"

#include <cstring>
#include <stdexcept>

#include "world/records/ByteCursor.h"
#include "world/store/SaveFormat.h"

namespace {

// Marks a reference that points at nothing. Zero cannot do so, because 0 is a real index.
constexpr DWORD kNone = 0xFFFF;

// Appends values low byte first to a growing buffer, whatever the byte order of the machine.
class Writer {
public:
    // Keeps the low 8 bits, so a larger value is cut without notice: 300 is written as 44.
    void U8(DWORD v) { bytes.push_back(static_cast<BYTE>(v)); }
    void U16(DWORD v)
    {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    // The low word goes first: 0x20030401 becomes the bytes 01 04 03 20.
    void U32(DWORD v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::vector<BYTE> bytes;
};

// Matches the record's own index, not its place in the list, so tests may add records in any
// order. Of two with the same index the first counts; null makes the caller write an empty record.
template <class T> const T* Find(const std::vector<T>& records, int index)
{
    for (const T& r : records)
        if (r.index == index)
            return &r;
    return nullptr;
}

// Writes 40,000 squares whatever the map's size, numbered y x width + x. The map must fit in that
// number.
void WriteSquares(Writer& w, int width, int height, const std::vector<ScenarioSquareChange>& changed)
{
    // The last entry given for a square counts.
    std::vector<const ScenarioSquareChange*> given(40000, nullptr);
    // Changes off the map are dropped. Unchecked, x = 4 on a map 4 wide would land on square 4,
    // which is (0, 1).
    for (const ScenarioSquareChange& s : changed)
        if (s.x >= 0 && s.x < width && s.y >= 0 && s.y < height)
            given[static_cast<size_t>(s.y * width + s.x)] = &s;
    // On the default 4 x 3 map squares 0 to 11 are on the map; the rest get height 0 and terrain
    // 0.
    for (int i = 0; i < 40000; ++i) {
        const bool onMap = i < width * height;
        const ScenarioSquareChange* own = given[static_cast<size_t>(i)];
        w.U16(static_cast<DWORD>(i));
        w.U16(own ? own->flags : 0); // flags
        w.U16(own ? static_cast<DWORD>(own->region) : kNone); // region facility
        w.U8(0); // value A
        w.U8(0); // connection
        w.U8(own ? static_cast<DWORD>(own->height) : onMap ? 1 : 0); // height
        // The default terrain follows the running number: on a map 4 wide, square (0, 1) is number
        // 4 and gets terrain 1.
        w.U8(own ? static_cast<DWORD>(own->terrain) : onMap ? static_cast<DWORD>(i % 3) : 0); // terrain
        w.U8(0); // slope
        w.U8(0); // value B
        w.U8(0); // value C
        w.U8(0); // marks
    }
}

// Fourteen bytes in the same field order as WriteSquares: three words, then eight single bytes,
// with height at byte 8 and terrain at byte 9.
void WriteSquare(Writer& w, int index, const ScenarioSquare& q)
{
    w.U16(static_cast<DWORD>(index));
    w.U16(static_cast<DWORD>(q.flags));
    w.U16(static_cast<DWORD>(q.region));
    w.U8(static_cast<DWORD>(q.variant));
    w.U8(static_cast<DWORD>(q.blendBits));
    w.U8(static_cast<DWORD>(q.height));
    w.U8(static_cast<DWORD>(q.terrain));
    w.U8(static_cast<DWORD>(q.cornerLifts));
    w.U8(static_cast<DWORD>(q.valueB));
    w.U8(static_cast<DWORD>(q.bridgeType));
    w.U8(static_cast<DWORD>(q.marks));
}

void WriteSquareList(Writer& w, const std::vector<ScenarioSquare>& squares)
{
    // Spelled out because the struct's own defaults describe a real square (terrain 3, height 1,
    // value B 255), while a slot past the list is zero except for its region.
    const ScenarioSquare empty {0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0};
    // The place in the list is the square's number, so the list has to be in file order.
    for (int i = 0; i < 40000; ++i)
        WriteSquare(w, i, i < static_cast<int>(squares.size()) ? squares[static_cast<size_t>(i)] : empty);
}

// A reference table: the given records, or empty records when none are given.
template <class T, class WriteOne>
void WriteReferenceTable(Writer& w, const std::vector<T>& records, int count, size_t recordBytes, WriteOne writeOne)
{
    // Empty records are zero throughout, their record number included. The same holds for the rows
    // after a list that is shorter than the table.
    if (records.empty()) {
        w.Zeros(static_cast<size_t>(count) * recordBytes);
        return;
    }
    // Here a record's place in the list is its number, unlike the world records, which carry an
    // index. Records beyond the count are left out.
    for (int i = 0; i < count; ++i) {
        const size_t before = w.bytes.size();
        if (i < static_cast<int>(records.size()))
            writeOne(i, records[static_cast<size_t>(i)]);
        else
            w.Zeros(recordBytes);
        // Catches a field list that no longer adds up to the stated size, which would otherwise
        // shift the rows after it.
        if (w.bytes.size() - before != recordBytes)
            throw std::logic_error("reference record of the wrong size");
    }
}

void WriteTwoValues(Writer& w, int i, const ScenarioTwoValues& v)
{
    w.U16(static_cast<DWORD>(i));
    w.U16(static_cast<DWORD>(v.first));
    w.U16(static_cast<DWORD>(v.second));
}

// Takes 28 bytes: the troops, nine words and six tactic bytes. An absent building has no position
// rather than (0, 0), which is a real square.
void WriteBuilding(Writer& w, int index, const ScenarioBuilding* b)
{
    w.U32(b ? static_cast<DWORD>(b->troops) : 0);
    w.U16(static_cast<DWORD>(index));
    w.U16(b ? static_cast<DWORD>(b->kind) : kNone);
    w.U16(b ? static_cast<DWORD>(b->nameId) : 0);
    w.U16(b ? static_cast<DWORD>(b->secondNameId) : 0);
    w.U16(b ? static_cast<DWORD>(b->corps) : kNone);
    w.U16(b ? static_cast<DWORD>(b->owningCity) : kNone);
    w.U16(b ? static_cast<DWORD>(b->state) : 0);
    w.U16(b ? static_cast<DWORD>(b->x) : kNone);
    w.U16(b ? static_cast<DWORD>(b->y) : kNone);
    w.Zeros(6); // tactics
}

// A city slot without a city is written as an empty record, or, when unused
// is set, with the record number that marks it unused (no index).
void WriteCity(Writer& w, int index, const ScenarioCity* c, bool unused)
{
    w.U32(0); // city flags
    w.U32(c ? static_cast<DWORD>(c->civilians) : 0);
    w.U32(c ? static_cast<DWORD>(c->recruits) : 0);
    w.U32(c ? static_cast<DWORD>(c->troops) : 0);
    // An absent city in slot 5 is written with number 5, or with 0xFFFF when unused is set.
    w.U16(!c && unused ? kNone : static_cast<DWORD>(index));
    w.U16(c ? static_cast<DWORD>(c->nameId) : 0);
    w.U16(c ? static_cast<DWORD>(c->secondNameId) : 0);
    w.U16(c ? static_cast<DWORD>(c->area) : kNone);
    w.U16(c ? static_cast<DWORD>(c->x) : 0); // the city's point
    w.U16(c ? static_cast<DWORD>(c->y) : 0);
    w.U16(c ? static_cast<DWORD>(c->corps) : kNone);
    w.U16(c ? static_cast<DWORD>(c->support) : 0);
    // Both maximums come before both current values, while ScenarioCity lists each current value
    // before its maximum.
    w.U16(c ? static_cast<DWORD>(c->maxCommerce) : 0);
    w.U16(c ? static_cast<DWORD>(c->maxAgriculture) : 0);
    w.U16(c ? static_cast<DWORD>(c->commerce) : 0);
    w.U16(c ? static_cast<DWORD>(c->agriculture) : 0);
    w.U16(0); // state
    w.U16(c ? static_cast<DWORD>(c->maxDurability) : 0);
    // The same position a second time, now as the map object's square. For an absent city this one
    // is none, while the point above is 0.
    w.U16(c ? static_cast<DWORD>(c->x) : kNone);
    w.U16(c ? static_cast<DWORD>(c->y) : kNone);
    w.U16(0); // reserved
    w.Zeros(6); // tactics
}

// Takes 86 bytes: three double words, nine words, six tactic bytes and 50 friendships. The one
// prestige given serves as both the base and the current value.
void WriteForce(Writer& w, int index, const ScenarioForce* f)
{
    w.U32(f ? static_cast<DWORD>(f->funds) : 0);
    w.U32(f ? static_cast<DWORD>(f->provisions) : 0);
    w.U32(f ? f->flags : 0);
    w.U16(static_cast<DWORD>(index));
    w.U16(f ? static_cast<DWORD>(f->mainIndex) : kNone);
    w.U16(f ? static_cast<DWORD>(f->stateTitle) : kNone);
    w.U16(f ? static_cast<DWORD>(f->leader) : kNone);
    w.U16(f ? static_cast<DWORD>(f->prestige) : 0); // base prestige
    w.U16(f ? static_cast<DWORD>(f->prestige) : 0);
    w.U16(kNone); // referenced force
    w.U16(f ? static_cast<DWORD>(f->rank) : kNone);
    w.U16(f ? static_cast<DWORD>(f->color) : 0);
    w.Zeros(6); // tactics
    // Friendships 70 and 30 give 70, 30 and then 48 times 50. An absent force gets 0 throughout,
    // and entries past the fiftieth are not written.
    for (size_t i = 0; i < 50; ++i)
        w.U8(!f ? 0 : i < f->friendships.size() ? static_cast<DWORD>(f->friendships[i]) : 50); // friendship
}

void WriteItem(Writer& w, int index, const ScenarioItem* it)
{
    w.U16(static_cast<DWORD>(index));
    w.U16(0); // value A
    w.U16(0); // value B
    w.U16(0); // value C
    w.U16(it ? static_cast<DWORD>(it->kind) : 0);
    w.U16(it ? static_cast<DWORD>(it->worth) : 0);
    w.U16(it ? static_cast<DWORD>(it->bonus) : 0);
    w.U16(kNone); // granted tactic
    w.U16(it ? static_cast<DWORD>(it->holder) : kNone);
    // A given item is always written with state 1, an absent one with 0.
    w.U16(it ? 1 : 0); // state
    w.U16(it ? static_cast<DWORD>(it->location) : kNone);
}

// Takes 40 bytes: four double words, then twelve words. An absent unit has no order, base, corps,
// formation or position, as 0 would name a real one.
void WriteUnit(Writer& w, int index, const ScenarioUnit* u)
{
    w.U32(u ? static_cast<DWORD>(u->troops) : 0);
    w.U32(u ? static_cast<DWORD>(u->wounded) : 0);
    w.U32(u ? u->orderObject : 0);
    w.U32(u ? u->flags : 0);
    w.U16(static_cast<DWORD>(index));
    w.U16(u ? static_cast<DWORD>(u->state) : 0);
    w.U16(0); // state timer
    w.U16(u ? static_cast<DWORD>(u->morale) : 0);
    w.U16(u ? static_cast<DWORD>(u->orderCode) : kNone);
    w.U16(0);
    w.U16(0);
    w.U16(u ? static_cast<DWORD>(u->base) : kNone);
    w.U16(u ? static_cast<DWORD>(u->corps) : kNone);
    w.U16(u ? static_cast<DWORD>(u->formation) : kNone);
    w.U16(u ? static_cast<DWORD>(u->x) : kNone);
    w.U16(u ? static_cast<DWORD>(u->y) : kNone);
}

// Takes 134 bytes: the flags, 37 words, 50 loyalties and six bytes of tactic bits.
void WritePerson(Writer& w, int index, const ScenarioPerson* p)
{
    w.U32(p ? p->flags : 0);
    w.U16(static_cast<DWORD>(index));
    for (int n = 0; n < 4; ++n)
        w.U16(p ? static_cast<DWORD>(p->nameId) : 0);
    w.U16(p ? static_cast<DWORD>(p->faceNumber) : 0);
    w.U16(p ? static_cast<DWORD>(p->personNumber) : 0);
    // A negative appearance year counts as not given: person 0 of the default world, with birth
    // year 161, is written with 177.
    w.U16(p ? static_cast<DWORD>(p->appearanceYear >= 0 ? p->appearanceYear : p->birthYear + 16) : 0);
    w.U16(p ? static_cast<DWORD>(p->birthYear) : 0);
    w.U16(p ? static_cast<DWORD>(p->serviceYear) : 0);
    w.U16(p ? static_cast<DWORD>(p->unitMapId) : kNone);
    w.U16(0);
    w.U16(p ? static_cast<DWORD>(p->status) : kNone);
    w.U16(p ? static_cast<DWORD>(p->leadership) : 0);
    w.U16(p ? static_cast<DWORD>(p->war) : 0);
    w.U16(p ? static_cast<DWORD>(p->intelligence) : 0);
    w.U16(p ? static_cast<DWORD>(p->politics) : 0);
    w.U16(p ? static_cast<DWORD>(p->title) : kNone); // official title
    w.U16(p ? static_cast<DWORD>(p->lifespan) : 0);
    w.U16(p ? static_cast<DWORD>(p->health) : 0);
    w.U16(p ? static_cast<DWORD>(p->familyId) : kNone);
    w.U16(p ? static_cast<DWORD>(p->parent) : kNone);
    for (int v : {p ? p->compatibility : 0, p ? p->righteousness : 0, p ? p->ambition : 0, p ? p->personality : 0})
        w.U16(static_cast<DWORD>(v));
    for (int n = 0; n < 9; ++n)
        w.U16(p ? static_cast<DWORD>(p->proficiency) : 0);
    w.U16(p ? static_cast<DWORD>(p->assignedTactic) : kNone);
    w.U16(p ? static_cast<DWORD>(p->surnameGroup) : kNone);
    // One byte for each force. With loyaltyForce at -1 no force matches, and all of them get
    // otherLoyalty.
    for (int f = 0; f < 50; ++f)
        w.U8(!p ? 0 : p->loyaltyForce == f ? static_cast<DWORD>(p->loyalty) : static_cast<DWORD>(p->otherLoyalty));
    BYTE learned[6] = {}; // tactics learned, bit n of byte n / 8
    // Tactic 10 sets bit 2 of byte 1, the value 4. Numbers outside 0 to 47 have no bit in the six
    // bytes and are passed over.
    if (p)
        for (int n : p->learnedTactics)
            if (n >= 0 && n < 48)
                learned[n / 8] |= static_cast<BYTE>(1u << (n % 8));
    for (BYTE bits : learned)
        w.U8(bits);
}

} // namespace

ScenarioBuilder::ScenarioBuilder()
{
    // The slots start at 0xFF and the two main forces then get their own number. Force 2 is a
    // corps, and its slot stays at 0xFF.
    std::memset(forceBytes, 0xFF, sizeof(forceBytes));
    forceBytes[0] = 0;
    forceBytes[1] = 1;
    // Force 0 (ruler person 0) with a corps (force 2, led by person 2);
    // force 1 (ruler person 1).
    forces = {
        {0, 0, 0, 5000, 20000, 0x1, 0xFFFF, 300, 2, 4},
        {1, 1, 1, 3000, 12000, 0, 0xFFFF, 200, 3, 7},
        {2, 0, 2, 800, 1500, 0, 0xFFFF, 100, 5, 4},
    };
    // City 2 belongs to the corps, force 2, and not to its main force. The three squares (0, 0),
    // (3, 2) and (1, 2) lie inside the 4 x 3 map, so a test that shrinks the map has to move them.
    cities = {
        {0, 10, 0, 0, 0, 0, 120000, 3000, 15000, 700, 400, 900, 500, 800, 1000},
        {1, 11, 1, 1, 3, 2, 90000, 2000, 9000, 500, 300, 700, 350, 600, 800},
        {2, 12, 2, 2, 1, 2, 60000, 1000, 4000, 400, 200, 500, 300, 500, 600},
    };
    buildings = {
        {0, 1, 0, 0, 2, 0, 2000, 100},
        {1, 2, 1, 1, 3, 0, 1500, 80},
    };
    // Persons 0, 1 and 2 are the leaders named by the forces above, so their indices must stay in
    // step. Only persons 2 and 3 start with a unit id.
    persons = {
        {0, 10, 100, 0, 0xFFFF, 90, 80, 70, 60, 161, 1},
        {1, 11, 101, 0, 0xFFFF, 85, 75, 65, 55, 155, 2},
        {2, 12, 102, 1, 250, 70, 88, 50, 40, 170, 3},
        {3, 13, 103, 3, 251, 60, 70, 40, 30, 175, 4},
        {4, 14, 104, 3, 0xFFFF, 40, 30, 95, 90, 165, 5},
        {5, 15, 105, 5, 0xFFFF, 50, 50, 50, 50, 180, 6},
    };
    // One unit for the corps and one for force 1, on neighbouring squares (1, 1) and (2, 1).
    units = {
        {0, 2, 3000, 80, 1, 0, 1, 1},
        {1, 1, 2500, 70, 1, 0, 2, 1},
    };
    items = {
        {0, 1, 50, 3, 0},
        {1, 2, 80, 5, 1},
        {2, 3, 30, 2, 50},
    };
}

std::vector<RiffFixtureChunk> ScenarioBuilder::Chunks() const
{
    std::vector<RiffFixtureChunk> chunks;
    // Copies the bytes into a chunk and empties the writer, so that one writer can serve table
    // after table. Leaving out a call would run two tables together in one chunk.
    auto add = [&](const char* id, Writer& w) {
        chunks.push_back({id, w.bytes});
        w.bytes.clear();
    };

    Writer head;
    head.U32(formatStamp);
    for (DWORD word : eventFlags)
        head.U32(word);
    head.U16(static_cast<DWORD>(scenarioNumber));
    // Two values share this word: headerByte in the low byte, kind in the four bits above it. With
    // headerByte 5, kind 0 gives 0x0005 and kind 3 gives 0x0305.
    head.U16(static_cast<DWORD>(headerByte & 0xFF) | static_cast<DWORD>(kind & 0xF) << 8);
    head.U16(static_cast<DWORD>(startDayCount));
    head.U16(static_cast<DWORD>(coalitionCounter));
    head.U16(static_cast<DWORD>(mapWidth));
    head.U16(static_cast<DWORD>(mapHeight));
    for (BYTE b : forceBytes)
        head.U8(b);
    // The head is 82 bytes for kinds 0 to 2 and 1,106 for the others.
    if (kind != 0 && kind != 1 && kind != 2)
        head.Zeros(1024);
    add(ChunkId::kHead, head);

    // The reference tables: empty records unless the world gives them.
    Writer w;
    // The two numbers are the table's record count and record size in bytes; the size must match
    // what the lambda writes.
    WriteReferenceTable(w, areas, 15, 6, [&](int i, const ScenarioTwoValues& v) { WriteTwoValues(w, i, v); });
    add(ChunkId::kArea, w);
    WriteReferenceTable(w, terrains, 17, 6, [&](int i, const ScenarioTwoValues& v) { WriteTwoValues(w, i, v); });
    add(ChunkId::kChiiki, w);
    WriteReferenceTable(w, fixedKinds, 17, 28, [&](int i, const ScenarioFixedKind& k) {
        w.U16(static_cast<DWORD>(i));
        for (int v : {k.nameNumber, k.value2, k.requiredLevel, k.maxDurability, k.value5, k.width, k.height, k.value8,
                 k.value9, k.tactic})
            w.U16(static_cast<DWORD>(v));
        for (BYTE b : k.tactics)
            w.U8(b);
    });
    add(ChunkId::kFixedBuilding, w);
    WriteReferenceTable(w, tactics, 41, 38, [&](int i, const ScenarioTactic& t) {
        w.U16(static_cast<DWORD>(i));
        for (int v : {t.valueA, t.valueB, t.valueC, t.group, t.requiredProficiency, t.targetKind, t.valueD})
            w.U16(static_cast<DWORD>(v));
        for (int v : t.valuesEToL)
            w.U16(static_cast<DWORD>(v));
        w.U16(static_cast<DWORD>(t.flagValue));
        w.U32(t.formationFlags);
    });
    add(ChunkId::kHeihou, w);
    // The troop limit stands before the record number here and in the titles; the other reference
    // tables begin with the number.
    WriteReferenceTable(w, ranks, 9, 14, [&](int i, const ScenarioRank& r) {
        w.U32(r.maxTroops);
        w.U16(static_cast<DWORD>(i));
        for (int v : {r.firstWord, r.secondWord, r.loyaltyValue, r.rankValue})
            w.U16(static_cast<DWORD>(v));
    });
    add(ChunkId::kKanshaku, w);
    WriteReferenceTable(w, titles, 77, 18, [&](int i, const ScenarioTitle& t) {
        w.U32(t.maxTroops);
        w.U16(static_cast<DWORD>(i));
        for (int v : {t.firstWord, t.secondWord, t.requiredRank, t.grade, t.bonusAbilities, t.bonusAmount})
            w.U16(static_cast<DWORD>(v));
    });
    add(ChunkId::kShakui, w);
    WriteReferenceTable(w, stratagems, 7, 10, [&](int i, const ScenarioStratagem& t) {
        w.U16(static_cast<DWORD>(i));
        for (int v : t.values)
            w.U16(static_cast<DWORD>(v));
    });
    add(ChunkId::kSakuryaku, w);
    WriteReferenceTable(w, stateTitles, 20, 12, [&](int i, const ScenarioStateTitle& t) {
        w.U16(static_cast<DWORD>(i));
        for (int v : {t.firstWord, t.secondWord, t.person, t.firstArea, t.secondArea})
            w.U16(static_cast<DWORD>(v));
    });
    add(ChunkId::kKokugou, w);
    WriteReferenceTable(w, formations, 28, 32, [&](int i, const ScenarioFormation& f) {
        w.U16(static_cast<DWORD>(i));
        for (int v : {f.valueA, f.valueB, f.valueC})
            w.U16(static_cast<DWORD>(v));
        for (int v : f.valuesEFGHDIJK)
            w.U16(static_cast<DWORD>(v));
        w.U16(static_cast<DWORD>(f.effect));
        for (BYTE b : f.members)
            w.U8(b);
        // Fills the record up to 32 bytes: thirteen words and five member bytes make 31.
        w.U8(0);
    });
    add(ChunkId::kJinkei, w);

    Writer squareChunk;
    // A single entry in squares switches to the full list; the default pattern and the changes
    // then play no part, and squares not listed are empty.
    if (squares.empty())
        WriteSquares(squareChunk, mapWidth, mapHeight, squareChanges);
    else
        WriteSquareList(squareChunk, squares);
    add(ChunkId::kSquare, squareChunk);
    // The counts from here on are the tables' sizes in the file. A record whose index lies beyond
    // the count is never looked up.
    for (int i = 0; i < 200; ++i)
        WriteBuilding(w, i, Find(buildings, i));
    add(ChunkId::kBuilding, w);
    for (int i = 0; i < 50; ++i)
        WriteCity(w, i, Find(cities, i), emptyCitiesUnused);
    add(ChunkId::kCity, w);
    for (int i = 0; i < 50; ++i)
        WriteForce(w, i, Find(forces, i));
    add(ChunkId::kForce, w);
    for (int i = 0; i < 120; ++i)
        WriteItem(w, i, Find(items, i));
    add(ChunkId::kItem, w);
    for (int i = 0; i < 800; ++i)
        WriteUnit(w, i, Find(units, i));
    add(ChunkId::kUnit, w);
    for (int i = 0; i < 800; ++i)
        WritePerson(w, i, Find(persons, i));
    add(ChunkId::kPerson, w);
    return chunks;
}

// The chunk ids are dropped, so a reader can tell the tables apart only by their fixed order and
// sizes.
std::vector<BYTE> ScenarioBuilder::Body() const
{
    std::vector<BYTE> body;
    for (const RiffFixtureChunk& chunk : Chunks())
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
    return body;
}

// The chunks are built anew from the members at each call, so changes made since an earlier Write
// are included.
bool ScenarioBuilder::Write(const std::string& path) const
{
    return WriteRiffFixture(path, ChunkId::kScenarioForm, Chunks());
}
