/*
 * Edits one text field at a time as a zero-terminated byte string and keeps the system caret and
 * the input method's window in step with it. BeginInput allocates the buffer and takes the caret;
 * OnChar, OnKeyDown and OnComposition then change the text, cursor or composition and call
 * UpdateCaret, until EndInput gives both back. The fit test, the vertical moves and the caret
 * placing share LayoutEditText, so they agree on where a byte stands. The cursor is a byte offset
 * into the buffer, and a composition lives beside the buffer, not in it.
 */
#include "framework/window/ImeMgr.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/draw/TextEngine.h"
#include "platform/win32/Caret.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/System.h"
#include "platform/win32/WindowApi.h"

IMPLEMENT_DYNAMIC(CImeMgr, CObject)

namespace {

constexpr int kTrailByteTries = 10;

bool IsLead(char c)
{
    // The cast keeps a byte such as 0xA4 from being sign-extended to a negative value where char
    // is signed.
    return IsDBCSLeadByteEx(950, static_cast<BYTE>(c)) != 0;
}

// CFS_DEFAULT leaves the placing to the input method, so the point (-1, -1) carries no position.
const COMPOSITIONFORM kDefaultForm {CFS_DEFAULT, {-1, -1}, {0, 0, 0, 0}};

} // namespace

int EditCharLength(const char* text, int length, int i)
{
    return i + 1 < length && IsLead(text[i]) ? 2 : 1;
}

void LayoutEditText(const char* text, int length, int lineWidth, std::vector<EditPosition>& positions)
{
    // The extra entry gives a cursor behind the last byte a position and keeps positions.back()
    // valid for an empty text.
    positions.assign(static_cast<size_t>(length) + 1, EditPosition {0, 0});
    EditPosition at {0, 0};
    for (int i = 0; i < length;) {
        const char c = text[i];
        if (c == '\n') {
            // The line feed itself stands at the end of the line it closes. "a\nb" gives (0,0),
            // (1,0), (0,1) and (1,1) as column and line.
            positions[i++] = at;
            at = {0, at.line + 1};
            continue;
        }
        if (c == '\r') {
            positions[i++] = at;
            continue;
        }
        if (c == kTextEscape) {
            // The sequence takes no room; its ending letter is laid out below.
            while (i < length && !IsTextEscapeEnd(text[i]))
                positions[i++] = at;
            continue;
        }
        const int n = EditCharLength(text, length, i);
        // With a width of 4, a double-byte character at column 3 would end at 5, so it moves to
        // column 0 of the next line and column 3 stays empty. A character wider than a whole line
        // is still placed after one wrap, so the loop advances.
        if (at.column + n > lineWidth) {
            if (n == 1 && (c == ' ' || c == '\t')) {
                positions[i++] = at;
                continue;
            }
            at = {0, at.line + 1};
        }
        for (int k = 0; k < n; ++k)
            positions[i++] = at;
        at.column += n;
    }
    positions[length] = at;
}

CImeMgr::CImeMgr()
    : m_form(kDefaultForm)
{
}

CImeMgr::~CImeMgr() = default;

CImeMgr& GetImeMgr()
{
    // Built on the first call and shared by every caller from then on.
    static CImeMgr manager;
    return manager;
}

void CImeMgr::SetCompositionForm(const COMPOSITIONFORM& form)
{
    m_form = form;
    HWND window = m_hWnd;
    if (HIMC context = ImmGetContext(window)) {
        ImmSetCompositionWindow(context, &m_form);
        ImmReleaseContext(window, context);
    }
}

void CImeMgr::Init(HWND window)
{
    m_nCellWidth = kCellWidth;
    m_nCellHeight = kCellHeight;
    m_form = kDefaultForm;
    // The window comes from the argument because m_hWnd stays null until BeginInput has succeeded.
    if (HIMC context = ImmGetContext(window)) {
        ImmSetCompositionWindow(context, &m_form);
        ImmReleaseContext(window, context);
    }
}

void CImeMgr::SetArea(int x, int y, int width, int height)
{
    // The caret depends on the left-top corner alone, so a change of size needs no update.
    const bool moved = x != m_rcArea.left || y != m_rcArea.top;
    m_rcArea = {x, y, x + width, y + height};
    if (moved && m_bActive && m_hWnd)
        UpdateCaret();
}

BOOL CImeMgr::BeginInput(HWND window, int capacity, int lineWidth, int lines)
{
    EndInput();
    m_nCursor = 0;
    m_nPreferredColumn = -1;
    if (capacity < 0)
        return FALSE;
    // The trailing parentheses zero the block, so the text starts empty and terminated. A capacity
    // of 0 is accepted and holds just the terminator.
    m_buffer.reset(new (std::nothrow) char[static_cast<size_t>(capacity) + 1]());
    if (!m_buffer)
        return FALSE;
    m_nCapacity = capacity;
    m_nLineWidth = lineWidth;
    m_nLines = lines;
    m_bActive = TRUE;
    // m_hWnd is still null here, so an UpdateCaret reached from this message returns before
    // touching a caret that does not exist yet.
    if (::SendMessage(window, WM_SETFOCUS, 0, 0) != 0) {
        m_bActive = FALSE;
        m_buffer.reset();
        return FALSE;
    }
    // The system focus goes to the input window; the window layer keeps its
    // own focus on the dialog, which receives the keys.
    sys::SetFocus(window);
    // A new caret is hidden until ShowCaret; placing it first lets it appear at the cursor.
    CreateCaret(window, nullptr, 1, m_nCellHeight);
    m_hWnd = window;
    UpdateCaret();
    ShowCaret(window);
    return TRUE;
}

void CImeMgr::EndInput()
{
    m_buffer.reset();
    m_bComposing = FALSE;
    m_composition.clear();
    m_nCompositionCursor = 0;
    m_bActive = FALSE;
    // Without a window no caret was made, so a repeated call just clears the state again.
    if (!m_hWnd)
        return;
    HideCaret(m_hWnd);
    DestroyCaret();
    // Has to come before m_hWnd is cleared, since SetCompositionForm takes its window from there.
    SetCompositionForm(kDefaultForm);
    m_hWnd = nullptr;
}

int CImeMgr::Length() const
{
    return m_buffer ? static_cast<int>(std::strlen(m_buffer.get())) : 0;
}

BOOL CImeMgr::SetBufferText(LPCSTR text)
{
    if (!m_buffer)
        return FALSE;
    // Zeroing the whole buffer supplies the terminator for the copy below. The text must not point
    // into this buffer, as it is measured after the clearing.
    std::memset(m_buffer.get(), 0, static_cast<size_t>(m_nCapacity) + 1);
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    int take = 0;
    while (take < length) {
        const int n = EditCharLength(text, length, take);
        // With capacity 3 and two single bytes before a double-byte character, 2 + 2 passes 3, so
        // the copy stops at 2 bytes and the answer is FALSE.
        if (take + n > m_nCapacity)
            break;
        take += n;
    }
    if (take)
        std::memcpy(m_buffer.get(), text, static_cast<size_t>(take));
    m_nCursor = take;
    m_nPreferredColumn = -1;
    UpdateCaret();
    return take == length;
}

bool CImeMgr::Fits(const std::string& text) const
{
    if (static_cast<int>(text.size()) > m_nCapacity)
        return false;
    std::vector<EditPosition> positions;
    LayoutEditText(text.data(), static_cast<int>(text.size()), m_nLineWidth, positions);
    const EditPosition end = positions.back();
    return end.column <= m_nLineWidth && end.line < m_nLines;
}

bool CImeMgr::Insert(const char* bytes, int count)
{
    const int length = Length();
    // The change is tried on a copy, so a refused insertion leaves buffer and cursor as they were.
    std::string text(m_buffer.get(), static_cast<size_t>(length));
    text.insert(static_cast<size_t>(m_nCursor), bytes, static_cast<size_t>(count));
    if (!Fits(text))
        return false;
    std::memcpy(m_buffer.get(), text.data(), text.size());
    m_buffer[text.size()] = 0;
    m_nCursor += count;
    return true;
}

BOOL CImeMgr::OnChar(UINT c, UINT repeat)
{
    if (!m_bActive || !m_buffer)
        return FALSE;
    BOOL inserted = FALSE;
    const char byte = static_cast<char>(c & 0xFF);
    for (UINT r = 0; r < repeat; ++r) {
        if (IsLead(byte)) {
            MSG trail {};
            bool found = false;
            // The trail byte is taken off the queue here, or it would later be handled as a
            // character of its own. A repeat count of 2 asks for a trail byte twice.
            for (int attempt = 0; attempt < kTrailByteTries && !found; ++attempt)
                found = sys::PeekMessage(&trail, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE) != 0;
            if (!found)
                return FALSE;
            const char pair[2] = {byte, static_cast<char>(trail.wParam & 0xFF)};
            // A trail byte of 0 would end the text inside the character.
            if (pair[1] && Insert(pair, 2))
                inserted = TRUE;
        } else if (byte == 0 || byte == 8 || byte == 9 || byte == 13 || byte == 27) {
            // Skipping the rest of the round also keeps the column remembered for vertical moves.
            continue;
        } else if (Insert(&byte, 1)) {
            inserted = TRUE;
        }
        m_nPreferredColumn = -1;
    }
    if (inserted)
        UpdateCaret();
    return inserted;
}

int CImeMgr::PreviousChar(int at) const
{
    const char* text = m_buffer.get();
    const int length = Length();
    // The scan starts at the beginning because a trail byte can have a lead byte's value, which
    // makes stepping backwards ambiguous. For one letter and one double-byte character, at = 3
    // visits 0 and 1 and answers 1.
    int start = 0;
    for (int i = 0; i < at && i < length;) {
        start = i;
        i += EditCharLength(text, length, i);
    }
    return start;
}

int CImeMgr::NextChar(int at) const
{
    const int length = Length();
    if (at >= length)
        return length;
    return at + EditCharLength(m_buffer.get(), length, at);
}

void CImeMgr::MoveVertically(int direction)
{
    const char* text = m_buffer.get();
    const int length = Length();
    std::vector<EditPosition> positions;
    LayoutEditText(text, length, m_nLineWidth, positions);
    const EditPosition here = positions[m_nCursor];
    const int target = here.line + direction;
    if (target < 0 || target > positions.back().line)
        return;
    // The column is remembered at the first vertical step. Going from column 5 over a line that
    // ends at column 2, the cursor rests at 2 and returns to 5 on the next long line.
    if (m_nPreferredColumn < 0)
        m_nPreferredColumn = here.column;
    // The character on that line at the column, else the rightmost left of it.
    int best = -1;
    // Stepping by whole characters keeps the cursor off trail bytes. The index length is visited
    // too, so the end of the text can be chosen, and length + 1 then ends the loop.
    for (int i = 0; i <= length; i = i < length ? i + EditCharLength(text, length, i) : length + 1) {
        const EditPosition p = positions[i];
        if (p.line != target)
            continue;
        if (p.column == m_nPreferredColumn) {
            best = i;
            break;
        }
        if (p.column < m_nPreferredColumn && (best < 0 || p.column > positions[best].column))
            best = i;
    }
    if (best >= 0)
        m_nCursor = best;
}

BOOL CImeMgr::OnKeyDown(UINT key, UINT repeat)
{
    if (!m_bActive || !m_buffer)
        return FALSE;
    switch (key) {
    case VK_BACK:
    case VK_RETURN:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DELETE:
        break;
    default:
        return FALSE;
    }
    const std::string before(m_buffer.get());
    const int cursorBefore = m_nCursor;
    for (UINT r = 0; r < repeat; ++r) {
        // Measured in each round because Backspace, Enter and Delete change it.
        const int length = Length();
        switch (key) {
        case VK_BACK:
            if (m_nCursor > 0) {
                const int from = PreviousChar(m_nCursor);
                // The + 1 moves the terminator as well. For "abcd" with the cursor at 2, three
                // bytes go from 2 to 1 and leave "acd".
                std::memmove(&m_buffer[from], &m_buffer[m_nCursor], static_cast<size_t>(length - m_nCursor) + 1);
                m_nCursor = from;
            }
            break;
        case VK_RETURN:
            if (m_nLines > 1)
                Insert("\n", 1);
            break;
        case VK_END:
            m_nCursor = length;
            break;
        case VK_HOME:
            m_nCursor = 0;
            break;
        case VK_LEFT:
            m_nCursor = m_nCursor > 0 ? PreviousChar(m_nCursor) : 0;
            break;
        case VK_RIGHT:
            // Not past the text (which never passes the capacity).
            m_nCursor = NextChar(m_nCursor);
            break;
        case VK_UP:
            MoveVertically(-1);
            break;
        case VK_DOWN:
            MoveVertically(1);
            break;
        case VK_DELETE:
            if (m_nCursor < length) {
                const int to = NextChar(m_nCursor);
                std::memmove(&m_buffer[m_nCursor], &m_buffer[to], static_cast<size_t>(length - to) + 1);
            }
            break;
        default:
            break;
        }
        if (key != VK_UP && key != VK_DOWN)
            m_nPreferredColumn = -1;
    }
    UpdateCaret();
    return before != m_buffer.get() || cursorBefore != m_nCursor;
}

std::string CImeMgr::GetShownText() const
{
    std::string text(GetBufferText());
    if (m_bComposing)
        text.insert(static_cast<size_t>(std::min<int>(m_nCursor, static_cast<int>(text.size()))), m_composition);
    return text;
}

BOOL CImeMgr::OnComposition(UINT message, LPARAM lParam)
{
    if (!m_bActive || !m_buffer)
        return FALSE;
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
        m_bComposing = TRUE;
        m_composition.clear();
        m_nCompositionCursor = 0;
        return FALSE;
    case WM_IME_COMPOSITION: {
        if (!(lParam & GCS_COMPSTR))
            return FALSE;
        HIMC context = ImmGetContext(m_hWnd);
        // The first call, without a buffer, asks for the size in bytes; the second fills the
        // string.
        const LONG size = ImmGetCompositionString(context, GCS_COMPSTR, nullptr, 0);
        std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
        if (size > 0)
            ImmGetCompositionString(context, GCS_COMPSTR, text.data(), static_cast<DWORD>(size));
        const LONG cursor = (lParam & GCS_CURSORPOS) ? ImmGetCompositionString(context, GCS_CURSORPOS, nullptr, 0)
                                                     : static_cast<LONG>(text.size());
        ImmReleaseContext(m_hWnd, context);
        // A zero byte would cut what the field shows short.
        text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
        m_bComposing = TRUE;
        m_composition = text;
        // The text may have been cut at a zero byte and the cursor query may answer a negative
        // error, so the value is brought into the text.
        m_nCompositionCursor = std::clamp(static_cast<int>(cursor), 0, static_cast<int>(text.size()));
        UpdateCaret();
        return TRUE;
    }
    case WM_IME_ENDCOMPOSITION: {
        // Read before the clearing: the field needs redrawing just when something was on show.
        const bool shown = !m_composition.empty();
        m_bComposing = FALSE;
        m_composition.clear();
        m_nCompositionCursor = 0;
        UpdateCaret();
        return shown;
    }
    default:
        return FALSE;
    }
}

void CImeMgr::UpdateCaret()
{
    if (!m_hWnd)
        return;
    const std::string text = GetShownText();
    // The composition begins at the cursor, so cursor 3 with composition cursor 2 is byte 5 of the
    // shown text.
    const int at = m_nCursor + (m_bComposing ? m_nCompositionCursor : 0);
    std::vector<EditPosition> positions;
    LayoutEditText(text.data(), static_cast<int>(text.size()), m_nLineWidth, positions);
    const EditPosition p = positions[static_cast<size_t>(std::min<int>(at, static_cast<int>(text.size())))];
    SetCaretPos(p.column * m_nCellWidth + m_rcArea.left, p.line * m_nCellHeight + m_rcArea.top);
    // The input method's window stays where the composition began.
    if (m_bComposing)
        return;
    POINT caret {0, 0};
    GetCaretPos(&caret);
    SetCompositionForm({CFS_POINT, caret, {0, 0, 0, 0}});
}
