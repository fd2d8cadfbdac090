// 24 登庸 recruit (and 56 延攬, the same work under its own code): an
// officer walks to a person of another side, or a free one or a captive,
// and asks him to serve; the roll fixed at dispatch decides. A unit leader
// who accepts brings his unit along.
#pragma once

#include "commands/PersonCommandExec.h"

// The seed of a recruitment's pre-rolled outcome and of its forecast.
std::uint32_t GetRecruitSeed(const CPersonData* recruiter, const CPersonData* target);

struct DisplayText;

class CTouyouExec : public CPersonActionExec {
public:
    // The steps of its own state machine (0..2 hand control back).
    enum Step {
        kStepStart = 1000,
        kStepArrival = 1001,
        kStepRoll = 1002,
        kStepResults = 1003,
    };

    CTouyouExec(CTask* parent, CPersonData* person, CPersonData* target, int command = 24)
        : CPersonActionExec(parent, command, person)
        , m_target(target)
    {
    }
    CTouyouExec(CTask* parent, CUnitData* agent, int kind);

    CPersonData* GetTarget() const { return m_target; }
    int GetStep() const { return m_step; }
    bool IsSuccess() const { return m_success; }

    // The person test and a target who serves no one of the recruiter's
    // force.
    int CanRun() override;
    // The announcement (5675, 5778 for a captive), the agent with the
    // pre-rolled value, its days measured to the target's base.
    void ApplyEffect() override;
    void Step() override;
    int GetSuccessChance() override;
    int GetForecastSeed() override;
    // 1 when the strategist foresees success, 3 when he does not.
    int Forecast(bool show) override;

private:
    void Arrive();
    void Roll();
    void Results();
    void TakeUnit(CForceData* oldForce);
    void TakeAlone(CForceData* oldForce, int d);
    void AfterFailure();
    // A map log at the target's base.
    void Log(const DisplayText& text, CForceData* colouring) const;

    CPersonData* m_target = nullptr;
    CForceData* m_oldForce = nullptr;
    int m_chance = 0;
    bool m_success = false;
    int m_step = kStepStart;
};
