// The progress log ("進行記錄"): the reports of the message log, 22 lines at a
// time with a scroll bar, over a frozen picture of the screen (every other
// window hidden). "要約" lists the summary reports only, "詳細" every report;
// the choice is the settings value "GameReportDlg" (kept in memory; it
// reaches the registry with the next save of the settings).
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/String.h"
#include "ui/dialog/EditCtrl.h"
#include "ui/dialog/PlateText.h"
#include "ui/dialog/ReportListParts.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/ScrollBarCtrl.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"
#include "ui/message/MessageLog.h"

class CLogDlg : public CVornDlg {
    DECLARE_DYNAMIC(CLogDlg)
public:
    static constexpr int kTemplateId = 570;
    static constexpr int kSummary = 1000;
    static constexpr int kDetail = 1001;
    static constexpr int kClose = 1002;
    static constexpr int kHelp = 1003;
    static constexpr int kCloseBox = 1004;
    static constexpr int kScrollBar = 7509;
    static constexpr int kRowX = 133;
    static constexpr int kSwatchX = 117;
    static constexpr RECT kScrollBarArea {669, 116, 685, 668};
    static constexpr int kExplanationMessage = 8404;
    static constexpr int kSummaryExplanation = 8543;
    static constexpr int kDetailExplanation = 8542;
    static constexpr int kCloseExplanation = 8354;

    // Takes the snapshot of the screen and hides the other windows.
    CLogDlg();
    ~CLogDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnScrollChanged() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int GetLineCount() const { return static_cast<int>(m_records.size()); }
    int GetScrollPosition() const { return m_scroll; }
    CVornScrollBarCtrl& GetScrollBar() { return m_scrollBar; }
    const CReportRows& GetRows() const { return m_rows; }
    const CString& GetExplanation() const { return m_explanationText; }

private:
    // The log's records of the level chosen; the scroll bar's range.
    void Load();
    void ShowRows();
    void SwitchDetail(int level);
    void ShowExplanation(int control);

    std::vector<const MessageLogRecord*> m_records;
    std::vector<const char*> m_texts;
    std::vector<int> m_colours;
    int m_scroll = 0;
    int m_hoverControl = -2;
    CString m_explanationText;

    CVornTextBtn m_buttons[3]; // summary, detail, close
    CVornSysBtn m_sysButtons[2]; // help, close box
    CVornScrollBarCtrl m_scrollBar;
    CReportRows m_rows;
    CDIB m_background;
    CHiddenWindowList m_hiddenWindows;
    CSprite m_leftPicture;
    CSprite m_rightPicture;
    CSprite m_buttonPlates[2];
    CVornBasePlate m_panel;
    std::unique_ptr<CSprite> m_listFrame;
    CVornPartsPlateText m_titlePlate;
    CVornText m_titleText;
    CVornExplanationItem m_explanation;
    static constexpr int kMaxControls = 32;
    DialogControl m_controls[kMaxControls] = {};
};
