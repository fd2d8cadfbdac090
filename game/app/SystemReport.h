// The system report: at every start the game writes a plain-text description
// of the machine into "vornuser.txt" in its Support folder (operating system,
// memory, processor, display modes, versions of system modules, registered
// devices). Nothing in the game reads the file; it is for the player to send
// along with a question.
//
// The report asks the machine through ISystemProbes; the program uses the
// system's own answers, tests give canned ones.
#pragma once

#include <string>

#include "platform/win32/SystemInfo.h"

constexpr const char* kSystemReportFileName = "vornuser.txt";

// CPU feature bits of CpuInfo::features.
constexpr DWORD kCpuMMX = 1;
constexpr DWORD kCpuSSE = 2;
constexpr DWORD kCpuSSE2 = 4;
constexpr DWORD kCpu3DNow = 8;

struct CpuInfo {
    char vendor[13]; // the 12 identification characters
    char name[32];
    int family;
    int model;
    int stepping;
    DWORD features;
    DWORD speedKHz;
};

// The texts of one registered device, 260 bytes each.
struct DeviceInfo {
    enum Field {
        kClassName,
        kDriverDesc,
        kDriverDate,
        kDriverVersion,
        kInfPath,
        kProviderName,
        kClassGuid,
        kDeviceDesc,
        kDriverKey,
        kMaker,
        kService,
        kFriendlyName,
        kFieldCount
    };
    static constexpr int kTextSize = 260;
    char text[kFieldCount][kTextSize];
};

// What the report asks of the machine.
class ISystemProbes {
public:
    virtual ~ISystemProbes() = default;
    // The Windows version record (dwOSVersionInfoSize picks the basic or the
    // extended one); FALSE when there is none.
    virtual BOOL GetVersion(OSVERSIONINFOEXA& info) = 0;
    // The system's own name line, for a system without a Windows version.
    virtual std::string GetSystemName() = 0;
    virtual void GetMemoryStatus(MEMORYSTATUS& status) = 0;
    virtual void GetProcessorInfo(SYSTEM_INFO& info) = 0;
    virtual BOOL HasCpuid() = 0;
    virtual void Cpuid(DWORD function, DWORD registers[4]) = 0;
    virtual ULONGLONG ReadTimeStamp() = 0;
    virtual void Sleep(DWORD milliseconds) = 0;
    // ENUM_CURRENT_SETTINGS or a mode number.
    virtual BOOL GetDisplayMode(DWORD modeNumber, DEVMODE& mode) = 0;
    virtual DWORD GetFileVersionInfoSize(LPCSTR module) = 0;
    virtual BOOL GetFileVersionInfo(LPCSTR module, DWORD size, void* data) = 0;
    // The root block's fixed file information of a version block.
    virtual BOOL QueryFixedFileInfo(const void* block, VS_FIXEDFILEINFO** info, UINT* length) = 0;
};

// The machine's own answers (platform/win32/SystemInfo.h).
ISystemProbes& GetMachineProbes();

// Writes the whole report into the Support folder with the machine's own
// answers, or with the given ones; false (and no file) when the file cannot
// be written.
bool SystemReport();
bool SystemReport(ISystemProbes& probes);
// The report's bytes, as SystemReport writes them.
std::string BuildSystemReport(ISystemProbes& probes);

// The pieces of the report.
void GetWindowsVersionText(ISystemProbes& probes, std::string& out);
// " %s : " and the version or the reason why there is none.
void GetFileVersionText(ISystemProbes& probes, std::string& out, LPCSTR module);
bool ReadCpuInfo(ISystemProbes& probes, CpuInfo& info);
void GetCpuName(int family, int model, const char* vendor, char* name, size_t size);
// Reads device index of the service's "Enum" key; false when it is not there.
bool ReadServiceDevice(DeviceInfo& info, HKEY service, int index);
