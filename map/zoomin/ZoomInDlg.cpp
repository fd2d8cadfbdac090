#include "map/zoomin/ZoomInDlg.h"

#include <algorithm>
#include <cstring>

#include "framework/draw/Sprite.h"
#include "map/anime/AnimeQueue.h"
#include "map/anime/AnimeStoryData.h"
#include "map/zoomin/ZoomInSound.h"
#include "platform/win32/System.h"
#include "ui/dialog/PhasedSprites.h"
#include "ui/font/VornText.h"
#include "ui/motion/MotionClock.h"

IMPLEMENT_DYNAMIC(CZoomInDlg, CVornDlg)

namespace {

DialogTemplate g_template {CZoomInDlg::kTemplateId, "", WS_POPUP, 0, 0, 0, nullptr, RECT {0, 0, 1024, 768}};

constexpr LONG kBlackDepth = 1420;
constexpr LONG kOverlayDepth = 1418;
constexpr DWORD kBlackColour = 0x80080808u;
constexpr DWORD kFadeStep = 125;
constexpr DWORD kFinishWait = 4000;
constexpr DWORD kOverlayStartDelay = 3500;
constexpr DWORD kOverlayFrameDelay = 300;
constexpr DWORD kOverlayFadeDelay = 100;
constexpr int kTacticOverlaySlot = 115;
constexpr int kSpecialOverlaySlot = 116;
constexpr PictureId kTacticOverlaySheet = 30000;
constexpr PictureId kSpecialOverlaySheet = 30004;

constexpr LONG kSheetPalettes[CZoomInDlg::kSheetCount] = {115, 115, 115, 115, 116, 116, 116, 116, 117, 118, 132, 133,
    134, 135, 119, 120, 120, 120, 120, 120, 121, 121, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131};

BlendMode AlphaBlend(int level)
{
    return static_cast<BlendMode>(level) * 256 + BLEND_ALPHA;
}

int VolumeOf(int alpha)
{
    return (25600 - alpha * 100) >> 8;
}

} // namespace

BOOL IsZoomInFastForward()
{
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 ? TRUE : FALSE;
}

BOOL HasZoomInElapsed(DWORD start, DWORD ms)
{
    const DWORD wait = IsZoomInFastForward() ? ms / 3 : ms;
    return ClockElapsedSince(start) > wait ? TRUE : FALSE;
}

void RunZoomInScene(ZoomInParams& params)
{
    CZoomInDlg dialog(params);
    dialog.DoModal();
}

CZoomInDlg::CZoomInDlg(const ZoomInParams& params)
    : CVornDlg(&g_template)
{
    if (CFrameBuffer* registry = GetFrameBuffer()) {
        PictureSheetEntry sheets[kSheetCount];
        for (int i = 0; i < kSheetCount; ++i)
            sheets[i] = {kFirstSheet + static_cast<PictureId>(i), kSheetPalettes[i]};
        m_sheetsRegistered = registry->RegisterPictureSheets(kSheetCount, sheets, false);
    }
    m_kind = params.kind;
    if (params.records)
        for (POSITION pos = params.records->GetHeadPosition(); pos;)
            m_records.AddTail(params.records->GetNext(pos));
    m_cursor = m_records.GetHeadPosition();
    m_attackerSquare = params.attackerSquare;
    m_defenderSquare = params.defenderSquare;
    m_attackerFort = BuildingKindToFortClass(params.attackerBuilding);
    m_defenderFort = BuildingKindToFortClass(params.defenderBuilding);
    m_attackerFigure = params.attackerFigure;
    m_defenderFigure = params.defenderFigure;
    m_damage = params.damage;
    m_troopsLost = params.troopsLost;
    m_flagCount = std::clamp(params.flagCount, 0, kMaxFlags);
    m_flags = params.flags & (kZoomInContact | kZoomInStruckDown | kZoomInSpecialOverlay);
    if (params.flags & kZoomInOverlay)
        m_overlay = ZoomInKindToDynamicEffect(params.kind);
    m_flagKind = params.flagKind;
    std::copy(std::begin(params.emblems), std::end(params.emblems), m_emblems);
    // The force names read "<name>軍"; the texts are cut at their fields' ends.
    auto text = [](const char (&field)[ZoomInParams::kNameSize]) {
        return CString(field, static_cast<int>(strnlen(field, ZoomInParams::kNameSize)));
    };
    m_attackerName.Format("%s%s", static_cast<LPCSTR>(text(params.attackerName)), "軍");
    m_defenderName.Format("%s%s", static_cast<LPCSTR>(text(params.defenderName)), "軍");
    m_attackerTitle = text(params.attackerTitle);
    m_defenderTitle = text(params.defenderTitle);

    SetScreenSnapshot(m_background);
    m_hiddenWindows.HideAll();
    if (m_kind >= 12 && m_kind <= 15)
        m_commanderKind = -1;
    else
        m_commanderKind = m_attackerFort == 1 || m_attackerFort == 2 ? 1 : 0;
    GetZoomInSound().SaveState(m_sound);
}

CZoomInDlg::~CZoomInDlg()
{
    IZoomInSound& sound = GetZoomInSound();
    sound.StopAmbientEffect(kAmbientFade);
    if (m_hWnd)
        DestroyWindow();
    m_overlayObject = nullptr;
    m_black = nullptr;
    m_order.clear();
    m_parts.clear();
    for (int list = 0; list < 3; ++list)
        DeleteSlots(list);
    m_objectList.RemoveAll(TRUE);
    for (CVornText*& text : m_texts)
        text = nullptr;
    if (CFrameBuffer* registry = GetFrameBuffer(); registry && m_sheetsRegistered)
        for (int i = 0; i < kSheetCount; ++i)
            registry->FreePictureSheet(kFirstSheet + static_cast<PictureId>(i));
    m_hiddenWindows.ShowAll();
    for (auto& [id, sprite] : m_cache)
        CSprite::Release(sprite);
    m_cache.clear();
    sound.UnloadEffects();
    sound.RestoreState(m_sound);
}

int CZoomInDlg::CreateControls()
{
    CVornDlg::CreateControls();
    // The scene's effects stay loaded while it runs.
    const BOOL struckDown = (m_flags & kZoomInStruckDown) != 0;
    std::vector<int> effects {92, GetZoomInAssaultSound(m_kind, m_attackerFort, m_attackerFigure),
        GetZoomInImpactSound(m_kind, m_attackerFigure)};
    if (struckDown) {
        effects.push_back(GetZoomInFallSound(m_defenderFigure));
        effects.push_back(119);
    }
    effects.push_back(GetZoomInBurstSound(struckDown));
    effects.push_back(118);
    effects.push_back(120);
    if (m_overlay >= 0)
        effects.push_back(GetDynamicEffectSoundOf(m_overlay));
    if (m_flags & kZoomInSpecialOverlay)
        effects.push_back(GetDynamicEffectSoundOf(kSpecialOverlayEffect));
    effects.insert(effects.end(), {115, 116, 117});
    GetZoomInSound().SetPreloadEffects(effects.data(), static_cast<int>(effects.size()));
    AddVisualObject(&m_background, 0, 0, 0, 0);
    RequestPhase(kZoomInPhaseDarken);
    SetRefreshInterval(kRefreshInterval);
    return 1;
}

void CZoomInDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // The objects went with the window's list.
    m_overlayObject = nullptr;
    m_black = nullptr;
    for (int list = 0; list < 3; ++list)
        for (FormationSlot* slot = m_slots[list]; slot; slot = slot->next)
            slot->figure = nullptr, slot->wave = nullptr;
    for (CVornText*& text : m_texts)
        text = nullptr;
}

void CZoomInDlg::RequestPhase(int n)
{
    if (m_request == kZoomInPhaseNone)
        m_request = std::min(n, static_cast<int>(kZoomInPhaseFinish));
}

CPhasedSprite* CZoomInDlg::CopyPicture(PictureId id, int frames)
{
    if (id < 30014 || id > 30032)
        return nullptr;
    auto found = m_cache.find(id);
    if (found == m_cache.end()) {
        CPhasedSprite* cached = CreatePhasedSprite(id, frames);
        if (!cached)
            return nullptr;
        found = m_cache.emplace(id, cached).first;
    }
    auto* copy = new CPhasedSprite;
    CopyPhasedSprite(copy, found->second);
    copy->AddRef();
    return copy;
}

void CZoomInDlg::AddObject(CMotionVO* object)
{
    if (object)
        m_objectList.Add(object);
}

int CZoomInDlg::NextCryChannel()
{
    const int channel = 4 + m_cryChannel;
    m_cryChannel = (m_cryChannel + 1) % 5;
    return channel;
}

int CZoomInDlg::CountSlots(int list) const
{
    int n = 0;
    for (const FormationSlot* slot = m_slots[list]; slot; slot = slot->next)
        n += slot->figure ? 1 : 0;
    return n;
}

int CZoomInDlg::CountFigures(int list) const
{
    return list >= 0 && list < 3 ? CountSlots(list) : 0;
}

void CZoomInDlg::DeleteSlot(FormationSlot* slot)
{
    if (slot->figure)
        m_objectList.Remove(slot->figure, TRUE);
    if (slot->wave)
        m_objectList.Remove(slot->wave, TRUE);
    delete slot;
}

void CZoomInDlg::DeleteSlots(int list)
{
    while (FormationSlot* slot = m_slots[list]) {
        m_slots[list] = slot->next;
        DeleteSlot(slot);
    }
}

// --- the tick ------------------------------------------------------------------------------------

void CZoomInDlg::Refresh()
{
    LockUpdate();
    if (m_fading)
        StepFadeOut();
    if (m_overlayActive)
        StepOverlay();
    if (m_request != kZoomInPhaseNone) {
        if (m_phase < kZoomInPhaseNone)
            LeavePhase(m_phase);
        if (!m_hWnd) {
            UnlockUpdate();
            return;
        }
        // Cleared only after the entry: a request the entry itself makes is
        // dropped, and the next phase comes from the step.
        m_phase = m_request;
        EnterPhase(m_phase);
        m_request = kZoomInPhaseNone;
    }
    StepPhase();
    UnlockUpdate();
    if (m_hWnd)
        CVornDlg::Refresh();
}

void CZoomInDlg::EnterPhase(int phase)
{
    m_phaseTime = GetMotionClock();
    switch (phase) {
    case kZoomInPhaseDarken: {
        auto* blank = new CDIB;
        blank->SetBlank(kScreenWidth, kScreenHeight, kBlackColour);
        blank->AddRef();
        blank->m_blendMode = BLEND_HIDDEN;
        m_black = AddVisualObject(blank, 0, 0, kBlackDepth, 0);
        m_alpha = 0;
        if (m_black)
            m_black->Invalidate();
        break;
    }
    case kZoomInPhaseStage:
        BuildStage();
        break;
    case kZoomInPhaseAssault:
        EnterAssault();
        break;
    case kZoomInPhaseSpecial:
        EnterSpecial();
        break;
    case kZoomInPhaseHits:
        EnterHits();
        break;
    default:
        break;
    }
}

void CZoomInDlg::StepPhase()
{
    switch (m_phase) {
    case kZoomInPhaseDarken:
        StepDarken();
        break;
    case kZoomInPhaseStage:
        if (m_overlay >= 0 && m_overlayLoaded) {
            m_overlayActive = TRUE;
            m_overlayTime = GetMotionClock();
            m_overlayDelay = kOverlayStartDelay;
            m_overlayFrameCount = std::max(GetDynamicEffectEntry(m_overlay)->frames, 1);
            m_overlayFramesLeft = m_overlayFrameCount;
        }
        StartFadeOut();
        ChooseNextPhase();
        break;
    case kZoomInPhaseMessage:
        if (m_cursor) {
            auto* record = static_cast<CAnimeData*>(m_records.GetAt(m_cursor));
            if (auto* message = DynamicDowncast<CAnimeMessageData>(record))
                message->Show();
        }
        ChooseNextPhase();
        break;
    case kZoomInPhaseAssault:
        if (StepAssault())
            ChooseNextPhase();
        break;
    case kZoomInPhaseSpecial:
        StepSpecial();
        break;
    case kZoomInPhaseHits:
        StepHits();
        break;
    case kZoomInPhaseFinish:
        if (GetKeyState(VK_LBUTTON) < 0 || HasZoomInElapsed(m_phaseTime, kFinishWait))
            LeavePhase(kZoomInPhaseFinish);
        break;
    case kZoomInPhaseNone:
        RequestPhase(kZoomInPhaseFinish);
        break;
    default:
        break;
    }
}

void CZoomInDlg::LeavePhase(int phase)
{
    switch (phase) {
    case kZoomInPhaseDarken:
        if (m_black)
            m_black->SetBlendMode(0);
        break;
    case kZoomInPhaseAssault:
        LeaveAssault();
        break;
    case kZoomInPhaseSpecial:
        RemoveOverlay();
        break;
    case kZoomInPhaseHits:
        LeaveHits();
        break;
    case kZoomInPhaseFinish:
        m_phase = kZoomInPhaseNone;
        EndDialog(IDCANCEL);
        break;
    default:
        break;
    }
}

void CZoomInDlg::ChooseNextPhase()
{
    RequestPhase(ChooseNextZoomInPhase(m_records, m_cursor, m_flags));
}

void CZoomInDlg::StepDarken()
{
    if (!HasZoomInElapsed(m_phaseTime, kFadeStep))
        return;
    m_phaseTime = GetMotionClock();
    m_alpha = std::min(m_alpha + 32, 255);
    if (m_black)
        m_black->SetBlendMode(AlphaBlend(m_alpha));
    IZoomInSound& sound = GetZoomInSound();
    sound.SetEffectVolume(VolumeOf(m_alpha));
    if (m_alpha >= 255) {
        sound.StopAllEffects();
        sound.SetEffectVolume(100);
        RequestPhase(kZoomInPhaseStage);
    }
}

void CZoomInDlg::StartFadeOut()
{
    m_fading = TRUE;
    m_fadeTime = GetMotionClock();
    m_alpha = 224;
    if (m_black)
        m_black->SetBlendMode(AlphaBlend(m_alpha));
    IZoomInSound& sound = GetZoomInSound();
    sound.SetAmbientVolume(0);
    sound.PlayAmbientEffect((m_flags & kZoomInContact) ? 162 : 163, TRUE);
}

void CZoomInDlg::StepFadeOut()
{
    if (!HasZoomInElapsed(m_fadeTime, kFadeStep))
        return;
    m_fadeTime = GetMotionClock();
    m_alpha = std::max(m_alpha - 32, 0);
    IZoomInSound& sound = GetZoomInSound();
    if (m_alpha > 0) {
        if (m_black)
            m_black->SetBlendMode(AlphaBlend(m_alpha));
        sound.SetAmbientVolume(VolumeOf(m_alpha));
        return;
    }
    if (m_black)
        m_objectList.Remove(m_black, TRUE);
    m_black = nullptr;
    sound.SetAmbientVolume(100);
    m_fading = FALSE;
}

// --- picture overlays ----------------------------------------------------------------------------

void CZoomInDlg::ShowOverlayFrame(PictureId id)
{
    auto* drawable = new CSprite;
    if (!drawable->SetPicture(id)) {
        delete drawable;
        return;
    }
    drawable->AddRef();
    const LONG x = (kScreenWidth - drawable->GetWidth()) / 2;
    const LONG y = (kScreenHeight - drawable->GetHeight()) / 2;
    m_overlayAlpha = 255;
    if (!m_overlayObject) {
        m_overlayObject = AddVisualObject(drawable, x, y, kOverlayDepth, 0);
        return;
    }
    CSprite::Release(m_overlayObject->DetachSprite());
    m_overlayObject->SetSprite(drawable);
    m_overlayObject->SetPos(x, y);
    m_overlayObject->Invalidate();
}

void CZoomInDlg::RemoveOverlay()
{
    if (m_overlayObject)
        m_objectList.Remove(m_overlayObject, TRUE);
    m_overlayObject = nullptr;
    m_overlayActive = FALSE;
}

void CZoomInDlg::StepOverlay()
{
    if (!HasZoomInElapsed(m_overlayTime, m_overlayDelay))
        return;
    m_overlayTime = GetMotionClock();
    if (m_overlayFramesLeft > 0) {
        const int shown = m_overlayFrameCount - m_overlayFramesLeft;
        m_overlayDelay = kOverlayFrameDelay;
        ShowOverlayFrame(kTacticOverlaySheet + static_cast<PictureId>(shown));
        if (shown == 0) {
            GetZoomInSound().StopEffect(3, 0);
            GetZoomInSound().PlayEffect(3, GetDynamicEffectSoundOf(m_overlay), FALSE);
        }
        --m_overlayFramesLeft;
        return;
    }
    m_overlayDelay = kOverlayFadeDelay;
    m_overlayAlpha = std::max(m_overlayAlpha - 32, 0);
    if (m_overlayAlpha == 0) {
        RemoveOverlay();
        return;
    }
    if (m_overlayObject)
        m_overlayObject->SetBlendMode(AlphaBlend(m_overlayAlpha));
}

void CZoomInDlg::EnterSpecial()
{
    RemoveOverlay();
    m_overlayFrameCount = std::max(GetDynamicEffectEntry(kSpecialOverlayEffect)->frames, 1);
    m_overlayFramesLeft = m_overlayFrameCount - 1;
    ShowOverlayFrame(kSpecialOverlaySheet);
    m_overlayDelay = kOverlayFrameDelay;
    m_overlayTime = GetMotionClock();
    GetZoomInSound().PlayEffect(3, GetDynamicEffectSoundOf(kSpecialOverlayEffect), FALSE);
}

void CZoomInDlg::StepSpecial()
{
    if (!HasZoomInElapsed(m_overlayTime, m_overlayDelay))
        return;
    m_overlayTime = GetMotionClock();
    if (m_overlayFramesLeft > 0) {
        ShowOverlayFrame(kSpecialOverlaySheet + static_cast<PictureId>(m_overlayFrameCount - m_overlayFramesLeft));
        --m_overlayFramesLeft;
        return;
    }
    m_overlayDelay = kOverlayFadeDelay;
    if (m_overlayFramesLeft == 0) {
        // The last frame has had its full 300 ms: alpha 255 now, and the
        // fade's steps from the next one on.
        m_overlayFramesLeft = -1;
        m_overlayAlpha = 255;
    } else
        m_overlayAlpha = std::max(m_overlayAlpha - 32, 0);
    if (m_overlayObject)
        m_overlayObject->SetBlendMode(AlphaBlend(m_overlayAlpha));
    if (m_overlayAlpha == 0)
        ChooseNextPhase();
}
