/*
 * Shows one officer with four abilities above a pair of answers, and plugs these and the
 * diplomatic answer dialogs into the game's question interfaces. Three file-level objects
 * implement those interfaces: a question reaches one of them, which builds the dialog on the
 * stack, runs it modally and returns its end code or, for a conditional answer, the composed
 * condition. InstallTreatmentDialogs makes them current and remembers the person dialogs it
 * replaces; WithdrawTreatmentDialogs undoes that.
 */
#include "orders/answer/OrderShoguuDlg.h"

#include <iterator>

#include "commands/CommandEvents.h"
#include "commands/GaikouExec.h"
#include "orders/answer/OrderJoukenDlg.h"
#include "orders/answer/OrderTurnDlg.h"
#include "game/display/PersonDialogs.h"
#include "world/records/EnumTexts.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"

IMPLEMENT_DYNAMIC(COrderShoguuDlg, CAnswerDlg)
IMPLEMENT_DYNAMIC(COrderHoryoShoguuDlg, COrderShoguuDlg)
IMPLEMENT_DYNAMIC(COrderShikanShoguuDlg, COrderShoguuDlg)
IMPLEMENT_DYNAMIC(COrderZaiyaTouyouDlg, COrderShoguuDlg)

namespace {

constexpr DWORD kPlateFlags = kOrderControlFlag;
constexpr int kRecruitCommand = 24;
const char* const kAbilityNames[4] = {"統率", "武力", "智力", "政治"};

// Table and layout are static because the dialog is handed the layout's address and the layout in
// turn points at the table; all officer dialogs share them. The ids here must agree with the
// constants that GetControlPicture maps to pictures.
OrderDialogLayout& Layout()
{
    static DialogControl controls[] = {
        MakeGameControl(kKindOrderCaptionPlate, kPlateFlags, 1100, 0, 0, 96, 32, "對象武將"),
        MakeGameControl(kKindCardItem, kPlateFlags, 2200, 0, 40, 0, 0),
        MakeGameControl(kKindParamPlateText, kPlateFlags, 1101, 120, 40, 48, 24, kAbilityNames[0]),
        MakeGameControl(kKindParamPlateText, kPlateFlags, 1102, 120, 72, 48, 24, kAbilityNames[1]),
        MakeGameControl(kKindParamPlateText, kPlateFlags, 1103, 120, 104, 48, 24, kAbilityNames[2]),
        MakeGameControl(kKindParamPlateText, kPlateFlags, 1104, 120, 136, 48, 24, kAbilityNames[3]),
        MakeGameControl(kKindBasePlateText, kPlateFlags, 1105, 176, 40, 48, 24),
        MakeGameControl(kKindBasePlateText, kPlateFlags, 1106, 176, 72, 48, 24),
        MakeGameControl(kKindBasePlateText, kPlateFlags, 1107, 176, 104, 48, 24),
        MakeGameControl(kKindBasePlateText, kPlateFlags, 1108, 176, 136, 48, 24),
    };
    static OrderDialogLayout layout {0, "COrderShoguuDlg", 0x80000000, 0, 0,
        static_cast<DWORD>(std::size(controls)), controls, {392, 280, 632, 456}};
    return layout;
}

} // namespace

COrderShoguuDlg::COrderShoguuDlg(CPersonData* officer, const AnswerButtons& answers)
    : CAnswerDlg(&Layout(), answers)
    , m_officer(officer)
{
}

COrderShoguuDlg::~COrderShoguuDlg()
{
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int COrderShoguuDlg::CreateControls()
{
    CAnswerDlg::CreateControls();
    const bool valid = IsGameObjectValid(m_officer);
    // The order must follow kAbilityNames: index i pairs the label 1101 + i with the value plate
    // 1105 + i.
    const int abilities[4] = {kAbilityLeadership, kAbilityWar, kAbilityIntelligence, kAbilityPolitics};
    for (int i = 0; i < 4; ++i) {
        // Emptied first, so that an invalid officer gives four blank plates. The format pads to
        // three places: 85 becomes a space and 85.
        m_values[i].Empty();
        if (valid)
            m_values[i].Format("%3d", m_officer->GetAbility(abilities[i]));
        m_plates[i].ChangeText(m_values[i], kAlignTextCentre);
    }
    m_card.SetGameObject(valid ? m_officer : nullptr);
    return 1;
}

// The argument is a plate's index from 0 to 3 in display order, not one of the ability constants;
// outside that range the text is empty.
CString COrderShoguuDlg::GetShownValue(int ability) const
{
    return ability >= 0 && ability < 4 ? m_values[ability] : CString();
}

CDIB* COrderShoguuDlg::GetControlPicture(int id)
{
    if (id == kCaption)
        return &m_caption;
    // The label range ends where the value range begins, so 1103 gives label 2 and 1107 gives
    // plate 2. Ids that match nothing here go on to the base, which knows the answer buttons.
    if (id >= kFirstLabel && id < kFirstValue)
        return &m_labels[id - kFirstLabel];
    if (id >= kFirstValue && id < kFirstValue + 4)
        return &m_plates[id - kFirstValue];
    if (id == kCardId)
        return &m_card;
    return CAnswerDlg::GetControlPicture(id);
}

// The first answer sits on the execute button and the second on the cancel button, so OnCancel
// here ends with 1 and means the execution, not a withdrawal. Code 0 is a real answer too, unlike
// in the two dialogs below.
COrderHoryoShoguuDlg::COrderHoryoShoguuDlg(CPersonData* officer)
    : COrderShoguuDlg(officer, {kCommandIndex, 7208, "解放", 0, "處斬", 1})
{
}

COrderShikanShoguuDlg::COrderShikanShoguuDlg(CPersonData* officer)
    : COrderShoguuDlg(officer, {kCommandIndex, 6147, "允諾", 1, "拒絕", 2})
{
}

// The first caption is the name of command 24, looked up when the dialog is built; the button's
// width follows from its length.
COrderZaiyaTouyouDlg::COrderZaiyaTouyouDlg(CPersonData* officer)
    : COrderShoguuDlg(officer, {kCommandIndex, 7449, GetCommandName(kRecruitCommand), 1, "靜觀", 2})
{
}

// --- installed as the answers ---------------------------------------------------------------

namespace {

// The captive's fate; the rules' other questions go on.
class CTreatmentRuleDialogs : public CChainedRuleDialogs {
public:
    int RunHoryoShoguuDlg(CPersonData* captive) override
    {
        COrderHoryoShoguuDlg dialog(captive);
        return dialog.DoModal();
    }
};

// The service offer; the person list goes on to the dialogs installed before.
class CTreatmentPersonDialogs : public IPersonDialogs {
public:
    int RunPersonListDlg(CPersonList& candidates, int mode, DWORD titleMessage, CPersonList& chosen,
        const PersonListLayout* layout) override
    {
        // Passed on unchanged. The pointer is set before this object becomes the current one, so
        // it is valid whenever a list is asked for through the interface.
        return previous->RunPersonListDlg(candidates, mode, titleMessage, chosen, layout);
    }
    int RunOrderShikanShoguuDlg(CPersonData* person) override
    {
        COrderShikanShoguuDlg dialog(person);
        return dialog.DoModal();
    }
    IPersonDialogs* previous = nullptr; // never null once installed
};

// The found person's recruitment, and the player's diplomatic answers to
// another force's envoy and decisions on its conditions.
class CTreatmentCommandAnswers : public ICommandAnswers {
public:
    // The first person is left unnamed because the dialog shows the found officer alone.
    int AskRecruitFoundPerson(CPersonData*, CPersonData* found) override
    {
        COrderZaiyaTouyouDlg dialog(found);
        return dialog.DoModal();
    }
    int RunHanteiKankokuDlg(CPersonData* envoy, CForceData* replying) override
    {
        // This and the other plain diplomatic dialogs return 1 for acceptance and 2 for refusal; a
        // demand handed to them is displayed, not changed.
        COrderHanteiKankokuDlg dialog(envoy, replying);
        return dialog.DoModal();
    }
    int RunHanteiZouteiDlg(CPersonData* envoy, CForceData* receiving, const CSupplyAmounts& gift) override
    {
        COrderHanteiZouteiDlg dialog(envoy, receiving, gift);
        return dialog.DoModal();
    }
    AnswerCondition RunJoukenHenkanDlg(CPersonData* envoy, CForceData* holding, CPersonData* captive) override
    {
        // The number names the command whose opinion rule the strategist follows. It is separate
        // from the command index the dialog passes to its own base, 67 here and 69 for the
        // request.
        return RunConditional<COrderJoukenHenkanDlg>(35, envoy, holding, captive);
    }
    AnswerCondition RunJoukenYouseiDlg(CPersonData* envoy, CForceData* requested, CChiikiBuildingData* place) override
    {
        return RunConditional<COrderJoukenYouseiDlg>(34, envoy, requested, place);
    }
    int RunHoryoHenkanDlg(
        CPersonData* envoy, CForceData* holding, CPersonData* captive, const AnswerCondition& demand) override
    {
        COrderHoryoHenkanDlg dialog(envoy, holding, captive, demand);
        return dialog.DoModal();
    }
    int RunHanteiYouseiDlg(
        CPersonData* envoy, CForceData* requested, CChiikiBuildingData* place, const AnswerCondition& demand) override
    {
        COrderHanteiYouseiDlg dialog(envoy, requested, place, demand);
        return dialog.DoModal();
    }

private:
    // The strategist's opinion follows the command's acceptance rule for
    // the asking force; the executor reads the condition whatever the end.
    template <class Dialog, class Subject>
    static AnswerCondition RunConditional(int command, CPersonData* envoy, CForceData* replying, Subject* subject)
    {
        // The rule must be in place before DoModal, because the dialog consults it after a choice,
        // while it is running. Opinion 7333 is the message for a likely acceptance; any other
        // opinion counts as a refusal. The command is captured by value, so the stored rule does
        // not refer to this call's parameters.
        COrderJoukenDlg::SetAcceptanceRule([command](CPersonData* asker, CForceData* to, const AnswerCondition& c) {
            return GetDemandOpinion(command, asker, to, c) == 7333;
        });
        Dialog dialog(envoy, replying, subject);
        // The end code is dropped on purpose: a refusal has already reset the condition, so the
        // condition alone carries the answer.
        dialog.DoModal();
        // Cleared so that a later dialog does not judge by this command's rule.
        COrderJoukenDlg::SetAcceptanceRule(nullptr);
        // Returned by value, so the copy is made before the dialog that owns the condition is
        // destroyed.
        return dialog.GetCondition();
    }
};

// One object of each kind; their addresses serve below to tell whether they are still the
// installed ones.
CTreatmentRuleDialogs g_ruleDialogs;
CTreatmentPersonDialogs g_personDialogs;
CTreatmentCommandAnswers g_commandAnswers;

} // namespace

void InstallTreatmentDialogs()
{
    g_ruleDialogs.Install();
    SetCommandAnswers(&g_commandAnswers);
    // The answer before (the stand-in when none was installed) keeps the list.
    IPersonDialogs& previous = GetPersonDialogs();
    // A second installation must stop here: otherwise previous would point at this same object and
    // RunPersonListDlg would call itself without end.
    if (&previous == &g_personDialogs)
        return;
    // Set before the object is installed, so that no list request can meet a null pointer.
    g_personDialogs.previous = &previous;
    SetPersonDialogs(&g_personDialogs);
}

void WithdrawTreatmentDialogs()
{
    g_ruleDialogs.Withdraw();
    // The address is compared first, so answers that something else installed in the meantime stay
    // in place.
    if (&GetCommandAnswers() == &g_commandAnswers)
        SetCommandAnswers(nullptr);
    // The earlier person dialogs are put back, not null, because they were replaced and not merely
    // added to.
    if (&GetPersonDialogs() == &g_personDialogs)
        SetPersonDialogs(g_personDialogs.previous);
    g_personDialogs.previous = nullptr;
}
