/*
 * Sends each request either into the main map view's queue or to an immediate dialog, map change
 * or sound change. QueueTarget makes that choice afresh on each call, and a null answer means the
 * immediate form or, for requests that have none, nothing at all. The display pointer and the
 * queued flag are shared by all of these functions. At the end, adapter objects turn the requests
 * of the world's rules into composed texts and pass them to the same functions, once
 * InstallDisplayRequests has registered them.
 */
#include "game/display/DisplayRequests.h"

#include "framework/view/VOWindow.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/display/DisplayDialogs.h"
#include "game/display/MainMapDisplay.h"
#include "game/ending/OfficerSpeech.h"
#include "game/task/GameScenes.h"
#include "ui/message/MessageText.h"
#include "world/lists/GameDataList.h"
#include "world/lists/UnitList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/DisplayRequests.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/SquareData.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"

namespace {

int g_queuedDisplay = 0;
IMainMapDisplay* g_mainMap = nullptr;

// The main map view and its display when requests are to be queued there.
CVOWindow* QueueTarget()
{
    // A non-null answer also proves that g_mainMap is set, which is why callers use that pointer
    // without testing it.
    return g_queuedDisplay ? FindMainMapView() : nullptr;
}

// The force colour of a colouring object that belongs to a player force.
int LogColour(CGameData* colouring)
{
    // The answer -1 stands for no player colour: the object is invalid, belongs to no player
    // force, or has no force record.
    if (!IsGameObjectValid(colouring) || !colouring->IsPlayerForce())
        return -1;
    CForceData* force = colouring->GetForce();
    return force ? force->GetColor() : -1;
}

CSoundManager* SoundManager()
{
    // Without an application there is no sound manager, and the sound requests then do nothing.
    CVornApp* app = GetGameApp();
    return app ? &app->GetSoundManager() : nullptr;
}

} // namespace

int SetQueuedDisplay(int value)
{
    const int previous = g_queuedDisplay;
    // Other values leave the flag alone but still get the current one back. With the flag at 1, a
    // CQueuedDisplayScope of 0 receives 1 here, stores 0, and puts the 1 back when it ends.
    if (value == 0 || value == 1)
        g_queuedDisplay = value;
    return previous;
}

int GetQueuedDisplay()
{
    return g_queuedDisplay;
}

IMainMapDisplay* SetMainMapDisplay(IMainMapDisplay* display)
{
    // The display is not owned. Installing null makes FindMainMapView answer null, so narrations
    // and speech come as dialogs and requests that need the map are dropped.
    IMainMapDisplay* previous = g_mainMap;
    g_mainMap = display;
    return previous;
}

IMainMapDisplay* GetMainMapDisplay()
{
    return g_mainMap;
}

CVOWindow* FindMainMapView()
{
    // This test protects every use of g_mainMap behind a found view; without it, those calls could
    // go through a null pointer.
    if (!g_mainMap)
        return nullptr;
    const CRuntimeClass* mapClass = GetGameScenes().GetMainmapViewClass();
    CVornApp* app = GetGameApp();
    auto* doc = app ? DynamicDowncast<CVornDoc>(app->GetGameDoc()) : nullptr;
    CVOWindow* view = doc ? doc->FindView(CGameDoc::kMainViewId) : nullptr;
    // A view under the right id is not enough. It must be of the map class named by the scenes, or
    // derived from it, because the callers hand it to the map display as the main map view.
    return mapClass && view && view->IsKindOf(mapClass) ? view : nullptr;
}

// --- message boxes ---------------------------------------------------------

int ShowMessageBox(LPCSTR text)
{
    return AfxMessageBox(text, MB_OK);
}

bool AskYesNo(LPCSTR text)
{
    // Anything but IDYES counts as no, including the 0 that AfxMessageBox answers when it cannot
    // show the box.
    return AfxMessageBox(text, MB_YESNO) == IDYES;
}

bool GameAskYesNo(LPCSTR text, int style)
{
    CVornApp* app = GetGameApp();
    // The style travels as the third argument, apart from the MB_ flags, on both paths. The
    // framework's function serves when there is no application object.
    if (app)
        return app->DoMessageBox(text, MB_YESNO, static_cast<UINT>(style)) == IDYES;
    return AfxMessageBox(text, MB_YESNO, static_cast<UINT>(style)) == IDYES;
}

// --- queued or at once ------------------------------------------------------

void ShowNarration(LPCSTR text, int sound, int music)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueNarration(view, text, sound, music);
        return;
    }
    GetDisplayDialogs().RunNarration(text, sound, music);
}

int ShowOfficerMessage(LPCSTR text, CPersonData* officer, int sound, int namePlate, int showForce)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueOfficerMessage(view, text, officer, sound, namePlate, showForce);
        // Queueing returns before the message has been shown, so there is no end code to give and
        // 0 takes its place. Callers that need the real code must run with the flag off.
        return 0;
    }
    return GetDisplayDialogs().RunOfficerMessage(officer, text, sound, namePlate, showForce);
}

void ShowSpeechByName(LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueSpeechByName(view, speaker, face, text, sound, namePlate, secondName);
        return;
    }
    GetDisplayDialogs().RunSpeechByName(speaker, face, text, sound, namePlate, secondName);
}

void ShowStillNarration(int picture, int kind, LPCSTR text, int sound, int music)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueStillNarration(view, picture, kind, text, sound, music);
        return;
    }
    GetDisplayDialogs().RunStillNarration(picture, kind, text, sound, music);
}

void PlayMusicQueued(int movie, BOOL firstTime)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueMovie(view, movie, firstTime);
        return;
    }
    GetGameConfig().PlayMusicAndUnlockAuto(movie, firstTime);
}

void CenterMapOnSquare(CSquarePos square, BOOL refresh)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueCentre(view, square, refresh);
        return;
    }
    // QueueTarget is null both when the flag is off and when there is no map view. This second
    // lookup tells the two apart: with the flag off the map moves at once, and without a map
    // nothing happens.
    if (CVOWindow* view = FindMainMapView())
        g_mainMap->CenterOnSquare(view, square, refresh);
}

void HideObjectDisplay(CGameData* object)
{
    // Validity comes first because the kind is read through the pointer next.
    if (!IsGameObjectValid(object))
        return;
    auto* unit = object->GetKind() == kGameDataUnit ? DowncastGameObject<CUnitData>(object) : nullptr;
    // The building cast is tried only when no unit was found, so at most one of the two pointers
    // is set. The else branches below rely on this: past the next test, no unit means that there
    // is a building.
    auto* building = unit ? nullptr : DowncastGameObject<CChiikiBuildingData>(object);
    if (!unit && !building)
        return;
    if (CVOWindow* view = QueueTarget()) {
        if (unit)
            g_mainMap->QueueHideUnit(view, unit);
        else
            g_mainMap->QueueHideBuilding(view, building);
        return;
    }
    if (CVOWindow* view = FindMainMapView()) {
        if (unit)
            g_mainMap->RemoveUnit(view, unit);
        else
            g_mainMap->RemoveFacility(view, building);
    }
}

void RefreshObjectDisplay(CGameData* object)
{
    if (!IsGameObjectValid(object))
        return;
    // The selection is the same as in HideObjectDisplay, so objects that are neither unit nor
    // building are ignored here too. Keep both in step when another kind becomes displayable.
    auto* unit = object->GetKind() == kGameDataUnit ? DowncastGameObject<CUnitData>(object) : nullptr;
    auto* building = unit ? nullptr : DowncastGameObject<CChiikiBuildingData>(object);
    if (!unit && !building)
        return;
    if (CVOWindow* view = QueueTarget()) {
        if (unit)
            g_mainMap->QueueUnitSnapshot(view, unit);
        else
            g_mainMap->QueueBuildingSnapshot(view, building);
        return;
    }
    if (CVOWindow* view = FindMainMapView()) {
        if (unit)
            g_mainMap->RefreshUnit(view, unit);
        else
            g_mainMap->RefreshObject(view, building);
    }
}

void RebuildMainPanelMap()
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueuePanelMapRebuild(view);
        return;
    }
    if (CVOWindow* view = FindMainMapView())
        g_mainMap->RebuildOverviewMap(view);
}

void MarkMapPoint(CSquarePos square)
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueMapPoint(view, square);
        return;
    }
    if (CVOWindow* view = FindMainMapView())
        g_mainMap->MarkOverviewPoint(view, square);
}

void SuspendSound()
{
    if (CVOWindow* view = QueueTarget()) {
        // TRUE queues the suspension and FALSE in ResumeSound its end, so a pair made under one
        // flag value stays in one form. If the flag changes between the two calls, one is queued
        // while the other acts at once.
        g_mainMap->QueueSoundSuspension(view, TRUE);
        return;
    }
    if (CSoundManager* sound = SoundManager())
        sound->SaveAll(TRUE);
}

void ResumeSound()
{
    if (CVOWindow* view = QueueTarget()) {
        g_mainMap->QueueSoundSuspension(view, FALSE);
        return;
    }
    if (CSoundManager* sound = SoundManager())
        sound->RestoreAll();
}

// --- one form only -------------------------------------------------------------

int AddMapLog(LPCSTR text, int level, CGameData* positioned, CGameData* colouring)
{
    // The lookup goes straight to FindMainMapView instead of QueueTarget, so a log line is queued
    // even while the flag is 0. QueueMissionList does the same.
    CVOWindow* view = FindMainMapView();
    if (!view || !IsGameObjectValid(positioned))
        return 0;
    // The colour is worked out now and passed as a number, so a later change of the object's force
    // does not alter this argument.
    g_mainMap->QueueMapLog(view, text, level, positioned, LogColour(colouring));
    return 1;
}

int AddMapLogIfQueued(LPCSTR text, int level, CGameData* positioned, CGameData* colouring)
{
    return g_queuedDisplay == 1 ? AddMapLog(text, level, positioned, colouring) : 0;
}

void QueueMissionList(CUnitList& units)
{
    if (CVOWindow* view = FindMainMapView())
        g_mainMap->QueueMissionList(view, units);
}

void QueueMapMessage(LPCSTR text, CPersonData* speaker, CGameData* anchor, int a5, int a6, int a7)
{
    // There is no immediate form: outside queued display the message is dropped.
    // ShowMapMessageOrSpeech is the call that offers a speech instead.
    if (CVOWindow* view = QueueTarget())
        g_mainMap->QueueMapMessage(view, text, speaker, anchor, a5, a6, a7);
}

void QueueTacticEffect(CGameData* object, CVornDataList& targets, int effect)
{
    // An empty target list ends the request before any view is looked up.
    if (targets.GetCount() <= 0)
        return;
    if (CVOWindow* view = QueueTarget())
        g_mainMap->QueueTacticEffect(view, object, targets, effect);
}

void QueueUnitEncounter(CGameData* unit, CGameData* other)
{
    if (!IsGameObjectValid(unit) || !IsGameObjectValid(other))
        return;
    if (CVOWindow* view = QueueTarget())
        g_mainMap->QueueUnitEncounter(view, unit, other);
}

// --- two texts -------------------------------------------------------------------

void ShowMapMessageOrSpeech(
    LPCSTR speech, CPersonData* speaker, LPCSTR bubble, CGameData* anchor, int a5, int a6, int a7, int a8, int a9)
{
    // The speech branch ignores a5 and a6, while a7 is used by both: it goes to the bubble as its
    // last value and to ShowOfficerMessage as the sound, followed by a8 as namePlate and a9 as
    // showForce.
    if (QueueTarget())
        QueueMapMessage(bubble, speaker, anchor, a5, a6, a7);
    else
        ShowOfficerMessage(speech, speaker, a7, a8, a9);
}

void ShowLogOrSpeech(LPCSTR speech, CPersonData* officer, LPCSTR log, int level, CGameData* positioned,
    CGameData* colouring, int sound, int namePlate, int flag)
{
    // The choice depends on the queue target alone. If AddMapLog then refuses an invalid
    // positioned object, nothing is shown; the speech does not step in.
    if (QueueTarget())
        AddMapLog(log, level, positioned, colouring);
    else
        ShowOfficerMessage(speech, officer, sound, namePlate, flag);
}

void ShowLogOrNarration(
    LPCSTR narration, LPCSTR log, int level, CGameData* positioned, CGameData* colouring, int sound, int music)
{
    if (QueueTarget())
        AddMapLog(log, level, positioned, colouring);
    else
        ShowNarration(narration, sound, music);
}

void PrepareCityCaptureDisplay()
{
    // The flag plays no part in this pair: a main map view that exists gets both calls in queued
    // and immediate display alike.
    if (CVOWindow* view = FindMainMapView())
        g_mainMap->PrepareCityCaptureDisplay(view);
}

void EndCityCaptureDisplay()
{
    if (CVOWindow* view = FindMainMapView())
        g_mainMap->EndCityCaptureDisplay(view);
}

void QueueRulerMarkerRecord(CPersonData* ruler)
{
    if (CVOWindow* view = QueueTarget())
        g_mainMap->QueueRulerMarker(view, ruler);
}

// --- narrations over a picture ------------------------------------------------------

void ShowPortraitNarration(int picture, LPCSTR text, int sound, int music)
{
    // The four wrappers differ only in the kind, which decides how the picture number is read.
    // Picture 5 is still 177 for kind 3 (172 + 5), but a portrait for kind 0.
    ShowStillNarration(picture, 0, text, sound, music);
}

void ShowFaceNarration(int picture, LPCSTR text, int sound, int music)
{
    ShowStillNarration(picture, 1, text, sound, music);
}

void ShowListedPictureNarration(int picture, LPCSTR text, int sound, int music)
{
    ShowStillNarration(picture, 2, text, sound, music);
}

void ShowStillPictureNarration(int picture, LPCSTR text, int sound, int music)
{
    ShowStillNarration(picture, 3, text, sound, music);
}

// --- through the application object ------------------------------------------------------

void GameShowNarration(LPCSTR text, int sound, int music)
{
    ShowNarration(text, sound, music);
}

int GameShowOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce)
{
    // The first two arguments change places: this function takes the officer first,
    // ShowOfficerMessage the text.
    return ShowOfficerMessage(text, officer, sound, namePlate, showForce);
}

int GameAddMapLog(LPCSTR text, int level, CGameData* positioned, CGameData* colouring)
{
    return AddMapLog(text, level, positioned, colouring);
}

void GameQueueMissionList(CUnitList& units)
{
    QueueMissionList(units);
}

// --- the answers of the layers below ----------------------------------------------------------

CString ComposeDisplayText(const DisplayText& text)
{
    // A prepared text is returned untouched, so its values are not filled in a second time.
    if (text.isComposed)
        return text.composed;
    if (text.IsEmpty())
        return CString();
    // A list that was not supplied is passed as null instead of its unset array. The result is
    // copied into a CString at once, so composing a second text for the same request cannot
    // overwrite the first.
    return CString(GetMessageTextWithValuesList(text.hasTexts ? text.texts : nullptr,
        text.hasNumbers ? text.numbers : nullptr, text.number, text.count, text.objects));
}

namespace {

CSquarePos SquarePosition(CSquareData* square)
{
    // A missing square becomes (-1, -1) and is still passed on, so the centring and marking
    // requests are made even for a null square.
    if (!square)
        return CSquarePos(-1, -1);
    return CSquarePos(square->GetPosition());
}

// What the world's rules ask to be shown, composed and handed to the
// requests above.
class CWorldDisplay : public IDisplayRequests {
public:
    DisplayText PrepareText(const DisplayText& text) override
    {
        // The caller's text stays as it was; the copy carries the finished string. Later calls to
        // ComposeDisplayText on the copy return that string, even if the records behind it have
        // changed since.
        DisplayText prepared = text;
        prepared.composed = ComposeDisplayText(text);
        prepared.isComposed = true;
        return prepared;
    }
    // The leading :: is needed in these methods because the member of the same name hides the free
    // function. The composed CString is a temporary that lives until the call returns, so the text
    // pointer is good only that long.
    void ShowNarration(const DisplayText& text, int sound, int music) override
    {
        ::ShowNarration(ComposeDisplayText(text), sound, music);
    }
    void ShowStillNarration(int picture, int kind, const DisplayText& text, int sound, int music) override
    {
        ::ShowStillNarration(picture, kind, ComposeDisplayText(text), sound, music);
    }
    void ShowOfficerMessage(
        const DisplayText& text, CPersonData* officer, int sound, int namePlate, int showForce) override
    {
        ::ShowOfficerMessage(ComposeDisplayText(text), officer, sound, namePlate, showForce);
    }
    // Both texts are composed before the choice is made, although at most one of them is shown.
    void ShowLogOrNarration(const DisplayText& narration, const DisplayText& log, int level, CGameData* positioned,
        CGameData* colouring, int sound, int music) override
    {
        ::ShowLogOrNarration(ComposeDisplayText(narration), ComposeDisplayText(log), level, positioned, colouring, sound, music);
    }
    void ShowLogOrSpeech(const DisplayText& speech, CPersonData* officer, const DisplayText& log, int level,
        CGameData* positioned, CGameData* colouring, int sound, int namePlate, int flag) override
    {
        ::ShowLogOrSpeech(ComposeDisplayText(speech), officer, ComposeDisplayText(log), level, positioned, colouring, sound, namePlate, flag);
    }
    void ShowMapMessageOrSpeech(const DisplayText& speech, CPersonData* speaker, const DisplayText& bubble,
        CGameData* anchor, int a5, int a6, int a7, int a8, int a9) override
    {
        ::ShowMapMessageOrSpeech(ComposeDisplayText(speech), speaker, ComposeDisplayText(bubble), anchor, a5, a6, a7, a8, a9);
    }
    void QueueMapMessage(
        const DisplayText& bubble, CPersonData* speaker, CGameData* anchor, int a5, int a6, int a7) override
    {
        // The free function would drop the message anyway; testing here first saves composing a
        // text that nobody will see.
        if (QueueTarget())
            ::QueueMapMessage(ComposeDisplayText(bubble), speaker, anchor, a5, a6, a7);
    }
    int AddMapLog(const DisplayText& text, int level, CGameData* positioned, CGameData* colouring) override
    {
        // These are the same conditions that the free AddMapLog tests, checked early so that a
        // refused line is not composed.
        if (!FindMainMapView() || !IsGameObjectValid(positioned))
            return 0;
        return ::AddMapLog(ComposeDisplayText(text), level, positioned, colouring);
    }
    int AddMapLogIfQueued(const DisplayText& text, int level, CGameData* positioned, CGameData* colouring) override
    {
        // Without the :: this calls the member above, which takes the uncomposed text.
        return g_queuedDisplay == 1 ? AddMapLog(text, level, positioned, colouring) : 0;
    }
    // The rules' music requests pass FALSE as the first-time flag in both the queued and the
    // immediate form.
    void PlayMusicQueued(int track) override { ::PlayMusicQueued(track, FALSE); }
    void CenterMapOnSquare(CSquareData* square, int refresh) override
    {
        ::CenterMapOnSquare(SquarePosition(square), refresh);
    }
    void MarkMapPoint(CSquareData* square) override { ::MarkMapPoint(SquarePosition(square)); }
    void QueueUnitEncounter(CGameData* unit, CGameData* other) override { ::QueueUnitEncounter(unit, other); }
    void PrepareCityCaptureDisplay() override { ::PrepareCityCaptureDisplay(); }
    void EndCityCaptureDisplay() override { ::EndCityCaptureDisplay(); }
    void QueueRulerMarkerRecord(CPersonData* ruler) override { ::QueueRulerMarkerRecord(ruler); }
};

// The yes/no question of the rules; the other dialogs stay those installed
// before (the headless answers until their dialogs exist).
class CRuleQuestions : public CChainedRuleDialogs {
public:
    // The question needs its answer at once, so it opens a message box whatever the queued flag
    // says.
    bool AskYesNo(const DisplayText& question) override { return ::AskYesNo(ComposeDisplayText(question)); }
};

class COfficerSpeechRequest : public IOfficerSpeech {
public:
    int ShowOfficerMessage(const char* text, CPersonData* officer, int sound, int namePlate, int showForce) override
    {
        return ::ShowOfficerMessage(text, officer, sound, namePlate, showForce);
    }
};

// These objects last as long as the program, so the pointers registered below stay valid, and
// their addresses let WithdrawDisplayRequests recognise its own registrations.
CWorldDisplay g_worldDisplay;
CRuleQuestions g_ruleQuestions;
COfficerSpeechRequest g_officerSpeech;

} // namespace

void InstallDisplayRequests()
{
    SetDisplayRequests(&g_worldDisplay);
    g_ruleQuestions.Install();
    SetOfficerSpeech(&g_officerSpeech);
}

void WithdrawDisplayRequests()
{
    // The registration is cleared only while it is still this one, so an object installed later by
    // someone else stays in place. The officer speech below follows the same rule.
    if (&GetDisplayRequests() == &g_worldDisplay)
        SetDisplayRequests(nullptr);
    g_ruleQuestions.Withdraw();
    if (GetOfficerSpeech() == &g_officerSpeech)
        SetOfficerSpeech(nullptr);
}
