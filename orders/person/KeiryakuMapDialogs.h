// The order dialogs of the stratagems aimed at a unit or a facility on the
// map: 奪取 seize (a facility), 激勵 encourage, 偽報 false report, 擾亂
// disruption and 救援 rescue (a unit). Each shows the travel days from the
// commanding facility, the target's particulars, the officer's relevant
// ability and card; those aimed at a unit show the map around it.
#pragma once

#include "orders/person/KeiryakuDlg.h"

// Adds no data of its own: the lists, the choice and the results live in the base class. Its
// targets are facilities, so code reading the result must cast to CChiikiBuildingData.
class COrderDasshuDlg : public CKeiryakuMapDlg {
    DECLARE_DYNAMIC(COrderDasshuDlg)
public:
    static constexpr int kCommandIndex = 31;
    static constexpr int kExplanation = 6041;
    // The travel text takes 1101 here, the labels 1102 to 1105 and the values 1106 onwards. In the
    // unit dialogs 1101 is a label, so these ids cannot be carried from one class to another.
    static constexpr int kTravel = 1101;
    static constexpr int kName = 1106;
    static constexpr int kForce = 1107;
    static constexpr int kLeadership = 1108;
    static constexpr int kTroops = 1109;
    static constexpr int kWar = 1110;

    COrderDasshuDlg(const CPersonList& officers, const CChiikiBuildingList& targets);

    // The override ignores redraw and rewrites all its fields on each call.
    void UpdatePreview(bool redraw) override;

protected:
    // Returns a newly allocated executor for the current pair, which the caller must release.
    CCommandExec* MakeAdviser() override;
};

// The five labels occupy 1101 to 1105, so the value controls start at 1106.
class COrderGekireiDlg : public CKeiryakuMapDlg {
    DECLARE_DYNAMIC(COrderGekireiDlg)
public:
    static constexpr int kCommandIndex = 27;
    // Used twice: as the dialog's explanation in the constructor and as the last entry of its
    // traits record.
    static constexpr int kExplanation = 6052;
    static constexpr int kTravel = 1106;
    static constexpr int kName = 1107;
    static constexpr int kTroops = 1108;
    static constexpr int kMorale = 1109;
    static constexpr int kState = 1110;
    static constexpr int kIntelligence = 1111;
    static constexpr int kEncourage = 1112;

    COrderGekireiDlg(const CPersonList& officers, const CUnitList& targets);

    void UpdatePreview(bool redraw) override;

protected:
    CCommandExec* MakeAdviser() override;
};

// The ids from kTravel to kMorale, and kIntelligence, equal those of COrderKakuranDlg. Both
// dialogs are laid out by one template that reads these names from the class, so renaming one here
// breaks that template.
class COrderGihouDlg : public CKeiryakuMapDlg {
    DECLARE_DYNAMIC(COrderGihouDlg)
public:
    static constexpr int kCommandIndex = 25;
    static constexpr int kExplanation = 6035;
    static constexpr int kTravel = 1106;
    static constexpr int kName = 1107;
    static constexpr int kForce = 1108;
    static constexpr int kTroops = 1109;
    static constexpr int kMorale = 1110;
    // Must stay 1111, because the shared table creates this control with the literal number.
    static constexpr int kHighestIntelligence = 1111;
    static constexpr int kIntelligence = 1112;

    COrderGihouDlg(const CPersonList& officers, const CUnitList& targets);

    void UpdatePreview(bool redraw) override;

protected:
    CCommandExec* MakeAdviser() override;
};

// Same frame as the false report; only the fourth row, the executor and the sorting and texts of
// its traits are different.
class COrderKakuranDlg : public CKeiryakuMapDlg {
    DECLARE_DYNAMIC(COrderKakuranDlg)
public:
    static constexpr int kCommandIndex = 26;
    static constexpr int kExplanation = 6038;
    static constexpr int kTravel = 1106;
    static constexpr int kName = 1107;
    static constexpr int kForce = 1108;
    static constexpr int kTroops = 1109;
    static constexpr int kMorale = 1110;
    // Shares 1111 with the false report's fourth row and is bound to the same literal in the
    // shared table.
    static constexpr int kLeadership = 1111;
    static constexpr int kIntelligence = 1112;

    COrderKakuranDlg(const CPersonList& officers, const CUnitList& targets);

    void UpdatePreview(bool redraw) override;

protected:
    CCommandExec* MakeAdviser() override;
};

// Has four labels, 1101 to 1104, so its values start at 1105, one lower than in the other unit
// dialogs.
class COrderKyuuenDlg : public CKeiryakuMapDlg {
    DECLARE_DYNAMIC(COrderKyuuenDlg)
public:
    static constexpr int kCommandIndex = 28;
    static constexpr int kExplanation = 6049;
    static constexpr int kTravel = 1105;
    static constexpr int kName = 1106;
    static constexpr int kTroops = 1107;
    static constexpr int kMorale = 1108;
    static constexpr int kState = 1109;
    static constexpr int kLeadership = 1110;

    COrderKyuuenDlg(const CPersonList& officers, const CUnitList& targets);

    void UpdatePreview(bool redraw) override;

protected:
    CCommandExec* MakeAdviser() override;
};
