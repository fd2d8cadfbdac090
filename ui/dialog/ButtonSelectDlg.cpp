/*
 * Builds a framed, titled panel for labelled sub-command buttons and explains the button under the
 * pointer on a line at the bottom of the screen. The constructor registers that line as one more
 * control, and CreateControls adds the title and the panel once the base has made the controls.
 * Mouse moves go through TrackExplanation, which changes the line only when the message id differs
 * from the one shown. Title and panel are put together from picture pieces at every Draw.
 */
#include "ui/dialog/ButtonSelectDlg.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "ui/dialog/PartsBitmapBuilder.h"
#include "ui/dialog/PictureParts.h"
#include "ui/message/MessageText.h"

IMPLEMENT_DYNAMIC(CButtonSelectText, CVornText)
IMPLEMENT_DYNAMIC(CButtonSelectDIB, CSprite)
IMPLEMENT_DYNAMIC(CButtonSelectDlg, CVornDlg)

namespace {
constexpr BlendMode kPartBlend = BLEND_PALETTE_ALPHA;
} // namespace

// Title -------------------------------------------------------------------------------

void CButtonSelectText::SetTitle(LPCSTR text)
{
    Setup(text, 7, 32, 8, 0);
    m_width = static_cast<SHORT>(m_width - 4);
    m_height = kHeight;
}

void CButtonSelectText::Draw(int x, int y, const RECT& clip)
{
    if (!RectMeetsClip(x, y, m_width, m_height, clip))
        return;
    DrawPictureAt(kLeft, x, y, clip, kPartBlend);
    int offset = kLeftWidth;
    // The right end goes where the loop stops, so the plate grows in whole steps of 24 pixels.
    // With m_width 150 the middles stand at 32, 56, 80 and 104 and the right end at 128; at 60 or
    // less there is no middle.
    for (; offset < m_width - 28; offset += kMiddleStep)
        DrawPictureAt(kMiddle, x + offset, y, clip, kPartBlend);
    DrawPictureAt(kRight, x + offset, y, clip, kPartBlend);
    CVornText::Draw(x, y, clip);
}

// Panel -------------------------------------------------------------------------------

void CButtonSelectDIB::Create(int width, int height)
{
    // The division drops the remainder: a width of 400 gives (400 - 189) / 16 = 13 steps. A dialog
    // at least 16 pixels under the smallest size gives a negative count.
    m_columns = (width - kSmallest.cx) / kStep;
    m_rows = (height - kSmallest.cy) / kStep;
    const int w = kStep * m_columns + 204, h = kStep * m_rows + 208;
    if (m_pMemDIB) {
        m_pMemDIB->Release();
        m_pMemDIB = nullptr;
    }
    // The bitmap only marks the panel as built.
    if (CMemDIB* marker = NewPartsBitmap(w, h))
        SetMemDIB(marker);
}

void CButtonSelectDIB::Draw(int x, int y, const RECT& clip)
{
    if (IsHidden() || !m_pMemDIB)
        return;
    const int c = m_columns, r = m_rows;
    // At -12 steps the background is still 16 * -12 + 200 = 8 pixels across; one step less would
    // make it negative. Above 7 steps, 312 pixels, either way, only the frame is drawn.
    if (c >= -12 && c <= 7 && r >= -12 && r <= 7) {
        CSprite background;
        if (background.SetPicture(kBackground)) {
            background.m_width = static_cast<SHORT>(std::min<int>(background.m_width, kStep * c + 200));
            background.m_height = static_cast<SHORT>(std::min<int>(background.m_height, kStep * r + 200));
            background.Draw(x, y, clip);
        }
    }
    // The frame does not shrink below its corners: with both counts at 0 the four corner pieces
    // stand alone.
    const int k = std::max(c, 0), l = std::max(r, 0);
    auto part = [&clip](PictureId id, int px, int py) { DrawPictureAt(id, px, py, clip, kPartBlend); };
    part(kTopLeft, x - 1, y - 1);
    for (int i = 0; i < k; ++i)
        part(kTopEdge, x + 99 + kStep * i, y - 1);
    part(kTopRight, x + 99 + kStep * k, y - 1);
    for (int j = 0; j < l; ++j) {
        part(kLeftEdge, x - 1, y + 103 + kStep * j);
        part(kRightEdge, x + 191 + kStep * k, y + 103 + kStep * j);
    }
    const int yb = y + 103 + kStep * l;
    part(kBottomLeft, x - 1, yb);
    for (int i = 0; i < k; ++i)
        part(kBottomEdge, x + 99 + kStep * i, yb + 92);
    part(kBottomRight, x + 99 + kStep * k, yb);
}

// Dialog --------------------------------------------------------------------------------

CButtonSelectDlg::CButtonSelectDlg(LPCSTR title, DialogTemplate* dialogTemplate, int defaultExplanation)
    : CVornDlg(dialogTemplate)
    , m_shownId(defaultExplanation)
    , m_defaultId(defaultExplanation)
{
    m_title.SetTitle(title);
    const RECT& origin = GetFrameOrigin();
    const int width = kExplanationRect.right - kExplanationRect.left;
    const int height = kExplanationRect.bottom - kExplanationRect.top;
    // The line has a fixed place on the screen, while control places count from the frame's
    // origin; taking the origin off keeps it there wherever the dialog stands.
    static_cast<DialogControl&>(m_explanationEntry) = MakeGameControl(kExplanationKind, 0, kExplanationId,
        kExplanationRect.left - origin.left, kExplanationRect.top - origin.top, width, height);
    AddControlEntry(&m_explanationEntry);
}

CButtonSelectDlg::~CButtonSelectDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CDIB* CButtonSelectDlg::GetControlPicture(int id)
{
    return id == kExplanationId ? &m_explanation : nullptr;
}

int CButtonSelectDlg::CreateControls()
{
    CVornDlg::CreateControls();
    const RECT& origin = GetFrameOrigin();
    AddVisualObject(&m_title, origin.left - 5, origin.top - 1, kTitleDepth, 0);
    m_frame.Create(origin.right - origin.left, origin.bottom - origin.top);
    AddVisualObject(&m_frame, origin.left, origin.top, kFrameDepth, 0);
    return 1;
}

BOOL CButtonSelectDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (entry && GetControlKind(*entry) == kExplanationKind) {
        // This first text agrees with the m_shownId set in the constructor, so TrackExplanation
        // changes nothing until it meets another id.
        if (auto* line = DynamicDowncast<CVornExplanationItem>(drawable))
            line->SetText(m_defaultId != 0 ? GetMessageText(static_cast<DWORD>(m_defaultId)) : "");
        return TRUE;
    }
    return CVornDlg::PrepareControl(drawable, entry);
}

void CButtonSelectDlg::OnModalIdle()
{
    OnTick();
    CVornDlg::OnModalIdle();
}

void CButtonSelectDlg::TrackExplanation(int x, int y)
{
    CVisualObject* object = m_objectList.HitTest(x, y, nullptr);
    const DialogControl* entry = ControlEntryOf(object);
    auto* button = entry && GetControlKind(*entry) == kKindSubCommandButton
        ? DynamicDowncast<CVornTextBtn>(object->GetSprite())
        : nullptr;
    int id = button ? button->GetExplanationId() : m_defaultId;
    // A button with -1 leaves the default explanation standing; 0 is different and empties the
    // line.
    if (id == -1)
        id = m_defaultId;
    if (id == m_shownId)
        return;
    // The text of a disabled button is passed as not highlighted, unless it is the default one.
    const bool highlighted = id == m_defaultId || !button || IsControlEnabled(static_cast<int>(entry->id));
    m_explanation.SetHintText(id != 0 ? GetMessageText(static_cast<DWORD>(id)) : "", highlighted);
    m_shownId = id;
    if (CVisualObject* line = GetControlObject(kExplanationId)) {
        LockUpdate();
        line->Invalidate();
        UnlockUpdate();
    }
}

BOOL CButtonSelectDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_MOUSEMOVE)
        TrackExplanation(GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top);
    return CVornDlg::OnWndMsg(message, wParam, lParam, result);
}
