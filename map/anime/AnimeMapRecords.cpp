// What the records that act on the map do when they play.
#include <cstdio>

#include "map/anime/AnimeData.h"
#include "map/anime/AnimeQueue.h"
#include "map/motion/LiveMessageVO.h"
#include "map/anime/MapScenes.h"
#include "map/display/MapSoundOutput.h"
#include "map/anime/MapStoryView.h"
#include "map/motion/MapVOManager.h"
#include "map/display/UnitEffects.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/motion/MotionVO.h"
#include "world/lists/MapLists.h"

namespace {

// The key ties a sound to a record so that StopEffectsOf can end it later; callers pass -1 for
// one-shot sounds that belong to no record.
void PlayEffectAt(int effect, POINT point, int key, BOOL loop)
{
    GetMapSoundOutput().PlayEffectAt(effect, point, key, loop);
}

// Finds the sounds by the same typed id that KeyOf hands out, so only effects started under that
// key are reached.
void StopEffectsOf(const CVornMapData* record)
{
    GetMapSoundOutput().StopEffectsByKey(static_cast<int>(record->GetTypedId()), kMapEffectFade);
}

int KeyOf(const CVornMapData* record)
{
    return static_cast<int>(record->GetTypedId());
}

bool IsUnitRecord(const CVornMapData* record)
{
    return record->GetKind() == kDisplayKindUnit;
}

// The point lies in the view widened by the margin of unit records.
bool IsPointInUnitView(CMapVOManager& manager, POINT point)
{
    RECT view {};
    manager.GetViewRect(view);
    // Left and top edges count as inside, right and bottom edges do not.
    return point.x >= view.left - kUnitViewMarginX && point.x < view.right + kUnitViewMarginX
        && point.y >= view.top - kUnitViewMarginY && point.y < view.bottom + kUnitViewMarginY;
}

// A hit sound goes with the first shot, with a third of the shots from the
// third on, and with the last when only one has sounded so far.
bool TakesHitSound(int shot, int lastShot, int played)
{
    // With five shots (lastShot 4), shot 0 sounds, shot 1 stays silent, shots 2 and 3 depend on
    // the roll, and shot 4 sounds for certain only if played is exactly 1. The caller must raise
    // played after each true answer, or the last test fails.
    return shot == 0 || (shot >= 2 && disp_rnd(3) == 0) || (shot == lastShot && played == 1);
}

// Takes the same delay as the arrow it goes with, so sound and shot stay together. The sound is
// one of effects 64..66 and is placed at the attacker, not the target.
void QueueHitSound(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target, int delay)
{
    manager.QueueEffect(kEffectFirstHit + disp_rnd(3), attacker->GetPos(), KeyOf(attacker), KeyOf(target), delay);
}

} // namespace

// --- attacks --------------------------------------------------------------------------

void FaceAttackTarget(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target)
{
    auto* unit = DynamicDowncast<CVornMapUnitData>(attacker);
    // Attackers that are not units fail the cast and are left as they stand, as are figure kinds
    // from 16 up.
    if (!unit || unit->m_figureKinds[0] >= 16)
        return;
    manager.SetFiguresFacing(unit, unit->FaceToward(target->GetPos()));
}

// The first group's figure kind decides the whole attack. Groups of that kind start their action,
// then up to five arrows follow, but only if at least one action started.
void PlayUnitAttack(CMapVOManager& manager, CVornMapUnitData* attacker, CVornMapData* target, int kind)
{
    const int k = attacker->m_figureKinds[0];
    // Kinds outside 0..19 have no row of attack actions.
    if (k < 0 || k >= 20)
        return;
    // This branch comes before any test of the attack kind, so kind 13 throws whatever kind holds,
    // and only group 0 acts.
    if (k == 13) {
        // A single heavy missile, thrown when the throw starts.
        const int c = disp_rnd(5);
        // The roll c sets both the action's start and the stone's delay, which keeps them in step:
        // c = 3 throws at 3 * 100 + 500 = 800.
        if (manager.StartGroupActionLoop(attacker, 0, target, 1, GetAttackAction(13, 0), c, c, kEffectStoneThrow))
            manager.ThrowStoneAt(attacker, target, c * 100 + 500);
        return;
    }
    BOOL started = FALSE;
    for (int i = 0; i < 5; ++i) {
        // A mixed unit attacks only with the groups that share the first group's kind.
        if (attacker->m_figureKinds[i] != k)
            continue;
        if (kind == 0) {
            // The tables run opposite to the attack kind: kind 0 draws from table 1, and kind 1
            // below from table 0.
            const int action = GetAttackAction(k, 1);
            if (action == -1)
                continue;
            attacker->SetGroupMark(action, i);
            // Kind 12 has its own sound against anything that is not a unit; against units it uses
            // the ordinary one.
            const int sound = k == 12 && !IsUnitRecord(target) ? kEffectSiegeMissile : GetUnitEffect(k, 1);
            // The |= runs the call for every matching group, even after one has started; a
            // short-circuiting || would stop at the first success.
            started |= manager.StartGroupActionLoop(attacker, i, target, 2, action, 0, 3, sound);
        } else if (kind == 1) {
            const int action = GetAttackAction(k, 0);
            if (action == -1)
                continue;
            attacker->SetGroupMark(action, i);
            started |= manager.StartGroupActionLoop(attacker, i, target, 1, action, 0, 3, -1);
        }
    }
    // Also ends attacks whose kind is neither 0 nor 1, since no group was started for them.
    if (!started)
        return;
    int delay = 0;
    int played = 0;
    for (int i = 0; i < 5; ++i) {
        POINT from {};
        // Kind 14 and kinds from 16 up shoot all five arrows from figure 0; the others shoot one
        // from each figure.
        const int figure = k == 14 || k >= 16 ? 0 : i;
        if (!manager.GetFigurePos(attacker, figure, 0, from))
            continue;
        manager.FireArrowAt(from, target, delay);
        if (TakesHitSound(i, 4, played)) {
            QueueHitSound(manager, attacker, target, delay);
            ++played;
        }
        // Only a fired arrow moves the delay on, so a figure without a position leaves no gap:
        // with figure 1 missing, the rest fire at 0, 200, 400 and 600.
        delay += 200;
    }
}

// Tries eight firing points, 200 apart. Points that cannot fire are skipped without using up a
// delay, so a full volley runs from 0 to 1400.
void PlayFacilityAttack(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target, int kind)
{
    if (!manager.IsRecordInView(attacker, TRUE) || (kind != 0 && kind != 1))
        return;
    int delay = 0;
    int played = 0;
    for (int j = 0; j < 8; ++j) {
        if (!manager.FireArrowFromFacility(attacker, target, j, delay))
            continue;
        if (TakesHitSound(j, 7, played)) {
            QueueHitSound(manager, attacker, target, delay);
            ++played;
        }
        delay += 200;
    }
}

// The turn comes first, so that the attack actions start after the unit has its new facing.
// Anything that is not a unit record takes the facility path.
void PlayAttack(CMapVOManager& manager, CVornMapData* attacker, CVornMapData* target, int kind)
{
    FaceAttackTarget(manager, attacker, target);
    if (auto* unit = DynamicDowncast<CVornMapUnitData>(attacker))
        PlayUnitAttack(manager, unit, target, kind);
    else
        PlayFacilityAttack(manager, attacker, target, kind);
}

int CAnimeKougekiData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* attacker = GetObjectDisplay(table, 0);
    CVornMapData* target = GetObjectDisplay(table, 1);
    // Both records are needed. If either is missing the attack is dropped, and the queue still
    // moves on.
    if (attacker && target)
        PlayAttack(manager, attacker, target, m_value);
    return kAnimeNextRecord;
}

int CAnimeHakaiData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* attacker = GetObjectDisplay(table, 0);
    CVornMapData* target = GetObjectDisplay(table, 1);
    if (attacker && target)
        PlayAttack(manager, attacker, target, m_value);
    return kAnimeNextRecord;
}

int CAnimeRakusekiKougekiData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* attacker = GetObjectDisplay(table, 0);
    CVornMapData* target = GetObjectDisplay(table, 1);
    // Only the attacker has to be in view; the target may lie outside it.
    if (!attacker || !target || !manager.IsRecordInView(attacker, TRUE))
        return kAnimeNextRecord;
    // The square list is rebuilt from the stored indexes and lives only in this block, so it is
    // lent to StartRockfall for the length of the call.
    if (m_routeLength > 0 && m_route) {
        CSquareList route;
        route.FillFromIntIds(m_route, m_routeLength);
        manager.StartRockfall(attacker, target, &route);
    } else {
        manager.StartRockfall(attacker, target, nullptr);
    }
    return kAnimeNextRecord;
}

// --- objects leaving the map ----------------------------------------------------------

namespace {

// Takes the record's first object off the map; the second, when set, is passed along as the cause.
// The order matters: the steps before Clear still read the record's typed id and kind.
void HideRecord(CAnimeExecuteData& record, CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* shown = record.GetObjectDisplay(table, 0);
    // A record that is already hidden is left alone, so hiding twice does no harm.
    if (!shown || !shown->TestFlags(kDisplayShown))
        return;
    CVornMapData* cause = record.GetSecond() != -1 ? record.GetObjectDisplay(table, 1) : nullptr;
    manager.CancelEffects(KeyOf(shown));
    manager.RemoveObjects(shown, cause);
    // Units are left out of the cover update; only cities and facilities need it here.
    if (!IsUnitRecord(shown))
        manager.UpdateCovers(shown);
    shown->Clear();
}

} // namespace

int CAnimeHideBuildingData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    HideRecord(*this, table, manager);
    return kAnimeNextRecord;
}

int CAnimeHideUnitData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    HideRecord(*this, table, manager);
    return kAnimeNextRecord;
}

// --- snapshots ----------------------------------------------------------------------------

int CAnimeBuildingData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    const int id = m_snapshot.object;
    // The id indexes the building slots directly below, so it has to be in range first.
    if (!m_captured || id < 0 || id >= kDisplayBuildingCount)
        return kAnimeNextRecord;
    CVornMapBuildingData* record = table.GetBuildingSlot(id);
    // A record not yet shown has no earlier state to compare with: leftovers are removed and its
    // objects are made anew from the snapshot.
    if (!record->TestFlags(kDisplayShown)) {
        manager.RemoveObjects(record, nullptr);
        record->Apply(m_snapshot);
        manager.CreateBuildingObjects(record, TRUE);
        manager.UpdateCovers(record);
    } else {
        // The comparison must come before Apply, which overwrites the state it is made against.
        const DWORD mask = record->Compare(m_snapshot);
        // With no difference reported the record still takes the snapshot, but the map objects
        // stay untouched and the panel refresh below is skipped.
        if (mask == 0) {
            record->Apply(m_snapshot);
            return kAnimeNextRecord;
        }
        // Read before Apply so that a fall can be told afterwards: going from level 3 to 2 may
        // sound, from 2 to 3 never does.
        const int oldDamage = record->GetDamageLevel();
        record->Apply(m_snapshot);
        if (manager.ApplyBuildingChange(record, mask) && record->GetDamageLevel() < oldDamage)
            PlayEffectAt(record->m_fixedBuilding >= 10 ? kEffectFacilityDamagedLarge : kEffectFacilityDamaged,
                record->GetPos(), -1, FALSE);
    }
    // Only ids below the first facility id are cities, and the panel may be absent.
    if (id < kMapObjectFirstBuilding)
        if (IMapStoryPanel* panel = GetMainPanel())
            panel->RefreshCity(id);
    return kAnimeNextRecord;
}

int CAnimeUnitData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    // An uncaptured snapshot is treated like a missing record and plays nothing.
    CVornMapUnitData* record = m_captured ? GetUnitDisplayRecord(table, m_snapshot.object) : nullptr;
    if (!record)
        return kAnimeNextRecord;
    if (!record->TestFlags(kDisplayShown)) {
        manager.RemoveObjects(record, nullptr);
        record->Apply(m_snapshot);
        manager.CreateUnitObjects(record, TRUE);
        return kAnimeNextRecord;
    }
    DWORD mask = record->Compare(m_snapshot);
    if (mask == 0) {
        record->Apply(m_snapshot);
        return kAnimeNextRecord;
    }
    // The old marker, position and pixel point are all read before Apply replaces them. oldPos
    // comes from the base class's GetPos because it is written back into m_x and m_y when the unit
    // is to walk.
    const int oldMarker = record->GetLoopingEffect();
    const POINT oldPos = record->CVornMapData::GetPos();
    const POINT oldPoint = record->GetPixelPos();
    const BOOL wasVisible = IsPointInUnitView(manager, oldPoint) ? TRUE : FALSE;
    record->Apply(m_snapshot);
    const POINT newPoint = record->GetPixelPos();
    // A unit that ends outside the widened view keeps its new state in the record but loses its
    // map objects and sounds; no walk is shown.
    if (!IsPointInUnitView(manager, newPoint)) {
        manager.RemoveObjects(record, nullptr);
        StopEffectsOf(record);
        return kAnimeNextRecord;
    }
    if (mask & 0x02) {
        const LONG dx = newPoint.x - oldPoint.x;
        const LONG dy = newPoint.y - oldPoint.y;
        // The products are widened to 64 bits before multiplying, so long distances cannot
        // overflow. A move of 300 straight across jumps, one of 200 walks.
        if (sqr(static_cast<std::int64_t>(dx) * dx + static_cast<std::int64_t>(dy) * dy) >= kJumpDistance) {
            mask |= 0x01; // too far to walk: the unit jumps
        } else {
            // The next unit step phase walks it to the new position.
            record->m_x = oldPos.x;
            record->m_y = oldPos.y;
        }
    }
    const int changed = manager.ApplyUnitChange(record, mask, wasVisible);
    const bool stepped = (mask & 0x100) && record->TestFlags(kDisplayBusy);
    const int newMarker = record->GetLoopingEffect();
    // The old sounds are stopped first, so that a changed marker's loop does not play over them.
    // The new loop carries the unit's key, which lets StopEffectsOf end it later.
    if (changed || stepped || newMarker != oldMarker) {
        StopEffectsOf(record);
        if (newMarker != oldMarker && newMarker != -1)
            PlayEffectAt(newMarker, record->GetPos(), KeyOf(record), TRUE);
    }
    return kAnimeNextRecord;
}

int CAnimeIdouData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapUnitData* record = GetUnitDisplayRecord(table, m_unit);
    if (!record)
        return kAnimeNextRecord;
    // The target is stored even for a hidden unit; visibility matters only for the map objects
    // further down.
    record->m_targetX = m_target.x;
    record->m_targetY = m_target.y;
    const int changed = record->SetFigureGroups(m_figureKinds, m_width);
    // A busy unit keeps its present facing.
    if (!record->TestFlags(kDisplayBusy))
        record->FaceToward(m_target);
    record->SetGroupMark(0, -1);
    const bool shown = record->TestFlags(kDisplayShown) != 0;
    // Compares where the unit stands now with where it is going. For a hidden unit both answers
    // are FALSE.
    const BOOL wasIn = shown && IsPointInUnitView(manager, RaiseByGround(record->CVornMapData::GetPos()));
    const BOOL nowIn = shown && IsPointInUnitView(manager, record->GetTargetPixelPos());
    // Rebuild learns from the two answers whether the unit crosses the edge of the view; the block
    // below runs only when it answers zero.
    if (!manager.Rebuild(record, wasIn, nowIn)) {
        // It stays in view.
        if (changed) {
            manager.RemoveObjects(record, nullptr);
            manager.CreateUnitObjects(record, TRUE);
            StopEffectsOf(record);
        } else {
            int triples[5][3];
            // Each triple is figure kind, pose 0 and facing, read after the turn above so that the
            // figures show the new direction.
            for (int g = 0; g < 5; ++g) {
                triples[g][0] = record->m_figureKinds[g];
                triples[g][1] = 0;
                triples[g][2] = record->m_facing;
            }
            manager.SetFigurePoses(record, triples);
        }
    }
    manager.ShakeUnit(record);
    return kAnimeNextRecord;
}

// --- work and effects ---------------------------------------------------------------------

int CAnimeKousakuData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* subject = GetObjectDisplay(table, 0);
    CVornMapData* target = GetObjectDisplay(table, 1);
    if (!subject || !target)
        return kAnimeNextRecord;
    // Work kind 0 ends the subject's working sound and plays one closing sound. That sound has no
    // key, so a later stop on the subject does not cut it off.
    if (m_value == 0) {
        StopEffectsOf(subject);
        PlayEffectAt(kEffectWorkDone, target->GetPos(), -1, FALSE);
        return kAnimeNextRecord;
    }
    // Only a unit turns and takes up pose 1 in all five groups; a facility as subject skips this.
    if (auto* unit = DynamicDowncast<CVornMapUnitData>(subject)) {
        manager.SetFiguresFacing(unit, unit->FaceToward(target->GetPos()));
        unit->SetGroupMark(1, -1);
        for (int g = 0; g < 5; ++g)
            manager.SetGroupPose(unit, 1, g);
        StopEffectsOf(unit);
    }
    // The loop sounds at the building but carries the subject's key, so a later record of work
    // kind 0 for the same subject stops it.
    if (auto* building = DynamicDowncast<CVornMapBuildingData>(target))
        PlayEffectAt(building->GetEffectKind(), building->GetPos(), KeyOf(subject), TRUE);
    return kAnimeNextRecord;
}

int CAnimeMapHeihouEffect::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* record = GetObjectDisplay(table, m_value == kSubjectEffect ? 0 : 1);
    // The view test uses whichever object was chosen above, so an effect on the subject can play
    // while the second object is out of view.
    if (m_value != -1 && manager.IsRecordInView(record, TRUE))
        manager.PlayTacticEffect(m_value, record);
    return kAnimeNextRecord;
}

int CAnimeDynamicEffect::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    // The second object only decides whether the effect plays; the effect itself gets nothing but
    // its number.
    if (manager.IsRecordInView(GetObjectDisplay(table, 1), TRUE))
        manager.PlayDynamicEffect(m_value);
    return kAnimeNextRecord;
}

int CAnimeMeireiDemo::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    CVornMapData* record = GetObjectDisplay(table, 0);
    if (!manager.IsRecordInView(record, TRUE))
        return kAnimeNextRecord;
    // Any other number, including the -1 a new record starts with, shows nothing.
    if (m_value == 30)
        manager.SpawnFacilityBurst(record);
    else if (m_value == 31)
        manager.SpawnFacilityPuff(record);
    return kAnimeNextRecord;
}

int CAnimeMapDamageData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    for (int n = 0; n < 2; ++n) {
        CVornMapData* record = GetObjectDisplay(table, n);
        if (!record)
            continue;
        // The delay starts again for each object, so the numbers over both begin together.
        int delay = 0;
        for (int j = 0; j < 3; ++j) {
            // Values 0..2 belong to the subject and 3..5 to the second object: n = 1, j = 2 reads
            // value 5.
            const int value = m_values[n * 3 + j];
            // Zeros are skipped without a pause: 0, -50, 20 shows "-50" at once and "+20" after
            // 1000.
            if (value == 0)
                continue;
            char text[16];
            // The sign is always written. The longest int, "-2147483648", takes 12 bytes with its
            // terminator, so 16 are enough.
            std::snprintf(text, sizeof text, "%+d", value);
            CMotionVO* number = GetMapScenes().CreateUpDownNumber(text, j, record->GetPixelPos(), 100000, delay, value);
            if (!number)
                continue;
            manager.AddIfInView(number, kMapVOFreeEffect);
            delay += 1000;
        }
    }
    return kAnimeNextRecord;
}

int CAnimeMapMessageData::Execute(CVornMapDisplayTable& table, CMapVOManager& manager)
{
    POINT point = m_anchor;
    // Corner 3 serves bare anchor points and buildings; only a shown unit picks its corner by
    // facing.
    int corner = 3;
    CVornMapData* owner = GetDisplayRecord(table, m_anchorId);
    // A shown owner's present position replaces the stored anchor, since it may have moved after
    // the record was made. With a hidden owner, or an anchor id of -1, the bubble stands at the
    // stored point and belongs to no record.
    if (owner && owner->TestFlags(kDisplayShown)) {
        point = owner->GetPos();
        if (auto* unit = DynamicDowncast<CVornMapUnitData>(owner))
            corner = LiveMessageCornerFor(unit->m_facing);
    } else {
        owner = nullptr;
    }
    manager.AddLiveMessage(m_face, m_name, m_text, point, corner, m_colour, m_delay, owner);
    return kAnimeNextRecord;
}
