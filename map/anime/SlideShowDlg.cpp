/*
 * Plays a slide list in a modal dialog with a single sprite that is reloaded for each slide.
 * CreateControls shows slide 0; ShowSlide sets the refresh interval to the slide's duration, and
 * each Refresh moves m_index on until it reaches the count. With music, a volume fade driven from
 * OnModalIdle comes first, and the dialog stays open after the last slide until the music stops.
 * Without music a key or a click ends it early.
 */
#include "map/anime/SlideShowDlg.h"

#include <algorithm>

#include "framework/draw/Sprite.h"
#include "map/display/MapSoundOutput.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNAMIC(CSlideShowDlg, CVornDlg)

namespace {

DialogTemplate g_template {CSlideShowDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr Slide kBlankSlide {0, 0, 0, 0, 1, -1};

} // namespace

Slide GetSlideOf(const SlideList& list, int index)
{
    // An index outside the list gives a blank slide of 1 ms without sound, so callers need not
    // check the range.
    if (!list.slides || index < 0 || index >= list.count)
        return kBlankSlide;
    return list.slides[index];
}

int RunSlideShowDialog(const SlideList& list, int music)
{
    CSlideShowDlg dialog(list, music);
    dialog.DoModal();
    return dialog.IsCancelled() ? 1 : 0;
}

CSlideShowDlg::CSlideShowDlg(const SlideList& list, int music)
    : CSlideShowDlg(&g_template, list, music)
{
}

CSlideShowDlg::CSlideShowDlg(DialogTemplate* dialogTemplate, const SlideList& list, int music)
    : CVornDlg(dialogTemplate)
    , m_list(list)
    , m_music(music >= 0 && music < kMusicCount ? music : -1)
{
}

CSlideShowDlg::~CSlideShowDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_object = nullptr;
    m_objectList.RemoveAll(TRUE);
    CSprite::Release(m_sprite);
    m_sprite = nullptr;
}

int CSlideShowDlg::CreateControls()
{
    CVornDlg::CreateControls();
    m_sprite = new CPhasedSprite;
    m_sprite->AddRef();
    // The object keeps a reference of its own; the dialog keeps the first.
    m_sprite->AddRef();
    m_object = AddVisualObject(m_sprite, 0, 0, 0, 0);
    if (m_object)
        m_object->m_wFrame = kNoFrame;
    else
        CSprite::Release(m_sprite);
    ShowSlide(0);
    // The sounds already playing are faded before the music: volume 50 here, 25 at the first step,
    // and at the second they are stopped. Such a show also refuses to be cancelled.
    if (m_music >= 0) {
        m_cancelAllowed = FALSE;
        GetMapSoundOutput().SetEffectVolume(50);
        m_volumeStep = 1;
        m_volumeTime = GetMotionClock();
    }
    return 1;
}

void CSlideShowDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // The object went with the window's list.
    m_object = nullptr;
}

void CSlideShowDlg::ShowSlide(int index)
{
    const Slide slide = GetSlideOf(m_list, index);
    if (!m_sprite)
        return;
    const PictureId picture = static_cast<PictureId>(slide.picture);
    // A phase of 2 or more is the number of cells in the sheet: cell 1 with phase 3 loads the
    // second of three. Below 2 the sheet is loaded as one cell and the slide's cell is ignored.
    const bool grid = slide.phase >= 2;
    const bool loaded = LoadPhasedSprite(m_sprite, picture, 1, grid ? slide.phase : 1, 0, grid ? slide.cell : 0);
    // A picture that is not there shows nothing.
    m_sprite->m_blendMode = loaded ? slide.mode : BLEND_HIDDEN;
    // Centring has to follow the load, since it uses the size of the new picture.
    if (m_object)
        m_object->SetPos((kScreenWidth - m_sprite->GetWidth()) / 2, (kScreenHeight - m_sprite->GetHeight()) / 2);
    SetRefreshInterval(static_cast<DWORD>(slide.duration > 0 ? slide.duration : 1));
    if (slide.sound >= 0)
        GetMapSoundOutput().PlayEffectOnSpareChannel(slide.sound);
}

void CSlideShowDlg::SetObjectShown(CVisualObject* object, bool shown)
{
    // An object counts as shown while its depth is 0 or more. Returning when the state already
    // fits matters, because the flip below would otherwise reverse it.
    if (!object || (object->m_z >= 0) == shown)
        return;
    object->Invalidate();
    // The complement turns depth 4 into -5 and back into 4, and 0 into -1, so hiding keeps the
    // depth without a separate field.
    object->SetZ(~object->m_z);
    object->Invalidate();
}

void CSlideShowDlg::OnModalIdle()
{
    // The base class's idle work is held back until the fade is over.
    if (m_volumeStep > 0) {
        StepVolume();
        return;
    }
    CVornDlg::OnModalIdle();
}

void CSlideShowDlg::StepVolume()
{
    if (ClockElapsedSince(m_volumeTime) < kVolumeStepDelay)
        return;
    m_volumeTime = GetMotionClock();
    IMapSoundOutput& sound = GetMapSoundOutput();
    if (m_volumeStep == 1) {
        sound.SetEffectVolume(25);
        m_volumeStep = 2;
        return;
    }
    // The old effects stop before the volume returns to 100, so they are not heard at full
    // strength again.
    sound.StopAllEffects();
    sound.SetEffectVolume(100);
    sound.ChangeMusic(m_music, FALSE);
    m_volumeStep = 0;
    // The first slide's time counts from the start of the music.
    SetRefreshInterval(static_cast<DWORD>(std::max(GetSlideOf(m_list, m_index).duration, 1)));
}

void CSlideShowDlg::Refresh()
{
    // The index stops at the count, so refreshes that merely wait for the music do not push it
    // further.
    if (m_index < m_list.count)
        ++m_index;
    if (m_index < m_list.count) {
        LockUpdate();
        // Invalidated before and after the change, because the new picture may differ in size and
        // place from the old one.
        if (m_object)
            m_object->Invalidate();
        ShowSlide(m_index);
        if (m_object)
            m_object->Invalidate();
        UnlockUpdate();
        return;
    }
    // Returning leaves the last slide and its interval in place, and the next refresh asks again.
    if (m_music >= 0 && GetMapSoundOutput().IsMusicPlaying())
        return;
    EndDialog(IDOK);
}

void CSlideShowDlg::OnCancel()
{
    if (!m_cancelAllowed)
        return;
    m_cancelled = TRUE;
    EndDialog(IDCANCEL);
}

BOOL CSlideShowDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The key or click is consumed even when OnCancel refuses, so it does not reach the base
    // class.
    if (message == WM_KEYDOWN || message == WM_LBUTTONDOWN) {
        OnCancel();
        *result = 0;
        return TRUE;
    }
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}
