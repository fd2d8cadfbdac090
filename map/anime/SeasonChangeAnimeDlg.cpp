/*
 * Plays the change of season as a slide show whose Refresh is taken over at two slide indexes. The
 * flash slides run through the base class; at kShowIndex the picture and label appear first, and
 * the next refresh switches the map's palette before the slides go on. At kPulseIndex the index
 * stands still while the pulse table is worked through, and then the base class runs past the last
 * slide and closes the dialog. CreateControls prepares all the pictures hidden, so that the later
 * steps only have to show or hide objects.
 */
#include "map/anime/SeasonChangeAnimeDlg.h"

#include <algorithm>

#include "framework/draw/Sprite.h"
#include "map/view/MainmapView.h"
#include "ui/dialog/PictureParts.h"
#include "ui/font/VornText.h"
#include "world/records/GameProgress.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSeasonChangeAnimeDlg, CSlideShowDlg)

namespace {

DialogTemplate g_template {CSeasonChangeAnimeDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr int kPlainCode = 16;
constexpr int kTintCode = 8;

// Tinted copy i has tintBase + i * tintStep percent: season 0 gives 116, 132 and 148, season 3
// gives 110, 120 and 130.
constexpr SeasonLook kLooks[4] = {
    {6039, 24, 116, 16},
    {6040, 20, 112, 12},
    {6041, 10, 116, 16},
    {6042, 0, 110, 10},
};

} // namespace

// Three pulses: plain, then the first, second and first brighter copy.
const SeasonPulseStep kSeasonPulse[kSeasonPulseSteps] = {
    {kPlainCode, 180, 0},
    {kTintCode, 120, 0},
    {kTintCode, 100, 1},
    {kTintCode, 120, 0},
    {kPlainCode, 180, 0},
    {kTintCode, 120, 0},
    {kTintCode, 100, 1},
    {kTintCode, 120, 0},
    {kPlainCode, 180, 0},
    {kTintCode, 120, 0},
    {kTintCode, 100, 1},
    {kTintCode, 120, 0},
    {kPlainCode, 180, 0},
};

const SeasonLook& GetSeasonLook(int season)
{
    return kLooks[season >= 0 && season < 4 ? season : 0];
}

void TintPaletteColours(CMemDIB& bitmap, int percent)
{
    RGBQUAD* colours = bitmap.GetColours();
    if (!colours)
        return;
    // At 116 percent a channel of 100 is first cut to 96 and becomes 111; 255 is cut to 248, gives
    // 287 and is held at 255. A channel below 8 becomes 0.
    auto scale = [percent](BYTE channel) {
        return static_cast<BYTE>(std::clamp((channel & 0xF8) * percent / 100, 0, 255));
    };
    for (DWORD i = 0, n = bitmap.GetColourCount(); i < n; ++i) {
        RGBQUAD& c = colours[i];
        c.rgbRed = scale(c.rgbRed);
        c.rgbGreen = scale(c.rgbGreen);
        c.rgbBlue = scale(c.rgbBlue);
    }
}

void RunSeasonChangeDialog(CMainmapView& view, int season)
{
    CSeasonChangeAnimeDlg dialog(view, season);
    dialog.DoModal();
}

CSeasonChangeAnimeDlg::CSeasonChangeAnimeDlg(CMainmapView& view, int season)
    : CSlideShowDlg(&g_template, SlideList {SeasonChangeSlides, kSeasonChangeSlideCount}, -1)
    , m_view(view)
    , m_season(season >= 0 && season < 4 ? season : 0)
{
}

CSeasonChangeAnimeDlg::~CSeasonChangeAnimeDlg()
{
    // Destroying the window here, not in the base destructor, lets the virtual calls it causes
    // still reach this class.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
    CSprite::Release(m_label);
    CSprite::Release(m_picture);
    for (CSprite*& tint : m_tints)
        CSprite::Release(tint);
}

CVisualObject* CSeasonChangeAnimeDlg::AddHidden(CDIB* drawable, POINT place, LONG depth)
{
    if (!drawable)
        return nullptr;
    // The object takes a reference of its own; the dialog keeps the first.
    drawable->AddRef();
    CVisualObject* object = AddVisualObject(drawable, place.x, place.y, depth, 0);
    // Without an object nobody holds the extra reference, so it is given back.
    if (!object) {
        CSprite::Release(drawable);
        return nullptr;
    }
    // Hiding flips the depth to its complement, so depth has to be 0 or more for the object to
    // start hidden.
    SetObjectShown(object, false);
    return object;
}

int CSeasonChangeAnimeDlg::CreateControls()
{
    // The base class comes first: it makes the slide sprite and starts slide 0.
    CSlideShowDlg::CreateControls();
    const SeasonLook& look = GetSeasonLook(m_season);
    m_label = new CVornText;
    m_label->AddRef();
    m_label->SetOutlineColor(look.outline);
    m_label->SetText(GetGameProgress().GetSeasonName(m_season), 16, 16, -1, 1, kAlignTextCentre);
    m_labelObject = AddHidden(m_label, kLabelPlace, kLabelDepth);

    const PictureId picture = static_cast<PictureId>(look.picture);
    SIZE size {};
    // Without the picture the dialog still runs with the label alone; the picture and tint
    // pointers stay null, which Refresh and SetObjectShown allow for.
    if (!GetPictureSize(picture, &size))
        return 1;
    m_picture = new CSprite;
    m_picture->AddRef();
    m_picture->SetPicture(picture);
    m_pictureObject = AddHidden(m_picture, kPicturePlace, 0);
    for (int i = 0; i < kTintCopies; ++i) {
        CMemDIB* bitmap
            = CreateCentredPictureDIB(static_cast<int>(size.cx), static_cast<int>(size.cy), picture);
        // A copy that cannot be made leaves its slot null, and the pulse steps that name it show
        // just the label.
        if (!bitmap)
            continue;
        TintPaletteColours(*bitmap, look.tintBase + i * look.tintStep);
        m_tints[i] = new CSprite;
        m_tints[i]->AddRef();
        m_tints[i]->SetMemDIB(bitmap);
        m_tintObjects[i] = AddHidden(m_tints[i], kPicturePlace, 0);
    }
    return 1;
}

void CSeasonChangeAnimeDlg::OnDestroy()
{
    // Only the object pointers are cleared here; the dialog's own sprite references last until the
    // destructor.
    CSlideShowDlg::OnDestroy();
    // The objects went with the window's list.
    m_labelObject = nullptr;
    m_pictureObject = nullptr;
    std::fill(std::begin(m_tintObjects), std::end(m_tintObjects), nullptr);
}

CDIB* CSeasonChangeAnimeDlg::GetControlPicture(int id)
{
    return id == kLabelControl ? m_label : CSlideShowDlg::GetControlPicture(id);
}

const CVisualObject* CSeasonChangeAnimeDlg::GetSeasonObject(int which) const
{
    if (which >= 0 && which < kTintCopies)
        return m_tintObjects[which];
    if (which == kTintCopies)
        return m_pictureObject;
    return which == kTintCopies + 1 ? m_labelObject : nullptr;
}

void CSeasonChangeAnimeDlg::RunPulseStep(const SeasonPulseStep& step)
{
    const bool plain = step.code == kPlainCode;
    // At most one picture is visible after a step. For {8, 100, 1} that is copy 1, at 132 percent
    // in season 0, and it stays for 100 ms.
    for (int i = 0; i < kTintCopies; ++i)
        SetObjectShown(m_tintObjects[i], !plain && i == step.value);
    SetObjectShown(m_pictureObject, plain);
    SetObjectShown(m_labelObject, true);
    SetRefreshInterval(static_cast<DWORD>(step.delay));
}

void CSeasonChangeAnimeDlg::Refresh()
{
    LockUpdate();
    // This branch leaves m_index at kShowIndex, so without the flag it would run again on every
    // refresh. The interval of 1 ms brings the next refresh, which does the palette switch, almost
    // at once.
    if (m_index == kShowIndex && !m_shownStepRan) {
        m_shownStepRan = TRUE;
        m_view.UpdateDateDisplay();
        if (m_picture)
            m_picture->m_blendMode = 0;
        if (m_label)
            m_label->m_blendMode = 0;
        SetObjectShown(m_pictureObject, true);
        SetObjectShown(m_labelObject, true);
        SetRefreshInterval(1);
    } else if (m_index == kPulseIndex && m_pulseStep < kSeasonPulseSteps) {
        // The base Refresh is not called here, so the index waits at 9 for 13 refreshes, whose
        // delays add up to 1740 ms. The refresh after them takes the last branch, moves the index
        // to 10 and ends the dialog.
        RunPulseStep(kSeasonPulse[m_pulseStep++]);
    } else {
        // Runs once, on the second refresh at kShowIndex, before the base class moves on to slide
        // 5.
        if (m_index >= kShowIndex && !m_switched) {
            m_switched = TRUE;
            m_view.LockUpdate();
            m_view.LoadSeasonPalette(m_season);
            m_view.RedrawScene();
            m_view.UnlockUpdate();
        }
        CSlideShowDlg::Refresh();
    }
    UnlockUpdate();
    m_view.PumpFrames();
}
