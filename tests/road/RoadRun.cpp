#include "tests/road/RoadRun.h"

#include "platform/gamelink/LinkSocket.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>

#include "Event/HistoricalEvent.h"
#include "ai/Planner.h"
#include "app/vornvx/ProgramScenes.h"
#include "app/vornvx/ProgramServices.h"
#include "commands/NaiseiExec.h"
#include "commands/entries/CityEntries.h"
#include "commands/tactics/HeihouJournal.h"
#include "commands/turn/CommandMenu.h"
#include "commands/turn/PlayerTurnTask.h"
#include "framework/file/MissingDataFiles.h"
#include "framework/view/ScreenPresent.h"
#include "framework/window/WndHook.h"
#include "game/app/VornApp.h"
#include "game/app/VornDoc.h"
#include "game/display/DisplayDialogs.h"
#include "game/display/DisplayRequests.h"
#include "game/display/PersonDialogs.h"
#include "game/display/SceneDialogs.h"
#include "game/task/GameFlowTask.h"
#include "game/task/ModeTask.h"
#include "game/task/OpeningTask.h"
#include "game/turn/ExecutionPhaseTask.h"
#include "game/turn/ForceTurnTask.h"
#include "game/turn/MonthTask.h"
#include "game/turn/TurnTask.h"
#include "map/anime/AnimeQueue.h"
#include "map/ground/MainmapPicker.h"
#include "map/anime/SeasonChangeAnimeDlg.h"
#include "map/view/MainmapView.h"
#include "map/zoomin/ZoomInDlg.h"
#include "map/panel/VornMainDlg.h"
#include "orders/answer/OrderJoukenDlg.h"
#include "orders/answer/OrderShoguuDlg.h"
#include "orders/answer/OrderTurnDlg.h"
#include "orders/person/OrderDevelopmentDlg.h"
#include "panels/list/ListKinds.h"
#include "startup/ForceMenuDlg.h"
#include "startup/RudaLogoView.h"
#include "startup/SaveLoadDlg.h"
#include "ui/dialog/FunctionMenuDlg.h"
#include "ui/dialog/SetVXEnvDlg.h"
#include "ui/dialog/YesNoEditDlg.h"
#include "startup/SelectScenarioDlg.h"
#include "startup/StartupMainDlg.h"
#include "startup/StartupSettingsDlg.h"
#include "startup/TitleView.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/Clock.h"
#include "platform/win32/WindowApi.h"
#include "tests/road/ControlClick.h"
#include "tests/road/RoadApp.h"
#include "tests/road/RoadProgramRun.h"
#include "tests/road/RoadMove.h"
#include "tests/road/RoadGekirei.h"
#include "tests/road/RoadKensetsu.h"
#include "tests/road/RoadReward.h"
#include "tests/road/RoadShougyou.h"
#include "tests/road/RoadSortie.h"
#include "tests/road/RoadZoutei.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/ScenarioBuilder.h"
#include "tools/demodata/DemoWorld.h"
#include "world/records/MapObjectData.h"
#include "world/records/PersonData.h"
#include "world/records/SquareData.h"
#include "world/records/JinkeiData.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/support/WatchedBackend.h"
#include "ui/message/MissingMessages.h"
#include "world/lists/PersonList.h"
#include "world/records/ChiikiBuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/PolicyWord.h"
#include "world/records/UnitData.h"
#include "world/records/RuleDialogs.h"
#include "world/store/FileNames.h"
#include "world/store/GameConfig.h"
#include "world/store/WorldStore.h"
#include "world/store/SaveFormat.h"
#include "world/store/WorldIo.h"

namespace {

// A runaway game ends the run instead of hanging the test: after so many
// passes of 100 ms, or as many more as shorter passes take for the same time.
constexpr int kPassLimit = 60000;
// Passes a click may take to end the player's turn.
constexpr int kClickPasses = 30;
constexpr int kSaveSlot = 7;
// The file of the demo's scenario in the data folder, the first on the
// scenario screen.
constexpr const char* kDemoScenarioFile = "D_Sce001.R7";
// The turns in which the player gives orders by clicks before he ends them:
// a reward, then an encouragement of his field unit (the officer's roll on
// that day succeeds); a sortie; a construction; the works unit's advance; a
// move of two officers. And the passes an order may take.
constexpr int kRewardTurn = 1;
constexpr int kSortieTurn = 2;
constexpr int kMoveTurn = 7;
constexpr int kGiftTurn = 4;
// A 陣 built from the player's second city; the works unit's 進軍 later.
constexpr int kConstructionTurn = 3;
constexpr int kReorderTurn = 5;
constexpr int kOrderPasses = 600;
// The long road's turns after the twelfth: the battle animations switched
// on (ＶＸ設定) before the turn's orders; the commerce and a sortie against
// a field unit ordered.
constexpr int kAnimationsTurn = 12;
constexpr int kCommerceTurn = 13;
// Whether a unit of a hostile force stands in the field within the view's
// reach of the player's city, and whether it is still in the field when the
// sortie reaches it, depends on the game's course: the sortie against one
// is tried again in the next turns, until this one, while the view showed
// none or the unit formed came home without meeting one. The turns left
// let it march, meet the unit and fight.
constexpr int kLastFieldSortieTurn = 19;
// The function menu's entries the player clicks.
constexpr int kFunctionSave = 11003;
constexpr int kFunctionToTitle = 11006;
constexpr int kFunctionVXSettings = 11012;
// Passes from the quit to the loaded game's player turn.
constexpr int kReloadPasses = 6000;

std::string Text(LPCSTR text)
{
    return text ? text : "";
}

// Every modal dialog the game opens through its seams, answered as a player
// who takes no choice would, and written down.
class CScriptedDialogs : public IDisplayDialogs,
                         public ISceneDialogs,
                         public IPersonDialogs,
                         public CChainedRuleDialogs {
public:
    explicit CScriptedDialogs(std::vector<std::string>& list)
        : m_list(list)
    {
        m_display = SetDisplayDialogs(this);
        m_scene = SetSceneDialogs(this);
        m_person = SetPersonDialogs(this);
        Install();
    }
    ~CScriptedDialogs() override
    {
        Withdraw();
        SetPersonDialogs(m_person);
        SetSceneDialogs(m_scene);
        SetDisplayDialogs(m_display);
    }

    int RunNarration(LPCSTR text, int, int) override { return Note("narration " + Text(text), 0); }
    int RunStillNarration(int picture, int, LPCSTR text, int, int) override
    {
        return Note("still " + std::to_string(picture) + " " + Text(text), 0);
    }
    int RunOfficerMessage(CPersonData*, LPCSTR text, int, int, int) override { return Note("speech " + Text(text), 0); }
    int RunSpeechByName(LPCSTR speaker, int, LPCSTR text, int, int, LPCSTR) override
    {
        return Note("speech of " + Text(speaker) + " " + Text(text), 0);
    }
    // A question is answered yes, as the rules answer it without a player.
    int RunMessageBox(LPCSTR text, int kind, const LPCSTR*, int) override
    {
        return Note("box " + std::to_string(kind) + " " + Text(text), kind == 2 ? IDYES : IDOK);
    }
    int RunBlackBackMessage(LPCSTR text, int, BOOL) override { return Note("black back " + Text(text), 0); }

    bool RunHoushinDlg(CPersonList&, CUserHeishiPersonData*, CPersonData**, int*) override
    {
        return Note("guidance policy, no guide", 0) != 0;
    }
    int ShowSelectList(const LPCSTR*, int count, LPCSTR prompt) override
    {
        return Note("select list of " + std::to_string(count) + " " + Text(prompt), -1);
    }
    void RunKunrenDlg(int effect) override { Note("training effect " + std::to_string(effect), 0); }
    void ShowPersonView(CPersonData*, CForceData*) override { Note("person view", 0); }

    // The lists open the program's real list dialogs, which the road answers
    // with clicks (AnswerListDialog).
    int RunPersonListDlg(
        CPersonList& candidates, int mode, DWORD title, CPersonList& chosen, const PersonListLayout* layout) override
    {
        Note("person list " + std::to_string(mode) + " " + std::to_string(title), 0);
        return m_person ? m_person->RunPersonListDlg(candidates, mode, title, chosen, layout) : 0;
    }
    // The treatment dialogs are the program's, answered by clicks
    // (CListDialogClicks).
    int RunOrderShikanShoguuDlg(CPersonData* person) override
    {
        Note("offer of service", 0);
        return m_person ? m_person->RunOrderShikanShoguuDlg(person) : 0;
    }

    CPersonData* SelectPerson(CPersonList& candidates, const DisplayText& prompt) override
    {
        Note("person selection " + std::to_string(prompt.number), 0);
        return Next().SelectPerson(candidates, prompt);
    }
    CKokugouData* RunKokugouListDlg(CKokugouList& titles, DWORD message) override
    {
        Note("state titles " + std::to_string(message), 0);
        return Next().RunKokugouListDlg(titles, message);
    }
    int RunHoryoShoguuDlg(CPersonData* captive) override
    {
        Note("captive", 0);
        return Next().RunHoryoShoguuDlg(captive);
    }
    bool AskYesNo(const DisplayText&) override { return Note("rule question, yes", 1) != 0; }
    int ShowSelectDlg(const DisplayText&, int count, const char* const*) override
    {
        return Note("rule selection of " + std::to_string(count) + ", the first", 0);
    }
    void RunChronologicalDlg(CPersonData*) override { Note("chronicle", 0); }

private:
    int Note(const std::string& line, int answer)
    {
        m_list.push_back(line);
        return answer;
    }

    std::vector<std::string>& m_list;
    IDisplayDialogs* m_display = nullptr;
    ISceneDialogs* m_scene = nullptr;
    IPersonDialogs* m_person = nullptr;
};

// A list dialog while it runs, answered with clicks where the
// screen shows its controls: 取消 where the caller goes on without a choice
// (the month task's list, the successor), else the first row, and 決定 when
// a row's click does not confirm by itself. Each answer is written down.
class CListDialogClicks {
public:
    CListDialogClicks(CHeadlessBackend& backend, std::vector<std::string>& list, std::vector<RoadProposal>& proposals)
        : m_backend(backend)
        , m_list(list)
        , m_proposals(proposals)
    {
    }

    // At every wait of a modal loop. A dialog still open long after its
    // answer is answered again (another dialog may have taken its place).
    void Poll()
    {
        if (AnswerTreatment())
            return;
        auto* d = DynamicDowncast<CVornListDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal)) {
            m_answered = nullptr;
            return;
        }
        if (d == m_answered && ++m_waits < kWaitsBeforeAgain)
            return;
        m_answered = d;
        m_waits = 0;
        const ListPage* first = d->GetPage(0);
        // The appointments, and the officers of the player's patrol, are chosen.
        bool appointment = first == &kPersonPagePatrol;
        for (const ListPage* page : kPersonAppointmentPages)
            appointment = appointment || first == page;
        const bool declinable = !appointment && d->IsControlEnabled(CVornListDlg::kCancelButton);
        const std::string page = first && first->tabName ? first->tabName : "";
        if (declinable) {
            m_list.push_back("list " + Text(d->GetTitle()) + " " + page + ", cancelled");
            Click(*d, CVornListDlg::kCancelButton);
            return;
        }
        if (first == &kPersonPagePatrol) {
            // The most intelligent officer, wherever a kept sort shows him.
            const int row = MostIntelligentRow(*d);
            m_list.push_back("list " + Text(d->GetTitle()) + " " + page + ", row " + std::to_string(row));
            Click(*d, CGameListDlg::kFirstRow + row);
            Click(*d, CVornListDlg::kOkButton);
            return;
        }
        m_list.push_back("list " + Text(d->GetTitle()) + " " + page + ", the first row");
        Click(*d, CGameListDlg::kFirstRow);
        if (!d->IsSinglePick())
            Click(*d, CVornListDlg::kOkButton);
    }

private:
    void Click(CVornListDlg& d, int id) { ClickControl(m_backend, d, id); }
    // An answer dialog: a captive released, an offer of service or a found
    // officer declined, as the rules would have it without a player; another
    // force's proposal refused (拒絕) and written down.
    bool AnswerTreatment()
    {
        NoteRefusalEnded();
        auto* d = DynamicDowncast<CAnswerDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal) || d->IsClosing())
            return false;
        if (d == m_treated && ++m_treatedWaits < kWaitsBeforeAgain)
            return true;
        const bool again = d == m_treated;
        m_treated = d;
        m_treatedWaits = 0;
        const bool captive = DynamicDowncast<COrderHoryoShoguuDlg>(d) != nullptr;
        if (auto* proposal = DynamicDowncast<COrderTurnDlg>(d)) {
            const bool gift = DynamicDowncast<COrderHanteiZouteiDlg>(d) != nullptr;
            if (!again) {
                NoteProposal(*proposal, gift);
                m_list.push_back("diplomatic answer refused");
            }
            ClickControl(m_backend, *d, kOrderCancelId);
            m_refusing = d->m_hWnd;
            return true;
        }
        m_list.push_back(std::string("treatment ") + (captive ? "解放" : "declined"));
        ClickControl(m_backend, *d, captive ? kOrderExecuteId : kOrderCancelId);
        return true;
    }
    // The proposal is answered once its dialog, refused by the click, has
    // left its modal loop or is gone.
    void NoteRefusalEnded()
    {
        if (!m_refusing)
            return;
        auto* d = ::IsWindow(m_refusing) ? DynamicDowncast<CAnswerDlg>(CWnd::FromHandle(m_refusing)) : nullptr;
        if (d && (d->GetModalFlags() & CDialog::kContinueModal) && !d->IsClosing())
            return;
        m_refusing = nullptr;
        if (!m_proposals.empty())
            m_proposals.back().answered = true;
    }
    void NoteProposal(const COrderTurnDlg& d, bool gift)
    {
        RoadProposal proposal;
        proposal.dayCount = GetGameProgress().GetDayCount();
        proposal.gift = gift;
        proposal.from = d.GetRowText("執行勢力");
        proposal.offer = d.GetRowText("贈與內容");
        proposal.request = DynamicDowncast<COrderJoukenYouseiDlg>(&d) != nullptr;
        proposal.place = d.GetRowText("目標設施");
        m_proposals.push_back(proposal);
    }
    const CAnswerDlg* m_treated = nullptr;
    HWND m_refusing = nullptr; // the proposal's dialog whose 拒絕 was clicked
    int m_treatedWaits = 0;
    // The display row of the most intelligent person (of equals the one
    // with the lowest index) among the rows of the first page.
    static int MostIntelligentRow(const CVornListDlg& d)
    {
        constexpr int kAllRows = 4;
        constexpr int kRowsOnAPage = 15;
        CGameDataList rows;
        d.GetRows(rows, kAllRows);
        int best = 0, i = 0;
        CPersonData* chosen = nullptr;
        for (CGameDataList::Position pos = rows.GetHeadPosition(); pos && i < kRowsOnAPage; ++i) {
            auto* person = DowncastGameObject<CPersonData>(CGameDataList::GetNext(pos));
            if (!person)
                continue;
            const int value = person->GetAbility(kAbilityIntelligence);
            const int bestValue = chosen ? chosen->GetAbility(kAbilityIntelligence) : -1;
            if (value > bestValue || (value == bestValue && person->GetIndex() < chosen->GetIndex())) {
                best = i;
                chosen = person;
            }
        }
        return best;
    }

    static constexpr int kWaitsBeforeAgain = 500;
    CHeadlessBackend& m_backend;
    std::vector<std::string>& m_list;
    std::vector<RoadProposal>& m_proposals;
    const CVornListDlg* m_answered = nullptr;
    int m_waits = 0;
};

// The start-up screens as the player goes through them, by clicks where the
// screen shows its controls: the title, then on the main menu a new game
// (the demo's scenario, force 0 kept as the player's force through the force
// list, the difficulty of the options on the environment screen, the expert
// settings and the confirmation as they are) or, with a save to load, the
// load entry and slot 7 on the save and load screen. Each answer is written
// down; a screen still open long after its answer is answered again.
class CStartupClicks {
public:
    CStartupClicks(CHeadlessBackend& backend, const RoadOptions& options, std::vector<std::string>& list)
        : m_backend(backend)
        , m_options(options)
        , m_list(list)
    {
    }

    bool LoadClicked() const { return m_loadClicked; }
    // The next main menu is answered with its load entry: the player has
    // quit his game to load a save.
    void LoadNext() { m_loadNext = true; }

    // After every idle pass: the title waits for a click anywhere, each
    // time it comes up.
    void Observe(CVornApp& app)
    {
        CGameDoc* doc = app.GetGameDoc();
        const CView* title = doc ? DynamicDowncast<CTitleView>(doc->FindView(CGameDoc::kMainViewId)) : nullptr;
        if (title == m_title)
            return;
        m_title = title;
        if (!title)
            return;
        m_list.push_back("title, clicked");
        m_backend.MouseMove(512, 384);
        m_backend.MouseDown(0, 512, 384);
        m_backend.MouseUp(0, 512, 384);
    }

    // At every wait of a modal loop; true when a start-up screen or the
    // force list is up.
    bool Poll()
    {
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        auto* d = DynamicDowncast<CVornDlg>(active);
        auto* list = DynamicDowncast<CVornListDlg>(active);
        const bool forceList = list && list->GetPage(0) == &kForcePageSelect1;
        if (!d || !(d->GetModalFlags() & CDialog::kContinueModal) || (!forceList && !DynamicDowncast<CStartupDlg>(d))) {
            m_answered = nullptr;
            return false;
        }
        if (d == m_answered && ++m_waits < kWaitsBeforeAgain)
            return true;
        m_answered = d;
        m_waits = 0;
        if (forceList) {
            Answer(*d, "force list, the player's force kept", CVornListDlg::kOkButton);
            m_forcesChosen = true;
        } else if (DynamicDowncast<CStartupMainDlg>(d)) {
            if (m_options.loadSave || m_loadNext)
                Answer(*d, "main menu, load", CStartupMainDlg::kLoadButton);
            else
                Answer(*d, "main menu, new game", CStartupMainDlg::kFirstButton);
        } else if (auto* screen = DynamicDowncast<CSaveLoadDlg>(d)) {
            const bool saving = screen->GetMode() == CSaveLoadDlg::kSave;
            ClickControl(m_backend, *d, CSaveLoadDlg::kFirstPageButton + kSaveSlot / CSaveLoadDlg::kSlotsPerPage);
            Answer(*d, saving ? "save screen, slot 7" : "load screen, slot 7",
                CSaveLoadDlg::kFirstSlotButton + kSaveSlot % CSaveLoadDlg::kSlotsPerPage);
            m_loadClicked = m_loadClicked || !saving;
        } else if (DynamicDowncast<CSelectScenarioDlg>(d)) {
            Answer(*d, "scenario, the first", CSelectScenarioDlg::kFirstButton);
        } else if (DynamicDowncast<CForceMenuDlg>(d)) {
            if (m_forcesChosen)
                Answer(*d, "force menu, decided", CForceMenuDlg::kDecide);
            else
                Answer(*d, "force menu, choose forces", CForceMenuDlg::kChooseForces);
        } else if (auto* env = DynamicDowncast<CStartupEnvDlg>(d)) {
            const POINT at = env->GetChoicePoint(0, m_options.difficulty);
            m_backend.MouseMove(at.x, at.y);
            m_backend.MouseDown(0, at.x, at.y);
            m_backend.MouseUp(0, at.x, at.y);
            Answer(*d, "environment, difficulty " + std::to_string(m_options.difficulty), CStartupEnvDlg::kDecide);
        } else if (DynamicDowncast<CSetExpertDlg>(d)) {
            Answer(*d, "expert settings, decided", CSetExpertDlg::kDecide);
        } else if (DynamicDowncast<CStartupAllOKDlg>(d)) {
            Answer(*d, "confirmation, start", CStartupAllOKDlg::kDecide);
        } else {
            m_list.push_back("start-up screen left open");
        }
        return true;
    }

private:
    void Answer(CVornDlg& d, const std::string& line, int id)
    {
        m_list.push_back(line);
        ClickControl(m_backend, d, id);
    }

    static constexpr int kWaitsBeforeAgain = 500;
    CHeadlessBackend& m_backend;
    const RoadOptions& m_options;
    std::vector<std::string>& m_list;
    const CVornDlg* m_answered = nullptr;
    int m_waits = 0;
    const CView* m_title = nullptr;
    bool m_forcesChosen = false;
    bool m_loadNext = false;
    bool m_loadClicked = false;
};

int PassLimit(DWORD passMilliseconds)
{
    return kPassLimit * static_cast<int>(std::max<DWORD>(1, 100 / std::max<DWORD>(1, passMilliseconds)));
}

// The game names its files with the backslashes of its own paths.
std::string HostPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::vector<BYTE> ReadBytes(const std::string& gamePath)
{
    std::ifstream in(HostPath(gamePath), std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& gamePath, const std::vector<BYTE>& bytes)
{
    const std::string path = HostPath(gamePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<BYTE> SaveBody()
{
    std::vector<BYTE> body(kSaveBodySize);
    if (!BuildSaveBody(body.data(), body.size(), "road"))
        body.clear();
    return body;
}

// The force's units on the map, one line each: id, square, order and its
// object, the square it heads for first, formation and officers.
std::string PlayerUnitsText(CForceData* force)
{
    std::string text;
    for (int i = 0; i < kUnitCount; ++i) {
        CUnitData* unit = GetUnitByIndex(i);
        if (!IsGameObjectValid(unit) || unit->IsGarrison() || unit->GetCorps() != force)
            continue;
        const POINT at = unit->GetSquarePosition();
        text += "unit " + std::to_string(unit->GetId()) + " at " + std::to_string(at.x) + "," + std::to_string(at.y)
            + " order " + std::to_string(unit->GetOrderCode()) + " on " + std::to_string(unit->GetOrderObjectId());
        if (CSquareData* chase = unit->GetStopSquare())
            text += " via " + std::to_string(chase->GetPosition().x) + "," + std::to_string(chase->GetPosition().y);
        text += " formation "
            + std::to_string(IsGameObjectValid(unit->GetFormation()) ? unit->GetFormation()->GetIndex() : -1)
            + " officers";
        CGameDataList members;
        unit->GetMembers(members);
        std::vector<int> officers;
        for (CGameDataList::Position pos = members.GetHeadPosition(); pos;)
            if (CGameData* person = CGameDataList::GetNext(pos))
                officers.push_back(person->GetIndex());
        std::sort(officers.begin(), officers.end());
        for (int officer : officers)
            text += " " + std::to_string(officer);
        text += "\n";
    }
    return text;
}

// Watches the game after every idle pass and plays the player's part.
class CRoadDriver {
public:
    CRoadDriver(const RoadOptions& options, RoadResult& result, CHeadlessBackend& backend, CVornApp& app,
        CRoadRewardClicks& reward, CRoadMoveClicks& move, CRoadGekireiClicks& gekirei, CRoadSortieClicks& sortie,
        CRoadZouteiClicks& zoutei, CRoadKensetsuClicks& kensetsu, CRoadKousakuShingunClicks& reorder,
        CRoadShougyouClicks& commerce, CRoadSortieClicks& fieldSortie, CStartupClicks& startup)
        : m_options(options)
        , m_result(result)
        , m_backend(backend)
        , m_app(app)
        , m_reward(reward)
        , m_move(move)
        , m_gekirei(gekirei)
        , m_zoutei(zoutei)
        , m_sortie(sortie)
        , m_kensetsu(kensetsu)
        , m_reorder(reorder)
        , m_commerce(commerce)
        , m_fieldSortie(fieldSortie)
        , m_startup(startup)
    {
    }

    bool IsDone() const { return m_done; }
    // The player's game came to its end before the run's last turn (game
    // over, a winner, the year limit): the program goes back to its title,
    // where the script would start another game; the run stops instead.
    bool GameEnded() const { return m_gameEnded; }

    // The turns played when the player's turn waits: a loaded game's turn
    // that was saved is the same turn again.
    int TurnsDone() const { return m_options.loadedTurns + m_result.playerTurns - 1 - m_repeatedTurns; }

    void Observe()
    {
        auto* doc = DynamicDowncast<CVornDoc>(m_app.GetGameDoc());
        if (!doc)
            return;
        CGameFlowTask* root = doc->GetRootTask();
        auto* turn = dynamic_cast<CTurnTask*>(root->GetChild());
        if (NoteGameEnd(turn))
            return;
        CTask* phase = turn ? turn->GetChild() : nullptr;
        m_view = DynamicDowncast<CMainmapView>(doc->FindView(CGameDoc::kMainViewId));
        m_panel = m_view ? dynamic_cast<CVornMainDlg*>(m_view->GetMainPanelDialog()) : nullptr;
        if (m_patrolling && dynamic_cast<CJunsatsuEntry*>(root->FindLeaf()))
            m_patrolSeen = true;
        NoteComputerDomesticWork();
        ObserveMonth(dynamic_cast<CMonthTask*>(phase));
        ObserveExecution(dynamic_cast<CExecutionPhaseTask*>(phase));
        ObservePlayer(dynamic_cast<CForceTurnTask*>(root->FindLeaf()));
    }

private:
    // True once the turn loop the player's turns waited in has gone other
    // than by the player's own quit to the main menu: the problem says on
    // which day and why, as the month task last decided.
    bool NoteGameEnd(const CTurnTask* turn)
    {
        if (m_gameEnded)
            return true;
        if (turn) {
            m_dayInGame = GetGameProgress().GetDayCount();
            return false;
        }
        if (m_result.playerTurns == 0 || m_reloading)
            return false;
        m_gameEnded = true;
        const char* why = m_monthState == CMonthTask::kStateGameOver ? "game over"
            : m_monthState == CMonthTask::kStatePreEnding            ? "a force won"
            : m_monthState == CMonthTask::kStateBackToMenu           ? "back to the main menu"
                                                                     : "the turn loop ended";
        m_result.problems.push_back("the game ended on day " + std::to_string(m_dayInGame) + " (" + why + ") after "
            + std::to_string(TurnsDone()) + " of the run's " + std::to_string(m_options.turns)
            + " turns; the run stops there");
        return true;
    }

    void ObserveMonth(CMonthTask* month)
    {
        if (!month) {
            m_inMonth = false;
            return;
        }
        const CGameProgress& progress = GetGameProgress();
        if (!m_inMonth) {
            m_inMonth = true;
            m_result.months.push_back({progress.GetDayCount(), progress.GetMonth(), progress.GetDay()});
        }
        RoadMonth& record = m_result.months.back();
        record.yearly = month->IsYearlyTurn();
        record.quarterly = month->IsQuarterlyTurn();
        const int state = month->GetState();
        m_monthState = state;
        if (state == CMonthTask::kStateYearRoutine)
            record.quarterRoutinesRan = true;
        if (record.quarterRoutinesRan && record.yearly && (state == CMonthTask::kStateClose || state == 2))
            record.yearRoutineRan = true;
    }

    void ObserveExecution(CExecutionPhaseTask* phase)
    {
        if (!phase) {
            m_inExecution = false;
            return;
        }
        if (!m_inExecution) {
            m_inExecution = true;
            m_result.executions.emplace_back();
            NoteSorties();
        }
        RoadExecution& record = m_result.executions.back();
        m_zoutei.NoteMeeting();
        if (CMapObjectData* raider = GetMapObjectById(demodata::kDemoRaiderUnitId); IsGameObjectValid(raider))
            record.raiderAttacking = record.raiderAttacking || raider->IsAttacking();
        m_sortie.NoteMarch();
        m_fieldSortie.NoteMarch();
        const int state = phase->GetState();
        if (state == CExecutionPhaseTask::kStateWaitPlayback && !record.playedBack) {
            record.arenaBeforePlayback = GetAnimeArenaUsed();
            record.playedBack = m_view && m_view->IsPlaying();
        }
        const bool past = state == CExecutionPhaseTask::kStateMonthStart
            || state == CExecutionPhaseTask::kStateWaitMonthStart || IsTaskStateFinished(state);
        if (past && !record.ended) {
            record.ended = true;
            m_reward.NoteLoyaltyAfter();
            m_gekirei.NoteArrival();
            m_sortie.NoteUnit();
            m_fieldSortie.NoteUnit();
            m_kensetsu.NoteUnit();
            m_commerce.NoteAfter();
            record.arenaAfterPlayback = GetAnimeArenaUsed();
            record.queueEmptyAfterPlayback = m_view && m_view->GetAnimeQueue().IsEmpty() && !m_view->IsPlaying();
            record.siegedDurability = GetMapRecordById(demodata::kDemoRaidedFacility)->GetDurability();
            if (const HeihouJournal* journal = GetHeihouJournal()) {
                record.tacticSequences = journal->sequences;
                record.supportSequences = journal->supportSequences;
                record.fights = journal->fights;
                record.fightsAsked = journal->fightsAsked;
                record.fightsWithSequence = journal->fightsWithSequence;
                for (int fired : journal->fired)
                    record.tacticsFired += fired;
                record.duels = journal->fired[41];
                record.duelScripts = journal->duelScripts.size();
                record.supportTacticsFired = journal->fired[28] + journal->fired[29];
            }
        }
    }

    // The units of a computer force that stand on an attack or advance order
    // against a facility that force does not hold, and did not at the last
    // look (a new unit, or a unit record used anew): formed by a sortie. And
    // the computer's officers newly walking to a facility (move, 22).
    void NoteSorties()
    {
        std::map<int, DWORD> orders;
        for (int i = 0; i < kUnitCount; ++i) {
            CUnitData* unit = GetUnitByIndex(i);
            if (!IsGameObjectValid(unit))
                continue;
            const DWORD object = unit->GetOrderObjectId();
            orders[unit->GetId()] = object;
            CForceData* force = unit->GetCorps();
            const int order = unit->GetOrderCode();
            CChiikiBuildingData* target = unit->GetOrderObjectFacility();
            const auto before = m_orders.find(unit->GetId());
            const bool seen = before != m_orders.end() && before->second == object;
            if (IsGameObjectValid(force) && !force->IsPlayerCorps() && unit->IsAgent() && order == 22 && !seen
                && IsGameObjectValid(target))
                m_result.officerMoves.push_back(
                    {GetGameProgress().GetDayCount(), force->GetIndex(), unit->GetId(), target->GetId()});
            if (!IsGameObjectValid(force) || force->IsPlayerCorps() || (order != 38 && order != 39)
                || !IsGameObjectValid(target) || target->GetForce() == unit->GetForce() || seen)
                continue;
            CForceData* owner = target->GetForce();
            const bool held = IsGameObjectValid(owner);
            m_result.sorties.push_back({GetGameProgress().GetDayCount(), force->GetIndex(), unit->GetId(),
                target->GetId(), held ? owner->GetIndex() : -1, held && IsHostileForce(unit->GetForce(), owner)});
        }
        m_orders = std::move(orders);
    }

    void ObservePlayer(CForceTurnTask* leaf)
    {
        const bool waiting = leaf && m_panel && IsGameObjectValid(leaf->GetForce()) && leaf->GetForce()->IsPlayerCorps()
            && m_panel->GetPanelForce() == leaf->GetForce();
        if (m_patrolling) {
            ObservePatrol(leaf, waiting);
            return;
        }
        if (m_reloading) {
            // The loaded game's turn, once the load screen was answered.
            if (!waiting || !m_startup.LoadClicked()) {
                if (++m_passesSinceClick > kReloadPasses) {
                    m_result.problems.push_back("the save was not loaded after the quit to the main menu");
                    m_done = true;
                }
                return;
            }
            m_reloading = false;
            m_function = 0;
            OnPlayerWaits(leaf);
            return;
        }
        if (!waiting) {
            if (m_clicked) {
                ++m_result.clicksThatEndedTheTurn;
                m_clicked = nullptr;
            }
            return;
        }
        if (m_orderTurn && m_orderTurn == leaf) {
            if (m_order->IsGiven()) {
                m_orderTurn = nullptr;
                m_sortie.NoteUnit();
                m_fieldSortie.NoteUnit();
                m_kensetsu.NoteUnit();
                m_reorder.NoteOrder();
                m_commerce.NoteGiven();
                if (m_order == &m_gekirei)
                    m_gekirei.NoteMarksAfter(m_view);
                if (!StartNextOrder(leaf))
                    EndTurn(leaf);
            } else if (m_order == &m_fieldSortie && m_fieldSortie.IsDeferred()) {
                // Its dialogs were cancelled; the next turn tries again.
                m_result.dialogs.push_back("the sortie on a field unit waits for one in view");
                m_order->Abandon();
                m_orderTurn = nullptr;
                if (!StartNextOrder(leaf))
                    EndTurn(leaf);
            } else if (++m_passesSinceClick > kOrderPasses) {
                m_result.problems.push_back(m_order == &m_sortie
                        ? "the sortie by clicks was not given: " + m_sortie.GetProblem()
                        : m_order == &m_move     ? "the move by clicks was not given"
                        : m_order == &m_gekirei  ? "the encouragement by clicks was not given"
                        : m_order == &m_zoutei   ? "the gift by clicks was not given"
                        : m_order == &m_kensetsu ? "the construction by clicks was not given: " + m_kensetsu.GetProblem()
                        : m_order == &m_reorder  ? "the works unit's advance by clicks was not given: " + m_reorder.GetProblem()
                        : m_order == &m_commerce ? "the commerce by clicks was not given: " + m_commerce.GetProblem()
                        : m_order == &m_fieldSortie ? "the sortie on a field unit was not given: " + m_fieldSortie.GetProblem()
                                                 : "the reward by clicks was not given");
                // The turn goes on without it, so that the run shows what
                // follows.
                m_order->Abandon();
                m_orderTurn = nullptr;
                if (!StartNextOrder(leaf))
                    EndTurn(leaf);
            }
            return;
        }
        if (m_functionTurn == leaf) {
            ObserveFunction(leaf);
            return;
        }
        if (m_clicked == leaf) {
            if (++m_passesSinceClick > kClickPasses) {
                m_result.problems.push_back("the click on the end-of-turn button did not end the player's turn");
                m_done = true;
            }
            return;
        }
        OnPlayerWaits(leaf);
    }

    void OnPlayerWaits(CForceTurnTask* turn)
    {
        ++m_result.playerTurns;
        const int turnsDone = TurnsDone();
        const CGameProgress& progress = GetGameProgress();
        if (m_result.playerTurns == 1) {
            m_result.startDayCount = progress.GetDayCount();
            m_result.mapAndPanelShown = m_panel->GetPanelWindow() && ::IsWindowVisible(m_view->m_hWnd)
                && ::IsWindowVisible(m_panel->GetPanelWindow()) && !m_panel->IsExecutionMode()
                && m_panel->IsObjectPanelOpen();
            if (m_options.loadSave)
                game_srand(m_options.loadedState);
        }
        if (m_quitAfterSave && !m_result.reloaded) {
            // The loaded game waits in the turn it was saved in: its
            // generator is put back to the state of that moment.
            m_result.reloaded = true;
            ++m_repeatedTurns;
            game_srand(m_result.savedState);
            GoOnWithTurn(turn);
            return;
        }
        if (m_result.playerTurns == 1) {
            m_result.playerUnitsAtFirstWait = PlayerUnitsText(turn->GetForce());
            NoteComputerCities(m_result.computerCitiesAtStart);
            for (int i = 0; i < kUnitCount; ++i)
                if (CUnitData* unit = GetUnitByIndex(i); IsGameObjectValid(unit))
                    m_orders[unit->GetId()] = unit->GetOrderObjectId();
        }
        NoteSuppliesOutOfRange();
        m_move.NoteArrival();
        if (turnsDone == 1)
            m_result.afterFirstTurn = FrameToRgb(m_backend);
        if (turnsDone == m_options.saveAfterTurn) {
            m_result.savedState = game_grand();
            m_result.bodyAtSave = SaveBody();
            m_result.passesAtSave = m_result.passes;
            m_result.playerUnitsAtSave = PlayerUnitsText(turn->GetForce());
            if (turnsDone > 0) {
                // Saved as the player saves: the main button's function
                // menu, 儲存, the slot on the save screen, yes to the note.
                std::remove(HostPath(SaveFileName(kSaveSlot)).c_str());
                StartFunction(turn, kFunctionSave);
                return;
            }
            if (SaveGameToSlot(kSaveSlot, "road"))
                m_result.save = ReadBytes(SaveFileName(kSaveSlot));
            else
                m_result.problems.push_back("the game could not be saved");
        }
        GoOnWithTurn(turn);
    }

    // A click on the main button, whose function menu's entry PollFunction
    // answers.
    void StartFunction(CForceTurnTask* turn, int function)
    {
        m_functionTurn = turn;
        m_function = function;
        m_passesSinceClick = 0;
        ClickPanelButton(CVornMainDlg::kMainButton);
    }

    // The save by clicks is done once the save file is there and the turn
    // waits again; the quit to the main menu follows it when the run asks
    // for it. The battle animations are on once the edition flag is set.
    void ObserveFunction(CForceTurnTask* turn)
    {
        if (m_function == kFunctionSave) {
            std::vector<BYTE> save = ReadBytes(SaveFileName(kSaveSlot));
            if (!save.empty()) {
                m_result.save = std::move(save);
                if (m_options.quitAndLoadAfterSave) {
                    m_quitAfterSave = true;
                    m_reloading = true;
                    m_startup.LoadNext();
                    StartFunction(nullptr, kFunctionToTitle);
                    return;
                }
                m_functionTurn = nullptr;
                m_function = 0;
                GoOnWithTurn(turn);
                return;
            }
        } else if (m_function == kFunctionVXSettings && GetGameConfig().TestEditionFlag(CSetVXEnvDlg::kAnimationFlagBit)) {
            m_result.animationsSwitchedOn = true;
            m_functionTurn = nullptr;
            m_function = 0;
            GoOnWithTurn(turn);
            return;
        }
        if (++m_passesSinceClick > kOrderPasses) {
            m_result.problems.push_back("the function menu's entry " + std::to_string(m_function)
                + " by clicks did not do its work");
            m_done = true;
        }
    }

    void GoOnWithTurn(CForceTurnTask* turn)
    {
        const int turnsDone = TurnsDone();
        const CGameProgress& progress = GetGameProgress();
        if (turnsDone == 0 && !m_options.loadSave && m_options.ordersByClicks && StartPatrol(turn))
            return;
        if (turnsDone >= kAnimationsTurn && turnsDone < m_options.turns && !m_result.animationsSwitchedOn) {
            StartFunction(turn, kFunctionVXSettings);
            return;
        }
        if (turnsDone >= m_options.turns) {
            m_result.endDayCount = progress.GetDayCount();
            m_result.body = SaveBody();
            NoteComputerForces();
            NoteComputerCities(m_result.computerCitiesAtEnd);
            m_done = true;
            return;
        }
        m_pending.clear();
        if (m_options.ordersByClicks)
            m_pending = OrdersOfTurn(turnsDone);
        if (StartNextOrder(turn))
            return;
        EndTurn(turn);
    }

    // The orders the player gives by clicks in the turn after so many turns.
    std::vector<CRoadOrderClicks*> OrdersOfTurn(int turnsDone)
    {
        if (turnsDone == kRewardTurn)
            return {&m_reward, &m_gekirei};
        if (turnsDone == kSortieTurn)
            return {&m_sortie};
        if (turnsDone == kConstructionTurn)
            return {&m_kensetsu};
        if (turnsDone == kReorderTurn)
            return {&m_reorder};
        if (turnsDone == kMoveTurn)
            return {&m_move};
        if (turnsDone == kGiftTurn)
            return {&m_zoutei};
        if (turnsDone == kCommerceTurn)
            return {&m_commerce, &m_fieldSortie};
        if (turnsDone > kCommerceTurn && turnsDone <= kLastFieldSortieTurn
            && (m_fieldSortie.IsDeferred() || m_fieldSortie.IsOverWithoutMeeting())) {
            if (m_fieldSortie.IsOverWithoutMeeting())
                m_result.dialogs.push_back("the sortie on a field unit ended without meeting one; another is sent");
            m_fieldSortie.Reset();
            return {&m_fieldSortie};
        }
        return {};
    }

    // The first click of the turn's next order not yet started, on the
    // ruler's city; the turn waits until the order is given. An order whose
    // city cannot be clicked is a problem, and the next is tried. False
    // when the turn has no order left.
    bool StartNextOrder(CForceTurnTask* turn)
    {
        for (CRoadOrderClicks* order : m_pending) {
            if (order->IsStarted() || order->IsAbandoned() || !m_view)
                continue;
            if (!order->Start(*m_view, turn->GetForce())) {
                // The turn's next order is given instead.
                m_result.problems.push_back("the view does not show the order's place to click");
                order->Abandon();
                continue;
            }
            m_order = order;
            m_orderTurn = turn;
            m_passesSinceClick = 0;
            return true;
        }
        return false;
    }

    void EndTurn(CForceTurnTask* turn)
    {
        ClickEndTurn();
        m_clicked = turn;
        m_passesSinceClick = 0;
    }

    void NoteComputerForces()
    {
        for (int i = 0; i < kForceCount; ++i) {
            CForceData* force = GetForceByIndex(i);
            const bool used = IsGameObjectValid(force);
            m_result.rankingPoints.push_back(used ? CPolicyWord(force->GetSpareWord()).GetRankingPoints() : -1);
            if (used && !force->IsPlayerCorps())
                ++m_result.computerForces;
        }
        for (int id = 0; id < kMapObjectFirstUnit; ++id) {
            const CChiikiBuildingData* facility = GetRegionalBuildingByMapId(id);
            if (IsGameObjectValid(facility) && CPolicyWord(facility->GetSpareWord()).GetRating() > 0)
                ++m_result.facilitiesWithConstructionValue;
        }
    }

    // The domestic commands the computer forces carried out: each work mark
    // (patrol, commerce, cultivation, conscription, trade) that a command
    // put on a computer city since the last pass, once. A city takes each
    // mark once a month, and the month's start clears them; the marks a
    // loaded game brings along are no command of this run.
    void NoteComputerDomesticWork()
    {
        static constexpr std::pair<DWORD, const char*> kWork[] = {{NaiseiMarks::kCityPatrolled, "patrol"},
            {NaiseiMarks::kCityCommerceDone, "commerce"}, {NaiseiMarks::kCityCultivated, "cultivation"},
            {NaiseiMarks::kCityConscripted, "conscription"}, {NaiseiMarks::kCityTraded, "trade"}};
        const bool baseline = m_cityMarks.empty();
        for (int i = 0; i < kCityCount; ++i) {
            CCityData* city = GetCityByIndex(i);
            if (!IsGameObjectValid(city))
                continue;
            const DWORD marks = city->GetCityFlags();
            const DWORD before = baseline ? marks : m_cityMarks[i];
            m_cityMarks[i] = marks;
            const CForceData* corps = city->GetCorps();
            if (!IsGameObjectValid(corps) || corps->IsPlayerCorps())
                continue;
            for (const auto& [mark, work] : kWork)
                if ((marks & mark) && !(before & mark))
                    m_result.computerDomestic.push_back("day " + std::to_string(GetGameProgress().GetDayCount())
                        + " force " + std::to_string(corps->GetIndex()) + " city " + std::to_string(i) + " " + work);
        }
    }

    static void NoteComputerCities(std::vector<RoadCity>& cities)
    {
        for (int i = 0; i < kCityCount; ++i) {
            CCityData* city = GetCityByIndex(i);
            const CForceData* corps = IsGameObjectValid(city) ? city->GetCorps() : nullptr;
            if (IsGameObjectValid(corps) && !corps->IsPlayerCorps())
                cities.push_back({i, city->GetPopularSupport(), city->GetCommerce(), city->GetTroops()});
        }
    }

    void NoteSuppliesOutOfRange()
    {
        for (int i = 0; i < kForceCount; ++i) {
            const CForceData* force = GetForceByIndex(i);
            if (!IsGameObjectValid(force))
                continue;
            const auto outside = [](int n) { return n < 0 || n > CForceData::kTreasuryCap; };
            if (outside(force->GetFunds()) || outside(force->GetProvisions()))
                m_result.suppliesOutOfRange.push_back("force " + std::to_string(i) + " on day "
                    + std::to_string(GetGameProgress().GetDayCount()) + ": funds " + std::to_string(force->GetFunds())
                    + ", provisions " + std::to_string(force->GetProvisions()));
        }
    }

public:
    // At every wait of a modal loop while the patrol is given: the command
    // menu's 設施, then its 巡察; the order dialog's 執行武將 until an
    // officer is chosen, then its 執行. Each click once, again only when its
    // dialog is still open long after.
    void PollPatrol()
    {
        if (!m_patrolling)
            return;
        auto* active = CWnd::FromHandle(::GetActiveWindow());
        auto* focus = CWnd::FromHandle(::GetFocus());
        auto* menu = DynamicDowncast<CCommandMenuDlg>(focus);
        if (!menu)
            menu = DynamicDowncast<CCommandMenuDlg>(active);
        if (menu && (menu->GetModalFlags() & CDialog::kContinueModal)) {
            ClickOnce(*menu, menu->GetShownSubItems() < 0 ? CMenuDlg::kFirstItemId : CMenuDlg::kFirstSubItemId);
            return;
        }
        auto* order = DynamicDowncast<COrderJunsatsuDlg>(active);
        if (order && (order->GetModalFlags() & CDialog::kContinueModal))
            ClickOnce(*order, order->GetChosen().IsEmpty() ? COrderDevelopmentDlg::kChooseButton : kOrderExecuteId);
    }

    // At every wait of a modal loop while the turn uses the function menu
    // by clicks: the main button's function menu, its entry (儲存, 初始設定
    // or ＶＸ設定); yes to the note the save screen asks for its slot (the
    // screen itself is clicked with the start-up screens'; the quit's
    // question is answered yes by the script); on the settings, the
    // battle animations shown and 執行.
    void PollFunction()
    {
        if (!m_function)
            return;
        CWnd* active = CWnd::FromHandle(::GetActiveWindow());
        auto* menu = DynamicDowncast<CFunctionMenuDlg>(CWnd::FromHandle(::GetFocus()));
        if (!menu)
            menu = DynamicDowncast<CFunctionMenuDlg>(active);
        if (menu && (menu->GetModalFlags() & CDialog::kContinueModal)) {
            for (int k = 0; k < CMenuDlg::kMaxItems; ++k) {
                const CMenuDlg::ItemRecord* item = menu->GetItemRecord(k);
                if (!item || item->commandId != m_function)
                    continue;
                if (m_lastDialog != menu)
                    m_result.dialogs.push_back(m_function == kFunctionSave ? "function menu, 儲存"
                            : m_function == kFunctionToTitle             ? "function menu, 初始設定"
                                                                         : "function menu, ＶＸ設定");
                ClickOnce(*menu, CMenuDlg::kFirstItemId + k);
                return;
            }
            return;
        }
        auto* note = DynamicDowncast<CYesNoEditDlg>(active);
        if (note && (note->GetModalFlags() & CDialog::kContinueModal)) {
            if (m_lastDialog != note)
                m_result.dialogs.push_back("save note, yes");
            ClickOnce(*note, CYesNoEditDlg::kYes);
            return;
        }
        auto* settings = DynamicDowncast<CSetVXEnvDlg>(active);
        if (settings && (settings->GetModalFlags() & CDialog::kContinueModal)) {
            if (!settings->IsControlChecked(CSetVXEnvDlg::kAnimationsShown)) {
                ClickOnce(*settings, CSetVXEnvDlg::kAnimationsShown);
                return;
            }
            if (m_lastDialog != settings || m_lastId != CSetVXEnvDlg::kExecute)
                m_result.dialogs.push_back("ＶＸ設定, battle animations shown, 執行");
            ClickOnce(*settings, CSetVXEnvDlg::kExecute);
        }
    }

private:
    static constexpr int kWaitsBeforeAgain = 500;
    static constexpr int kPatrolPasses = 3000;

    void ClickOnce(CVornDlg& dialog, int id)
    {
        if (&dialog == m_lastDialog && id == m_lastId && ++m_waits < kWaitsBeforeAgain)
            return;
        m_lastDialog = &dialog;
        m_lastId = id;
        m_waits = 0;
        ClickControl(m_backend, dialog, id);
    }

    // A click on the ruler's city where the map shows it alone, near the
    // middle of the view (the first turn centres it there).
    bool StartPatrol(CForceTurnTask* turn)
    {
        CPersonData* ruler = turn->GetForce()->GetRuler();
        m_patrolCity = IsGameObjectValid(ruler) ? ruler->GetCity() : nullptr;
        RECT client {};
        if (!m_patrolCity || !m_view || !::GetClientRect(m_view->m_hWnd, &client)) {
            m_result.problems.push_back("no city of the ruler to patrol");
            return false;
        }
        const POINT centre {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        for (int r = 0; r < 200; r += 4)
            for (int dy = -r; dy <= r; dy += 4)
                for (int dx = -r; dx <= r; dx += 4) {
                    const POINT at {centre.x + dx, centre.y + dy};
                    if (!CRoadOrderClicks::OffersOnly(*m_view, at, m_patrolCity))
                        continue;
                    m_result.patrol.orderBefore = m_patrolCity->GetPopularSupport();
                    m_patrolling = true;
                    m_patrolPasses = 0;
                    // The backend's mouse points are the view's own: the
                    // map view fills the window's client area.
                    m_backend.MouseMove(at.x, at.y);
                    m_backend.MouseDown(0, at.x, at.y);
                    m_backend.MouseUp(0, at.x, at.y);
                    return true;
                }
        m_result.problems.push_back("the ruler's city is not under the middle of the view");
        return false;
    }

    // Once the front-end ran and the turn waits again: what the patrol left,
    // then the end of the turn.
    void ObservePatrol(CForceTurnTask* leaf, bool waiting)
    {
        if (!waiting || !m_patrolSeen) {
            if (++m_patrolPasses > kPatrolPasses) {
                m_result.problems.push_back("the patrol given by clicks did not come back to the turn");
                m_patrolling = false;
                m_done = true;
            }
            return;
        }
        m_patrolling = false;
        RoadPatrol& patrol = m_result.patrol;
        patrol.given = true;
        patrol.marked = (m_patrolCity->GetCityFlags() & NaiseiMarks::kCityPatrolled) != 0;
        patrol.orderAfter = m_patrolCity->GetPopularSupport();
        CPlayerTurnTask probe(nullptr, leaf->GetForce(), m_patrolCity);
        CString hint;
        BOOL enabled = TRUE;
        probe.IsCommandAvailable(hint, enabled, PlayerCommandId(CJunsatsuEntry::kCommandIndex));
        patrol.menuAfter = std::string(enabled ? "enabled " : "disabled ") + static_cast<LPCSTR>(hint);
        ClickEndTurn();
        m_clicked = leaf;
        m_passesSinceClick = 0;
    }

    // A left click in the middle of the button, where the screen shows it.
    void ClickEndTurn() { ClickPanelButton(CVornMainDlg::kEndTurnButton); }

    void ClickPanelButton(int id)
    {
        CVisualObject* button = m_panel->GetControlObject(id);
        if (!button) {
            m_result.problems.push_back("the panel has no button " + std::to_string(id));
            m_done = true;
            return;
        }
        RECT rect;
        button->GetRect(&rect); // the panel's window covers the screen from its corner
        const int x = static_cast<int>((rect.left + rect.right) / 2);
        const int y = static_cast<int>((rect.top + rect.bottom) / 2);
        m_backend.MouseMove(x, y);
        m_backend.MouseDown(0, x, y);
        m_backend.MouseUp(0, x, y);
    }

    const RoadOptions& m_options;
    RoadResult& m_result;
    CHeadlessBackend& m_backend;
    CVornApp& m_app;
    CMainmapView* m_view = nullptr;
    CVornMainDlg* m_panel = nullptr;
    bool m_inMonth = false;
    bool m_inExecution = false;
    CRoadRewardClicks& m_reward;
    CRoadMoveClicks& m_move;
    CRoadGekireiClicks& m_gekirei;
    CRoadZouteiClicks& m_zoutei;
    CRoadSortieClicks& m_sortie;
    CRoadKensetsuClicks& m_kensetsu;
    CRoadKousakuShingunClicks& m_reorder;
    CRoadShougyouClicks& m_commerce;
    CRoadSortieClicks& m_fieldSortie;
    CStartupClicks& m_startup;
    // The orders given by clicks in the current turn, in their order.
    std::vector<CRoadOrderClicks*> m_pending;
    CForceTurnTask* m_clicked = nullptr;
    // The order the player gives by clicks and the turn waiting meanwhile.
    CRoadOrderClicks* m_order = nullptr;
    CForceTurnTask* m_orderTurn = nullptr;
    // The turn that uses the function menu by clicks, and the entry.
    CForceTurnTask* m_functionTurn = nullptr;
    int m_function = 0;
    // The player quit to the main menu after the save; the loaded game's
    // turn is awaited meanwhile.
    bool m_quitAfterSave = false;
    bool m_reloading = false;
    int m_repeatedTurns = 0;
    int m_passesSinceClick = 0;
    bool m_done = false;
    bool m_gameEnded = false;
    // The day count while the turn loop ran, and the month task's last state.
    int m_dayInGame = -1;
    int m_monthState = -1;
    // Each unit's order object at the last look.
    std::map<int, DWORD> m_orders;
    // Each city's flags at the last pass.
    std::map<int, DWORD> m_cityMarks;
    // The patrol of the first turn while it is given.
    bool m_patrolling = false;
    bool m_patrolSeen = false;
    int m_patrolPasses = 0;
    CCityData* m_patrolCity = nullptr;
    const CVornDlg* m_lastDialog = nullptr;
    int m_lastId = -1;
    int m_waits = 0;
};

// The window's close button after the last turn: the quit box is answered
// yes by the script, the maker's logo shows, and the program ends.
void CloseTheGame(RoadResult& result, CWatchedBackend& backend, CVornApp& app)
{
    DWORD logoFirstFrame = 0;
    backend.onPresent = [&] {
        CGameDoc* doc = app.GetGameDoc();
        if (!result.logoShown && doc && DynamicDowncast<CRudaLogoView>(doc->FindView(CGameDoc::kMainViewId))) {
            result.logoShown = true;
            logoFirstFrame = GetTickCount();
        }
    };
    backend.Close();
    for (int passes = 0; passes < kClickPasses; ++passes) {
        if (!HookPumpMessages(&app.m_msgCur)) {
            result.closed = true;
            break;
        }
        app.OnIdle(0);
    }
    backend.onPresent = nullptr;
    if (!result.closed)
        result.problems.push_back("the close button answered yes did not end the program");
    if (result.logoShown)
        result.logoMilliseconds = GetTickCount() - logoFirstFrame;
}

void PlayGame(const RoadOptions& options, RoadResult& result, CWatchedBackend& backend, CYieldingClock& clock)
{
    CRoadApp app(clock, options.passMilliseconds);
    if (!app.InitInstance()) {
        result.problems.push_back("the application did not start");
        return;
    }
    result.started = true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    result.linkListenedInRunFolder
        = runtime && gamelink::GameSocketExists() && gamelink::GameSocketPath().rfind(std::string(runtime) + "/", 0) == 0;
    // The slide shows and changes of season as they reach the screen.
    const CSlideShowDlg* shown = nullptr;
    const CZoomInDlg* battle = nullptr;
    HWND battleWindow = nullptr;
    CListDialogClicks lists(backend, result.dialogs, result.proposals);
    CRoadRewardClicks reward(backend, result.dialogs);
    CRoadMoveClicks move(backend, result.dialogs);
    CRoadGekireiClicks gekirei(backend, result.dialogs);
    CRoadSortieClicks sortie(backend, result.dialogs);
    CRoadZouteiClicks zoutei(backend, result.dialogs);
    CRoadKensetsuClicks kensetsu(backend, result.dialogs);
    CRoadKousakuShingunClicks reorder(backend, result.dialogs, kensetsu);
    CRoadShougyouClicks commerce(backend, result.dialogs);
    CRoadSortieClicks fieldSortie(backend, result.dialogs);
    fieldSortie.TargetFieldUnits();
    CStartupClicks startup(backend, options, result.dialogs);
    clock.onSleep = [&] {
        if (!startup.Poll() && !reward.Poll() && !move.Poll() && !gekirei.Poll() && !sortie.Poll()
                && !zoutei.Poll() && !kensetsu.Poll() && !reorder.Poll() && !commerce.Poll()
                && !fieldSortie.Poll())
            lists.Poll();
    };
    backend.onPresent = [&] {
        auto* show = DynamicDowncast<CSlideShowDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (show && show != shown) {
            if (auto* season = DynamicDowncast<CSeasonChangeAnimeDlg>(show))
                result.seasonChanges.push_back(season->GetSeason());
            else
                result.slideShows.push_back(GetSlideOf(show->GetList(), 0).picture);
        }
        shown = show;
        if (battleWindow && !::IsWindow(battleWindow)) {
            ++result.battleScenesEnded;
            battleWindow = nullptr;
        }
        auto* scene = DynamicDowncast<CZoomInDlg>(CWnd::FromHandle(::GetActiveWindow()));
        if (scene && scene != battle) {
            ++result.battleScenes;
            battleWindow = scene->m_hWnd;
        }
        battle = scene;
    };
    {
        CScriptedDialogs dialogs(result.dialogs);
        CRoadDriver driver(
            options, result, backend, app, reward, move, gekirei, sortie, zoutei, kensetsu, reorder, commerce, fieldSortie, startup);
        clock.onSleep = [&] {
            if (!startup.Poll() && !reward.Poll() && !move.Poll() && !gekirei.Poll() && !sortie.Poll()
                && !zoutei.Poll() && !kensetsu.Poll() && !reorder.Poll() && !commerce.Poll()
                && !fieldSortie.Poll())
                lists.Poll();
            driver.PollPatrol();
            driver.PollFunction();
        };
        const int passLimit = PassLimit(options.passMilliseconds);
        while (!driver.IsDone() && !driver.GameEnded() && result.passes < passLimit) {
            if (!HookPumpMessages(&app.m_msgCur)) {
                result.problems.push_back("the program ended on its own");
                break;
            }
            app.OnIdle(0);
            ++result.passes;
            startup.Observe(app);
            driver.Observe();
        }
        backend.onPresent = nullptr;
        clock.onSleep = [&] { lists.Poll(); };
        result.rewards = reward.GetRewards();
        result.playerMove = move.GetMove();
        result.encouragement = gekirei.GetResult();
        result.gift = zoutei.GetResult();
        result.playerSortie = sortie.GetSortie();
        result.construction = kensetsu.GetResult();
        result.reorder = reorder.GetResult();
        result.commerce = commerce.GetResult();
        result.fieldSortie = fieldSortie.GetSortie();
        if (!driver.IsDone())
            result.problems.push_back("the game did not reach its last turn");
        else
            CloseTheGame(result, backend, app);
    }
    if (options.loadSave && !startup.LoadClicked())
        result.problems.push_back("the save was not chosen on the load screen");
    result.openingPassed = (GetGameConfig().GetFlagData() & COpeningTask::kThemeSeenFlag) != 0;
    result.exitCode = app.ExitInstance();
    clock.onSleep = nullptr;
}

} // namespace

RoadResult RunRoad(const RoadOptions& options)
{
    RoadResult result;
    CWatchedBackend backend;
    SetWindowBackend(&backend);
    CYieldingClock clock;
    CScopedClock scopedClock(&clock);
    {
        ScopedHome home;
        ScopedConfigHome config;
        DemoDataCopy demo;
        if (!demo.IsReady() || !demo.RegisterAsDataFolder()) {
            result.problems.push_back("the demo data folder could not be copied");
        } else if (options.scenario && !options.scenario->Write(demo.File(kDemoScenarioFile))) {
            result.problems.push_back("the scenario could not be written into the data folder");
        } else {
            CGameConfig& settings = StartQuietProgramRun();
            // As at program start, the first player turn centres the view.
            TurnViewAnchor = kNoTurnViewAnchor;
            settings.SetFlagDataBits(COpeningTask::kThemeSeenFlag, FALSE);
            InstallProgramServices();
            if (options.loadSave)
                WriteBytes(SaveFileName(kSaveSlot), *options.loadSave);
            game_srand(options.seed);
            disp_srand(options.seed);
            CMissingDataFiles missingFiles;
            CMissingMessages missingMessages;
            SetEventJournal(&result.events);
            HeihouJournal tactics;
            SetHeihouJournal(&tactics);
            PlayGame(options, result, backend, clock);
            result.linkGoneAtExit = !gamelink::GameSocketExists();
            SetHeihouJournal(nullptr);
            SetEventJournal(nullptr);
            result.tacticsFired.assign(std::begin(tactics.fired), std::end(tactics.fired));
            result.duelScripts = tactics.duelScripts;
            CollectMissing(missingFiles, missingMessages, result.missingFiles, result.missingMessages);
        }
    }
    EndProgramRun();
    return result;
}

std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "first difference at byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " and "
                + std::to_string(b[i]);
    return "no difference";
}
