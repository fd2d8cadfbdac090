// A person (an officer) of the world: names, abilities, loyalty toward every
// main force, compatibility, tactics, flags, his place (the unit that lists
// him) and the parameter columns that lists and panels show of him.
//
// The 850 persons live in the world's person table: 0-699 the scenario's
// persons, 700-799 registered persons placed in the game, 800-849 persons
// generated during play.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/lists/TypedLists.h"
#include "world/records/GameData.h"
#include "world/records/HeihouBitSet.h"
#include "world/records/MapObjectData.h"

class ByteCursor;
class CChiikiBuildingData;
class CCityData;
class CForceData;
class CHeihouData;
class CShakuiData;
class CSquareData;
class CUnitData;

// -1 dormant; 0..3 serve a force.
enum PersonStatus : int {
    kPersonDormant = -1,
    kPersonRuler = 0,
    kPersonCommander = 1,
    kPersonStrategist = 2,
    kPersonOfficer = 3,
    kPersonCaptive = 4,
    kPersonFree = 5,
    kPersonHidden = 6,
    kPersonStandby = 7,
    kPersonDead = 8,
    kPersonNpc = 9,
};

// Ability indexes.
enum PersonAbility : int {
    kAbilityLeadership = 0,
    kAbilityWar = 1,
    kAbilityIntelligence = 2,
    kAbilityPolitics = 3,
};

class CPersonData : public CGameData {
    DECLARE_DYNAMIC(CPersonData)
public:
    static constexpr int kNameSize = 5; // four bytes of text and the terminator
    static constexpr int kFourthNameSize = 11; // ten bytes of text and the terminator
    static constexpr int kForceSlots = 50;
    static constexpr int kTacticGroups = 9;
    static constexpr int kTacticCount = 41;
    static constexpr int kTacticSetBytes = 6;
    static constexpr int kNoShakui = 76; // given to the title setter, means none
    static constexpr int kUnsetCompatibility = 150;

    static constexpr int kScenarioFormSize = 134;
    static constexpr int kSaveFormSize = 112;
    static constexpr int kRegisteredBlockSize = 178;
    static constexpr int kBiographySize = 152;

    // Flag word bits.
    static constexpr DWORD kFlagFemale = 0x1;
    static constexpr DWORD kFlagUnitLeader = 0x4;
    static constexpr DWORD kFlagBecameFree = 0x1000;
    // Acted this turn: a command's executing person, as one who became free;
    // the month clears both.
    static constexpr DWORD kFlagActed = kFlagBecameFree;
    static constexpr DWORD kFlagRewarded = 0x4000; // rewarded this turn
    static constexpr DWORD kFlagCapturedRuler = 0x2000;
    static constexpr DWORD kFlagTraining = 0x8000;
    static constexpr DWORD kFormationPositionMask = 0x1F0000;
    static constexpr int kNoFormationPosition = 9;

    CPersonData();

    // --- CGameData
    int GetId() const override { return GetIndex(); }
    // Kind 2 (or 17, registered persons), a person index, not dormant.
    BOOL IsValid() const override;
    void Clear() override;
    // Leaves his unit, then clears the record.
    virtual void Erase();
    int GetParam(int paramId) override;
    int GetSortValue(int paramId) override;
    BOOL HasSortValue(int paramId) override;
    BOOL GetParamText(int paramId, CString& text) override;
    ParamInfo& GetParamInfo(int paramId, ParamInfo& info) override;
    int MapParamId(int paramId) override;
    // A captive: the home corps' force; a serving person: his unit's force.
    CForceData* GetForce() const final;
    CForceData* GetCorps() const final;
    BOOL IsDormant() const final { return m_status == kPersonDormant; }

    // --- person slots
    // The 850-person numbering: the table index here.
    virtual int GetPersonIndex() const { return GetIndex(); }
    virtual CString GetBiography() const;
    virtual void GetBiographyString(CString& text) const { text = GetBiography(); }
    virtual void CopyFrom(const CPersonData& other);

    CPersonData& Assign(const CPersonData& other)
    {
        CopyFrom(other);
        return *this;
    }
    // True as soon as a persisted field differs.
    bool IsDifferentFrom(const CPersonData& other) const;

    // --- names
    const char* GetFamilyName() const { return m_familyName; }
    const char* GetGivenName() const { return m_givenName; }
    const char* GetCourtesyName() const { return m_courtesyName; }
    const char* GetFourthName() const { return m_fourthName; }
    // Copies at most the field's width less one byte, never splitting a
    // double-byte character.
    void SetFamilyName(const char* text);
    void SetGivenName(const char* text);
    void SetCourtesyName(const char* text);
    void SetFourthName(const char* text);
    // Family name followed by given name, in a scratch buffer.
    const char* GetFullName() const;
    void AppendFullName(CString& text) const;
    // The full name, then the courtesy name in angle brackets when he has one.
    const char* GetLongName() const;
    // Each copies the zero-ended name into text and answers the position
    // behind the copied terminator.
    char* CopyGivenName(char* text) const;
    char* ReadExtraName(char* text) const;
    char* CopyFourthName(char* text) const;
    bool HasCourtesyName() const { return m_courtesyName[0] != 0; }
    bool IsFamilyNameLiu() const;

    int GetFamilyNameId() const { return m_familyNameId; }
    int GetGivenNameId() const { return m_givenNameId; }
    int GetCourtesyNameId() const { return m_courtesyNameId; }
    int GetFourthNameId() const { return m_fourthNameId; }
    void SetFamilyNameId(int id) { m_familyNameId = id; }
    void SetGivenNameId(int id) { m_givenNameId = id; }
    void SetCourtesyNameId(int id) { m_courtesyNameId = id; }
    void SetFourthNameId(int id) { m_fourthNameId = id; }
    // Rebuild a name text from its id through the message banks.
    void RefreshFamilyName();
    void RefreshGivenName();
    void RefreshCourtesyName();
    void RefreshFourthName();
    void RefreshNames();

    // --- numbers and years (years are kept as year - 130, never below 0)
    int GetPersonNumber() const { return m_personNumber; }
    void SetPersonNumber(int number) { m_personNumber = number; }
    int GetFaceNumber() const { return m_faceNumber; }
    void SetFaceNumber(int number) { m_faceNumber = number; }
    int GetAppearanceYear() const { return m_appearanceYear + 130; }
    void SetAppearanceYear(int year);
    int GetBirthYear() const { return m_birthYear + 130; }
    void SetBirthYear(int year);
    void SetAppearanceFromBirth() { SetAppearanceYear(GetBirthYear() + 14); }
    bool HasAppeared() const;
    int GetAge() const;
    int GetServiceStartYear() const { return m_serviceStartYear + 130; }
    void SetServiceStartYear(int year);
    void MarkServiceStart();
    int GetYearsInService() const;

    // --- abilities (0 leadership, 1 war, 2 intelligence, 3 politics; 0
    // outside)
    int GetBaseAbility(int i) const;
    int GetAbility(int i) const;
    void SetBaseAbility(int i, int value);
    void SetAbility(int i, int value);
    void SetBaseWar(int value) { SetBaseAbility(kAbilityWar, value); }
    void SetBaseIntelligence(int value) { SetBaseAbility(kAbilityIntelligence, value); }
    // Current = max(1, base reduced by health) + the largest bonus among the
    // held items of the ability's class + the title's bonus for it.
    void RecalcAbilities();
    // The largest bonus among held items of the ability's class; 0 without.
    int GetItemAbilityBonus(int i) const;
    // limadd with cap 100.
    void AddBaseAbility(int i, int n);
    void AddBaseWar(int n) { AddBaseAbility(kAbilityWar, n); }
    void AddBaseIntelligence(int n) { AddBaseAbility(kAbilityIntelligence, n); }
    void AddBasePolitics(int n) { AddBaseAbility(kAbilityPolitics, n); }
    void AddBaseLeadership(int n) { AddBaseAbility(kAbilityLeadership, n); }
    int GetHighestAbility() const;
    int GetHighestBaseAbility() const;
    int GetAbilitySum() const;

    // --- character
    int GetCompatibility() const { return m_compatibility; }
    void SetCompatibility(int value) { m_compatibility = value; }
    int GetRighteousness() const { return m_righteousness; }
    void SetRighteousness(int value) { m_righteousness = value; }
    int GetAmbition() const { return m_ambition; }
    void SetAmbition(int value) { m_ambition = value; }
    int GetPersonality() const { return m_personality; }
    void SetPersonality(int value) { m_personality = value; }
    int GetLifespan() const { return m_lifespan; }
    void SetLifespan(int value) { m_lifespan = value; }
    void AddLifespan(int n);
    void SubLifespan(int n);
    int GetHealth() const { return m_health; }
    // With recalc, a changed value recomputes the abilities.
    void SetHealth(int value, bool recalc = false);
    // 0 healthy, 1 for 1..4, 2 from 5.
    int GetHealthGrade() const;
    int GetTacticCooldown() const { return m_tacticCooldown; }
    void SetTacticCooldown(int value) { m_tacticCooldown = value; }
    void SubTacticCooldown(int n);

    // --- status, title and relations
    int GetStatus() const { return m_status; }
    // Stores the status alone.
    void SetStatusValue(int status) { m_status = status; }
    // A strategist who leaves that status is no longer the strategist of the
    // force (given, else his own); then the status is stored.
    void SetStatus(int status, CForceData* force);
    bool IsServing() const { return m_status >= kPersonRuler && m_status <= kPersonOfficer; }
    // The status as one bit (1 << status; none while dormant) tested against
    // the mask: mode 1 any bit of the mask, 2 all of them, 3 none, 4 not all.
    // Any other mode, or a status outside -1..9, answers false.
    bool MatchStatus(int mask, int mode) const;
    bool IsRuler() const { return m_status == kPersonRuler; }
    bool IsCapturedRuler() const { return (m_flags & kFlagCapturedRuler) && m_status == kPersonCaptive; }
    int GetShakuiIndex() const { return m_shakui; }
    // 76 and any value outside 0..75 store none (-1). With recalc, a changed
    // title recomputes the abilities.
    void SetShakui(int index, bool recalc = false);
    // The official-title record; null without a valid one.
    CShakuiData* GetShakuiData() const;
    // A ruler: his force's rank troop limit (20000 without one); others:
    // their title's troop limit (10000 without title).
    int GetMaxTroops() const;
    int GetFamilyId() const { return m_familyId; }
    void SetFamilyId(int id) { m_familyId = id; }
    int GetParentIndex() const { return m_parentIndex; }
    void SetParentIndex(int index) { m_parentIndex = index; }
    int GetSurnameGroup() const { return m_surnameGroup; }
    void SetSurnameGroup(int group) { m_surnameGroup = group; }
    int GetNameOrder() const { return m_nameOrder; }
    void SetNameOrder(int order) { m_nameOrder = order; }
    // The person table entry at the parent index.
    CPersonData* GetParent() const;
    // Persons of the table whose parent index is this person's index.
    int CountChildren() const;
    // Both family ids equal and not -1.
    bool IsSameFamily(const CPersonData* other) const;
    // Both parent indexes equal and not -1.
    bool IsSibling(const CPersonData* other) const;
    bool IsParentOrChildOf(const CPersonData* other) const;
    // The other person is valid and younger.
    bool IsYoungerThan(const CPersonData* other) const;
    // Forms of address: the other is a younger child or sibling (person
    // number 1 is everyone's elder), or this person is.
    bool IsElderRelative(const CPersonData* other) const;
    bool IsYoungerRelative(const CPersonData* other) const;
    // The group of the first valid scenario person whose family name starts
    // with the same character and has a group; -1 when none.
    void AssignSurnameGroup();
    // Mode 1, or age 15..90; mode 1, or age at most 90.
    bool IsOfServiceAge() const;
    bool IsNotTooOld() const;
    // 0..4 by person number.
    int GetHistoricalClass() const;
    // 0..50 on the circle of 150 positions; 50 when the other is not valid.
    int GetCompatibilityDistance(const CPersonData* other) const;

    // --- loyalty: one byte per main-force index (0 and no change outside
    // 0..49); each changer answers the new value
    int GetLoyaltyByIndex(int forceIndex) const;
    // Stores the low byte.
    int SetLoyaltyByIndex(int forceIndex, int value);
    int AddLoyaltyByIndex(int forceIndex, int n);
    int SubLoyaltyByIndex(int forceIndex, int n);
    // Toward a force's main force; a null or invalid force means his own,
    // and with no valid force they do nothing and answer 0.
    int GetLoyaltyTo(const CForceData* force) const;
    int SetLoyaltyTo(int value, const CForceData* force);
    int AddLoyaltyTo(int n, const CForceData* force);
    int SubLoyaltyTo(int n, const CForceData* force);
    int GetLoyalty() const { return GetLoyaltyTo(nullptr); }
    int SetLoyalty(int value) { return SetLoyaltyTo(value, nullptr); }
    int AddLoyalty(int n) { return AddLoyaltyTo(n, nullptr); }
    int SubLoyalty(int n) { return SubLoyaltyTo(n, nullptr); }

    // --- tactics (proficiency 0..1000 per group; 0 and no change outside
    // 0..8)
    int GetHeihouProficiency(int group) const;
    void SetHeihouProficiency(int group, int value);
    int AddHeihouProficiency(int group, int n);
    // n, three times n on a mastered group.
    int GainHeihouProficiency(int group, int n);
    bool IsHeihouGroupMastered(int group) const;
    void SetHeihouGroupMastered(int group, bool on);
    bool HasLearnedHeihou(int n) const;
    // The same by a tactic record's index; false, and no change, for a
    // record that is not usable.
    bool HasLearnedHeihouData(const CHeihouData* tactic) const;
    void SetLearnedHeihouData(const CHeihouData* tactic, bool on);
    // Learned, granted by a held item, or in the tactic set of his force.
    bool CanUseHeihouIndex(int n) const;
    int CountUsableHeihou() const;
    // Empties the list, then appends the usable tactics 0..40 in index order
    // that pass the filter (all of them without one).
    int GetUsableHeihouList(CHeihouList& list, ListPredicate filter = nullptr) const;
    void SetLearnedHeihou(int n, bool on);
    const CHeihouBitSet& GetLearnedHeihouSet() const { return m_heihou; }
    // The assigned tactic by tactic index, -1 none.
    int GetAssignedTacticIndex() const { return m_assignedTactic; }
    void SetAssignedTacticIndex(int index) { m_assignedTactic = index >= 0 && index < kTacticCount ? index : -1; }
    // 1 for tactics 4..7, 3 for 9, 10, 31, 32, else 0.
    int GetAssignedTacticClass() const;
    bool IsAssignedTacticClass(int cls) const { return GetAssignedTacticClass() == cls; }
    int GetFormationPosition() const;
    void SetFormationPosition(int position);

    // --- flags
    DWORD GetFlags() const { return m_flags; }
    void SetFlagWord(DWORD flags) { m_flags = flags; }
    DWORD TestFlags(DWORD mask) const;
    void SetFlagField(DWORD mask, DWORD value);
    void SetFlags(DWORD bits, bool on);
    bool IsFemale() const { return (m_flags & kFlagFemale) != 0; }
    void SetFemale(bool on) { SetFlags(kFlagFemale, on); }

    // --- place
    CMapObjectData* GetUnit() const { return m_unit; }
    void SetUnit(CMapObjectData* unit) { m_unit = unit; }
    CForceData* GetHomeCorps() const { return m_homeCorps; }
    void SetHomeCorps(CForceData* corps) { m_homeCorps = corps; }
    // The home corps' main force.
    CForceData* GetHomeForce() const;
    // Leaves the list of his unit that matches his status (members for
    // 0..3, captives, free or hidden persons); true when one applied.
    bool RemoveFromUnit();
    // The unit the person stands in, when it is a unit record. Inline: every
    // order's person test asks it.
    CUnitData* GetUnitData() const { return m_unit ? m_unit->GetUnit() : nullptr; }
    // The base of his unit; null without unit.
    CChiikiBuildingData* GetBase() const;
    // The base city of his unit when the unit is stationed, or is neither
    // an agent nor on a field order; else null.
    CCityData* GetCity() const;
    // A stationed unit's base's square, else the unit's square, else the
    // square under the unit's position; null without unit.
    CSquareData* GetSquare() const;
    // The row (0..2) of his formation position in his unit's combat
    // formation while he serves in a unit on a field order; 3 otherwise.
    int GetFormationRow() const;
    // The map point of his place: a stationed unit's base, else the unit;
    // false (and 0, 0) without unit.
    bool GetMapPosition(POINT& point) const;
    CMapObjectData* GetReleaseFacility() const { return m_releaseFacility; }
    void SetReleaseFacility(CMapObjectData* facility) { m_releaseFacility = facility; }
    // The person's corps and the force's corps have the same main force.
    bool IsInSameForceAs(const CForceData* force) const;
    // The same for the object's corps.
    bool IsInSameForceAsObject(const CGameData* object) const;
    bool IsOfCorps(const CForceData* corps) const;
    // The ruler of the home corps' main force.
    CPersonData* GetHomeRuler() const;

    // --- ruler tests: a ruler or a captured ruler, of a valid force
    bool IsRulerOfCoalitionLeader() const;
    bool IsRulerOfCoalitionTarget() const;
    // False for -1.
    bool IsRulerOfRank(int rankIndex) const;
    bool IsRulerOfTopRank() const { return IsRulerOfRank(0); }

    // --- items (the list only; the holder field is the item's)
    int GetItems(CItemList& list) const;
    void AddItemToList(CGameData* item);
    void RemoveItemFromList(CGameData* item);
    int CountItems() const { return m_items.GetCount(); }
    bool HasItem(const CGameData* item) const { return item && m_items.Contains(item); }
    // The item with that table index; false outside the table.
    bool HasItemIndex(int index) const;
    // A valid held item of that kind.
    bool HasItemOfKind(int kind) const;
    // A valid held item grants tactic n.
    bool HasItemGrantingHeihou(int n) const;

    // Takes every item the other person holds (abilities recomputed).
    void TakeItems(CPersonData* from);
    // Every held item is laid at his base (or nowhere without one).
    void DropItems();

    // --- registered persons
    bool IsTourokuPerson() const;

    // --- rules (PersonRules.cpp, PersonStatusRules.cpp)
    // The chance (percent) that he leaves his force for the other.
    int GetDefectionChance(const CForceData* other) const;
    // An ability by mode: 0 base, 1 base and the items' bonus, 2 base as
    // health leaves it, 3 base and the title's bonus, 4 current.
    int GetAbilityFor(int i, int mode) const;
    int GetLeadershipFor(int mode) const { return GetAbilityFor(kAbilityLeadership, mode); }
    int GetWarFor(int mode) const { return GetAbilityFor(kAbilityWar, mode); }
    int GetIntelligenceFor(int mode) const { return GetAbilityFor(kAbilityIntelligence, mode); }
    int GetPoliticsFor(int mode) const { return GetAbilityFor(kAbilityPolitics, mode); }
    // His weight in a beaten unit's capture roll: n attackers, the victor.
    int GetRoutValue(int n, CMapObjectData* victor) const;
    // Unless forced, a 3 % roll; then base ability i rises by 1 (cap 100),
    // told for the player's corps. Answers the value when it could not
    // rise, else 0.
    int TryRaiseAbility(int i, bool forced);
    // Health one step better; true when he is healthy again.
    bool HealOneStep();
    // Not learned yet and the group's proficiency reaches the requirement.
    bool CanLearnHeihou(const CHeihouData* tactic) const;
    // A learnable tactic is learned with min(70, surplus / 5 + 30) %.
    bool TryLearnHeihou(CHeihouData* tactic);
    // Ordering keys: leader precedence (ruler, commander, title limit,
    // title, leadership); rank (title first, the corps commander above);
    // succession toward his ruler (child, sibling, family age, historical
    // class, ability sum).
    DWORD GetTitleKey() const;
    DWORD GetRankKey() const;
    DWORD GetCommandKey() const;
    // A placeholder compatibility (150) becomes that of the nearest related
    // person (the registered model person, else the parent), else rnd(150).
    void ResolveCompatibility();
    // Traits of a new generated person.
    void RandomizeGenericTraits();

    // Status changes: each leaves the person in exactly one list of one
    // unit that matches his new status (dead and standby persons in none).
    void EnlistInUnit(CUnitData* unit, bool removeFirst, CForceData* force);
    void BecomeCaptive(CMapObjectData* captor, bool removeFirst);
    // A captured ruler is ruler again, anyone else an officer.
    void ReleaseCaptive();
    // 1 when he became free (or died, his force being marked); 0 when no
    // facility could take him (he is left as he was).
    int BecomeFree(CChiikiBuildingData* facility, bool removeFirst);
    void BecomeFreeAt(CChiikiBuildingData* facility);
    int ReturnToForce(CForceData* corps);
    void Die(bool removeFirst, bool report, bool quick);
    // The death rolls of battle tactics (p) and of a destroyed unit.
    void TryDieInTactic(int p);
    void TryDieWithUnit();
    // Game start: registered persons and their places.
    int PlaceAt(CMapObjectData* object, int status);
    // Before a game starts: the status, and the city's garrison as his place
    // (none without a valid city), without joining any of its lists; the
    // game start places him there.
    void PlaceInCity(CCityData* city, int status);
    int ResolveRegisteredPlacement(bool storyMode);
    void RemoveRegisteredRuler();

    // --- serialised forms; each answers false (and changes nothing) when
    // the cursor is null or the body ends inside the record
    bool LoadFromScenario(ByteCursor& cursor, int index);
    // namesFollow: the save's registered block follows with all four names,
    // so they are not looked up here.
    bool LoadState(ByteCursor& cursor, int index, bool namesFollow = false);
    void SaveState(ByteCursor& cursor) const;
    bool LoadRegisteredBlock(ByteCursor& cursor);
    void SaveRegisteredBlock(ByteCursor& cursor) const;

private:
    // The refreshes through a text service asked for once (null: none).
    void RefreshFamilyName(IRecordTextService* service);
    void RefreshGivenName(IRecordTextService* service);
    void RefreshCourtesyName(IRecordTextService* service);
    void RefreshFourthName(IRecordTextService* service);

    bool IsHiddenFromActingForce() const;
    int StationValue(int withoutUnit) const;

    char m_familyName[kNameSize];
    char m_givenName[kNameSize];
    char m_courtesyName[kNameSize];
    char m_fourthName[kFourthNameSize];
    int m_familyNameId;
    int m_givenNameId;
    int m_courtesyNameId;
    int m_fourthNameId;
    int m_personNumber;
    int m_faceNumber;
    int m_appearanceYear; // stored form
    int m_birthYear;
    int m_baseAbility[4];
    int m_ability[4];
    int m_compatibility;
    int m_righteousness;
    int m_ambition;
    int m_personality;
    int m_lifespan;
    int m_health;
    int m_status;
    int m_serviceStartYear;
    int m_shakui;
    int m_familyId;
    int m_parentIndex;
    int m_tacticCooldown;
    int m_surnameGroup;
    int m_nameOrder;
    WORD m_proficiency[kTacticGroups];
    BYTE m_loyalty[kForceSlots];
    DWORD m_flags;
    CForceData* m_homeCorps;
    CMapObjectData* m_releaseFacility;
    CMapObjectData* m_unit;
    int m_assignedTactic; // tactic index, -1 none
    CHeihouBitSet m_heihou;
    CItemList m_items;
};

// The texts of the registered persons placed in the game, one of 152 bytes
// for each of the person indexes 700..799 (text number = index - 700).
class CBiographyStore {
public:
    static constexpr int kCount = 100;
    void Reset();
    // The empty text outside 0..99.
    const char* GetText(int number) const;
    // Copies the text, cut to 151 bytes; nothing outside 0..99.
    void SetText(int number, const char* text);

private:
    char m_texts[kCount][CPersonData::kBiographySize] = {};
};
CBiographyStore& GetBiographyStore();

// The turn engine answers the current game mode here (mode 1 hides ages);
// without a source the mode is 0.
using GameModeSource = int (*)();
void SetGameModeSource(GameModeSource source);
int GetCurrentGameMode();
