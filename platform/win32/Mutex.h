// Named mutexes between the processes of one user, the way the game keeps a
// second copy of itself from starting. A named mutex is a lock file in the
// settings folder (beside the registry file, so VORNVX_CONFIG_HOME moves it
// too), "<name>.lock", held with flock while a handle that created it is
// open. The lock goes with the process: a copy that crashed leaves nothing
// held.
#pragma once

#include "platform/win32/Types.h"

constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

// Creates the named mutex and holds it. When another handle holds it
// already (in this process or another), the answer is still a handle, which
// holds nothing, and GetLastError answers ERROR_ALREADY_EXISTS; otherwise 0.
// Null (and the reason in GetLastError) when the lock file cannot be made.
HANDLE CreateMutexA(void* securityAttributes, BOOL initialOwner, LPCSTR name);
// A handle when some handle holds the named mutex; null when none does.
HANDLE OpenMutexA(DWORD access, BOOL inheritHandle, LPCSTR name);
// Closes a handle of the calls above; one that holds its mutex lets it go.
BOOL CloseHandle(HANDLE handle);
// The reason of the last failed (or already-existing) mutex call.
DWORD GetLastError();

// The lock file of a named mutex (tests).
const char* GetMutexFilePath(LPCSTR name, char* out, size_t size);
