// Guidance: a player force raises one young soldier into an officer.
//
// A soldier record (CUserHeishiPersonData) is made when a player force's
// officer takes a place, captures a foe or lands a critical tactic
// (OfferSoldier). At the start of a month's first player turn he may be
// introduced and given a guide (TryStart); then, over nine turns, he grows
// in abilities and tactics, talks with his guide and ruler, takes lessons,
// and at the end graduates and joins the force as an officer in a free slot
// 800..849 (RunTurn). Every random choice goes through Roll, which feeds
// a counter and the soldier's abilities into the roll code.
//
// The controller lives for one player turn (the three passes share it) or
// for one notice; it holds no world record.
#pragma once

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"

class CForceData;
class CGameData;
class CPersonData;
class CPersonList;
class CUserHeishiPersonData;

// --- tactics as guidance sees them ------------------------------------------
constexpr int kTacticGroupCount = 9;
// The tactics the feature deals with (0..30) and those whose proficiency it
// counts (0..38).
constexpr int kGuidanceTacticCount = 31;
constexpr int kKnownTacticCount = 39;
// The first and last tactic of group g (0..8); -1 outside.
int TacticGroupFirst(int group);
int TacticGroupLast(int group);
// The group of tactic t: by the groups' ranges for 0..30, else the tactic
// record's; -1 when none.
int GetTacticGroup(int tactic);
// The proficiency the tactic's group must reach for it to be usable (0 without a record).
int GetTacticNeed(int tactic);
// The tactic's name; empty without a record.
const char* GetTacticName(int tactic);
// Tactics that can never be found or started with: the last of each group
// and 29 and 30.
bool IsRareTactic(int tactic);
// The person has learned some tactic of the group.
bool KnowsGroupTactic(const CPersonData* person, int group);
// The ability a group draws on (war for 0..3, leadership for 4 and 5,
// intelligence for 6..8) is at least v.
bool GroupAbilityAtLeast(const CPersonData* person, int group, int v);

// --- grade words of the reports ---------------------------------------------
const char* GradeAbility(int value);
const char* GradePotential(int index, const CUserHeishiPersonData* soldier);
const char* GradeRoom(int index, const CUserHeishiPersonData* soldier);
const char* GradeGain(int index, const CUserHeishiPersonData* soldier);

class CGuidanceCheck {
public:
    // Topic slots: 15 leaves the choice to the guide, 16 is none.
    static constexpr int kTopicGuideDecides = 15;
    static constexpr int kNoTopic = 16;
    static constexpr int kTopicSlots = 4;
    static constexpr int kLessonSize = 4;
    // A soldier created by a notice, and one raised under a guide.
    static constexpr int kGuidanceTurns = 9;
    // Soldier records and soldier persons together never pass this.
    static constexpr int kSoldierLimit = 50;
    // Faces 786..835 are the soldiers'.
    static constexpr int kFirstSoldierFace = 786;
    static constexpr int kSoldierFaces = 50;
    // Draws of a face or a name before the first free one is taken.
    static constexpr int kFaceDraws = 200;
    static constexpr int kNameDraws = 2000;
    // Draws of distinct entries (groups, topics, a pair of names) before the
    // first ones not yet drawn are taken in order.
    static constexpr int kRedraws = 1000;

    CGuidanceCheck();

    // --- the three passes of a player force's turn, in this order
    void CountDown(CForceData* force);
    void TryStart(CForceData* force);
    void RunTurn(CForceData* force);

    // A notice from the world's rules: the object (a unit, a facility or a
    // person) did something that may bring its force a young soldier.
    void OfferSoldier(CGameData* object, int kind);
    void CreateSoldier(CForceData* force, CPersonData* person, int kind);
    void InitSoldier(CUserHeishiPersonData* soldier, CPersonData* person, CForceData* force, int kind);

    // --- rolls
    // rnd(n) with the roll code of the counter, n and the soldier's base
    // ability (counter mod 4); the counter then rises.
    int Roll(int n, const CUserHeishiPersonData* soldier);
    // k + 1 rolls (at least one); the last.
    int RollRepeated(int n, const CUserHeishiPersonData* soldier, int k);
    int GetRollCounter() const { return m_rollCounter; }
    bool IsTalkHeld() const { return m_talkHeld != 0; }

    // --- creation (each a step of InitSoldier)
    void RollFaceAndBirth(CUserHeishiPersonData* soldier);
    void RollName(CUserHeishiPersonData* soldier);
    void RollAbilities(CUserHeishiPersonData* soldier, const CPersonData* origin);
    void GrantStartTactics(CUserHeishiPersonData* soldier, const CPersonData* origin);
    void RollTraits(CUserHeishiPersonData* soldier, const CPersonData* origin);
    static void ChooseIntroducer(CUserHeishiPersonData* soldier, CPersonData* person, CForceData* force);
    // The face is used by a soldier person (800..849) or a soldier record in use.
    static bool IsFaceInUse(int face, const CUserHeishiPersonData* except = nullptr);

    // --- guides and the turn pass
    void ShowIntroduction(CUserHeishiPersonData* soldier);
    void ChooseGuide(CPersonList& candidates, CUserHeishiPersonData* soldier, bool start);
    void CheckGuides();
    int CheckEstrangement(CUserHeishiPersonData* soldier);
    int TryReconcile(CUserHeishiPersonData* soldier);
    void Reconcile(CUserHeishiPersonData* soldier);
    bool TryLeave(CUserHeishiPersonData* soldier);
    void SoldierLeaves(CUserHeishiPersonData* soldier);
    void CheckGuideLost(CUserHeishiPersonData* soldier);
    void Estrange(CUserHeishiPersonData* soldier, int talk);
    void Graduate(CUserHeishiPersonData* soldier);
    // The new officer; null while the soldier waits (not graduated, no free
    // slot or no base at his ruler).
    CPersonData* Enlist(CUserHeishiPersonData* soldier);

    // --- growth and reports
    void GrowIfDue(CUserHeishiPersonData* soldier);
    void GrowAbilities(CUserHeishiPersonData* soldier);
    void GrowProficiencies(CUserHeishiPersonData* soldier);
    void MidReport(CUserHeishiPersonData* soldier);
    void ShowProgress(CUserHeishiPersonData* soldier);
    void ShowStatus(CUserHeishiPersonData* soldier, CPersonData* speaker);
    void CheckAllTacticsLearned(CUserHeishiPersonData* soldier, CPersonData* speaker);
    void ReportAbilities(CUserHeishiPersonData* soldier, CPersonData* guide);
    void ReportTactics(CUserHeishiPersonData* soldier, CPersonData* guide);

    // --- talks
    bool TryEventTalkIfDue(CUserHeishiPersonData* soldier);
    bool TryOtherTalks(CUserHeishiPersonData* soldier);
    bool TryEventTalks(CUserHeishiPersonData* soldier);
    bool TryLessonTalks(CUserHeishiPersonData* soldier);
    bool TryMinorTalks(CUserHeishiPersonData* soldier);
    void Talk(CUserHeishiPersonData* soldier, int kind);
    static void ImproveAttitude(CUserHeishiPersonData* soldier);
    static void WorsenAttitude(CUserHeishiPersonData* soldier);

    // --- lessons
    void GiveLessonTalk(CUserHeishiPersonData* soldier);
    int CollectTopics(CUserHeishiPersonData* soldier);
    int AskTopic(CUserHeishiPersonData* soldier);
    void GiveLesson(CUserHeishiPersonData* soldier, int topic);
    void ReportLesson(CUserHeishiPersonData* soldier, const int* lesson, int count);
    void ApplyLesson(CUserHeishiPersonData* soldier, const int* lesson, int count);
    void RaiseAbilitiesForTactic(CUserHeishiPersonData* soldier, int tactic);
    void RaiseProficiencyForTactic(CUserHeishiPersonData* soldier, int tactic, bool shared);
    void ShowTacticDemo(int tactic, CUserHeishiPersonData* soldier);
    void ShowLessonDemos(const int* tactics, int count, CUserHeishiPersonData* soldier);
    // The topic's tactics that the soldier has not learned, in order; the count.
    static int CollectLessonTactics(const CUserHeishiPersonData* soldier, int topic, int* out, int capacity);
    // The topic's name; empty for 15 and 16.
    static const char* GetTopicName(int topic);

    int GetTopicSlot(int i) const { return i >= 0 && i < kTopicSlots ? m_topics[i] : kNoTopic; }
    int GetPresetTopic() const { return m_presetTopic; }
    int GetLessonResult(int i) const { return i >= 0 && i < kLessonSize ? m_results[i] : 2; }
    int GetNewTacticFlag(int i) const { return i >= 0 && i < kLessonSize ? m_newTactic[i] : 0; }

    // The force the soldier serves (his unit's) and its ruler.
    static CForceData* GetSoldierForce(const CUserHeishiPersonData* soldier);
    static CPersonData* GetSoldierRuler(const CUserHeishiPersonData* soldier);
    // The soldier stands in the unit (he is never listed in it) and belongs
    // to the force's slot.
    static void PlaceSoldier(CUserHeishiPersonData* soldier, CGameData* unit, CForceData* force);

private:
    friend class CGuidanceSpeech;

    int m_rollCounter = 0;
    int m_talkHeld = 0;
    int m_topics[kTopicSlots];
    int m_presetTopic = kNoTopic;
    int m_results[kLessonSize];
    int m_newTactic[kLessonSize];
};

// The three passes at the start of a player force's turn, on one shared
// controller. The player's turn calls it (nothing in the tutorial and the
// trial story).
void RunGuidancePasses(CForceData* force);

// Makes the guidance feature the world's collector of notices (and takes it
// back): every notice offers a soldier.
void InstallGuidanceNotices();
void WithdrawGuidanceNotices();
