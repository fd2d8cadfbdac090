// Starting another program of the system, such as the desktop's opener of
// web addresses. The program is found on the PATH and gets exactly the
// argument vector given: no shell ever reads the arguments, so spaces,
// quotes, semicolons or "$(...)" in one argument stay that argument's text.
// The started program runs on its own; the game neither waits for it nor
// hears from it again.
#pragma once

#include <string>
#include <vector>

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // arguments[0] names the program. True when it was started; false when
    // the vector is empty or there is no such program.
    virtual bool Launch(const std::vector<std::string>& arguments) = 0;
};

// Installs a launcher (null: the system's) and answers the one it replaces
// (null for the system's).
IProgramLauncher* SetProgramLauncher(IProgramLauncher* launcher);
// The installed launcher, or the system's; never null.
IProgramLauncher& GetProgramLauncher();
