// Scripted rolls for tests that pin a chance.
#pragma once

#include "platform/dovaded/Dovaded.h"

// Every roll answers the same value while installed (0: every chance holds).
class FixedRolls : public IRandomScript {
public:
    explicit FixedRolls(int value)
        : answer(value)
        , m_previous(SetRandomScript(this))
    {
    }
    ~FixedRolls() override { SetRandomScript(m_previous); }
    int Draw(int, int, int) override
    {
        ++draws;
        return answer;
    }
    int answer;
    int draws = 0;

private:
    IRandomScript* m_previous;
};
