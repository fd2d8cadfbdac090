/*
 * Copies four of the world's record tables into fixed-size rows and encodes them as the bytes of a
 * snapshot. BuildWorldSnapshot picks the builder for the asked table; the builder sizes its row
 * vector up front, fills the rows whose record exists through the record's getters, and hands the
 * vector to EncodeSnapshot. Nothing is kept between calls, so a snapshot shows the world at the
 * moment it was built.
 */
#include "game/link/WorldSnapshots.h"

#include <string>

#include "world/records/CityData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

using namespace gamelink;

namespace {

constexpr int kLearnableTactics = 31; // tactics 0..30 are learned; the rest are granted
// Flags 0..40, which take in the platform flag 40 that WriteCity sets.
constexpr int kFacilityTactics = 41;

std::vector<uint8_t> Persons()
{
    // The index in the vector is the person's number, so a missing record must leave its
    // value-initialised row in place; dropping it would shift every later person.
    std::vector<PersonSnapshot> out(kSnapshotPersons);
    for (int i = 0; i < kSnapshotPersons; ++i) {
        const CPersonData* person = GetPersonByIndex(i);
        if (!person)
            continue;
        PersonSnapshot& p = out[i];
        const std::string name = std::string(person->GetFamilyName()) + person->GetGivenName();
        SetSnapshotName(p.name, name.c_str());
        p.status = static_cast<int8_t>(person->GetStatus());
        for (int a = 0; a < 4; ++a)
            p.abilities[a] = static_cast<uint8_t>(person->GetAbility(a));
        // Group g is bit g of the mask, so groups 0 and 2 mastered give 0x5.
        for (int g = 0; g < kTacticGroups; ++g) {
            p.proficiency[g] = static_cast<int16_t>(person->GetHeihouProficiency(g));
            if (person->IsHeihouGroupMastered(g))
                p.mastered |= static_cast<uint16_t>(1u << g);
        }
        for (int n = 0; n < kLearnableTactics; ++n)
            if (person->HasLearnedHeihou(n))
                p.learned |= 1u << n;
    }
    return EncodeSnapshot(out);
}

std::vector<uint8_t> Cities()
{
    std::vector<CitySnapshot> out(kHardCities);
    for (int i = 0; i < kHardCities; ++i) {
        CCityData* city = GetCityByIndex(i);
        if (!city)
            continue;
        CitySnapshot& c = out[i];
        SetSnapshotName(c.name, city->GetName());
        // The shifted one must be 64 bits wide: flag 40 lies beyond a 32-bit int, where the shift
        // would be undefined.
        for (int n = 0; n < kFacilityTactics; ++n)
            if (city->HasHeihou(n))
                c.tacticFlags |= uint64_t { 1 } << n;
        c.maxDurability = static_cast<uint32_t>(city->GetMaxDurability());
        c.maxCommerce = static_cast<uint32_t>(city->GetCommerceCap());
        c.maxAgriculture = static_cast<uint32_t>(city->GetMaxAgriculture());
        c.flags = city->GetCityFlags();
    }
    return EncodeSnapshot(out);
}

std::vector<uint8_t> Tactics()
{
    std::vector<TacticSnapshot> out(kHardTactics);
    for (int i = 0; i < kHardTactics; ++i)
        if (const CHeihouData* tactic = GetHeihouByIndex(i)) {
            TacticSnapshot& t = out[i];
            SetSnapshotName(t.name, tactic->GetName());
            // Value 0 is the one WriteTactic sets as the power.
            t.power = static_cast<uint8_t>(tactic->GetValue(0));
            t.interval = static_cast<uint8_t>(tactic->GetCooldown());
            t.proficiency = static_cast<uint16_t>(tactic->GetRequiredProficiency());
        }
    return EncodeSnapshot(out);
}

std::vector<uint8_t> Formations()
{
    std::vector<FormationSnapshot> out(kHardFormations);
    for (int i = 0; i < kHardFormations; ++i)
        if (const CJinkeiData* formation = GetJinkeiByIndex(i)) {
            FormationSnapshot& f = out[i];
            SetSnapshotName(f.name, formation->GetName());
            // The attack rates against units (E) and garrisons (F), the wall
            // value (G), the defence rate (H) and the speed (D).
            const int strengths[5] = { formation->GetValueE(), formation->GetValueF(), formation->GetValueG(),
                formation->GetValueH(), formation->GetValueD() };
            // Same order as the 6-bit fields WriteFormation unpacks from row.strengths: 0 to 3 are
            // E to H, and 4 is D.
            for (int k = 0; k < 5; ++k)
                f.strengths[k] = static_cast<uint8_t>(strengths[k]);
            f.sightDistance = static_cast<uint8_t>(formation->GetValueI());
            f.sightAngle = static_cast<uint8_t>(formation->GetValueJ());
            f.cost = static_cast<uint16_t>(formation->GetValueK());
        }
    return EncodeSnapshot(out);
}

} // namespace

std::vector<uint8_t> BuildWorldSnapshot(SnapshotTable table)
{
    switch (table) {
    case SnapshotTable::Persons: return Persons();
    case SnapshotTable::Cities: return Cities();
    case SnapshotTable::Tactics: return Tactics();
    case SnapshotTable::Formations: return Formations();
    }
    // Reached by a value outside the four tables, which gets an empty body rather than encoded
    // empty rows.
    return {};
}
