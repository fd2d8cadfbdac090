/*
 * Edits eight ruler-and-city rows against the live world: a press picks a person and a city, and
 * Apply then dissolves the row's old force and founds the new one at once. Two file-level sets of
 * rows carry the state. The edited rows follow the player, while the committed rows hold what
 * cancelling has to bring back. The constructor fills both from the world unless g_prepared is
 * set, and closing clears that flag. After a change ShowRow redraws the row and UpdateButtons
 * works out which buttons can still lead to a complete pair.
 */
#include "startup/NewForceDlg.h"

#include <cstdio>

#include "framework/draw/PictureCache.h"
#include "panels/list/ListSelection.h"
#include "panels/list/VornListDlg.h"
#include "startup/ForceMenuDlg.h"
#include "startup/NewOfficerRegistry.h"
#include "startup/StartupText.h"
#include "ui/message/MessageText.h"
#include "world/lists/MapLists.h"
#include "world/lists/PersonList.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/rules/RegisteredRulerForce.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

IMPLEMENT_DYNAMIC(CMakeNewForceDlg, CStartupDlg)

namespace {

constexpr int kTitleMessage = 8636;
constexpr int kDefaultHover = 8086;
constexpr int kRulerHover = 8087;
constexpr int kCityHover = 8088;
constexpr int kClearHover = 8089;
constexpr int kNoCandidateHover = 8294;
constexpr int kNoFreeCityHover = 8295;
constexpr int kClearDisabledHover = 8389;
constexpr PictureId kRulerPicture = 3676;
constexpr PictureId kCityPicture = 3677;
constexpr PictureId kClearPicture = 3678;
constexpr PictureId kFramePicture = 3679;
constexpr PictureId kOkPicture = 3625;
constexpr PictureId kCancelPicture = 3626;
constexpr SIZE kRowButton {272, 56};
constexpr int kRowsPerColumn = 4;
constexpr int kSingleChoice = 0x4;
constexpr LPCSTR kRowDigits[kNewForceRows] = {"１", "２", "３", "４", "５", "６", "７", "８"};

DialogTemplate g_forceTemplate {0, "", WS_POPUP, 0, 0, 0, nullptr, {0, 0, 1024, 768}};

// The rows live outside the dialog because GetCommittedNewForceRow must answer after the screen
// object is gone.
NewForceRow g_committed[kNewForceRows];
NewForceRow g_edited[kNewForceRows];
bool g_prepared = false;

POINT ButtonAt(int row, int line)
{
    return {row / kRowsPerColumn == 0 ? 74 : 606, 87 + 140 * (row % kRowsPerColumn) + 40 * line};
}

bool AnyCandidate()
{
    for (int n = kNewOfficerFirstPerson; n < kNewOfficerFirstPerson + 100; ++n)
        if (IsNewForceRulerCandidate(GetPersonByIndex(n)))
            return true;
    return false;
}

bool AnyFreeCity()
{
    for (int i = 0; i < kCityCount; ++i)
        if (IsFreeCityForNewForce(GetCityByIndex(i)))
            return true;
    return false;
}

// The city a ruler stands in.
CCityData* CityOf(CPersonData* ruler)
{
    return ruler ? AsCity(ruler->GetBase()) : nullptr;
}

// The row's pair founds its force in the first free slot from the row's on
// (the founding makes the ruler rule); a refused founding leaves nothing.
void Found(const NewForceRow& row, int slot)
{
    if (row.ruler && row.city)
        FoundForceAtFreeSlot(row.ruler, row.city, slot);
}

void Dissolve(CPersonData* ruler)
{
    if (ruler)
        DissolveRegisteredRulerForce(ruler);
}

} // namespace

const NewForceRow& GetCommittedNewForceRow(int row)
{
    // A row number out of range answers row 0 instead of reading past the array.
    return g_committed[row >= 0 && row < kNewForceRows ? row : 0];
}

void ResetNewForceRows()
{
    for (NewForceRow& r : g_committed)
        r = {};
    // The edited rows need no reset here: with the flag down, the next constructor copies fresh
    // committed rows over them.
    g_prepared = false;
}

bool IsNewForceRulerCandidate(const CPersonData* person)
{
    // Validity comes first because the tests after it read the person.
    if (!IsGameObjectValid(person) || person->IsDormant())
        return false;
    const int index = person->GetPersonIndex();
    return index >= kNewOfficerFirstPerson && index < kNewOfficerFirstPerson + 100
        && person->GetStatus() == kPersonStandby;
}

bool IsFreeCityForNewForce(const CCityData* city)
{
    return IsGameObjectValid(city) && !IsGameObjectValid(city->GetForce());
}

CMakeNewForceDlg::CMakeNewForceDlg()
    : CStartupDlg(&g_forceTemplate, TRUE)
{
    for (int i = 0; i < kNewForceRows; ++i) {
        const LPCSTR labels[3] = {"君主", "都市", "消去"};
        for (int line = 0; line < 3; ++line) {
            const POINT at = ButtonAt(i, line);
            // The ids run in three blocks of eight, by line and then by row. Row 3's city button
            // is 1000 + 8 + 3 = 1011 and uses control 11, so id minus 1000 indexes both the
            // controls and the button pictures.
            const int id = kFirstRulerButton + 8 * line + i;
            m_controls[id - kFirstRulerButton] = MakeGameControl(kKindTextButton + 1, kCtlPushButton,
                static_cast<DWORD>(id), at.x, at.y, kRowButton.cx, kRowButton.cy, labels[line]);
        }
    }
    m_controls[kOkButton - kFirstRulerButton]
        = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kOkButton, 744, 672, 104, 56, "決定");
    m_controls[kCancelButton - kFirstRulerButton]
        = MakeGameControl(kKindTextButton + 1, kCtlPushButton, kCancelButton, 856, 672, 104, 56, "返回");
    m_head.controls = m_controls;
    m_head.controlCount = kControlCount;

    // Rows for which the scan below finds no slot keep this mark.
    for (int& slot : m_forceSlot)
        slot = kNoForceSlot;
    // The scan writes a pair only for forces that already have a registered ruler, so the old
    // pairs must be wiped first or they would show up in free rows.
    if (!g_prepared)
        for (NewForceRow& r : g_committed)
            r = {};
    int row = 0;
    // Hands out rows in force order until eight are filled. A free slot gives an empty row, and a
    // main force led by a registered officer gives a row with its pair. Other forces are passed
    // over without using up a row.
    for (int f = 0; f < kForceCount && row < kNewForceRows; ++f) {
        CForceData* force = GetForceByIndex(f);
        if (!force)
            continue;
        if (force->IsDormant() && !force->HasStateTitle()) {
            m_forceSlot[row++] = f; // a free slot
            continue;
        }
        // A dormant force with a state title counts as an active one: it
        // takes a row only when its ruler is a registered officer.
        CPersonData* ruler = force->GetRuler();
        const int number = ruler ? ruler->GetPersonIndex() : -1;
        if (!force->IsMainForce() || number < kNewOfficerFirstPerson || number >= kNewOfficerFirstPerson + 100)
            continue;
        if (!g_prepared)
            g_committed[row] = {ruler, CityOf(ruler)};
        // The slot is noted even when the rows were already prepared, since m_forceSlot belongs to
        // this dialog object and starts anew with it.
        m_forceSlot[row++] = f;
    }
    if (!g_prepared)
        for (int i = 0; i < kNewForceRows; ++i)
            g_edited[i] = g_committed[i];
    g_prepared = true;
}

CMakeNewForceDlg::~CMakeNewForceDlg()
{
    // The object list was given pointers to this class's own sprites and texts. Those members are
    // destroyed before the base class, so the window goes and the list is emptied while they still
    // exist.
    if (m_hWnd)
        DestroyWindow();
    m_objectList.RemoveAll(TRUE);
}

const NewForceRow& CMakeNewForceDlg::GetEditedRow(int row) const
{
    // The row must be 0 to 7; there is no fallback here as there is for the committed rows.
    return g_edited[row];
}

CDIB* CMakeNewForceDlg::GetControlPicture(int id)
{
    if (id >= kFirstRulerButton && id <= kCancelButton)
        return &m_buttons[id - kFirstRulerButton];
    return CStartupDlg::GetControlPicture(id);
}

int CMakeNewForceDlg::CreateControls()
{
    m_caption = GetMessageText(kTitleMessage);
    m_explanationId = kDefaultHover;
    CStartupDlg::CreateControls();
    for (int i = 0; i < kNewForceRows; ++i) {
        const int c = i / kRowsPerColumn, l = i % kRowsPerColumn;
        AddStill(m_frames[i], kFramePicture, 320 + 532 * c, 82 + 140 * l, 1, BLEND_PALETTE_ALPHA);
        char caption[32];
        std::snprintf(caption, sizeof caption, GetStartupText(51), kRowDigits[i]);
        m_rowCaptions[i].SetTextPlain(caption, 160, 20, 18, 1, kAlignTextLeft);
        AddVisualObject(&m_rowCaptions[i], 58 + 532 * c, 78 + 140 * l, 3, 0);
        AddVisualObject(&m_rulerNames[i], 353 + 532 * c + 72, 103 + 140 * l, 3, 0);
        AddVisualObject(&m_cityNames[i], 353 + 532 * c + 72, 143 + 140 * l, 3, 0);
        // The face object starts without a sprite; ShowRow puts one in and replaces it whenever
        // the ruler changes. It must therefore exist before the ShowRow call at the end of this
        // loop.
        m_faceObjects[i] = AddVisualObject(nullptr, 353 + 532 * c, 103 + 140 * l, 3, 0);
        SetStartupButtonLook(m_buttons[i], kRulerPicture, StartupButtonLook::kDecide);
        SetStartupButtonLook(m_buttons[8 + i], kCityPicture, StartupButtonLook::kDecide);
        SetStartupButtonLook(m_buttons[16 + i], kClearPicture, StartupButtonLook::kDecide);
        ShowRow(i);
    }
    SetStartupButtonLook(m_buttons[kOkButton - kFirstRulerButton], kOkPicture, StartupButtonLook::kDecide);
    SetStartupButtonLook(m_buttons[kCancelButton - kFirstRulerButton], kCancelPicture, StartupButtonLook::kBack);
    UpdateButtons();
    return 1;
}

void CMakeNewForceDlg::ShowRow(int row)
{
    const NewForceRow& r = g_edited[row];
    LockUpdate();
    m_rulerNames[row].SetTextPlain(r.ruler ? r.ruler->GetFullName() : "", 160, 20, 7, 1, kAlignTextLeft);
    m_cityNames[row].SetTextPlain(r.city ? r.city->GetName() : "", 160, 20, 7, 1, kAlignTextLeft);
    if (CVisualObject* face = m_faceObjects[row]) {
        // The old face is detached and released before the new one is set, as the object would
        // otherwise lose its pointer to it.
        if (CDIB* old = face->DetachSprite())
            CSprite::Release(old);
        face->SetSprite(r.ruler ? NewPersonSmallFaceDrawable(r.ruler, 0) : nullptr);
    }
    UnlockUpdate();
}

void CMakeNewForceDlg::UpdateButtons()
{
    // Both flags are stored because HoverOf later uses them to explain why a button is disabled.
    m_noFreeCity = !AnyFreeCity();
    m_noCandidate = !AnyCandidate();
    bool changed = false;
    for (int i = 0; i < kNewForceRows; ++i) {
        const NewForceRow& r = g_edited[i];
        changed = changed || !(r == g_committed[i]);
        EnableControl(kFirstClearButton + i, r.ruler || r.city);
        // Choosing a ruler needs a candidate and also a city to go with him, either the row's own
        // or a free one, because PressRuler does not finish without both. The city button on the
        // next line mirrors this rule.
        EnableControl(kFirstRulerButton + i, !m_noCandidate && (r.city || !m_noFreeCity));
        EnableControl(kFirstCityButton + i, !m_noFreeCity && (r.ruler || !m_noCandidate));
    }
    EnableControl(kOkButton, changed);
}

int CMakeNewForceDlg::HoverOf(int id)
{
    const bool enabled = IsControlEnabled(id) != FALSE;
    // A disabled button names what is lacking. When both free cities and candidates have run out,
    // the ruler buttons report the missing city and the city buttons the missing candidate.
    if (id >= kFirstRulerButton && id < kFirstCityButton)
        return enabled ? kRulerHover : m_noFreeCity ? kNoFreeCityHover : kNoCandidateHover;
    if (id >= kFirstCityButton && id < kFirstClearButton)
        return enabled ? kCityHover : !m_noCandidate ? kNoFreeCityHover : kNoCandidateHover;
    if (id >= kFirstClearButton && id < kOkButton)
        return enabled ? kClearHover : kClearDisabledHover;
    return kDefaultHover;
}

void CMakeNewForceDlg::OnHover(int id)
{
    // Id 0 stands for no control and is shown as enabled, without asking for a control's state.
    SetExplanation(HoverOf(id), id == 0 || IsControlEnabled(id));
}

// Changes only the edited row and its display; the world stays as it is until Apply. Answers
// false, with the row untouched, when there is no candidate or nobody was chosen.
bool CMakeNewForceDlg::PickRuler(int row)
{
    CPersonList candidates;
    for (int n = kNewOfficerFirstPerson; n < kNewOfficerFirstPerson + 100; ++n)
        if (IsNewForceRulerCandidate(GetPersonByIndex(n)))
            candidates.Add(GetPersonByIndex(n));
    CPersonData* chosen = nullptr;
    if (candidates.IsEmpty() || !SelectPerson(chosen, candidates, kRulerHover) || !chosen)
        return false;
    g_edited[row].ruler = chosen;
    ShowRow(row);
    return true;
}

bool CMakeNewForceDlg::PickCity(int row)
{
    CCityList candidates, chosen;
    for (int i = 0; i < kCityCount; ++i)
        if (IsFreeCityForNewForce(GetCityByIndex(i)))
            candidates.Add(GetCityByIndex(i));
    if (candidates.IsEmpty())
        return false;
    SortCitiesByListKey(candidates);
    bool picked = false;
    {
        // The inner block limits this object's life to the selection, so that it is gone before
        // the result is examined.
        CRegisteredOfficersOnDisplay shown;
        picked = SelectCities(chosen, candidates, 1, kCityHover, nullptr, kSingleChoice);
    }
    if (!picked || chosen.IsEmpty())
        return false;
    g_edited[row].city = DowncastGameObject<CCityData>(chosen.GetHead());
    ShowRow(row);
    return true;
}

void CMakeNewForceDlg::PressRuler(int row)
{
    // The row as it was serves twice: to restore the ruler when the choice is cancelled, and to
    // tell Apply which force must be dissolved.
    const NewForceRow before = g_edited[row];
    for (;;) {
        // After a cancelled city choice the loop comes back here with the new ruler still in the
        // row, so giving up now must put the old one back.
        if (!PickRuler(row)) {
            g_edited[row].ruler = before.ruler;
            ShowRow(row);
            return;
        }
        // A row without a city needs one; cancelling it offers the rulers again.
        if (g_edited[row].city || PickCity(row))
            break;
    }
    Apply(row, before);
}

void CMakeNewForceDlg::PressCity(int row)
{
    const NewForceRow before = g_edited[row];
    for (;;) {
        if (!PickCity(row)) {
            g_edited[row].city = before.city;
            ShowRow(row);
            return;
        }
        // The mirror of PressRuler: a row that already has a ruler is complete with the new city,
        // and otherwise cancelling the ruler choice offers the cities again.
        if (g_edited[row].ruler || PickRuler(row))
            break;
    }
    Apply(row, before);
}

void CMakeNewForceDlg::Apply(int row, const NewForceRow& before)
{
    if (g_edited[row] == before) {
        UpdateButtons();
        return;
    }
    LockUpdate();
    // The old force must go first. If only the ruler changed, the city still belongs to that
    // force, and founding the new one there would find it taken.
    Dissolve(before.ruler);
    Found(g_edited[row], m_forceSlot[row]);
    UnlockUpdate();
    UpdateButtons();
}

void CMakeNewForceDlg::Clear(int row)
{
    LockUpdate();
    // The ruler is read before the row is emptied, since he is the key by which the force is
    // dissolved. The row keeps its force slot, so a new pair can be founded there later.
    Dissolve(g_edited[row].ruler);
    g_edited[row] = {};
    ShowRow(row);
    UnlockUpdate();
    UpdateButtons();
}

void CMakeNewForceDlg::Close(int result)
{
    // With the flag down, the next opening reads its rows from the world again.
    g_prepared = false;
    Finish(result);
}

void CMakeNewForceDlg::BeforeClose()
{
    // The close button ends the screen too: the next opening prepares its rows afresh.
    g_prepared = false;
}

BOOL CMakeNewForceDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(wParam)));
    if (id < kFirstRulerButton || id > kCancelButton)
        return CStartupDlg::OnCommand(wParam, lParam);
    // A disabled button's command is swallowed here and does not reach the base class.
    if (!IsControlEnabled(id))
        return TRUE;
    if (id < kFirstCityButton)
        PressRuler(id - kFirstRulerButton);
    else if (id < kFirstClearButton)
        PressCity(id - kFirstCityButton);
    else if (id < kOkButton)
        Clear(id - kFirstClearButton);
    else if (id == kOkButton) {
        // The forces are already founded at this point; accepting only makes the edited rows the
        // ones to keep.
        for (int i = 0; i < kNewForceRows; ++i)
            g_committed[i] = g_edited[i];
        Close(kDone);
    } else
        OnCancel();
    return TRUE;
}

void CMakeNewForceDlg::OnCancel()
{
    LockUpdate();
    // Two passes are needed because rows may have exchanged their cities. If rows 0 and 1 swapped
    // X and Y, founding row 0 again at X would fail while row 1's edited force still held it.
    // Unchanged rows are skipped in both passes, so their forces are left alone.
    for (int i = 0; i < kNewForceRows; ++i) {
        if (g_edited[i] == g_committed[i])
            continue;
        Dissolve(g_edited[i].ruler);
    }
    // Found again only after every edited force is gone, so no slot or city is taken.
    for (int i = 0; i < kNewForceRows; ++i) {
        if (g_edited[i] == g_committed[i])
            continue;
        Found(g_committed[i], m_forceSlot[i]);
        g_edited[i] = g_committed[i];
    }
    UnlockUpdate();
    Close(kCancelled);
}

int RunNewForceMaking()
{
    CMakeNewForceDlg screen;
    screen.DoModal();
    return screen.GetResult();
}
