// The progress log ("進行記錄"): the reports of the message log, 22 lines at a
// time with a scroll bar, over a frozen picture of the screen (every other
// window hidden). "要約" lists the summary reports only, "詳細" every report;
// the choice is the settings value "GameReportDlg" (kept in memory; it
// reaches the registry with the next save of the settings).
#pragma once

#include <vector>

#include "ui/dialog/ReportListDlg.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"
#include "ui/message/MessageLog.h"

class CLogDlg : public CReportListDlg {
    DECLARE_DYNAMIC(CLogDlg)
public:
    static constexpr int kTemplateId = 570;
    static constexpr int kSummary = 1000;
    static constexpr int kDetail = 1001;
    static constexpr int kClose = 1002;
    static constexpr int kHelp = 1003;
    static constexpr int kCloseBox = 1004;
    static constexpr int kRowX = 133;
    static constexpr int kSwatchX = 117;
    static constexpr int kScrollBarX = 669;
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

protected:
    CString GetExplanationText(int control) override;

private:
    // The log's records of the level chosen.
    void Load();
    void SwitchDetail(int level);

    std::vector<const MessageLogRecord*> m_records;
    std::vector<const char*> m_texts;
    std::vector<int> m_colours;
    CVornTextBtn m_buttons[3]; // summary, detail, close
    CVornSysBtn m_sysButtons[2]; // help, close box
    CSprite m_buttonPlates[2];
};
