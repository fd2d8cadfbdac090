// Scripted rolls for tests that pin a chance.
#pragma once

#include <deque>
#include <initializer_list>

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

// Answers the scripted draws in order, then the default.
class ScriptedRolls : public IRandomScript {
public:
    explicit ScriptedRolls(std::initializer_list<int> answers, int otherwise = 99)
        : draws(answers)
        , fallback(otherwise)
        , m_previous(SetRandomScript(this))
    {
    }
    ~ScriptedRolls() override { SetRandomScript(m_previous); }
    int Draw(int, int, int) override
    {
        ++count;
        if (draws.empty())
            return fallback;
        const int answer = draws.front();
        draws.pop_front();
        return answer;
    }
    std::deque<int> draws;
    int fallback;
    int count = 0;

private:
    IRandomScript* m_previous;
};
