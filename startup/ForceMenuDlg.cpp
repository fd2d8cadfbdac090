/*
 * Runs the menu where players pick their forces and place the registered officers, persons 700 to
 * 799, in the loaded world. The world's records are the only state for these choices: an action
 * edits them directly and then calls Recount, which derives the counts, button states and ruler
 * display from them again. The apply choice differs, as it is merely kept in m_applyEdits for the
 * caller to read. While a force or city list is open, registered officers are added to unit and
 * city lists, with g_displayMarks remembering which to take out.
 */
#include "startup/ForceMenuDlg.h"

#include <algorithm>
#include <cstdio>

#include "framework/draw/PictureCache.h"
#include "game/display/DisplayRequests.h"
#include "panels/list/ListKinds.h"
#include "panels/list/ListSelection.h"
#include "panels/list/VornListDlg.h"
#include "startup/StartupText.h"
#include "startup/StartupView.h"
#include "ui/message/MessageText.h"
#include "world/lists/ForceList.h"
#include "world/lists/ListRows.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PersonData.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CForceMenuDlg, CStartupDlg)

namespace {

struct Button {
    LPCSTR label;
    LONG x, y, width, height;
    PictureId picture;
    StartupButtonLook look;
    int explanation;
    int disabledExplanation;
};
// Indexed by control id minus kChooseForces, so the rows must stay in the order of ids 1000 to
// 1006: kAppearing, 1004, reads row 4. A zero explanation means that the button gets no
// explanation ids.
constexpr Button kButtons[CForceMenuDlg::kButtonCount] = {
    {"選擇勢力", 0, 180, 488, 36, 3627, StartupButtonLook::kMenu, 8073, 8073},
    {"創作新勢力", 0, 264, 472, 36, 3629, StartupButtonLook::kMenu, 8076, 8075},
    {"部署登錄武將", 0, 348, 472, 36, 3631, StartupButtonLook::kMenu, 8078, 8077},
    {"取消部署", 0, 390, 480, 36, 3632, StartupButtonLook::kMenu, 8080, 8079},
    {"選擇登場武將", 0, 432, 496, 36, 3633, StartupButtonLook::kMenu, 8082, 8081},
    {"決定", 744, 672, 104, 56, 3625, StartupButtonLook::kDecide, 0, 0},
    {"返回", 856, 672, 104, 56, 3626, StartupButtonLook::kBack, 0, 0},
};
constexpr POINT kApplyPoints[2] = {{80, 511}, {200, 511}};
constexpr int kApplyExplanations[2] = {8545, 8546};
constexpr DWORD kCaptionMessage = 8634;
constexpr int kForceParamOrder = 12;
constexpr int kFirstRegistered = 700;
constexpr int kRegisteredCount = 100;
constexpr int kClosedNewForceExplanation = 8074;
// The registered officers' lists are ordered by this parameter.
constexpr int kOfficerOrderParam = 10;
constexpr int kCityOrderParam = 10;
constexpr int kDescending = 0;
constexpr int kAscending = 1;
constexpr int kNoSound = 170; // beyond the effects: silent

// What the display placing added for each registered officer, so that the
// removal takes back only that.
enum DisplayMark : BYTE { kNotShown = 0, kShownInUnit = 1, kShownInCity = 2 };
// Entry k belongs to person 700 + k. There is one table for the whole program, so just one
// placement can be outstanding at a time.
DisplayMark g_displayMarks[kRegisteredCount] = {};

bool IsDeployable(const CPersonData& p)
{
    return (p.GetStatus() == kPersonStandby || p.GetStatus() == kPersonDead) && p.IsOfServiceAge();
}

// Counts whatever status is not standby, dead or ruler. A ruler is left out, so WithdrawOfficers
// cannot take a force's ruler away.
bool IsDeployed(const CPersonData& p)
{
    const int status = p.GetStatus();
    return status != kPersonStandby && status != kPersonDead && status != kPersonRuler && p.IsOfServiceAge();
}

bool IsSelectableOfficer(const CPersonData& p)
{
    return (p.GetStatus() == kPersonStandby || p.GetStatus() == kPersonDead) && p.IsNotTooOld();
}

// The valid, awake registered officers that pass the test, by the officers'
// order, highest first.
void CollectRegisteredOfficers(CPersonList& list, bool (*test)(const CPersonData&))
{
    list.RemoveAll();
    for (int n = kFirstRegistered; n < kFirstRegistered + kRegisteredCount; ++n) {
        CPersonData* person = GetPersonByIndex(n);
        if (IsGameObjectValid(person) && !person->IsDormant() && test(*person))
            list.Add(person);
    }
    list.SortByParam(kOfficerOrderParam, kDescending);
}

// Compares without subtracting the values, so large parameters cannot overflow. For x = 3 and y =
// 5, descending gives 1 - 0 = 1, which puts a behind b; ascending gives 0 - 1 = -1.
int CompareForceOrder(CGameData* a, CGameData* b, int, BOOL descending)
{
    const int x = a->GetParam(kForceParamOrder);
    const int y = b->GetParam(kForceParamOrder);
    return descending ? (y > x) - (y < x) : (x > y) - (x < y);
}

void SetPlainText(CVornText& text, LPCSTR value, int width, int colour)
{
    text.SetTextPlain(value, width, 16, colour, 1, kAlignTextLeft);
}

DialogTemplate g_forceMenuTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

} // namespace

// A name has the x of the face with the same index and stands 96 lower (152 + 96 = 248), so the
// two tables must be changed together.
const POINT kPlayerRulerNamePoints[kMaxPlayerForces] = {
    {536, 248}, {672, 248}, {808, 248}, {640, 400}, {776, 400}, {600, 552}, {736, 552}, {872, 552}};
const POINT kPlayerRulerFacePoints[kMaxPlayerForces] = {
    {536, 152}, {672, 152}, {808, 152}, {640, 304}, {776, 304}, {600, 456}, {736, 456}, {872, 456}};

void SortCitiesByListKey(CCityList& cities)
{
    cities.SortByParam(kCityOrderParam, kAscending);
}

// Releases the old face before a new one goes in, and redraws even for an invalid ruler, so that a
// former face disappears.
void ShowRulerFace(CVisualObject* object, CPersonData* ruler)
{
    if (!object)
        return;
    if (CDIB* old = object->DetachSprite())
        CSprite::Release(old);
    // The object keeps the face's reference.
    if (IsGameObjectValid(ruler))
        object->SetSprite(NewPersonSmallFaceDrawable(ruler, 0));
    object->Invalidate();
}

// Adds an officer only where he is missing and marks just those additions, so one who was already
// listed stays after the removal. Calls must not nest: a second placing clears the marks of the
// first and, finding the officers already listed, sets none, so neither removal would take them
// out.
void PlaceRegisteredOfficersForDisplay()
{
    for (int k = 0; k < kRegisteredCount; ++k) {
        g_displayMarks[k] = kNotShown;
        CPersonData* person = GetPersonByIndex(kFirstRegistered + k);
        if (!IsGameObjectValid(person))
            continue;
        if (person->GetStatus() == kPersonOfficer) {
            CUnitData* unit = person->GetUnitData();
            if (IsGameObjectValid(unit) && !unit->HasMember(person)) {
                unit->GetMemberList().Add(person);
                g_displayMarks[k] = kShownInUnit;
            }
        } else if (person->GetStatus() == kPersonFree) {
            CCityData* city = person->GetCity();
            if (IsGameObjectValid(city) && !city->GetGarrison().GetFreeList().Contains(person)) {
                city->GetGarrison().GetFreeList().Add(person);
                g_displayMarks[k] = kShownInCity;
            }
        }
    }
}

// Finds the lists through the person's present unit or city, so nothing may move the officers
// between placing and removal. Each mark is cleared as it is read, which makes a second call do
// nothing.
void RemoveRegisteredOfficersFromDisplay()
{
    for (int k = 0; k < kRegisteredCount; ++k) {
        CPersonData* person = GetPersonByIndex(kFirstRegistered + k);
        const DisplayMark mark = g_displayMarks[k];
        g_displayMarks[k] = kNotShown;
        if (!person || mark == kNotShown)
            continue;
        if (mark == kShownInUnit) {
            if (CUnitData* unit = person->GetUnitData())
                unit->RemoveMember(person);
        } else if (CCityData* city = person->GetCity()) {
            city->GetGarrison().RemoveFreePerson(person);
        }
    }
}

// Numbers are handed out only to forces that pass the tests, so they have no gaps: with a valid,
// an invalid and a valid force in chosen, the valid ones become 0 and 1. An empty list leaves no
// player force and answers 0.
int AssignPlayerForces(CForceList& chosen)
{
    // This pass has to come first: a force still marked as a player's would be skipped by the
    // IsPlayerCorps test below and keep its old number.
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (!IsGameObjectValid(force) || !force->IsPlayerCorps())
            continue;
        force->SetPlayerControlled(false);
        force->SetPlayerNumber(kNoPlayerNumber);
    }
    int players = 0;
    for (int i = 0; i < chosen.GetCount() && players < kMaxPlayerForces; ++i) {
        auto* force = static_cast<CForceData*>(chosen.GetAtIndex(i));
        if (!IsGameObjectValid(force) || force->IsPlayerCorps())
            continue;
        force->SetPlayerControlled(true);
        force->SetPlayerNumber(players++);
    }
    return players;
}

void CollectSelectableForces(CForceList& forces)
{
    forces.FillWhere(&CForceList::IsSelectableForce);
    CListSorter(forces, CompareForceOrder).SortInto(forces, TRUE);
}

// Only main forces are taken, in force index order, which need not match the player numbers when
// the forces were chosen in another order.
void CollectPlayerForces(CForceList& forces)
{
    forces.RemoveAll();
    for (int i = 0; i < kForceCount; ++i) {
        CForceData* force = GetForceByIndex(i);
        if (IsGameObjectValid(force) && force->IsMainForce() && force->IsPlayerCorps())
            forces.Add(force);
    }
}

// An invalid city is not counted, while a valid city without a valid ruler is.
int CountCitiesOpenToNewForces()
{
    int open = 0;
    for (int c = 0; c < 50 && c < kCityCount; ++c) {
        CCityData* city = GetCityByIndex(c);
        if (!IsGameObjectValid(city))
            continue;
        CPersonData* ruler = city->GetForceRuler();
        open += !IsGameObjectValid(ruler) || ruler->IsTourokuPerson() ? 1 : 0;
    }
    return open;
}

// The open cities are counted once here; Recount uses the stored number and does not refresh it.
// Control ids follow the table index.
CForceMenuDlg::CForceMenuDlg(int applyEdits)
    : CStartupDlg(&g_forceMenuTemplate, TRUE)
    , m_openCities(CountCitiesOpenToNewForces())
    , m_applyEdits(applyEdits ? 1 : 0)
{
    for (int i = 0; i < kButtonCount; ++i) {
        const Button& b = kButtons[i];
        m_controls[i] = MakeGameControl(kKindTextButton + 1, kCtlPushButton, static_cast<DWORD>(kChooseForces + i),
            b.x, b.y, b.width, b.height, b.label);
    }
    m_head.controls = m_controls;
    m_head.controlCount = kButtonCount;
}

CForceMenuDlg::~CForceMenuDlg()
{
    if (m_hWnd)
        DestroyWindow();
    // The objects show sprites and texts that are members of this class, so the list is emptied
    // here, before those members are destroyed after the destructor's body.
    m_objectList.RemoveAll(TRUE);
}

CDIB* CForceMenuDlg::GetControlPicture(int id)
{
    if (id >= kChooseForces && id < kChooseForces + kButtonCount)
        return &m_buttons[id - kChooseForces];
    return CStartupDlg::GetControlPicture(id);
}

int CForceMenuDlg::CreateControls()
{
    m_caption = GetMessageText(kCaptionMessage);
    m_explanationId = kPrompt;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kButtonCount; ++i) {
        SetStartupButtonLook(m_buttons[i], kButtons[i].picture, kButtons[i].look);
        if (kButtons[i].explanation) {
            m_buttons[i].SetExplanationId(kButtons[i].explanation, TRUE);
            m_buttons[i].SetExplanationId(kButtons[i].disabledExplanation, FALSE);
        }
    }
    AddStill(m_stills[0], 3745, 496, 128, 0);
    AddStill(m_stills[1], 3724, 504, 240, 0);
    AddStill(m_stills[2], 3746, 0, 96, 0);
    AddStill(m_stills[3], 3752, 0, 516, 0);
    m_applyLabel.SetTextPlain("武將編輯的反映", 200, 24, 16, 1, kAlignTextLeft);
    m_applyLabel.SetOutlineColor(20);
    AddVisualObject(&m_applyLabel, 100, 492, 4, 0);
    const LPCSTR onOff[2] = {"ON", "OFF"};
    // Choice 0 is ON, so the flag is turned round here and turned back in OnWndMsg: m_applyEdits =
    // 1 starts with choice 0.
    m_apply.Create(&m_objectList, onOff, nullptr, kApplyPoints, 3747, m_applyEdits ? 0 : 1, 2);
    const CGameProgress& progress = GetGameProgress();
    char date[160];
    std::snprintf(date, sizeof date, "%d%s%d%s %s", progress.GetYear(), "年", progress.GetMonth(), "月",
        GetWorldHeader().name);
    m_dateText.SetTextPlain(date, 600, 24, 18, 1, kAlignTextLeft);
    m_dateText.SetOutlineColor(23);
    AddVisualObject(&m_dateText, 32, 108, 4, 0);
    for (int i = 0; i < kMaxPlayerForces; ++i) {
        m_faceObjects[i] = AddVisualObject(nullptr, kPlayerRulerFacePoints[i].x, kPlayerRulerFacePoints[i].y, 1, 0);
        SetPlainText(m_rulerTexts[i], "", 64, 7);
        m_rulerObjects[i] = AddVisualObject(&m_rulerTexts[i], kPlayerRulerNamePoints[i].x, kPlayerRulerNamePoints[i].y, 4, 0);
    }
    SetPlainText(m_forceCount, "", 160, 13);
    m_countObjects[0] = AddVisualObject(&m_forceCount, 268, 274, 4, 0);
    SetPlainText(m_officerCount, "", 304, 13);
    m_countObjects[1] = AddVisualObject(&m_officerCount, 268, 442, 4, 0);
    // Runs after the objects are made, since it fills the ruler slots and counts that were blank
    // until here.
    Recount();
    if (auto* view = DynamicDowncast<CStartupView>(m_backgroundView))
        view->ShowMenuPlate(TRUE);
    return 1;
}

// Walks the registered officers once and passes over invalid and dormant ones. The counts overlap:
// a dead officer of fitting age can be deployable, selectable and appearing at once, yet not in
// appearingAlive.
void CForceMenuDlg::Recount()
{
    int deployable = 0;
    int deployed = 0;
    int selectable = 0;
    int rulers = 0;
    int appearing = 0;
    int appearingAlive = 0;
    for (int n = kFirstRegistered; n < kFirstRegistered + kRegisteredCount; ++n) {
        CPersonData* person = GetPersonByIndex(n);
        if (!IsGameObjectValid(person) || person->IsDormant())
            continue;
        deployable += IsDeployable(*person) ? 1 : 0;
        deployed += IsDeployed(*person) ? 1 : 0;
        selectable += IsSelectableOfficer(*person) ? 1 : 0;
        rulers += person->GetStatus() == kPersonRuler ? 1 : 0;
        if (person->IsNotTooOld()) {
            ++appearing;
            appearingAlive += person->GetStatus() != kPersonDead ? 1 : 0;
        }
    }
    CForceList players;
    CollectPlayerForces(players);
    LockUpdate();
    EnableControl(kDeploy, deployable > 0);
    EnableControl(kWithdraw, deployed > 0);
    EnableControl(kAppearing, selectable > 0);
    EnableControl(kDecide, players.GetCount() > 0);
    EnableControl(kNewForce, m_openCities > 0 && appearing > 0);
    char text[64];
    // Startup texts 2 and 3 serve as printf formats here, so each must take two ints. With 2
    // rulers and 12 open cities the values are 2 and 8, as no more than eight forces can be
    // players'.
    std::snprintf(text, sizeof text, GetStartupText(2), rulers, std::min(m_openCities, kMaxPlayerForces));
    SetPlainText(m_forceCount, text, 160, 13);
    std::snprintf(text, sizeof text, GetStartupText(3), appearingAlive, appearing);
    SetPlainText(m_officerCount, text, 304, 13);
    for (int i = 0; i < kMaxPlayerForces; ++i) {
        // Slots past the last player force get an empty name and no ruler, which wipes what an
        // earlier choice left there.
        auto* force = i < players.GetCount() ? static_cast<CForceData*>(players.GetAtIndex(i)) : nullptr;
        m_rulerNames[i] = force ? force->GetRulerName() : CString();
        SetPlainText(m_rulerTexts[i], m_rulerNames[i], 64, 7);
        if (m_rulerObjects[i])
            m_rulerObjects[i]->Invalidate();
        ShowRulerFace(m_faceObjects[i], force ? force->GetRuler() : nullptr);
    }
    for (CVisualObject* count : m_countObjects)
        if (count)
            count->Invalidate();
    UnlockUpdate();
}

void CForceMenuDlg::ChooseForces()
{
    CForceList candidates;
    CollectSelectableForces(candidates);
    CForceList chosen;
    CollectPlayerForces(chosen);
    bool chose = false;
    {
        CRegisteredOfficersOnDisplay shown;
        chose = SelectForces(chosen, candidates, kMaxPlayerForces, kPrompt, &kForcePageSelect1, 0x1);
    }
    if (!chose)
        return;
    AssignPlayerForces(chosen);
    Recount();
}

// Rebuilds the candidates on each round, so officers just placed drop out by their new status. It
// ends when none is left or the officer list is cancelled; cancelling the city list returns to the
// officer list with the selection dropped.
void CForceMenuDlg::DeployOfficers()
{
    for (;;) {
        CPersonList candidates, chosen;
        CollectRegisteredOfficers(candidates, IsDeployable);
        if (candidates.IsEmpty()
            || !SelectPersons(chosen, candidates, candidates.GetCount(), kDeployPrompt, nullptr, 0, nullptr, 1))
            break;
        CCityList cities;
        for (int c = 0; c < kCityCount; ++c)
            if (CCityData* city = GetCityByIndex(c); IsGameObjectValid(city))
                cities.Add(city);
        SortCitiesByListKey(cities);
        CCityData* city = nullptr;
        bool picked = false;
        {
            // Must be gone before PlaceInCity runs below, because the removal looks up each
            // officer's present unit or city.
            CRegisteredOfficersOnDisplay shown;
            picked = SelectCity(city, cities, kDeployCityPrompt);
        }
        if (!picked || !IsGameObjectValid(city))
            continue;
        // An unowned city has no force to serve, so the question is skipped and the officers
        // arrive as free persons. One answer holds for the whole selection.
        const bool serve = !city->IsUnowned() && AskYesNo(GetMessageText(kServeQuestion));
        for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos;) {
            auto* officer = static_cast<CPersonData*>(chosen.GetNext(pos));
            if (serve)
                officer->MarkServiceStart();
            officer->PlaceInCity(city, serve ? kPersonOfficer : kPersonFree);
        }
    }
    Recount();
}

// Returns the chosen officers to standby with no city, a status that IsDeployable accepts, so they
// can be deployed again while of service age. Cancelling changes nobody.
void CForceMenuDlg::WithdrawOfficers()
{
    CPersonList candidates, chosen;
    CollectRegisteredOfficers(candidates, IsDeployed);
    if (!candidates.IsEmpty() && SelectPersons(chosen, candidates, candidates.GetCount(), kWithdrawPrompt))
        for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos;) {
            auto* officer = static_cast<CPersonData*>(chosen.GetNext(pos));
            officer->PlaceInCity(nullptr, kPersonStandby);
        }
    Recount();
}

// Uses two statuses as a switch: standby means that an officer will appear, dead that he will not.
// Officers already deployed or ruling are no candidates and keep their status.
void CForceMenuDlg::ChooseAppearingOfficers()
{
    CPersonList candidates, chosen;
    CollectRegisteredOfficers(candidates, IsSelectableOfficer);
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
        if (auto* officer = static_cast<CPersonData*>(candidates.GetNext(pos)); officer->GetStatus() == kPersonStandby)
            chosen.Add(officer);
    const int count = candidates.GetCount();
    // Not in the list's view-only mode: it keeps 決定 disabled, and the
    // choice is taken on 決定.
    if (count == 0
        || !SelectPersons(chosen, candidates, count, kAppearingPrompt, nullptr, CVornListDlg::kApplyMarkList)) {
        Recount();
        return;
    }
    if (count == 1) {
        // A single officer is switched whatever the rows say.
        auto* officer = static_cast<CPersonData*>(candidates.GetHead());
        const bool appears = officer->GetStatus() == kPersonStandby;
        if (appears)
            officer->SetStatus(kPersonDead, nullptr);
        else
            officer->PlaceInCity(nullptr, kPersonStandby);
        ShowNarration(GetMessageText(appears ? kNoLongerAppearingNarration : kNowAppearingNarration), kNoSound,
            kKeepMusic);
    } else {
        // All candidates are switched off first and the chosen ones then back on; the other order
        // would leave everyone dead. With A, B and C as candidates and B chosen, A and C end dead
        // and B on standby.
        for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
            static_cast<CPersonData*>(candidates.GetNext(pos))->SetStatus(kPersonDead, nullptr);
        for (CGameDataList::Position pos = chosen.GetHeadPosition(); pos;)
            static_cast<CPersonData*>(chosen.GetNext(pos))->PlaceInCity(nullptr, kPersonStandby);
    }
    Recount();
}

// A command for a disabled button is swallowed: it answers TRUE without acting or reaching the
// base class. Choosing forces and going back have no such test, as Recount does not disable them.
BOOL CForceMenuDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    switch (id) {
    case kChooseForces:
        ChooseForces();
        return TRUE;
    case kNewForce:
        if (IsControlEnabled(id))
            Finish(kNewForceResult);
        return TRUE;
    case kDeploy:
        if (IsControlEnabled(id))
            DeployOfficers();
        return TRUE;
    case kWithdraw:
        if (IsControlEnabled(id))
            WithdrawOfficers();
        return TRUE;
    case kAppearing:
        if (IsControlEnabled(id))
            ChooseAppearingOfficers();
        return TRUE;
    case kDecide:
        if (IsControlEnabled(id))
            Finish(kDecideResult);
        return TRUE;
    case kBack:
        Finish(kBackResult);
        return TRUE;
    default:
        return CStartupDlg::OnCommand(wParam, lParam);
    }
}

void CForceMenuDlg::OnHover(int id)
{
    if (id < kChooseForces || id > kAppearing) {
        SetExplanation(kPrompt, TRUE);
        return;
    }
    const Button& b = kButtons[id - kChooseForces];
    const BOOL enabled = IsControlEnabled(id);
    int explanation = enabled ? b.explanation : b.disabledExplanation;
    // With no open city the new-force button explains itself with 8074; if cities are open but no
    // officer qualifies, the table's 8075 remains.
    if (id == kNewForce && !enabled && m_openCities == 0)
        explanation = kClosedNewForceExplanation;
    SetExplanation(explanation, enabled);
}

// Runs the base first so that the choice's explanation replaces whatever the base handling has
// set. A negative hit means the mouse is on neither choice.
void CForceMenuDlg::OnMouseMoveHook(UINT flags, int x, int y)
{
    CStartupDlg::OnMouseMoveHook(flags, x, y);
    const int choice = m_apply.HitTest({x, y}, TRUE);
    if (choice >= 0)
        SetExplanation(kApplyExplanations[choice], TRUE);
}

BOOL CForceMenuDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The casts to SHORT keep the sign of negative coordinates. For other messages the point has
    // no meaning, but only WM_LBUTTONUP uses it.
    const POINT point {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    if (message == WM_LBUTTONUP && m_apply.Click(point))
        m_applyEdits = m_apply.GetCurrent() == 0 ? 1 : 0;
    return CStartupDlg::OnWndMsg(message, wParam, lParam, result);
}
