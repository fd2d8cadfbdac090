/*
 * Turns a message number, the persons it names and some text values into finished text and hands
 * it to the display as a speech or a narration. All three output functions build their text
 * through GuidanceText, so the order of values is the same everywhere, and none of them keeps
 * state between calls.
 */
#include "game/guidance/GuidanceSpeech.h"

#include <vector>

#include "game/display/DisplayRequests.h"
#include "ui/message/MessageText.h"
#include "world/records/HeishiPersonData.h"

CString GuidanceText(const CUserHeishiPersonData* soldier, DWORD message, std::initializer_list<CGameData*> records,
    std::initializer_list<const char*> texts)
{
    constexpr int kTextSlots = 5;
    const CString name = soldier ? CString(soldier->GetFullName()) : CString();
    // The first value points into name's buffer, so name has to live until the message is built.
    const char* values[kTextSlots] = {name.GetString(), nullptr, nullptr, nullptr, nullptr};
    int slot = 1;
    // Slot 0 is taken, which leaves room for four texts; further ones are ignored.
    for (const char* text : texts)
        if (slot < kTextSlots)
            values[slot++] = text;
    // An initializer list gives only const access, hence the copy.
    const std::vector<CGameData*> list(records);
    return CString(GetMessageTextWithValuesList(
        values, nullptr, message, static_cast<int>(list.size()), list.empty() ? nullptr : list.data()));
}

void GuidanceSay(CPersonData* speaker, const CUserHeishiPersonData* soldier, DWORD message,
    std::initializer_list<CGameData*> records, std::initializer_list<const char*> texts, int sound)
{
    const CString text = GuidanceText(soldier, message, records, texts);
    ShowOfficerMessage(text, speaker, sound, 0, 1);
}

void GuidanceNarrate(const CUserHeishiPersonData* soldier, DWORD message, std::initializer_list<CGameData*> records,
    std::initializer_list<const char*> texts)
{
    const CString text = GuidanceText(soldier, message, records, texts);
    ShowNarration(text, kGuidanceSound, kGuidanceMusic);
}

void GuidanceNarrateOver(int picture, const CUserHeishiPersonData* soldier, DWORD message,
    std::initializer_list<CGameData*> records, std::initializer_list<const char*> texts, int sound)
{
    const CString text = GuidanceText(soldier, message, records, texts);
    ShowListedPictureNarration(picture, text, sound, kGuidanceMusic);
}
