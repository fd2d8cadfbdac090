// An application whose message box writes down each question with its style
// and answers from its script (yes when it runs out), on whichever
// application base a test needs.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/mfc/WinApp.h"
#include "platform/win32/Window.h"

template <class App> class ScriptedBoxesOn : public App {
public:
    int DoMessageBox(LPCSTR text, UINT, UINT style) override
    {
        asked.push_back(std::string(text ? text : "") + " @" + std::to_string(style));
        if (answers.empty())
            return IDYES;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> asked;
    std::deque<int> answers;
};
