// The yes-or-no questions an answer dialog puts, answered from a queue (yes
// once it is empty) and kept in order.
#pragma once

#include <deque>
#include <vector>

struct ScriptedQuestions {
    std::deque<bool> answers;
    std::vector<int> asked;

    bool Ask(int message)
    {
        asked.push_back(message);
        const bool yes = answers.empty() || answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
};

// A case of the questions put before an answer is accepted: whether the
// player's units attack the asker, the answers given, the questions asked
// and the end code.
struct QuestionCase {
    const char* what;
    bool attacking;
    std::deque<bool> answers;
    std::vector<int> asked;
    int code;
};
