// A display that records every request the world's rules make, and dialogs
// that answer from scripts: both install themselves for their lifetime.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "world/records/DisplayRequests.h"
#include "world/records/GuidanceNotices.h"
#include "world/records/RuleDialogs.h"
#include "world/records/TrialStoryNotifications.h"

struct DisplayRecord {
    std::string kind; // "narration", "still", "speech", "log-or-narration", "log", ...
    DWORD number = 0; // the first text
    DWORD second = 0; // the second text of a pair (0 without)
    std::vector<CGameData*> objects; // of the first text
    std::vector<LONG> numbers;
    // The text values of the first text (empty slots as empty texts).
    std::vector<std::string> texts;
    // The picture of a still narration (-1 for other requests).
    int picture = -1;
    // The sound and music of a narration, the track of a music request (-1
    // for other requests).
    int sound = -1;
    int music = -1;
    // The officer who speaks (null for other requests).
    CPersonData* speaker = nullptr;
    // A speech's name-plate and show-force flags (-1 for other requests).
    int namePlate = -1;
    int showForce = -1;
};

class RecordingDisplay : public IDisplayRequests {
public:
    RecordingDisplay();
    ~RecordingDisplay() override;
    RecordingDisplay(const RecordingDisplay&) = delete;
    RecordingDisplay& operator=(const RecordingDisplay&) = delete;

    std::vector<DisplayRecord> records;
    // When set, AddMapLogIfQueued adds its record (queued display on).
    bool queued = true;

    // Whether some request carries the message number as its first or
    // second text; the number of such requests.
    bool Has(DWORD number) const { return Count(number) > 0; }
    int Count(DWORD number) const;
    // The first request carrying the number; null when none.
    const DisplayRecord* Find(DWORD number) const;
    void Clear() { records.clear(); }

    void ShowNarration(const DisplayText& text, int sound, int music) override;
    void ShowStillNarration(int picture, int pictureKind, const DisplayText& text, int sound, int music) override;
    void ShowOfficerMessage(
        const DisplayText& text, CPersonData* officer, int sound, int namePlate, int showForce) override;
    void ShowLogOrNarration(const DisplayText& narration, const DisplayText& log, int level, CGameData* positioned,
        CGameData* colouring, int sound, int music) override;
    void ShowLogOrSpeech(const DisplayText& speech, CPersonData* officer, const DisplayText& log, int level,
        CGameData* positioned, CGameData* colouring, int sound, int namePlate, int flag) override;
    void ShowMapMessageOrSpeech(const DisplayText& speech, CPersonData* speaker, const DisplayText& bubble,
        CGameData* anchor, int a5, int a6, int a7, int a8, int a9) override;
    void QueueMapMessage(
        const DisplayText& bubble, CPersonData* speaker, CGameData* anchor, int a5, int a6, int a7) override;
    int AddMapLog(const DisplayText& text, int level, CGameData* positioned, CGameData* colouring) override;
    int AddMapLogIfQueued(const DisplayText& text, int level, CGameData* positioned, CGameData* colouring) override;
    // Recorded as "music" with the track as its music.
    void PlayMusicQueued(int track) override;
    void CenterMapOnSquare(CSquareData* square, int refresh) override;
    void MarkMapPoint(CSquareData* square) override;
    void QueueUnitEncounter(CGameData* unit, CGameData* other) override;
    void PrepareCityCaptureDisplay() override;
    void EndCityCaptureDisplay() override;
    void QueueRulerMarkerRecord(CPersonData* ruler) override;

private:
    void Add(const std::string& kind, const DisplayText& first, const DisplayText* second = nullptr, int sound = -1,
        int music = -1);
};

// Dialog answers taken from the front of each script; an empty script gives
// the headless answer (no person, the first title, release, yes, choice 0).
class ScriptedRuleDialogs : public IRuleDialogs {
public:
    ScriptedRuleDialogs();
    ~ScriptedRuleDialogs() override;
    ScriptedRuleDialogs(const ScriptedRuleDialogs&) = delete;
    ScriptedRuleDialogs& operator=(const ScriptedRuleDialogs&) = delete;

    std::deque<CPersonData*> persons; // null cancels
    std::deque<int> titles; // a title index; -1 leaves without a pick
    std::deque<int> treatments;
    std::deque<bool> answers;
    std::deque<int> choices;
    // What the dialogs were shown.
    int personDialogs = 0;
    int titleDialogs = 0;
    std::vector<CPersonData*> chronicles;
    std::vector<CPersonData*> lastCandidates;

    CPersonData* SelectPerson(CPersonList& candidates, const DisplayText& prompt) override;
    CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD message) override;
    int RunHoryoShoguuDlg(CPersonData* captive) override;
    bool AskYesNo(const DisplayText& question) override;
    // The labels of every selection shown, in order.
    std::vector<std::vector<std::string>> selections;
    int ShowSelectDlg(const DisplayText& text, int count, const char* const* labels) override;
    void RunChronologicalDlg(CPersonData* ruler) override;
};

class RecordingGuidanceNotices : public IGuidanceNotices {
public:
    RecordingGuidanceNotices() { SetGuidanceNotices(this); }
    ~RecordingGuidanceNotices() override { SetGuidanceNotices(nullptr); }
    std::vector<std::pair<CGameData*, int>> notices;
    void AddNotice(CGameData* object, int kind) override { notices.emplace_back(object, kind); }
};

// A story that records what it is told and answers from its settings.
class RecordingTrialStory : public ITrialStoryNotifications {
public:
    RecordingTrialStory() { SetTrialStoryNotifications(this); }
    ~RecordingTrialStory() override { SetTrialStoryNotifications(nullptr); }

    std::vector<std::string> told;
    int destroyedValue = 0; // what NotifyTrialUnitDestroyed answers
    bool reports = true; // NotifyTrialDestroyedReport's answer
    bool fates = true; // NotifyTrialMemberFate's answer

    void NotifyTrialUnitEntersFacility(CUnitData*, CChiikiBuildingData*) override { told.push_back("enters"); }
    void NotifyTrialFacilityFalling(CChiikiBuildingData*, CForceData*) override { told.push_back("falling"); }
    void NotifyTrialFacilityFallen(CChiikiBuildingData*, CForceData*) override { told.push_back("fallen"); }
    int NotifyTrialUnitDestroyed(CUnitData*, CMapObjectData*) override
    {
        told.push_back("destroyed");
        return destroyedValue;
    }
    int NotifyTrialUnitDestroyedAfter(int value, CUnitData*, CMapObjectData*) override
    {
        told.push_back("destroyed after " + std::to_string(value));
        return value;
    }
    bool NotifyTrialDestroyedReport(int value, int kind, CUnitData*, CMapObjectData*) override
    {
        told.push_back("report " + std::to_string(value) + "/" + std::to_string(kind));
        return reports;
    }
    bool NotifyTrialMemberFate(int value, int kind, CUnitData*, CPersonData*) override
    {
        told.push_back("fate " + std::to_string(value) + "/" + std::to_string(kind));
        return fates;
    }
    int NotifyTrialForceDestroyed(int value, CPersonData*, CForceData*) override
    {
        told.push_back("force destroyed");
        return value;
    }
    void CreateTrialStoryObject() override { told.push_back("story"); }
};
