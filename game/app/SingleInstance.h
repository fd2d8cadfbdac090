// One copy of the game at a time: the running copy holds a named mutex for
// its whole run, and a starting copy that finds it held ends at once.
#pragma once

#include "platform/win32/Types.h"

constexpr const char* kVornMutexName = "Vorn Mutex";

// True when another copy holds the named mutex. The running copy's window is
// not brought forward: there is no way to raise another program's window
// here, so the refused copy only says why it ends.
bool ActivateRunningInstance(LPCSTR mutexName, LPCSTR windowClassName);

class CSingleInstance {
public:
    CSingleInstance() = default;
    ~CSingleInstance() { Close(); }
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Creates and holds the named mutex; false when another copy holds it
    // (it started in the moment since ActivateRunningInstance looked) or the
    // mutex cannot be made.
    bool Create(LPCSTR name);
    void Close();
    bool IsHeld() const { return m_hMutex != nullptr; }

private:
    HANDLE m_hMutex = nullptr;
};
