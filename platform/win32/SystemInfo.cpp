/*
 * Answers the Windows-named questions about the machine from Linux sources: uname for the name
 * line, sysconf for memory, page size and processor count, compiler intrinsics for the x86
 * registers and counter, and the window backend for display modes. Nothing is cached here, so the
 * functions can be called in any order. The version queries ignore their input and fail, after
 * clearing a handle, buffer or length output they were given.
 */
#include "platform/win32/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/Backend.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#define VORN_HAS_CPUID 1
#else
// Defined as 0 rather than left undefined, because HasCpuidInstruction uses it as an ordinary
// value.
#define VORN_HAS_CPUID 0
#endif

BOOL GetVersionExA(OSVERSIONINFOEXA*)
{
    return FALSE;
}

void GetSystemNameText(char* out, size_t size)
{
    if (!out || size == 0)
        return;
    // Terminated before uname is asked, so a failure leaves an empty string instead of the
    // caller's old bytes.
    out[0] = '\0';
    struct utsname name { };
    if (::uname(&name) != 0)
        return;
    std::snprintf(out, size, "%s %s %s %s", name.sysname, name.release, name.version, name.machine);
}

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    if (!status)
        return;
    // The caller's dwLength is the one field that survives the clearing; the page-file and virtual
    // fields stay 0.
    const DWORD length = status->dwLength;
    *status = MEMORYSTATUS {};
    status->dwLength = length;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long available = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 for a value it cannot give, so the signs are tested before the casts to
    // unsigned.
    if (pages > 0 && pageSize > 0) {
        status->dwTotalPhys = static_cast<ULONGLONG>(pages) * static_cast<ULONGLONG>(pageSize);
        if (available > 0)
            status->dwAvailPhys = static_cast<ULONGLONG>(available) * static_cast<ULONGLONG>(pageSize);
        // With 8000 bytes in total and 2000 available, 2000 * 100 / 8000 is 25 and the load is 75.
        // The division rounds down, so the load rounds up.
        if (status->dwTotalPhys)
            status->dwMemoryLoad = static_cast<DWORD>(100 - status->dwAvailPhys * 100 / status->dwTotalPhys);
    }
}

void GetSystemInfo(SYSTEM_INFO* info)
{
    if (!info)
        return;
    *info = SYSTEM_INFO {};
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    info->dwPageSize = pageSize > 0 ? static_cast<DWORD>(pageSize) : 4096;
    info->dwNumberOfProcessors = processors > 0 ? static_cast<DWORD>(processors) : 1;
#if VORN_HAS_CPUID
    info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#endif
}

BOOL HasCpuidInstruction()
{
    return VORN_HAS_CPUID ? TRUE : FALSE;
}

void ReadCpuid(DWORD function, DWORD registers[4])
{
    registers[0] = registers[1] = registers[2] = registers[3] = 0;
#if VORN_HAS_CPUID
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // __get_cpuid checks the function against the processor's highest one
    // (basic or extended) and answers 0 beyond it.
    if (__get_cpuid(function, &a, &b, &c, &d)) {
        registers[0] = a;
        registers[1] = b;
        registers[2] = c;
        registers[3] = d;
    }
#else
    (void)function;
#endif
}

ULONGLONG ReadTimeStampCounter()
{
#if VORN_HAS_CPUID
    return __rdtsc();
#else
    return 0;
#endif
}

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeNumber, DEVMODE* mode)
{
    if (!mode)
        return FALSE;
    int width = 0, height = 0, bits = 0;
    // The backend is asked for the current mode with -1. A number from 0x80000000 up turns
    // negative in the cast and is refused below, so it cannot pass for that request.
    const int index = modeNumber == ENUM_CURRENT_SETTINGS ? -1 : static_cast<int>(modeNumber);
    if (modeNumber != ENUM_CURRENT_SETTINGS && index < 0)
        return FALSE;
    if (!GetWindowBackend().GetDisplayMode(index, width, height, bits))
        return FALSE;
    mode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode->dmPelsWidth = static_cast<DWORD>(width);
    mode->dmPelsHeight = static_cast<DWORD>(height);
    mode->dmBitsPerPel = static_cast<DWORD>(bits);
    return TRUE;
}

DWORD GetFileVersionInfoSizeA(LPCSTR, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    return 0;
}

BOOL GetFileVersionInfoA(LPCSTR, DWORD, DWORD, LPVOID)
{
    return FALSE;
}

BOOL VerQueryValueA(LPCVOID, LPCSTR, LPVOID* buffer, UINT* length)
{
    if (buffer)
        *buffer = nullptr;
    if (length)
        *length = 0;
    return FALSE;
}
