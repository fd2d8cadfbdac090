// The selection dialog: a prompt of one or more lines over a column of up
// to ten text buttons in a narration frame, centred on the screen. It ends
// with the position of the chosen text (0 the first), or -1 when the
// caller allowed cancelling and the player cancelled. A veto may keep the
// dialog open after a choice. A dialog without a choice can always be
// cancelled.
#pragma once

#include <functional>
#include <vector>

#include "platform/mfc/String.h"
#include "ui/dialog/NarrationDIB.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CSelectDlg : public CVornDlg {
    DECLARE_DYNAMIC(CSelectDlg)
public:
    static constexpr int kTemplateId = 102;
    static constexpr int kMaxChoices = 10;
    static constexpr int kFirstButtonId = 1000;
    static constexpr int kFirstCallbackId = 2040;
    static constexpr int kPromptSize = 1024;
    static constexpr int kButtonHeight = 32;
    static constexpr int kButtonPitch = 40;
    static constexpr int kButtonStyle = 3;
    static constexpr int kCancelled = -1;

    // (2040 + position, a copy of the choice's value) -> true to take the choice.
    using Veto = std::function<bool(int command, int* value)>;

    // The texts are kept, not copied (they must outlive the dialog); the
    // count is held to 0..10; the prompt (null: none) is copied.
    CSelectDlg(const LPCSTR* texts, int count, LPCSTR prompt, Veto callback = nullptr);
    CSelectDlg(const std::vector<CString>& texts, LPCSTR prompt, Veto callback = nullptr);
    ~CSelectDlg() override;

    void SetCancelAllowed(BOOL allowed) { m_cancelAllowed = allowed; }
    void SetCurrentChoice(int choice) { m_current = choice; }
    int GetCurrentChoice() const { return m_current; }
    int GetChoiceCount() const { return m_count; }
    const RECT& GetContentRect() const { return m_content; }
    LPCSTR GetPrompt() const { return m_prompt; }

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    void OnDialogShown() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    struct Choice {
        LPCSTR text;
        int value;
    };
    void Layout();

    Choice m_choices[kMaxChoices] = {};
    int m_count = 0;
    int m_margin = 0;
    BOOL m_cancelAllowed = FALSE;
    int m_current = 0;
    Veto m_callback;
    char m_prompt[kPromptSize] = {};
    int m_promptWidth = 0;
    int m_promptHeight = 0;
    RECT m_content {0, 0, 0, 0};
    DialogControl m_controls[kMaxChoices] = {};
    CVornText m_label;
    CVornTextPartsBtn m_buttons[kMaxChoices];
    CNarrationDIB m_frame;
};
