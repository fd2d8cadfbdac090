// The animation records that tell the story of a turn in words and hand it
// over to the scenes: narrations and officer speeches shown as dialogs, a
// line of the progress log, the main panel's mission lines, notifications
// (date, centring, music and movies, the phase banner, pauses of the queue,
// the chronicle), a marked square, and the hand-off of a battle to the
// zoom-in scene and of a duel to the duel scene.
#pragma once

#include <cstddef>
#include <memory>

#include "game/turn/NotifyCodes.h"
#include "map/anime/AnimeData.h"
#include "map/anime/IkkiScript.h"
#include "map/anime/ZoomInParams.h"

class CAnimeQueue;
class CUnitData;
class CUnitList;

// A narration, a narration over a still picture, or an officer's speech.
class CAnimeMessageData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeMessageData)
public:
    static constexpr size_t kTextSize = 201;
    static constexpr size_t kNameSize = 9;

    CAnimeMessageData()
        : CAnimeData(kAnimeKindMessage)
    {
    }
    int SetText(LPCSTR text, LPCSTR speakerName, int picture, int sound, int music, int namePlate, int pictureKind,
        LPCSTR secondName);
    // Shows the message as its modal dialog at once (queued display is off
    // meanwhile); the battle scene calls it for the messages of its sub-list.
    void Show();
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    int GetPicture() const { return m_picture; }
    int GetSound() const { return m_sound; }
    int GetMusic() const { return m_music; }
    int GetNamePlate() const { return m_namePlate; }
    int GetPictureKind() const { return m_pictureKind; }
    LPCSTR GetText() const { return m_text; }
    LPCSTR GetSpeakerName() const { return m_speakerName; }
    LPCSTR GetSecondName() const { return m_secondName; }

private:
    int m_picture = -1; // still picture, or the speaker's face; negative: a plain narration
    int m_sound = 0;
    int m_music = 0;
    int m_namePlate = 0;
    int m_pictureKind = -1; // not -1: a narration over a still of that kind
    char m_text[kTextSize] = {};
    char m_speakerName[kNameSize] = {};
    char m_secondName[kNameSize] = {};
};

// A line of the progress log. It enters the application's message log when
// it is made, and the main panel's log when it plays.
class CAnimeLogData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeLogData)
public:
    static constexpr size_t kTextSize = 120;

    CAnimeLogData()
        : CAnimeData(kAnimeKindLog)
    {
    }
    int SetText(LPCSTR text, int level, int x, int y, int colour);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    LPCSTR GetText() const { return m_text; }
    int GetColour() const { return m_colour; }
    int GetLevel() const { return m_level; }
    POINT GetSquare() const { return POINT {m_x, m_y}; }

private:
    char m_text[kTextSize] = {};
    int m_colour = -1;
    int m_level = 0;
    int m_x = 0, m_y = 0;
};

// One unit of the main panel's mission lines.
struct AnimeMissionEntry {
    static constexpr size_t kLeaderSize = 10;
    static constexpr size_t kActionSize = 9;
    static constexpr size_t kOrderSize = 13;

    int colour = -1; // the force colour, -1 none
    char leader[kLeaderSize] = {};
    char action[kActionSize] = {};
    char order[kOrderSize] = {};
    int x = 0, y = 0; // the unit's map position
    int days = 0; // the days its order still needs
};

class CAnimeMissionData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeMissionData)
public:
    static constexpr int kEntryCount = 5;

    CAnimeMissionData()
        : CAnimeData(kAnimeKindMission)
    {
    }
    // The first five units of the list, in list order.
    int SetUnits(CUnitList& units);
    // Entry index 0..4 from a valid unit; 0 otherwise.
    int SetEntry(CUnitData* unit, int index);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    int GetCount() const { return m_count; }
    const AnimeMissionEntry& GetEntry(int index) const { return m_entries[index]; }

private:
    int m_count = 0;
    AnimeMissionEntry m_entries[kEntryCount];
};

class CAnimeNotifyData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimeNotifyData)
public:
    CAnimeNotifyData()
        : CAnimeData(kAnimeKindNotify)
    {
    }
    int Set(int code, DWORD value);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    int GetCode() const { return m_code; }
    DWORD GetValue() const { return m_value; }

private:
    int m_code = -1;
    DWORD m_value = 0;
};

// A marked square: mode 1 the overview marker and the sound, 2 the sound only.
class CAnimePointData : public CAnimeData {
    DECLARE_DYNAMIC(CAnimePointData)
public:
    CAnimePointData()
        : CAnimeData(kAnimeKindPoint)
    {
    }
    // Answers mode != 0.
    int Set(int mode, POINT square, int effect);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    int GetMode() const { return m_mode; }
    POINT GetSquare() const { return m_square; }
    int GetEffect() const { return m_effect; }

private:
    int m_mode = 0;
    POINT m_square {-1, -1};
    int m_effect = -1;
};

// A battle: it takes the records that follow it up to the battle's end
// marker and plays them in the zoom-in scene.
class CAnimeZoomInData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeZoomInData)
public:
    CAnimeZoomInData()
        : CAnimeExecuteData(kAnimeKindZoomIn, 0)
    {
    }
    // The objects and a new parameter block (a block held before is freed);
    // without memory for the block the record keeps none. Answers 1.
    int SetBattle(CGameData* attacker, CGameData* defender, int battle, int value1, int value2, BOOL flag1, BOOL flag2,
        BOOL flag3, BOOL flag4);
    // Answers kAnimeTakeSubList.
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;
    // Runs the battle scene over the sub-list; nothing without a block.
    void RunSubList(CAnimeQueue& subList);

    const ZoomInParams* GetParams() const { return m_params.get(); }

private:
    std::unique_ptr<ZoomInParams> m_params;
};

// A duel, handed to the duel scene.
class CAnimeIkkiData : public CAnimeExecuteData {
    DECLARE_DYNAMIC(CAnimeIkkiData)
public:
    CAnimeIkkiData()
        : CAnimeExecuteData(kAnimeKindIkki, 0)
    {
    }
    // The objects; the script is the record's from here on.
    int SetDuel(CGameData* subject, CGameData* second, CIkkiScript* script);
    int Execute(CVornMapDisplayTable& table, CMapVOManager& manager) override;

    const CIkkiScript* GetScript() const { return m_script.get(); }

private:
    std::unique_ptr<CIkkiScript> m_script;
};

// Rewrites the message engine's colour escapes of a text for the log panel
// into a field of CAnimeLogData::kTextSize bytes: colour 1 becomes 28,
// colour 4 becomes 27, and a sequence closed by "b" or "s" closes with "m"
// and opens the bold form again. The result never passes 119 bytes and its
// terminator: a sequence that would not fit is left out whole, and a text
// that ends inside a sequence ends the result there.
void ConvertLogText(char* field, LPCSTR text);
