// The picking dialogs over the live main map of the demo world: a main map
// view that writes down the mouse messages it gets and counts its ticks,
// with the real main panel, the demo fonts and message banks, and the
// application's document the dialogs find the view in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/panel/VornMainDlg.h"
#include "orders/base/OrderUnitDlg.h"
#include "platform/dovaded/Dovaded.h"
#include "orders/unit/TargetList.h"
#include "tests/map/MapViewFixture.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/ui/CommonDialogFixture.h"
#include "ui/font/GameFonts.h"
#include "ui/message/MessageManager.h"
#include "ui/message/MessageText.h"
#include "world/records/ForceData.h"
#include "world/lists/MapLists.h"
#include "world/records/MapObjectData.h"
#include "world/records/SquareData.h"
#include "world/store/WorldStore.h"
#include "world/records/GameProgress.h"
#include "world/store/GameConfig.h"

// The main map as the picking dialogs drive it: its mouse messages are
// written down ("down|move|up flags x,y") and its ticks counted; the layers
// it shows are read from its own state.
class CRecordingMainmapView : public CMainmapView {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        const char* name = message == WM_LBUTTONDOWN ? "down"
            : message == WM_LBUTTONUP                ? "up"
            : message == WM_MOUSEMOVE                ? "move"
                                                     : nullptr;
        if (name)
            mouse.push_back(std::string(name) + " " + std::to_string(wParam) + " "
                + std::to_string(GET_X_LPARAM(lParam)) + "," + std::to_string(GET_Y_LPARAM(lParam)));
        return CMainmapView::OnWndMsg(message, wParam, lParam, result);
    }
    void OnTick(DWORD lateFrames) override
    {
        ++ticks;
        CMainmapView::OnTick(lateFrames);
        if (onTick)
            onTick(ticks);
    }

    // The layers' state, one word each: marked squares, region hover,
    // route squares, relay square, pointer pictures, target square, candidates.
    std::string Layers() const
    {
        size_t candidates = 0;
        for (const CMapObjectList& list : m_candidates)
            candidates += static_cast<size_t>(list.GetCount());
        return "marks " + std::to_string(m_markedSquares.size()) + " hover " + std::to_string(m_regionHover)
            + " route " + std::to_string(m_animatedSquares.size()) + " relay " + std::to_string(m_relaySquare.x)
            + "," + std::to_string(m_relaySquare.y) + " pointer " + std::to_string(m_pointerPictures) + " target "
            + std::to_string(m_pictureSquare.x) + " candidates " + std::to_string(candidates);
    }
    static std::string NoLayers() { return "marks 0 hover 0 route 0 relay -1,-1 pointer 0 target -1 candidates 0"; }
    const std::vector<CSquarePos>& Route() const { return m_animatedSquares; }
    // The squares the objects cover that carry no mark, or with a style
    // given, another mark than that style.
    int CoveredSquaresNotMarked(const CGameDataList& objects, int style = kUnmarked) const
    {
        int count = 0;
        CSquareList covered;
        for (CGameDataList::Position pos = objects.GetHeadPosition(); pos;) {
            DowncastGameObject<CMapObjectData>(CGameDataList::GetNext(pos))->GetCoveredSquares(covered);
            for (CGameDataList::Position at = covered.GetHeadPosition(); at;) {
                const POINT p = DowncastGameObject<CSquareData>(CGameDataList::GetNext(at))->GetPosition();
                const int mark = GetSquareMark(CSquarePos(p.x, p.y));
                count += mark == kUnmarked || (style != kUnmarked && mark != style) ? 1 : 0;
            }
        }
        return count;
    }
    int CandidatesIn(int list) const { return m_candidates[list].GetCount(); }

    std::vector<std::string> mouse;
    int ticks = 0;
    // What the test does on each tick: the picking dialogs pump the map, so
    // a dialog made inside a chooser is driven from here.
    std::function<void(int tick)> onTick;
};

// A list that answers as the test tells it and keeps what it was asked.
class CScriptedTargetList : public ITargetListRunner {
public:
    CScriptedTargetList() { m_previous = SetTargetListRunner(this); }
    ~CScriptedTargetList() override { SetTargetListRunner(m_previous); }
    CScriptedTargetList(const CScriptedTargetList&) = delete;
    CScriptedTargetList& operator=(const CScriptedTargetList&) = delete;

    int RunTargetList(const TargetListRequest& request, CGameData*& chosen) override
    {
        asked.push_back(request);
        rows.emplace_back();
        if (request.rows)
            for (CGameDataList::Position pos = request.rows->GetHeadPosition(); pos;)
                rows.back().push_back(CGameDataList::GetNext(pos));
        const size_t n = asked.size() - 1;
        chosen = n < choices.size() ? choices[n] : nullptr;
        return n < answers.size() ? answers[n] : 2;
    }

    std::vector<int> answers; // end codes, one per opening
    std::vector<CGameData*> choices;
    std::vector<TargetListRequest> asked;
    std::vector<std::vector<CGameData*>> rows; // each opening's rows in order

private:
    ITargetListRunner* m_previous = nullptr;
};

class MapPickFixture : public MainmapViewFixture {
protected:
    void SetUp() override
    {
        MainmapViewFixture::SetUp();
        // The map's figures start their frames by the display generator.
        disp_srand(1);
        ASSERT_EQ(LoadGameFonts(), 1);
        m_bankPath = m_copy.Path() + "/M_MsgVX.r7";
        m_bank = std::make_unique<CGameMessageManager>(m_bankPath.c_str());
        ASSERT_TRUE(m_bank->Init(0, kMainMessageBankSize, kMessageWorkSize));
        InstallMessageBanks(m_bank.get(), nullptr);
        m_appDocument.emplace(m_app, *m_vornDoc);
        m_savedFlags = GetGameConfig().GetFlagData();
        // The player's force acts: the map collects objects for it.
        GetGameProgress().ClearForceTurnOrder();
        GetGameProgress().AddForceToTurnOrder(GetForceByIndex(0));
    }
    void TearDown() override
    {
        GetGameProgress().ClearForceTurnOrder();
        GetGameConfig().SetFlagDataBits(0xFFFFFFFFu, FALSE);
        GetGameConfig().SetFlagDataBits(m_savedFlags, TRUE);
        // The application lets go of the document before the screen deletes it.
        m_appDocument.reset();
        MainmapViewFixture::TearDown();
        InstallMessageBanks(nullptr, nullptr);
    }

    // The recording view entered into play with the real main panel.
    CRecordingMainmapView* MakePickingMap()
    {
        auto* view = MakeMainmap<CRecordingMainmapView>(false, false);
        if (!view)
            return nullptr;
        InstallMainPanel();
        view->OnLeave(1);
        // As a shown view does from its first update on.
        view->SetFrameInterval(CVornView::kFrameInterval);
        m_mainPanel = dynamic_cast<CVornMainDlg*>(view->GetMainPanelDialog());
        Pump();
        view->mouse.clear();
        return view;
    }

    CommonDialogApp m_app;
    std::optional<ScopedAppDocument> m_appDocument;
    std::string m_bankPath;
    std::unique_ptr<CGameMessageManager> m_bank;
    CVornMainDlg* m_mainPanel = nullptr;

    // Every valid map object: the units, and the cities and facilities.
    static void CollectMapObjects(CMapObjectList& units, CMapObjectList& facilities)
    {
        for (int id = 0; id < 1100; ++id)
            if (CMapObjectData* o = GetMapRecordById(id); IsGameObjectValid(o))
                (o->GetKind() == kGameDataUnit ? units : facilities).Add(o);
    }

    // Steps for the picking dialogs the code under test makes: on each tick
    // of the map the focused picking dialog takes the next step; one still
    // open twenty ticks after the last step is cancelled.
    using PickStep = std::function<void(COrderUnitDlg&)>;
    void DriveDialogs(CRecordingMainmapView* view, std::vector<PickStep> steps)
    {
        m_steps = std::move(steps);
        m_nextStep = 0;
        m_idleTicks = 0;
        view->onTick = [this](int) {
            auto* dialog = Focused<COrderUnitDlg>();
            if (!dialog || dialog->IsClosing())
                return;
            if (m_nextStep < m_steps.size())
                m_steps[m_nextStep++](*dialog);
            else if (++m_idleTicks > 20)
                dialog->OnCommand(kOrderCancelId, 0);
        };
    }
    static PickStep ClickAt(POINT at)
    {
        return [at](COrderUnitDlg& dialog) {
            ::SendMessage(dialog.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            ::SendMessage(dialog.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        };
    }
    static PickStep PressList()
    {
        return [](COrderUnitDlg& dialog) { dialog.OnCommand(COrderUnitDlg::kListButtonId, 0); };
    }
    static PickStep PressCancel()
    {
        return [](COrderUnitDlg& dialog) { dialog.OnCommand(kOrderCancelId, 0); };
    }

    std::vector<PickStep> m_steps;
    size_t m_nextStep = 0;
    int m_idleTicks = 0;

    // The dialog of the class that has the focus, or null.
    template <class Dialog> static Dialog* Focused()
    {
        return DynamicDowncast<Dialog>(CWnd::FromHandle(::GetFocus()));
    }
    // A view point off the panel's pictures, its overview map and the bar
    // where the map collects exactly `count` of the objects (kept in `found`).
    bool FindPointOver(CMainmapView* view, const CGameDataList& among, int count, POINT& at, CMapObjectList& found,
        const std::function<bool(POINT)>& also = nullptr)
    {
        for (LONG y = 60; y < 640; y += 8)
            for (LONG x = 40; x < 980; x += 8) {
                if (m_mainPanel
                    && (m_mainPanel->HitOverviewMap({x, y}) || m_mainPanel->GetObjectList()->HitTest(x, y, nullptr)))
                    continue;
                CMapObjectList under;
                view->CollectObjectsAtPoint(under, {x, y}, 0x3F);
                found.RemoveAll();
                for (CGameDataList::Position pos = under.GetHeadPosition(); pos;)
                    if (CGameData* o = CGameDataList::GetNext(pos); among.Contains(o))
                        found.Add(o);
                if (found.GetCount() == count && (!also || also({x, y}))) {
                    at = {x, y};
                    return true;
                }
            }
        return false;
    }
    DWORD m_savedFlags = 0;
};

// The picking map made, and every map object collected.
class PickingWorldFixture : public MapPickFixture {
protected:
    void SetUp() override
    {
        MapPickFixture::SetUp();
        m_view = MakePickingMap();
        ASSERT_NE(m_view, nullptr);
        CollectMapObjects(m_units, m_facilities);
    }

    CRecordingMainmapView* m_view = nullptr;
    CMapObjectList m_units;
    CMapObjectList m_facilities;
    CMapObjectList m_hit;
};
