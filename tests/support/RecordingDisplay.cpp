#include "tests/support/RecordingDisplay.h"

#include "world/lists/TypedLists.h"
#include "world/records/KokugouData.h"
#include "world/records/PersonData.h"
#include "world/store/WorldStore.h"

RecordingDisplay::RecordingDisplay()
{
    SetDisplayRequests(this);
}

RecordingDisplay::~RecordingDisplay()
{
    SetDisplayRequests(nullptr);
}

int RecordingDisplay::Count(DWORD number) const
{
    int count = 0;
    for (const DisplayRecord& record : records)
        if (record.number == number || record.second == number)
            ++count;
    return count;
}

const DisplayRecord* RecordingDisplay::Find(DWORD number) const
{
    for (const DisplayRecord& record : records)
        if (record.number == number || record.second == number)
            return &record;
    return nullptr;
}

void RecordingDisplay::Add(
    const std::string& kind, const DisplayText& first, const DisplayText* second, int sound, int music)
{
    DisplayRecord record;
    record.sound = sound;
    record.music = music;
    record.kind = kind;
    record.number = first.number;
    record.second = second ? second->number : 0;
    record.objects.assign(first.objects, first.objects + first.count);
    if (first.hasNumbers)
        record.numbers.assign(first.numbers, first.numbers + DisplayText::kMaxValues);
    if (first.hasTexts)
        for (const char* text : first.texts)
            record.texts.emplace_back(text ? text : "");
    records.push_back(record);
}

void RecordingDisplay::ShowNarration(const DisplayText& text, int sound, int music)
{
    Add("narration", text, nullptr, sound, music);
}

void RecordingDisplay::ShowStillNarration(int picture, int, const DisplayText& text, int sound, int music)
{
    Add("still", text, nullptr, sound, music);
    records.back().picture = picture;
}

void RecordingDisplay::ShowOfficerMessage(
    const DisplayText& text, CPersonData* officer, int, int namePlate, int showForce)
{
    Add("speech", text);
    records.back().speaker = officer;
    records.back().namePlate = namePlate;
    records.back().showForce = showForce;
}

void RecordingDisplay::ShowLogOrNarration(
    const DisplayText& narration, const DisplayText& log, int, CGameData*, CGameData*, int, int)
{
    Add("log-or-narration", narration, &log);
}

void RecordingDisplay::ShowLogOrSpeech(
    const DisplayText& speech, CPersonData*, const DisplayText& log, int, CGameData*, CGameData*, int, int, int)
{
    Add("log-or-speech", speech, &log);
}

void RecordingDisplay::ShowMapMessageOrSpeech(
    const DisplayText& speech, CPersonData*, const DisplayText& bubble, CGameData*, int, int, int, int, int)
{
    Add("bubble-or-speech", speech, &bubble);
}

void RecordingDisplay::QueueMapMessage(const DisplayText& bubble, CPersonData*, CGameData*, int, int, int)
{
    Add("bubble", bubble);
}

int RecordingDisplay::AddMapLog(const DisplayText& text, int, CGameData*, CGameData*)
{
    Add("log", text);
    return 1;
}

int RecordingDisplay::AddMapLogIfQueued(const DisplayText& text, int, CGameData*, CGameData*)
{
    if (!queued)
        return 0;
    Add("log", text);
    return 1;
}

void RecordingDisplay::PlayMusicQueued(int track)
{
    records.push_back(DisplayRecord {"music", 0, 0, {}, {}, {}});
    records.back().music = track;
}

void RecordingDisplay::CenterMapOnSquare(CSquareData*, int)
{
    records.push_back(DisplayRecord {"centre", 0, 0, {}, {}, {}});
}

void RecordingDisplay::MarkMapPoint(CSquareData*)
{
    records.push_back(DisplayRecord {"mark", 0, 0, {}, {}, {}});
}

void RecordingDisplay::QueueUnitEncounter(CGameData* unit, CGameData* other)
{
    records.push_back(DisplayRecord {"encounter", 0, 0, {unit, other}, {}, {}});
}

void RecordingDisplay::PrepareCityCaptureDisplay()
{
    records.push_back(DisplayRecord {"capture-on", 0, 0, {}, {}, {}});
}

void RecordingDisplay::EndCityCaptureDisplay()
{
    records.push_back(DisplayRecord {"capture-off", 0, 0, {}, {}, {}});
}

void RecordingDisplay::QueueRulerMarkerRecord(CPersonData* ruler)
{
    records.push_back(DisplayRecord {"ruler-marker", 0, 0, {ruler}, {}, {}});
}

// --- dialogs ------------------------------------------------------------------

ScriptedRuleDialogs::ScriptedRuleDialogs()
{
    SetRuleDialogs(this);
}

ScriptedRuleDialogs::~ScriptedRuleDialogs()
{
    SetRuleDialogs(nullptr);
}

CPersonData* ScriptedRuleDialogs::SelectPerson(CPersonList& candidates, const DisplayText&)
{
    ++personDialogs;
    lastCandidates.clear();
    for (CGameDataList::Position pos = candidates.GetHeadPosition(); pos;)
        lastCandidates.push_back(DynamicDowncast<CPersonData>(CGameDataList::GetNext(pos)));
    if (persons.empty())
        return nullptr;
    CPersonData* pick = persons.front();
    persons.pop_front();
    return pick;
}

CKokugouData* ScriptedRuleDialogs::RunKokugouListDlg(CKokugouList& list, DWORD)
{
    ++titleDialogs;
    if (titles.empty())
        return DowncastGameObject<CKokugouData>(list.GetHead());
    const int pick = titles.front();
    titles.pop_front();
    return pick < 0 ? nullptr : GetKokugouByIndex(pick);
}

int ScriptedRuleDialogs::RunHoryoShoguuDlg(CPersonData*)
{
    if (treatments.empty())
        return 0;
    const int answer = treatments.front();
    treatments.pop_front();
    return answer;
}

bool ScriptedRuleDialogs::AskYesNo(const DisplayText&)
{
    if (answers.empty())
        return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

int ScriptedRuleDialogs::ShowSelectDlg(const DisplayText&, int count, const char* const* labels)
{
    std::vector<std::string>& shown = selections.emplace_back();
    for (int i = 0; labels && i < count; ++i)
        shown.emplace_back(labels[i] ? labels[i] : "");
    if (choices.empty())
        return 0;
    const int answer = choices.front();
    choices.pop_front();
    return answer;
}

void ScriptedRuleDialogs::RunChronologicalDlg(CPersonData* ruler)
{
    chronicles.push_back(ruler);
}
