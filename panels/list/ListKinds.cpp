/*
 * Holds the constant data behind the list dialogs and builds the dialogs from it. Column id arrays
 * make up pages, pages make up a template, and the template joins titles, a row capacity and a
 * view-state slot in one record per kind, which the constructors hand down to the base classes.
 * CreateListDlg turns a kind number into the matching dialog. The city and force lists add a map
 * with a summary panel, whose shown or hidden mode lives in a process-wide flag and is carried
 * between openings by the game configuration. The city list also checks on its delegation page
 * whether the selected cities may be handed over.
 */
#include "panels/list/ListKinds.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <type_traits>

#include "ui/message/MessageText.h"
#include "world/lists/TypedLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameData.h"
#include "world/store/GameConfig.h"

// The second argument must name the direct base class, because IsKindOf climbs that chain. The
// city and force lists therefore name CListMapKindDlg, which is registered further down beside its
// own code.
IMPLEMENT_DYNAMIC(CListKindDlg, CVornListDlg)
IMPLEMENT_DYNAMIC(CChiikiBuildingListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CChiikiListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CCityListDlg, CListMapKindDlg)
IMPLEMENT_DYNAMIC(CCorpsListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CFixedBuildingListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CForceListDlg, CListMapKindDlg)
IMPLEMENT_DYNAMIC(CHeihouListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CItemListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CKanshakuListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CKokugouListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CPersonListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CShakuiListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CUnitListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CJinkeiListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CMapObjectListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CShipListDlg, CListKindDlg)
IMPLEMENT_DYNAMIC(CShougaibutsuListDlg, CListKindDlg)

namespace {

// Deduces the length from the array type, so an id array can grow or shrink without a count to
// maintain. A plain pointer does not compile here.
template <size_t N> constexpr int Count(const BYTE (&)[N])
{
    return static_cast<int>(N);
}

// Expands to a bare brace initializer, so the same macro serves both elements of a page array and
// single page objects. The first argument must be a real array, since its length is taken by
// Count.
#define PAGE(ids, name) {ids, Count(ids), name}

// --- column ids -----------------------------------------------------------------------------------

// Facility.
constexpr BYTE kFacilityOwner[] = {27, 24, 25, 40, 34, 35, 36};
// Array order gives the column order. The kind's fixed first column is left out of these arrays
// and comes from the template, so the dialog shows one column more than is listed. The longest
// arrays here have 10 ids, which makes 11 columns against the limit of 20 headers.
constexpr BYTE kFacilityStrength[] = {29, 30, 45, 44, 12, 55, 56, 98};
// This and the next four arrays belong to the purpose pages further down and are not among the
// standard tabs of the facility list.
constexpr BYTE kFacilityTransport[] = {25, 40, 29, 30, 55, 34};
// Shared by two purpose pages with different names, so a change here alters both.
constexpr BYTE kFacilityDelegate[] = {24, 121, 40, 29, 55, 34};
constexpr BYTE kFacilityMove[] = {25, 40, 29, 34, 115};
constexpr BYTE kFacilityBurn[] = {24, 40, 41, 55, 44, 115};
constexpr BYTE kFacilitySeize[] = {24, 40, 41, 29, 35, 44, 115};
// Area.
constexpr BYTE kAreaOwner[] = {19, 27, 24, 25, 40, 34, 35, 36};
constexpr BYTE kAreaStrength[] = {29, 30, 45, 44, 12, 55, 56, 133, 132, 98};
constexpr BYTE kAreaNeighbours[] = {127, 126};
constexpr BYTE kAreaSearch[] = {119, 19, 27, 24, 12, 36};
// City.
constexpr BYTE kCityOwner[] = {19, 24, 25, 40, 34, 35, 36, 124, 122};
constexpr BYTE kCityStrength[] = {31, 33, 29, 30, 45, 44, 55, 56, 98, 136};
constexpr BYTE kCityDomestic[] = {50, 120, 51, 52, 104, 53, 54, 105, 17};
constexpr BYTE kCityNeighbours[] = {123, 99};
constexpr BYTE kCityArea[] = {128};
constexpr BYTE kCityDelegate[] = {40, 19, 25, 31, 29, 50, 34, 55, 44};
constexpr BYTE kCityLocation[] = {19, 31, 33, 55, 50, 98};
constexpr BYTE kCityPlacement[] = {19, 24, 25, 40, 34, 36, 31, 29, 50, 55};
// Corps.
constexpr BYTE kCorpsState[] = {2, 78, 79, 140, 178};
constexpr BYTE kCorpsStrength[] = {27, 28, 29, 30};
constexpr BYTE kCorpsFunds[] = {19, 162, 164, 166, 181};
constexpr BYTE kCorpsProvisions[] = {21, 170, 172, 174, 182};
constexpr BYTE kCorpsDelegate[] = {78, 79, 140, 19, 21, 27, 29, 141};
// Fixed building.
constexpr BYTE kFixedFeatures[] = {53, 4, 9, 3, 54, 55};
// Force.
constexpr BYTE kForceState[] = {6, 14, 12, 10, 136, 137, 177};
constexpr BYTE kForceStrength[] = {23, 24, 25, 26, 72};
constexpr BYTE kForceFunds[] = {15, 161, 163, 165, 179};
constexpr BYTE kForceProvisions[] = {17, 169, 171, 173, 180};
constexpr BYTE kForceDiplomacy[] = {130, 76, 135, 131, 132, 134};
constexpr BYTE kForceDelegate[] = {130, 76, 12, 137, 25, 138};
constexpr BYTE kForceRumour[] = {10, 130, 76, 12, 148};
// The delegation columns are these without the trailing 158, and the surrender columns are these
// without the leading 130. Keep the three in step when a shared column changes.
constexpr BYTE kForceOffer[] = {130, 76, 12, 137, 25, 138, 158};
constexpr BYTE kForceSurrender[] = {76, 12, 137, 25, 138, 158};
constexpr BYTE kForceSelect[] = {12, 137, 177, 15, 17, 23, 25, 72};
// Tactic.
constexpr BYTE kTacticFeatures[] = {4, 8, 48, 49, 16};
constexpr BYTE kTacticText[] = {46};
// Item.
constexpr BYTE kItemFeatures[] = {5, 6, 9, 11, 7, 13};
// Office.
constexpr BYTE kOfficeHolder[] = {5, 4, 6, 7};
// State title.
constexpr BYTE kStateTitleText[] = {6};
// Person.
constexpr BYTE kPersonAbility[] = {27, 28, 29, 30, 162, 88, 163, 22};
constexpr BYTE kPersonOwner[] = {16, 18, 13, 14, 22, 24, 81};
constexpr BYTE kPersonOrders[] = {117, 119, 118, 166, 167, 115};
constexpr BYTE kPersonPrivate[] = {83, 84, 85, 11, 96, 90, 10, 25, 185};
// The nine arrays from here to kPersonStrategy follow one pattern: a leading id that rises by two
// from page to page (98, 100 up to 114), then a run that continues where the previous page stopped
// (121 to 123, then 124 to 126, up to 151).
constexpr BYTE kPersonFoot[] = {98, 121, 122, 123};
constexpr BYTE kPersonHorse[] = {100, 124, 125, 126};
constexpr BYTE kPersonMountedArchers[] = {102, 127, 128, 129};
constexpr BYTE kPersonCrossbows[] = {104, 130, 131, 132};
constexpr BYTE kPersonNavy[] = {106, 133, 134, 135};
constexpr BYTE kPersonSiege[] = {108, 136, 137, 138, 139};
constexpr BYTE kPersonWisdom[] = {110, 140, 141, 142, 143};
constexpr BYTE kPersonScheme[] = {112, 144, 145, 146, 147};
constexpr BYTE kPersonStrategy[] = {114, 148, 149, 150, 151};
constexpr BYTE kPersonRecruit[] = {22, 81, 16, 14, 27, 28, 29, 30, 175};
constexpr BYTE kPersonSortie[] = {83, 84, 27, 28, 29, 30, 162, 81, 96};
constexpr BYTE kPersonBuild[] = {140, 141, 84, 27, 28, 29, 30, 162};
constexpr BYTE kPersonTransport[] = {84, 27, 28, 29, 30, 162, 96};
constexpr BYTE kPersonStrategist[] = {29, 81, 27, 28, 30, 162, 163, 14};
constexpr BYTE kPersonPeerage[] = {83, 22, 81, 27, 28, 29, 30, 14};
constexpr BYTE kPersonReward[] = {81, 83, 84, 27, 28, 29, 30, 162, 14};
constexpr BYTE kPersonBestow[] = {81, 27, 28, 29, 30, 162, 84, 163, 14};
constexpr BYTE kPersonExecute[] = {81, 16, 27, 28, 29, 30, 162, 163, 14};
constexpr BYTE kPersonExile[] = {22, 16, 81, 27, 28, 29, 30, 163, 14};
// The four arrays from here hold the same six ids. One of 27 to 30 is moved to the front, next to
// the fixed name column, 22 follows, and the other three keep ascending order before 162.
constexpr BYTE kPersonIntelligenceFirst[] = {29, 22, 27, 28, 30, 162};
constexpr BYTE kPersonPoliticsFirst[] = {30, 22, 27, 28, 29, 162};
constexpr BYTE kPersonLeadershipFirst[] = {27, 22, 28, 29, 30, 162};
constexpr BYTE kPersonMightFirst[] = {28, 22, 27, 29, 30, 162};
constexpr BYTE kPersonSummon[] = {18, 14, 22, 27, 28, 29, 30, 175};
constexpr BYTE kPersonMove[] = {22, 83, 84, 27, 28, 29, 30, 162};
constexpr BYTE kPersonEncourage[] = {29, 149, 22, 27, 28, 30, 162};
constexpr BYTE kPersonDiscord[] = {29, 81, 16, 14, 22, 27, 28, 30, 175};
constexpr BYTE kPersonRanked[] = {27, 28, 29, 30, 162, 81, 11, 14};
constexpr BYTE kPersonPlacement[] = {10, 90, 27, 28, 29, 30, 162, 96};
// The next array differs from this one only in its second id, 165 in place of 90.
constexpr BYTE kPersonRegistry[] = {9, 90, 91, 27, 28, 29, 30, 162, 96};
constexpr BYTE kPersonMaking[] = {9, 165, 91, 27, 28, 29, 30, 162, 96};
// The chancellor, marshal and protector arrays contain the same nine ids and differ only in order,
// which puts the columns that matter for the post first.
constexpr BYTE kPersonChancellor[] = {27, 30, 106, 110, 162, 28, 29, 83, 11};
constexpr BYTE kPersonMarshal[] = {27, 106, 110, 162, 28, 29, 30, 83, 11};
constexpr BYTE kPersonProtector[] = {27, 28, 106, 110, 162, 29, 30, 83, 11};
constexpr BYTE kPersonHeir[] = {30, 27, 28, 29, 162, 83, 81, 11};
constexpr BYTE kPersonRegistered[] = {27, 28, 29, 30, 96, 26};
constexpr BYTE kPersonRuler[] = {27, 28, 29, 30, 162};
// The registered columns with 186 added at the end.
constexpr BYTE kPersonEdit[] = {27, 28, 29, 30, 96, 26, 186};
// Peerage title.
constexpr BYTE kPeerageFeatures[] = {9, 4, 5, 10, 11, 12, 13, 14};
constexpr BYTE kPeerageText[] = {8};
// Unit.
constexpr BYTE kUnitOwner[] = {33, 34, 26, 29, 30};
constexpr BYTE kUnitStrength[] = {12, 13, 18, 15, 42, 41};
constexpr BYTE kUnitLand[] = {60, 61, 62, 63, 64};
constexpr BYTE kUnitWater[] = {65, 66, 67, 68, 69};
constexpr BYTE kUnitOrders[] = {20, 24, 43, 44, 45, 46, 70};
// The next array has the same columns apart from the first, 38 in place of 39.
constexpr BYTE kUnitFalseReport[] = {39, 33, 12, 18, 15, 50};
constexpr BYTE kUnitDisturb[] = {38, 33, 12, 18, 15, 50};
constexpr BYTE kUnitEncourage[] = {15, 18, 12, 34, 50};
constexpr BYTE kUnitRescue[] = {12, 49, 18, 15, 34, 50};
// Formation and ship.
constexpr BYTE kFormationFeatures[] = {3, 4, 5, 6, 7, 15};
constexpr BYTE kFormationEffect[] = {18};
constexpr BYTE kFormationText[] = {17};
// Map object.
constexpr BYTE kMapObjectOwner[] = {1, 2, 3, 5, 4};
// Obstacle.
constexpr BYTE kObstacleDurability[] = {27, 55, 56};

// --- standard pages -------------------------------------------------------------------------------

const ListPage kFacilityPages[] = {PAGE(kFacilityOwner, "所屬"), PAGE(kFacilityStrength, "戰力")};
const ListPage kAreaPages[] = {
    PAGE(kAreaOwner, "所屬"), PAGE(kAreaStrength, "戰力"), PAGE(kAreaNeighbours, "鄰接")};
const ListPage kCityPages[] = {PAGE(kCityOwner, "所屬"), PAGE(kCityStrength, "戰力"), PAGE(kCityDomestic, "內政"),
    PAGE(kCityNeighbours, "鄰接"), PAGE(kCityArea, "地域")};
const ListPage kCorpsPages[] = {PAGE(kCorpsState, "狀態"), PAGE(kCorpsStrength, "戰力"), PAGE(kCorpsFunds, "資金"),
    PAGE(kCorpsProvisions, "兵糧")};
const ListPage kFixedBuildingPages[] = {PAGE(kFixedFeatures, "特徵")};
const ListPage kForcePages[] = {PAGE(kForceState, "狀態"), PAGE(kForceStrength, "戰力"), PAGE(kForceFunds, "資金"),
    PAGE(kForceProvisions, "兵糧"), PAGE(kForceDiplomacy, "外交")};
const ListPage kTacticPages[] = {PAGE(kTacticFeatures, "特徵"), PAGE(kTacticText, "說明")};
const ListPage kItemPages[] = {PAGE(kItemFeatures, "特徵")};
const ListPage kOfficePages[] = {PAGE(kOfficeHolder, "就任")};
const ListPage kStateTitlePages[] = {PAGE(kStateTitleText, "說明")};
// The alternate template shows the last nine: the troop aptitudes.
const ListPage kPersonPages[] = {PAGE(kPersonAbility, "能力"), PAGE(kPersonOwner, "所屬"),
    PAGE(kPersonOrders, "命令"), PAGE(kPersonPrivate, "個人"), PAGE(kPersonFoot, "步兵"),
    PAGE(kPersonHorse, "騎兵"), PAGE(kPersonMountedArchers, "弓騎"), PAGE(kPersonCrossbows, "弩兵"),
    PAGE(kPersonNavy, "水軍"), PAGE(kPersonSiege, "攻城"), PAGE(kPersonWisdom, "智略"),
    PAGE(kPersonScheme, "謀略"), PAGE(kPersonStrategy, "策略")};
// Index into kPersonPages where the aptitude pages begin, after ability, owner, orders and
// private. With 13 pages in the array, 13 - 4 leaves the nine that the alternate template shows.
// Inserting or removing a page before this point means changing the number as well.
constexpr int kPersonAptitudeFirst = 4;
const ListPage kPeeragePages[] = {PAGE(kPeerageFeatures, "特徵"), PAGE(kPeerageText, "說明")};
const ListPage kUnitPages[] = {PAGE(kUnitOwner, "所屬"), PAGE(kUnitStrength, "戰力"), PAGE(kUnitLand, "陸上"),
    PAGE(kUnitWater, "水上"), PAGE(kUnitOrders, "命令")};
// Used by two templates, formation and ship, so a change to these pages shows in both lists.
const ListPage kFormationPages[] = {
    PAGE(kFormationFeatures, "特徵"), PAGE(kFormationEffect, "效果"), PAGE(kFormationText, "說明")};
const ListPage kMapObjectPages[] = {PAGE(kMapObjectOwner, "所屬")};
const ListPage kObstaclePages[] = {PAGE(kObstacleDurability, "耐久")};

// --- templates ------------------------------------------------------------------------------------

template <size_t N>
constexpr ListDlgTemplate MakeTemplate(LPCSTR title, int help, int fixedFirst, const ListPage (&pages)[N])
{
    // The first page's ids are repeated in the template's own column fields, so the dialog has its
    // opening columns without looking into the page array. The page count comes from the array
    // type.
    return ListDlgTemplate {title, help, pages[0].ids, pages[0].idCount, fixedFirst, pages, static_cast<int>(N)};
}

const ListDlgTemplate kFacilityTemplate = MakeTemplate("選擇設施", 440, 15, kFacilityPages);
const ListDlgTemplate kAreaTemplate = MakeTemplate("選擇地域", 435, 100, kAreaPages);
const ListDlgTemplate kCityTemplate = MakeTemplate("選擇都市", 430, 27, kCityPages);
const ListDlgTemplate kCorpsTemplate = MakeTemplate("選擇軍團", 425, 4, kCorpsPages);
const ListDlgTemplate kFixedBuildingTemplate = MakeTemplate("選擇工作物", 466, 1, kFixedBuildingPages);
const ListDlgTemplate kForceTemplate = MakeTemplate("選擇勢力", 420, 2, kForcePages);
const ListDlgTemplate kTacticTemplate = MakeTemplate("選擇兵法", 405, 1, kTacticPages);
const ListDlgTemplate kItemTemplate = MakeTemplate("選擇寶物", 445, 1, kItemPages);
const ListDlgTemplate kOfficeTemplate = MakeTemplate("選擇官爵", 455, 1, kOfficePages);
const ListDlgTemplate kStateTitleTemplate = MakeTemplate("選擇國號", 450, 1, kStateTitlePages);
const ListDlgTemplate kPersonTemplate = MakeTemplate("選擇武將", 400, 3, kPersonPages);
// Written out by hand because MakeTemplate takes a whole array, while this one points into the
// middle of kPersonPages. The title, the help number 400 and the fixed column 3 repeat those of
// kPersonTemplate and have to be changed together with them.
const ListDlgTemplate kPersonAlternateTemplate {"選擇武將", 400, kPersonPages[kPersonAptitudeFirst].ids,
    kPersonPages[kPersonAptitudeFirst].idCount, 3, kPersonPages + kPersonAptitudeFirst,
    static_cast<int>(std::size(kPersonPages)) - kPersonAptitudeFirst};
const ListDlgTemplate kPeerageTemplate = MakeTemplate("選擇爵位", 460, 1, kPeeragePages);
const ListDlgTemplate kUnitTemplate = MakeTemplate("選擇部隊", 415, 11, kUnitPages);
const ListDlgTemplate kFormationTemplate = MakeTemplate("選擇陣形", 465, 1, kFormationPages);
// Fixed column 0 is a real column id here. Only a negative value means that there is no fixed
// column.
const ListDlgTemplate kMapObjectTemplate = MakeTemplate("選擇對象", 467, 0, kMapObjectPages);
// Differs from the formation list in its title, help number and fixed column, 19 in place of 1,
// while the pages are the same objects.
const ListDlgTemplate kShipTemplate = MakeTemplate("選擇船", 468, 19, kFormationPages);
const ListDlgTemplate kObstacleTemplate = MakeTemplate("選擇障礙物", 443, 137, kObstaclePages);

// --- the kinds ------------------------------------------------------------------------------------

CVornListDlg::ViewState g_states[kListKindCount + 1];
// The obstacle list has no kind number of its own. It uses the extra element at the end of the
// state and kind arrays, which is why both are one longer than kListKindCount.
constexpr int kObstacleState = kListKindCount;

// Indexed by kind number, so the order must follow the kList constants, and each entry must point
// at the state slot with its own index. Kinds may share the third field, as facility, area and
// obstacle do, yet each keeps a separate view state. The last field reaches the base constructor
// as the capacity of the row store passed with it.
const ListKindInfo kKinds[kListKindCount + 1] = {
    {&kFacilityTemplate, "工作物一覽", "CChiikiBuildingList", &g_states[0], CChiikiBuildingListDlg::kRows},
    {&kAreaTemplate, "地域一覽", "CChiikiBuildingList", &g_states[1], CChiikiListDlg::kRows},
    {&kCityTemplate, "都市一覽", "CCityList", &g_states[2], CCityListDlg::kRows},
    {&kCorpsTemplate, "軍團一覽", "CForceList", &g_states[3], CCorpsListDlg::kRows},
    {&kFixedBuildingTemplate, "工作物一覽", "CFixedBuildingList", &g_states[4], CFixedBuildingListDlg::kRows},
    {&kForceTemplate, "勢力一覽", "CForceList", &g_states[5], CForceListDlg::kRows},
    {&kTacticTemplate, "兵法一覽", "CHeihouList", &g_states[6], CHeihouListDlg::kRows},
    {&kItemTemplate, "寶物一覽", "CItemList", &g_states[7], CItemListDlg::kRows},
    {&kOfficeTemplate, "官爵一覽", "CKanshakuList", &g_states[8], CKanshakuListDlg::kRows},
    {&kStateTitleTemplate, "國號一覽", "CKokugouList", &g_states[9], CKokugouListDlg::kRows},
    {&kPersonTemplate, "武將一覽", "CPersonList", &g_states[10], CPersonListDlg::kRows},
    {&kPeerageTemplate, "爵位一覽", "CShakuiList", &g_states[11], CShakuiListDlg::kRows},
    {&kUnitTemplate, "部隊一覽", "CUnitList", &g_states[12], CUnitListDlg::kRows},
    {&kFormationTemplate, "陣形一覽", "CJinkeiList", &g_states[13], CJinkeiListDlg::kRows},
    {&kMapObjectTemplate, "對象一覽", "CMapObjectList", &g_states[14], CMapObjectListDlg::kRows},
    {&kShipTemplate, "船一覽", "CJinkeiList", &g_states[15], CShipListDlg::kRows},
    {&kObstacleTemplate, "障礙物一覽", "CChiikiBuildingList", &g_states[kObstacleState],
        CShougaibutsuListDlg::kRows},
};

// The person list with the aptitude pages. It points at the same state slot as the ordinary person
// list, so the two pass their view state to each other and a reset clears it for both.
const ListKindInfo kPersonAlternateKind {&kPersonAlternateTemplate, "武將一覽", "CPersonList", &g_states[kListPerson],
    CPersonListDlg::kRows};

} // namespace

// --- purpose pages --------------------------------------------------------------------------------

const ListPage kFacilityPageTransport = PAGE(kFacilityTransport, "輸送");
// Purpose pages are recognised by address, not by content: the alternate-look tests and the city
// delegation check compare pointers. Callers have to pass these objects themselves, because a copy
// with equal fields would be taken for an ordinary page.
const ListPage kFacilityPageDelegate = PAGE(kFacilityDelegate, "委任");
const ListPage kFacilityPageMove = PAGE(kFacilityMove, "移動");
const ListPage kFacilityPageBurn = PAGE(kFacilityBurn, "燒夷");
const ListPage kFacilityPageSeize = PAGE(kFacilitySeize, "奪取");
const ListPage kFacilityPageRequest = PAGE(kFacilityDelegate, "請求");
const ListPage kAreaPageSearch = PAGE(kAreaSearch, "探索");
const ListPage kCityPageDelegate = PAGE(kCityDelegate, "委任");
const ListPage kCityPageLocation = PAGE(kCityLocation, "所在");
const ListPage kCityPagePlacement = PAGE(kCityPlacement, "配置");
const ListPage kCorpsPageDelegate = PAGE(kCorpsDelegate, "委任");
const ListPage kForcePageDelegate = PAGE(kForceDelegate, "委任");
// The two rumour pages share a name but not their columns: this one starts with 10 and ends with
// 148, the second uses the delegation columns.
const ListPage kForcePageRumour1 = PAGE(kForceRumour, "流言");
const ListPage kForcePageRumour2 = PAGE(kForceDelegate, "流言");
const ListPage kForcePageRequest = PAGE(kForceOffer, "請求");
const ListPage kForcePageGift = PAGE(kForceOffer, "贈與");
const ListPage kForcePageSurrender = PAGE(kForceSurrender, "勸降");
// Equal in columns and name to the page after it, but the two must stay separate objects. Only
// this one is matched by IsForceAlternatePage, so only this one opens the force list with the
// placement map.
const ListPage kForcePageSelect1 = PAGE(kForceSelect, "選擇");
const ListPage kForcePageSelect2 = PAGE(kForceSelect, "選擇");
const ListPage kUnitPageFalseReport = PAGE(kUnitFalseReport, "偽報");
const ListPage kUnitPageDisturb = PAGE(kUnitDisturb, "擾亂");
const ListPage kUnitPageEncourage = PAGE(kUnitEncourage, "激勵");
const ListPage kUnitPageRescue = PAGE(kUnitRescue, "救援");

// Of the three recruit pages, the first and third share their columns and the second puts id 30
// first.
const ListPage kPersonPageRecruit1 = PAGE(kPersonRecruit, "登庸");
const ListPage kPersonPageSortie = PAGE(kPersonSortie, "出征");
const ListPage kPersonPageBuild = PAGE(kPersonBuild, "建設");
const ListPage kPersonPageTransport = PAGE(kPersonTransport, "輸送");
const ListPage kPersonPageStrategist = PAGE(kPersonStrategist, "軍師");
const ListPage kPersonPagePeerage = PAGE(kPersonPeerage, "爵位");
const ListPage kPersonPageReward = PAGE(kPersonReward, "褒獎");
const ListPage kPersonPageBestow = PAGE(kPersonBestow, "授與");
const ListPage kPersonPageExecute = PAGE(kPersonExecute, "處斬");
const ListPage kPersonPageExile = PAGE(kPersonExile, "流放");
const ListPage kPersonPagePatrol = PAGE(kPersonIntelligenceFirst, "巡察");
const ListPage kPersonPageCommerce = PAGE(kPersonPoliticsFirst, "商業");
const ListPage kPersonPageCultivate = PAGE(kPersonPoliticsFirst, "開墾");
const ListPage kPersonPageRepair = PAGE(kPersonLeadershipFirst, "修築");
const ListPage kPersonPageConscript = PAGE(kPersonLeadershipFirst, "徵兵");
const ListPage kPersonPageTrain = PAGE(kPersonMightFirst, "訓練");
const ListPage kPersonPageBuy = PAGE(kPersonPoliticsFirst, "買進");
const ListPage kPersonPageSell = PAGE(kPersonPoliticsFirst, "賣出");
const ListPage kPersonPageSummon = PAGE(kPersonSummon, "召來");
const ListPage kPersonPageMove = PAGE(kPersonMove, "移動");
const ListPage kPersonPageSearch = PAGE(kPersonPoliticsFirst, "探索");
const ListPage kPersonPageRecruit2 = PAGE(kPersonPoliticsFirst, "登庸");
const ListPage kPersonPageRecruit3 = PAGE(kPersonRecruit, "登庸");
const ListPage kPersonPageFalseReport = PAGE(kPersonIntelligenceFirst, "偽報");
const ListPage kPersonPageDisturb = PAGE(kPersonIntelligenceFirst, "擾亂");
const ListPage kPersonPageEncourage = PAGE(kPersonEncourage, "激勵");
const ListPage kPersonPageRescue = PAGE(kPersonLeadershipFirst, "救援");
const ListPage kPersonPageDiscordTarget = PAGE(kPersonDiscord, "離間");
const ListPage kPersonPageDiscordActor = PAGE(kPersonIntelligenceFirst, "離間");
const ListPage kPersonPageBurn = PAGE(kPersonMightFirst, "燒夷");
const ListPage kPersonPageSeize = PAGE(kPersonMightFirst, "奪取");
const ListPage kPersonPageRumour = PAGE(kPersonIntelligenceFirst, "流言");
const ListPage kPersonPageGift = PAGE(kPersonPoliticsFirst, "贈與");
const ListPage kPersonPageRequest1 = PAGE(kPersonPoliticsFirst, "請求");
const ListPage kPersonPageRequest2 = PAGE(kPersonRanked, "請求");
const ListPage kPersonPageReturn1 = PAGE(kPersonPoliticsFirst, "交還");
const ListPage kPersonPageReturn2 = PAGE(kPersonRanked, "交還");
const ListPage kPersonPageSurrender = PAGE(kPersonPoliticsFirst, "勸降");
const ListPage kPersonPageSuccessor = PAGE(kPersonMove, "君主");
const ListPage kPersonPageChancellor = PAGE(kPersonChancellor, "相國");
const ListPage kPersonPageMarshal = PAGE(kPersonMarshal, "元帥");
const ListPage kPersonPageProtector = PAGE(kPersonProtector, "都護");
const ListPage kPersonPageHeir = PAGE(kPersonHeir, "繼承人");
const ListPage kPersonPagePlacement = PAGE(kPersonPlacement, "配置");
const ListPage kPersonPageWithdraw = PAGE(kPersonPlacement, "取消");
const ListPage kPersonPageAppear = PAGE(kPersonPlacement, "登場");
const ListPage kPersonPageChange = PAGE(kPersonRegistry, "變更");
const ListPage kPersonPageDelete = PAGE(kPersonRegistry, "削除");
const ListPage kPersonPageParents = PAGE(kPersonMaking, "雙親");
const ListPage kPersonPageAffinity = PAGE(kPersonMaking, "相性");
// Three equal pages with three addresses, so a caller can tell which one is in use. Each of them
// is named in CPersonListDlg::IsAlternatePage.
const ListPage kPersonPageRegistered[3] = {
    PAGE(kPersonRegistered, "武將"), PAGE(kPersonRegistered, "武將"), PAGE(kPersonRegistered, "武將")};
const ListPage kPersonPageRuler = PAGE(kPersonRuler, "君主");
const ListPage kPersonPageEdit = PAGE(kPersonEdit, "編輯");
// Holds pointers instead of copies, so a page picked by index is still the object that address
// comparisons expect.
const ListPage* const kPersonAppointmentPages[4] = {
    &kPersonPageChancellor, &kPersonPageMarshal, &kPersonPageProtector, &kPersonPageHeir};

#undef PAGE

// --- the factory ----------------------------------------------------------------------------------

const ListKindInfo* GetListKindInfo(int kind)
{
    // Any number outside the range gives null, and so does kListKindCount itself, although the
    // array has the obstacle entry there. For the person kind the answer is the ordinary record,
    // not the alternate one.
    return kind >= 0 && kind < kListKindCount ? &kKinds[kind] : nullptr;
}

// The caller receives a newly allocated dialog, or null when the kind is unknown or memory runs
// out, so the result has to be tested before use. The options word passed on is 0; a caller who
// needs options constructs the class directly.
CVornListDlg* CreateListDlg(int kind, const CGameDataList* list, int maxSelect, int prompt, const ListPage* extraPage)
{
    // The tag is a null pointer that is never read through. Its type alone tells the lambda which
    // class to construct, so the argument list is written once for every kind.
    const auto make = [&](auto* tag) -> CVornListDlg* {
        using Dlg = std::remove_pointer_t<decltype(tag)>;
        // The nothrow form reports a failed allocation as null, the same answer as for an unknown
        // kind.
        return new (std::nothrow) Dlg(list, maxSelect, prompt, 0, extraPage);
    };
    // Each case must name the class whose constructor uses the same kind constant. A mismatch
    // would still compile and open a list with another kind's columns and view state.
    switch (kind) {
    case kListFacility:
        return make(static_cast<CChiikiBuildingListDlg*>(nullptr));
    case kListArea:
        return make(static_cast<CChiikiListDlg*>(nullptr));
    case kListCity:
        return make(static_cast<CCityListDlg*>(nullptr));
    case kListCorps:
        return make(static_cast<CCorpsListDlg*>(nullptr));
    case kListFixedBuilding:
        return make(static_cast<CFixedBuildingListDlg*>(nullptr));
    case kListForce:
        return make(static_cast<CForceListDlg*>(nullptr));
    case kListTactic:
        return make(static_cast<CHeihouListDlg*>(nullptr));
    case kListItem:
        return make(static_cast<CItemListDlg*>(nullptr));
    case kListOffice:
        return make(static_cast<CKanshakuListDlg*>(nullptr));
    case kListStateTitle:
        return make(static_cast<CKokugouListDlg*>(nullptr));
    case kListPerson:
        return make(static_cast<CPersonListDlg*>(nullptr));
    case kListPeerage:
        return make(static_cast<CShakuiListDlg*>(nullptr));
    case kListUnit:
        return make(static_cast<CUnitListDlg*>(nullptr));
    case kListFormation:
        return make(static_cast<CJinkeiListDlg*>(nullptr));
    case kListMapObject:
        return make(static_cast<CMapObjectListDlg*>(nullptr));
    case kListShip:
        return make(static_cast<CShipListDlg*>(nullptr));
    default:
        return nullptr;
    }
}

// Packs two parameters into one number: a lower parameter 18 gives a higher key, and parameter 31
// decides among equals. With 3 and 5000 the key is 12 * 1048576 + 5000 = 12587912. The order holds
// while parameter 31 stays within 0 to 1048575; beyond that it would spill into the upper part. A
// missing block or element gives 0.
int CityListSortKey(CListBlock* block)
{
    CGameData* city = block ? block->element : nullptr;
    return city ? (15 - city->GetParam(18)) * (1 << 20) + city->GetParam(31) : 0;
}

// Parameter 5 ranks first and parameter 9 decides among equals: 2 and 300 give 2 * 1024 + 300 =
// 2348. Parameter 9 has to stay within 0 to 1023 for this to hold. A missing block or element
// gives 0, the same key as an item with both values 0.
int ItemListSortKey(CListBlock* block)
{
    CGameData* item = block ? block->element : nullptr;
    return item ? item->GetParam(5) * 1024 + item->GetParam(9) : 0;
}

// --- the common kind ------------------------------------------------------------------------------

CListKindDlg::CListKindDlg(ListRow* rows, const ListKindInfo& info, const CGameDataList* list, int maxSelect,
    int prompt, int options, const ListPage* extraPage)
    : CVornListDlg(rows, info.capacity, info.listTemplate, list, maxSelect, prompt, options, extraPage)
    , m_info(info)
{
}

// Writes into the kind's static slot, which outlives the dialog, so a later dialog of the same
// kind can take up the view. Two dialogs of one kind share the slot and the last save wins.
void CListKindDlg::SaveViewState(const ViewState& state)
{
    *m_info.state = state;
}

// Returns a copy, so changes the caller makes reach the slot only through SaveViewState.
CVornListDlg::ViewState CListKindDlg::LoadViewState()
{
    return *m_info.state;
}

// This title is separate from the template's selection title: the city list has 都市一覽 here and 選擇都市
// in its template.
LPCSTR CListKindDlg::GetBrowseTitle()
{
    return m_info.browseTitle;
}

// Defines the whole constructor of a kind that needs nothing beyond its constant record. The
// second argument is an index into kKinds, which is why the obstacle list can pass kObstacleState.
// The row storage belongs to the dialog and is handed down to the base classes.
#define VORN_LIST_KIND_CONSTRUCTOR(Class, kind)                                                                  \
    Class::Class(const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage)   \
        : CListKindBase(m_rowStore, kKinds[kind], list, maxSelect, prompt, options, extraPage)          \
    {                                                                                                            \
    }
// Puts the static slot back to its initial value without touching the fields of any dialog. Only
// the kinds listed below get this method.
#define VORN_LIST_KIND_RESET(Class, kind)                                                                        \
    void Class::ResetViewState()                                                                                 \
    {                                                                                                            \
        g_states[kind] = {};                                                                                     \
    }

// The city, force and person lists are absent here because their constructors also pass map data
// or choose between two kind records. They are written out further down.
VORN_LIST_KIND_CONSTRUCTOR(CChiikiBuildingListDlg, kListFacility)
VORN_LIST_KIND_CONSTRUCTOR(CChiikiListDlg, kListArea)
VORN_LIST_KIND_CONSTRUCTOR(CCorpsListDlg, kListCorps)
VORN_LIST_KIND_CONSTRUCTOR(CFixedBuildingListDlg, kListFixedBuilding)
VORN_LIST_KIND_CONSTRUCTOR(CHeihouListDlg, kListTactic)
VORN_LIST_KIND_CONSTRUCTOR(CItemListDlg, kListItem)
VORN_LIST_KIND_CONSTRUCTOR(CKanshakuListDlg, kListOffice)
VORN_LIST_KIND_CONSTRUCTOR(CKokugouListDlg, kListStateTitle)
VORN_LIST_KIND_CONSTRUCTOR(CShakuiListDlg, kListPeerage)
VORN_LIST_KIND_CONSTRUCTOR(CUnitListDlg, kListUnit)
VORN_LIST_KIND_CONSTRUCTOR(CJinkeiListDlg, kListFormation)
VORN_LIST_KIND_CONSTRUCTOR(CMapObjectListDlg, kListMapObject)
VORN_LIST_KIND_CONSTRUCTOR(CShipListDlg, kListShip)
VORN_LIST_KIND_CONSTRUCTOR(CShougaibutsuListDlg, kObstacleState)

VORN_LIST_KIND_RESET(CChiikiListDlg, kListArea)
VORN_LIST_KIND_RESET(CCityListDlg, kListCity)
VORN_LIST_KIND_RESET(CCorpsListDlg, kListCorps)
VORN_LIST_KIND_RESET(CForceListDlg, kListForce)
VORN_LIST_KIND_RESET(CItemListDlg, kListItem)
VORN_LIST_KIND_RESET(CPersonListDlg, kListPerson)
VORN_LIST_KIND_RESET(CUnitListDlg, kListUnit)

#undef VORN_LIST_KIND_CONSTRUCTOR
#undef VORN_LIST_KIND_RESET

// The tactic list confirms its choice with 決定 and never selects all.
int CHeihouListDlg::CreateControls()
{
    // The base call comes first because it makes the buttons that the next two lines hide and
    // show.
    CListKindDlg::CreateControls();
    HideControl(kSelectAllButton);
    ShowControl(kOkButton);
    return 1;
}

// --- the person list ------------------------------------------------------------------------------

bool CPersonListDlg::IsAlternatePage(const ListPage* page)
{
    // Compares addresses, so a new page that should open with the aptitude tabs has to be added to
    // this list. A null page matches nothing and gives the ordinary look. The constructor calls
    // this before its base class is built, so the answer must depend on the argument alone.
    const ListPage* const alternate[] = {&kPersonPagePlacement, &kPersonPageWithdraw, &kPersonPageAppear,
        &kPersonPageChange, &kPersonPageDelete, &kPersonPageParents, &kPersonPageAffinity, &kPersonPageRegistered[0],
        &kPersonPageRegistered[1], &kPersonPageRegistered[2], &kPersonPageRuler, &kPersonPageEdit};
    for (const ListPage* p : alternate)
        if (page == p)
            return true;
    return false;
}

// Reads the look that the constructor body has set, so it must not be called before then. The
// result is null when memory runs out.
CListDlgStill* CPersonListDlg::CreateRowPicture()
{
    return new (std::nothrow) CListDlgFaceStill(m_alternate);
}

CPersonListDlg::CPersonListDlg(
    const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage, int resetState)
    : CListKindDlg(m_rowStore, IsAlternatePage(extraPage) ? kPersonAlternateKind : kKinds[kListPerson], list,
        maxSelect, prompt, options, extraPage)
{
    // The page is tested a second time because the kind record had to be chosen before the base
    // existed, while the look can be stored only afterwards. Both must come from the same test, or
    // the aptitude tabs and the face pictures would disagree.
    SetAlternateLook(IsAlternatePage(extraPage) ? 1 : 0);
    SetResetButtonState(resetState);
}

// --- the city and force lists: map mode -----------------------------------------------------------

namespace {

// The two flags are shared by all dialogs of their kind. Their starting value hardly matters,
// because CreateControls sets the flag anew at each opening.
bool g_cityMapShown = false;
bool g_forceMapShown = false;

// Pages are matched by address here too, and a null page gives false, which means the overview
// map.
bool IsCityAlternatePage(const ListPage* page)
{
    return page == &kCityPageLocation || page == &kCityPagePlacement;
}

bool IsForceAlternatePage(const ListPage* page)
{
    return page == &kForcePageSelect1;
}

// In order: the map kind, the configuration bit that is set for list view, the panel picture, the
// test for alternate pages and the flag that holds the current mode. City and force use different
// bits, so each list remembers its mode independently.
const ListMapKindInfo kCityMap {0, 0x8000, 1169, &IsCityAlternatePage, &g_cityMapShown};
const ListMapKindInfo kForceMap {1, 0x2000, 1168, &IsForceAlternatePage, &g_forceMapShown};

// The summary panels' items, and the alternate column's lines.
constexpr MapPanelItem kCityPanel[] = {{13, 2}, {55, 1}, {98, 2}, {19, 2}, {50, 1}, {51, 1}, {53, 1}, {17, 2},
    {38, 2}, {34, 1}, {35, 1}, {36, 1}, {31, 1}, {33, 1}, {29, 1}, {30, 1}};
// This array and kCityAlternateLines go together by index, 13 entries each.
constexpr MapPanelItem kCityAlternatePanel[] = {{10, 2}, {19, 2}, {98, 2}, {24, 2}, {34, 2}, {55, 2}, {50, 2},
    {51, 2}, {53, 2}, {31, 2}, {33, 2}, {104, 2}, {105, 2}};
// One position for each item of the alternate panel, 32 apart within a group and 48 apart between
// groups: 132, then 180 to 276, then 324 onwards. MakePanel passes this as a bare pointer without
// a length, so an item added to the panel needs a position here as well.
constexpr int kCityAlternateLines[] = {132, 180, 212, 244, 276, 324, 356, 388, 420, 468, 500, 548, 580};
// Three ids that occur in both city panels. Their number is given as a literal 3 in the
// CCityListDlg constructor and has to follow any change here.
constexpr BYTE kCityRatios[] = {51, 53, 55};
constexpr MapPanelItem kForcePanel[] = {{2, 2}, {14, 2}, {12, 1}, {72, 2}, {130, 2}, {10, 2}, {137, 1}, {138, 1},
    {23, 1}, {24, 1}, {25, 1}, {26, 1}, {15, 1}, {17, 1}, {16, 1}, {18, 1}};
constexpr MapPanelItem kForceAlternatePanel[] = {{2, 2}, {14, 2}, {12, 2}, {72, 2}, {137, 2}, {138, 2}, {23, 2},
    {24, 2}, {25, 2}, {15, 2}, {17, 2}, {16, 2}, {18, 2}};
// Matches kForceAlternatePanel by index, again 13 positions for 13 items, with the wider steps in
// different places from the city's.
constexpr int kForceAlternateLines[] = {132, 180, 212, 244, 292, 324, 372, 404, 436, 484, 516, 548, 580};

// Takes both item counts from the array types. The lines and ratios arrive as pointers, so their
// lengths are the caller's responsibility.
template <size_t N, size_t M>
CListMapPanel MakePanel(const MapPanelItem (&items)[N], const MapPanelItem (&alternate)[M], const int* lines,
    const BYTE* ratios, int ratioCount)
{
    return CListMapPanel(items, static_cast<int>(N), alternate, static_cast<int>(M), lines, ratios, ratioCount);
}

} // namespace

IMPLEMENT_DYNAMIC(CListMapKindDlg, CListKindDlg)

CListMapKindDlg::CListMapKindDlg(ListRow* rows, const ListKindInfo& info, const ListMapKindInfo& map,
    CListMapPanel panel, const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage)
    : CListKindDlg(rows, info, list, maxSelect, prompt, options, extraPage)
    , m_mapInfo(map)
    , m_panel(panel)
{
    // Both settings are made in the constructor because CreateControls reads the look to decide
    // which map to create.
    SetMapButton(true);
    SetAlternateLook(map.isAlternatePage(extraPage) ? 1 : 0);
}

// The placement map in the alternate look, which always opens on the map;
// else the overview, in the mode the settings keep.
int CListMapKindDlg::CreateControls()
{
    CListKindDlg::CreateControls();
    // Clears the map first, so that a failed allocation below leaves the dialog with no map object
    // at all.
    SetMapObject(nullptr);
    SmallMap* map = nullptr;
    POINT at {86, 86};
    // The alternate look forces the map on without consulting the settings. Otherwise the stored
    // bit means list view, so the flag is its inverse: for the city list, bit 0x8000 set opens the
    // rows and bit 0x8000 clear opens the map.
    if (m_alternate) {
        *m_mapInfo.mapShown = true;
        map = new (std::nothrow) PlacementSmallMap;
        at = POINT {108, 112};
    } else {
        *m_mapInfo.mapShown = (GetGameConfig().GetFlagData() & m_mapInfo.listViewBit) == 0;
        map = new (std::nothrow) OverviewSmallMap;
    }
    if (map) { // without it the list runs without map and panel
        // The map receives the dialog's own row table and selection maximum, so it works on the
        // same rows as the list and has no copy to keep in step.
        map->Create(m_mapInfo.mapKind, this, &GetTable(), GetMaxSelect(), at.x, at.y, 2, false, false, true, true);
        SetMapObject(map);
    }
    return 1;
}

bool CListMapKindDlg::IsMapViewShown()
{
    return *m_mapInfo.mapShown;
}

// Changes only the flag in memory. The configuration is updated when the dialog is destroyed.
void CListMapKindDlg::SetMapViewShown(bool on)
{
    *m_mapInfo.mapShown = on;
}

int CListMapKindDlg::GetModePanelPicture()
{
    return m_mapInfo.panelPicture;
}

void CListMapKindDlg::BuildMapPanel()
{
    // Clearing before the test means that a switch to the row view removes the old panel, and a
    // rebuild in map view does not add to it.
    m_panel.Clear(*this);
    if (IsMapViewShown())
        m_panel.Build(*this, m_alternate != 0, m_table.GetRecord(0));
}

void CListMapKindDlg::OnMapHover(bool changed)
{
    // When the hovered place has changed, the panel shows the current record, or is blanked if
    // that record is not valid. When nothing has changed, a valid record needs no new call, but
    // one that has become invalid is still blanked.
    CGameData* record = m_table.GetCurrentRecord();
    if (changed)
        m_panel.Show(IsGameObjectValid(record) ? record : nullptr);
    else if (!IsGameObjectValid(record))
        m_panel.Show(nullptr);
}

// The next list of the kind opens in the mode this one closes in; the
// alternate look leaves the stored choice alone.
void CListMapKindDlg::OnDestroy()
{
    // The bit stands for list view, so a shown map is stored as FALSE, the reverse of the test in
    // CreateControls. The alternate look must skip this, since it forced the flag on and would
    // otherwise overwrite the player's choice.
    if (!m_alternate)
        GetGameConfig().SetFlagDataBits(m_mapInfo.listViewBit, *m_mapInfo.mapShown ? FALSE : TRUE);
    // The panel is cleared while the dialog still stands, before the base class tears it down.
    m_panel.Clear(*this);
    CListKindDlg::OnDestroy();
}

CCityListDlg::CCityListDlg(const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage)
    : CListMapKindDlg(m_rowStore, kKinds[kListCity], kCityMap,
        MakePanel(kCityPanel, kCityAlternatePanel, kCityAlternateLines, kCityRatios, 3), list, maxSelect, prompt,
        options, extraPage)
{
}

// The force panels have no ratio items, hence the null pointer with count 0.
CForceListDlg::CForceListDlg(
    const CGameDataList* list, int maxSelect, int prompt, int options, const ListPage* extraPage)
    : CListMapKindDlg(m_rowStore, kKinds[kListForce], kForceMap,
        MakePanel(kForcePanel, kForceAlternatePanel, kForceAlternateLines, nullptr, 0), list, maxSelect, prompt,
        options, extraPage)
{
}

// --- the city list's delegation page --------------------------------------------------------------

void CCityListDlg::UpdateButtons()
{
    // The rules below apply only to the delegation page, again recognised by address, and only
    // once the window exists. In the other cases the base class decides alone.
    if (m_pageTable.extraPage != &kCityPageDelegate || !m_hWnd) {
        CListMapKindDlg::UpdateButtons();
        return;
    }
    // Puts the normal prompt back first, so a refusal shown earlier disappears unless one of the
    // checks below raises it again.
    m_explanationItem.ShowHint(GetPromptText(), TRUE);
    CCityList selected;
    for (int i = 0; i < m_table.Count(); ++i)
        if (m_table.GetFlags(i) & kRowSelected)
            selected.Add(m_table.GetRecord(i));
    // With nothing selected there is nothing to check, and the base class sets the buttons.
    if (selected.IsEmpty()) {
        CListMapKindDlg::UpdateButtons();
        return;
    }
    int strength = 0, soldiers = 0, funds = 0, provisions = 0;
    // Fills all four totals by reference. Only the strength decides anything below.
    selected.SumTerritoryTotals(strength, soldiers, funds, provisions);
    const int count = selected.GetCount();
    EnableControl(kOkButton, strength > 0);
    // Selecting all makes sense only below the smaller of the row count and the maximum. With 12
    // rows and a maximum of 5, the button goes off once 5 cities are selected.
    EnableControl(kSelectAllButton, count < std::min(m_table.Count(), m_maxSelect));
    EnableControl(kClearAllButton, count != 0);
    if (strength > 0) {
        // The cities the ruler commands himself, less the ones to hand over.
        auto* first = DowncastGameObject<CCityData>(selected.GetHead());
        // Only the first selected city is asked for its force, so the check presumes that the
        // whole selection belongs to one force. Without a valid force the list of own cities stays
        // empty and OK is disabled.
        CForceData* force = first ? first->GetForce() : nullptr;
        CCityList own;
        if (IsGameObjectValid(force))
            force->GetMainForce()->GetCorpsCities(own);
        // What is left are the cities the ruler would still command. If he holds three and two are
        // selected, one remains and OK stays enabled; if all three are selected, none remains and
        // OK is disabled.
        own.RemoveAllOf(selected);
        if (own.IsEmpty()) {
            EnableControl(kOkButton, FALSE);
            // The reason appears only while OK is being pressed. Merely selecting cities disables
            // the button and leaves the prompt in place.
            if (m_okPressed)
                m_explanationItem.ShowHint(GetMessageText(kRulerKeepsACity), FALSE);
        }
    } else if (m_okPressed) {
        // The selection has no strength, so OK was already disabled above. As before, the reason
        // is given only on a press.
        m_explanationItem.ShowHint(GetMessageText(kNoTroops), FALSE);
    }
    BeginUpdate();
    // The explanation line may not exist, so it is tested before it is marked for redrawing. The
    // surrounding pair groups this into one update.
    if (CVisualObject* line = GetControlObject(kExplanation))
        line->Invalidate();
    EndUpdate();
}

BOOL CCityListDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A left press or release sets the flag anew and other messages leave it as it was, so it is
    // true only from a press on OK until the button is released.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
        CVisualObject* ok = GetControlObject(kOkButton);
        // Mouse positions arrive relative to the window, while HitTest expects the view's origin
        // added: with a left edge of 200, a click at 35 is tested at 235. The macros keep the
        // sign, which matters for negative positions.
        const int x = GET_X_LPARAM(lParam) + m_rcView.left, y = GET_Y_LPARAM(lParam) + m_rcView.top;
        // Tests whether OK is shown, not whether it is enabled. That is how pressing a disabled OK
        // can still bring up the reason for the refusal. The null test must stand before HitTest.
        m_okPressed = message == WM_LBUTTONDOWN && ok && IsControlShown(kOkButton) && ok->HitTest(x, y);
        // Runs before the base class sees the press, so the button state and hint are current by
        // then. A release only clears the flag and does not refresh from here.
        if (m_okPressed)
            UpdateButtons();
    }
    // The message is passed on in every case, so the base class still handles the click itself.
    return CListMapKindDlg::OnWndMsg(message, wParam, lParam, result);
}
