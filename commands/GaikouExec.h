// The diplomacy commands (codes 33..36): one envoy walks as an agent to the
// base of another force's ruler. On arrival the meeting is staged as the
// diplomacy scene when the player's force is one of the two sides, else it
// is decided here by rule; the receiving side answers, in 34 and 35 it may
// set a counter-demand that the sending side accepts or refuses, and the
// result is applied. The envoy goes home at the end.
//
// Each executor keeps its own terms, so an advice or a planner's preview
// made while another executor waits never changes what that one carries.
// An arrived envoy's executor rebuilds its terms from the agent's standing
// order (which the save keeps); the scene's callbacks read the executor's
// terms, and the answer dialogs' strategist reads the envoy's order.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "commands/CommandEvents.h"
#include "commands/PersonCommandExec.h"
#include "game/turn/SupplyAmounts.h"
#include "map/anime/GaikouDlg.h"

class CChiikiBuildingData;
class CForceData;
class CItemData;
class CPersonData;
class COrderRecord;
struct DisplayText;

// --- the chance and acceptance rules -----------------------------------------

// The gift's appeal: 2 x the item's value with an item, else provisions /
// 2000, else funds / 200; plus max(0, friendship - 60) and the envoy's
// politics effect / 10 (friendship of the envoy's force toward the target).
int GetZouteiChance(CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift);
// The receiving side's answer to a gift: a player's target answers in its
// dialog, a computer accepts when the roll is below the chance. 1 accepts.
int DecideZoutei(CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift, int roll);

// Whether the target can fight for the envoy's force against the place.
bool IsRequestFeasible(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place);
// The target's willingness to join without conditions (0 unless feasible).
int GetYouseiWillingness(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place);
// The chance that the target asks for one of its captured officers back.
int GetYouseiPersonDemandChance(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place);
// The funds (kind 2) or item (kind 3) the target would ask for; kind 4 when
// none.
AnswerCondition GetYouseiGoodsDemand(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place);
// A computer target's answer to a request by the roll.
AnswerCondition DecideYouseiAnswer(CPersonData* envoy, CForceData* target, CChiikiBuildingData* place, int roll);
// Whether a computer envoy's force accepts the target's counter-demand.
bool AcceptsYouseiDemand(
    CPersonData* envoy, CForceData* target, CChiikiBuildingData* place, const AnswerCondition& demand, int roll);

// The ransom the holder of the captive may ask: never below 500.
int GetHenkanWorth(CPersonData* envoy, CForceData* target, CPersonData* captive);
// A computer holder's answer to a request to return the captive.
AnswerCondition DecideHenkanAnswer(CPersonData* envoy, CForceData* target, CPersonData* captive);
// Whether a computer envoy's force accepts the holder's counter-demand.
bool AcceptsHenkanDemand(
    CPersonData* envoy, CForceData* target, CPersonData* captive, const AnswerCondition& demand);
// Whether a computer holder and a computer envoy's force would settle on the
// captive's return: no condition, or one the envoy's force accepts.
bool IsHenkanAcceptable(CPersonData* envoy, CForceData* target, CPersonData* captive);

// The chance that the target surrenders to the envoy's force (0 for the
// rulers who never do, for forces that are not neighbours, and while the
// envoy's force is not more than four times as strong).
int GetKankokuChance(CPersonData* envoy, CForceData* target);

// The strategist's opinion of a counter-demand to the envoy's request (34)
// or return (35), on the place or captive and the roll his standing order
// carries: 7321 for a player's asker, 7333 when the asker's rule would
// accept the demand, else 7337.
int GetDemandOpinion(int command, CPersonData* envoy, CForceData* replying, const AnswerCondition& demand);

// The scene the meetings of a player's side run (the diplomacy scene unless
// a runner is set; null puts the scene back). Answers the parameters with
// the decisions taken.
using GaikouSceneRunner = std::function<GaikouParams(const GaikouParams&)>;
void SetGaikouSceneRunner(GaikouSceneRunner runner);
GaikouParams RunGaikouScene(const GaikouParams& params);

// --- the executors -----------------------------------------------------------

class CGaikouExec : public CPersonCommandExec {
public:
    // From a decision: the envoy and the target force.
    CGaikouExec(CTask* parent, int command, CPersonData* envoy, CForceData* target);
    // From the envoy's standing order.
    CGaikouExec(CTask* parent, int command, CUnitData* agent, int kind);

    // The person test, and the envoy's corps is a valid force with a ruler.
    int CanRun() override;
    // The dispatch: announcement, goods taken (33), the agent on its way to
    // the base of the target's ruler with the pre-rolled value.
    void ApplyEffect() override;
    // The meeting: the scene when a player's force is a side, else the
    // answer by rule; the terms applied; the envoy goes home.
    void Perform() final;
    int GetForecastSeed() override;

    CForceData* GetTargetForce() const { return m_target; }

protected:
    // The command's announcement for the player's corps (style 170).
    virtual DisplayText Announcement() const = 0;
    // What the dispatch takes from the envoy's corps (the gift's goods).
    virtual void TakeGoods() { }
    // The record the seed's first word names.
    virtual CGameData* GetSeedRecord() const;
    // The agent's order with the pre-rolled value.
    virtual COrderRecord MakeOrder(int roll) const;
    // The meeting's answer and result once both sides have spoken; staged
    // when a player's force is a side.
    virtual void Meet(bool staged) = 0;
    // Nothing is left to ask: the envoy only says so, without the
    // audience's opening.
    virtual bool IsAlreadySettled() const { return false; }
    // The pre-rolled value (100 without an agent).
    int StoredRoll() const;
    // The diplomacy test and a valid target that is not the envoy's force.
    int OtherForceTest();
    // A player's target: 7321 and 0; else the generic forecast by the chance.
    int ForecastFor(int chance, int failure, int success, bool show);
    int SayForecast(int message, int result, bool show);
    // The scene's parameters: the kind, the host, the envoy, the greetings,
    // the command's third text and the target strategist's advice.
    GaikouParams SceneParams(int kind, int third, int advice) const;
    virtual DisplayText ThirdText(int message) const;
    // A refusal: told when shown (style 9), and the envoy's force likes the
    // target less by the loss.
    void Refused(int narration, std::initializer_list<CGameData*> records, bool shown, int loss);

    CForceData* m_target = nullptr;
};

// 33 贈與: funds, provisions or an item given to another force.
class CZouteiExec : public CGaikouExec {
public:
    struct Terms {
        CSupplyAmounts gift;
        int accepted = 0;
    };
    const Terms& GetTerms() const { return m_terms; }

    CZouteiExec(CTask* parent, CPersonData* envoy, CForceData* target, const CSupplyAmounts& gift);
    CZouteiExec(CTask* parent, CUnitData* agent, int kind);

    // The diplomacy test; a valid target other than the envoy's force; a
    // gift of at most one kind of goods (an empty one is only asked).
    int CanRun() override;
    int GetSuccessChance() override;
    int Forecast(bool show) override;

protected:
    DisplayText Announcement() const override;
    void TakeGoods() override;
    COrderRecord MakeOrder(int roll) const override;
    void Meet(bool staged) override;

private:
    void Accept(bool shown);
    void Refuse(bool shown);

    Terms m_terms;
};

// 34 請求: another force is asked to fight against a place.
class CYouseiExec : public CGaikouExec {
public:
    struct Terms {
        CChiikiBuildingData* place = nullptr;
        AnswerCondition demand;
        int accepted = 0;
        // The value pre-rolled at dispatch (100 before it).
        int roll = 100;
    };
    const Terms& GetTerms() const { return m_terms; }
    // The terms an envoy's standing order carries (empty unless it is a
    // request's).
    static Terms TermsOf(CUnitData* agent);

    CYouseiExec(CTask* parent, CPersonData* envoy, CForceData* target, CChiikiBuildingData* place);
    CYouseiExec(CTask* parent, CUnitData* agent, int kind);

    int CanRun() override;
    // The seed names the target, the place's force and the envoy.
    int GetForecastSeed() override;
    int GetSuccessChance() override;
    int Forecast(bool show) override;

protected:
    DisplayText Announcement() const override;
    COrderRecord MakeOrder(int roll) const override;
    DisplayText ThirdText(int message) const override;
    void Meet(bool staged) override;
    // The target is already linked with the envoy's force against the place.
    bool IsAlreadySettled() const override;

private:
    void Accept(bool shown);

    Terms m_terms;
};

// 35 交還: the force holding a captive officer is asked to return him.
class CHenkanExec : public CGaikouExec {
public:
    struct Terms {
        CPersonData* captive = nullptr;
        AnswerCondition demand;
        int accepted = 0;
        // The value pre-rolled at dispatch (100 before it).
        int roll = 100;
    };
    const Terms& GetTerms() const { return m_terms; }
    // The terms an envoy's standing order carries (empty unless it is a
    // return's).
    static Terms TermsOf(CUnitData* agent);

    CHenkanExec(CTask* parent, CPersonData* envoy, CForceData* target, CPersonData* captive);
    CHenkanExec(CTask* parent, CUnitData* agent, int kind);

    int CanRun() override;
    int Forecast(bool show) override;

protected:
    DisplayText Announcement() const override;
    CGameData* GetSeedRecord() const override;
    COrderRecord MakeOrder(int roll) const override;
    DisplayText ThirdText(int message) const override;
    void Meet(bool staged) override;

private:
    void Accept(bool shown);

    Terms m_terms;
};

// 36 勸降: another force is urged to surrender.
class CKankokuExec : public CGaikouExec {
public:
    struct Terms {
        int accepted = 0;
    };
    const Terms& GetTerms() const { return m_terms; }

    CKankokuExec(CTask* parent, CPersonData* envoy, CForceData* target);
    CKankokuExec(CTask* parent, CUnitData* agent, int kind);

    int CanRun() override;
    int GetSuccessChance() override;
    int Forecast(bool show) override;

protected:
    DisplayText Announcement() const override;
    void Meet(bool staged) override;

private:
    void Accept();

    Terms m_terms;
};
