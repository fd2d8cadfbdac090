// The scenario choice, the first screen of a new game: the scenarios of the
// current group as buttons, and for the one under the cursor its date,
// title, description and who holds each city. The group is kept between
// openings.
#pragma once

#include "startup/CityOwnerMap.h"
#include "startup/StartupDlg.h"
#include "startup/StartupOptionGroup.h"

constexpr int kScenarioGroups = 3;
constexpr int kScenariosPerGroup = 10;
constexpr int kScenarioSlots = kScenarioGroups * kScenariosPerGroup;
constexpr size_t kScenarioHeadBytes = 82;
// FlagData bit 1: the game was completed once, the hidden scenarios show.
constexpr DWORD kHiddenScenariosFlag = 2;

struct ScenarioEntry {
    BYTE head[kScenarioHeadBytes] = {};
    CString title; // message 2n
    CString description; // message 2n + 1
    int number = 0;
    int valid = 0;

    int GetStartDayCount() const { return head[24] | head[25] << 8; }
    // City c's owner colour (50 or more: none).
    int GetOwner(int c) const { return head[32 + c]; }
};

// 12, 14, 16, 17 and 19.
bool IsHiddenScenario(int n);
// Fills groups 0 and 1 (the third group is not offered): a scenario whose
// head cannot be read, and a hidden one without FlagData bit 1, stays invalid.
void BuildScenarioCatalogue(ScenarioEntry (&entries)[kScenarioSlots]);

class CSelectScenarioDlg : public CStartupDlg {
    DECLARE_DYNAMIC(CSelectScenarioDlg)
public:
    static constexpr int kFirstButton = 1000;
    static constexpr int kBackButton = 1010;
    static constexpr int kBackResult = 30;

    CSelectScenarioDlg();
    ~CSelectScenarioDlg() override;

    CDIB* GetControlPicture(int id) override;
    int CreateControls() override;
    // A scenario's button answers its number, back 30.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override { Finish(kBackResult); }
    void OnMouseMoveHook(UINT flags, int x, int y) override;
    // A left release on a choice (the choices' areas are no controls).
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    static int GetCurrentGroup();
    static void SetCurrentGroup(int group);
    int GetCurrentSlot() const { return m_current; }
    const ScenarioEntry& GetEntry(int n) const { return m_catalogue[n]; }
    const CityOwnerMap& GetOwnerMap() const { return m_map; }
    const StartupOptionGroup& GetGroupChoice() const { return m_groups; }

protected:
    void OnHover(int id) override;

private:
    void BuildGroup();
    void ShowSlot(int slot);
    void OwnersOf(int slot, int* owners) const;
    const ScenarioEntry& SlotEntry(int slot) const;

    DialogControl m_controls[kScenariosPerGroup + 1] = {};
    CVornText2Btn m_buttons[kScenariosPerGroup];
    CVornTextBtn m_back;
    ScenarioEntry m_catalogue[kScenarioSlots];
    CVornText m_titleLines[kScenariosPerGroup];
    CVornText m_descriptions[kScenariosPerGroup];
    StartupOptionGroup m_groups;
    CityOwnerMap m_map;
    CSprite m_panel;
    CSprite m_descriptionPlate;
    CSprite m_groupPlate;
    CSprite m_titlePlate;
    CVisualObject* m_titleObject = nullptr;
    CVisualObject* m_descriptionObject = nullptr;
    int m_current = 0;
};

// 0..29 a scenario, 30 back (also Escape), -1 close.
int RunSelectScenarioDlg();
