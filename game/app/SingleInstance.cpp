/*
 * Takes the existence of a named mutex as the sign of a running copy; the probe closes its handle
 * at once so as not to keep the mutex alive itself.
 */
#include "game/app/SingleInstance.h"

#include "platform/win32/Mutex.h"

bool ActivateRunningInstance(LPCSTR mutexName, LPCSTR)
{
    HANDLE running = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mutexName);
    if (!running)
        return false;
    CloseHandle(running);
    return true;
}

bool CSingleInstance::Create(LPCSTR name)
{
    Close();
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex)
        return false;
    // CreateMutexA also succeeds on an existing mutex; only the last error tells.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    m_hMutex = mutex;
    return true;
}

void CSingleInstance::Close()
{
    if (m_hMutex) {
        CloseHandle(m_hMutex);
        m_hMutex = nullptr;
    }
}
