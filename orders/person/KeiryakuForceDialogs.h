// The order dialogs of the stratagems aimed at another force: 離間 sows
// discord between an officer of another force and his ruler (a target
// officer and the acting officer), 流言 spreads a rumour in a force about a
// second force (the two forces and the acting officer). Both show the
// intelligence that decides them and the travel days.
#pragma once

#include "orders/person/KeiryakuDlg.h"
#include "world/lists/ForceList.h"

class COrderRikanDlg : public CKeiryakuDlg {
    DECLARE_DYNAMIC(COrderRikanDlg)
public:
    static constexpr int kCommandIndex = 29;
    static constexpr int kExplanation = 6045;
    // Asks for the target officer: the target list's prompt, and what a
    // disabled control explains while the choice is not complete.
    static constexpr int kTargetPrompt = 6046;
    static constexpr int kTravel = 1101;
    static constexpr int kForce = 1106;
    static constexpr int kLoyalty = 1107;
    static constexpr int kTargetIntelligence = 1108;
    static constexpr int kIntelligence = 1109;
    static constexpr int kTargetCard = 2200;
    static constexpr int kActorCard = 2201;

    COrderRikanDlg(const CPersonList& officers, const CPersonList& targets);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CPersonData* GetTarget() const { return m_target; }
    CPersonData* GetResultTarget() const { return m_resultTarget; }

protected:
    CCommandExec* MakeAdviser() override;
    bool IsChoiceComplete() const override;
    void StoreResult() override;

private:
    CPersonData* ValidTarget() const;

    CPersonList m_targets;
    CPersonData* m_target = nullptr;
    CPersonData* m_resultTarget = nullptr;
};

class COrderRyuugenDlg : public CKeiryakuDlg {
    DECLARE_DYNAMIC(COrderRyuugenDlg)
public:
    static constexpr int kCommandIndex = 32;
    static constexpr int kExplanation = 5982;
    static constexpr int kTargetButton = 1000;
    static constexpr int kSecondButton = 1001;
    static constexpr int kActorButton = 1002;
    static constexpr int kTravel = 1101;
    static constexpr int kTargetName = 1105;
    static constexpr int kRulerIntelligence = 1106;
    static constexpr int kStrategistIntelligence = 1107;
    static constexpr int kSecondName = 1108;
    static constexpr int kIntelligence = 1109;

    // The forces the rumour may be spread in are the candidates that the
    // first officer's force may work against (see FilterTargets).
    COrderRyuugenDlg(const CPersonList& officers, const CForceList& forces);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    const CForceList& GetCandidateForces() const { return m_forces; }
    CForceData* GetTargetForce() const { return m_target; }
    CForceData* GetSecondForce() const { return m_second; }
    CForceData* GetResultTarget() const { return m_resultTarget; }
    CForceData* GetResultSecond() const { return m_resultSecond; }
    // The forces offered as the second one: the candidates outside the
    // target's main force, lowest parameter 130 first.
    void GetSecondCandidates(CForceList& list) const;

protected:
    CCommandExec* MakeAdviser() override;
    bool IsChoiceComplete() const override;
    void StoreResult() override;

private:
    // Leaves out the acting force's own main force and its corps, a force
    // linked with it, coalition partners when it is in the coalition, and
    // any force of one officer or none.
    void FilterTargets();

    CForceList m_forces;
    CForceData* m_target = nullptr;
    CForceData* m_second = nullptr;
    CForceData* m_resultTarget = nullptr;
    CForceData* m_resultSecond = nullptr;
};
