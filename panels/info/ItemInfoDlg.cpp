/*
 * Shows one item's record in the information panel: its picture, description, parameter values and
 * the badge of the tactic it grants. BuildPanel places the drawables once with empty contents, and
 * DrawValues fills them from whichever record is shown. The base supplies the side list, the title
 * and the common parameter texts.
 */
#include "panels/info/ItemInfoDlg.h"

#include "framework/draw/PictureCache.h"
#include "framework/draw/VisualObject.h"
#include "world/records/EnumTexts.h"
#include "world/records/ItemData.h"

IMPLEMENT_DYNAMIC(CItemInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kItemKind {8363, 1, 6, 25, {0, 0, 0, 0}};

const InfoParamItem kItemItems[CItemInfoDlg::kItemCount] = {
    {0, 380, 120, 4, 8, 13, 2}, {0, 380, 272, 4, 7, 5, 2}, {0, 380, 304, 4, 7, 6, 2}};

constexpr POINT kPictureAt {94, 118};
constexpr POINT kBadgeAt {538, 304};
constexpr LONG kPictureDepth = 3;

} // namespace

CItemInfoDlg::CItemInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kItemKind)
{
}

CItemInfoDlg::~CItemInfoDlg()
{
    // Done here while the object is still a complete CItemInfoDlg, because messages sent during
    // destruction no longer reach its overrides once the base destructor runs.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

const CString& CItemInfoDlg::GetExtraText() const
{
    // Static, so the returned reference stays valid when the extra text has not been built.
    static const CString kNone;
    return m_extra ? m_extra->GetShownText() : kNone;
}

void CItemInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddPicture(88, 76, 100);
    AddPicture(98, 380, 152, 2);
    AddFramedPlate({360, 100, 584, 244});
    AddFramedPlate({360, 252, 646, 348});
    AddTitleBar("寶物情報", 12, 15, false, false);
    BuildItems(kItemItems, kItemCount, 0);
    m_description.SetText("", 176, 80, 7, 1, kAlignTextLeftTop);
    AddVisualObject(&m_description, 392, 156, kItemDepth, 0);
    m_extra = AddOwnText(4, 538, 272, 8, "", kAlignTextCentre);
    // Keeps the badge hidden until a record supplies a tactic.
    m_badge.SetTactic(-1);
    AddVisualObject(&m_badge, kBadgeAt.x, kBadgeAt.y, kItemDepth, 0);
}

int CItemInfoDlg::DrawValues()
{
    auto* item = DowncastGameObject<CItemData>(GetShownRecord());
    // Leaves before the lock is taken, so the lock and unlock below stay paired.
    if (!item)
        return 0;
    LockUpdate();
    // Must come first: the values set below replace some of the texts it writes, such as slot 1,
    // filled from parameter 4 although the table names 5.
    FillParamItems(item);
    CString text;
    item->GetParamText(2, text);
    SetSecondPlate(text);
    item->GetParamText(13, text);
    SetValueText(0, text, kAlignTextCentre);
    item->GetParamText(4, text);
    SetValueText(1, text, kAlignTextCentre);
    // Drops the previous parameter's text, so a negative class leaves the slot blank. Otherwise a
    // bonus of 5 reads as the ability name followed by "+5".
    text.Empty();
    if (item->GetItemClass() >= 0)
        text.Format("%s+%d", GetAbilityName(item->GetItemClass()), item->GetBonus());
    SetValueText(kClassSlot, text, kAlignTextCentre);
    item->GetParamText(7, text);
    if (m_extra)
        m_extra->ShowText(text, kAlignTextCentre);
    m_description.ShowText(item->GetDescriptionText(), kAlignTextLeftTop);
    ShowCountedPicture(m_picture, NewItemInfoStillDrawable(item->GetIndex()), kPictureAt, kPictureDepth);
    // An index outside 0..40 hides the badge left by the previous record.
    m_badge.SetTactic(item->GetGrantedHeihouIndex());
    InvalidateAll();
    UnlockUpdate();
    return 1;
}
