#include "framework/window/EditCtrl.h"

#include <string>

#include "framework/draw/TextEngine.h"

IMPLEMENT_DYNCREATE(CEditCtrl, CButtonSprite)

namespace {

// The field whose input runs; the manager serves one at a time.
CEditCtrl* g_pInputField = nullptr;

// Columns the character at text[i] takes: 0 at the end, for a line feed and
// for an escape sequence, else 1 or 2.
int ColumnsAt(const char* text, int length, int i)
{
    while (i < length && text[i] == '\r')
        ++i;
    if (i >= length || text[i] == '\n' || text[i] == kTextEscape)
        return 0;
    return EditCharLength(text, length, i);
}

std::string Normalise(const char* text, int lineWidth)
{
    std::string out;
    const int length = static_cast<int>(std::char_traits<char>::length(text));
    int column = 0;
    for (int i = 0; i < length;) {
        const char c = text[i];
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '\n') {
            // Kept when the next character would still fit on this line;
            // without a line width (no limits yet) every line feed is kept.
            if (lineWidth <= 0 || column + ColumnsAt(text, length, i + 1) <= lineWidth)
                out += '\n';
            column = 0;
            ++i;
            continue;
        }
        if (c == kTextEscape) {
            while (i < length && !IsTextEscapeEnd(text[i]))
                out += text[i++];
            continue;
        }
        // Columns as the field lays them out: a character that would pass the
        // line width starts the next line; a tab or space stays at its end.
        const int n = EditCharLength(text, length, i);
        if (column + n <= lineWidth)
            column += n;
        else if (n > 1 || (c != ' ' && c != '\t'))
            column = n;
        out.append(text + i, static_cast<size_t>(n));
        i += n;
    }
    return out;
}

} // namespace

CEditCtrl::~CEditCtrl()
{
    if (g_pInputField == this) {
        GetImeMgr().EndInput();
        g_pInputField = nullptr;
    }
}

void CEditCtrl::SetInputLimits(int capacity, int lineWidth, int lines)
{
    m_nCapacity = capacity;
    m_nLineWidth = lineWidth < 0 ? capacity : lineWidth;
    m_nLines = lines;
}

void CEditCtrl::SetText(LPCSTR text)
{
    m_strText = CString(Normalise(text ? text : "", m_nLineWidth));
    if (IsTakingInput())
        GetImeMgr().SetBufferText(m_strText);
}

BOOL CEditCtrl::IsTakingInput() const
{
    return g_pInputField == this && GetImeMgr().IsActive();
}

BOOL CEditCtrl::IsComposing() const
{
    return IsTakingInput() && GetImeMgr().IsComposing();
}

CString CEditCtrl::GetShownText() const
{
    return IsComposing() ? CString(GetImeMgr().GetShownText()) : m_strText;
}

void CEditCtrl::BeginInput()
{
    CImeMgr& ime = GetImeMgr();
    ime.Init(m_hInputWnd);
    ime.SetArea(m_nTextX, m_nTextY, GetWidth(), GetHeight());
    g_pInputField = nullptr;
    if (!ime.BeginInput(m_hInputWnd, m_nCapacity, m_nLineWidth, m_nLines))
        return;
    g_pInputField = this;
    ime.SetBufferText(m_strText);
}

void CEditCtrl::EndInput()
{
    if (g_pInputField != this)
        return;
    GetImeMgr().EndInput();
    g_pInputField = nullptr;
}

BOOL CEditCtrl::OnKeyDown(UINT key, UINT repeat, UINT)
{
    if (!IsTakingInput() || IsComposing())
        return FALSE;
    const BOOL changed = GetImeMgr().OnKeyDown(key, repeat);
    m_strText = GetImeMgr().GetBufferText();
    return changed;
}

BOOL CEditCtrl::OnChar(UINT c, UINT repeat, UINT)
{
    if (!IsTakingInput())
        return FALSE;
    const BOOL changed = GetImeMgr().OnChar(c, repeat);
    m_strText = GetImeMgr().GetBufferText();
    return changed;
}

BOOL CEditCtrl::OnComposition(UINT message, WPARAM, LPARAM lParam)
{
    if (!IsTakingInput())
        return FALSE;
    return GetImeMgr().OnComposition(message, lParam);
}
