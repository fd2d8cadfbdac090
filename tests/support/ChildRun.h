// This test program run again as a child process that runs only the tests a
// filter names, with one more environment variable (which tells the child
// where to write what it made). Its report would mix into the parent's, so
// its standard output goes nowhere; its failures show in its exit code.
#pragma once

#include <string>

#include <sys/types.h>

// The child's process id; -1 when it could not start.
pid_t SpawnTestChild(const std::string& filter, const std::string& variable, const std::string& value);
// The child's exit code once it ended; -1 when it did not end normally.
int WaitTestChild(pid_t pid);
