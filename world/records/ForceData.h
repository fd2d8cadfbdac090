// A force (a warlord's faction) or one of its corps. Forces and corps share
// one class and one table of 50 records: a record whose main-force link
// points to itself is a main force, any other valid record is a corps of the
// force it points to. Most queries answer for the whole force and forward
// from a corps to its main force; the leader, funds, provisions, policy,
// target, cities and units belong to each record.
#pragma once

#include "platform/mfc/String.h"
#include "world/lists/TypedLists.h"
#include "world/records/GameData.h"
#include "world/records/HeihouBitSet.h"

class ByteCursor;
class CChiikiBuildingData;
class CKanshakuData;
class CMapObjectData;
class CSquareData;
class CUnitData;
class CPersonData;

class CForceData : public CGameData {
    DECLARE_DYNAMIC(CForceData)
public:
    static constexpr int kForceSlots = 50;
    static constexpr int kTacticCount = 41;
    static constexpr int kTacticSetBytes = 6;
    static constexpr int kTreasuryCap = 1000000;
    static constexpr int kPrestigeCap = 1000;
    static constexpr int kNoRank = 8;
    static constexpr int kStateTitleCount = 20;

    static constexpr int kScenarioFormSize = 86;
    static constexpr int kSaveFormSize = 92;

    // Flag word bits.
    static constexpr DWORD kFlagPlayer = 0x1; // player-controlled
    static constexpr DWORD kFlagTurnTaken = 0x2; // has taken its turn this turn
    static constexpr DWORD kFlagMarked = 0x4; // the force mark: numbers hidden
    static constexpr DWORD kFlagCoalitionMember = 0x10;
    static constexpr DWORD kFlagCoalitionLeader = 0x20;
    static constexpr DWORD kFlagCoalitionTarget = 0x40;
    static constexpr DWORD kPlayerNumberMask = 0xF00; // 0..7, 15 none
    static constexpr DWORD kFlag12 = 0x1000;
    static constexpr DWORD kEndingFlagFirst = 0x2000; // five flags
    static constexpr DWORD kIndexedFlagFirst = 0x10000; // fifteen flags

    CForceData();

    // --- CGameData
    // Kind 1, an index, and a leader (final and read inline: asked very often).
    BOOL IsValid() const final { return GetKind() == kGameDataForce && GetIndex() != -1 && !IsDormant(); }
    void Clear() override;
    int GetParam(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override;
    CForceData* GetForce() const final { return GetMainForce(); }
    // sqr(prestige) + 40 of the main force.
    int GetPrestigeLevel() const override;
    BOOL IsPlayerForce() const override { return GetMainForce()->IsPlayerCorps(); }
    // This record's own player bit: a corps of the player's force is delegated.
    BOOL IsPlayerCorps() const override { return (m_flags & kFlagPlayer) ? TRUE : FALSE; }
    BOOL IsDormant() const final { return m_leader == nullptr; }

    // Back to the empty state of a slot.
    void Reset();
    void CopyFrom(const CForceData& other);

    // --- identity, leader, strategist
    // The main force: itself for a main force (and while no link is set).
    CForceData* GetMainForce() const { return m_mainForce ? m_mainForce : const_cast<CForceData*>(this); }
    void SetMainForce(CForceData* main) { m_mainForce = main; }
    bool IsMainForce() const { return GetMainForce() == this; }
    int GetMainForceIndex() const { return GetMainForce()->GetIndex(); }
    // The leader of the main force.
    CPersonData* GetRuler() const { return GetMainForce()->m_leader; }
    CPersonData* GetLeader() const { return m_leader; }
    void SetRuler(CPersonData* person) { m_leader = person; }
    void SetRulerIfMain(CPersonData* person);
    CString GetRulerName() const;
    CString GetLeaderName() const;
    void AppendLeaderName(CString& text) const { text += GetLeaderName(); }
    void AppendStrategistName(CString& text) const { text += GetStrategistName(); }
    CPersonData* GetStrategist() const;
    // Only a main force keeps a strategist.
    void SetStrategist(CPersonData* person);
    CString GetStrategistName() const;
    // Travel days from the current command facility to the strategist's
    // base; 0 when either is missing.
    int GetTravelDaysToStrategist() const;
    // The main force's state title name when it has one, else its ruler's
    // full name.
    CString GetName() const;
    void AppendName(CString& text) const { text += GetName(); }
    void AppendRulerName(CString& text) const { text += GetRulerName(); }
    const char* GetNameBuffer() const;
    // Both valid and ruled by the same person.
    bool IsSameMainForce(const CForceData* force) const;
    // The object is valid and its corps is this record.
    bool IsCorpsOf(const CGameData* object) const;
    // The object is valid and the ruler of its force is this force's ruler.
    bool IsOwnerOf(const CGameData* object) const;
    bool IsForceOf(const CGameData* object) const { return IsOwnerOf(object); }
    // The ruler's family name is "劉".
    bool IsRulerOfFamily() const;
    // The ruler's person number is one of the rulers the events single out.
    bool IsRulerSpecial() const;
    CForceData* GetReferencedForce() const { return m_referencedForce; }
    void SetReferencedForce(CForceData* force) { m_referencedForce = force; }

    // --- treasury (0..1,000,000) and prestige; each answers the new value
    int GetFunds() const { return m_funds; }
    int SetFunds(int n);
    int AddFunds(int n, int cap = kTreasuryCap);
    int SubFunds(int n);
    int GetProvisions() const { return m_provisions; }
    int SetProvisions(int n);
    int AddProvisions(int n, int cap = kTreasuryCap);
    int SubProvisions(int n);
    int GetBasePrestige() const { return GetMainForce()->m_basePrestige; }
    void SetBasePrestige(int n) { GetMainForce()->m_basePrestige = n; }
    int AddBasePrestige(int n);
    int SubBasePrestige(int n);
    int GetPrestige() const { return GetMainForce()->m_prestige; }
    void SetPrestige(int prestige) { GetMainForce()->m_prestige = prestige; }
    // Whole force: the sums over the records of the same main force.
    int GetWholeFunds() const;
    int GetWholeProvisions() const;
    // Base prestige, the cities' recruitable shares of every record of the
    // main force, 100 when the ruler holds item 79 and 100 when the main
    // force owns the emperor's city, held to 0..1000; with store set the
    // result becomes the main force's prestige.
    int RecalcPrestige(bool store);

    // --- income and spending over n days (own cities, units of this record)
    int GetGoldIncome(int days) const;
    int GetFoodIncome(int days) const;
    // The pay of the world's units whose corps is this record.
    int GetSalary(int days) const;
    int GetCorpsSalaryUntilSeasonEnd() const;
    int GetGoldBalance(int days) const;
    // Provisions of the units of this record: those on a field order, and
    // those standing in a working facility.
    int GetProvisionsUse(int days) const;
    int GetCorpsProvisionsUntilSummerEnd() const;
    int GetFoodBalance(int days) const;
    int GetFundsForecast() const;
    int GetProvisionsForecast() const;
    int GetWholeGoldIncome(int days) const;
    int GetWholeFoodIncome(int days) const;
    int GetWholeSalaryUntilSeasonEnd() const;
    int GetWholeProvisionsUntilSummerEnd() const;
    int GetWholeGoldBalance(int days) const;
    int GetWholeFoodBalance(int days) const;
    int GetWholeFundsForecast() const;
    int GetWholeProvisionsForecast() const;

    // --- state title, rank, colour, policy
    int GetStateTitleIndex() const { return GetMainForce()->m_stateTitle; }
    // Values outside 0..19 store none (-1).
    void SetStateTitleIndex(int index);
    bool HasStateTitle() const { return GetStateTitleIndex() >= 0; }
    const char* GetStateTitleName() const;
    bool HasRegionalTitle() const;
    bool HasTitleNine() const { return GetStateTitleIndex() == 9; }
    // -1 without title.
    int GetStateTitleEmblem() const;
    int GetKanshakuIndex() const { return GetMainForce()->m_rank; }
    void SetKanshakuIndex(int index) { GetMainForce()->m_rank = index; }
    bool IsKanshakuIndex(int n) const { return GetKanshakuIndex() == n; }
    // The main force's rank record; null when it holds none or the record
    // is not valid.
    CKanshakuData* GetKanshakuData() const;
    // The rank's name; empty for rank 8 and without a record.
    const char* GetKanshakuName() const;
    // The rank record's value: the loyalty its holders' persons gain; 0
    // without a record.
    int GetKanshakuValue() const;
    int GetColor() const { return GetMainForce()->m_color; }
    void SetColor(int color) { GetMainForce()->m_color = color; }
    int GetPolicy() const { return m_policy; }
    // A main force keeps no policy.
    void SetPolicy(int policy);
    void ResetPolicy();
    const char* GetPolicyName() const;
    TypedGameDataId GetTargetId() const { return m_targetId; }
    void SetTargetId(TypedGameDataId id) { m_targetId = id; }
    // The target when it is a force record, else null.
    CForceData* GetTargetForce() const;
    // The target when it names a city or building record, else null.
    CChiikiBuildingData* GetTargetFacility() const;

    // --- friendship 0..100 toward the 50 slots, kept by the main force
    // (0 and no change outside 0..49); each changer answers the new value
    int GetFriendshipByIndex(int forceIndex) const;
    // One side only.
    int SetFriendshipByIndex(int forceIndex, int value);
    int AddFriendshipByIndex(int forceIndex, int n);
    int SubFriendshipByIndex(int forceIndex, int n);
    void ResetFriendship();
    // Toward the object's main force; 0 for an invalid object.
    int GetFriendship(const CGameData* object) const;
    // Both sides get the resulting value; an invalid force does nothing and
    // answers 0.
    int SetFriendshipWith(const CForceData* force, int value);
    int AddFriendshipWith(const CForceData* force, int n);
    int SubFriendshipWith(const CForceData* force, int n);
    // 0..4 for 0..100 in steps of 20, 5 for anything else.
    static int GetFriendshipGradeOf(int value);
    // 5 for an invalid object.
    int GetFriendshipGrade(const CGameData* object) const;
    const char* GetFriendshipGradeName(const CGameData* object) const;
    void AppendFriendshipGradeName(CString& text, const CGameData* object) const
    {
        text += GetFriendshipGradeName(object);
    }
    // Valid, not of the same main force, not both in the coalition, not
    // linked either way, and friendship below 40.
    bool IsHostileTo(const CForceData* force) const;
    bool IsHostileToObject(const CGameData* object) const;
    // False for an invalid or vacant facility, true for types 7..10, else
    // hostility toward its force.
    bool IsHostileFacility(const CChiikiBuildingData* facility) const;
    // The one way friendship changes in play: both sides, told when show,
    // with the side effects on orders, corps targets and placement. The new
    // value; -1 for an invalid object or an amount of 0.
    int ChangeFriendship(CGameData* object, int amount, bool show);

    // --- tactics (main)
    bool HasHeihou(int n) const;
    void SetHeihou(int n, bool on);
    // The first held tactic index, -1 none.
    int GetFirstHeihouIndex() const;
    const CHeihouBitSet& GetHeihouSet() const { return GetMainForce()->m_heihou; }

    // --- flags
    DWORD GetFlagWord() const { return m_flags; }
    void SetFlagWord(DWORD flags) { m_flags = flags; }
    void SetFlagBits(DWORD mask, bool on);
    // Clearing also sets player number 15.
    void SetPlayerControlled(bool on);
    int GetPlayerNumber() const;
    void SetPlayerNumber(int n);
    void SetForceMarked(bool on);
    void SetCoalitionMember(bool on);
    void SetCoalitionLeader(bool on);
    void SetCoalitionTarget(bool on);
    bool IsCoalitionMember() const { return (GetMainForce()->m_flags & kFlagCoalitionMember) != 0; }
    bool IsCoalitionLeader() const { return (GetMainForce()->m_flags & kFlagCoalitionLeader) != 0; }
    bool IsCoalitionTarget() const { return (GetMainForce()->m_flags & kFlagCoalitionTarget) != 0; }
    bool IsInCoalition() const { return IsCoalitionMember() || IsCoalitionLeader(); }
    // 1 target, 3 leader, 2 member, 0 none.
    int GetCoalitionState() const;
    const char* GetCoalitionStateName() const;
    void SetFlag12(bool on);
    bool HasFlag12() const { return (GetMainForce()->m_flags & kFlag12) != 0; }
    // n 0..14; others are ignored and answer false.
    bool HasIndexedFlag(int n) const;
    void SetIndexedFlag(int n, bool on);
    // This record's own bits, n 0..4.
    bool HasEndingFlag(int n) const;
    bool IsCourtSide() const;

    // --- link (main)
    CForceData* GetLinkedForce() const { return GetMainForce()->m_linkedForce; }
    TypedGameDataId GetLinkTargetId() const { return GetMainForce()->m_linkTargetId; }
    int GetLinkTerm() const { return GetMainForce()->m_linkTerm; }
    int GetLinkTermDays() const { return GetLinkTerm() * 10; }
    void SetLinkedForce(CForceData* force) { GetMainForce()->m_linkedForce = force; }
    void SetLinkTargetId(TypedGameDataId id) { GetMainForce()->m_linkTargetId = id; }
    void SetLinkTerm(int term) { GetMainForce()->m_linkTerm = term; }
    int SubLinkTerm(int n);
    void ClearLink();
    // Valid, and either main force's linked force is the other.
    bool IsLinkedWith(const CForceData* force) const;
    CChiikiBuildingData* GetLinkFacility() const;
    // The linked place when it is a building (not a city).
    CChiikiBuildingData* GetLinkBuilding() const;
    CMapObjectData* GetLinkUnit() const;
    CString GetLinkTargetName() const;
    // The link is fulfilled (whichever of the two owns it).
    void EndLink(CForceData* other);
    // A unit of this force attacks the link's place: the link with the
    // linked force is fulfilled.
    void HandleLinkAttack(CForceData* linked) { EndLink(linked); }
    // Each link between the two ends broken.
    void BreakLink(CForceData* other, bool expired);
    bool IsNeighbourOf(const CForceData* other) const;
    bool SharesAreaWith(const CForceData* other) const;
    int GetFullyOwnedAreas(CAreaList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;

    // --- lists of this record and whole-force counts
    // Appends a valid city and makes this record its corps.
    void AddCity(CMapObjectData* city);
    void RemoveCity(CMapObjectData* city);
    void AddCitiesOf(const CGameDataList& list);
    void AddUnitsOf(const CGameDataList& list);
    // Appends a valid unit and makes this record its corps.
    void AddUnit(CMapObjectData* unit);
    void RemoveUnit(CMapObjectData* unit);
    int CopyCityList(CCityList& list) const;
    int CopyUnitList(CUnitList& list) const;
    int CountOwnCities() const { return m_cities.GetCount(); }
    int GetCorpsList(CForceList& list) const;
    int CountCorpsRecords() const;
    // Cities of the world whose force is this force.
    int CountCities() const;
    // Persons whose corps belongs to the main force; officers serve (0..3).
    int CountPersons() const;
    int CountOfficers() const;
    int CountCorpsPersons() const;
    int CountCorpsOfficers() const;
    // Troops of the main force's units (the world's units whose force it is)
    // and of this record's own units.
    int GetTotalTroops() const;
    int GetCorpsTotalTroops() const;
    int GetTotalWounded() const;
    int GetCorpsTotalWounded() const;
    // Total population and recruit pools of this record's own cities, and
    // the same over every record of the main force.
    int GetOwnCitiesPopulation() const;
    int GetOwnCitiesRecruitPool() const;
    int GetWholeCitiesPopulation() const;
    int GetWholeCitiesRecruitPool() const;

    // --- membership (ForceMembers.cpp): each empties the list, fills it
    // with the matching records of the world, filters and answers the count
    // Cities of the force; units of the main force; persons of the force
    // and the serving ones; working facilities (not vacant, not under
    // construction, not types 7..10) and every owned slot.
    int GetCities(CCityList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetUnits(CUnitList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetPersons(CPersonList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int CollectOfficers(CPersonList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetFacilities(CChiikiBuildingList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetAllOwnedFacilities(CChiikiBuildingList& list) const;
    // Whether GetCities and CollectOfficers would find anything.
    bool HasAnyCity() const;
    bool HasAnyOfficer() const;
    // The same for this record only.
    int GetCorpsCities(CCityList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetCorpsUnits(CUnitList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetCorpsPersons(CPersonList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetCorpsOfficers(CPersonList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    int GetCorpsFacilities(
        CChiikiBuildingList& list, ListPredicate predicate = nullptr, CListBlock* block = nullptr) const;
    // Whether GetCorpsCities and GetCorpsOfficers would find anything.
    bool HasAnyCorpsCity() const;
    bool HasAnyCorpsOfficer() const;
    // Not vacant and not types 7..10; sites under construction included.
    int GetCorpsFacilitiesWithSites(CChiikiBuildingList& list) const;
    int GetAllCorpsFacilities(CChiikiBuildingList& list) const;
    // Recruits, civilians, troops and wounded of its cities, facilities
    // and units.
    int GetStrengthTotal() const;
    // The nearest facility to the square: of the list; of the cities of the
    // main force (citiesOnly) or of this record's facilities, without the
    // unit's base when it is a garrison; of this record's facilities.
    static CChiikiBuildingData* GetNearestInList(CSquareData* square, const CGameDataList& list);
    CChiikiBuildingData* GetNearestOwnFacility(CSquareData* square, CUnitData* unit, bool citiesOnly = false) const;
    CChiikiBuildingData* GetNearestCorpsFacility(CSquareData* square, CUnitData* unit) const;
    CChiikiBuildingData* GetRulerBase() const;
    CSquareData* GetRulerSquare() const;

    // --- leaders and captives
    // A main force whose ruler is invalid, or neither ruler (status 0) nor a
    // captured ruler, or whose ruler's corps is not the main force.
    bool NeedsNewRuler() const;
    // More than one serving person of this record has status 0 or 1.
    bool HasSeveralLeaders() const;
    // What HasSeveralLeaders counts, for every force slot at once (counts
    // holds kForceSlots entries), from one walk of the persons.
    static void CountLeadersOfEachSlot(int* counts);
    // The ruler check would change nothing: no new ruler is needed, the
    // record's leader holds his place (a main force's ruler, or this corps'
    // own commander) and severalLeaders (HasSeveralLeaders) is false.
    bool IsLeaderSettled(bool severalLeaders) const;
    // Every person of the force but the ruler loses half his compatibility
    // distance to the ruler in loyalty.
    void LowerLoyaltyForNewRuler();
    // With a rank value above 0, every person of the force but the ruler
    // gains that much loyalty.
    void GrantRankLoyalty();
    // Run on the victim's force: every person of it keeps at most
    // min(loyalty, 50) - 15 toward the executor, 5 more for one not of the
    // victim's family and 5 more for one not his parent or child.
    void ResentExecution(const CForceData* executor, const CPersonData* victim);
    // 1 (execute) or 0 (release): always 1 for a coalition member holding a
    // ruler of the coalition's target, else a roll of 70 less friendship,
    // half the captive's highest ability and a tenth of base prestige.
    int ComputerCaptiveDecision(const CPersonData* captive, const CForceData* captiveForce);
    // The ruler check of the ruler pass: the new ruler or commander, null
    // when none was needed or found.
    CPersonData* ReplaceMissingLeader();
    bool NeedsNewCommander();
    // Succession among the force's serving officers: the player picks, a
    // cancelled pick or a computer force takes the best by succession key.
    CPersonData* ChooseSuccessor();
    CPersonData* PlayerChooseSuccessor(const CPersonList& candidates);
    CPersonData* AutoChooseSuccessor(const CPersonList& candidates);
    void InstallRuler(CPersonData* person);
    void AppointCommander(CPersonData* person);
    CPersonData* AutoChooseCommander(const CPersonList& candidates);
    // The fate of a captive held by this force (side: the captive's side):
    // 0 released (or the release's result), d - 1 for treatments d above 1,
    // and the execution's result for 1.
    int DisposeOfCaptive(CPersonData* captive, CGameData* side);
    int DecideCaptive(CPersonData* captive, CForceData* captiveForce);
    int AskCaptiveTreatment(CPersonData* captive, CForceData* captiveForce);
    // A title for a main force without one; with out the pick is reported
    // there and the force keeps its title. True when one was chosen.
    bool ChooseStateTitle(int* out = nullptr);
    bool AutoChooseStateTitle(int* out = nullptr);

    // --- founding, corps and destruction (ForceLifecycle.cpp)
    bool FoundForce(CPersonData* founder, const CGameDataList& followers, CChiikiBuildingData* facility);
    bool FoundBreakawayForce(CPersonData* founder, CChiikiBuildingData* facility, CForceData* oldForce);
    bool FormCorps(CForceData* main, CPersonData* commander, const CGameDataList& facilities, int policy,
        TypedGameDataId target, int funds, int provisions);
    // This record takes the other's persons, units, places, captives and
    // treasury; the other stays a valid, empty record until its caller
    // resets it, so that its links and coalition can still be ended. False
    // when there was nothing to take over.
    bool TakeOverForce(CForceData* other);
    // TakeOverForce, then the other is reset.
    void AbsorbForce(CForceData* other);
    // A corps goes back into its main force (AbsorbForce); on a main force
    // every corps does. No flag of the word changes what happens.
    void DissolveCorps(int flags);
    void CheckSurvival(bool forced, CForceData* destroyer, CGameData* place);
    void DestroyForce(CForceData* destroyer, CGameData* place);
    bool HasNoCitiesOrOfficers() const;
    bool IsCorpsSpent() const;

    // --- serialised forms; a load answers false and changes nothing when
    // the cursor is null or the body ends inside the record
    bool LoadFromScenario(ByteCursor& cursor, int index);
    bool LoadState(ByteCursor& cursor, int index);
    void SaveState(ByteCursor& cursor) const;

private:
    bool IsOwnOfActingForce() const;
    bool IsLinkHidden() const;
    int GetStateTitleOrder() const;
    int GetRankParam() const;

    int m_stateTitle;
    int m_funds;
    int m_provisions;
    int m_basePrestige;
    int m_prestige;
    int m_policy;
    TypedGameDataId m_targetId;
    int m_color;
    int m_rank;
    DWORD m_flags;
    BYTE m_friendship[kForceSlots];
    CHeihouBitSet m_heihou;
    CCityList m_cities;
    CUnitList m_units;
    CForceData* m_mainForce;
    CPersonData* m_leader;
    CPersonData* m_strategist;
    CForceData* m_referencedForce;
    CForceData* m_linkedForce;
    TypedGameDataId m_linkTargetId;
    int m_linkTerm;
};

// The force of a corps when the corps is valid, else null: what a record of
// that corps answers as its force.
inline CForceData* ForceOfCorps(const CForceData* corps)
{
    return IsGameObjectValid(corps) ? corps->GetForce() : nullptr;
}
