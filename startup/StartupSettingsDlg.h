// The last screens of a new game: the environment (difficulty, history
// mode, message speed, progress record, music, sound effects), the expert
// settings (what the player sees of other forces, officer death, in-game
// editing, and the computer forces' six bonuses in their own window) and the
// confirmation that sums everything up. Each choice takes effect at once in
// the progress object or the settings; only the bonuses travel back to the
// start-up controller.
#pragma once

#include "startup/CityOwnerMap.h"
#include "startup/StartupDlg.h"
#include "startup/StartupOptionGroup.h"

class CForceData;

constexpr int kBonusCount = 6;
// The bonuses' upper limits: funds, provisions, development, soldiers, morale, strength (percent).
constexpr int kBonusLimits[kBonusCount] = {50000, 500000, 1000, 100000, 100, 200};

// The choice a row shows for a stored value, and the value of a choice.
int MessageSpeedChoice(int speed); // 1 -> 0, 0 -> 1, 2 -> 2
int MessageSpeedOfChoice(int choice);
int GameReportChoice(int record); // 2 -> 0, 1 -> 1, 0 -> 2
int GameReportOfChoice(int choice);
// "快", "普通", "暫停" for 0, 1, 2; "OFF", "要約", "詳細" for 0, 1, 2.
LPCSTR MessageSpeedName(int speed);
LPCSTR GameReportName(int record);
// A ruler's name centred in eight bytes: a name of n < 8 bytes gets
// (7 - n) / 2 + 1 spaces in front; a longer one stays as it is.
CString PadRulerName(LPCSTR name);

// The rows of choices the settings screens share: a click that changes a
// row's choice is handed to OnChoice; the pointer over a choice shows that
// choice's explanation, elsewhere the screen's default one.
class CStartupRowsDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CStartupRowsDlg)
public:
    struct Row {
        LPCSTR choices[3];
        int count;
        int explanations[3];
    };
    static constexpr int kMaxRows = 6;
    static constexpr PictureId kCursorPicture = 3747;

    CStartupRowsDlg(DialogTemplate* dialogTemplate, const Row* rows, int rowCount, int defaultExplanation);
    void OnMouseMoveHook(UINT flags, int x, int y) override;
    // A left release on a choice (the choices' areas are no controls).
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    const StartupOptionGroup& GetRow(int row) const { return m_groups[row]; }
    // The point in the middle of a row's choice (for the tests and the road).
    POINT GetChoicePoint(int row, int choice) const;

protected:
    // The rows at their places: choices at x 80, 200, 320 and the rows' y.
    void CreateRows(const LONG* rowY, const int* initial);
    virtual void OnChoice(int row, int choice) = 0;
    // The explanation off the rows.
    virtual int DefaultHover() const { return m_defaultExplanation; }
    // The animation beside the caption and the view's effects and plate.
    void AddDecoration();

    const Row* m_rows;
    int m_rowCount;
    int m_defaultExplanation;
    StartupOptionGroup m_groups[kMaxRows];
    CPhasedSprite m_animation;
};

class CStartupEnvDlg : public CStartupRowsDlg {
    DECLARE_DYNAMIC(CStartupEnvDlg)
public:
    static constexpr int kDecide = 1000;
    static constexpr int kBack = 1001;

    CStartupEnvDlg();
    ~CStartupEnvDlg() override;
    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(1); }

protected:
    void OnChoice(int row, int choice) override;

private:
    DialogControl m_controls[2] = {};
    CVornTextBtn m_buttons[2];
    CSprite m_rowPictures[6];
    CVornText m_labels[6];
};

class CSetExpertDlg : public CStartupRowsDlg {
    DECLARE_DYNAMIC(CSetExpertDlg)
public:
    static constexpr int kDecide = 1000;
    static constexpr int kBack = 1001;
    static constexpr int kBonuses = 1002;

    explicit CSetExpertDlg(const int (&values)[kBonusCount]);
    ~CSetExpertDlg() override;
    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(1); }
    void OnMouseMoveHook(UINT flags, int x, int y) override;

    int GetValue(int i) const { return m_values[i]; }
    const CString& GetValueText(int i) const { return m_valueTexts[i]; }
    // The rate window's values taken over (as its 執行 does).
    void TakeBonuses(const int (&values)[kBonusCount]);

protected:
    void OnChoice(int row, int choice) override;

private:
    void WriteValueTexts();

    DialogControl m_controls[3] = {};
    CVornTextBtn m_buttons[3];
    CSprite m_rowPictures[5];
    CVornText m_labels[4];
    CVornText m_bonusLabels[kBonusCount];
    CVornText m_valueLabels[kBonusCount];
    CString m_valueTexts[kBonusCount];
    CVisualObject* m_valueObjects[kBonusCount] = {};
    int m_values[kBonusCount];
};

// The bonuses' window over the expert screen.
class CSetExpertRateDlg : public CVornDlg {
    DECLARE_DYNAMIC(CSetExpertRateDlg)
public:
    static constexpr int kFirstValue = 1000;
    static constexpr int kRun = 1006;
    static constexpr int kStop = 1007;
    static constexpr int kHelp = 1008;
    static constexpr int kClose = 1009;
    // The explanation line's message away from the value buttons.
    static constexpr int kDefaultExplanation = 8530;

    explicit CSetExpertRateDlg(const int (&values)[kBonusCount]);
    ~CSetExpertRateDlg() override;
    CDIB* GetControlPicture(int id) override;
    BOOL PrepareControl(CDIB* drawable, DialogControl* entry) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int GetShownExplanation() const { return m_shownExplanation; }
    int GetValue(int i) const { return m_values[i]; }
    const int (&GetValues() const)[kBonusCount] { return m_values; }
    const CVisualObject* GetTitleObject() const { return m_titleObject; }
    const CVisualObject* GetTextObject(int i) const { return m_textObjects[i]; }
    // The number pad's answer for a value: kept within 0..limit.
    void SetValue(int i, int value);

private:
    void WriteText(int i);

    DialogControl m_controls[11] = {};
    CVornTextBtn m_buttons[8];
    CVornSysBtn m_systemButtons[2];
    CVornExplanationItem m_explanation;
    int m_shownExplanation = kDefaultExplanation;
    CVornText m_texts[kBonusCount];
    CVisualObject* m_textObjects[kBonusCount] = {};
    CSprite m_back;
    CVornText m_title;
    CVisualObject* m_titleObject = nullptr;
    int m_values[kBonusCount];
};

class CStartupAllOKDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CStartupAllOKDlg)
public:
    static constexpr int kDecide = 1000;
    static constexpr int kBack = 1001;
    static constexpr int kStartEffect = 158;

    CStartupAllOKDlg();
    ~CStartupAllOKDlg() override;
    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(1); }

    // The six current settings' texts: difficulty, mode, message speed,
    // record, music, effects.
    const CString& GetSettingText(int i) const { return m_settingTexts[i]; }
    const CString& GetRulerText(int i) const { return m_rulerNames[i]; }
    CVisualObject* GetRulerFace(int i) const { return m_faces[i]; }
    int GetPlayerCount() const { return m_players; }
    const CityOwnerMap& GetOwnerMap() const { return m_map; }

private:
    DialogControl m_controls[2] = {};
    CVornTextBtn m_buttons[2];
    CityOwnerMap m_map;
    CSprite m_stills[7];
    CVornText m_labels[6];
    CVornText m_values[6];
    CString m_settingTexts[6];
    CVornText m_date;
    CVornText m_rulers[8];
    CString m_rulerNames[8];
    CVisualObject* m_faces[8] = {};
    int m_players = 0;
};

// The owners' colours of the loaded world for the confirmation's map: each
// city's default colour from the world header (none for 255), or the colour
// of its force when a valid force holds it.
void CollectCityOwnerColours(int* owners);

int RunStartupEnvDlg();
// values: the five bonuses and the sixth in, read back on 0.
int RunSetExpertDlg(int (&values)[kBonusCount]);
int RunStartupAllOKDlg();
