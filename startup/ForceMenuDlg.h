// The force menu of a new game, over the loaded world: which forces the
// players rule, whether the officer editor's changes apply, and the way on
// to the environment screen or to new-force making.
#pragma once

#include "startup/StartupDlg.h"
#include "startup/StartupOptionGroup.h"

class CForceData;
class CCityList;
class CForceList;
class CCityData;
class CPersonData;

// At most eight forces are ruled by players (player numbers 0..7).
constexpr int kMaxPlayerForces = 8;
constexpr int kNoPlayerNumber = 15;

// Every player force leaves the players (player number 15); then the chosen
// ones, in their order, become player forces 0, 1, ...; a ninth and later
// is refused (stays a computer force). Answers how many became players.
int AssignPlayerForces(CForceList& chosen);
// The forces the player may choose (CForceList::IsSelectableForce), by force
// parameter 12, highest first.
void CollectSelectableForces(CForceList& forces);
// The player forces in list order.
void CollectPlayerForces(CForceList& forces);
// Cities 0..49 whose force has no ruler or a registered officer as ruler.
int CountCitiesOpenToNewForces();

// Cities are offered by their list key (parameter 10), lowest first.
void SortCitiesByListKey(CCityList& cities);

// Where the player forces' rulers are shown, name under face, in list order
// (the force menu and the confirmation).
extern const POINT kPlayerRulerNamePoints[kMaxPlayerForces];
extern const POINT kPlayerRulerFacePoints[kMaxPlayerForces];
// The object shows the ruler's small face, or nothing without a ruler.
void ShowRulerFace(CVisualObject* object, CPersonData* ruler);

// While a list is open, the deployed registered officers stand where they
// will serve: an officer (status 3) among his unit's members, a free one
// (status 5) among his city's free persons. Removing undoes exactly what
// the placing added, so the world's lists come back as they were.
void PlaceRegisteredOfficersForDisplay();
void RemoveRegisteredOfficersFromDisplay();
// Places them for as long as it lives.
class CRegisteredOfficersOnDisplay {
public:
    CRegisteredOfficersOnDisplay() { PlaceRegisteredOfficersForDisplay(); }
    ~CRegisteredOfficersOnDisplay() { RemoveRegisteredOfficersFromDisplay(); }
    CRegisteredOfficersOnDisplay(const CRegisteredOfficersOnDisplay&) = delete;
    CRegisteredOfficersOnDisplay& operator=(const CRegisteredOfficersOnDisplay&) = delete;
};

class CForceMenuDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CForceMenuDlg)
public:
    static constexpr int kChooseForces = 1000;
    static constexpr int kNewForce = 1001;
    static constexpr int kDeploy = 1002;
    static constexpr int kWithdraw = 1003;
    static constexpr int kAppearing = 1004;
    static constexpr int kDecide = 1005;
    static constexpr int kBack = 1006;
    static constexpr int kButtonCount = 7;
    static constexpr int kNewForceResult = 1;
    static constexpr int kDecideResult = 5;
    static constexpr int kBackResult = 6;
    static constexpr int kPrompt = 8072;
    static constexpr int kDeployPrompt = 8093;
    static constexpr int kDeployCityPrompt = 8046;
    static constexpr int kServeQuestion = 7512;
    static constexpr int kWithdrawPrompt = 8094;
    static constexpr int kAppearingPrompt = 8095;
    static constexpr int kNowAppearingNarration = 7558;
    static constexpr int kNoLongerAppearingNarration = 7559;

    explicit CForceMenuDlg(int applyEdits);
    ~CForceMenuDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(kBackResult); }
    void OnMouseMoveHook(UINT flags, int x, int y) override;
    // A left release on a choice (the choices' areas are no controls).
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int GetApplyEdits() const { return m_applyEdits; }
    const CString& GetRulerText(int i) const { return m_rulerNames[i]; }
    CVisualObject* GetRulerFace(int i) const { return m_faceObjects[i]; }
    const StartupOptionGroup& GetApplyChoice() const { return m_apply; }

protected:
    void OnHover(int id) override;

private:
    void ChooseForces();
    // Deploys chosen officers into a chosen city, again while any is left.
    void DeployOfficers();
    void WithdrawOfficers();
    void ChooseAppearingOfficers();
    // The counts, the button states and the player forces shown.
    void Recount();

    DialogControl m_controls[kButtonCount] = {};
    CVornTextBtn m_buttons[kButtonCount];
    StartupOptionGroup m_apply;
    CVornText m_rulerTexts[kMaxPlayerForces];
    CString m_rulerNames[kMaxPlayerForces];
    CVisualObject* m_rulerObjects[kMaxPlayerForces] = {};
    CVisualObject* m_faceObjects[kMaxPlayerForces] = {};
    CVornText m_forceCount;
    CVornText m_officerCount;
    CVisualObject* m_countObjects[2] = {};
    CVornText m_dateText;
    CVornText m_applyLabel;
    CSprite m_stills[4];
    int m_openCities = 0;
    int m_applyEdits = 0;
};
