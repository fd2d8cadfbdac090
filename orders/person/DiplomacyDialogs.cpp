/*
 * Runs four envoy dialogs with one common flow: a button sorts and offers a list, the choice
 * redraws the preview, and a choice that really changed calls Advise. SetupChoices presets what
 * needs no question, UpdatePreview shows the state and turns the execute button on when
 * IsChoiceComplete holds, and StoreResult copies the choices to separate result members. Officer
 * and target are common to all four; gift, request and return add a gift, a facility and a
 * captive. The gift and request dialogs also pass ConfirmAcceptance before they close.
 */
#include "orders/person/DiplomacyDialogs.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "commands/GaikouExec.h"
#include "game/display/DisplayRequests.h"
#include "orders/answer/OrderTurnDlg.h"
#include "orders/unit/SelectMapObjectDlg.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "ui/message/MessageText.h"
#include "world/lists/ReferenceLists.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/ForceData.h"
#include "world/records/ItemData.h"
#include "world/records/MapGeometry.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CEnvoyDlg, CKeiryakuDlg)
IMPLEMENT_DYNAMIC(COrderZouteiDlg, CEnvoyDlg)
IMPLEMENT_DYNAMIC(COrderYouseiDlg, CEnvoyDlg)
IMPLEMENT_DYNAMIC(COrderHenkanDlg, CEnvoyDlg)
IMPLEMENT_DYNAMIC(COrderKankokuDlg, CEnvoyDlg)

namespace {

using namespace KeiryakuControls;

// Used both for the friendship text and for sorting the gift's forces, so the order of the list
// agrees with the figure shown.
constexpr int kFriendshipParam = 130;
constexpr int kPolitics = kAbilityPolitics;
// The arrival line of FormatArrival with the days left blank, for dialogs that show the line
// before a force is chosen.
constexpr LPCSTR kNoArrival = "到達預定　　日";

CString ForceName(const CForceData* force)
{
    return IsGameObjectValid(force) ? force->GetName() : CString();
}

CForceData* ForceOf(const CPersonData* person)
{
    // Person and force are checked separately: a valid person whose force record is not valid
    // counts as having no force.
    CForceData* force = IsGameObjectValid(person) ? person->GetForce() : nullptr;
    return IsGameObjectValid(force) ? force : nullptr;
}

void SortByPolitics(CPersonList& persons)
{
    // SetupChoices in all four dialogs takes the head of the sorted list as the preset envoy, so
    // this order also decides the default.
    persons.SortByKey(&CPersonList::KeyPolitics, 0);
}

DialogControl CaptionPlate(DWORD id, LONG x, LONG y, LPCSTR text)
{
    return MakeGameControl(kKindOrderCaptionPlate, kOrderStillFlags, id, x, y, 96, 32, text);
}

} // namespace

// --- what the four share ----------------------------------------------------------------

CEnvoyDlg::CEnvoyDlg(OrderDialogLayout* layout, int commandIndex, int defaultExplanation, const CPersonList& envoys,
    const CForceList& forces)
    : CKeiryakuDlg(layout, commandIndex, defaultExplanation, envoys)
{
    // The dialog sorts its own copy, so the caller's list keeps its order.
    m_forces.CopyFrom(forces);
}

CString CEnvoyDlg::FormatArrival(CMapObjectData* from, CForceData* force, LPCSTR withoutForce)
{
    // There are three outcomes. Without a valid force the caller's own text is used; a force whose
    // ruler has no valid base, or an invalid starting point, gives an empty text; otherwise the
    // days from the starting point to the ruler's base are filled in, padded to three places, so 5
    // days becomes two spaces and a 5.
    if (!IsGameObjectValid(force))
        return withoutForce;
    CPersonData* ruler = force->GetRuler();
    CChiikiBuildingData* base = IsGameObjectValid(ruler) ? ruler->GetBase() : nullptr;
    CString text;
    if (IsGameObjectValid(from) && IsGameObjectValid(base))
        text.Format("到達預定　%3d日　", GetArrivalDays(from->GetMapPosition(), base->GetMapPosition()));
    return text;
}

CString CEnvoyDlg::FriendshipText(CForceData* force)
{
    CString text;
    if (IsGameObjectValid(force))
        force->GetParamText(kFriendshipParam, text);
    return text;
}

CForceData* CEnvoyDlg::ValidTarget() const
{
    return IsGameObjectValid(m_target) ? m_target : nullptr;
}

bool CEnvoyDlg::ChooseTargetForce(const std::function<void(CForceList&)>& sort, int prompt, const ListPage* page)
{
    // Remembered so that confirming the same force again redraws the preview without calling
    // Advise anew. A cancelled list returns false and skips the steps below.
    CForceData* before = m_target;
    sort(m_forces);
    if (!SelectForce(m_target, m_forces, prompt, page))
        return false;
    // Must come before the preview: the request dialog rebuilds its offered facilities here and
    // may drop the chosen one, and its preview reads both.
    OnTargetChosen();
    RefreshPreview();
    if (m_target != before)
        Advise();
    return true;
}

bool CEnvoyDlg::ConfirmNoClash()
{
    // The officer's own force is compared with the target. Either can be null when its record is
    // no longer valid. The question is passed in as a callback, so the check does not need to know
    // the dialog.
    return ConfirmAcceptance(ForceOf(ValidOfficer()), ValidTarget(),
        [this](int message, LPCSTR text) { return AskQuestion(message, text); });
}

bool CEnvoyDlg::AskQuestion(int, LPCSTR text)
{
    return GameAskYesNo(text, kQuestionStyle);
}

void CEnvoyDlg::StoreResult()
{
    m_resultOfficer = m_officer;
    m_resultTarget = m_target;
}

// --- 贈與 ------------------------------------------------------------------------------

namespace {
OrderDialogLayout& ZouteiLayout()
{
    // The controls are static because the layout points at them and lives on after this call. They
    // are built on the first call and shared by later dialogs of this kind. The count is taken
    // from the array, so a control can be added without touching a number.
    static DialogControl controls[] = {
        Caption(96),
        Travel(COrderZouteiDlg::kTravel, 256, 136),
        Separator(416),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "對象勢力"),
        Value(COrderZouteiDlg::kTargetName, 104, 48, 80, 32),
        Label(1101, 192, 52, 48, "友好"),
        Value(COrderZouteiDlg::kFriendship, 248, 52, 48),
        Button(CKeiryakuDlg::kOfficerButton, 0, 88, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 88),
        Label(1102, 312, 88, 48, "政治"),
        Value(COrderZouteiDlg::kPolitics, 368, 88, 40),
        Button(COrderZouteiDlg::kFundsButton, 0, 216, "資金"),
        Value(COrderZouteiDlg::kGiftFunds, 104, 216, 120, 32),
        Button(COrderZouteiDlg::kProvisionsButton, 0, 256, "兵糧"),
        Value(COrderZouteiDlg::kGiftProvisions, 104, 256, 128, 32),
        Button(COrderZouteiDlg::kItemButton, 0, 296, "寶物"),
        Value(COrderZouteiDlg::kGiftItem, 104, 296, 112, 32),
    };
    static OrderDialogLayout layout {234, "COrderZouteiDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 220, 720, 548}};
    return layout;
}

// Best first: parameter 5, then parameter 9.
int KeyGiftItem(CListBlock* block)
{
    // Parameter 5 outweighs parameter 9 as long as the latter stays within 0 to 1023: values 3 and
    // 20 give 3092, values 2 and 900 give 2948. A block without an element gets 0.
    CGameData* item = GetListElement<CGameData>(block);
    return item ? item->GetParam(5) * 1024 + item->GetParam(9) : 0;
}

CString GiftAmount(int gift, int stock)
{
    // With nothing given, the place before the slash stays blank: a stock of 5000 reads as spaces
    // and "/5000", and a gift of 300 as "300/5000".
    CString text;
    if (gift < 1)
        text.Format("   /%d", stock);
    else
        text.Format("%d/%d", gift, stock);
    return text;
}
} // namespace

COrderZouteiDlg::COrderZouteiDlg(const CPersonList& envoys, const CForceList& forces)
    : CEnvoyDlg(&ZouteiLayout(), kCommandIndex, kExplanation, envoys, forces)
{
}

CForceData* COrderZouteiDlg::GetGiverForce() const
{
    // The giver comes from the first officer in the list, not from the chosen envoy, so stocks and
    // items can be shown even while no envoy is chosen.
    return m_officers.IsEmpty() ? nullptr : ForceOf(DowncastGameObject<CPersonData>(m_officers.GetHead()));
}

int COrderZouteiDlg::GetRulerItems(CItemList& items) const
{
    // Emptied first, so a missing giver or ruler leaves the caller with an empty list and 0, not
    // with old contents. Otherwise the items come back sorted, and the head is the best one.
    items.RemoveAll();
    CForceData* giver = GetGiverForce();
    CPersonData* ruler = giver ? giver->GetRuler() : nullptr;
    if (!IsGameObjectValid(ruler) || ruler->GetItems(items) == 0)
        return 0;
    items.SortByKey(&KeyGiftItem, 0);
    return items.GetCount();
}

void COrderZouteiDlg::SetupChoices()
{
    SetupCaption();
    EnableForChoice(kTargetButton, m_forces);
    EnableForChoice(kOfficerButton, m_officers);
    // A single force leaves nothing to choose and becomes the target at once. With several, the
    // target is left to the player.
    if (m_forces.GetCount() == 1) {
        m_forces.SortByParam(kFriendshipParam, 0);
        m_target = DowncastGameObject<CForceData>(m_forces.GetHead());
    }
    if (!m_officers.IsEmpty()) {
        SortByPolitics(m_officers);
        m_officer = DowncastGameObject<CPersonData>(m_officers.GetHead());
    }
    CForceData* giver = GetGiverForce();
    // Both stocks must be below their least amounts; if one suffices, the gift is left for the
    // player to set. GetRulerItems stands last in the test, so the items are fetched only when
    // they are needed, and GetHead then reads a filled and sorted list.
    CItemList items;
    // Without the least funds and provisions the ruler's best item is the
    // gift.
    if (giver && giver->GetFunds() < kLeastFunds && giver->GetProvisions() < kLeastProvisions
        && GetRulerItems(items) > 0)
        m_gift.Set(0, 0, 0, items.GetHead());
}

NumberRequest COrderZouteiDlg::MakeGiftRequest(int button) const
{
    CForceData* giver = GetGiverForce();
    const bool funds = button == kFundsButton;
    // Without a giver the stock is 0, which leaves the maximum at 0 or below the minimum.
    const int stock = giver ? (funds ? giver->GetFunds() : giver->GetProvisions()) : 0;
    const int least = funds ? kLeastFunds : kLeastProvisions;
    NumberRequest request;
    request.minimum = least;
    request.maximum = std::min(stock, funds ? kMostFunds : kMostProvisions);
    const int current = funds ? m_gift.GetFunds() : m_gift.GetProvisions();
    // The present amount is held between the least amount and the maximum. With nothing given so
    // far, the pad opens at the least amount. If the stock is below the least amount, the maximum
    // falls under the minimum, and ChooseAmount takes that as an empty range.
    request.initial = std::max(least, std::min(current, request.maximum));
    // The row shows what would be left: a stock of 3000 with 500 entered gives 2500. The stock is
    // captured by value because the request is returned and outlives this function.
    request.rows[0] = {funds ? "資金" : "兵糧", stock, [stock](int amount) { return stock - amount; }};
    return request;
}

void COrderZouteiDlg::ChooseAmount(int button)
{
    const NumberRequest request = MakeGiftRequest(button);
    // A pad whose range is empty gives nothing.
    if (request.maximum < request.minimum)
        return;
    int amount = request.initial;
    // The amount is tested against the range even after a confirmed entry, so a value outside it
    // changes nothing.
    if (!AskGiftAmount(request, amount) || amount < request.minimum || amount > request.maximum)
        return;
    // Read before Set replaces the gift. After a switch from funds to provisions the old amount of
    // provisions is 0, so the new gift counts as a change and Advise is called.
    const int before = button == kFundsButton ? m_gift.GetFunds() : m_gift.GetProvisions();
    // One kind of goods at a time.
    if (button == kFundsButton)
        m_gift.Set(amount, 0, 0, nullptr);
    else
        m_gift.Set(0, amount, 0, nullptr);
    RefreshPreview();
    if (amount != before)
        Advise();
}

void COrderZouteiDlg::ChooseItem()
{
    CItemList items;
    if (GetRulerItems(items) == 0)
        return;
    CGameData* before = m_gift.GetItem();
    CItemData* item = DowncastGameObject<CItemData>(before);
    if (!SelectItem(item, items, 8043))
        return;
    // Setting the item puts the other parts at 0, so an item takes the place of funds or
    // provisions chosen earlier.
    m_gift.Set(0, 0, 0, item);
    RefreshPreview();
    if (item != before)
        Advise();
}

BOOL COrderZouteiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The choice buttons are handled here. Other commands, those of 執行 and 中止 among them, redraw
    // the preview and then go straight to COrderDlg, past the two classes in between, so a command
    // handler added to one of those would not be reached from here.
    switch (static_cast<int>(LOWORD(wParam))) {
    case kTargetButton:
        ChooseTargetForce([](CForceList& f) { f.SortByParam(kFriendshipParam, 0); }, 6056, &kForcePageGift);
        return TRUE;
    case kOfficerButton:
        ChooseOfficer(&CPersonList::KeyPolitics, &kPersonPageGift);
        return TRUE;
    case kFundsButton:
    case kProvisionsButton:
        ChooseAmount(static_cast<int>(LOWORD(wParam)));
        return TRUE;
    case kItemButton:
        ChooseItem();
        return TRUE;
    default:
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

void COrderZouteiDlg::OnOK()
{
    // Without the go-ahead the base's OnOK is not run, so the dialog stays open with its choices
    // intact.
    if (!ConfirmNoClash())
        return;
    CEnvoyDlg::OnOK();
}

bool COrderZouteiDlg::IsChoiceComplete() const
{
    return ValidOfficer() && ValidTarget() && !m_gift.IsEmpty();
}

void COrderZouteiDlg::StoreResult()
{
    CEnvoyDlg::StoreResult();
    m_resultGift = m_gift;
}

CCommandExec* COrderZouteiDlg::MakeAdviser()
{
    // The caller receives a newly allocated command built from the present choices. A record that
    // has gone invalid arrives as null, since the checking getters are used.
    return new CZouteiExec(nullptr, ValidOfficer(), ValidTarget(), m_gift);
}

void COrderZouteiDlg::UpdatePreview(bool)
{
    CForceData* target = ValidTarget();
    CPersonData* envoy = ValidOfficer();
    CForceData* giver = GetGiverForce();
    const int funds = giver ? giver->GetFunds() : 0;
    const int provisions = giver ? giver->GetProvisions() : 0;
    SetValueText(kTravel, target ? FormatArrival(GetOrigin(), target, "") : CString());
    SetValueText(kTargetName, ForceName(target));
    SetValueText(kFriendship, FriendshipText(target));
    SetValueText(kPolitics, FormatAbility(envoy, kPolitics));
    ShowOfficerCard(envoy);
    SetValueText(kGiftFunds, GiftAmount(m_gift.GetFunds(), funds));
    SetValueText(kGiftProvisions, GiftAmount(m_gift.GetProvisions(), provisions));
    auto* item = DowncastGameObject<CItemData>(m_gift.GetItem());
    SetValueText(kGiftItem, IsGameObjectValid(item) ? item->GetName() : "");
    CItemList items;
    // The limits are the minimums of MakeGiftRequest, so an enabled button means that the stock
    // covers the least gift.
    EnableControl(kFundsButton, funds >= kLeastFunds);
    EnableControl(kProvisionsButton, provisions >= kLeastProvisions);
    EnableControl(kItemButton, GetRulerItems(items) > 0);
    EnableControl(kOrderExecuteId, IsChoiceComplete());
}

void COrderZouteiDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, 8181, kExplanation);
    SetButtonExplanations(kOfficerButton, 8168, kExplanation);
    SetButtonExplanations(kFundsButton, 8183, 8343);
    SetButtonExplanations(kProvisionsButton, 8184, 8380);
    SetButtonExplanations(kItemButton, 8173, 8325);
    // The last number follows the first thing missing, tested in the order target, officer, gift:
    // with neither target nor gift it is 8039, and 8227 comes up once just the gift is lacking. It
    // is worked out again on each call, so it keeps up with the choices.
    SetButtonExplanations(kOrderExecuteId, 8228,
        !ValidTarget()          ? 8039
            : !ValidOfficer()   ? kOfficerPrompt
            : m_gift.IsEmpty()  ? 8227
                                : kExplanation);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

// --- 請求 ------------------------------------------------------------------------------

namespace {
OrderDialogLayout& YouseiLayout()
{
    static DialogControl controls[] = {
        Caption(96),
        Travel(COrderYouseiDlg::kTravel, 256, 136),
        Separator(416),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "對象勢力"),
        Value(COrderYouseiDlg::kTargetName, 104, 48, 80, 32),
        Button(COrderYouseiDlg::kFacilityButton, 0, 88, "目標設施"),
        Value(COrderYouseiDlg::kFacilityName, 104, 88, 96, 32),
        Button(COrderYouseiDlg::kEnvoyButton, 0, 128, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 128),
        Label(1103, 208, 52, 80, "友好"),
        Value(COrderYouseiDlg::kFriendship, 296, 52, 48),
        Label(1104, 208, 92, 80, "目標勢力"),
        Value(COrderYouseiDlg::kFacilityForce, 296, 92, 80),
        Label(1105, 312, 128, 48, "政治"),
        Value(COrderYouseiDlg::kPolitics, 368, 128, 40),
        CaptionPlate(1102, 0, 256, "請求期間"),
        Value(COrderYouseiDlg::kPeriod, 104, 256, 56, 32),
    };
    static OrderDialogLayout layout {235, "COrderYouseiDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 240, 720, 528}};
    return layout;
}
} // namespace

namespace {
// The force the request's sort keys measure friendship toward.
CForceData* g_requestReference = nullptr;

// Sort keys are plain functions with no dialog to ask, so the reference force is shared by this
// file. The request dialog's constructor sets it, and it holds for the dialog built last. A force
// that has become invalid reads as null.
const CForceData* RequestReference()
{
    return IsGameObjectValid(g_requestReference) ? g_requestReference : nullptr;
}
} // namespace

int GetAskedForceSortKey(CForceData* force)
{
    if (!force)
        return 0;
    // Friendship fills the high bits and the index breaks ties, a lower index giving the larger
    // key. Friendship 60 with index 3 gives 62914560 + 47, and with index 4 one less. The 20 bits
    // below the friendship keep the index from outweighing it.
    return (force->GetFriendship(RequestReference()) << 20) - force->GetIndex() + 50;
}

int GetRequestTargetSortKey(CChiikiBuildingData* facility)
{
    const CForceData* owner = facility ? facility->GetForce() : nullptr;
    if (!IsGameObjectValid(owner))
        return 0;
    // The reverse of the key above: low friendship gives a large key. Friendship 20 counts as 80
    // in the high bits, friendship 90 as 10. A facility without a valid owner gets 0, and among
    // equal friendships the owner with the lower index has the larger key.
    return ((100 - owner->GetFriendship(RequestReference())) << 20) + 50 - owner->GetIndex();
}

COrderYouseiDlg::COrderYouseiDlg(
    const CPersonList& envoys, const CForceList& forces, const CChiikiBuildingList& facilities)
    : CEnvoyDlg(&YouseiLayout(), kCommandIndex, kExplanation, envoys, forces)
{
    m_facilities.CopyFrom(facilities);
    // The first officer's force is the one whose friendships are compared. It has to be set before
    // SetupChoices sorts, because both keys read it.
    g_requestReference
        = m_officers.IsEmpty() ? nullptr : ForceOf(DowncastGameObject<CPersonData>(m_officers.GetHead()));
}

void COrderYouseiDlg::FillOfferedFacilities()
{
    // Emptied before the target is checked, so without a valid target nothing is offered. What
    // remains is the given facilities, less those the asked force owns itself and, if that force
    // is in the coalition, those of other members. A facility without a valid owner passes the
    // coalition test.
    m_offered.RemoveAll();
    CForceData* asked = ValidTarget();
    if (!asked)
        return;
    const bool askedInCoalition = asked->IsInCoalition();
    for (CGameDataList::Position pos = m_facilities.GetHeadPosition(); pos;) {
        auto* facility = DowncastGameObject<CChiikiBuildingData>(CGameDataList::GetNext(pos));
        if (!facility || asked->IsOwnerOf(facility))
            continue;
        CForceData* owner = facility->GetForce();
        if (askedInCoalition && IsGameObjectValid(owner) && owner->IsInCoalition())
            continue;
        m_offered.Add(facility);
    }
}

void COrderYouseiDlg::OnTargetChosen()
{
    // The offer depends on the asked force and is rebuilt first. A facility that is still offered
    // stays chosen, so the player need not pick it again after changing the force.
    FillOfferedFacilities();
    if (m_facility && !m_offered.Contains(m_facility))
        m_facility = nullptr;
}

void COrderYouseiDlg::SetupChoices()
{
    SetupCaption();
    EnableForChoice(kTargetButton, m_forces);
    EnableForChoice(kFacilityButton, m_facilities);
    EnableForChoice(kEnvoyButton, m_officers);
    if (m_forces.GetCount() == 1) {
        m_forces.SortByKey(RecordSortKey<CForceData, GetAskedForceSortKey>, 0);
        m_target = DowncastGameObject<CForceData>(m_forces.GetHead());
    }
    // Needs the target set just above, since the offer is built for it. The facility button was
    // first set by the whole list and is now set again by what is really offered.
    FillOfferedFacilities();
    EnableForChoice(kFacilityButton, m_offered);
    // With one force and one facility left after filtering, both are preset and the player may
    // have nothing left to choose.
    if (m_offered.GetCount() == 1) {
        m_offered.SortByKey(RecordSortKey<CChiikiBuildingData, GetRequestTargetSortKey>, 0);
        m_facility = DowncastGameObject<CChiikiBuildingData>(m_offered.GetHead());
    }
    if (!m_officers.IsEmpty()) {
        SortByPolitics(m_officers);
        m_officer = DowncastGameObject<CPersonData>(m_officers.GetHead());
    }
    CString period;
    period.Format("%d日", kPeriodDays);
    // The period is constant, so it is written once here and UpdatePreview leaves it alone.
    SetValueText(kPeriod, period);
}

bool COrderYouseiDlg::ChooseForce()
{
    return ChooseTargetForce([](CForceList& f) { f.SortByKey(RecordSortKey<CForceData, GetAskedForceSortKey>, 0); },
        5987, &kForcePageRequest);
}

bool COrderYouseiDlg::ChooseFacility()
{
    // Facilities are offered for a particular asked force, so without one there is nothing to
    // show.
    if (!ValidTarget() || m_offered.IsEmpty())
        return false;
    m_offered.SortByKey(RecordSortKey<CChiikiBuildingData, GetRequestTargetSortKey>, 0);
    CChiikiBuildingData* before = m_facility;
    // The selector works on the general map object type, so it gets a separate pointer. m_facility
    // changes after a result of 1 and keeps its value on any other.
    CMapObjectData* chosen = m_facility;
    if (SelectFacilityTarget(this, chosen, m_offered, 5988, &kFacilityPageRequest, 0, nullptr) != 1)
        return false;
    m_facility = DowncastGameObject<CChiikiBuildingData>(chosen);
    RefreshPreview();
    if (m_facility != before)
        Advise();
    return true;
}

bool COrderYouseiDlg::ChooseEnvoy()
{
    return ChooseOfficer(&CPersonList::KeyPolitics, &kPersonPageRequest1);
}

BOOL COrderYouseiDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(wParam));
    // Other commands leave before the PreviewRefresher is made, so they get their refresh ahead of
    // the base's handling and none after it, when the dialog may already be closing.
    if (id != kTargetButton && id != kFacilityButton && id != kEnvoyButton) {
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
    // Each choice ends with a refresh, whether confirmed or not.
    PreviewRefresher refresh(this);
    // After the test above, the default branch can only mean kEnvoyButton.
    switch (id) {
    case kTargetButton:
        ChooseForce();
        break;
    case kFacilityButton:
        ChooseFacility();
        break;
    default:
        ChooseEnvoy();
        break;
    }
    return TRUE;
}

void COrderYouseiDlg::OnOK()
{
    if (!ConfirmNoClash())
        return;
    CEnvoyDlg::OnOK();
}

bool COrderYouseiDlg::IsChoiceComplete() const
{
    return ValidOfficer() && ValidTarget() && IsGameObjectValid(m_facility);
}

void COrderYouseiDlg::StoreResult()
{
    CEnvoyDlg::StoreResult();
    m_resultFacility = m_facility;
}

CCommandExec* COrderYouseiDlg::MakeAdviser()
{
    return new CYouseiExec(nullptr, ValidOfficer(), ValidTarget(), m_facility);
}

void COrderYouseiDlg::UpdatePreview(bool)
{
    CForceData* target = ValidTarget();
    CPersonData* envoy = ValidOfficer();
    CChiikiBuildingData* facility = IsGameObjectValid(m_facility) ? m_facility : nullptr;
    SetValueText(kTravel, FormatArrival(GetOrigin(), target, kNoArrival));
    SetValueText(kTargetName, ForceName(target));
    SetValueText(kFriendship, FriendshipText(target));
    // Starts empty and stays so without a valid facility, which wipes the name shown before.
    CString name;
    if (facility)
        facility->AppendNameWithKind(name);
    SetValueText(kFacilityName, name);
    SetValueText(kFacilityForce, ForceName(facility ? facility->GetForce() : nullptr));
    SetValueText(kPolitics, FormatAbility(envoy, kPolitics));
    ShowOfficerCard(envoy);
    EnableControl(kFacilityButton, m_offered.GetCount() > 1);
    EnableControl(kOrderExecuteId, IsChoiceComplete());
}

void COrderYouseiDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, 8181, kExplanation);
    SetButtonExplanations(kEnvoyButton, 8168, kExplanation);
    SetButtonExplanations(kFacilityButton, 8177, ValidTarget() && !m_offered.IsEmpty() ? kExplanation : 8039);
    // Tested in the order target, facility, officer. With a target but neither facility nor
    // officer, the number is 8180, and the officer's prompt follows once a facility is set.
    SetButtonExplanations(kOrderExecuteId, 8229,
        !ValidTarget()                      ? 8039
            : !IsGameObjectValid(m_facility) ? 8180
            : !ValidOfficer()                ? kOfficerPrompt
                                             : kExplanation);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

// --- 交還 ------------------------------------------------------------------------------

namespace {
OrderDialogLayout& HenkanLayout()
{
    static DialogControl controls[] = {
        Caption(96),
        Travel(COrderHenkanDlg::kTravel, 336, 136),
        Separator(416),
        Button(COrderHenkanDlg::kCaptiveButton, 0, 48, "俘虜武將"),
        Card(COrderHenkanDlg::kCaptiveCard, 104, 48),
        Label(1101, 312, 48, 80, "對象勢力"),
        Value(COrderHenkanDlg::kTargetName, 400, 48, 80),
        Label(1102, 312, 80, 80, "友好"),
        Value(COrderHenkanDlg::kFriendship, 400, 80, 48),
        Button(CKeiryakuDlg::kOfficerButton, 0, 176, "執行武將"),
        Card(COrderHenkanDlg::kEnvoyCard, 104, 176),
        Label(1103, 312, 176, 80, "政治"),
        Value(COrderHenkanDlg::kPolitics, 400, 176, 40),
    };
    static OrderDialogLayout layout {236, "COrderHenkanDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {264, 236, 760, 532}};
    return layout;
}
} // namespace

COrderHenkanDlg::COrderHenkanDlg(const CPersonList& envoys, const CForceList& forces, const CPersonList& captives)
    : CEnvoyDlg(&HenkanLayout(), kCommandIndex, kExplanation, envoys, forces)
{
    m_captives.CopyFrom(captives);
}

void COrderHenkanDlg::FollowCaptive()
{
    // The target is not chosen by the player here; it is the force of the unit that the captive's
    // record gives. A captive without a valid unit or force clears the target and so keeps the
    // execute button off. With no valid captive the target is left untouched.
    if (!IsGameObjectValid(m_captive))
        return;
    CMapObjectData* unit = m_captive->GetUnit();
    CForceData* holder = IsGameObjectValid(unit) ? unit->GetForce() : nullptr;
    m_target = IsGameObjectValid(holder) ? holder : nullptr;
}

void COrderHenkanDlg::SetupChoices()
{
    SetupCaption();
    EnableForChoice(kCaptiveButton, m_captives);
    EnableForChoice(kOfficerButton, m_officers);
    // A single captive is preset. With several, the player has to pick one, and until then
    // FollowCaptive below finds nothing to follow.
    if (m_captives.GetCount() == 1) {
        m_captives.SortByKey(&CPersonList::KeyAbilitySum, 0);
        m_captive = DowncastGameObject<CPersonData>(m_captives.GetHead());
    }
    if (!m_officers.IsEmpty()) {
        SortByPolitics(m_officers);
        m_officer = DowncastGameObject<CPersonData>(m_officers.GetHead());
    }
    FollowCaptive();
}

BOOL COrderHenkanDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(wParam))) {
    case kCaptiveButton: {
        CPersonData* before = m_captive;
        m_captives.SortByKey(&CPersonList::KeyAbilitySum, 0);
        if (SelectPerson(m_captive, m_captives, kExplanation, &kPersonPageReturn2)) {
            // The refresh must come before Advise: the preview moves the target to the new
            // captive's force, and MakeAdviser builds its command with that target.
            RefreshPreview();
            if (m_captive != before)
                Advise();
        }
        return TRUE;
    }
    case kOfficerButton:
        ChooseOfficer(&CPersonList::KeyPolitics, &kPersonPageReturn1);
        return TRUE;
    default:
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

bool COrderHenkanDlg::IsChoiceComplete() const
{
    return ValidOfficer() && ValidTarget() && IsGameObjectValid(m_captive);
}

void COrderHenkanDlg::StoreResult()
{
    CEnvoyDlg::StoreResult();
    m_resultCaptive = m_captive;
}

CCommandExec* COrderHenkanDlg::MakeAdviser()
{
    return new CHenkanExec(nullptr, ValidOfficer(), ValidTarget(), m_captive);
}

void COrderHenkanDlg::UpdatePreview(bool)
{
    // The target is worked out again for each preview, ahead of the lines that show it, so name,
    // friendship and arrival belong to the present captive.
    FollowCaptive();
    CForceData* target = ValidTarget();
    CPersonData* envoy = ValidOfficer();
    SetValueText(kTravel, FormatArrival(GetOrigin(), target, ""));
    SetValueText(kTargetName, ForceName(target));
    SetValueText(kFriendship, FriendshipText(target));
    SetValueText(kPolitics, FormatAbility(envoy, kPolitics));
    // Two cards are shown here, so each call names its card. An invalid captive is passed as null.
    ShowOfficerCard(IsGameObjectValid(m_captive) ? m_captive : nullptr, kCaptiveCard);
    ShowOfficerCard(envoy, kEnvoyCard);
    EnableControl(kOrderExecuteId, IsChoiceComplete());
}

void COrderHenkanDlg::OnTick()
{
    SetButtonExplanations(kCaptiveButton, 8297, kExplanation);
    SetButtonExplanations(kOfficerButton, 8168, kExplanation);
    // The captive is tested before the officer, so with both missing the number is 8230.
    SetButtonExplanations(kOrderExecuteId, 8231,
        !IsGameObjectValid(m_captive) ? 8230
            : !ValidOfficer()         ? kOfficerPrompt
                                      : kExplanation);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}

// --- 勸降 ------------------------------------------------------------------------------

namespace {
OrderDialogLayout& KankokuLayout()
{
    static DialogControl controls[] = {
        Caption(256),
        Travel(COrderKankokuDlg::kTravel, 256, 136),
        Separator(416),
        Button(CKeiryakuDlg::kTargetButton, 0, 48, "對象勢力"),
        Value(COrderKankokuDlg::kTargetName, 104, 48, 80, 32),
        Label(1102, 192, 52, 48, "信望"),
        Value(COrderKankokuDlg::kTargetPrestige, 248, 52, 48),
        CaptionPlate(1101, 0, 88, "執行勢力"),
        Value(COrderKankokuDlg::kOwnName, 104, 88, 80, 32),
        Label(1103, 192, 92, 48, "信望"),
        Value(COrderKankokuDlg::kOwnPrestige, 248, 92, 48),
        Button(CKeiryakuDlg::kOfficerButton, 0, 128, "執行武將"),
        Card(CKeiryakuDlg::kOfficerCard, 104, 128),
        Label(1104, 312, 128, 48, "政治"),
        Value(COrderKankokuDlg::kPolitics, 368, 128, 40),
    };
    static OrderDialogLayout layout {239, "COrderKankokuDlg", 0x80000000, 0, 0, static_cast<DWORD>(std::size(controls)),
        controls, {304, 256, 720, 512}};
    return layout;
}

CString Prestige(const CForceData* force)
{
    // Both arguments are evaluated before the call, so the first check does not protect the
    // second: GetPrestige needs its own. The format pads to four places, so 85 comes out with two
    // spaces before it.
    return CKeiryakuDlg::FormatNumber(
        IsGameObjectValid(force), IsGameObjectValid(force) ? force->GetPrestige() : 0, "%4d");
}
} // namespace

COrderKankokuDlg::COrderKankokuDlg(const CPersonList& envoys, const CForceList& forces)
    : CEnvoyDlg(&KankokuLayout(), kCommandIndex, kExplanation, envoys, forces)
{
}

void COrderKankokuDlg::SetupChoices()
{
    SetupCaption();
    // The own side does not depend on any choice. Its name and prestige are written once here, and
    // UpdatePreview deals with the target's alone.
    CForceData* own = m_officers.IsEmpty() ? nullptr : ForceOf(DowncastGameObject<CPersonData>(m_officers.GetHead()));
    SetValueText(kOwnName, ForceName(own));
    SetValueText(kOwnPrestige, Prestige(own));
    EnableForChoice(kTargetButton, m_forces);
    EnableForChoice(kOfficerButton, m_officers);
    if (m_forces.GetCount() == 1) {
        m_forces.SortByParam(12, 1);
        m_target = DowncastGameObject<CForceData>(m_forces.GetHead());
    }
    if (!m_officers.IsEmpty()) {
        SortByPolitics(m_officers);
        m_officer = DowncastGameObject<CPersonData>(m_officers.GetHead());
    }
}

BOOL COrderKankokuDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(LOWORD(wParam))) {
    case kTargetButton:
        // The same sort as in SetupChoices, so the preset and the offered list follow one order.
        ChooseTargetForce([](CForceList& f) { f.SortByParam(12, 1); }, 6058, &kForcePageSurrender);
        return TRUE;
    case kOfficerButton:
        ChooseOfficer(&CPersonList::KeyPolitics, &kPersonPageSurrender);
        return TRUE;
    default:
        RefreshPreview();
        return COrderDlg::OnCommand(wParam, lParam);
    }
}

bool COrderKankokuDlg::IsChoiceComplete() const
{
    // Officer and target are the whole order, which is why the StoreResult of CEnvoyDlg is enough
    // and has no override here.
    return ValidOfficer() && ValidTarget();
}

CCommandExec* COrderKankokuDlg::MakeAdviser()
{
    return new CKankokuExec(nullptr, ValidOfficer(), ValidTarget());
}

void COrderKankokuDlg::UpdatePreview(bool)
{
    CForceData* target = ValidTarget();
    CPersonData* envoy = ValidOfficer();
    // As in the request dialog, the line with blank days stands until a force is chosen; the gift
    // and return dialogs leave the place empty.
    SetValueText(kTravel, FormatArrival(GetOrigin(), target, kNoArrival));
    SetValueText(kTargetName, ForceName(target));
    SetValueText(kTargetPrestige, Prestige(target));
    SetValueText(kPolitics, FormatAbility(envoy, kPolitics));
    ShowOfficerCard(envoy);
    EnableControl(kOrderExecuteId, IsChoiceComplete());
}

void COrderKankokuDlg::OnTick()
{
    SetButtonExplanations(kTargetButton, 8181, kExplanation);
    SetButtonExplanations(kOfficerButton, 8168, kExplanation);
    // The target is tested before the officer, so a dialog with neither asks for the force first.
    SetButtonExplanations(kOrderExecuteId, 8232,
        !ValidTarget()        ? 8039
            : !ValidOfficer() ? kOfficerPrompt
                              : kExplanation);
    SetButtonExplanations(kOrderCancelId, 8172, kExplanation);
}
