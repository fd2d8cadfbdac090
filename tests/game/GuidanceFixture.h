// A small world for the guidance of young soldiers: a player force with
// its ruler and officers in one city, an enemy force, tactics with names
// and needs, a message bank whose texts name their number, and recorders
// for everything the feature shows or asks: speeches, narrations, the
// report boxes, the scene dialogs and every random draw (answered from a
// script).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/display/DisplayDialogs.h"
#include "game/display/SceneDialogs.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/mfc/WinApp.h"
#include "tests/support/RulesWorld.h"
#include "tests/support/TempDir.h"
#include "ui/message/MessageManager.h"

class CCityData;
class CForceData;
class CPersonData;
class CUserHeishiPersonData;

// Every draw written down; answers from the front of the script, then from
// the fallback (0 unless set).
class RandomLog : public IRandomScript {
public:
    RandomLog();
    ~RandomLog() override;
    int Draw(int n, int kind, int code) override;

    struct Draw_ {
        int n;
        int kind;
        int code;
        int answer;
    };
    std::deque<int> script;
    std::function<int(int n)> fallback = [](int) { return 0; };
    std::vector<Draw_> draws;
    // Each draw also goes to the shared log when one is set.
    std::vector<std::string>* log = nullptr;

private:
    IRandomScript* m_previous;
};

class GuidanceTest : public RulesWorldTest, public IDisplayDialogs, public ISceneDialogs {
protected:
    void SetUp() override;
    void TearDown() override;

    // --- the world
    // A serving officer of the player's force in its city.
    CPersonData* Officer(int index, int leadership = 50, int war = 50, int intelligence = 50, int politics = 50);
    // Sets all four base abilities (current ones recomputed).
    static void SetAbilities(CPersonData* person, int leadership, int war, int intelligence, int politics);
    // A soldier record of the player's force, created by a notice of the
    // officer (kind), with the day and the days played of a start.
    CUserHeishiPersonData* Soldier(CPersonData* origin, int kind = 2);
    // The soldier under guidance of guide with the policy.
    CUserHeishiPersonData* GuidedSoldier(CPersonData* guide, int policy = 0, int turnsLeft = 9);
    // The calendar: the date and the days since the scenario started.
    static void SetDate(int year, int month, int day, int daysPlayed);
    static void AdvanceTurn();

    // --- what was shown
    // The message numbers shown (speeches, narrations, stills, boxes) in order.
    std::vector<int> Shown() const;
    bool WasShown(int message) const;
    // The texts of the shown message (its leading name and first value).
    std::string TextOf(int message) const;

    // --- IDisplayDialogs
    int RunNarration(LPCSTR text, int sound, int music) override;
    int RunStillNarration(int picture, int kind, LPCSTR text, int sound, int music) override;
    int RunOfficerMessage(CPersonData* officer, LPCSTR text, int sound, int namePlate, int showForce) override;
    int RunSpeechByName(LPCSTR speaker, int face, LPCSTR text, int sound, int namePlate, LPCSTR secondName) override;
    int RunMessageBox(LPCSTR text, int kind, const LPCSTR* buttons, int buttonCount) override;
    int RunBlackBackMessage(LPCSTR text, int style, BOOL after) override;
    // --- ISceneDialogs
    bool RunHoushinDlg(
        CPersonList& candidates, CUserHeishiPersonData* soldier, CPersonData** guide, int* policy) override;
    int ShowSelectList(const LPCSTR* texts, int count, LPCSTR prompt) override;
    void RunKunrenDlg(int effect) override;
    void ShowPersonView(CPersonData* person, CForceData* force) override;

    // The application's message box (without the game's application).
    class BoxApp : public CWinApp {
    public:
        explicit BoxApp(GuidanceTest& owner)
            : m_owner(owner)
        {
        }
        int DoMessageBox(LPCSTR text, UINT type, UINT helpId) override;

    private:
        GuidanceTest& m_owner;
    };

    struct Shown_ {
        std::string kind; // "speech", "narration", "still", "box"
        int message = 0;
        std::string text;
        int speaker = -1; // person index, 800 + i for a soldier record
        int picture = -1;
        int sound = -1;
    };
    std::vector<Shown_> shown;
    std::vector<std::string> log;
    RandomLog random;

    // Scripted answers of the scene dialogs.
    std::deque<std::pair<CPersonData*, int>> guides; // (guide, policy); null: closed without one
    std::deque<int> selections; // -1 none
    std::deque<bool> yesNo;
    std::vector<std::vector<std::string>> selectLists;
    std::vector<int> trainingEffects;
    std::vector<CPersonData*> personViews;
    std::vector<std::vector<CPersonData*>> guideCandidates;

    CForceData* player = nullptr;
    CForceData* enemy = nullptr;
    CCityData* home = nullptr;
    CCityData* foe = nullptr;
    CPersonData* ruler = nullptr;

private:
    void Record(const std::string& kind, LPCSTR text, int speaker = -1, int picture = -1, int sound = -1);

    TempDir m_dir;
    std::unique_ptr<CGameMessageManager> m_bank;
    std::unique_ptr<BoxApp> m_app;
    IDisplayDialogs* m_previousDialogs = nullptr;
    ISceneDialogs* m_previousScenes = nullptr;
};

// The tactics' needs the fixture gives: 100 for a group's first tactic,
// 300, 500 and 700 for the next ones.
int FixtureTacticNeed(int tactic);
