/*
 * Shows one person at a time, on two pages that share the lower part of the panel. BuildPanel adds
 * the visual objects of both pages and marks those that belong to a single page with its flag.
 * DrawValues then writes the shown record into both sets, the hidden one included, and ShowPage
 * switches by flag which set is seen. The item tables and the fill calls meet through slot
 * numbers, so moving a run of slots means changing both. The page buttons act in place, while the
 * items button closes the panel with its id.
 */
#include "panels/info/PersonInfoDlg.h"

#include <algorithm>

#include "framework/draw/PictureCache.h"
#include "framework/draw/VisualObject.h"
#include "world/records/EnumTexts.h"
#include "world/records/PersonData.h"

IMPLEMENT_DYNAMIC(CPersonInfoDlg, CInfoDlg)

namespace {

const InfoDlgKind kPersonKind {8362, 3, 4, 18, {0, 0, 0, 0}};

// The constructor passes the row count, 3, as a plain number, so a new row here must raise it
// there too.
const DialogControl kPersonControls[] = {
    CInfoDlg::RelatedButton(CPersonInfoDlg::kItemsButton, 533, "寶物"),
    CInfoDlg::RelatedButton(CPersonInfoDlg::kStatusButton, 585, "狀態", CInfoDlg::kKindPageButton),
    CInfoDlg::RelatedButton(CPersonInfoDlg::kTacticsButton, 629, "兵法", CInfoDlg::kKindPageButton),
};

// Slots 0-3: the abilities, always shown.
const InfoParamItem kAbilityItems[4] = {
    {2, 660, 120, 4, 6, 27, 1}, {2, 660, 152, 4, 6, 28, 1}, {2, 660, 184, 4, 6, 29, 1}, {2, 660, 216, 4, 6, 30, 1}};
// Slots 4-24: the status page, four columns of rows 32 pixels apart.
const InfoParamItem kStatusItems[21] = {
    {0, 96, 404, 4, 10, 16, 2}, {0, 96, 436, 4, 10, 18, 2}, {0, 96, 468, 4, 10, 13, 2}, {0, 96, 500, 4, 10, 14, 2},
    {0, 96, 532, 4, 10, 11, 1}, {0, 96, 564, 4, 10, 22, 2}, {0, 288, 404, 4, 8, 83, 2}, {0, 288, 436, 4, 8, 84, 1},
    {0, 288, 468, 4, 8, 85, 1}, {0, 288, 500, 4, 8, 81, 1}, {0, 464, 404, 4, 8, 26, 2}, {0, 464, 436, 4, 8, 96, 2},
    {0, 464, 468, 4, 8, 90, 2}, {0, 464, 500, 4, 8, 10, 1}, {0, 464, 532, 4, 8, 88, 2}, {0, 640, 404, 8, 10, 117, 2},
    {0, 640, 436, 8, 10, 119, 2}, {0, 640, 468, 8, 10, 118, 2}, {0, 640, 500, 8, 10, 166, 1},
    {0, 640, 532, 8, 10, 167, 2}, {0, 640, 564, 8, 10, 115, 2}};
// Slots 25-33: the tactics page, one proficiency a troop kind.
const InfoParamItem kTacticItems[9] = {{3, 176, 412, 4, 3, 98, 1}, {3, 176, 444, 4, 3, 100, 1},
    {3, 176, 476, 4, 3, 102, 1}, {3, 176, 508, 4, 3, 104, 1}, {3, 176, 540, 4, 3, 106, 1},
    {3, 176, 572, 4, 3, 108, 1}, {3, 176, 604, 4, 3, 110, 1}, {3, 176, 636, 4, 3, 112, 1},
    {3, 176, 668, 4, 3, 114, 1}};
// The tactics of each badge row.
constexpr int kBadgeRowFirst[10] = {0, 3, 6, 9, 12, 15, 19, 23, 27, 31};
// The ability names around the card's chart and their colours.
constexpr POINT kAbilityNameAt[4] = {{496, 132}, {392, 228}, {496, 324}, {600, 228}};
constexpr int kAbilityNameColour[4] = {6, 2, 4, 25};
// One value a button state. Should kStateCount grow, the added states would silently get colour 0.
constexpr int kPageColours[CVornTextBtn::kStateCount] = {13, 7, 13, 7, 15, 0, 15, 0};
constexpr POINT kFaceAt {94, 118};
constexpr LONG kFaceDepth = 3;

} // namespace

CPersonInfoDlg::CPersonInfoDlg(CGameData* first, const CGameDataList* list)
    : CInfoDlg(kTemplateId, list, first, &kPersonKind, kPersonControls, 3)
{
}

CPersonInfoDlg::~CPersonInfoDlg()
{
    // The window goes first, while this is still a CPersonInfoDlg. The object list is emptied
    // next, because it was given the addresses of the card, badges and biography, which are
    // destroyed right after this body.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

// Each form is six characters wide while the base has up to three digits and the difference up to
// two, so the bases line up in a right-aligned column. Base 80 gives " 80   " at 80, " 80+ 5" at
// 85 and " 80- 8" at 72.
CString CPersonInfoDlg::FormatAbility(int base, int current)
{
    CString text;
    if (current == base)
        text.Format("%3d   ", base);
    else if (current > base)
        text.Format("%3d+%2d", base, current - base);
    else
        text.Format("%3d-%2d", base, base - current);
    return text;
}

void CPersonInfoDlg::BuildPanel()
{
    CInfoDlg::BuildPanel();
    AddTitleBar("武將情報", 16, 10, false, false);
    AddPicture(88, 76, 100);
    AddFramedPlate({360, 100, 806, 376});
    // Both pages start at y 384, so what lies there needs a page flag. Objects added without one
    // stay visible on either page.
    AddFramedPlate({76, 384, 868, 608}, kStatusPageFlag);
    AddFramedPlate({76, 616, 500, 728}, kStatusPageFlag);
    AddPicture(99, 168, 636, 2, kStatusPageFlag);
    AddFramedPlate({76, 384, 612, 720}, kTacticsPageFlag);
    AddPicture(93, 168, 404, 2, kTacticsPageFlag);
    AddPicture(89, 380, 120, 2);
    m_card.InitLayout();
    AddVisualObject(&m_card, 431, 156, 3, 0);
    if (CVisualObject* cover = AddPicture(94, 431, 156, 4))
        cover->GetSprite()->m_blendMode = kInfoPlateBlend;
    for (int i = 0; i < 4; ++i)
        AddOwnText(5, kAbilityNameAt[i].x, kAbilityNameAt[i].y, 4, GetAbilityName(i), kAlignTextCentre, 0,
            kAbilityNameColour[i]);
    // The third argument is the first slot of the run: 4 abilities from 0, 21 status values from 4
    // and 9 proficiencies from 25, which makes the 34 of kItemCount.
    BuildItems(kAbilityItems, 4, 0);
    BuildItems(kStatusItems, 21, 4, kStatusPageFlag);
    BuildItems(kTacticItems, 9, kFirstTacticSlot, kTacticsPageFlag);
    // Each line stands 10 pixels left of a status column, at 288, 464 and 640.
    for (int x : {278, 454, 630})
        AddVerticalSeparator(x, 404, 184, kStatusPageFlag);
    AddOwnText(0, 96, 636, 4, "列傳", kAlignTextCentre, kStatusPageFlag);
    m_biography.SetText("", 304, 80, 7, 1, kAlignTextLeftTop);
    AddVisualObject(&m_biography, 180, 640, kItemDepth, kStatusPageFlag);
    AddOwnText(0, 96, 404, 4, "兵法", kAlignTextCentre, kTacticsPageFlag);
    // Row r holds the tactics from kBadgeRowFirst[r] up to the next entry, and the closing 31 ends
    // the last row. Tactic 17 falls in row 5, which starts at 15, so it stands at x 298 + 72 * 2 =
    // 442 and y 412 + 32 * 5 = 572, level with the proficiency of troop kind 5.
    for (int row = 0; row < 9; ++row)
        for (int tactic = kBadgeRowFirst[row]; tactic < kBadgeRowFirst[row + 1]; ++tactic) {
            m_badges[tactic].SetTactic(tactic);
            AddVisualObject(&m_badges[tactic], 298 + 72 * (tactic - kBadgeRowFirst[row]), 412 + 32 * row, kItemDepth,
                kTacticsPageFlag);
        }
}

int CPersonInfoDlg::CreateControls()
{
    CInfoDlg::CreateControls();
    // The base call above must come first, since the buttons coloured here and checked by ShowPage
    // are looked up among the created controls.
    for (int id : {kStatusButton, kTacticsButton})
        if (CListDlgButton* button = GetRelatedButton(id)) {
            button->SetStateColors(kPageColours);
            button->OnChanged();
        }
    ShowPage(m_page);
    return 1;
}

void CPersonInfoDlg::ShowPage(int page)
{
    // A value other than 1 falls back to the status page.
    m_page = page == 1 ? 1 : 0;
    LockUpdate();
    ShowObjectsWithFlag(kStatusPageFlag, m_page == 0);
    ShowObjectsWithFlag(kTacticsPageFlag, m_page == 1);
    CheckControl(m_page == 0 ? kStatusButton : kTacticsButton);
    UncheckControl(m_page == 0 ? kTacticsButton : kStatusButton);
    InvalidateAll();
    UnlockUpdate();
}

int CPersonInfoDlg::DrawValues()
{
    auto* person = DowncastGameObject<CPersonData>(GetShownRecord());
    // A record that is no person leaves the panel and m_person as they were.
    if (!person)
        return 0;
    m_person = person;
    LockUpdate();
    // Runs before the SetValueText and SetLabelText calls below, so that their texts are the ones
    // that remain in slots 0-3 and 25-33.
    FillParamItems(person);
    // The title names the person in full, with the extra name when there is one.
    CString name = person->GetFamilyName();
    name += person->GetGivenName();
    if (person->HasCourtesyName()) {
        name += "〈";
        name += person->GetCourtesyName();
        name += "〉";
    }
    SetNamePlate(name);
    SetSecondPlate(person->GetFourthName());
    m_card.SetGameObject(person);
    for (int i = 0; i < 4; ++i)
        SetValueText(i, FormatAbility(person->GetBaseAbility(i), person->GetAbility(i)), kAlignTextRight);
    m_biography.ShowText(person->GetBiography(), kAlignTextLeftTop);
    for (int kind = 0; kind < 9; ++kind)
        SetLabelText(kFirstTacticSlot + kind, GetTroopKindName(kind));
    // Badge i stands for tactic i, as BuildPanel set it, so one index serves both the badge and
    // the person's check.
    for (int tactic = 0; tactic < kBadgeCount; ++tactic)
        m_badges[tactic].SetDimmed(!person->CanUseHeihouIndex(tactic));
    ShowCountedPicture(m_face, NewPersonLargeFaceDrawable(person, 0), kFaceAt, kFaceDepth);
    EnableControl(kItemsButton, person->CountItems() > 0);
    InvalidateAll();
    UnlockUpdate();
    return 1;
}

int CPersonInfoDlg::GetControlHelpMessage(int id, BOOL enabled)
{
    switch (id) {
    // DrawValues disables this button for a person without items, who therefore gets the other
    // message.
    case kItemsButton:
        return enabled ? 8356 : 8355;
    case kStatusButton:
        return 8364;
    case kTacticsButton:
        return 8365;
    default:
        return CInfoDlg::GetControlHelpMessage(id, enabled);
    }
}

void CPersonInfoDlg::OnRelatedButton(int id)
{
    if (id == kStatusButton || id == kTacticsButton)
        ShowPage(id == kTacticsButton ? 1 : 0);
    else
        CloseWithButton(id);
}
