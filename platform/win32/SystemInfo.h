// What the program may learn about the machine it runs on: memory, the
// processor, the display's modes, the system's name and the versions of
// system modules, under the Windows names the game's report is written
// against. Linux answers what it has (memory from the kernel, the processor's
// identification instruction, the display modes through the window backend,
// the system name from uname); Windows-only answers (the Windows version
// record, version resources of system modules) report failure as Windows
// does when the thing is missing.
#pragma once

#include "platform/win32/System.h"
#include "platform/win32/Types.h"

// --- the system's version
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
constexpr BYTE VER_NT_WORKSTATION = 1;
constexpr BYTE VER_NT_DOMAIN_CONTROLLER = 2;
constexpr BYTE VER_NT_SERVER = 3;
constexpr WORD VER_SUITE_ENTERPRISE = 0x0002;
constexpr WORD VER_SUITE_PERSONAL = 0x0200;

struct OSVERSIONINFOEXA {
    DWORD dwOSVersionInfoSize; // the basic record's size or the extended one's
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
    // The extended record only.
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
constexpr DWORD kOsVersionInfoBasicSize = 148;
constexpr DWORD kOsVersionInfoExSize = sizeof(OSVERSIONINFOEXA);

// Fills the record of the size named in dwOSVersionInfoSize. There is no
// Windows version here: FALSE for either size.
BOOL GetVersionExA(OSVERSIONINFOEXA* info);

// The system's own name line from uname: "sysname release version machine";
// empty when uname fails. out holds size bytes and is always terminated.
void GetSystemNameText(char* out, size_t size);

// --- memory
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    ULONGLONG dwTotalPhys; // bytes of physical memory
    ULONGLONG dwAvailPhys;
    ULONGLONG dwTotalPageFile;
    ULONGLONG dwAvailPageFile;
    ULONGLONG dwTotalVirtual;
    ULONGLONG dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

// --- the processor
constexpr DWORD PROCESSOR_INTEL_386 = 386;
constexpr DWORD PROCESSOR_INTEL_486 = 486;
constexpr DWORD PROCESSOR_INTEL_PENTIUM = 586;
constexpr DWORD PROCESSOR_MIPS_R4000 = 4000;
constexpr DWORD PROCESSOR_ALPHA_21064 = 21064;

struct SYSTEM_INFO {
    DWORD dwPageSize;
    DWORD dwNumberOfProcessors;
    // The x86 family of the processor (586 for every later model, as Windows
    // reports it); 0 for a processor of another kind.
    DWORD dwProcessorType;
};
void GetSystemInfo(SYSTEM_INFO* info);

// Whether the processor has the identification instruction (every x86-64 one).
BOOL HasCpuidInstruction();
// The four registers (EAX, EBX, ECX, EDX) that function leaves; zeros
// without the instruction or for a function beyond the processor's range.
void ReadCpuid(DWORD function, DWORD registers[4]);
// The processor's time-stamp counter; 0 without one.
ULONGLONG ReadTimeStampCounter();

// --- the display
// ENUM_CURRENT_SETTINGS asks for the mode in use; 0, 1, 2, ... enumerate the
// display's modes until the call answers FALSE. Only the size and depth
// fields of the record are filled. FALSE without a display.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeNumber, DEVMODE* mode);

// --- version resources of modules
// System modules carry no version resources here: the size is 0.
DWORD GetFileVersionInfoSizeA(LPCSTR module, LPDWORD handle);
BOOL GetFileVersionInfoA(LPCSTR module, DWORD handle, DWORD size, LPVOID data);
struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
};
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
