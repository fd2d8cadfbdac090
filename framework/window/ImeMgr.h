// The one editor of the dialogs' text fields: while a field is the current
// control, this keeps its text in a byte buffer (code page 950), places the
// system caret on a grid of 8 x 16 cells over the field, moves the input
// method's composition window with the caret, handles the editing keys and
// keeps what the input method is composing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Object.h"
#include "platform/win32/Ime.h"

// Where a byte of a field's text stands: column (a double-byte character
// takes two) and line.
struct EditPosition {
    int column;
    int line;
};

// Lays out `length` bytes of a text into lines of `lineWidth` columns. A line
// feed ends its line; a carriage return takes no room; an escape sequence
// (the escape byte up to the first 'm', 'b', 's' or 'u') takes no room but
// for its ending letter, which takes one column; a character that would pass
// the line width starts the next line, except a tab or space, which stays at
// the end of the line and takes no room. positions receives length + 1
// entries: each byte's position (both bytes of a double-byte character get
// the character's) and, last, the position after the text.
void LayoutEditText(const char* text, int length, int lineWidth, std::vector<EditPosition>& positions);
// Bytes of the character at text[i] (length bytes in all): 2 for a lead
// byte with a byte after it, else 1.
int EditCharLength(const char* text, int length, int i);

class CImeMgr : public CObject {
    DECLARE_DYNAMIC(CImeMgr)
public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;

    CImeMgr();
    ~CImeMgr() override;
    CImeMgr(const CImeMgr&) = delete;
    CImeMgr& operator=(const CImeMgr&) = delete;

    // Cell 8 x 16 and the default composition form for the window.
    void Init(HWND window);
    // The text area in the input window's client coordinates; while input
    // runs, caret and composition window follow a new left-top.
    void SetArea(int x, int y, int width, int height);
    // Ends an input still running and starts one: a buffer of capacity bytes,
    // lines of lineWidth bytes, lines lines. FALSE when the buffer cannot be
    // made or the window refuses the focus (a non-zero WM_SETFOCUS answer).
    BOOL BeginInput(HWND window, int capacity, int lineWidth, int lines);
    void EndInput();
    // Replaces the buffer's text; a longer text is cut at the capacity (never
    // inside a double-byte character) and the answer is FALSE. The cursor goes
    // to the end.
    BOOL SetBufferText(LPCSTR text);
    LPCSTR GetBufferText() const { return m_buffer ? m_buffer.get() : ""; }
    // TRUE when something was inserted. A lead byte takes its trail byte from
    // the next WM_CHAR of the input window's queue (up to 10 tries), else the
    // call answers FALSE. Backspace, Tab, Enter and Escape insert nothing.
    BOOL OnChar(UINT c, UINT repeat);
    // The editing keys; TRUE when the text or the cursor changed.
    BOOL OnKeyDown(UINT key, UINT repeat);
    // The composition messages: TRUE when what the field shows changed.
    BOOL OnComposition(UINT message, LPARAM lParam);

    BOOL IsActive() const { return m_bActive; }
    BOOL IsComposing() const { return m_bComposing; }
    // The text with the composition at the cursor while one is shown.
    std::string GetShownText() const;
    int GetCursor() const { return m_nCursor; }

    HWND m_hWnd = nullptr; // the input window while input runs
    BOOL m_bActive = FALSE;
    std::unique_ptr<char[]> m_buffer; // capacity + 1 bytes
    int m_nCapacity = 0;
    int m_nLineWidth = 0;
    int m_nLines = 0;
    int m_nCursor = 0;
    int m_nPreferredColumn = -1;
    int m_nCellWidth = kCellWidth;
    int m_nCellHeight = kCellHeight;
    COMPOSITIONFORM m_form {};
    RECT m_rcArea {0, 0, 0, 0};
    BOOL m_bComposing = FALSE;
    std::string m_composition;
    int m_nCompositionCursor = 0;

private:
    int Length() const;
    // The text fits the field: within the capacity, its end within the line
    // width and before the last line.
    bool Fits(const std::string& text) const;
    bool Insert(const char* bytes, int count);
    // Start of the character before / after the cursor.
    int PreviousChar(int at) const;
    int NextChar(int at) const;
    void MoveVertically(int direction);
    // Places the caret at the cursor (or in the composition) and, outside a
    // composition, moves the composition window to it.
    void UpdateCaret();
    void SetCompositionForm(const COMPOSITIONFORM& form);
};

// The one input-method manager of the program.
CImeMgr& GetImeMgr();
