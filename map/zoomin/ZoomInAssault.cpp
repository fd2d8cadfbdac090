// The battle scene's assaults (melee, volley, riding charge) and its hit
// sequence with the damage numbers.
#include "map/zoomin/ZoomInDlg.h"

#include <algorithm>
#include <utility>

#include "map/zoomin/ZoomInSound.h"
#include "platform/dovaded/Dovaded.h"
#include "ui/motion/MotionClock.h"

namespace {

constexpr DWORD kMeleeLength = 6000;

// One walk of an assault: the vector, the speed (random part added) and the
// figure's frame interval (0 keeps it).
struct Charge {
    LONG dx, dy;
    int speed, spread;
    DWORD interval;
    BOOL trail;
};

void SendOff(CZoomInUnitMotionVO& figure, const Charge& c, BOOL fast)
{
    if (c.interval)
        figure.SetInterval(c.interval);
    figure.m_trail = c.trail;
    int speed = c.speed + (c.spread > 0 ? disp_rnd(c.spread) : 0);
    if (fast)
        speed *= 3;
    figure.Walk(kZoomInWalk, c.dx, c.dy, speed);
    figure.m_strikeOnArrival = TRUE;
}

bool MeleeOpening(ZoomInTacticKind kind, Charge& c, bool& frontOnly)
{
    frontOnly = kind == 0 || kind == 2 || kind == 3 || kind == 5;
    switch (static_cast<int>(kind)) { // the kinds are numbers of the tactic table
    case 0:
        c = {168, -84, 8, 5, 0, FALSE};
        return true;
    case 1:
        c = {168, -84, 10, 3, 64, FALSE};
        return true;
    case 2:
        c = {168, -84, 12, 0, 32, TRUE};
        return true;
    case 3:
        c = {146, -73, 11, 5, 0, FALSE};
        return true;
    case 4:
        c = {78, -39, 13, 3, 64, FALSE};
        return true;
    case 5:
        c = {78, -39, 15, 0, 32, TRUE};
        return true;
    case 14:
        c = {272, -136, 12, 7, 0, FALSE};
        return true;
    case 15:
        c = {272, -136, 12, 7, 64, FALSE};
        return true;
    default:
        return false;
    }
}

} // namespace

void CZoomInDlg::EnterAssault()
{
    switch (GetZoomInAssaultMode(m_kind)) {
    case kZoomInMelee:
        EnterMelee();
        break;
    case kZoomInVolley:
        EnterVolley();
        break;
    case kZoomInRidingCharge:
        EnterRidingCharge();
        break;
    default:
        break;
    }
}

bool CZoomInDlg::StepAssault()
{
    switch (GetZoomInAssaultMode(m_kind)) {
    case kZoomInMelee:
        return StepMelee();
    case kZoomInVolley:
        return StepVolley();
    case kZoomInRidingCharge:
        return StepRidingCharge();
    default:
        return true;
    }
}

void CZoomInDlg::LeaveAssault()
{
    for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next)
        if (slot->figure)
            slot->figure->SetInterval(CZoomInUnitMotionVO::kInterval);
}

// --- melee ---------------------------------------------------------------------------------------

void CZoomInDlg::EnterMelee()
{
    m_assaultTime = GetMotionClock();
    m_subState = 0;
    Charge c {};
    bool frontOnly = false;
    if (MeleeOpening(m_kind, c, frontOnly)) {
        const BOOL fast = IsZoomInFastForward();
        for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next) {
            if (!slot->figure)
                continue;
            if (frontOnly && slot->row != 0) {
                // Waiting rows count as not arrived.
                slot->figure->m_walking = TRUE;
                slot->figure->m_speed = 0;
                slot->figure->m_targetX = slot->figure->m_x;
                slot->figure->m_targetY = slot->figure->m_y;
                continue;
            }
            SendOff(*slot->figure, c, fast);
        }
    }
    m_volume0 = 0;
    GetZoomInSound().SetChannelVolume(0, 0);
    GetZoomInSound().PlayEffect(0, GetZoomInAssaultSound(m_kind, m_attackerFort, m_attackerFigure), TRUE);
}

bool CZoomInDlg::StepMelee()
{
    IZoomInSound& sound = GetZoomInSound();
    switch (m_subState) {
    case 0: {
        m_volume0 = std::min(m_volume0 + 2, 100);
        sound.SetChannelVolume(0, m_volume0);
        int arrived = 0, total = 0;
        for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next)
            if (slot->figure) {
                ++total;
                arrived += slot->figure->m_walking ? 0 : 1;
            }
        if (arrived > 0 && (m_kind == 0 || m_kind == 2 || m_kind == 3 || m_kind == 5)) {
            Charge c {};
            bool frontOnly = false;
            MeleeOpening(m_kind, c, frontOnly);
            if (m_kind == 2)
                c = {168, -84, 6, 7, 32, TRUE};
            const BOOL fast = IsZoomInFastForward();
            for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next)
                if (slot->figure && slot->row != 0 && slot->figure->m_walking && slot->figure->m_speed == 0)
                    SendOff(*slot->figure, c, fast);
        }
        if (total == 0 || 3 * arrived >= total) {
            m_volume0 = 100;
            sound.SetChannelVolume(0, 100);
            for (FormationSlot* slot = m_slots[kDefenders]; slot; slot = slot->next)
                if (slot->figure)
                    slot->figure->SetAction(kZoomInHit);
            m_volume1 = 0;
            sound.SetChannelVolume(1, 0);
            sound.PlayEffect(1, GetZoomInImpactSound(m_kind, m_attackerFigure), TRUE);
            m_subState = 1;
        }
        return false;
    }
    case 1:
        m_volume0 = std::max(m_volume0 - 2, 0);
        if (m_volume0 == 0)
            sound.StopEffect(0, 0);
        else
            sound.SetChannelVolume(0, m_volume0);
        m_volume1 = std::min(m_volume1 + 2, 100);
        sound.SetChannelVolume(1, m_volume1);
        if (HasZoomInElapsed(m_assaultTime, kMeleeLength)) {
            sound.StopEffect(0, 0);
            m_volume1 = 100;
            sound.SetChannelVolume(1, 100);
            // Every figure goes back to standing at the end of its action:
            // striking and being hit loop, and the assault waits for the
            // attackers to stand.
            for (int list : {kAttackers, kDefenders})
                for (FormationSlot* slot = m_slots[list]; slot; slot = slot->next)
                    if (slot->figure) {
                        slot->figure->SetInterval(CZoomInUnitMotionVO::kInterval);
                        slot->figure->m_backToStand = TRUE;
                    }
            m_subState = 4;
        }
        return false;
    default: {
        m_volume1 = std::max(m_volume1 - (m_kind == 14 || m_kind == 15 ? 4 : 2), 0);
        sound.SetChannelVolume(1, m_volume1);
        for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next)
            if (slot->figure && slot->figure->m_action != kZoomInStand)
                return false;
        sound.StopEffect(1, 0);
        return true;
    }
    }
}

// --- volleys -------------------------------------------------------------------------------------

void CZoomInDlg::NewVolleyOrder()
{
    m_order.clear();
    // The rows take turns: odd rows shoot the first volley, even rows the
    // second, and so on (volleys left counts down from an even number).
    const bool parity = m_kind == 10 || m_kind == 11;
    const int wanted = (m_volleysLeft + 1) % 2;
    for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next)
        if (slot->figure && (!parity || slot->row % 2 == wanted))
            m_order.push_back(slot);
    const int n = static_cast<int>(m_order.size());
    for (int i = 0; i < 2 * n; ++i)
        std::swap(m_order[disp_rnd(n)], m_order[disp_rnd(n)]);
    m_shotIndex = 0;
    m_volleyTime = GetMotionClock();
}

void CZoomInDlg::EnterVolley()
{
    m_subState = 1;
    m_volleysLeft = m_kind == 11 ? 8 : 4;
    m_volleyEnded = FALSE;
    NewVolleyOrder();
}

FormationSlot* CZoomInDlg::RandomDefender(int third)
{
    std::vector<FormationSlot*> near, all;
    for (FormationSlot* slot = m_slots[kDefenders]; slot; slot = slot->next) {
        if (!slot->figure)
            continue;
        all.push_back(slot);
        if (third < 0 || std::abs(slot->third - third) < 2)
            near.push_back(slot);
    }
    std::vector<FormationSlot*>& from = near.empty() ? all : near;
    return from.empty() ? nullptr : from[disp_rnd(static_cast<int>(from.size()))];
}

bool CZoomInDlg::StepVolley()
{
    IZoomInSound& sound = GetZoomInSound();
    if (m_volleyEnded && HasZoomInElapsed(m_volleyEnd, 500)) {
        m_volleyEnded = FALSE;
        const int channel = m_volleysLeft % 2 == 0 ? 1 : 2;
        sound.SetChannelVolume(channel, 100);
        sound.PlayEffect(channel, GetZoomInImpactSound(m_kind, m_attackerFigure), FALSE);
    }
    if (m_subState == 4)
        return HasZoomInElapsed(m_assaultTime, m_kind == 11 ? 1100 : 2200) != FALSE;
    if (!HasZoomInElapsed(m_volleyTime, m_kind == 11 ? 550 : 1100))
        return false;
    const int attackers = CountSlots(kAttackers);
    const int count = std::max(1, m_kind == 10 || m_kind == 11 ? attackers / 2 : attackers);
    for (int i = 0; i < count && m_shotIndex < m_order.size(); ++i, ++m_shotIndex) {
        FormationSlot* slot = m_order[m_shotIndex];
        CZoomInUnitMotionVO* shooter = slot->figure;
        if (!shooter)
            continue;
        shooter->SetAction(kZoomInShoot);
        if (m_kind == 11)
            shooter->SetInterval(64);
        int targets = m_attackerFigure == 13 ? 2 : m_attackerFigure == 15 ? 5 : m_attackerFigure == 16 ? 8 : 1;
        if (m_kind == 13)
            targets *= 3;
        if (m_kind == 10)
            targets = 3;
        if (m_kind == 11)
            targets = 2;
        for (int t = 0; t < targets && t < CZoomInUnitMotionVO::kTargetCount; ++t) {
            FormationSlot* target = RandomDefender(m_kind == 13 ? -1 : slot->third);
            shooter->SetTarget(t, target ? target->figure : nullptr);
        }
    }
    // The rest of the order shoots on the next ticks; only a new order waits
    // again.
    if (m_shotIndex < m_order.size())
        return false;
    m_volleyEnd = GetMotionClock();
    m_volleyEnded = TRUE;
    --m_volleysLeft;
    m_order.clear();
    if (m_volleysLeft > 0) {
        NewVolleyOrder();
    } else {
        m_subState = 4;
        m_assaultTime = GetMotionClock();
    }
    return false;
}

// --- the riding charge ---------------------------------------------------------------------------

void CZoomInDlg::EnterRidingCharge()
{
    m_subState = 1;
    m_wavesLeft = m_kind == 8 ? 12 : 6;
    m_wavesSent = 0;
    m_passed = FALSE;
    m_volume0 = 0;
    IZoomInSound& sound = GetZoomInSound();
    sound.SetChannelVolume(0, 0);
    sound.PlayEffect(0, GetZoomInAssaultSound(m_kind, m_attackerFort, m_attackerFigure), TRUE);
    sound.SetChannelVolume(1, 0);
    sound.PlayEffect(1, GetZoomInImpactSound(m_kind, m_attackerFigure), TRUE);
}

bool CZoomInDlg::StepRidingCharge()
{
    IZoomInSound& sound = GetZoomInSound();
    FormationSlot* newest = m_slots[kAttackers];
    if (newest && newest->figure && newest->figure->m_x <= 160) {
        if (newest->figure->m_pSprite && newest->figure->m_pSprite->IsHidden()) {
            m_slots[kAttackers] = newest->next;
            DeleteSlot(newest);
            newest = m_slots[kAttackers];
        }
        m_passed = TRUE;
    }
    if (m_passed)
        m_volume0 = std::max(m_volume0 - 2, 0);
    if (m_wavesSent < m_wavesLeft) {
        if (!m_passed)
            m_volume0 = std::min(m_volume0 + 2, 100);
        if (!newest || !newest->figure || newest->figure->m_x < 489) {
            const BOOL fast = IsZoomInFastForward();
            AddSlot(true, m_attackerFigure, 0, 0, 560, 456, 204, false);
            if (m_slots[kAttackers] && m_slots[kAttackers] != newest) {
                CZoomInUnitMotionVO* rider = m_slots[kAttackers]->figure;
                for (int t = 0; t < CZoomInUnitMotionVO::kTargetCount; ++t) {
                    FormationSlot* target = RandomDefender(-1);
                    rider->SetTarget(t, target ? target->figure : nullptr);
                }
                if (fast)
                    rider->SetInterval(41);
                if (m_kind == 8) {
                    rider->SetInterval(fast ? 21 : 64);
                    rider->m_trail = TRUE;
                }
                rider->Ride(kZoomInRide, 160, 256, 20);
                rider->SetBlendMode(static_cast<BlendMode>(32) * 256 + BLEND_ALPHA);
            }
            ++m_wavesSent;
        }
    }
    sound.SetChannelVolume(0, m_volume0);
    sound.SetChannelVolume(1, m_volume0);
    if (m_wavesSent >= m_wavesLeft && !m_slots[kAttackers]) {
        sound.StopEffect(0, 0);
        sound.StopEffect(1, 0);
        m_subState = 4;
        return true;
    }
    return false;
}

// --- the hits ------------------------------------------------------------------------------------

void CZoomInDlg::EnterHits()
{
    m_subState = 2;
    m_hitStart = m_hitTime = GetMotionClock();
    m_parts.clear();
    if (!(m_flags & kZoomInStruckDown)) {
        m_hitsLeft = 3;
    } else {
        GetZoomInSound().PlayEffect(0, GetZoomInFallSound(m_defenderFigure), FALSE);
        m_hitsLeft = ZoomInHitCount(m_damage);
        m_parts.assign(m_hitsLeft, 0);
        SplitDamage(m_troopsLost, m_hitsLeft, m_parts.data());
    }
    // The charging tactics walk on over the defenders they strike down.
    const BOOL fast = IsZoomInFastForward();
    if ((m_flags & kZoomInStruckDown) && (m_kind == 5 || m_kind == 15))
        for (FormationSlot* slot = m_slots[kAttackers]; slot; slot = slot->next) {
            if (!slot->figure)
                continue;
            slot->figure->SetInterval(32);
            if (m_kind == 5) {
                slot->figure->m_trail = TRUE;
                slot->figure->Walk(kZoomInWalk, 98, -49, fast ? 45 : 15);
            } else {
                slot->figure->Walk(kZoomInWalk, 128, -64, fast ? 54 : 18);
            }
        }
}

void CZoomInDlg::StepHits()
{
    IZoomInSound& sound = GetZoomInSound();
    const BOOL struck = (m_flags & kZoomInStruckDown) != 0;
    const BOOL fast = IsZoomInFastForward();
    if (m_subState == 2) {
        if (struck) {
            const DWORD since = ClockElapsedSince(m_hitStart);
            if (since >= 1000 && !sound.IsChannelPlaying(1)) {
                sound.SetChannelVolume(1, 100);
                sound.PlayEffect(1, 92, FALSE);
            }
            const int chance = static_cast<int>(std::min<DWORD>(since / (m_defenderCount + 10), 100));
            for (FormationSlot* slot = m_slots[kDefenders]; slot; slot = slot->next)
                if (slot->figure && slot->figure->m_action != kZoomInFall && (fast || disp_kakuritsu(chance)))
                    slot->figure->SetAction(kZoomInFall);
        }
        if (m_hitsLeft > 0 && HasZoomInElapsed(m_hitTime, 250)) {
            m_hitTime = GetMotionClock();
            POINT at {0, 0};
            if (struck) {
                FormationSlot* slot = RandomDefender(m_hitsLeft % 3);
                if (slot && slot->figure) {
                    const SIZE body = GetZoomInBodyCentre(slot->figure->m_figureKind);
                    at = POINT {slot->figure->m_x + body.cx + disp_rnd(49) - 24,
                        slot->figure->m_y + body.cy + disp_rnd(49) - 24};
                } else {
                    at = POINT {520, 113};
                }
                ShowSmallNumber(*this, at.x, at.y, m_parts[m_hitsLeft - 1]);
            } else {
                static constexpr POINT kPoints[3][3] = {{{413, 60}, {520, 113}, {627, 166}},
                    {{438, -148}, {548, -97}, {669, -39}}, {{372, -57}, {544, 32}, {724, 121}}};
                const int row = m_defenderFort == 2 ? 2 : m_defenderFort == 1 ? 1 : 0;
                at = kPoints[row][3 - std::clamp(m_hitsLeft, 1, 3)];
            }
            // A burst on a figure is centred there; the fixed points place its corner.
            CZoomInEffectMotionVO::Create(*this, 0, at.x, at.y, 1419, struck, struck ? -1 : 1);
            sound.PlayEffect(4 + m_hitsLeft, GetZoomInBurstSound(struck), FALSE);
            --m_hitsLeft;
        }
        if (m_hitsLeft <= 0) {
            if (struck)
                for (FormationSlot* slot = m_slots[kDefenders]; slot; slot = slot->next)
                    if (slot->figure && slot->figure->m_action != kZoomInFall)
                        slot->figure->SetAction(kZoomInFall);
            m_subState = 3;
            static constexpr POINT kNumber[4] = {{733, 144}, {694, 113}, {644, 204}, {624, 264}};
            const POINT at = kNumber[m_defenderFort >= 0 && m_defenderFort <= 2 ? m_defenderFort + 1 : 0];
            ShowDamageNumber(*this, at.x, at.y, 1419, m_troopsLost, struck);
        }
        return;
    }
    if (m_subState == 3) {
        if (fast)
            m_numberStopped = TRUE;
        if (m_numberStopped) {
            m_subState = 4;
            m_hitTime = GetMotionClock();
        }
        return;
    }
    if (HasZoomInElapsed(m_hitTime, 500))
        ChooseNextPhase();
}

void CZoomInDlg::LeaveHits()
{
    if (m_flags & kZoomInStruckDown)
        for (FormationSlot* slot = m_slots[kDefenders]; slot; slot = slot->next) {
            SetVisualObjectShown(slot->figure, FALSE);
            SetVisualObjectShown(slot->wave, FALSE);
        }
    m_parts.clear();
}
