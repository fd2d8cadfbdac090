/*
 * Shows the hundred faces in pages of 32 slots and returns the chosen face's number. The
 * constructor finds out which faces are taken and loads the face sheets, CreateControls builds the
 * slots, and ShowPage fills them for the current g_offset. ShowPage also disables the slots of
 * taken faces, and OnCommand and OnHover go by that state. The offset and its keep flag live
 * outside the dialog because each run constructs a new one.
 */
#include "startup/FaceChoiceDlg.h"

#include "framework/draw/FrameBuffer.h"
#include "framework/draw/PictureCache.h"
#include "startup/SceneViews.h"
#include "startup/NewOfficerRegistry.h"
#include "startup/NewOfficerRules.h"
#include "ui/message/MessageText.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CSelectKaoDlg, CStartupDlg)

namespace {

constexpr int kFaces = 100;
// The face cache's first small face of set 0, whose palette the faces share.
constexpr PictureId kSmallFaceSheet = kFaceCacheFirstSheet + 8;
constexpr int kColumns = 8;
constexpr int kTitleMessage = 9155;
constexpr int kDefaultHover = 8133;
constexpr int kTakenHover = 8387;
constexpr PictureId kFramePicture = 3672;
constexpr PictureId kPageBackPicture = 3674;
constexpr PictureId kPageOnPicture = 3675;
constexpr PictureId kCancelPicture = 3626;
constexpr SIZE kSlotSize {96, 120};
constexpr LONG kNameY = 100; // the owner's name below the face

DialogTemplate g_faceTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

int g_offset = 0;
bool g_keepOffset = false;

// Slot 9 is the second in the second row: x 80 + 104 x 1 = 184, y 96 + 128 x 1 = 224.
POINT FrameAt(int slot)
{
    return {80 + 104 * (slot % kColumns), 96 + 128 * (slot / kColumns)};
}

} // namespace

int CSelectKaoDlg::GetOffset()
{
    return g_offset;
}

void ResetFaceChoicePage()
{
    // Only the flag is cleared; g_offset keeps its old value until the next constructor replaces
    // it.
    g_keepOffset = false;
}

CSelectKaoDlg::CSelectKaoDlg(bool male)
    : CStartupDlg(&g_faceTemplate, TRUE)
{
    // The start page is worked out only when no page is being kept. The flag then stays set until
    // a choice, a cancel or ResetFaceChoicePage clears it.
    if (!g_keepOffset)
        g_offset = FaceChoiceStartOffset(!male);
    g_keepOffset = true;
    for (int k = 0; k < kFaces; ++k)
        m_owners[k] = -1;
    for (int n = kNewOfficerFirstPerson; n < kNewOfficerFirstPerson + kFaces; ++n) {
        const CPersonData* p = GetPersonByIndex(n);
        // Face 690 gives k = 4. A missing person gives -1 and fails the range test below, as does
        // a face outside the hundred. If two officers wear the same face, the later one is
        // recorded.
        const int k = p ? p->GetFaceNumber() - kNewOfficerFirstFace : -1;
        if (IsGameObjectValid(p) && !p->IsDormant() && k >= 0 && k < kFaces)
            m_owners[k] = n;
    }
    for (int i = 0; i < kSlots; ++i) {
        const POINT at = FrameAt(i);
        m_controls[i] = MakeGameControl(kKindTextButton, kCtlPushButton, static_cast<DWORD>(kFirstSlotButton + i),
            at.x, at.y, kSlotSize.cx, kSlotSize.cy);
    }
    m_controls[kSlots] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kPageBackButton, 632, 672, 104, 56, "上頁");
    m_controls[kSlots + 1] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kPageOnButton, 744, 672, 104, 56, "下頁");
    m_controls[kSlots + 2] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kCancelButton, 856, 672, 104, 56, "中止");
    m_head.controls = m_controls;
    m_head.controlCount = kSlots + 3;
    // The hundred faces get sheets of their own with the small faces' palette.
    CFrameBuffer* registry = GetFrameBuffer();
    const CFrmBufElement* small = registry ? registry->GetPictureElement(kSmallFaceSheet) : nullptr;
    // Face k is sheet kFirstSheet + k, which ShowPage relies on. The faces are loaded only once
    // their sheets are registered; the palette falls back to 0 when the small face sheet cannot be
    // found.
    if (RegisterSheetRun(kFirstSheet, kFirstSheet + kFaces - 1, small ? small->m_palette : 0))
        LoadSmallFaceRun(kNewOfficerFirstFace, kFirstSheet, kFaces);
}

CSelectKaoDlg::~CSelectKaoDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CSelectKaoDlg::GetControlPicture(int id)
{
    if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlots)
        return &m_slotButtons[id - kFirstSlotButton];
    // The two page buttons need consecutive ids, since the difference is the index into
    // m_pageButtons.
    if (id == kPageBackButton || id == kPageOnButton)
        return &m_pageButtons[id - kPageBackButton];
    if (id == kCancelButton)
        return &m_cancel;
    return CStartupDlg::GetControlPicture(id);
}

int CSelectKaoDlg::CreateControls()
{
    m_caption = GetMessageText(kTitleMessage);
    m_explanationId = kDefaultHover;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kSlots; ++i) {
        const POINT at = FrameAt(i);
        AddStill(m_frames[i], kFramePicture, at.x, at.y, 2, BLEND_PALETTE_ALPHA);
        // The face goes one depth step beyond its frame. It has no picture yet; ShowPage sets it,
        // so that call must come after this loop.
        m_faceObjects[i] = AddVisualObject(&m_faces[i], at.x + 36, at.y + 24, 3, 0);
        m_slotButtons[i].SetLabelPosition(CVornTextBtn::kNoOverride, kNameY);
    }
    SetStartupButtonLook(m_pageButtons[0], kPageBackPicture, StartupButtonLook::kDecide);
    SetStartupButtonLook(m_pageButtons[1], kPageOnPicture, StartupButtonLook::kDecide);
    SetStartupButtonLook(m_cancel, kCancelPicture, StartupButtonLook::kBack);
    ShowPage();
    return 1;
}

void CSelectKaoDlg::ShowPage()
{
    LockUpdate();
    for (int i = 0; i < kSlots; ++i) {
        // Pages wrap past the last face: with offset 96, slot 5 shows face 101 % 100 = 1.
        const int k = (g_offset + i) % kFaces;
        m_faces[i].SetPicture(static_cast<PictureId>(kFirstSheet + k));
        if (m_faceObjects[i])
            m_faceObjects[i]->Invalidate();
        const CPersonData* owner = m_owners[k] >= 0 ? GetPersonByIndex(m_owners[k]) : nullptr;
        m_slotButtons[i].SetTextSized(owner ? owner->GetFullName() : "", kSlotSize.cx, 20, 7, 0, 0);
        m_slotButtons[i].OnChanged();
        // A taken face keeps its picture and shows its wearer's name, but its slot is disabled.
        // Free faces are enabled again here, as the same slot may have held a taken face on the
        // page before.
        EnableControl(kFirstSlotButton + i, owner == nullptr);
    }
    UnlockUpdate();
}

BOOL CSelectKaoDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlots) {
        // A click on a taken face counts as handled but leaves the screen open.
        if (IsControlEnabled(id)) {
            g_keepOffset = false;
            // This must be the same sum as in ShowPage, or the result would differ from the face
            // clicked: offset 96 and button 1005 give 1. Results stay within 0 to 99, so they
            // cannot be mistaken for kCancelled, 100.
            Finish((g_offset + id - kFirstSlotButton) % kFaces);
        }
        return TRUE;
    }
    switch (id) {
    case kPageBackButton:
        // The new offset shows only once ShowPage has refilled the slots.
        g_offset = FacePageBack(g_offset);
        ShowPage();
        return TRUE;
    case kPageOnButton:
        g_offset = FacePageOn(g_offset);
        ShowPage();
        return TRUE;
    case kCancelButton:
        OnCancel();
        return TRUE;
    default:
        return CStartupDlg::OnCommand(wParam, lParam);
    }
}

void CSelectKaoDlg::OnCancel()
{
    g_keepOffset = false;
    Finish(kCancelled);
}

void CSelectKaoDlg::OnHover(int id)
{
    // The enabled state set by ShowPage tells a taken face from a free one here.
    if (id >= kFirstSlotButton && id < kFirstSlotButton + kSlots && !IsControlEnabled(id)) {
        SetExplanation(kTakenHover, FALSE);
        return;
    }
    SetExplanation(kDefaultHover, TRUE);
}

int RunFaceChoice(bool male)
{
    CSelectKaoDlg choice(male);
    choice.DoModal();
    return choice.GetResult();
}
