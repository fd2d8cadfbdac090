/*
 * Moves the settings and tables records between their structs and fixed byte bodies, and judges
 * their values. Decoding tests only the body's length; the two Check functions judge the decoded
 * values, so a receiver has to run the check after the decode and before it uses a value. A check
 * stops at the first fault and builds its offset from SettingsRecordLayout or TablesRecordLayout.
 * The write order, the read order and the layout constants thus describe one sequence and must
 * change together.
 */
#include "platform/gamelink/HardRecord.h"

namespace gamelink {

namespace {

using SL = SettingsRecordLayout;
using TL = TablesRecordLayout;

// Compares in 64 bits so that a large unsigned value stays large: 0xFFFFFFFF is above the maximum
// here, while as a 32-bit int it would be -1.
bool Holds(const NumberLimit& limit, uint32_t v)
{
    return static_cast<int64_t>(v) >= limit.minValue && static_cast<int64_t>(v) <= limit.maxValue;
}

constexpr NumberLimit kFormationKinds { 1, 5 };

// The kind stays 0, since a check sees a record and not the frame that carried it.
Refusal Fault(RefusalCode code, uint32_t field) { return { 0, code, field }; }

} // namespace

size_t SettingsRecordSize() { return SL::size; }
size_t TablesRecordSize() { return TL::size; }

// Written field by field, so neither padding nor the machine's byte order reaches the body.
std::vector<uint8_t> EncodeSettingsRecord(const HardSettingsRecord& r)
{
    CByteWriter w;
    w.Bytes(r.options, sizeof r.options);
    for (int32_t n : r.numbers)
        w.U32(static_cast<uint32_t>(n));
    for (uint32_t level : r.officerLevels)
        w.U32(level);
    for (const HardPair& p : r.pairs) {
        w.U16(p.a);
        w.U16(p.b);
        w.U16(p.intimacy);
    }
    w.U16(r.proficiencyCap);
    // Goes out as one run, city after city: relation k of city c lies at 8 * c + k, the offset
    // CheckSettingsRecord reports.
    w.Bytes(&r.attackRelations[0][0], sizeof r.attackRelations);
    w.Bytes(r.attackDays, sizeof r.attackDays);
    w.U8(r.present);
    w.Bytes(r.citySoldiers, sizeof r.citySoldiers);
    w.Bytes(r.cityOrder, sizeof r.cityOrder);
    w.Bytes(r.formationKinds, sizeof r.formationKinds);
    return std::move(w.Result());
}

// The length is tested before anything is stored, so a false return leaves the record as it was.
// Each read must keep the place its write has in EncodeSettingsRecord.
bool DecodeSettingsRecord(const std::vector<uint8_t>& body, HardSettingsRecord& out)
{
    if (body.size() != SL::size)
        return false;
    CByteReader r(body);
    r.Bytes(out.options, sizeof out.options);
    for (int32_t& n : out.numbers)
        n = static_cast<int32_t>(r.U32());
    for (uint32_t& level : out.officerLevels)
        level = r.U32();
    for (HardPair& p : out.pairs) {
        p.a = static_cast<uint16_t>(r.U16());
        p.b = static_cast<uint16_t>(r.U16());
        p.intimacy = static_cast<uint16_t>(r.U16());
    }
    out.proficiencyCap = static_cast<uint16_t>(r.U16());
    r.Bytes(&out.attackRelations[0][0], sizeof out.attackRelations);
    r.Bytes(out.attackDays, sizeof out.attackDays);
    out.present = static_cast<uint8_t>(r.U8());
    r.Bytes(out.citySoldiers, sizeof out.citySoldiers);
    r.Bytes(out.cityOrder, sizeof out.cityOrder);
    r.Bytes(out.formationKinds, sizeof out.formationKinds);
    return true;
}

std::vector<uint8_t> EncodeTablesRecord(const HardTablesRecord& r)
{
    CByteWriter w;
    w.U8(r.present);
    w.Bytes(&r.cities[0][0], sizeof r.cities);
    for (const HardTacticRow& t : r.tactics) {
        w.U8(t.power);
        w.U8(t.interval);
        w.U16(t.proficiency);
    }
    for (const HardFormationRow& f : r.formations) {
        w.U32(f.strengths);
        w.U16(f.rangeAndSight);
        w.U16(f.cost);
    }
    return std::move(w.Result());
}

// As with the settings record, a wrong length changes nothing in the output, and the bytes of
// tables not named in present are read all the same.
bool DecodeTablesRecord(const std::vector<uint8_t>& body, HardTablesRecord& out)
{
    if (body.size() != TL::size)
        return false;
    CByteReader r(body);
    out.present = static_cast<uint8_t>(r.U8());
    r.Bytes(&out.cities[0][0], sizeof out.cities);
    for (HardTacticRow& t : out.tactics) {
        t.power = static_cast<uint8_t>(r.U8());
        t.interval = static_cast<uint8_t>(r.U8());
        t.proficiency = static_cast<uint16_t>(r.U16());
    }
    for (HardFormationRow& f : out.formations) {
        f.strengths = r.U32();
        f.rangeAndSight = static_cast<uint16_t>(r.U16());
        f.cost = static_cast<uint16_t>(r.U16());
    }
    return true;
}

Refusal CheckSettingsRecord(const HardSettingsRecord& r)
{
    for (uint32_t i = 0; i < kHardOptionCount; ++i)
        if (r.options[i] > 1)
            return Fault(kRefusedOutOfRange, SL::options + i);
    for (uint32_t i = 0; i < kHardNumberCount; ++i)
        if (r.numbers[i] < kHardNumberLimits[i].minValue || r.numbers[i] > kHardNumberLimits[i].maxValue)
            return Fault(kRefusedOutOfRange, SL::numbers + 4 * i);
    // Compares neighbours within a triple only: k runs over 0 and 1, then 3 and 4, then 6 and 7,
    // so numbers 2 and 3 are never compared. Equal neighbours pass. The offset names the larger,
    // earlier number: 40, 60, 50 fails at k = 1, offset 40 + 4 * 1 = 44.
    for (uint32_t t = 0; t < kSplitTriples; ++t)
        for (uint32_t k = 3 * t; k < 3 * t + 2; ++k)
            if (r.numbers[k] > r.numbers[k + 1])
                return Fault(kRefusedSplitOrder, SL::numbers + 4 * k);
    for (uint32_t i = 0; i < kHardOfficers; ++i)
        if (r.officerLevels[i] & ~kLevelWordMask)
            return Fault(kRefusedOutOfRange, SL::officerLevels + 4 * i);
    // A pair takes six bytes, so its a, b and intimacy lie at 0, 2 and 4 from its start.
    for (uint32_t i = 0; i < kHardPairs; ++i) {
        const HardPair& p = r.pairs[i];
        if (p.a >= kHardOfficers)
            return Fault(kRefusedBadIndex, SL::pairs + 6 * i);
        if (p.b >= kHardOfficers)
            return Fault(kRefusedBadIndex, SL::pairs + 6 * i + 2);
        if (p.intimacy > kMaxPairIntimacy)
            return Fault(kRefusedOutOfRange, SL::pairs + 6 * i + 4);
    }
    if (r.proficiencyCap < kMinProficiencyCap || r.proficiencyCap > kMaxProficiencyCap)
        return Fault(kRefusedOutOfRange, SL::proficiencyCap);
    for (uint32_t c = 0; c < kHardCities; ++c) {
        // kNoCity itself passes, being one past the last city index, 49.
        for (uint32_t k = 0; k < kHardRelations; ++k)
            if (r.attackRelations[c][k] > kNoCity)
                return Fault(kRefusedBadIndex, SL::attackRelations + kHardRelations * c + k);
        if (!Holds(kAttackDayLimits, r.attackDays[c]))
            return Fault(kRefusedOutOfRange, SL::attackDays + c);
    }
    // Bits outside the two known parts are refused.
    if (r.present & ~(kCityMaximaPresent | kFormationKindsPresent))
        return Fault(kRefusedOutOfRange, SL::present);
    // The part is judged only when it is named. An absent part may hold zeros, which the lower
    // limits, 10 for soldiers and 4 for order, would refuse.
    if (r.present & kCityMaximaPresent)
        for (uint32_t c = 0; c < kHardCities; ++c) {
            if (!Holds(kCityRowLimits[0], r.citySoldiers[c]))
                return Fault(kRefusedOutOfRange, SL::citySoldiers + c);
            if (!Holds(kCityRowLimits[2], r.cityOrder[c]))
                return Fault(kRefusedOutOfRange, SL::cityOrder + c);
        }
    if (r.present & kFormationKindsPresent)
        for (uint32_t f = 0; f < kHardFormations; ++f)
            if (!Holds(kFormationKinds, r.formationKinds[f]))
                return Fault(kRefusedOutOfRange, SL::formationKinds + f);
    return {};
}

Refusal CheckTablesRecord(const HardTablesRecord& r)
{
    if (r.present & ~(kCityTablePresent | kTacticTablePresent | kFormationTablePresent))
        return Fault(kRefusedOutOfRange, TL::present);
    if (r.present & kCityTablePresent)
        for (uint32_t c = 0; c < kHardCities; ++c) {
            const uint8_t* row = r.cities[c];
            const uint32_t at = TL::cities + kCityRowBytes * c;
            // The low four bits may be 0 to 11 and bit 6 must be clear; bits 4, 5 and 7 are free
            // flags. 0x9B passes (tactic 11, bits 4 and 7 set), 0x4B fails on bit 6.
            if ((row[0] & 0x0F) > kNoCityTactic || (row[0] & 0x40))
                return Fault(kRefusedOutOfRange, at);
            // Byte 0 is the packed one judged above and has no entry in kCityRowLimits, hence k -
            // 1.
            for (uint32_t k = 1; k < kCityRowBytes; ++k)
                if (!Holds(kCityRowLimits[k - 1], row[k]))
                    return Fault(kRefusedOutOfRange, at + k);
        }
    if (r.present & kTacticTablePresent)
        for (uint32_t t = 0; t < kHardTactics; ++t) {
            const HardTacticRow& row = r.tactics[t];
            const uint32_t at = TL::tactics + 4 * t;
            if (row.power > static_cast<uint32_t>(kMaxTacticPower))
                return Fault(kRefusedOutOfRange, at);
            if (row.interval > static_cast<uint32_t>(kMaxTacticInterval))
                return Fault(kRefusedOutOfRange, at + 1);
            if (row.proficiency > static_cast<uint32_t>(kMaxTacticProficiency))
                return Fault(kRefusedOutOfRange, at + 2);
        }
    if (r.present & kFormationTablePresent)
        for (uint32_t f = 0; f < kHardFormations; ++f) {
            const HardFormationRow& row = r.formations[f];
            const uint32_t at = TL::formations + 8 * f;
            // Five 6-bit fields fill 30 bits and three 4-bit fields fill 12, so the bits above
            // them must be zero. The packed fields share bytes, and a fault in any of them, or in
            // the cost, is reported at the start of the row.
            bool fits = (row.strengths >> 30) == 0 && (row.rangeAndSight >> 12) == 0 && row.cost <= static_cast<uint32_t>(kMaxFormationCost);
            for (uint32_t k = 0; k < 5; ++k)
                fits = fits && Holds(kFormationStrengthLimits[k], row.strengths >> (6 * k) & 0x3F);
            // For 0x853 the fields are range 3, sight distance 5 and sight angle 8, all within
            // their limits.
            for (uint32_t k = 0; k < 3; ++k)
                fits = fits && Holds(kFormationSightLimits[k], row.rangeAndSight >> (4 * k) & 0xF);
            if (!fits)
                return Fault(kRefusedOutOfRange, at);
        }
    return {};
}

} // namespace gamelink
