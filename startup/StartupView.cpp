/*
 * Builds the animated start-up background and lets the screens in front of it switch its movable
 * parts. RegisterPictures and LoadArchives supply the sheets that MakeScene draws from. MakeScene
 * leaves the ten effects and the menu plate hidden, and ShowMenuEffects and ShowMenuPlate bring
 * them out later. Both switch an object by the sign of its depth, so they create and delete
 * nothing. The pointers kept for this belong to the view's object list and are cleared whenever
 * the scene is rebuilt or destroyed.
 */
#include "startup/StartupView.h"

#include "framework/draw/PictureArchive.h"
#include "framework/draw/Sprite.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionVO.h"

IMPLEMENT_DYNCREATE(CStartupView, CStartupSceneView)

namespace {

constexpr DWORD kStripMode = 0x10000;
constexpr DWORD kEffectMode = 0x20000;
constexpr DWORD kFrameInterval = 200;
constexpr BlendMode kTranslucent = 64;

struct Effect {
    PictureId picture;
    int frames;
};
constexpr Effect kEffects[CStartupView::kEffectCount] = {
    {3641, 6}, {3641, 6}, {3640, 6}, {3640, 6}, {3642, 4}, {3642, 4}, {3642, 4}, {3643, 8}, {3644, 8}, {3644, 8}};

// The effects' places per menu entry; x -1 leaves the effect hidden.
constexpr POINT kNone {-1, -1};
// Rows are menu entries and columns follow kEffects, so the two tables must keep the same effect
// order. Entry 0, for instance, leaves out effects 1, 3 and 6.
constexpr POINT kLayouts[CStartupView::kEffectLayoutCount][CStartupView::kEffectCount] = {
    {{864, 372}, kNone, {712, 300}, kNone, {608, 368}, {604, 200}, kNone, {524, 308}, {724, 132}, {720, 312}},
    {{668, 304}, kNone, {740, 280}, kNone, {808, 232}, {608, 184}, kNone, {732, 268}, {548, 296}, kNone},
    {{652, 280}, kNone, {584, 228}, kNone, {564, 340}, {712, 272}, kNone, {672, 108}, {536, 104}, kNone},
    {{756, 296}, kNone, {696, 440}, kNone, {696, 344}, kNone, kNone, {648, 99}, {608, 224}, kNone},
    {{668, 374}, kNone, {515, 518}, kNone, {507, 170}, {595, 52}, {820, 291}, {565, 354}, {635, 189}, {458, 252}},
    {{807, 294}, kNone, kNone, kNone, {569, 430}, {461, 207}, kNone, {775, 380}, {576, 327}, {843, 369}},
    {{836, 308}, {756, 484}, {620, 232}, {824, 212}, {732, 184}, kNone, kNone, {628, 348}, {668, 96}, kNone},
    {{756, 228}, kNone, {692, 152}, kNone, {596, 208}, {752, 264}, kNone, {552, 140}, {632, 320}, kNone},
    {{896, 448}, {828, 496}, {740, 460}, kNone, {656, 256}, {616, 396}, kNone, {552, 308}, {696, 100}, kNone},
    {{612, 304}, kNone, {888, 340}, {736, 428}, {828, 156}, {656, 280}, kNone, {520, 232}, {656, 196}, kNone},
    {{680, 340}, {820, 392}, {508, 396}, kNone, {684, 128}, kNone, kNone, {824, 292}, {560, 256}, {792, 192}},
};

// A still of the view, null when its picture is missing.
CVisualObject* AddStill(CVornView& view, PictureId id, LONG x, LONG y, LONG depth, BlendMode blend = 0)
{
    CDIB* drawable = NewPictureDrawable(id);
    // A drawable can come back without a picture; it is released here because it never reaches the
    // view's list.
    if (!drawable || drawable->m_pictureId == kNoPicture) {
        CSprite::Release(drawable);
        return nullptr;
    }
    drawable->m_blendMode = blend;
    return view.AddVisualObject(drawable, x, y, depth, 0);
}

} // namespace

BOOL CStartupView::MakeScene()
{
    // The list owns these objects, so the pointers are cleared first and cannot outlive what
    // RemoveAll deletes.
    ForgetObjects();
    m_objectList.RemoveAll(TRUE);
    AddSceneAnimation(*this, NewFrameRun(kFirstSheet, 10), 10, 0, 56, 1, kStripMode, kFrameInterval);
    AddSceneAnimation(*this, NewFrameRun(kFirstSheet + 10, 8), 8, 352, 556, 1, kStripMode, kFrameInterval);
    for (int k = 0; k < kEffectCount; ++k) {
        const Effect& e = kEffects[k];
        // The place 0, 0 does not matter: an effect stays hidden until ShowMenuEffects gives it a
        // place from kLayouts.
        m_effects[k] = AddSceneAnimation(
            *this, CreatePhasedSprite(e.picture, e.frames), e.frames, 0, 0, kEffectDepth, kEffectMode, kFrameInterval);
        SetVisualObjectShown(m_effects[k], FALSE);
    }
    AddStill(*this, 3618, 504, 472, 0);
    AddStill(*this, 3619, 0, 376, 0);
    m_menuPlate = AddStill(*this, 3638, 448, 48, kMenuPlateDepth, kTranslucent);
    SetVisualObjectShown(m_menuPlate, FALSE);
    AddStill(*this, kLocalSheet, 0, 0, 3, kTranslucent);
    AddStill(*this, 3620, 0, 640, 3, kTranslucent);
    return TRUE;
}

bool CStartupView::RegisterPictures()
{
    // The first three ranges use the same palette bases (0, 50, 51) as LoadArchives, and the two
    // must be changed together. The last two ranges are only registered here; LoadArchives does
    // not fill them.
    return RegisterSheetRun(kFirstSheet, kLocalSheet - 1, 0) && RegisterSheetRun(kLocalSheet, kLocalSheet, 50)
        && RegisterSheetRun(kEditionSheet, kLastSheet, 51)
        && RegisterSheetRun(kStart2FirstSheet, kStart2LastSheet, kStart2Palette)
        && RegisterSheetRun(kGalleryFirstSheet, kGalleryLastSheet, kGalleryPalette);
}

bool CStartupView::LoadArchives()
{
    return LoadPictureArchive("G_Start.r7", 0, kFirstSheet) && LoadProgramPictureArchive("G_LocSVX.r7", 50, kLocalSheet)
        && LoadProgramPictureArchive("G_StrtVX.r7", 51, kEditionSheet);
}

void CStartupView::OnDestroy()
{
    ForgetObjects();
    CStartupSceneView::OnDestroy();
}

void CStartupView::ForgetObjects()
{
    for (CVisualObject*& effect : m_effects)
        effect = nullptr;
    m_menuPlate = nullptr;
}

void CStartupView::ShowMenuEffects(int entry)
{
    for (int k = 0; k < kEffectCount; ++k) {
        CVisualObject* effect = m_effects[k];
        if (!effect)
            continue;
        // The range test comes first, so kHideEffects (11, one past the last layout) never indexes
        // the table and hides every effect.
        const bool placed = entry >= 0 && entry < kEffectLayoutCount && kLayouts[entry][k].x >= 0;
        if (placed) {
            effect->SetPos(kLayouts[entry][k].x, kLayouts[entry][k].y);
            effect->SetZ(kEffectDepth);
        } else if (effect->m_z >= 0) {
            // -1 - depth is negative even for depth 0; here 5 becomes -6. An effect already below
            // 0 is left as it is.
            effect->SetZ(-1 - kEffectDepth);
        }
    }
}

void CStartupView::ShowMenuPlate(BOOL show)
{
    // show is reduced to true or false before the comparison, since a BOOL may hold a nonzero
    // value other than 1.
    if (!m_menuPlate || (m_menuPlate->m_z >= 0) == (show != FALSE))
        return;
    m_menuPlate->SetZ(show ? kMenuPlateDepth : -1 - kMenuPlateDepth);
}
