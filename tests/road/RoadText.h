// What the road's tests write into their failure messages and reports.
#pragma once

#include <string>
#include <vector>

// The lines, each on its own indented line.
inline std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}
