// The person editor: the four base abilities, five character values, the
// nine tactic groups' proficiencies and mastery marks, the personality and
// the learned tactics of an officer. It edits a working copy; the live
// person of the same index is its reference, and at start-up (mode 1) the
// scenario's copy of the person decides the person's edited flag.
#pragma once

#include "panels/edit/EditBaseDlg.h"
#include "ui/dialog/CardItemCtrl.h"
#include "ui/dialog/RadarChartCtrl.h"

class CPersonData;

class CEditPersonDlg : public CEditBaseDlg {
    DECLARE_DYNAMIC(CEditPersonDlg)
public:
    static constexpr int kTemplateId[2] = {322, 323};
    static constexpr int kExplanation = 8453;
    static constexpr int kNameParam = 3;
    static constexpr int kFirstAbility = 1000;
    static constexpr int kFirstValue = 1004; // 情義, 野心, 相性, 壽命, 忠誠
    static constexpr int kLoyalty = 1008;
    static constexpr int kFirstProficiency = 1009;
    static constexpr int kFirstPersonality = 1018;
    static constexpr int kFirstMastery = 1022;
    static constexpr int kFirstTactic = 1031;
    static constexpr int kTacticCount = 31;
    static constexpr int kRowCount = 18;
    static constexpr int kNamePlate = 1100;

    CEditPersonDlg(CGameData* first, const CGameDataList* list, BOOL startup);
    ~CEditPersonDlg() override;

    // The edited person shown last (null when the record is not a person).
    CPersonData* GetEditedPerson() const { return m_person; }
    // The person's face (null before one is shown) and the chart of the four base abilities.
    const CVisualObject* GetFaceObject() const { return m_face; }
    const CRadarChartCtrl& GetRadarChart() const { return m_chart; }
    const CVisualObject* GetRadarChartObject() const { return m_chartObject; }
    // The names of the abilities around the chart (0 leadership .. 3 politics).
    const CVisualObject* GetChartCaptionObject(int a) const { return m_chartCaptionObjects[a]; }
    // The name plate 1100: the full name with the courtesy name.
    const CString& GetNamePlateText() const { return m_namePlateShown; }
    // The decorations behind the chart (1365) and around the face (1366); null when not shown.
    const CVisualObject* GetDecoration(int i) const { return m_decorations[i]; }

    void BuildEditLayout() override;
    BOOL LoadRecord() override;
    int GetFieldHelpId(int id) override;
    void OnEditCommand(int id) override;
    int CreateControls() override;
    void ShowHelp() override;
    CDIB* GetKindControlPicture(int id) override;

private:
    // The live person of the edited one's index; null without one.
    CPersonData* LivePerson() const;
    // In mode 1, the edited flag by difference from the scenario's copy
    // (LoadRecord has already set 取消 by difference from the live person).
    void AfterChange();
    void EditNumber(int id);
    int ValueOf(int id) const;
    void StoreValue(int id, int value);
    void ShowRow(int row);

    // The face and the chart of the shown person.
    void ShowFaceAndChart(const CPersonData& person);

    CPersonData* m_person = nullptr;
    CVisualObject* m_face = nullptr;
    CRadarChartCtrl m_chart;
    CVisualObject* m_chartObject = nullptr;
    CVornText m_chartCaptions[4];
    CVisualObject* m_chartCaptionObjects[4] = {};
    CVornPartsPlateText m_namePlate;
    CString m_namePlateShown;
    CVisualObject* m_decorations[2] = {nullptr, nullptr};
};
