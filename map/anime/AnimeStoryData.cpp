/*
 * Fills and plays the records for texts, log lines, missions, notifications, marked squares,
 * battles and duels. Each record is filled when game logic appends it, with copies of texts and
 * numbers, and acts only when RunAnimeQueue calls its Execute. A log line is the exception, since
 * it also enters the message log while it is being filled. Most records answer kAnimeNextRecord,
 * while two notification codes stop the playback for the tick. A battle answers kAnimeTakeSubList
 * and is then called a second time, through RunSubList, with the records that belong to it.
 */
#include "map/anime/AnimeStoryData.h"

#include <cstring>
#include <new>

#include "game/display/DisplayRequests.h"
#include "map/anime/AnimeQueue.h"
#include "map/ground/MapGrid.h"
#include "map/anime/MapScenes.h"
#include "map/display/MapSoundOutput.h"
#include "map/anime/MapStoryView.h"
#include "map/anime/SlideShow.h"
#include "platform/win32/FileSystem.h"
#include "ui/message/MessageLog.h"
#include "world/lists/UnitList.h"
#include "world/records/EnumTexts.h"
#include "world/records/ForceData.h"
#include "world/records/PersonData.h"
#include "world/records/RuleDialogs.h"
#include "world/records/UnitData.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"

// The run-time class data lets DynamicDowncast recognise a record behind a CAnimeData pointer, as
// the queue does for the battle's end marker and the zoom-in. The second name must be the direct
// base class.
IMPLEMENT_DYNAMIC(CAnimeMessageData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeLogData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeMissionData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeNotifyData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimePointData, CAnimeData)
IMPLEMENT_DYNAMIC(CAnimeZoomInData, CAnimeExecuteData)
IMPLEMENT_DYNAMIC(CAnimeIkkiData, CAnimeExecuteData)

// --- messages -----------------------------------------------------------------------------

int CAnimeMessageData::SetText(LPCSTR text, LPCSTR speakerName, int picture, int sound, int music, int namePlate,
    int pictureKind, LPCSTR secondName)
{
    // The texts are copied because the record plays long after the caller's strings may be gone.
    // Narrations pass null for both names, so CopyFixedText has to accept a null source.
    CopyFixedText(m_text, text, kTextSize);
    CopyFixedText(m_speakerName, speakerName, kNameSize);
    CopyFixedText(m_secondName, secondName, kNameSize);
    m_picture = picture;
    m_sound = sound;
    m_music = music;
    m_namePlate = namePlate;
    m_pictureKind = pictureKind;
    return 1;
}

void CAnimeMessageData::Show()
{
    // With queuing off each request shows its dialog at once.
    CQueuedDisplayScope immediate(0);
    // The picture kind must be tested first: a still narration also carries a picture number,
    // which the next test would take for a speaker's face.
    if (m_pictureKind != -1)
        ShowStillNarration(m_picture, m_pictureKind, m_text, m_sound, m_music);
    else if (m_picture >= 0)
        ShowSpeechByName(m_speakerName, m_picture, m_text, m_sound, m_namePlate, m_secondName);
    else
        ShowNarration(m_text, m_sound, m_music);
}

int CAnimeMessageData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    Show();
    return kAnimeNextRecord;
}

// --- the progress log -----------------------------------------------------------------------

namespace {

constexpr char kEsc = 27;

// The letters that end an escape sequence; ConvertLogText reads everything between the bracket and
// one of these as the number.
bool IsClosing(char c)
{
    return c == 'm' || c == 'b' || c == 's' || c == 'u';
}

} // namespace

// Rewrites the escape sequences of a text into the form the log panel reads and copies the rest
// unchanged. The field must hold kTextSize bytes; the result is cut to fit and always terminated,
// and a null text gives an empty one.
void ConvertLogText(char* field, LPCSTR text)
{
    // One byte is held back for the terminator written after the loop, so out can reach kLimit and
    // still index the field.
    constexpr size_t kLimit = CAnimeLogData::kTextSize - 1;
    size_t out = 0;
    const char* p = text ? text : "";
    while (*p && out < kLimit) {
        if (*p != kEsc) {
            // A double-byte character goes whole or not at all.
            const size_t length = IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] ? 2 : 1;
            // With one byte left a double-byte character ends the text here, instead of leaving a
            // lone lead byte in front of the terminator.
            if (out + length > kLimit)
                break;
            std::memcpy(field + out, p, length);
            out += length;
            p += length;
            continue;
        }
        // ESC, the bracket, an optional number and the closing letter; the
        // whole sequence is read before anything of it is written, and a text
        // that ends inside it ends the result.
        const char* q = p + 1;
        if (!*q)
            break;
        const char bracket = *q++;
        if (!*q)
            break;
        bool number = false;
        BYTE value = 0;
        // A closing letter right after the bracket means there is no number, and the sequence is
        // then written without one.
        if (!IsClosing(*q)) {
            while (*q && !IsClosing(*q))
                value = static_cast<BYTE>(value * 10 + (*q++ - '0'));
            if (!*q)
                break;
            number = true;
            // Two numbers are translated: 1 becomes 28 and 4 becomes 27, so ESC[4m comes out as
            // ESC[27m. Other values keep their number.
            if (value == 1)
                value = 28;
            else if (value == 4)
                value = 27;
        }
        const char closing = *q++;
        char sequence[10];
        size_t n = 0;
        sequence[n++] = kEsc;
        sequence[n++] = bracket;
        if (number) {
            // At most the last two digits are written, without a leading zero: 28 gives "28" and 7
            // gives "7". This keeps the longest sequence at nine bytes, within the ten of the
            // buffer.
            const int shown = value % 100;
            if (shown / 10 != 0)
                sequence[n++] = static_cast<char>('0' + shown / 10);
            sequence[n++] = static_cast<char>('0' + shown % 10);
        }
        // Both letters end up as b: ESC[12b becomes ESC[12m followed by ESC[0b, and ESC[s becomes
        // ESC[m followed by ESC[b. The other two closing letters are kept.
        if (closing == 'b' || closing == 's') {
            // The log panel closes the colour and opens the bold form again.
            sequence[n++] = 'm';
            sequence[n++] = kEsc;
            sequence[n++] = '[';
            if (number)
                sequence[n++] = '0';
            sequence[n++] = 'b';
        } else {
            sequence[n++] = closing;
        }
        // A sequence is written whole or not at all, since a cut one would leave the panel with an
        // unfinished escape.
        if (out + n > kLimit)
            break;
        std::memcpy(field + out, sequence, n);
        out += n;
        p = q;
    }
    field[out] = '\0';
}

int CAnimeLogData::SetText(LPCSTR text, int level, int x, int y, int colour)
{
    std::memset(m_text, 0, sizeof m_text);
    // Must run before the message log is filled below, which takes the converted text from the
    // field and not the caller's.
    ConvertLogText(m_text, text);
    m_level = level;
    m_x = x;
    m_y = y;
    m_colour = colour;
    // The message log holds the line even before the map plays it.
    if (MessageLog* log = GetMessageLog())
        log->Add(m_text, m_level, m_colour);
    return 1;
}

int CAnimeLogData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    // The report setting is read when the line plays, not when it was queued. With a setting of 1,
    // lines of level 0 and 1 reach the panel and level 2 does not; the message log has them all
    // the same.
    if (m_level <= GetGameConfig().GetGameReport())
        if (IMapStoryPanel* panel = GetMainPanel())
            panel->AddLogLine(m_text, POINT {m_x, m_y}, m_colour);
    return kAnimeNextRecord;
}

// --- missions --------------------------------------------------------------------------------

int CAnimeMissionData::SetUnits(CUnitList& units)
{
    // Units beyond kEntryCount are left out. The index below moves on with each unit, so an
    // entry's place matches the unit's place in the list.
    m_count = units.GetCount() < kEntryCount ? units.GetCount() : kEntryCount;
    int index = 0;
    for (CGameDataList::Position pos = units.GetHeadPosition(); pos && index < m_count; ++index)
        SetEntry(DynamicDowncast<CUnitData>(CGameDataList::GetNext(pos)), index);
    return 1;
}

namespace {

// What the unit's leader does now: the name of his unit's order, or the
// training word for a leader who trains with his unit.
LPCSTR GetActionName(const CPersonData& leader, const CUnitData& unit)
{
    const CUnitData* own = leader.GetUnitData();
    // The order of the leader's own unit counts; the unit passed in is used only when he has none.
    const int code = (own ? own : &unit)->GetOrderCode();
    if (code == 37 && leader.TestFlags(CPersonData::kFlagTraining))
        return "修行";
    return GetCommandName(code);
}

} // namespace

int CAnimeMissionData::SetEntry(CUnitData* unit, int index)
{
    if (index < 0 || index >= kEntryCount || !IsGameObjectValid(unit))
        return 0;
    AnimeMissionEntry& entry = m_entries[index];
    // Clears what an earlier use of the slot left. It comes after the checks, so a refused call
    // leaves the entry untouched.
    entry = AnimeMissionEntry {};
    const CForceData* force = unit->GetForce();
    entry.colour = IsGameObjectValid(force) ? force->GetColor() : -1;
    const CPersonData* leader = unit->GetLeader();
    CopyFixedText(entry.leader, leader ? leader->GetFullName() : "", sizeof entry.leader);
    // The action may come from the leader's own unit, while the order text below is taken from the
    // unit passed in. Without a leader both come from the unit.
    CopyFixedText(entry.action, leader ? GetActionName(*leader, *unit) : GetCommandName(unit->GetOrderCode()),
        sizeof entry.action);
    CString order;
    // The order code decides where the target's text comes from: the target name, the name of the
    // leader of the unit aimed at, or the second name. For other codes, or when that unit or its
    // leader is missing, the text stays empty.
    switch (unit->GetOrderCode()) {
    case 21:
    case 22:
    case 30:
    case 31:
    case 32:
    case 37:
        unit->GetOrderTargetName(order);
        break;
    case 25:
    case 26:
    case 27:
    case 28:
        if (CMapObjectData* object = unit->GetOrderObjectUnit())
            if (const CPersonData* objectLeader = object->GetLeader())
                order = objectLeader->GetFullName();
        break;
    case 23:
    case 24:
    case 29:
    case 33:
    case 34:
    case 35:
    case 36:
        unit->GetOrderSecondName(order);
        break;
    default:
        break;
    }
    CopyFixedText(entry.order, order, sizeof entry.order);
    const POINT position = unit->GetMapPosition();
    entry.x = position.x;
    entry.y = position.y;
    entry.days = unit->GetTravelDays();
    return 1;
}

int CAnimeMissionData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    if (IMapStoryPanel* panel = GetMainPanel())
        panel->ShowMissions(m_count, m_entries);
    return kAnimeNextRecord;
}

// --- notifications ---------------------------------------------------------------------------

int CAnimeNotifyData::Set(int code, DWORD value)
{
    m_code = code;
    m_value = value;
    return 1;
}

int CAnimeNotifyData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    IMapSoundOutput& sound = GetMapSoundOutput();
    switch (m_code) {
    case kNotifyExecutionBanner:
        // The slides run first; the panel changes to execution mode after RunSlideShow has
        // returned.
        RunSlideShow(GetExecutionPhaseSlides(), -1);
        if (IMapStoryPanel* panel = GetMainPanel())
            panel->SetExecutionMode(TRUE, TRUE);
        return kAnimeNextRecord;
    case kNotifyDate:
        // The first day of a ten-day period leaves the date to the panel.
        if ((m_value & 0xFF) % 10 != 1)
            if (IMapStoryPanel* panel = GetMainPanel())
                panel->SetDate(m_value, TRUE);
        return kAnimeNextRecord;
    case kNotifyUnitStep:
        return kAnimeRunUnitStep;
    case kNotifyYield:
        return kAnimeNextTick;
    case kNotifyCenterOn:
        if (IMapStoryView* view = GetMapStoryView())
            view->CenterOnPoint(
                POINT {static_cast<LONG>(m_value & 0xFFFF), static_cast<LONG>(m_value >> 16)}, TRUE, TRUE);
        return kAnimeNextRecord;
    case kNotifyMovie:
        // The sound is saved before the call and restored after it, so the order of these three
        // lines matters.
        sound.SaveAll(TRUE);
        GetGameConfig().PlayMusicAndUnlockAuto(static_cast<int>(m_value), FALSE);
        sound.RestoreAll();
        return kAnimeNextRecord;
    case kNotifyMusic:
        sound.ChangeMusic(static_cast<int>(m_value), TRUE);
        return kAnimeNextRecord;
    case kNotifySoundHold:
        // A hold of 1 needs a later record with 0, because nothing in this case restores the sound
        // by itself.
        if (m_value)
            sound.SaveAll(TRUE);
        else
            sound.RestoreAll();
        return kAnimeNextRecord;
    case kNotifyOverviewRebuild:
        if (IMapStoryView* view = GetMapStoryView())
            view->RefreshMainPanel(FALSE);
        return kAnimeNextRecord;
    case kNotifyChronicle: {
        // The tutorial and the trial stories keep no chronicle.
        const int mode = GetWorldHeader().scenarioKind;
        if (mode == 2 || mode == 9)
            return kAnimeNextRecord;
        CPersonData* person = GetPersonByIndex(static_cast<int>(m_value));
        // The person may have ceased to be valid between queuing and playing, and a null person
        // was queued as index -1, so the dialog depends on this check.
        if (IsGameObjectValid(person))
            GetRuleDialogs().RunChronologicalDlg(person);
        return kAnimeNextRecord;
    }
    default:
        // Codes without a case of their own, such as the battle markers, do nothing here and let
        // the queue go on.
        return kAnimeNextRecord;
    }
}

// --- marked squares ----------------------------------------------------------------------------

int CAnimePointData::Set(int mode, POINT square, int effect)
{
    m_mode = mode;
    m_square = square;
    m_effect = effect;
    // Answers 0 for mode 0, but the fields are stored all the same; Execute then skips the record.
    return mode != 0;
}

int CAnimePointData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    if (m_mode != 1 && m_mode != 2)
        return kAnimeNextRecord;
    // Mode 2 differs from mode 1 only in showing no marker; the sound plays for both unless the
    // effect is -1.
    if (m_mode == 1)
        if (IMapStoryView* view = GetMapStoryView())
            view->ShowPointMarker(m_square, 1);
    if (m_effect != -1)
        GetMapSoundOutput().PlayEffectAt(m_effect, MapSquareCenterToPixel(m_square.x, m_square.y), -1, FALSE);
    return kAnimeNextRecord;
}

// --- the scenes ---------------------------------------------------------------------------------

int CAnimeZoomInData::SetBattle(CGameData* attacker, CGameData* defender, int battle, int value1, int value2,
    BOOL flag1, BOOL flag2, BOOL flag3, BOOL flag4)
{
    SetObjects(attacker, defender);
    // The parameters come from the heap, not from the record arena, and the allocation may answer
    // null. The record is then still usable, but RunSubList shows no scene.
    m_params.reset(new (std::nothrow) ZoomInParams);
    if (m_params)
        FillZoomInParams(*m_params, attacker, defender, battle, value1, value2, flag1, flag2, flag3, flag4);
    return 1;
}

int CAnimeZoomInData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    // Only asks for the following records; the scene itself runs in RunSubList, once the queue has
    // collected them up to the end marker.
    return kAnimeTakeSubList;
}

void CAnimeZoomInData::RunSubList(CAnimeQueue& subList)
{
    if (!m_params)
        return;
    // The pointer is borrowed: the sub-list is a local of RunAnimeQueue and dies soon after this
    // call, so it is cleared again below. Records the scene leaves in the list are disposed of
    // with it.
    m_params->records = &subList;
    GetMapScenes().RunZoomInScene(*m_params);
    m_params->records = nullptr;
}

int CAnimeIkkiData::SetDuel(CGameData* subject, CGameData* second, CIkkiScript* script)
{
    // The record now owns the script and deletes it when it is destroyed; a script held before is
    // deleted here.
    m_script.reset(script);
    return SetObjects(subject, second);
}

int CAnimeIkkiData::Execute(CVornMapDisplayTable&, CMapVOManager&)
{
    // A duel without a script shows no scene, and the queue goes straight on to the next record.
    if (m_script)
        GetMapScenes().RunDuelScene(*m_script);
    return kAnimeNextRecord;
}
