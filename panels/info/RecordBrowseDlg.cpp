/*
 * Keeps a list's records and maps the visible name lines onto them: line i shows record m_scroll +
 * i. A subclass sets the number of lines with SetEntryRoom before SetupScrollBar and FillEntries,
 * which both depend on it. A click reaches the subclass through OnEntryPicked as an index into the
 * records, and pointer moves reach it through OnHoverObject. The remaining helpers manage the
 * explanation line and pictures whose sprites must be replaced without leaking or dangling.
 */
#include "panels/info/RecordBrowseDlg.h"

#include <algorithm>

#include "framework/draw/VisualObject.h"
#include "game/display/DisplayRequests.h"
#include "map/view/MainmapView.h"
#include "map/view/VornMapView.h"
#include "world/records/GameData.h"

IMPLEMENT_DYNAMIC(CRecordBrowseDlg, CVornDlg)

namespace {
constexpr int kEntryColour = 7;
constexpr int kEntryFont = 1;
constexpr POINT kExplanationAt {0, 736};
} // namespace

// The record pointers are copied, not the records, so these must outlive the dialog. The name
// format is kept as a bare pointer too, and must take exactly one string.
CRecordBrowseDlg::CRecordBrowseDlg(
    const CGameDataList* list, CGameData* first, int nameParam, LPCSTR nameFormat, int entryWidth)
    : CVornDlg(nullptr)
    , m_nameParam(nameParam)
    , m_nameFormat(nameFormat)
    , m_entryWidth(entryWidth)
{
    if (list)
        for (CGameDataList::Position pos = list->GetHeadPosition(); pos;)
            m_records.push_back(CGameDataList::GetNext(pos));
    // With an empty list the index is still 0, and GetShownRecord turns that into null by its
    // range check.
    const auto found = std::find(m_records.begin(), m_records.end(), first);
    m_shown = found == m_records.end() ? 0 : static_cast<int>(found - m_records.begin());
}

CRecordBrowseDlg::~CRecordBrowseDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

CGameData* CRecordBrowseDlg::GetShownRecord() const
{
    return m_shown >= 0 && m_shown < GetRecordCount() ? m_records[static_cast<size_t>(m_shown)] : nullptr;
}

CString CRecordBrowseDlg::GetEntryText(int i) const
{
    if (i < 0 || i >= m_entryCount)
        return {};
    // The sum stays inside the records because m_scroll is kept at or below the record count minus
    // the line count.
    CGameData* record = m_records[static_cast<size_t>(m_scroll + i)];
    CString name, text;
    // An invalid record gives an empty name, which still goes through the format.
    if (IsGameObjectValid(record))
        record->GetParamText(m_nameParam, name);
    text.Format(m_nameFormat, static_cast<LPCSTR>(name));
    return text;
}

DialogControl CRecordBrowseDlg::EntryControl(int i, int kind, int x, int y) const
{
    return MakeGameControl(kind, kCtlPushButton, static_cast<DWORD>(kFirstEntry + i), x, y, m_entryWidth, kEntryHeight);
}

CVornTextBtn* CRecordBrowseDlg::GetEntry(int id)
{
    return id >= kFirstEntry && id < kFirstEntry + m_entryCount ? &m_entries[id - kFirstEntry] : nullptr;
}

CDIB* CRecordBrowseDlg::GetControlPicture(int id)
{
    switch (id) {
    case kCloseId:
        return &m_closeButton;
    case kCloseBoxId:
        return &m_closeBox;
    case kHelpId:
        return &m_helpButton;
    case kScrollBarId:
        return &m_scrollBar;
    default:
        if (CVornTextBtn* entry = GetEntry(id))
            return entry;
        // The subclass is asked last, so it cannot replace the pictures of the ids handled above.
        return GetOwnControlPicture(id);
    }
}

BOOL CRecordBrowseDlg::PrepareControl(CDIB* drawable, DialogControl* entry)
{
    if (!entry)
        return CVornDlg::PrepareControl(drawable, entry);
    switch (GetControlKind(*entry)) {
    case kKindSideEntry:
        // Gives the line its full size with no text yet; FillEntries writes the names.
        if (auto* button = DynamicDowncast<CVornTextBtn>(drawable))
            button->SetTextSized("", m_entryWidth, kEntryHeight, kEntryColour, kEntryFont, 0);
        return TRUE;
    case kKindCloseButton:
        if (auto* button = DynamicDowncast<CListDlgButton>(drawable))
            button->SetButton(entry->caption, -1, 0);
        return TRUE;
    default:
        return CVornDlg::PrepareControl(drawable, entry);
    }
}

BOOL CRecordBrowseDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    // The whole id range 2000-2024 is consumed here, but a line past those in use does nothing.
    // With m_scroll at 10, id 2003 picks record 13.
    if (id >= kFirstEntry && id < kFirstEntry + kMaxEntries) {
        if (id - kFirstEntry < m_entryCount)
            OnEntryPicked(m_scroll + id - kFirstEntry);
        return TRUE;
    }
    switch (id) {
    case kCloseId:
    case kCloseBoxId:
        OnCancel();
        return TRUE;
    case kHelpId:
        ShowHelp();
        return TRUE;
    // The bar's command needs no action, as its movement arrives through OnScrollChanged.
    case kScrollBarId:
        return TRUE;
    default:
        return CVornDlg::OnCommand(wParam, lParam);
    }
}

void CRecordBrowseDlg::SetupScrollBar(int room)
{
    const int range = std::max(0, GetRecordCount() - m_entryCount);
    m_scroll = std::min(m_shown, range);
    m_scrollBar.SetMinimum(0);
    m_scrollBar.SetMaximum(range);
    // An empty list has no lines, so the page is held at 1 or more.
    m_scrollBar.SetPage(std::max(1, m_entryCount));
    m_scrollBar.SetPosition(m_scroll);
    if (GetRecordCount() <= room)
        HideControl(kScrollBarId);
}

void CRecordBrowseDlg::FillEntries()
{
    for (int i = 0; i < m_entryCount; ++i)
        m_entries[i].SetTextSized(GetEntryText(i), m_entryWidth, kEntryHeight, kEntryColour, kEntryFont, 0);
}

bool CRecordBrowseDlg::ScrollTo(int position)
{
    position = std::clamp(position, 0, std::max(0, GetRecordCount() - m_entryCount));
    // An unchanged position ends here without a refill or repaint, and also stops a repeated
    // notice from the bar, since m_scroll is set before the bar is moved.
    if (position == m_scroll)
        return false;
    m_scroll = position;
    m_scrollBar.SetPosition(position);
    LockUpdate();
    FillEntries();
    InvalidateAll();
    UnlockUpdate();
    return true;
}

void CRecordBrowseDlg::OnScrollChanged()
{
    ScrollTo(m_scrollBar.GetPosition());
}

void CRecordBrowseDlg::AddExplanationLine(LONG depth)
{
    AddVisualObject(&m_explanation, kExplanationAt.x, kExplanationAt.y, depth, 0);
    m_explanation.SetText(m_explanationText);
}

void CRecordBrowseDlg::ShowExplanation(const CString& text, BOOL highlighted)
{
    m_explanationText = text;
    // Without a window the text is only stored in the line; ShowHint, with its highlight, is left
    // for a live window.
    if (!m_hWnd) {
        m_explanation.SetText(m_explanationText);
        return;
    }
    LockUpdate();
    m_explanation.ShowHint(m_explanationText, highlighted);
    UnlockUpdate();
}

BOOL CRecordBrowseDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_MOUSEMOVE)
        return CVornDlg::OnWndMsg(message, wParam, lParam, result);
    // The base handler may end the dialog, so the flag is copied beforehand and tested first
    // afterwards; reading a member of a destroyed dialog would be invalid.
    const auto alive = m_alive;
    const BOOL handled = CVornDlg::OnWndMsg(message, wParam, lParam, result);
    if (!*alive || !m_hWnd || (wParam & MK_LBUTTON))
        return handled;
    // The message holds client coordinates, so the view's origin is added before the hit test.
    CVisualObject* object =
        m_objectList.HitTest(GET_X_LPARAM(lParam) + m_rcView.left, GET_Y_LPARAM(lParam) + m_rcView.top, nullptr);
    // m_hoverKnown lets the first move be reported even over empty ground, where the null object
    // equals the initial m_hovered.
    if (!m_hoverKnown || object != m_hovered) {
        m_hoverKnown = true;
        m_hovered = object;
        OnHoverObject(object);
    }
    return handled;
}

bool CRecordBrowseDlg::SetMapSnapshot(CGameData* object, const RECT& rect, LONG depth)
{
    auto* view = DynamicDowncast<CMainmapView>(FindMainMapView());
    if (!view || !IsGameObjectValid(object))
        return false;
    RECT mapRect {};
    view->GetObjectRect(mapRect, object, SIZE {rect.right - rect.left, rect.bottom - rect.top});
    CMemDIB* picture = RenderMapSnapshot(view, mapRect, -1);
    if (!picture)
        return false;
    auto sprite = std::make_unique<CSprite>();
    sprite->SetMemDIB(picture); // takes the picture's reference
    // The visual object gets the new sprite before m_snapshotSprite is reassigned below, because
    // that assignment deletes the old sprite it was still pointing to.
    if (m_snapshot)
        m_snapshot->SetSprite(sprite.get());
    else
        m_snapshot = AddVisualObject(sprite.get(), rect.left, rect.top, depth, 0);
    m_snapshotSprite = std::move(sprite);
    return m_snapshot != nullptr;
}

void CRecordBrowseDlg::ShowCountedPicture(CVisualObject*& object, CDIB* drawable, POINT at, LONG depth)
{
    if (!drawable)
        return;
    if (!object) {
        object = AddVisualObject(drawable, at.x, at.y, depth, 0);
        return;
    }
    // The old drawable is detached and released before the new one takes its place. The caller's
    // pointer must therefore start null and be kept between calls.
    CSprite::Release(object->DetachSprite());
    object->SetSprite(drawable);
}

void CRecordBrowseDlg::OnDestroy()
{
    CVornDlg::OnDestroy();
    // These pointers refer to objects of the closed window. The hover is marked unknown so that
    // the next window reports its first move afresh.
    m_snapshot = nullptr;
    m_hovered = nullptr;
    m_hoverKnown = false;
}
