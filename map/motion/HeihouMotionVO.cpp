/*
 * Shows a tactic's effect picture over a map record, with the effect number choosing the table row
 * that supplies picture, frame count, blend and height. Setup makes the sprite first, then hands
 * it to the base class and derives place and depth from the record.
 */
#include "map/motion/HeihouMotionVO.h"

#include "map/display/MapDisplayData.h"
#include "ui/dialog/PhasedSprites.h"

IMPLEMENT_DYNAMIC(CHeihouMotionVO, CMotionVO)

namespace {

constexpr TacticEffectEntry kTacticEffects[17] = {
    {5619, 8, true, -112, 97},
    {5632, 8, true, -94, 98},
    {5629, 8, false, -54, 99},
    {5630, 8, false, -105, 100},
    {5631, 8, true, -98, 101},
    {5623, 8, true, -90, 102},
    {5626, 8, true, -120, 103},
    {5622, 8, true, -66, 104},
    {5624, 8, true, -84, 105},
    {5621, 8, true, -32, 106},
    {5620, 8, true, -78, 107},
    {5618, 8, true, -82, 108},
    {5628, 8, true, -64, 109},
    {5627, 8, true, -84, 110},
    {5616, 8, true, -100, 111},
    {5617, 8, true, -101, 112},
    {5625, 4, true, -86, 121},
};

// The one effect that shows on the ground, under the figures.
constexpr int kGroundEffect = 2;

} // namespace

const TacticEffectEntry* GetTacticEffectEntry(int effect)
{
    return effect >= 0 && effect < 17 ? &kTacticEffects[effect] : nullptr;
}

BOOL CHeihouMotionVO::Setup(int effect, CVornMapData* record)
{
    const TacticEffectEntry* entry = GetTacticEffectEntry(effect);
    if (!entry || !record)
        return FALSE;
    CPhasedSprite* sprite = CreatePhasedSprite(entry->picture, entry->frames);
    if (!sprite)
        return FALSE;
    // Set after the sprite exists, so a failed Setup leaves the old record in place.
    m_record = record;
    const POINT at = record->GetPixelPos();
    const LONG top = at.y + entry->yOffset;
    CMotionVO::Setup(sprite, 1, entry->frames, at.x - sprite->GetWidth() / 2, top);
    // Lower on the screen means further in front. For a record at y 300, effect 0 has top 188 and
    // depth 40188; effect 2 has top 246 and depth 20246.
    SetZ((effect == kGroundEffect ? 20000 : 40000) + top);
    SetInterval(kInterval);
    if (entry->additive)
        SetBlendMode(kAdditiveBlend);
    return TRUE;
}
