// The diplomatic audience: an envoy before a ruler in his hall, the ruler's
// strategist stepping in, the parties speaking in turn. The negotiations of
// the diplomacy commands (kinds 0 gift, 1 request, 2 return, 3 urge
// surrender) call the caller's decision functions at fixed steps and pass
// their results to the functions that make the reply and the closing words;
// the court's story scenes show a force's ruler before a person of the court
// (kind 5) or the emperor yielding the throne before a force's ruler (kind
// 4). The scene decides nothing itself. Any other kind ends it at once.
#pragma once

#include <functional>
#include <vector>

#include "map/motion/GaikouMotionVO.h"
#include "platform/mfc/String.h"
#include "ui/dialog/ScreenHelpers.h"
#include "ui/dialog/VornDlg.h"
#include "ui/font/VornText.h"

class CForceData;
class CPersonData;

struct GaikouMessage {
    CString text;
    CPersonData* speaker = nullptr;
};

// The kind and its audience. The negotiations (0..3) have the envoy, four
// messages (three scene texts and the strategist's advice), the decision
// functions and the text functions of their answers; kinds 1 and 2 decide
// twice (the answer, then the envoy's side on its counter-demand). Kinds 4
// and 5 use the host and the first two messages.
struct GaikouParams {
    int kind = -1;
    CForceData* host = nullptr;
    CPersonData* envoy = nullptr;
    GaikouMessage messages[4];
    // The receiving side's answer (kinds 0, 3: may be null, leaving
    // decision as set; kinds 1, 2: decision 1).
    std::function<int()> decide;
    std::function<CString(int decision)> replyText;
    // The envoy's side on the counter-demand (kinds 1, 2).
    std::function<int()> decide2;
    std::function<CString(int decision, int decision2)> closingText;
    int decision = 0;
    int decision2 = 0;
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
    // step after one, by the scene's flags and decisions.
    static int FirstStep(int kind);
    int NextStep(int step) const;
    int GetStep() const { return m_step; }
    int GetMessagesShown() const { return m_messagesShown; }
    const GaikouParams& GetParams() const { return m_params; }
    // The strategist's steps are played (a strategist, and the host is a
    // player's force).
    bool PlaysStrategist() const;
    // The title plate's lines: the host (or, for kind 4, the first
    // speaker's base's owner) and its place, and for the negotiations the
    // envoy with his force.
    int GetTitleLineCount() const { return m_titleLines; }
    const CString& GetTitleLine(int line) const { return m_titleTexts[line]; }
    const DiplomacyPair& GetFigure(int role) const { return m_figures[role]; }
    // The hall's endless motions, owned by the motion list.
    const std::vector<CMotionVO*>& GetDecorations() const { return m_decorations; }

private:
    void LoadSheets();
    void BuildBackdrop();
    void ComposeTitle();
    // The plate drawn into the backdrop and its lines as labels.
    void AddTitlePlate(CMemDIB* frozen);
    void CreateDecorations();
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
    // The piece that played before the audience's own (-1 none), and whether
    // the audience changed the music at all.
    int m_previousMusic = -1;
    bool m_musicChanged = false;
    bool m_sheetsRegistered = false;
    bool m_hostMale = true;
    bool m_envoyIsRuler = false;
    bool m_envoyMale = true;
    bool m_strategist = false;
    bool m_strategistMale = true;
    DiplomacyPair m_figures[kFigureRoles];
    std::vector<CMotionVO*> m_decorations;
    CDIB m_background;
    int m_titleLines = 0;
    CString m_titleTexts[2];
    CVornText m_titleLabels[2];
    CHiddenWindowList m_hiddenWindows;
};

// Runs the scene modally; answers the parameters with the decisions taken.
GaikouParams RunGaikouDlg(const GaikouParams& params);
