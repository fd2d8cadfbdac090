// The road's test program run again as child processes, each playing the
// runs its filter names and writing the body it ended with to the file that
// one environment variable names. They play while this process plays its
// own runs, and are waited for by the test that compares the bodies (or at
// exit).
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/Types.h"
#include "tests/support/ChildRun.h"
#include "tests/support/TempDir.h"

// A child's side: writes the bytes it ended with (its body, or the front
// road's duel scripts) to the file; true when they were all written.
inline bool WriteChildBody(const std::string& path, const std::vector<BYTE>& body)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    return out.good();
}

class CRoadChildRuns {
public:
    explicit CRoadChildRuns(const char* variable)
        : m_variable(variable)
    {
    }
    ~CRoadChildRuns() { Wait(); }
    CRoadChildRuns(const CRoadChildRuns&) = delete;
    CRoadChildRuns& operator=(const CRoadChildRuns&) = delete;

    // One child for each filter.
    void Start(const std::vector<std::string>& filters)
    {
        for (const std::string& filter : filters) {
            m_files.push_back(m_dir.File("child" + std::to_string(m_files.size()) + ".body"));
            m_pids.push_back(SpawnTestChild(filter, m_variable, m_files.back()));
        }
    }
    void Wait()
    {
        for (size_t i = m_codes.size(); i < m_pids.size(); ++i)
            m_codes.push_back(WaitTestChild(m_pids[i]));
    }
    size_t GetCount() const { return m_pids.size(); }
    // The child's exit code once waited for; -1 before or when it did not end normally.
    int GetCode(size_t i) const { return i < m_codes.size() ? m_codes[i] : -1; }
    // What the child wrote to its file, or to the file of that name with
    // the suffix.
    std::vector<BYTE> ReadBody(size_t i, const std::string& suffix = "") const
    {
        std::ifstream in(m_files.at(i) + suffix, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    const char* m_variable;
    TempDir m_dir;
    std::vector<std::string> m_files;
    std::vector<pid_t> m_pids;
    std::vector<int> m_codes;
};
