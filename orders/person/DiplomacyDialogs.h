// The order dialogs of the diplomacy: an envoy goes from the commanding
// facility to another force's ruler with a gift (贈與), a request for a
// facility (請求), a demand to return a captive (交還) or to surrender
// (勸降). Each shows the days until the envoy arrives, rounded up to whole
// ten-day turns, and lets the strategist judge the plan as the stratagem
// dialogs do. A gift or a request to a force that one's own units attack or
// one's corps aim at is confirmed first.
#pragma once

#include <functional>

#include "game/turn/SupplyAmounts.h"
#include "orders/person/KeiryakuDlg.h"
#include "world/lists/ForceList.h"
#include "world/lists/MapLists.h"

class CForceData;
class CItemList;

// What the four share: the envoy (the stratagems' officer) and the force he
// goes to.
class CEnvoyDlg : public CKeiryakuDlg {
    DECLARE_DYNAMIC(CEnvoyDlg)
public:
    static constexpr int kAttackedQuestion = 6122;
    static constexpr int kQuestionStyle = 170;

    CEnvoyDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation, const CPersonList& envoys,
        const CForceList& forces);

    CForceData* GetTargetForce() const { return m_target; }
    CForceData* GetResultForce() const { return m_resultTarget; }
    const CForceList& GetCandidateForces() const { return m_forces; }

    // "到達預定　%3d日　" with the arrival days (ten-day turns) from the
    // facility to the base of the force's ruler; empty when either is
    // missing; withoutForce when there is no force.
    static CString FormatArrival(CMapObjectData* from, CForceData* force, LPCSTR withoutForce);
    // The force's friendship (parameter 130) as text; empty without one.
    static CString FriendshipText(CForceData* force);

protected:
    CForceData* ValidTarget() const;
    // Sorts the forces, lets the player choose one and, when he did, calls
    // OnTargetChosen, refreshes and advises on a changed target.
    bool ChooseTargetForce(const std::function<void(CForceList&)>& sort, int prompt, const ListPage* page);
    virtual void OnTargetChosen() { }
    // The questions before a gift or a request to the target: false when the
    // player answers one of them no.
    bool ConfirmNoClash();
    // Asks the question (its message and text); true on yes.
    virtual bool AskQuestion(int message, LPCSTR text);
    void StoreResult() override;

    CForceList m_forces;
    CForceData* m_target = nullptr;
    CForceData* m_resultTarget = nullptr;
};

// 贈與: one gift of funds, provisions or one of the ruler's items.
class COrderZouteiDlg : public CEnvoyDlg {
    DECLARE_DYNAMIC(COrderZouteiDlg)
public:
    static constexpr int kCommandIndex = 33;
    static constexpr int kExplanation = 6055;
    static constexpr int kFundsButton = 1002;
    static constexpr int kProvisionsButton = 1003;
    static constexpr int kItemButton = 1004;
    static constexpr int kTravel = 1103;
    static constexpr int kTargetName = 1104;
    static constexpr int kFriendship = 1105;
    static constexpr int kPolitics = 1106;
    static constexpr int kGiftFunds = 1107;
    static constexpr int kGiftProvisions = 1108;
    static constexpr int kGiftItem = 1109;
    // The pads' ranges: from the least to the lesser of the stock and the
    // most.
    static constexpr int kLeastFunds = 1000;
    static constexpr int kMostFunds = 10000;
    static constexpr int kLeastProvisions = 10000;
    static constexpr int kMostProvisions = 100000;

    COrderZouteiDlg(const CPersonList& envoys, const CForceList& forces);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    const CSupplyAmounts& GetGift() const { return m_gift; }
    const CSupplyAmounts& GetResultGift() const { return m_resultGift; }
    // The pad of the funds or provisions button as it opens now.
    NumberRequest MakeGiftRequest(int button) const;

protected:
    // The number pad; 1 with the amount after OK.
    virtual int AskGiftAmount(const NumberRequest& request, int& amount) { return AskNumber(request, amount); }
    CCommandExec* MakeAdviser() override;
    bool IsChoiceComplete() const override;
    void StoreResult() override;

private:
    CForceData* GetGiverForce() const;
    // The ruler's items, best first (parameter 5, then 9).
    int GetRulerItems(CItemList& items) const;
    void ChooseAmount(int button);
    void ChooseItem();

    CSupplyAmounts m_gift;
    CSupplyAmounts m_resultGift;
};

// The request's two orders, both highest first, measure friendship toward
// the reference force: the force of the first envoy candidate of the request
// dialog made last.
// The forces to ask: the friendliest first (ties: the lower index).
int GetAskedForceSortKey(CForceData* force);
// The target facilities: the least friendly owners first; 0 for a facility
// without a force.
int GetRequestTargetSortKey(CChiikiBuildingData* facility);

// 請求: a facility asked of a force for 180 days.
class COrderYouseiDlg : public CEnvoyDlg {
    DECLARE_DYNAMIC(COrderYouseiDlg)
public:
    static constexpr int kCommandIndex = 34;
    static constexpr int kExplanation = 5986;
    static constexpr int kFacilityButton = 1001;
    static constexpr int kEnvoyButton = 1002;
    static constexpr int kTravel = 1101;
    static constexpr int kTargetName = 1106;
    static constexpr int kFacilityName = 1107;
    static constexpr int kFriendship = 1108;
    static constexpr int kFacilityForce = 1109;
    static constexpr int kPolitics = 1110;
    static constexpr int kPeriod = 1111;
    static constexpr int kPeriodDays = 180;

    COrderYouseiDlg(const CPersonList& envoys, const CForceList& forces, const CChiikiBuildingList& facilities);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CChiikiBuildingData* GetFacility() const { return m_facility; }
    CChiikiBuildingData* GetResultFacility() const { return m_resultFacility; }
    const CChiikiBuildingList& GetOfferedFacilities() const { return m_offered; }

    // The three choices (buttons 1000-1002): each sorts its candidates, lets
    // the player choose and, on a confirmed choice, refreshes and advises on
    // a changed one; true when one was confirmed. A new force refills the
    // offered facilities and drops a target no longer offered; the facility
    // is chosen only among those offered.
    bool ChooseForce();
    bool ChooseFacility();
    bool ChooseEnvoy();
    // The candidates but those the asked force owns and those of its
    // coalition partners; empty without an asked force.
    void FillOfferedFacilities();

protected:
    CCommandExec* MakeAdviser() override;
    bool IsChoiceComplete() const override;
    void StoreResult() override;
    void OnTargetChosen() override;

private:
    CChiikiBuildingList m_facilities;
    CChiikiBuildingList m_offered;
    CChiikiBuildingData* m_facility = nullptr;
    CChiikiBuildingData* m_resultFacility = nullptr;
};

// 交還: a captive asked back from the force whose unit holds him.
class COrderHenkanDlg : public CEnvoyDlg {
    DECLARE_DYNAMIC(COrderHenkanDlg)
public:
    static constexpr int kCommandIndex = 35;
    static constexpr int kExplanation = 5991;
    static constexpr int kCaptiveButton = 1000;
    static constexpr int kTravel = 1104;
    static constexpr int kTargetName = 1105;
    static constexpr int kFriendship = 1106;
    static constexpr int kPolitics = 1107;
    static constexpr int kCaptiveCard = 2200;
    static constexpr int kEnvoyCard = 2201;

    COrderHenkanDlg(const CPersonList& envoys, const CForceList& forces, const CPersonList& captives);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

    CPersonData* GetCaptive() const { return m_captive; }
    CPersonData* GetResultCaptive() const { return m_resultCaptive; }

protected:
    CCommandExec* MakeAdviser() override;
    bool IsChoiceComplete() const override;
    void StoreResult() override;

private:
    // The force of the unit that holds the captive.
    void FollowCaptive();

    CPersonList m_captives;
    CPersonData* m_captive = nullptr;
    CPersonData* m_resultCaptive = nullptr;
};

// 勸降: a force urged to submit.
class COrderKankokuDlg : public CEnvoyDlg {
    DECLARE_DYNAMIC(COrderKankokuDlg)
public:
    static constexpr int kCommandIndex = 36;
    static constexpr int kExplanation = 6057;
    static constexpr int kTravel = 1105;
    static constexpr int kTargetName = 1106;
    static constexpr int kOwnName = 1107;
    static constexpr int kTargetPrestige = 1108;
    static constexpr int kOwnPrestige = 1109;
    static constexpr int kPolitics = 1110;

    COrderKankokuDlg(const CPersonList& envoys, const CForceList& forces);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void SetupChoices() override;
    void UpdatePreview(bool redraw) override;
    void OnTick() override;

protected:
    CCommandExec* MakeAdviser() override;
    bool IsChoiceComplete() const override;
};
