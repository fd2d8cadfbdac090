// The diplomacy scene as the court's story scenes stage it: a force's ruler
// in his hall before a person of the court (kind 5), or the emperor yielding
// the throne before a force's ruler (kind 4). The scene decides nothing: the
// figures gesture and react in turn and the two messages are spoken, then it
// closes by itself. The negotiation kinds 0..3 of the diplomacy commands are
// not staged here; any kind but 4 and 5 ends the scene at once.
#pragma once

#include "map/motion/GaikouMotionVO.h"
#include "platform/mfc/String.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/VornDlg.h"

class CForceData;
class CPersonData;

struct GaikouMessage {
    CString text;
    CPersonData* speaker = nullptr;
};

// Kind 4 or 5 and its audience: the host force and the two messages.
struct GaikouParams {
    int kind = -1;
    CForceData* host = nullptr;
    GaikouMessage messages[2];
};

class CGaikouDlg : public CVornDlg {
    DECLARE_DYNAMIC(CGaikouDlg)
public:
    static constexpr int kTemplateId = 1830;
    static constexpr int kSceneMusic = 20;
    static constexpr DWORD kRefreshInterval = 16;
    static constexpr int kEnd = 0x7FFFFFFF;
    static constexpr int kFigureRoles = 5;

    explicit CGaikouDlg(const GaikouParams& params);
    ~CGaikouDlg() override;

    // Music 20 (the previous number remembered), the backdrop, the figures
    // and the first step of the kind.
    int CreateControls() override;
    // The step machine, then the base refresh.
    void Refresh() override;
    // The remembered music comes back.
    void OnDestroy() override;
    void OnOK() override { }
    void OnCancel() override { }
    CDIB* GetControlPicture(int) override { return nullptr; }

    // The first step of a kind (kEnd for a kind that is not staged) and the
    // step after one.
    static int FirstStep(int kind);
    static int NextStep(int step);
    int GetStep() const { return m_step; }
    int GetMessagesShown() const { return m_messagesShown; }
    const DiplomacyPair& GetFigure(int role) const { return m_figures[role]; }

private:
    void LoadSheets();
    void BuildBackdrop();
    void CreateFigures();
    // Starts the step: figures take their action, a message waits its turn.
    void BeginStep();
    // True when the step has done its work and the next may come.
    bool RunStep();
    bool AreFiguresIdle();

    GaikouParams m_params;
    int m_step = -1;
    bool m_begun = false;
    int m_messagesShown = 0;
    int m_previousMusic = -1;
    bool m_sheetsRegistered = false;
    bool m_hostMale = true;
    bool m_envoyIsRuler = false;
    bool m_envoyMale = true;
    bool m_strategist = false;
    bool m_strategistMale = true;
    DiplomacyPair m_figures[kFigureRoles];
    CDIB m_background;
    CHiddenWindowList m_hiddenWindows;
};

// Runs the scene modally.
void RunGaikouDlg(const GaikouParams& params);
