// The chronicle ("年表") of one force, given by its ruler: the dated events
// of its history, one line each, 22 at a time with a scroll bar, over a
// frozen picture of the screen (every other window hidden). "輸入年表" writes
// the chronicle to a text file in the base documents folder: the game has
// one window and no file chooser, so the name is asked with the name entry
// (the chronicle's title by default) and an existing file is replaced only
// after a yes.
#pragma once

#include "platform/mfc/String.h"
#include "ui/dialog/ReportListDlg.h"
#include "ui/dialog/SysBtn.h"
#include "ui/dialog/TextBtn.h"

class CPersonData;

class CChronologicalDlg : public CReportListDlg {
    DECLARE_DYNAMIC(CChronologicalDlg)
public:
    static constexpr int kTemplateId = 600;
    static constexpr int kExport = 1000;
    static constexpr int kClose = 1001;
    static constexpr int kHelp = 1002;
    static constexpr int kCloseBox = 1003;
    static constexpr int kMaxLines = 100;
    // A line: 127 bytes of text and the terminator.
    static constexpr int kLineSize = 128;
    static constexpr int kRowX = 117;
    static constexpr int kSwatchX = 224;
    static constexpr int kScrollBarX = 845;
    static constexpr int kExplanationMessage = 8540;
    static constexpr int kExportExplanation = 8541;
    static constexpr int kCloseExplanation = 8354;

    // Takes the snapshot of the screen and hides the other windows.
    explicit CChronologicalDlg(CPersonData* ruler);
    ~CChronologicalDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // "<force>軍年表": the force's name (the ruler's own when the chronicle
    // has no force name), "軍" and "年表".
    const CString& GetTitle() const { return m_title; }
    const char* GetLine(int line) const { return line >= 0 && line < m_count ? m_lines[line].text : nullptr; }
    int GetLineColour(int line) const { return line >= 0 && line < m_count ? m_lines[line].colour : -1; }

    // The export: asks for the file name, then writes the file. Answers
    // whether a file was written.
    BOOL Export();
    // Writes "<name>.txt" into the base documents folder: an existing file
    // only after a yes in the game's message box; a failed write keeps the
    // old file and says so in the message box. Answers whether it was written.
    BOOL ExportToFile(LPCSTR name);
    // The file's bytes: the title line, then every line without its escape
    // sequences, each ended by CR LF.
    CString BuildExportText() const;

protected:
    // The name entry; false when the player declined.
    virtual bool AskExportName(CString& name);
    CString GetExplanationText(int control) override;

private:
    struct Line {
        char text[kLineSize];
        int colour; // force colour 0..49, -1 none
    };
    void BuildLines();

    CPersonData* m_ruler;
    CString m_forceName;
    CString m_title;
    Line m_lines[kMaxLines] = {};
    const char* m_texts[kMaxLines] = {};
    int m_colours[kMaxLines] = {};
    int m_count = 0;
    CVornTextBtn m_buttons[2]; // export, close
    CVornSysBtn m_sysButtons[2]; // help, close box
    CSprite m_exportPlate;
};

// The world rules show a fallen or finished force's chronicle through their
// dialog interface (world/records/RuleDialogs.h). This puts an answer there
// that runs CChronologicalDlg for the ruler and hands every other question
// on to the answer installed before it (whatever installs itself later does
// the same the other way round). Withdraw puts the earlier answer back.
void InstallChronicleRuleDialog();
void WithdrawChronicleRuleDialog();
