// The new-officer sheet: the player makes or edits one user-made officer
// (names, sex, abilities, belief, personality, birth year, parent,
// compatibility link, tactics bought with points, biography) on one working
// record that lives for the whole program; only OK writes it into the
// registry and the world. The face is chosen on its own screen: the sheet
// closes asking for it and is opened again in mode 2, which keeps every edit.
#pragma once

#include "startup/NewOfficerRules.h"
#include "startup/StartupDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/RadarChartCtrl.h"
#include "ui/dialog/SliderCtrl.h"
#include "world/records/PersonData.h"

class CTourokuPersonData;
struct CNewOfficerRegistry;

// The working record the sheet edits.
CTourokuPersonData& GetNewOfficerWorkingRecord();
// The first face 686..785 that no registered officer uses; 686 when none or all are used.
int FindFreeFaceOfRegistered();

// The sheet's OK: the registered record of the slot receives the working
// record; the names of the two special officers make them (narration 9754),
// any other officer takes the commit's rules; then the world person and his
// descendants' family. Answers the registered record.
CTourokuPersonData* CommitNewOfficer(int slot, bool hiddenPoints);

class CMakeNewBushouDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CMakeNewBushouDlg)
public:
    enum Result { kMade = 0, kClosed = 1, kChooseFace = 2 };
    enum Mode { kNew = 0, kEdit = 1, kBackFromFace = 2 };
    static constexpr int kFirstAbilityButton = 1000;
    static constexpr int kFaceButton = 1004;
    static constexpr int kMaleButton = 1005;
    static constexpr int kFemaleButton = 1006;
    static constexpr int kFirstBeliefButton = 1007;
    static constexpr int kFirstPersonalityButton = 1012;
    static constexpr int kYearBackButton = 1016;
    static constexpr int kYearOnButton = 1017;
    static constexpr int kParentButton = 1018;
    static constexpr int kClearParentButton = 1019;
    static constexpr int kLinkButton = 1020;
    static constexpr int kClearLinkButton = 1021;
    static constexpr int kBiographyButton = 1022;
    static constexpr int kOkButton = 1023;
    static constexpr int kCancelButton = 1024;
    static constexpr int kFirstTacticButton = 1025;
    static constexpr int kFirstNameField = 1200;
    static constexpr int kBirthSlider = 1300;
    static constexpr int kButtonCount = 25; // 1000..1024
    static constexpr int kNameFields = 3;
    static constexpr int kReferenceScenarios = 5;
    static constexpr int kControlCount = kButtonCount + kNewOfficerTactics + kNameFields + 1;

    // The officer's person number (700 + slot) and the mode.
    CMakeNewBushouDlg(int officerNumber, int mode);
    ~CMakeNewBushouDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Escape asks as cancel does.
    void OnCancel() override;
    // Leaving a name field stores the names.
    void OnControlUnfocus() override;

    int GetPointsLeft() const { return m_pointsLeft; }
    int GetChildrenBirth() const { return m_childrenBirth; }
    const CString& GetAgeText(int i) const { return m_ageTexts[i]; }
    const CString& GetPointsText() const { return m_pointsText; }
    // The parent's and the link's cards and birth years (empty without one).
    const CVornCardItemCtrl& GetParentCard() const { return m_parentCard; }
    const CVornCardItemCtrl& GetLinkCard() const { return m_linkCard; }
    const CString& GetParentBirthText() const { return m_parentBirthText; }
    const CString& GetLinkBirthText() const { return m_linkBirthText; }
    // The name fields' texts into the working record; the OK state after.
    void StoreNames();

protected:
    void OnHover(int id) override;

private:
    struct Control;
    void ProposeBirthYear(int year, bool checkParent, bool checkChildren);
    void ChooseParent();
    void ChooseLink();
    void EditAbility(int i);
    void EditBiography();
    void PressTactic(int tactic);
    void Cancel();
    void Commit();
    void ShowValues();
    void ShowAges();
    void ShowCards();
    void UpdateTactics();
    void UpdateOk();
    void CheckOnly(int first, int count, int chosen);

    int m_officerNumber = 0;
    int m_mode = kNew;
    int m_childrenBirth = kNoChildBirthYear;
    int m_pointsLeft = 0;
    CHiddenPointsSecret m_secret;
    // The reference scenarios' start years, read from their heads (0: unread).
    int m_scenarioYears[kReferenceScenarios] = {};

    DialogControl m_controls[kControlCount] = {};
    CVornTextBtn m_buttons[kButtonCount];
    CVornText2Btn m_tactics[kNewOfficerTactics];
    CVornEditCtrl m_names[kNameFields];
    CVornCGSliderCtrl m_yearSlider;
    CString m_tacticNames[kNewOfficerTactics];

    CVornText m_fullName;
    CVornText m_abilityValues[4];
    CVornText m_birthText;
    CVornText m_ages[kReferenceScenarios];
    CString m_ageTexts[kReferenceScenarios];
    CVornText m_points;
    CString m_pointsText;
    CVornText m_biography;
    CVornText m_captions[16];
    CVornText m_scenarioLines[kReferenceScenarios];
    CRadarChartCtrl m_chart;
    CVornCardItemCtrl m_parentCard;
    CVornCardItemCtrl m_linkCard;
    CVornText m_parentBirth;
    CString m_parentBirthText;
    CVornText m_linkBirth;
    CString m_linkBirthText;
    CVornText m_groupCaptions[CPersonData::kTacticGroups];
    CSprite m_plates[11];
    CVisualObject* m_faceObject = nullptr; // keeps the face drawable's reference
};

// Runs the sheet: 0 made, 1 closed without saving, 2 choose a face.
int RunNewOfficerSheet(int officerNumber, int mode);
// The sheet and the face choice in turn until the sheet is made or closed;
// a made officer marks the registry changed. Answers the sheet's last result.
int RunNewOfficerSheetAndFaces(CNewOfficerRegistry& registry);
