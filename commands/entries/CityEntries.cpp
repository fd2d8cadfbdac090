/*
 * Decides whether a city command can be given now and, once the player confirms, turns it into an
 * executor task. CreateCityCommandEntry picks the entry class by command index; the entry's CanRun
 * then runs its checks in a fixed order and stores one message id, a refusal or an explanation.
 * CheckPlace fills m_officers on the way, and CreateExecutor hands that list to the order dialog,
 * so CanRun has to pass first. The dismantling entry stands apart: it gathers no officers and asks
 * a yes or no question instead.
 */
#include "commands/entries/CityEntries.h"

#include <algorithm>

#include "commands/NaiseiExec.h"
#include "commands/TekkyoExec.h"
#include "commands/entries/OrderDialogs.h"
#include "game/display/DisplayRequests.h"
#include "ui/message/MessageText.h"
#include "world/lists/MapLists.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/GameProgress.h"
#include "world/records/UnitData.h"
#include "world/store/WorldStore.h"

namespace {

using namespace NaiseiMarks;
// CommandEntry.cpp holds its own copy of this state number for the shared facility checks, so the
// two have to change together.
constexpr int kConfusedState = 6;
constexpr int kMoraleCap = 100;

// The rate divides provisions in CBaikyakuEntry::CanRun and may be 0 or below, so callers test it
// for above 0 before using it.
int MarketRate()
{
    return GetGameProgress().GetMonthlyDivisor();
}

// Runs the officers' dialog and builds the executor from its choice.
template <class Exec>
CTask* RunOfficersDialog(CTask* entry, const CPersonList& officers,
    int (IOrderDialogs::*dialog)(const CPersonList&, OfficersChoice&))
{
    OfficersChoice choice;
    // The dialog is passed as a member pointer, so one template serves every command that only
    // picks officers. Any answer but confirmed yields null and no executor is made.
    if ((GetOrderDialogs().*dialog)(officers, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new Exec(entry, choice.officers);
}

// As RunOfficersDialog, for commands whose executor also takes the amount chosen in the dialog.
template <class Exec>
CTask* RunAmountDialog(CTask* entry, const CPersonList& officers,
    int (IOrderDialogs::*dialog)(const CPersonList&, OfficersAmountChoice&))
{
    OfficersAmountChoice choice;
    if ((GetOrderDialogs().*dialog)(officers, choice) != kOrderDialogConfirmed)
        return nullptr;
    return new Exec(entry, choice.officers, choice.amount);
}

} // namespace

// --- what they share -------------------------------------------------------------------

CCityCommandEntry::CCityCommandEntry(
    CTask* parent, int commandIndex, CForceData* actor, CChiikiBuildingData* place, bool keepInvalid)
    : CCommandEntry(parent, commandIndex, actor)
    , m_place(keepInvalid || IsGameObjectValid(place) ? place : nullptr)
{
}

// Entries that call this take a CCityData in their constructor, so once CheckPlace has passed the
// result is a city and they use it without a null test. Entries open to any facility read m_place
// instead.
CCityData* CCityCommandEntry::GetCity() const
{
    return AsCity(m_place);
}

void CCityCommandEntry::FormatRefusal(CString& text, int messageId)
{
    // Own ids are looked up first, the base's list second. Any id a CanRun stores must be in one
    // of the two or its text comes out empty: 5889 is missing from the development entries' lists
    // because the base knows it, while 5907 has to be listed by CChouheiEntry.
    const std::vector<int> own = GetOwnIds();
    if (std::find(own.begin(), own.end(), messageId) != own.end())
        text = GetMessageText(static_cast<DWORD>(messageId));
    else
        CCommandEntry::FormatRefusal(text, messageId);
}

bool CCityCommandEntry::CheckPlace()
{
    // Cleared before any test, since a failure in the base test or the facility checks returns
    // without touching the list and would leave officers from an earlier call.
    m_officers.RemoveAll();
    // The qualified call is needed: a plain CanRun() would dispatch to the derived override, which
    // calls CheckPlace again without end. It also comes first because it vouches for the actor
    // that later checks dereference.
    return CCommandEntry::CanRun() && CheckTargetFacility(m_place, m_officers);
}

// Made to be chained with || or &&: the first failing test stores its id and short-circuits the
// rest, so the order of a chain decides which refusal the player sees.
bool CCityCommandEntry::Require(bool holds, int refusalId)
{
    if (!holds)
        SetRefusalId(refusalId);
    return holds;
}

int CCityCommandEntry::Succeed(int explanationId)
{
    // The explanation goes into the same slot as a refusal, so FormatRefusal serves both and
    // GetOwnIds must list success ids too.
    SetRefusalId(explanationId);
    return 1;
}

int CDevelopmentEntry::CheckDevelopment(bool marked, bool atCap, int capRefusal, int explanation)
{
    // Funds equal to the cost still pass. With too little money and the month's mark set, the
    // player reads about the money. The caller has already evaluated marked and atCap, so the
    // short circuit spares only the comparisons here.
    if (!Require(GetActor()->GetFunds() >= GetDomesticCost(1), kNoFunds) || !Require(!marked, kDoneThisMonth)
        || !Require(!atCap, capRefusal))
        return 0;
    return Succeed(explanation);
}

// --- 巡察, 商業, 開墾, 修築 ------------------------------------------------------------

CJunsatsuEntry::CJunsatsuEntry(CTask* parent, CForceData* actor, CCityData* city)
    : CDevelopmentEntry(parent, kCommandIndex, actor, city)
{
}

int CJunsatsuEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    CCityData* city = GetCity();
    // The support cap is one constant for all cities, unlike commerce and agriculture, whose caps
    // are asked of the city itself.
    return CheckDevelopment((city->GetCityFlags() & kCityPatrolled) != 0,
        city->GetPopularSupport() >= CCityData::kMaxCityValue, kFullOrder, kExplanation);
}

CTask* CJunsatsuEntry::CreateExecutor()
{
    return RunOfficersDialog<CJunsatsuExec>(this, m_officers, &IOrderDialogs::OrderJunsatsu);
}

CShougyouEntry::CShougyouEntry(CTask* parent, CForceData* actor, CCityData* city)
    : CDevelopmentEntry(parent, kCommandIndex, actor, city)
{
}

int CShougyouEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    CCityData* city = GetCity();
    // Uses >= so that a value already above the cap, as when the cap has dropped, is refused as
    // well.
    return CheckDevelopment((city->GetCityFlags() & kCityCommerceDone) != 0,
        city->GetCommerce() >= city->GetCommerceCap(), kAtCap, kExplanation);
}

CTask* CShougyouEntry::CreateExecutor()
{
    return RunOfficersDialog<CShougyouExec>(this, m_officers, &IOrderDialogs::OrderShougyou);
}

CKaikonEntry::CKaikonEntry(CTask* parent, CForceData* actor, CCityData* city)
    : CDevelopmentEntry(parent, kCommandIndex, actor, city)
{
}

int CKaikonEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    CCityData* city = GetCity();
    return CheckDevelopment((city->GetCityFlags() & kCityCultivated) != 0,
        city->GetAgriculture() >= city->GetMaxAgriculture(), kAtMaximum, kExplanation);
}

CTask* CKaikonEntry::CreateExecutor()
{
    return RunOfficersDialog<CKaikonExec>(this, m_officers, &IOrderDialogs::OrderKaikon);
}

CKaishuuEntry::CKaishuuEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility)
    : CDevelopmentEntry(parent, kCommandIndex, actor, facility)
{
}

int CKaishuuEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    // Reads the facility's flag word rather than city flags, because this command also works on
    // places that are not cities.
    return CheckDevelopment((m_place->GetFlagWord() & kFacilityRepaired) != 0,
        m_place->GetDurability() >= m_place->GetMaxDurability(), kAtMaximum, kExplanation);
}

CTask* CKaishuuEntry::CreateExecutor()
{
    return RunOfficersDialog<CKaishuuExec>(this, m_officers, &IOrderDialogs::OrderKaishuu);
}

// --- 徵兵, 訓練 -------------------------------------------------------------------------

CChouheiEntry::CChouheiEntry(CTask* parent, CForceData* actor, CCityData* city)
    : CCityCommandEntry(parent, kCommandIndex, actor, city)
{
}

int CChouheiEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    CCityData* city = GetCity();
    // A full garrison is reported before the month's mark, the empty recruit pool and the funds.
    // Any funds above 0 pass, as the amount is only chosen later in the dialog. kNoFunds here is
    // the class's own 5907, which hides the shared 5889.
    if (!Require(city->GetTroops() < city->GetMaxTroops(), kGarrisonFull)
        || !Require(!(city->GetCityFlags() & kCityConscripted), kConscripted)
        || !Require(city->GetRecruitPool() > 0, kNoRecruits) || !Require(GetActor()->GetFunds() > 0, kNoFunds))
        return 0;
    return Succeed(kExplanation);
}

CTask* CChouheiEntry::CreateExecutor()
{
    return RunAmountDialog<CChouheiExec>(this, m_officers, &IOrderDialogs::OrderChouhei);
}

CKunrenEntry::CKunrenEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility)
    : CCityCommandEntry(parent, kCommandIndex, actor, facility)
{
}

int CKunrenEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    // Troops come first, so an empty garrison is told it has no troops whatever its morale. Morale
    // 99 still passes and 100 is refused.
    if (!Require(m_place->GetTroops() > 0, kNoTroops)
        || !Require(!(m_place->GetFlagWord() & kFacilityTrained), kDoneThisMonth)
        || !Require(m_place->GetMorale() < kMoraleCap, kFullMorale))
        return 0;
    return Succeed(kExplanation);
}

CTask* CKunrenEntry::CreateExecutor()
{
    return RunOfficersDialog<CKunrenExec>(this, m_officers, &IOrderDialogs::OrderKunren);
}

// --- 買進, 賣出 -------------------------------------------------------------------------

bool CTradeEntry::CheckMarket()
{
    // Either merchant flag is enough for a market. A rate of 0 or below gives the same refusal as
    // having no merchant, and the month's mark is looked at only after both hold.
    const DWORD flags = GetCity()->GetCityFlags();
    return Require((flags & (kCityMerchant | kCityMerchantVisiting)) && MarketRate() > 0, kNoMarket)
        && Require(!(flags & kCityTraded), kTraded);
}

CKounyuuEntry::CKounyuuEntry(CTask* parent, CForceData* actor, CCityData* city)
    : CTradeEntry(parent, kCommandIndex, actor, city)
{
}

int CKounyuuEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    // Provisions of 999999 pass and 1000000 are refused. The market is checked last, so the corps'
    // own shortages are named before the city's.
    if (!Require(GetActor()->GetFunds() > 0, kNoFunds)
        || !Require(GetActor()->GetProvisions() < kSupplyCap, kProvisionsFull) || !CheckMarket())
        return 0;
    return Succeed(kExplanation);
}

CTask* CKounyuuEntry::CreateExecutor()
{
    return RunAmountDialog<CKounyuuExec>(this, m_officers, &IOrderDialogs::OrderKounyuu);
}

CBaikyakuEntry::CBaikyakuEntry(CTask* parent, CForceData* actor, CCityData* city)
    : CTradeEntry(parent, kCommandIndex, actor, city)
{
}

int CBaikyakuEntry::CanRun()
{
    if (!CheckPlace())
        return 0;
    const int provisions = GetActor()->GetProvisions();
    // A rate of 0 or below is never divided by: nothing can be sold at it.
    const int rate = MarketRate();
    // The integer division asks whether at least one unit of funds comes out: at rate 40, 39
    // provisions give 0 and are refused, 40 give 1 and pass. The rate test must stay left of the
    // division. Since it fails here first, a bad rate is reported as kTooFewProvisions, not
    // kNoMarket.
    if (!Require(provisions > 0, kNoProvisions) || !Require(rate > 0 && provisions / rate > 0, kTooFewProvisions)
        || !Require(GetActor()->GetFunds() < kSupplyCap, kFundsFull) || !CheckMarket())
        return 0;
    return Succeed(kExplanation);
}

CTask* CBaikyakuEntry::CreateExecutor()
{
    return RunAmountDialog<CBaikyakuExec>(this, m_officers, &IOrderDialogs::OrderBaikyaku);
}

// --- 撤除 -------------------------------------------------------------------------------

CTekkyoEntry::CTekkyoEntry(CTask* parent, CForceData* actor, CChiikiBuildingData* facility)
    : CCityCommandEntry(parent, kCommandIndex, actor, facility, true)
{
}

int CTekkyoEntry::CanRun()
{
    // The constructor keeps the place unchecked, so its validity is tested here before anything
    // dereferences it. CheckPlace is not used because no free officer is needed: the corps' leader
    // is given the job.
    if (!CCommandEntry::CanRun() || !IsGameObjectValid(m_place))
        return 0;
    CChiikiBuildingList facilities;
    CListRefTest corps(GetActor());
    facilities.FillWhereWithArgs(CChiikiBuildingList::IsOfCorps, &corps);
    // What remains is what the corps would hold afterwards: with two facilities one is left and
    // the command passes, with one the list is empty and it is refused.
    facilities.Remove(m_place);
    if (!Require(!facilities.IsEmpty(), kLastFacility)
        || !Require(!m_place->HasGarrisonState(kConfusedState), kGarrisonConfused)
        || !Require(!m_place->IsEngaged(), kFacilityEngaged))
        return 0;
    return Succeed(kExplanation);
}

CTask* CTekkyoEntry::CreateExecutor()
{
    // A no ends like a cancelled dialog, with null and no executor.
    if (!GameAskYesNo(GetMessageText(static_cast<DWORD>(kQuestion), 1, m_place), kQuestionStyle))
        return nullptr;
    return new CTekkyoExec(this, GetActorLeader(), m_place);
}

// --- the factory ------------------------------------------------------------------------

CCommandEntry* CreateCityCommandEntry(CTask* parent, CForceData* actor, int commandIndex, CGameData* selected)
{
    // An object that is not a city gives null here. The city entries are still built, with no
    // place, and their CanRun then refuses without a message.
    CCityData* city = AsCity(selected);
    CChiikiBuildingData* facility = DowncastGameObject<CChiikiBuildingData>(selected);
    // The labels are the classes' own indices, which the constructors also pass to the base, so
    // two classes sharing an index would not compile.
    switch (commandIndex) {
    case CJunsatsuEntry::kCommandIndex:
        return new CJunsatsuEntry(parent, actor, city);
    case CShougyouEntry::kCommandIndex:
        return new CShougyouEntry(parent, actor, city);
    case CKaikonEntry::kCommandIndex:
        return new CKaikonEntry(parent, actor, city);
    case CKaishuuEntry::kCommandIndex:
        return new CKaishuuEntry(parent, actor, facility);
    case CChouheiEntry::kCommandIndex:
        return new CChouheiEntry(parent, actor, city);
    case CKunrenEntry::kCommandIndex:
        return new CKunrenEntry(parent, actor, facility);
    case CKounyuuEntry::kCommandIndex:
        return new CKounyuuEntry(parent, actor, city);
    case CBaikyakuEntry::kCommandIndex:
        return new CBaikyakuEntry(parent, actor, city);
    case CTekkyoEntry::kCommandIndex:
        return new CTekkyoEntry(parent, actor, facility);
    default:
        return nullptr;
    }
}
