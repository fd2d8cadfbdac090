/*
 * Plays an effect as a series of picture sheets around a fixed centre, then fades out its last
 * frame. InstallDynamicEffects hands the dialogs one shared factory, which creates the object and
 * sets it up; after that Advance turns elapsed frames into single steps until the fade has hidden
 * the sprite. The frame counter and the sprite's blend mode together hold the progress, and the
 * dialogs' test for the end reads the same two.
 */
#include "map/ikki/DynamicEffectVO.h"

#include <algorithm>

#include "framework/draw/Sprite.h"
#include "map/zoomin/ZoomInTables.h"
#include "ui/dialog/DynamicEffects.h"

IMPLEMENT_DYNAMIC(CDynamicEffectVO, CMotionVO)

int GetSheetPalette(DWORD cell)
{
    const CFrameBuffer* registry = GetFrameBuffer();
    const CFrmBufElement* element = registry ? registry->GetPictureElement(cell & 0xFFFF) : nullptr;
    return element ? static_cast<int>(element->m_palette) : 0;
}

POINT CDynamicEffectVO::Centred() const
{
    const LONG w = m_effectSprite ? m_effectSprite->GetWidth() : 0;
    const LONG h = m_effectSprite ? m_effectSprite->GetHeight() : 0;
    return POINT {m_centre.x - w / 2, m_centre.y - h / 2};
}

BOOL CDynamicEffectVO::Setup(int effect, PictureId firstSheet, POINT centre, LONG depth)
{
    const DynamicEffectEntry* entry = GetDynamicEffectEntry(effect);
    if (!entry)
        return FALSE;
    // A frame that cannot be read stays empty; the effect still runs its time.
    LoadDynamicEffect(effect, firstSheet, GetSheetPalette(firstSheet));
    m_firstSheet = firstSheet;
    m_centre = centre;
    auto* sprite = new CSprite;
    sprite->SetPicture(firstSheet);
    sprite->AddRef();
    m_effectSprite = sprite;
    SetSprite(sprite);
    const POINT at = Centred();
    SetPos(at.x, at.y);
    m_z = depth;
    m_frameCount = std::max(entry->frames, 1);
    m_current = 0;
    SetSteps(1, 1);
    SetForceAdvance(TRUE);
    // The playing time stays near 800 whatever the frame count: 8 frames get 100 each. The count
    // was raised to at least 1 above, which keeps the division defined.
    SetInterval(800 / static_cast<DWORD>(m_frameCount));
    return TRUE;
}

BOOL CDynamicEffectVO::IsRunning() const
{
    if (m_current < m_frameCount)
        return TRUE;
    // Once the frames are used up, the alpha blend mode alone marks the fade as still running.
    return m_effectSprite && (m_effectSprite->m_blendMode & 0xFF) == BLEND_ALPHA;
}

void CDynamicEffectVO::StepOnce(POINT& position)
{
    if (!m_effectSprite)
        return;
    if (m_current < m_frameCount) {
        ++m_current;
        if (m_current < m_frameCount) {
            // Sheets can differ in size, so the object is invalidated before and after the change
            // and its position is worked out again from the centre.
            Invalidate();
            m_effectSprite->SetPicture(m_firstSheet + static_cast<PictureId>(m_current));
            position = Centred();
            Invalidate();
            return;
        }
        // The last frame stays and fades out quickly.
        SetInterval(kFadeInterval);
        SetBlendMode(kFadeStart);
        return;
    }
    const BlendMode mode = m_effectSprite->m_blendMode;
    if ((mode & 0xFF) != BLEND_ALPHA)
        return;
    // The second byte of the blend mode holds the level and the lowest byte the kind of blend. At
    // level 0 the sprite becomes hidden, which also makes IsRunning false.
    const int level = std::max(static_cast<int>((mode >> 8) & 0xFF) - kFadeStep, 0);
    SetBlendMode(level > 0 ? static_cast<BlendMode>(level) * 256 + BLEND_ALPHA : BLEND_HIDDEN);
}

BOOL CDynamicEffectVO::Advance(int&, POINT& position, LONG&, DWORD frames)
{
    // One step a frame; a late tick catches up (never more than the effect
    // has steps left: its frames and the eight levels of the fade).
    const DWORD steps = std::min<DWORD>(frames, static_cast<DWORD>(m_frameCount) + 9);
    for (DWORD i = 0; i < steps && IsRunning(); ++i)
        StepOnce(position);
    return TRUE;
}

namespace {

// The dialogs' effects: the effect object over the shared table.
class CProgramDynamicEffects : public IDynamicEffects {
public:
    CMotionVO* CreateDynamicEffect(int effect, PictureId pictureBase, POINT point, int value) override
    {
        auto* object = new CDynamicEffectVO;
        if (object)
            object->Setup(effect, pictureBase, point, value);
        return object;
    }
    bool IsDynamicEffectFinished(CMotionVO* effect) override
    {
        const auto* object = DynamicDowncast<CDynamicEffectVO>(effect);
        // An object of another class counts as finished.
        return !object || !object->IsRunning();
    }
    int GetDynamicEffectSound(int effect) override { return GetDynamicEffectSoundOf(effect); }
};

} // namespace

void InstallDynamicEffects()
{
    // Static, so the pointer handed over stays valid after the call returns.
    static CProgramDynamicEffects effects;
    SetDynamicEffects(&effects);
}
