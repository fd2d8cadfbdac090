// The list kinds: one dialog class per record family on the game list
// dialog, each with its row storage, its constant template (selection title,
// help number, fixed first column, standard pages), its browse title and its
// kept view state; the purpose pages callers hand in as the extra page; and
// the factory that makes a kind's dialog from its number.
//
// Callers choose records through panels/list/ListSelection.h; they build a
// kind themselves (CreateListDlg or a constructor) only when they need the
// other end codes (a picked row, the map button, the reset).
#pragma once

#include <new>

#include "panels/list/ListMapPanel.h"
#include "panels/list/VornListDlg.h"

// Kind numbers of the factory.
enum ListKind : int {
    kListFacility = 0,
    kListArea = 1,
    kListCity = 2,
    kListCorps = 3,
    kListFixedBuilding = 4,
    kListForce = 5,
    kListTactic = 6,
    kListItem = 7,
    kListOffice = 8,
    kListStateTitle = 9,
    kListPerson = 10,
    kListPeerage = 11,
    kListUnit = 12,
    kListFormation = 13,
    kListMapObject = 14,
    kListShip = 15,
    kListKindCount = 16,
};

// What a kind fixes besides its storage: template, browse title, the class
// name of the record list it accepts, and its kept pair.
struct ListKindInfo {
    const ListDlgTemplate* listTemplate;
    LPCSTR browseTitle;
    LPCSTR listClass;
    CVornListDlg::ViewState* state;
    int capacity;
};

// The kind's description; null outside 0..15.
const ListKindInfo* GetListKindInfo(int kind);

// The kind's dialog over the list, with options 0 (the person list without
// a reset button); null for a kind outside 0..15. The caller runs it and
// deletes it. The obstacle list is made only by its constructor.
CVornListDlg* CreateListDlg(int kind, const CGameDataList* list, int maxSelect, int prompt, const ListPage* extraPage);

// Sort keys (CGameDataList::SortByKey, ascending) over lists of cities and
// of items: (15 - parameter 18) * 2^20 + parameter 31 of a city, parameter
// 5 * 1024 + parameter 9 of an item.
int CityListSortKey(CListBlock* block);
int ItemListSortKey(CListBlock* block);

// --- the kinds ----------------------------------------------------------------------------------

// The storage sits in a base of its own so that it exists before the list
// dialog fills it.
template <int Rows> struct ListRowStore {
    ListRow m_rowStore[Rows];
};

// What every kind does alike: the template, the browse title and the kept pair.
class CListKindDlg : public CVornListDlg {
    DECLARE_DYNAMIC(CListKindDlg)
public:
    void SaveViewState(const ViewState& state) override;
    ViewState LoadViewState() override;
    LPCSTR GetBrowseTitle() override;
    const ListKindInfo& GetKindInfo() const { return m_info; }

protected:
    CListKindDlg(ListRow* rows, const ListKindInfo& info, const CGameDataList* list, int maxSelect, int prompt,
        int options, const ListPage* extraPage);

private:
    const ListKindInfo& m_info;
};

// The kinds with a picture column left of the rows (style bit 0x2): a still
// of the kind follows the current row.
template <class Still> class CListStillKindDlg : public CListKindDlg {
public:
    int CreateControls() override
    {
        SetStyle(static_cast<BYTE>(GetStyle() | kStylePictureColumn));
        return CListKindDlg::CreateControls();
    }
    CListDlgStill* CreateRowPicture() override { return new (std::nothrow) Still; }
    int GetRowPictureWidth() override { return 56; }
    // Ten tabs to a row from (232, 115), right of the picture.
    POINT GetTabPosition(int i) override { return POINT {232 + 62 * (i % 10), 115 + 32 * (i / 10)}; }

protected:
    using CListKindDlg::CListKindDlg;
};

#define VORN_LIST_KIND_CLASS(Class, Rows, Extra) VORN_LIST_KIND_CLASS_ON(Class, Rows, CListKindDlg, Extra)
#define VORN_LIST_KIND_CLASS_ON(Class, Rows, Base, Extra)                                                        \
    class Class : private ListRowStore<Rows>, public Base {                                                      \
        DECLARE_DYNAMIC(Class)                                                                                   \
    public:                                                                                                      \
        using CListKindBase = Base;                                                                              \
        static constexpr int kRows = Rows;                                                                       \
        Class(const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage);     \
        Extra                                                                                                    \
    };

// Sets the kind's kept pair to (0, 0) before a fresh browse loop.
#define VORN_LIST_KIND_RESET static void ResetViewState();

// The tactic list shows 決定 instead of 總括選擇.
#define VORN_LIST_KIND_SHOWS_OK int CreateControls() override;

VORN_LIST_KIND_CLASS(CChiikiBuildingListDlg, 200, )
VORN_LIST_KIND_CLASS(CChiikiListDlg, 250, VORN_LIST_KIND_RESET)
VORN_LIST_KIND_CLASS(CCorpsListDlg, 50, VORN_LIST_KIND_RESET)
VORN_LIST_KIND_CLASS_ON(CFixedBuildingListDlg, 17, CListStillKindDlg<CListDlgFixedBuildingStill>, )
VORN_LIST_KIND_CLASS(CHeihouListDlg, 41, VORN_LIST_KIND_SHOWS_OK)
VORN_LIST_KIND_CLASS_ON(CItemListDlg, 120, CListStillKindDlg<CListDlgItemStill>, VORN_LIST_KIND_RESET)
VORN_LIST_KIND_CLASS(CKanshakuListDlg, 9, )
VORN_LIST_KIND_CLASS(CKokugouListDlg, 20, )
VORN_LIST_KIND_CLASS(CShakuiListDlg, 77, )
VORN_LIST_KIND_CLASS(CUnitListDlg, 850, VORN_LIST_KIND_RESET)
VORN_LIST_KIND_CLASS_ON(CJinkeiListDlg, 28, CListStillKindDlg<CListDlgJinkeiStill>, )
VORN_LIST_KIND_CLASS(CMapObjectListDlg, 1100, )
VORN_LIST_KIND_CLASS_ON(CShipListDlg, 28, CListStillKindDlg<CListDlgJinkeiStill>, )
VORN_LIST_KIND_CLASS(CShougaibutsuListDlg, 200, )

#undef VORN_LIST_KIND_CLASS
#undef VORN_LIST_KIND_CLASS_ON
#undef VORN_LIST_KIND_RESET
#undef VORN_LIST_KIND_SHOWS_OK

// What a kind with a map mode fixes: the small map's kind, the settings
// bit that says its list opens in list mode, the panel's frame in the
// alternate look, the pages that choose the alternate look, and the panel.
struct ListMapKindInfo {
    int mapKind; // 0 cities, 1 forces
    DWORD listViewBit;
    int panelPicture;
    bool (*isAlternatePage)(const ListPage* page);
    bool* mapShown; // the kind's map-mode flag
};

// The city and force lists: the map button, the small map (the placement
// map in the alternate look, which always opens on the map), the map mode
// the settings keep, and the summary panel beside the map.
class CListMapKindDlg : public CListKindDlg {
    DECLARE_DYNAMIC(CListMapKindDlg)
public:
    int CreateControls() override;
    bool IsMapViewShown() override;
    void SetMapViewShown(bool on) override;
    int GetModePanelPicture() override;
    void BuildMapPanel() override;
    void OnMapHover(bool changed) override;
    void OnDestroy() override;
    const CListMapPanel& GetMapPanel() const { return m_panel; }
    bool IsAlternateLook() const { return m_alternate != 0; }

protected:
    CListMapKindDlg(ListRow* rows, const ListKindInfo& info, const ListMapKindInfo& map, CListMapPanel panel,
        const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage);

private:
    const ListMapKindInfo& m_mapInfo;
    CListMapPanel m_panel;
};

// The city list; on the 委任 page the ruler keeps at least one city under
// his own command: 決定 stays disabled while the selected cities are all he
// commands himself (a press on it shows 8429), or while they hold no troops
// (8425).
class CCityListDlg : private ListRowStore<50>, public CListMapKindDlg {
    DECLARE_DYNAMIC(CCityListDlg)
public:
    static constexpr int kRows = 50;
    static constexpr DWORD kRulerKeepsACity = 8429;
    static constexpr DWORD kNoTroops = 8425;
    CCityListDlg(const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage);
    static void ResetViewState();
    void UpdateButtons() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    bool m_okPressed = false; // the left button went down on 決定, enabled or not
};

class CForceListDlg : private ListRowStore<50>, public CListMapKindDlg {
    DECLARE_DYNAMIC(CForceListDlg)
public:
    static constexpr int kRows = 50;
    CForceListDlg(const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage);
    static void ResetViewState();
};

// The person list: the main template with thirteen pages, or, given one of
// the twelve pages of the registered-officer and new-game screens, the
// alternate template (the nine troop-aptitude pages) in the alternate look.
class CPersonListDlg : private ListRowStore<850>, public CListKindDlg {
    DECLARE_DYNAMIC(CPersonListDlg)
public:
    static constexpr int kRows = 850;
    // resetState: -1 no reset button, 0 shown disabled, other values enabled.
    CPersonListDlg(const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage,
        int resetState = -1);
    static void ResetViewState();
    // The face still, in its alternate form with the alternate look.
    CListDlgStill* CreateRowPicture() override;
    // One of the twelve pages that put the list into its alternate look.
    static bool IsAlternatePage(const ListPage* page);
    bool IsAlternateLook() const { return m_alternate != 0; }
    // Display mode 1 picks as the editors' 編輯 list does: a click on a row
    // ends the list with that row. Any other mode keeps the ordinary choice.
    // The columns shown stay those of the list's page.
    void SetDisplayMode(int mode) { SetPickReturnsRow(mode == 1); }
};

// --- the purpose pages (compared by address) ----------------------------------------------------

// Facility list.
extern const ListPage kFacilityPageTransport; // 輸送
extern const ListPage kFacilityPageDelegate; // 委任
extern const ListPage kFacilityPageMove; // 移動
extern const ListPage kFacilityPageBurn; // 燒夷
extern const ListPage kFacilityPageSeize; // 奪取
extern const ListPage kFacilityPageRequest; // 請求
// Area list.
extern const ListPage kAreaPageSearch; // 探索
// City list.
extern const ListPage kCityPageDelegate; // 委任
extern const ListPage kCityPageLocation; // 所在
extern const ListPage kCityPagePlacement; // 配置
// Corps list.
extern const ListPage kCorpsPageDelegate; // 委任
// Force list.
extern const ListPage kForcePageDelegate; // 委任
extern const ListPage kForcePageRumour1; // 流言 (first)
extern const ListPage kForcePageRumour2; // 流言 (second)
extern const ListPage kForcePageRequest; // 請求
extern const ListPage kForcePageGift; // 贈與
extern const ListPage kForcePageSurrender; // 勸降
extern const ListPage kForcePageSelect1; // 選擇 (first): the new-game screens
extern const ListPage kForcePageSelect2; // 選擇 (second): the command phase
// Unit list.
extern const ListPage kUnitPageFalseReport; // 偽報
extern const ListPage kUnitPageDisturb; // 擾亂
extern const ListPage kUnitPageEncourage; // 激勵
extern const ListPage kUnitPageRescue; // 救援
// Person list: the command pages.
extern const ListPage kPersonPageRecruit1; // 登庸 (first)
extern const ListPage kPersonPageSortie; // 出征
extern const ListPage kPersonPageBuild; // 建設
extern const ListPage kPersonPageTransport; // 輸送
extern const ListPage kPersonPageStrategist; // 軍師
extern const ListPage kPersonPagePeerage; // 爵位
extern const ListPage kPersonPageReward; // 褒獎
extern const ListPage kPersonPageBestow; // 授與
extern const ListPage kPersonPageExecute; // 處斬
extern const ListPage kPersonPageExile; // 流放
extern const ListPage kPersonPagePatrol; // 巡察
extern const ListPage kPersonPageCommerce; // 商業
extern const ListPage kPersonPageCultivate; // 開墾
extern const ListPage kPersonPageRepair; // 修築
extern const ListPage kPersonPageConscript; // 徵兵
extern const ListPage kPersonPageTrain; // 訓練
extern const ListPage kPersonPageBuy; // 買進
extern const ListPage kPersonPageSell; // 賣出
extern const ListPage kPersonPageSummon; // 召來
extern const ListPage kPersonPageMove; // 移動
extern const ListPage kPersonPageSearch; // 探索
extern const ListPage kPersonPageRecruit2; // 登庸 (second)
extern const ListPage kPersonPageRecruit3; // 登庸 (third)
extern const ListPage kPersonPageFalseReport; // 偽報
extern const ListPage kPersonPageDisturb; // 擾亂
extern const ListPage kPersonPageEncourage; // 激勵
extern const ListPage kPersonPageRescue; // 救援
extern const ListPage kPersonPageDiscordTarget; // 離間 (the target officer)
extern const ListPage kPersonPageDiscordActor; // 離間 (the acting officer)
extern const ListPage kPersonPageBurn; // 燒夷
extern const ListPage kPersonPageSeize; // 奪取
extern const ListPage kPersonPageRumour; // 流言
extern const ListPage kPersonPageGift; // 贈與
extern const ListPage kPersonPageRequest1; // 請求 (first)
extern const ListPage kPersonPageRequest2; // 請求 (second)
extern const ListPage kPersonPageReturn1; // 交還 (first)
extern const ListPage kPersonPageReturn2; // 交還 (second)
extern const ListPage kPersonPageSurrender; // 勸降
// Person list: successor and appointments.
extern const ListPage kPersonPageSuccessor; // 君主 (first)
extern const ListPage kPersonPageChancellor; // 相國
extern const ListPage kPersonPageMarshal; // 元帥
extern const ListPage kPersonPageProtector; // 都護
extern const ListPage kPersonPageHeir; // 繼承人
// Person list: the pages of the alternate look (new-game screens, officer
// making, force making, the registered officers and their editor).
extern const ListPage kPersonPagePlacement; // 配置
extern const ListPage kPersonPageWithdraw; // 取消
extern const ListPage kPersonPageAppear; // 登場
extern const ListPage kPersonPageChange; // 變更
extern const ListPage kPersonPageDelete; // 削除
extern const ListPage kPersonPageParents; // 雙親
extern const ListPage kPersonPageAffinity; // 相性
extern const ListPage kPersonPageRegistered[3]; // 武將 (three pages)
extern const ListPage kPersonPageRuler; // 君主 (second)
extern const ListPage kPersonPageEdit; // 編輯
// The appointment pages in the order of the pre-ending's offices.
extern const ListPage* const kPersonAppointmentPages[4];
