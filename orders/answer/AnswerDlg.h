// What the dialogs that answer the game's questions share: an order dialog
// whose two buttons carry the answers (their captions as wide as they need,
// each with its end code) and that ends only through them: Escape is
// dropped, a right-button release gets the window's default handling only
// and the close button is disabled. The dialog keeps the texts its value
// plates show, so tests and hover rules can read what the player sees.
#pragma once

#include <map>
#include <string>

#include "orders/base/OrderDlg.h"

// The two answers: button 3001 and button 3002, each with its end code.
struct AnswerButtons {
    int commandIndex;
    int explanation;
    LPCSTR first;
    int firstCode;
    LPCSTR second;
    int secondCode;
};

class CAnswerDlg : public COrderDlg {
    DECLARE_DYNAMIC(CAnswerDlg)
public:
    CAnswerDlg(OrderDialogLayout* layout, const AnswerButtons& answers);
    ~CAnswerDlg() override;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The first answer; the second.
    void OnOK() override;
    void OnCancel() override;
    int CreateControls() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // The text a value plate shows now; empty for one never set.
    std::string GetShownText(int id) const;

protected:
    void SetValueText(int id, LPCSTR text);
    void EndWith(int code);

private:
    AnswerButtons m_answers;
    std::map<int, std::string> m_shown;
};
