// The drawable of a dialog's text field. The field keeps its text between
// inputs; while it is the dialog's current control the one input-method
// manager edits it (caret, editing keys, typed and composed characters), and
// after every key or character the field takes the manager's text back.
#pragma once

#include "framework/draw/Sprite.h"
#include "framework/window/ImeMgr.h"

class CEditCtrl : public CButtonSprite {
    DECLARE_DYNCREATE(CEditCtrl)
public:
    CEditCtrl() = default;
    ~CEditCtrl() override;

    // Capacity in bytes, line width in bytes (negative: the capacity) and
    // number of lines (1: a single-line field).
    void SetInputLimits(int capacity, int lineWidth, int lines);
    // Stores the text normalised for the line width: carriage returns are
    // dropped, and so is a line feed that only ends a full line (the next
    // character would not fit on it anyway). While the field takes input the
    // manager's text is replaced too.
    void SetText(LPCSTR text);
    const CString& GetText() const { return m_strText; }

    // Called by the dialog when the field becomes / stops being the current
    // control: the manager starts on the input window with the field's text
    // area (its text origin and the drawable's size), limits and text; ending
    // ends it, unless another field has started input since.
    virtual void BeginInput();
    virtual void EndInput();

    // The keys and characters of the dialog; TRUE when the text or the cursor
    // changed (the dialog then redraws the field). While a composition is
    // shown the keys belong to the input method and change nothing.
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnChar(UINT c, UINT repeat, UINT flags);
    // The composition messages; TRUE when what the field shows changed.
    BOOL OnComposition(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL IsMultiLine() const { return m_nLines > 1; }
    // This field's input runs.
    BOOL IsTakingInput() const;
    BOOL IsComposing() const;
    // Enter stays with the field: it makes new lines, or belongs to a composition.
    BOOL KeepsEnter() const { return IsMultiLine() || IsComposing(); }
    // What the field shows: the text with the composition at the cursor.
    CString GetShownText() const;

    CString m_strText;
    HWND m_hInputWnd = nullptr; // the window that receives the caret and the composition
    LONG m_nTextX = 0; // the text area's origin in the input window's client area
    LONG m_nTextY = 0;
    int m_nCapacity = 0;
    int m_nLineWidth = 0;
    int m_nLines = 1;
};
