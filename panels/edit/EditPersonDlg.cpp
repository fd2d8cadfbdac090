/*
 * Lets the user edit one officer record through number pads, radio buttons and toggles, in game
 * (mode 0) or at start-up (mode 1). Static tables, built once per mode, supply the control list
 * and the row positions; LoadRecord then fills the controls from the current record and keeps it
 * in m_person, which the other methods work on. A command arrives in OnEditCommand, is written
 * straight into that record, and LoadRecord runs again so that the screen is redrawn from the
 * stored data. AfterChange comes last and, at start-up, updates the person's edited flag.
 */
#include "panels/edit/EditPersonDlg.h"

#include <algorithm>
#include <iterator>

#include "framework/draw/PictureCache.h"
#include "panels/edit/EditLayout.h"
#include "ui/dialog/HelpTopics.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/SideFiles.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CEditPersonDlg, CEditBaseDlg)

namespace {

constexpr RECT kRect[2] = {{0, 0, 1024, 768}, {0, 0, 1024, 768}};
// Indexed by id - kFirstValue, in the same order as kValueTitles: id 1006 gives index 2, so 相性
// goes up to 149.
constexpr int kValueMaximum[5] = {15, 15, 149, 7, 100};
// The face, the chart (template 2) and its captions, by mode (0 in game, 1 start-up).
constexpr POINT kFaceAt[2] = {{107, 159}, {108, 138}};
constexpr POINT kChartAt[2] = {{259, 178}, {260, 157}};
constexpr POINT kChartCentre[2] = {{275, 206}, {276, 185}};
constexpr int kChartTemplate = 2;
constexpr int kCaptionWidth = 48;
constexpr int kCaptionHeight = 24;
constexpr LONG kPictureDepth = 3;
constexpr const char* kValueTitles[5] = {"情義", "野心", "相性", "壽命", "忠誠"};
constexpr const char* kPersonalities[4] = {"莽撞", "剛膽", "冷靜", "慎重"};
constexpr const char* kTacticNames[31] = {"奮戰", "奮鬥", "奮迅", "突破", "突進", "突擊", "騎射", "奔射", "飛射",
    "齊射", "連射", "連弩", "艨艟", "樓船", "鬥艦", "井闌", "衝車", "發石", "象兵", "營造", "石兵", "破陷", "教諭",
    "混亂", "陷阱", "攻心", "幻術", "辱罵", "鼓舞", "治療", "妖術"};
// The first tactic of each group, and the end.
constexpr int kGroupFirst[10] = {0, 3, 6, 9, 12, 15, 19, 23, 27, 31};
constexpr int kStartupHelpTopic = 80;

// A ruler, a free person and a captive without captor owe no loyalty.
bool OwesNoLoyalty(const CPersonData& person)
{
    const int status = person.GetStatus();
    // Status 4 alone is not enough: with a valid force the person still has a loyalty to show and
    // edit.
    return status == kPersonRuler || status == 5 || (status == 4 && !IsGameObjectValid(person.GetForce()));
}

// Rows 0 to 3 are the abilities, 4 to 8 the character values and 9 to 17 the proficiencies, the
// same order as the control ids from kFirstAbility on. Lines are 32 pixels apart within a block:
// in mode 0, row 6 is the third of the second block, at x 602 and y 120 + 32 * 2 = 184, with
// parameter 92.
EditRowDesc Row(int mode, int i)
{
    static constexpr int kParams[18] = {27, 28, 29, 30, 93, 94, 92, 86, 81, 98, 100, 102, 104, 106, 108, 110, 112, 114};
    if (i < 4)
        return {0, mode ? 440 : 438, (mode ? 103 : 120) + 32 * i, 64, mode ? 4 : 2, 68, kParams[i], 1};
    if (i < 9)
        return {0, mode ? 600 : 602, (mode ? 103 : 120) + 32 * (i - 4), 64, mode ? 4 : 2, 68, kParams[i], 1};
    return {0, mode ? 248 : 269, (mode ? 334 : 361) + 32 * (i - 9), 64, 16, 68, kParams[i], 1};
}

// The label plate's parts, which the name plate shares.
constexpr PictureId kPlateParts[3] = {1362, 1363, 1364};
constexpr LONG kDecorationDepth = 2;

struct PersonLayout {
    EditRowDesc rows[18];
    // The size is the sum of the groups added below: 18 rows, 4 personalities, 9 mastery marks, 31
    // tactics and the name plate, 63 in all. The constructor appends without a bounds check, so a
    // new control needs a larger sum here.
    DialogControl controls[18 + 4 + 9 + 31 + 1];
    int count = 0;

    explicit PersonLayout(int mode)
    {
        for (int i = 0; i < 18; ++i)
            rows[i] = Row(mode, i);
        // The three calls cover rows 0 to 3, 4 to 8 and 9 to 17, each block with its own look.
        // Only the last call's result is kept as the count, and the remaining controls are
        // appended from there.
        CEditBaseDlg::MakeRowControls(rows, 4, controls, editlayout::kLookAbility);
        CEditBaseDlg::MakeRowControls(rows, 9, controls, editlayout::kLookValue, 4);
        count = CEditBaseDlg::MakeRowControls(rows, 18, controls, editlayout::kLookProficiency, 9);
        for (int p = 0; p < 4; ++p)
            controls[count++] = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookPersonality),
                kCtlPushButton | kCtlGroupRadio, static_cast<DWORD>(CEditPersonDlg::kFirstPersonality + p),
                (mode ? 504 : 502) + 56 * p, mode ? 288 : 305, 52, 24, kPersonalities[p]);
        for (int g = 0; g < 9; ++g) {
            // The same formula as for rows 9 to 17 in Row, so the mastery mark and the tactics
            // stand on the line of their group's proficiency. Change both together.
            const int y = (mode ? 334 : 361) + 32 * g;
            controls[count++]
                = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookMastery), kCtlPushButton | kCtlGroupToggle,
                    static_cast<DWORD>(CEditPersonDlg::kFirstMastery + g), mode ? 440 : 437, y, 52, 24, "精通");
            // The group's tactics run from its own first index up to the next group's. Group 4
            // holds tactics 12 to 14, which in mode 0 stand at x 501, 557 and 613; the groups from
            // 6 on have four tactics instead of three.
            for (int k = kGroupFirst[g]; k < kGroupFirst[g + 1]; ++k)
                controls[count++] = MakeGameControl(CEditBaseDlg::LabelKind(editlayout::kLookTactic),
                    kCtlPushButton | kCtlGroupToggle, static_cast<DWORD>(CEditPersonDlg::kFirstTactic + k),
                    (mode ? 504 : 501) + 56 * (k - kGroupFirst[g]), y, 52, 24, kTacticNames[k]);
        }
        const RECT plate = editlayout::kPersonLayouts[mode].namePlate;
        controls[count++] = MakeGameControl(kKindPartsPlateText, 0, CEditPersonDlg::kNamePlate, plate.left, plate.top,
            plate.right - plate.left, plate.bottom - plate.top);
    }
};

const PersonLayout& LayoutOf(int mode)
{
    // Both layouts are built on the first call and live until the program ends, so the control
    // table handed to the base constructor and the rows used later stay valid for every dialog.
    static const PersonLayout kLayouts[2] = {PersonLayout(0), PersonLayout(1)};
    return kLayouts[mode ? 1 : 0];
}

} // namespace

CEditPersonDlg::CEditPersonDlg(CGameData* first, const CGameDataList* list, BOOL startup)
    : CEditBaseDlg(kTemplateId[startup ? 1 : 0], kRect[startup ? 1 : 0], list, first, kExplanation, kNameParam, startup,
        LayoutOf(startup).controls, LayoutOf(startup).count)
{
    SetRestoreHelpIds(8481, 8482);
}

CEditPersonDlg::~CEditPersonDlg()
{
    // The chart, its captions and the name plate are members whose addresses the window's objects
    // use. They are destroyed right after this body and before the base destructor runs, so the
    // window and the object list must be cleared here.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

int CEditPersonDlg::CreateControls()
{
    // A base ability below 1 could not be entered again: it opens as 1.
    if (auto* person = DowncastGameObject<CPersonData>(GetCurrentRecord()))
        for (int a = 0; a < 4; ++a)
            if (person->GetBaseAbility(a) < 1)
                person->SetBaseAbility(a, 1);
    // The base creates the controls, so hiding the loyalty row has to wait until after this call.
    CEditBaseDlg::CreateControls();
    const editlayout::PersonLayout& layout = editlayout::kPersonLayouts[GetMode()];
    m_decorations[0] = AddPicture(editlayout::kChartBackdrop, layout.chartBackdrop, kDecorationDepth);
    m_decorations[1] = AddPicture(editlayout::kFaceFrame, layout.faceFrame, kDecorationDepth);
    if (GetMode() == 1) {
        HideControl(kLoyalty);
        // Parameter values are addressed by row, not by control id: 1008 - 1000 = row 8.
        HideParamValue(kLoyalty - kFirstAbility);
    }
    return 1;
}

CDIB* CEditPersonDlg::GetKindControlPicture(int id)
{
    // The name plate draws from a picture this dialog owns; LoadRecord changes its text, and the
    // control is only the place where it shows.
    return id == kNamePlate ? &m_namePlate : nullptr;
}

void CEditPersonDlg::BuildEditLayout()
{
    CEditBaseDlg::BuildEditLayout();
    AddTitleBar("編輯武將", GetMode() == 1 ? 12 : 16, false, false);
    if (GetMode() == 0)
        AddLayoutPlates(editlayout::kPersonPlates, 3);
    const editlayout::PersonLayout& layout = editlayout::kPersonLayouts[GetMode()];
    AddCaption("性格", layout.personalityCaption, editlayout::kCaptionWidth);
    AddCaption("兵法", layout.tacticsCaption, editlayout::kCaptionWidth);
    m_namePlate.SetParts(kPlateParts[0], kPlateParts[1], kPlateParts[2]);
    // These are the same row descriptions the controls were made from, which keeps the value texts
    // lined up with their buttons.
    AddParamRows(LayoutOf(GetMode()).rows, kRowCount);
    // The tactic groups' names on the lines of their proficiencies; at
    // start-up the last one stands apart.
    for (int g = 0; g < 9; ++g) {
        POINT at = GetMode() == 1 ? POINT {189, 340 + 32 * g} : POINT {213, 367 + 32 * g};
        if (GetMode() == 1 && g == 8)
            at = {189, 596};
        AddPlainCaption(GetTroopKindName(g), at);
    }
    // The abilities' names around the chart: leadership above, war left,
    // intelligence below, politics right, each starting at its offset from
    // the centre. Chart, face and names stand as on the start-up officer
    // sheet, so the name left of the chart starts clear of the face.
    const POINT centre = kChartCentre[GetMode()];
    // Indexed by ability, relative to the chart's centre. In mode 0 the war caption (index 1)
    // starts at 275 - 63 = 212, 206 within the frame.
    const POINT offsets[4] = {{0, -51}, {-63, 0}, {0, 51}, {65, 0}};
    // The positions in the tables count from the frame's corner, so its origin is added to each
    // one before an object is placed.
    const RECT origin = GetFrameOrigin();
    for (int a = 0; a < 4; ++a) {
        m_chartCaptions[a].SetText(GetAbilityName(a), kCaptionWidth, kCaptionHeight, 7, 1, kAlignTextLeft);
        m_chartCaptionObjects[a] = AddVisualObject(&m_chartCaptions[a], origin.left + centre.x + offsets[a].x,
            origin.top + centre.y + offsets[a].y, kPictureDepth, 0);
    }
    m_chartObject = AddVisualObject(
        &m_chart, origin.left + kChartAt[GetMode()].x, origin.top + kChartAt[GetMode()].y, kPictureDepth, 0);
}

void CEditPersonDlg::ShowFaceAndChart(const CPersonData& person)
{
    const RECT origin = GetFrameOrigin();
    const POINT face {origin.left + kFaceAt[GetMode()].x, origin.top + kFaceAt[GetMode()].y};
    const SIZE size = editlayout::kPersonFaceSize;
    ShowCountedPicture(m_face, NewCroppedFaceDrawable(person.GetFaceNumber(), 0, size.cx, size.cy), face, kPictureDepth);
    // The chart takes war before leadership, whereas the captions and the ability rows start with
    // leadership. Base abilities are passed, so the chart agrees with the numbers in the rows.
    m_chart.SetValues(person.GetBaseAbility(kAbilityWar), person.GetBaseAbility(kAbilityLeadership),
        person.GetBaseAbility(kAbilityIntelligence), person.GetBaseAbility(kAbilityPolitics), kChartTemplate);
}

void CEditPersonDlg::ShowHelp()
{
    if (GetMode() == 0) {
        CEditBaseDlg::ShowHelp();
        return;
    }
    // Start-up help goes through a registered runner; when there is none, the request does
    // nothing.
    if (HelpDialogRunner run = GetHelpDialogRunner())
        run(kStartupHelpTopic);
}

CPersonData* CEditPersonDlg::LivePerson() const
{
    // The edited record and the live person are matched by index alone. The result may be null, so
    // callers test it with IsGameObjectValid before use.
    return m_person ? GetPersonByIndex(m_person->GetIndex()) : nullptr;
}

// Maps a row's control id to the matching field, as StoreValue does in the other direction; the
// two must stay in step. It needs a loaded person and an id from 1000 to 1017, because the default
// branch takes whatever is left as a proficiency.
int CEditPersonDlg::ValueOf(int id) const
{
    const CPersonData& p = *m_person;
    if (id < kFirstValue)
        return p.GetBaseAbility(id - kFirstAbility);
    switch (id) {
    case kFirstValue:
        return p.GetRighteousness();
    case kFirstValue + 1:
        return p.GetAmbition();
    case kFirstValue + 2:
        return p.GetCompatibility();
    case kFirstValue + 3:
        return p.GetLifespan();
    case kLoyalty:
        // Stored loyalty may be above 100. Capping it here keeps both the row and the pad's
        // starting value within the editor's maximum.
        return std::min(100, p.GetLoyalty());
    default:
        return p.GetHeihouProficiency(id - kFirstProficiency);
    }
}

void CEditPersonDlg::StoreValue(int id, int value)
{
    CPersonData& p = *m_person;
    if (id < kFirstValue) {
        p.SetBaseAbility(id - kFirstAbility, value);
        // The recalculation follows only a change of a base ability; the character values and
        // proficiencies are stored without it.
        p.RecalcAbilities();
        return;
    }
    switch (id) {
    case kFirstValue:
        p.SetRighteousness(value);
        break;
    case kFirstValue + 1:
        p.SetAmbition(value);
        break;
    case kFirstValue + 2:
        p.SetCompatibility(value);
        break;
    case kFirstValue + 3:
        p.SetLifespan(value);
        break;
    case kLoyalty:
        p.SetLoyalty(value);
        break;
    default:
        p.SetHeihouProficiency(id - kFirstProficiency, value);
        break;
    }
}

void CEditPersonDlg::ShowRow(int row)
{
    const int id = kFirstAbility + row;
    // At start-up loyalty is not edited: its row is hidden, and so is its value.
    if (id == kLoyalty && (OwesNoLoyalty(*m_person) || GetMode() == 1)) {
        // The empty text is written rather than skipped, so that the loyalty of the person shown
        // before does not stay in the row.
        SetParamValueText(row, "");
        return;
    }
    CString text;
    // Padded to three places so that the digits line up: 7 becomes two spaces and a 7, while a
    // full proficiency of 1000 takes four.
    text.Format("%3d", ValueOf(id));
    SetParamValueText(row, text);
}

// Serves both for paging to a record and for refreshing after an edit, so it sets each control
// from the record and assumes nothing about its former state.
BOOL CEditPersonDlg::LoadRecord()
{
    auto* person = DowncastGameObject<CPersonData>(GetCurrentRecord());
    if (!person)
        return FALSE;
    m_person = person;
    // Holds back redrawing until UnlockUpdate at the end. The only early return stands before this
    // line, so the pair stays balanced.
    LockUpdate();
    EnableControl(kLoyalty, !OwesNoLoyalty(*person));
    // The full name; the name plate and the in-game header add the courtesy name.
    CString name = person->GetFamilyName();
    name += person->GetGivenName();
    m_namePlateShown = name;
    if (person->HasCourtesyName()) {
        m_namePlateShown += "〈";
        m_namePlateShown += person->GetCourtesyName();
        m_namePlateShown += "〉";
    }
    SetNameText(GetMode() == 0 ? m_namePlateShown : name);
    SetSecondText(person->GetFourthName());
    m_namePlate.ChangeText(m_namePlateShown, kAlignTextCentre);
    for (int p = 0; p < 4; ++p)
        p == person->GetPersonality() ? CheckControl(kFirstPersonality + p) : UncheckControl(kFirstPersonality + p);
    // The buttons must match the record after each load, because a click on one tactic makes
    // OnEditCommand read all of them back.
    for (int k = 0; k < kTacticCount; ++k) {
        EnableControl(kFirstTactic + k, TRUE);
        person->HasLearnedHeihou(k) ? CheckControl(kFirstTactic + k) : UncheckControl(kFirstTactic + k);
    }
    for (int g = 0; g < 9; ++g)
        person->IsHeihouGroupMastered(g) ? CheckControl(kFirstMastery + g) : UncheckControl(kFirstMastery + g);
    for (int row = 0; row < kRowCount; ++row)
        ShowRow(row);
    ShowFaceAndChart(*person);
    // Paging to another person must tell that person's own difference, not
    // keep the last one's.
    if (CPersonData* live = LivePerson(); IsGameObjectValid(live))
        EnableRestore(person->IsDifferentFrom(*live));
    InvalidateAll();
    UnlockUpdate();
    return TRUE;
}

void CEditPersonDlg::EditNumber(int id)
{
    EditPadRequest request;
    request.mode = GetMode();
    request.initial = ValueOf(id);
    if (id < kFirstValue) {
        request.minimum = 1;
        request.maximum = 99;
        request.title = GetAbilityName(id - kFirstAbility);
    } else if (id < kFirstProficiency) {
        // Title and limit share one index: id 1007 gives index 3, so 壽命 is asked for with a
        // maximum of 7.
        request.maximum = kValueMaximum[id - kFirstValue];
        request.title = kValueTitles[id - kFirstValue];
    } else {
        request.maximum = 1000;
        request.title = GetTroopKindName(id - kFirstProficiency);
    }
    request.rowLabel = request.title;
    request.rowCurrent = request.initial;
    int value = request.initial;
    // Cancelling or confirming the same number stores nothing. An ability already above 99
    // therefore survives a visit to the pad, while a different answer is clamped into the range
    // below.
    if (!AskNumber(request, value) || value == request.initial)
        return;
    StoreValue(id, std::clamp(value, request.minimum, request.maximum));
    LoadRecord();
    AfterChange();
}

void CEditPersonDlg::OnEditCommand(int id)
{
    if (!m_person)
        return;
    if (id == kRestoreId) {
        if (CPersonData* live = LivePerson(); IsGameObjectValid(live)) {
            // Restoring copies the live person over the edited one, not the scenario's copy, and
            // then recalculates the abilities from what was copied.
            m_person->Assign(*live);
            m_person->RecalcAbilities();
        }
        LoadRecord();
        return;
    }
    if (id >= kFirstAbility && id < kFirstPersonality) {
        EditNumber(id);
        return;
    }
    if (id >= kFirstPersonality && id < kFirstMastery)
        m_person->SetPersonality(id - kFirstPersonality);
    else if (id >= kFirstMastery && id < kFirstTactic) {
        const int g = id - kFirstMastery;
        // The new state is the opposite of what the record holds, not what the button shows;
        // LoadRecord then sets the button to match.
        m_person->SetHeihouGroupMastered(g, !m_person->IsHeihouGroupMastered(g));
    } else if (id >= kFirstTactic && id < kFirstTactic + kTacticCount) {
        // Stores the state of every tactic button, not just the clicked one. This keeps the other
        // tactics only because LoadRecord has set their buttons from the same record.
        for (int k = 0; k < kTacticCount; ++k)
            m_person->SetLearnedHeihou(k, IsControlChecked(kFirstTactic + k));
    } else
        return;
    LoadRecord();
    AfterChange();
}

void CEditPersonDlg::AfterChange()
{
    if (!IsGameObjectValid(LivePerson()))
        return;
    const int index = m_person->GetIndex();
    // The edited flags exist for start-up only, and the index is checked before it is used to set
    // one.
    if (GetMode() != 1 || index < 0 || index >= kPersonCount)
        return;
    // The flag follows the present difference, not the fact that something was edited: putting a
    // value back to the scenario's clears it again, if nothing else differs. Without a scenario
    // copy the flag stays as it is.
    if (const CPersonData* scenario = GetSnapshotPersonByIndex(index))
        SetPersonEditFlag(index, m_person->IsDifferentFrom(*scenario) ? 1 : 0);
}

int CEditPersonDlg::GetFieldHelpId(int id)
{
    // The rows map one to one, 1000 to 1017 giving 8454 to 8471, and the mastery marks go on from
    // 8472.
    if (id >= kFirstAbility && id < kFirstPersonality)
        return 8454 + id - kFirstAbility;
    if (id >= kFirstPersonality && id < kFirstMastery)
        return 8145 + id - kFirstPersonality;
    if (id >= kFirstMastery && id < kFirstTactic)
        return 8472 + id - kFirstMastery;
    if (id >= kFirstTactic && id < kFirstTactic + kTacticCount)
        return 1221 + 3 * (id - kFirstTactic);
    return -1;
}
