// What the stratagems' order dialogs share: one officer chosen among the
// officers of the commanding facility (button 1001 or the leaf's), a target,
// the officer's card, the commanding facility in the caption and the
// strategist's advice. The strategist judges a temporary executor built on
// the choice: once right after a dialog opens complete, then once for each
// changed choice, never for the same choice again and never without a
// strategist. The dialogs' drawables are made from their layouts, one per
// control by its kind.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "orders/person/PersonnelDlg.h"
#include "ui/dialog/OrderDlgControls.h"
#include "world/lists/MapLists.h"
#include "world/lists/UnitList.h"

class CCommandExec;
class CMapObjectData;
class CVornCardItemCtrl;
struct ListPage;

class CKeiryakuDlg : public CPersonnelDlg {
    DECLARE_DYNAMIC(CKeiryakuDlg)
public:
    static constexpr int kTargetButton = 1000;
    static constexpr int kOfficerButton = 1001;
    static constexpr int kCaption = 1100;
    static constexpr int kThumbnailFrame = 2050;
    static constexpr int kThumbnailCover = 2051;
    static constexpr int kOfficerCard = 2200;
    static constexpr int kSeparator = 2600;
    static constexpr int kOfficerPrompt = 8037;

    CKeiryakuDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation, const CPersonList& officers);
    ~CKeiryakuDlg() override;

    CDIB* GetControlPicture(int id) override;
    // The kit's shown hook, then the advice on a preset choice.
    void OnDialogShown() override;
    // The result takes the choice, then the dialog ends with 1.
    void OnOK() override;

    CPersonData* GetOfficer() const { return m_officer; }
    CPersonData* GetResultOfficer() const { return m_resultOfficer; }
    // After 執行: the officers chosen together for the order, the result
    // officer first; empty when he acts alone.
    const CPersonList& GetResultOfficers() const { return m_resultOfficers; }
    // The card of the id; null for another id.
    const CVornCardItemCtrl* GetCard(int id) const;

    // "到達預定　%3d日　" with the travel days between the two map objects,
    // "到達預定　　日" when either is not valid.
    static CString FormatTravelDays(CMapObjectData* from, CMapObjectData* to);
    // "%d" of the value; empty when shown is false.
    static CString FormatNumber(bool shown, int value, LPCSTR format = "%d");

protected:
    // The executor the strategist judges, on the current choice and
    // without a parent; only asked when the choice is complete.
    virtual CCommandExec* MakeAdviser() = 0;
    virtual bool IsChoiceComplete() const = 0;
    // The result members take the choice.
    virtual void StoreResult() = 0;

    // The strategist judges the current choice when it is complete.
    void Advise();
    // The caption with the commanding facility (the first officer's base).
    void SetupCaption();
    // The first of the officers sorted (highest first) by the key.
    void PresetOfficer(ListKeyFunction key);
    // Chooses the officer among the sorted candidates; true when one was
    // confirmed. A different officer on a complete choice is advised on.
    bool ChooseOfficer(ListKeyFunction key, const ListPage* page);
    // The thumbnail's frame (pictures 199 and 200) and the thumbnail of the
    // map around the target.
    void SetupThumbnailFrame();
    void ShowTargetThumbnail(CGameData* target);
    void ShowOfficerCard(CPersonData* officer, int id = kOfficerCard);
    // Enables the button with more than one candidate.
    void EnableForChoice(int id, const CGameDataList& candidates);
    CChiikiBuildingData* GetOrigin() const { return GetListBase(m_officers); }
    CPersonData* ValidOfficer() const;

    CPersonList m_officers;
    // The officers chosen together while the order takes several (the
    // first is the officer); empty with one.
    CPersonList m_chosenOfficers;
    CPersonData* m_officer = nullptr;
    CPersonData* m_resultOfficer = nullptr;
    CPersonList m_resultOfficers;

private:
    std::vector<std::unique_ptr<CDIB>> m_drawables;
    std::map<int, CDIB*> m_pictures;
};

// What sets one map-target dialog apart from the others: the kind of its
// targets, whether it shows the map around the target, its sort keys, the
// prompt and pages of its two lists, and the explanations of the target
// button and 執行 while enabled, of 執行 without a target and of 中止 while
// disabled.
struct KeiryakuMapTraits {
    bool facilities;
    bool thumbnail;
    ListKeyFunction targetKey;
    int targetMode; // 0 highest first, 1 lowest first
    ListKeyFunction officerKey; // highest first
    int targetPrompt;
    const ListPage* targetPage;
    const ListPage* officerPage;
    int targetHover;
    int executeHover;
    int noTargetHover;
    int cancelDisabledHover;
};

// The stratagems aimed at a unit or a facility on the map: the target is
// chosen on the map or in the target list (button 1000).
class CKeiryakuMapDlg : public CKeiryakuDlg {
    DECLARE_DYNAMIC(CKeiryakuMapDlg)
public:
    CKeiryakuMapDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation, const CPersonList& officers,
        const CGameDataList& targets, const KeiryakuMapTraits& traits);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CMapObjectData* GetTarget() const { return m_target; }
    CMapObjectData* GetResultTarget() const { return m_resultTarget; }

protected:
    // Buttons, a single target preset, the first officer, the thumbnail.
    void SetupChoices() override;
    bool IsChoiceComplete() const override;
    void StoreResult() override;
    void OnTick() override;
    // The travel days from the commanding facility to the target.
    CString GetTravelText() const;
    CMapObjectData* ValidTarget() const;

    // The rows a unit target shows (an id of 0: a row the dialog has not),
    // the officer's card and 執行.
    struct UnitRows {
        int travel;
        int name;
        int force;
        int troops;
        int morale;
        int state;
    };
    void ShowUnitRows(const UnitRows& rows);

    CGameDataList m_targets;
    CMapObjectData* m_target = nullptr;
    CMapObjectData* m_resultTarget = nullptr;

private:
    bool ChooseTarget();

    const KeiryakuMapTraits& m_traits;
};

// The template entries the stratagem dialogs are laid out with.
namespace KeiryakuControls {
inline DialogControl Label(DWORD id, LONG x, LONG y, int width, LPCSTR text)
{
    return MakeGameControl(kKindParamPlateText, kPersonnelPlateFlags, id, x, y, width, 24, text);
}
inline DialogControl Value(DWORD id, LONG x, LONG y, int width, int height = 24)
{
    return MakeGameControl(kKindOrderValuePlate, kPersonnelPlateFlags, id, x, y, width, height);
}
// The plate of the travel days, on the caption's line.
inline DialogControl Travel(DWORD id, LONG x, int width)
{
    return MakeGameControl(kKindOrderValuePlate + 1, kPersonnelPlateFlags, id, x, 0, width, 32);
}
inline DialogControl Button(DWORD id, LONG x, LONG y, LPCSTR text)
{
    return MakeGameControl(kKindPartsButton, kPersonnelButtonFlags, id, x, y, 104, 40, text);
}
inline DialogControl Card(DWORD id, LONG x, LONG y)
{
    return MakeGameControl(kKindCardItem, kPersonnelPlateFlags, id, x, y, 0, 0);
}
inline DialogControl Separator(int width)
{
    return MakeGameControl(
        kKindOrderSeparator, kOrderStillFlags, CKeiryakuDlg::kSeparator, 0, 40, width, COrderDlgSeparator::kHeight);
}
inline DialogControl Caption(int width)
{
    return MakeGameControl(kKindOrderTitlePlate, kOrderStillFlags, CKeiryakuDlg::kCaption, 0, 0, width, 32);
}
} // namespace KeiryakuControls
