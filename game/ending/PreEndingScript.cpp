// The pre-ending script: one step per refresh, from the ruler's first
// speech through the choices of officers and reign and the four tableaux
// of either reign to the closing texts.
#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/draw/PictureCache.h"
#include "game/display/DisplayRequests.h"
#include "game/display/PersonDialogs.h"
#include "game/display/SceneDialogs.h"
#include "game/ending/PreEndingDlg.h"
#include "ui/message/MessageText.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

namespace {

constexpr int kExplanation = 8038;
// The offices: their lists' titles and the person parameters shown.
const char* const kOfficeTitles[CPreEndingDlg::kOfficeCount] = {"相國", "元帥", "都護", "繼承人"};
// The arrays have 9 entries for three offices and 8 for the heir; kOfficeLayouts repeats these
// counts by hand, so both must change together.
constexpr int kChancellorColumns[] = {27, 30, 106, 110, 162, 28, 29, 83, 11};
constexpr int kMarshalColumns[] = {27, 106, 110, 162, 28, 29, 30, 83, 11};
constexpr int kProtectorColumns[] = {27, 28, 106, 110, 162, 29, 30, 83, 11};
constexpr int kHeirColumns[] = {30, 27, 28, 29, 162, 83, 81, 11};
const PersonListLayout kOfficeLayouts[CPreEndingDlg::kOfficeCount] = {
    {kOfficeTitles[0], kChancellorColumns, 9},
    {kOfficeTitles[1], kMarshalColumns, 9},
    {kOfficeTitles[2], kProtectorColumns, 9},
    {kOfficeTitles[3], kHeirColumns, 8},
};
constexpr int kLeadershipParam = 27;
constexpr int kPoliticsParam = 30;

// An invalid officer counts as 0, so in the tableaux he lowers a sum or fails a threshold instead
// of being dereferenced.
int Ability(const CPersonData* person, int i)
{
    return IsGameObjectValid(person) ? person->GetAbility(i) : 0;
}

// The sum of one value (a getter of the city) over the valid cities of the list.
template <class Getter> int SumOverCities(std::initializer_list<int> cities, Getter value)
{
    int sum = 0;
    for (int i : cities)
        if (CCityData* city = GetCityByIndex(i); IsGameObjectValid(city))
            sum += std::invoke(value, *city);
    return sum;
}

bool OwnsCities(const CForceData* force, int a, int b)
{
    CCityData* first = GetCityByIndex(a);
    CCityData* second = GetCityByIndex(b);
    return IsGameObjectValid(first) && IsGameObjectValid(second) && first->IsOwnedByForce(force)
        && second->IsOwnedByForce(force);
}

// Slots 0 to 2 count and the heir in slot 3 does not. An invalid officer adds 0, so a sum of 600
// means 200 each from three valid ones.
int Proficiency(CPersonData* const* officers, int group)
{
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        if (IsGameObjectValid(officers[i]))
            sum += officers[i]->GetHeihouProficiency(group);
    return sum;
}

int Wholes(const CForceData* force, bool funds)
{
    return funds ? force->GetWholeFunds() : force->GetWholeProvisions();
}

} // namespace

// Runs the step for m_nState and leaves the number of the next one. States 0 to 3 settle the
// officers and the reign, 4 to 19 play conquest and 20 to 33 prosperity. Each tableau sets
// m_bTableauSucceeded, and the state after its page reads the flag to go on or to close the reign.
// States 36 to 41 show how the reign closes; m_nClosingKind then names the state, from 42 to 49,
// that gives the last text.
void CPreEndingDlg::RunScript()
{
    CForceData* f = m_pForce;
    CPersonData* r = m_pRuler;
    CPersonData* const* p = m_pOfficers;
    auto text = [](DWORD message, std::initializer_list<CGameData*> records) {
        const std::vector<CGameData*> list(records);
        return CString(GetMessageTextList(message, static_cast<int>(list.size()), list.data()));
    };
    auto textYear = [](DWORD message, int year, std::initializer_list<CGameData*> records) {
        const std::vector<CGameData*> list(records);
        const LONG numbers[5] = {year, 0, 0, 0, 0};
        return CString(
            GetMessageTextWithValuesList(nullptr, numbers, message, static_cast<int>(list.size()), list.data()));
    };
    auto fadeIn = [this](int next) {
        m_nFadeLevel = 0;
        m_nNextState = next;
        m_nState = kStateFadeIn;
    };
    auto waitAgain = [this](int next) {
        m_nNextState = next;
        m_nState = kStateWaitForPages;
    };

    switch (m_nState) {
    case 0:
        m_nState = 1;
        break;
    case 1:
        ShowRulerSpeech();
        break;
    case 2:
        // A refused line-up leaves the state at 2, so the next step asks for all the officers
        // again.
        if (ChooseOfficers())
            m_nState = 3;
        break;
    case 3: {
        const int reign = ChooseReign();
        Narrate(text(7593, {f}));
        m_nState = reign == 0 ? 4 : 20;
        break;
    }
    case 4:
        ClearLayers();
        ShowBackground(3000, 0, 0, 2);
        fadeIn(8);
        break;
    case 8: {
        m_background.m_blendMode = 0;
        static const PictureId kPictures[3] = {3004, 3005, 3006};
        static const POINT kAt[3] = {{512, 96}, {744, 144}, {80, 472}};
        static const int kResets[3] = {1024, 1024, 1024};
        static const int kLimits[3] = {-816, -264, -816};
        StartScrollLayers(kPictures, kAt, 128 * 256 + 2, kResets, kLimits, false);
        LockUpdate();
        m_pillars[0].SetPicture(3001);
        Add(&m_pillars[0], 0, 88, 4, kBarLayer);
        m_pillars[1].SetPicture(3002);
        Add(&m_pillars[1], 920, 88, 4, kBarLayer);
        UnlockUpdate();
        ShowBars(4, 3);
        Page(textYear(7594, m_nYear + 2, {r, f}), 9);
        break;
    }
    case 9:
        // ConquestTableau pages to m_nState + 1, so the state that judges the result must have the
        // next number: 9 and 10, 12 and 13, 15 and 16, 18 and 19.
        ConquestTableau(1);
        break;
    case 10:
        if (m_bTableauSucceeded) {
            ShowConquestPortraits(1);
            Page(textYear(7599, m_nYear + 6, {r, p[1], p[2]}), 11);
        } else {
            DecideClosing(47, 49);
        }
        break;
    case 11:
        waitAgain(12);
        break;
    case 12:
        ConquestTableau(2);
        break;
    case 13:
        if (m_bTableauSucceeded) {
            ShowConquestPortraits(2);
            Page(textYear(7603, m_nYear + 6, {f, p[0]}), 14);
        } else {
            DecideClosing(46, 48);
        }
        break;
    case 14:
        waitAgain(15);
        break;
    case 15:
        ConquestTableau(3);
        break;
    case 16:
        if (m_bTableauSucceeded) {
            ShowConquestPortraits(3);
            Page(textYear(7607, m_nYear + 10, {f, r}), 17);
        } else {
            DecideClosing(43, 48);
        }
        break;
    case 17:
        waitAgain(18);
        break;
    case 18:
        ConquestTableau(4);
        break;
    case 19:
        if (m_bTableauSucceeded)
            ShowConquestPortraits(4);
        // The fourth tableau has already stored closing kind 42 or 43, so both outcomes go to 36
        // without DecideClosing, and the succession is not tested.
        waitAgain(36);
        break;
    case 20: {
        static const PictureId kPictures[3] = {3007, 3008, 3009};
        static const POINT kAt[3] = {{0, 240}, {0, 384}, {0, 0}};
        static const int kResets[3] = {0, 0, 0};
        static const int kLimits[3] = {-1024, -1024, -1024};
        StartScrollLayers(kPictures, kAt, 64, kResets, kLimits, true);
        ShowBackground(3003, 0, 0, 2);
        fadeIn(21);
        break;
    }
    case 21:
        m_background.m_blendMode = 0;
        ShowBars(3, 3);
        Page(text(7611, {f, r}), 22);
        break;
    case 22:
        // ProsperityTableau names its follower itself, so the numbers need not be adjacent: 22
        // leads to 24, 25 to 27, 28 to 30 and 32 to 33.
        ProsperityTableau(1);
        break;
    case 24:
        if (m_bTableauSucceeded) {
            ShowProsperityPortrait(1);
            WaitHalfSeconds(5);
            Page(text(7616, {f, r}), 25);
        } else {
            DecideClosing(46, 49);
        }
        break;
    case 25:
        ProsperityTableau(2);
        break;
    case 27:
        if (m_bTableauSucceeded) {
            ShowProsperityPortrait(2);
            Page(textYear(7620, m_nYear + 5, {f}), 28);
        } else {
            DecideClosing(46, 48);
        }
        break;
    case 28:
        ProsperityTableau(3);
        break;
    case 30:
        if (m_bTableauSucceeded) {
            ShowProsperityPortrait(3);
            Page(text(7624, {f, p[0]}), 32);
        } else {
            DecideClosing(47, 49);
        }
        break;
    case 32:
        ProsperityTableau(4);
        break;
    case 33:
        if (m_bTableauSucceeded)
            ShowProsperityPortrait(4);
        m_nClosingKind = m_bTableauSucceeded ? 44 : 45;
        waitAgain(36);
        break;
    // 36 follows a worthy succession or a fourth tableau, 39 an unworthy succession. Both show the
    // same page and part again through m_nState + 1, to 37 or 40.
    case 36:
    case 39:
        // Both arrays are emptied before ClearLayers, so neither still refers to a layer once the
        // layers are cleared.
        for (CVisualObject*& layer : m_pScroll)
            layer = nullptr;
        for (CVisualObject*& layer : m_pScrollCopy)
            layer = nullptr;
        ClearTexts();
        ClearLayers();
        ShowFramedPicture(3035);
        Page(textYear(7628, m_nYear + 15, {r}), m_nState + 1);
        break;
    case 37:
        CloseReign(3048, 7629, 38);
        break;
    case 40: {
        // Both conditions are needed: politics 79 in a reign marked weak gives 7630, while
        // politics 80 gives 7631 even then. An invalid officer counts as politics 0.
        const bool weak = Ability(p[0], kAbilityPolitics) < 80 && m_bWeakReign;
        CloseReign(3049, weak ? 7630 : 7631, 41);
        break;
    }
    case 38:
    case 41:
        SlideBackground(m_nState == 38 ? 5 : 10);
        // The closing kind is itself a state number, so kind 44 continues at case 44; 51 or more
        // ends the script.
        m_nState = m_nClosingKind < 51 ? m_nClosingKind : kStateEnd;
        break;
    case 42:
    case 43:
    case 44:
    case 45:
    case 47:
        // Messages run in step with the states: 42 gives 7632, 45 gives 7635 and 47 gives 7637.
        // States 46 and 48 take 7636 and 7638, but those are given four records and so have their
        // own case.
        Narrate(text(7632 + (m_nState - 42), {f, r}));
        m_nState = kStateEnd;
        break;
    case 46:
    case 48:
        Narrate(text(m_nState == 46 ? 7636 : 7638, {f, r, p[3], p[0]}));
        m_nState = kStateEnd;
        break;
    case 49:
        for (CVisualObject*& layer : m_pScroll)
            layer = nullptr;
        for (CVisualObject*& layer : m_pScrollCopy)
            layer = nullptr;
        ClearTexts();
        ClearLayers();
        Narrate(textYear(7639, m_nYear + 18, {f, r}));
        m_nState = kStateEnd;
        break;
    default:
        break;
    }
}

// The message decides which records are sent and in what order. A new message number needs its own
// branch, or it gets the last list, which leaves out the force.
void CPreEndingDlg::CloseReign(PictureId background, DWORD message, int next)
{
    ClearLayers();
    ShowBackground(background, 0, -384, 0);
    ShowBars(4, 1);
    CForceData* f = m_pForce;
    CPersonData* r = m_pRuler;
    CPersonData* const* p = m_pOfficers;
    std::vector<CGameData*> records;
    if (message == 7629)
        records = {f, r, p[3], p[0]};
    else if (message == 7630)
        records = {f, r, p[0]};
    else
        records = {r, p[3], p[0]};
    Page(CString(GetMessageTextList(message, static_cast<int>(records.size()), records.data())), next);
}

// Closes a reign after one of its first three tableaux has failed. The kind is only stored, for
// state 38 or 41 to enter later; m_nState picks what comes first, 36 for a worthy succession and
// 39 otherwise. State 10, for example, passes 47 and 49.
void CPreEndingDlg::DecideClosing(int worthyKind, int otherKind)
{
    // The first tableau of either reign fails on this same count. The state is set directly here,
    // so m_nClosingKind stays as it was and the succession is not tested.
    if (m_nOfficerCount < 5) {
        m_nState = kLastClosingKind;
        return;
    }
    if (IsWorthySuccession(m_pRuler, m_pOfficers[0], m_pOfficers[3])) {
        m_nClosingKind = worthyKind;
        m_nState = 36;
    } else {
        m_nClosingKind = otherKind;
        m_nState = 39;
    }
}

// Fills slots 0 to 3, one list at a time. Each person picked leaves the candidates, so nobody
// holds two offices and the loop ends only with four different persons. Returns false if the
// player turns the finished line-up down.
bool CPreEndingDlg::ChooseOfficers()
{
    CPersonList candidates;
    m_pForce->CollectOfficers(candidates);
    candidates.Remove(m_pRuler);
    // A refused line-up brings the script back here, so the choices of the earlier round are
    // dropped first.
    for (CPersonData*& officer : m_pOfficers)
        officer = nullptr;
    // The header has no increment: i goes up after a valid pick and down after a cancel, so
    // cancelling in slot 2 reopens slot 1.
    for (int i = 0; i < kOfficeCount;) {
        candidates.SortByParam(i == kOfficeCount - 1 ? kPoliticsParam : kLeadershipParam, 0);
        Narrate(GetMessageText(7580 + static_cast<DWORD>(i)));
        CPersonList chosen;
        const int end = GetPersonDialogs().RunPersonListDlg(candidates, 1, kExplanation, chosen, &kOfficeLayouts[i]);
        CPersonData* person = end == kPersonDialogChosen ? DowncastGameObject<CPersonData>(chosen.GetHead()) : nullptr;
        // A person outside the candidates is handled like a cancel. In slot 0 there is nothing to
        // take back, so the same list opens again.
        if (!person || !candidates.Contains(person)) {
            // Cancelled: the previous choice comes back at the head of its list.
            if (i > 0) {
                --i;
                candidates.AddHead(m_pOfficers[i]);
                m_pOfficers[i] = nullptr;
            }
            continue;
        }
        m_pOfficers[i] = person;
        candidates.Remove(person);
        ++i;
    }
    CForceData* f = m_pForce;
    CPersonData* r = m_pRuler;
    CPersonData* const* p = m_pOfficers;
    if (!AskYesNo(GetMessageText(7584, 4, p[0], p[1], p[2], p[3])))
        return false;
    Say(r, GetMessageText(7585, 5, f, r, p[0], p[1], p[2]));
    Say(p[0], GetMessageText(7586, 3, p[0], r, f));
    Say(p[1], GetMessageText(7587, 2, p[1], r));
    Say(p[2], GetMessageText(7588, 3, p[2], r, f));
    Say(r, GetMessageText(7589, 3, r, p[3], f));
    Say(p[3], GetMessageText(7590, 3, p[3], r, f));
    return true;
}

// Returns 0 or 1 and nothing else: any other list result, or a no to the confirmation, starts the
// question again.
int CPreEndingDlg::ChooseReign()
{
    static const LPCSTR kReigns[2] = {"稱霸大陸型", "繁榮國內型"};
    for (;;) {
        const CString prompt(GetMessageText(7591, 1, m_pForce));
        const int reign = GetSceneDialogs().ShowSelectList(kReigns, 2, prompt);
        if (reign != 0 && reign != 1)
            continue;
        if (AskYesNo(GetMessageText(reign == 0 ? 7592 : 7640)))
            return reign;
    }
}

// Judges tableau n, then shows its picture and page. The success flag is cleared first, so the
// branches need only raise it, and it must last until the state after the page has read it. Any n
// other than 1 to 3 is judged as the fourth.
void CPreEndingDlg::ConquestTableau(int n)
{
    CForceData* f = m_pForce;
    CPersonData* r = m_pRuler;
    CPersonData* const* p = m_pOfficers;
    m_bTableauSucceeded = 0;
    PictureId caption = 3033;
    CString page;
    // Only raises the mark: a later tableau that succeeds does not lower it before state 40 reads
    // it.
    auto weak = [this] { m_bWeakReign = 1; };
    switch (n) {
    case 1: {
        // The wounded count in full: 250000 troops and 50000 wounded make 300000, the least that
        // passes.
        const int strength = f->GetTotalWounded() + f->GetTotalTroops();
        if (m_nOfficerCount <= 4) {
            page = GetMessageText(7596, 1, f);
            weak();
        } else if (strength <= 299999) {
            page = GetMessageText(7597, 2, f, r);
            weak();
        } else if (Ability(p[1], kAbilityLeadership) + Ability(p[2], kAbilityLeadership) > 149) {
            // Needs a joint leadership of at least 150: 80 and 70 pass, 80 and 69 do not.
            m_bTableauSucceeded = 1;
            caption = 3022;
            const LONG year[5] = {m_nYear + 3, 0, 0, 0, 0};
            page = GetMessageTextWithValues(nullptr, year, 7595, 3, f, p[1], p[2]);
        } else {
            page = GetMessageText(7598, 4, f, p[1], p[2], r);
            weak();
        }
        break;
    }
    case 2:
        // The four cities need 2000 together, 500 on average, and an invalid city adds nothing.
        // War is tested only after that and must be 90 or more.
        if (SumOverCities({17, 18, 20, 19}, &CCityData::GetPopularSupport) <= 1999) {
            caption = 3034;
            page = GetMessageText(7601, 2, f, p[2]);
        } else if (Ability(p[2], kAbilityWar) > 89) {
            m_bTableauSucceeded = 1;
            caption = 3023;
            page = GetMessageText(7600, 2, f, p[2]);
        } else {
            const LONG year[5] = {m_nYear, 0, 0, 0, 0};
            page = GetMessageTextWithValues(nullptr, year, 7602, 4, f, p[2], p[2], p[2]);
        }
        break;
    case 3:
        if (OwnsCities(f, 48, 49)) {
            m_bTableauSucceeded = 1;
        } else {
            // Without both cities the force needs commerce of 2500 over these six and a joint
            // proficiency of 1200 in group 4. The text tells which test failed: 7605 for commerce,
            // 7606 for proficiency.
            const bool trade = SumOverCities({24, 25, 44, 43, 42, 23}, &CCityData::GetCommerce) > 2499;
            if (trade && Proficiency(p, 4) > 1199)
                m_bTableauSucceeded = 1;
            else
                page = GetMessageText(trade ? 7606 : 7605, 1, f);
        }
        if (m_bTableauSucceeded) {
            caption = 3024;
            page = GetMessageText(7604, 1, f);
        } else {
            caption = 3025;
        }
        break;
    default: {
        // Adds up the results for the first three officers, each with a fresh list; 60 is the
        // least that succeeds, such as 20 each.
        int usable = 0;
        for (int i = 0; i < 3; ++i) {
            if (!IsGameObjectValid(p[i]))
                continue;
            CHeihouList list;
            usable += p[i]->GetUsableHeihouList(list);
        }
        caption = 3034;
        // Tested first, so a marked force rules out success however high the sum is. Each branch
        // stores the closing kind, because state 19 does not choose one.
        if (CountMarkedForces() != 0) {
            page = GetMessageText(7609, 2, f, r);
            m_nClosingKind = 43;
        } else if (usable > 59) {
            m_bTableauSucceeded = 1;
            caption = 3026;
            page = GetMessageText(7608, 2, f, r);
            m_nClosingKind = 42;
        } else {
            page = GetMessageText(7610, 2, f, r);
            m_nClosingKind = 43;
        }
        break;
    }
    }
    ShowFramedPicture(caption);
    Page(page, m_nState + 1);
}

// Works like ConquestTableau, but each case names the follower in next. Failures in the first and
// third tableaux mark the reign as weak; those in the second and fourth leave the mark alone.
void CPreEndingDlg::ProsperityTableau(int n)
{
    CForceData* f = m_pForce;
    CPersonData* r = m_pRuler;
    CPersonData* const* p = m_pOfficers;
    m_bTableauSucceeded = 0;
    PictureId caption = 3029;
    CString page;
    int next = 0;
    switch (n) {
    case 1: {
        next = 24;
        // Success needs durability of 1500 over the five cities and a joint proficiency of 600 in
        // group 6. With 1600 and 500 the text is 7615; with 1400 it is 7614, whatever the
        // proficiency.
        const int durability = SumOverCities({1, 0, 18, 25, 43}, &CCityData::GetDurability);
        if (m_nOfficerCount < 5) {
            page = GetMessageText(7613, 1, f);
            m_bWeakReign = 1;
        } else if (durability > 1499 && Proficiency(p, 6) > 599) {
            m_bTableauSucceeded = 1;
            caption = 3027;
            page = GetMessageText(7612, 2, f, p[0]);
        } else if (durability > 1499) {
            page = GetMessageText(7615, 1, f);
            m_bWeakReign = 1;
        } else {
            page = GetMessageText(7614, 2, f, r);
            caption = static_cast<PictureId>(GetNarrationStill(25));
            m_bWeakReign = 1;
        }
        break;
    }
    case 2:
        next = 27;
        // Prestige must reach 950 before the ruler's distance to the first officer is looked at;
        // there 15 passes and 16 does not.
        if (f->GetPrestige() <= 949) {
            page = GetMessageText(7618);
        } else if (IsGameObjectValid(r) && r->GetCompatibilityDistance(p[0]) < 16) {
            m_bTableauSucceeded = 1;
            caption = 3028;
            page = GetMessageText(7617);
        } else {
            caption = 3036;
            page = GetMessageText(7619, 3, f, r, p[0]);
        }
        break;
    case 3:
        next = 30;
        caption = 3033;
        // Owning both cities is enough by itself. Otherwise funds of 300000 and provisions of
        // 750000 are needed, and then a joint leadership of 240 from three officers, such as 80
        // each.
        if (OwnsCities(f, 46, 47)) {
            m_bTableauSucceeded = 1;
        } else if (Wholes(f, true) < 300000 || Wholes(f, false) < 750000) {
            page = GetMessageText(7622, 2, f, r);
            m_bWeakReign = 1;
        } else if (Ability(p[0], kAbilityLeadership) + Ability(p[1], kAbilityLeadership)
                + Ability(p[2], kAbilityLeadership)
            > 239) {
            m_bTableauSucceeded = 1;
        } else {
            page = GetMessageText(7623, 4, f, r, p[1], p[2]);
            m_bWeakReign = 1;
        }
        if (m_bTableauSucceeded) {
            page = GetMessageText(7621, 4, f, p[0], p[1], p[2]);
            caption = 3030;
        }
        break;
    default:
        next = 33;
        caption = 3032;
        // Support of 4000 over five cities is 800 on average; after that the force needs at least
        // 15 items.
        if (SumOverCities({15, 29, 16, 40, 23}, &CCityData::GetPopularSupport) <= 3999) {
            page = GetMessageText(7626, 1, f);
        } else if (CountForceItems(f) > 14) {
            m_bTableauSucceeded = 1;
            caption = 3031;
            page = GetMessageText(7625, 1, f);
        } else {
            page = GetMessageText(7627, 2, f, r);
        }
        break;
    }
    ShowFramedPicture(caption);
    Page(page, next);
}
