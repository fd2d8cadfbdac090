// New force making while a new game is set up: up to eight rows, each a
// registered officer as ruler and a city that belongs to no force. A row
// with both founds its force at once; OK keeps the rows, cancel founds and
// dissolves back to the rows as they were when the screen opened.
#pragma once

#include "startup/StartupDlg.h"

class CCityData;
class CPersonData;

struct NewForceRow {
    CPersonData* ruler = nullptr;
    CCityData* city = nullptr;
    bool operator==(const NewForceRow&) const = default;
};

constexpr int kNewForceRows = 8;
constexpr int kNoForceSlot = 50;

// The rows that the game being set up keeps (committed) and those the
// screen edits; both are forgotten with ResetNewForceRows (a new scenario).
const NewForceRow& GetCommittedNewForceRow(int row);
void ResetNewForceRows();

// A registered officer (700..799) in use who rules no force yet.
bool IsNewForceRulerCandidate(const CPersonData* person);
// A city that belongs to no force.
bool IsFreeCityForNewForce(const CCityData* city);

class CMakeNewForceDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CMakeNewForceDlg)
public:
    static constexpr int kFirstRulerButton = 1000;
    static constexpr int kFirstCityButton = 1008;
    static constexpr int kFirstClearButton = 1016;
    static constexpr int kOkButton = 1024;
    static constexpr int kCancelButton = 1025;
    static constexpr int kDone = 24;
    static constexpr int kCancelled = 25;
    static constexpr int kControlCount = 26;

    CMakeNewForceDlg();
    ~CMakeNewForceDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void BeforeClose() override;

    const NewForceRow& GetEditedRow(int row) const;
    int GetForceSlot(int row) const { return m_forceSlot[row]; }
    // The explanation a control shows while hovered.
    int HoverOf(int id);

protected:
    void OnHover(int id) override;

private:
    bool PickRuler(int row);
    bool PickCity(int row);
    void PressRuler(int row);
    void PressCity(int row);
    void Clear(int row);
    // Founds and dissolves after a row changed from before.
    void Apply(int row, const NewForceRow& before);
    void ShowRow(int row);
    void UpdateButtons();
    void Close(int result);

    int m_forceSlot[kNewForceRows] = {};
    bool m_noFreeCity = false;
    bool m_noCandidate = false;
    DialogControl m_controls[kControlCount] = {};
    CVornTextBtn m_buttons[kControlCount];
    CSprite m_frames[kNewForceRows];
    CVornText m_rowCaptions[kNewForceRows];
    CVornText m_rulerNames[kNewForceRows];
    CVornText m_cityNames[kNewForceRows];
    CVisualObject* m_faceObjects[kNewForceRows] = {};
};

// Runs the screen: 24 done, 25 cancelled (-1 the close button).
int RunNewForceMaking();
