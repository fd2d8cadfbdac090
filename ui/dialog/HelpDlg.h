// The reference pages: the help on a topic, opened from any game dialog; the
// glossary ("用語辭典"); and the tutorial pages ("遊戲教學"). They share one
// panel: a text box of twelve lines with a page counter, Prev and Next, a
// Back button, a column of up to twelve buttons (links to glossary terms, or
// the entries of a list) and a Close button. A help page's link shows that
// term's text in place of the page until Back is pressed; the glossary and
// the tutorial walk from a list of categories into the category's groups or
// topics.
#pragma once

#include "platform/mfc/String.h"
#include "ui/dialog/DialogPanel.h"
#include "ui/dialog/HelpPages.h"
#include "ui/dialog/PlateCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CHelpBaseDlg : public CVornDlg {
    DECLARE_DYNAMIC(CHelpBaseDlg)
public:
    static constexpr int kTemplateId = 129;
    // Control ids.
    static constexpr int kTextBox = 1100;
    static constexpr int kGlossaryLabel = 1101;
    static constexpr int kBack = 1001;
    static constexpr int kPrev = 1002;
    static constexpr int kNext = 1003;
    static constexpr int kFirstLink = 2000;
    static constexpr int kClose = 11030;
    static constexpr int kCloseBox = 11031;
    static constexpr RECT kArea {276, 125, 748, 643};
    static constexpr SIZE kTextBoxSize {264, 240};
    static constexpr SIZE kLinkSize {104, 20};
    static constexpr int kLinkPitch = 20;
    static constexpr int kNavigationColour = 13;
    static constexpr PictureId kClosePlate = 444;
    static constexpr PictureId kCloseBoxPicture = 305;
    static constexpr int kTextColour = 7;

    ~CHelpBaseDlg() override;

    CDIB* GetControlPicture(int id) override;
    // The panel, the Close button and the page counter; the derived dialogs
    // add their own parts and show their first view.
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    virtual void Back() { }
    virtual void Prev() { }
    virtual void Next() { }
    virtual void Select(int) { }

    // What the panel shows now.
    const CString& GetPageText() const { return m_pageText; }
    const CString& GetCounterText() const { return m_counterText; }
    // The title of a shown button of the column; empty for a hidden one.
    const CString& GetButtonTitle(int index) const;
    BOOL IsButtonShown(int index);
    BOOL IsButtonSelected(int index);

protected:
    // help: the help's template (with the glossary label and the column
    // beside the text), else the lists'; header: the header plate's title.
    CHelpBaseDlg(bool help, LPCSTR header);

    // A view change: everything inside one update lock, the whole view dirty.
    void BeginView();
    void EndView();
    // The message, converted and padded to twelve lines, in the text box;
    // -1 clears it.
    void ShowPageMessage(int message);
    // "page/count"
    void ShowCounter(int page, int count);
    // Button i of the column with the message's text in the colour; selected
    // shows it checked.
    void ShowButton(int index, int message, int colour, bool selected);
    void HideButton(int index);
    void HideButtonsFrom(int index);

    CVornTextPartsBtn m_buttons[kHelpLinkSlots];
    CVornTextPartsBtn m_navigation[3]; // Back, Prev, Next
    CVornText m_textBox;
    CVornText m_label;
    CVornTextBtn m_close;
    CVornSysBtn m_closeBox;
    CDialogPanel m_panel;
    CVornBasePlate m_counterPlate;
    CVornText m_counter;
    CString m_header;
    CString m_pageText;
    CString m_counterText;
    CString m_buttonTitles[kHelpLinkSlots];
    // The dialog's own copy of its template's controls: their states are
    // this dialog's alone.
    static constexpr int kMaxControls = 24;
    DialogControl m_controls[kMaxControls] = {};
};

class CHelpDlg : public CHelpBaseDlg {
    DECLARE_DYNAMIC(CHelpDlg)
public:
    static constexpr POINT kTitleAt {300, 205};
    static constexpr int kTitleHeight = 24;
    static constexpr int kLinkColour = 1;

    explicit CHelpDlg(int topic);
    ~CHelpDlg() override;

    // A topic outside 0..85 opens nothing: cancelled at once.
    int DoModal() override;
    int CreateControls() override;
    void OnDestroy() override;
    void Back() override;
    void Prev() override;
    void Next() override;
    void Select(int index) override;

    int GetTopic() const { return m_topic; }
    int GetPage() const { return m_page; }
    int GetLink() const { return m_link; }
    const CString& GetTitleText() const { return m_titleText; }
    BOOL IsTitleShown() const;

private:
    void ShowView();
    void ShowTitle(int message);

    int m_topic;
    int m_page = 0;
    int m_link = -1;
    CVornCaptionPlateText m_title;
    CVisualObject* m_pTitleObject = nullptr;
    CString m_titleText;
    CVornPlateCtrl m_sheet;
    CDIB m_textBack;
    CDIB m_linkBack;
};

// The glossary and the tutorial: a list of categories in the column, then a
// category's groups of terms (glossary) or its topics (tutorial).
class CHelpListDlg : public CHelpBaseDlg {
    DECLARE_DYNAMIC(CHelpListDlg)
public:
    static constexpr int kListColour = 15;
    static constexpr int kSelectedColour = 7;

    ~CHelpListDlg() override;
    int CreateControls() override;

protected:
    CHelpListDlg(LPCSTR header);
    virtual void ShowView() = 0;
    // The category list: no text, Back, Prev and Next off, 1/1, the titles.
    void ShowCategories(const int* titles, int count);

    CVornPlateCtrl m_sheet;
    CDIB m_textBack;
    CDIB m_listBack;
};

class CHelpWordDlg : public CHelpListDlg {
    DECLARE_DYNAMIC(CHelpWordDlg)
public:
    // A category outside 0..9 starts at the list of categories.
    explicit CHelpWordDlg(int category);
    ~CHelpWordDlg() override;

    int CreateControls() override;
    void Back() override;
    void Prev() override;
    void Next() override;
    void Select(int index) override;

    int GetCategory() const { return m_category; }
    int GetGroup() const { return m_group; }
    int GetTerm() const { return m_term; }

private:
    void ShowView() override;

    int m_category;
    int m_group = 0;
    int m_term = -1;
};

class CHelpTutorialDlg : public CHelpListDlg {
    DECLARE_DYNAMIC(CHelpTutorialDlg)
public:
    // A category outside 0..7 starts at the list of categories.
    explicit CHelpTutorialDlg(int category);
    ~CHelpTutorialDlg() override;

    int CreateControls() override;
    void Back() override;
    void Prev() override;
    void Next() override;
    void Select(int index) override;

    int GetCategory() const { return m_category; }
    int GetTopic() const { return m_topic; }
    int GetPage() const { return m_page; }

private:
    void ShowView() override;

    int m_category;
    int m_topic = -1;
    int m_page = 0;
};

// Runs the help modally on a topic 0..85: context help's runner.
void RunHelpDialog(int topic);
