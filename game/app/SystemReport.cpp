/*
 * Builds a text report on the machine and writes it to the support path. BuildSystemReport appends
 * its sections in a fixed order: Windows version, memory, processor, display modes, module file
 * versions and the devices listed in the registry. All but the registry section ask the machine
 * through an ISystemProbes object, which is the real machine unless the caller passes another. A
 * failed version or registry lookup leaves a substitute text or nothing, and the report goes on.
 * The whole text is gathered in memory before the file is written.
 */
#include "game/app/SystemReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "world/store/FileNames.h"
#include "world/store/StoreFileIo.h"

namespace {

// Registry value types the device texts are read from.
constexpr DWORD kRegExpandText = 2;
// A multi-text is copied whole, but its parts are separated by nulls, so printing it shows the
// first part only.
constexpr DWORD kRegMultiText = 7;

// The attribute lets the compiler check the arguments against the format string, which is
// parameter 2, with the values starting at parameter 3.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(std::string& out, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf answers the length the full text would have had, not what it stored. A text of 600
    // characters therefore appends the 511 that fit, and a negative answer, an encoding error,
    // appends nothing. The limit holds for each call, so a long line built by several calls may
    // exceed it.
    if (n > 0)
        out.append(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

// Passes each question on to the system call of the same purpose. The report code knows only the
// interface, so other probes can stand in for the machine.
class CMachineProbes : public ISystemProbes {
public:
    BOOL GetVersion(OSVERSIONINFOEXA& info) override { return GetVersionExA(&info); }
    std::string GetSystemName() override
    {
        char text[512];
        GetSystemNameText(text, sizeof text);
        return text;
    }
    void GetMemoryStatus(MEMORYSTATUS& status) override
    {
        status.dwLength = sizeof status;
        GlobalMemoryStatus(&status);
    }
    void GetProcessorInfo(SYSTEM_INFO& info) override { GetSystemInfo(&info); }
    BOOL HasCpuid() override { return HasCpuidInstruction(); }
    void Cpuid(DWORD function, DWORD registers[4]) override { ReadCpuid(function, registers); }
    ULONGLONG ReadTimeStamp() override { return ReadTimeStampCounter(); }
    void Sleep(DWORD milliseconds) override { ::Sleep(milliseconds); }
    BOOL GetDisplayMode(DWORD modeNumber, DEVMODE& mode) override
    {
        return EnumDisplaySettingsA(nullptr, modeNumber, &mode);
    }
    DWORD GetFileVersionInfoSize(LPCSTR module) override
    {
        DWORD handle = 0;
        return GetFileVersionInfoSizeA(module, &handle);
    }
    BOOL GetFileVersionInfo(LPCSTR module, DWORD size, void* data) override
    {
        return GetFileVersionInfoA(module, 0, size, data);
    }
    BOOL QueryFixedFileInfo(const void* block, VS_FIXEDFILEINFO** info, UINT* length) override
    {
        // The backslash asks for the root block, the fixed file information. The pointer answered
        // points into the given block, so it is good only while that block lives.
        return VerQueryValueA(block, "\\", reinterpret_cast<LPVOID*>(info), length);
    }
};

const char* ProcessorTypeName(DWORD type)
{
    switch (type) {
    case PROCESSOR_INTEL_386:
        return "Intel386";
    case PROCESSOR_INTEL_486:
        return "Intel486";
    case PROCESSOR_INTEL_PENTIUM:
        return "Pentium";
    case PROCESSOR_MIPS_R4000:
        return "R4000";
    case PROCESSOR_ALPHA_21064:
        return "ALPHA";
    default:
        return "???";
    }
}

// The leading blanks part the name from the height printed just before it. An unlisted depth gives
// an empty text, so the mode's line simply ends after its size.
const char* ColourName(DWORD bits)
{
    switch (bits) {
    case 4:
        return "  16 Color";
    case 8:
        return " 256 Color";
    case 16:
        return " High Color";
    case 24:
        return " True Color(24bit)";
    case 32:
        return " True Color(32bit)";
    default:
        return "";
    }
}

// The Windows 9x line of a version record.
void Windows9xText(const OSVERSIONINFOEXA& v, std::string& out)
{
    // On Windows 9x the high word of the build number repeats the version, so only the low word is
    // the build: 0x040A07CE gives 0x07CE, printed as build 1998.
    const int build = static_cast<int>(v.dwBuildNumber & 0xFFFF);
    const int major = static_cast<int>(v.dwMajorVersion);
    const int minor = static_cast<int>(v.dwMinorVersion);
    // Once other major versions have left here, the lines below can print a fixed 4. Minor 10 is
    // then told from 90, and only minor 0 is split further by its build.
    if (major != 4) {
        AppendFormat(out, "Microsoft Windows 9x(?) %d.%d (Build %d)", major, minor, build);
        return;
    }
    if (minor == 10) {
        AppendFormat(out, "Microsoft Windows 98 %d.%d (Build %d)", 4, minor, build);
    } else if (minor == 90) {
        AppendFormat(out, "Microsoft Windows Me %d.%d (Build %d)", 4, minor, build);
    } else if (minor != 0) {
        AppendFormat(out, "Microsoft Windows 9x %d.%d (Build %d)", 4, minor, build);
    } else if (build == 950) {
        AppendFormat(out, "Microsoft Windows 95 %d.%d 95/95+SP1/OSR1(Build %d)", 4, 0, build);
    } else if (build == 1111) {
        AppendFormat(out, "Microsoft Windows 95 %d.%d OSR2/2.1(Build %d)", 4, 0, build);
    } else if (build == 1212) {
        AppendFormat(out, "Microsoft Windows 95 %d.%d OSR2.5(Build %d)", 4, 0, build);
    } else {
        AppendFormat(out, "Microsoft Windows 95 xxx %d.%d (Build %d)", 4, 0, build);
    }
}

// Appends to what the caller has cleared: first a product name from the version and suite bits,
// then a word for the product type, then the numbers. A major version outside 3 to 5 gets no
// product name, but its numbers still appear.
void WindowsNtText(const OSVERSIONINFOEXA& v, std::string& out)
{
    const DWORD major = v.dwMajorVersion;
    const DWORD minor = v.dwMinorVersion;
    if (major == 3)
        out += minor == 51 ? "Microsoft Windows NT 3.51 " : "Microsoft Windows NT(?) ";
    else if (major == 4)
        out += "Microsoft Windows NT 4.0 ";
    else if (major == 5 && minor == 0)
        out += (v.wSuiteMask & VER_SUITE_ENTERPRISE) ? "Microsoft Windows 2000 Advanced Server "
                                                     : "Microsoft Windows 2000 ";
    else if (major == 5 && minor == 1)
        out += !(v.wSuiteMask & VER_SUITE_PERSONAL) ? "Microsoft Windows XP Professional "
            : (v.wSuiteMask & VER_SUITE_ENTERPRISE) ? "Microsoft Windows Windows .NET Enterprise Server "
                                                    : "Microsoft Windows XP Home Edition ";
    else if (major == 5)
        out += "Microsoft Windows 2000(?) ";
    // A basic version record arrives with type 0, takes the default and adds no word.
    switch (v.wProductType) {
    case VER_NT_WORKSTATION:
        out += " ";
        break;
    case VER_NT_SERVER:
        out += "Server ";
        break;
    case VER_NT_DOMAIN_CONTROLLER:
        out += "DomainController ";
        break;
    default:
        break;
    }
    // One byte longer than the field and zeroed, so the text ends properly even when the service
    // pack field is filled to its last byte.
    char servicePack[sizeof v.szCSDVersion + 1] = {};
    std::memcpy(servicePack, v.szCSDVersion, sizeof v.szCSDVersion);
    AppendFormat(out, " %d.%d %s (Build %d)", static_cast<int>(major), static_cast<int>(minor), servicePack,
        static_cast<int>(v.dwBuildNumber & 0xFFFF));
}

// A text value of a key into a 260-byte field: only a text type that fits.
void ReadText(HKEY key, LPCSTR name, char* out)
{
    // Emptied first, so every early return leaves a valid empty text rather than old contents.
    out[0] = '\0';
    char buffer[DeviceInfo::kTextSize];
    DWORD type = 0;
    DWORD size = sizeof buffer;
    // The size goes in as the room available and comes back as the length of the data. A value
    // longer than the buffer makes the call fail, so it yields an empty text and not a cut one.
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return;
    if (type != REG_SZ && type != kRegExpandText && type != kRegMultiText)
        return;
    if (size > sizeof buffer)
        return;
    std::memcpy(out, buffer, size);
    // Registry text need not be stored with its final null, so one is written after the data: 5
    // bytes without a null get theirs at index 5. Data filling all 260 bytes loses its last byte
    // to the null.
    out[size < sizeof buffer ? size : sizeof buffer - 1] = '\0';
}

bool OpenRead(HKEY parent, LPCSTR subKey, HKEY& key)
{
    // Cleared before the call so that a failed open leaves null, which AppendDevices relies on
    // when it tests its root.
    key = nullptr;
    return RegOpenKeyExA(parent, subKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
}

bool HasValue(HKEY key, LPCSTR name)
{
    // Only the size is asked for, so a value of any type counts as present, even one that ReadText
    // would turn into an empty text.
    DWORD size = 0;
    return RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
}

// The number of devices a service lists in its "Enum" key.
DWORD CountServiceDevices(HKEY service, HKEY enumKey)
{
    // A service with a "Group" value is believed about its "Count", provided that is exactly four
    // bytes as a number or as binary. In every other case the subkeys are counted instead.
    if (HasValue(service, "Group")) {
        DWORD type = 0;
        BYTE data[4] = {};
        DWORD size = sizeof data;
        if (RegQueryValueExA(enumKey, "Count", nullptr, &type, data, &size) == ERROR_SUCCESS && size == 4
            && (type == REG_DWORD || type == REG_BINARY)) {
            DWORD count;
            std::memcpy(&count, data, 4);
            return count;
        }
    }
    DWORD count = 0;
    for (;;) {
        char name[MAX_PATH];
        DWORD nameSize = sizeof name;
        // The count doubles as the index to try next: with three subkeys, 0, 1 and 2 succeed, 3
        // fails and the answer is 3.
        if (RegEnumKeyExA(enumKey, count, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return count;
        ++count;
    }
}

// Writes no line end; the caller adds it. Missing fields print as empty between their separators,
// except the maker, which is left out together with its colon.
void AppendDeviceLine(const DeviceInfo& d, std::string& out)
{
    const auto& t = d.text;
    AppendFormat(out, "%s:%s", t[DeviceInfo::kClassName], t[DeviceInfo::kService]);
    out += '\x81';
    out += '\x46';
    AppendFormat(out, "%s: %s: %s :Date %s Ver %s", t[DeviceInfo::kDeviceDesc], t[DeviceInfo::kFriendlyName],
        t[DeviceInfo::kProviderName], t[DeviceInfo::kDriverDate], t[DeviceInfo::kDriverVersion]);
    if (t[DeviceInfo::kMaker][0])
        AppendFormat(out, ": %s", t[DeviceInfo::kMaker]);
}

void AppendDevices(std::string& out)
{
    // The registry file opens every predefined root, also one that holds
    // nothing: the dynamic-data root counts only when it holds a key, as on
    // the systems that have it.
    HKEY root = nullptr;
    char first[MAX_PATH];
    DWORD firstSize = sizeof first;
    if (OpenRead(HKEY_DYN_DATA, nullptr, root)
        && RegEnumKeyExA(root, 0, first, &firstSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        RegCloseKey(root);
        root = nullptr;
    }
    // Reached with a null root either when the dynamic-data key could not be opened or when it
    // held no subkey.
    if (!root && !OpenRead(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services", root))
        return;
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH];
        DWORD nameSize = sizeof name;
        // Enumeration ends at the first index that fails; a service that cannot be opened is only
        // skipped, so the ones after it are still listed.
        if (RegEnumKeyExA(root, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY service = nullptr;
        if (!OpenRead(root, name, service))
            continue;
        HKEY enumKey = nullptr;
        if (OpenRead(service, "Enum", enumKey)) {
            const DWORD count = CountServiceDevices(service, enumKey);
            // Needed only for the count, since ReadServiceDevice opens the "Enum" key again for
            // itself.
            RegCloseKey(enumKey);
            for (DWORD i = 0; i < count; ++i) {
                DeviceInfo device;
                // A counted device whose details cannot be found adds no line, so the report may
                // list fewer devices than the count.
                if (ReadServiceDevice(device, service, static_cast<int>(i))) {
                    AppendDeviceLine(device, out);
                    out += "\r\n";
                }
            }
        }
        RegCloseKey(service);
    }
    RegCloseKey(root);
}

} // namespace

ISystemProbes& GetMachineProbes()
{
    // Made on the first call and kept to the program's end, so the reference may be held.
    static CMachineProbes probes;
    return probes;
}

void GetWindowsVersionText(ISystemProbes& probes, std::string& out)
{
    out.clear();
    OSVERSIONINFOEXA v {};
    // GetVersionEx tells the record's layout by this size, so it must be set before the call.
    // Systems that know only the basic record refuse the larger size, hence the second attempt.
    v.dwOSVersionInfoSize = kOsVersionInfoExSize;
    if (!probes.GetVersion(v)) {
        // Reset so that nothing from the refused attempt can remain in the record.
        v = OSVERSIONINFOEXA {};
        v.dwOSVersionInfoSize = kOsVersionInfoBasicSize;
        if (!probes.GetVersion(v)) {
            // No Windows version: the system names itself.
            out = probes.GetSystemName();
            return;
        }
        // The basic record has no suite or product fields.
        v.wSuiteMask = 0;
        v.wProductType = 0;
    }
    switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        out = "Microsoft Win32s";
        break;
    case VER_PLATFORM_WIN32_WINDOWS:
        Windows9xText(v, out);
        break;
    case VER_PLATFORM_WIN32_NT:
        WindowsNtText(v, out);
        break;
    // An unknown platform number leaves the text empty, and the report then shows a blank line for
    // the version.
    default:
        break;
    }
}

// Each failure ends with its own message after the module name, so a module that is absent still
// shows in the report with the step that failed.
void GetFileVersionText(ISystemProbes& probes, std::string& out, LPCSTR module)
{
    out.clear();
    AppendFormat(out, " %s : ", module);
    const DWORD size = probes.GetFileVersionInfoSize(module);
    if (size == 0) {
        out += "FileVersionInfoSize is Empty.";
        return;
    }
    // Must outlive the uses of info below, which points into it.
    std::vector<BYTE> block(size);
    if (!probes.GetFileVersionInfo(module, size, block.data())) {
        out += "GetFileVersionInfo Failed.";
        return;
    }
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!probes.QueryFixedFileInfo(block.data(), &info, &length)) {
        out += "VerQueryValue Failed.";
        return;
    }
    if (length == 0 || !info) {
        out += "VerQueryValue InfoSize is Empty.";
        return;
    }
    // Each of the two 32-bit halves packs two numbers, high word first: 0x00050001 and 0x0A280884
    // print as 5.1.2600.2180.
    AppendFormat(out, "Version %d.%d.%d.%d", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
        HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
}

// Looks the processor up by vendor, family and model; the first matching row wins. GenuineIntel,
// family 6, model 8 falls in the row for models 7 to 8 and gives "INTEL Pentium-III", while model
// 9 of that family is in no row and stays "Unknown".
void GetCpuName(int family, int model, const char* vendor, char* name, size_t size)
{
    struct Row {
        const char* vendor;
        int family; // -1 any
        int firstModel; // -1 any
        int lastModel;
        const char* name;
    };
    static constexpr Row kRows[] = {
        {"AuthenticAMD", 4, -1, -1, "AMD Am486"},
        {"AuthenticAMD", 5, 0, 3, "AMD K5"},
        {"AuthenticAMD", 5, 6, 7, "AMD K6"},
        {"AuthenticAMD", 5, 8, 8, "AMD K6-2"},
        {"AuthenticAMD", 5, 9, 15, "AMD K6-3"},
        {"AuthenticAMD", 6, -1, -1, "AMD ATHLON"},
        {"GenuineIntel", 4, 0, 1, "INTEL 486DX"},
        {"GenuineIntel", 4, 2, 2, "INTEL 486SX"},
        {"GenuineIntel", 4, 3, 3, "INTEL 486DX2"},
        {"GenuineIntel", 4, 4, 4, "INTEL 486SL"},
        {"GenuineIntel", 4, 5, 5, "INTEL 486SX2"},
        {"GenuineIntel", 4, 7, 7, "INTEL 486DX2E"},
        {"GenuineIntel", 4, 8, 8, "INTEL 486DX4"},
        {"GenuineIntel", 5, 1, 3, "INTEL Pentium"},
        {"GenuineIntel", 5, 4, 4, "INTEL Pentium-MMX"},
        {"GenuineIntel", 6, 1, 1, "INTEL Pentium-Pro"},
        {"GenuineIntel", 6, 3, 3, "INTEL Pentium-II"},
        {"GenuineIntel", 6, 5, 5, "INTEL Pentium-II"},
        {"GenuineIntel", 6, 6, 6, "INTEL Celeron"},
        {"GenuineIntel", 6, 7, 8, "INTEL Pentium-III"},
        {"GenuineIntel", 6, 10, 10, "INTEL Pentium-III"},
        {"GenuineIntel", 15, 0, 2, "INTEL Pentium-4"},
        {"CyrixInstead", -1, -1, -1, "Cyrix"},
        {"CentaurHauls", -1, -1, -1, "Centaur"},
    };
    const char* found = "Unknown";
    for (const Row& row : kRows) {
        if (std::strncmp(vendor, row.vendor, 12) != 0)
            continue;
        if (row.family >= 0 && row.family != family)
            continue;
        // A first model of -1 skips the range test altogether, so the last model of such a row is
        // not looked at.
        if (row.firstModel >= 0 && (model < row.firstModel || model > row.lastModel))
            continue;
        found = row.name;
        break;
    }
    if (name && size)
        std::snprintf(name, size, "%s", found);
}

// Answers false, with the record reset, when the processor has no CPUID instruction. Otherwise it
// fills the record, and a processor with a time stamp counter makes the caller wait about one
// second for the speed.
bool ReadCpuInfo(ISystemProbes& probes, CpuInfo& info)
{
    info = CpuInfo {};
    if (!probes.HasCpuid())
        return false;
    DWORD r[4];
    probes.Cpuid(0, r);
    // The twelve vendor letters are spread over three registers in the order EBX, EDX, ECX;
    // copying them in register order would scramble the name that GetCpuName compares.
    std::memcpy(info.vendor, &r[1], 4); // EBX
    std::memcpy(info.vendor + 4, &r[3], 4); // EDX
    std::memcpy(info.vendor + 8, &r[2], 4); // ECX
    info.vendor[12] = '\0';
    probes.Cpuid(1, r);
    const DWORD signature = r[0];
    const DWORD features = r[3];
    DWORD extended = 0;
    probes.Cpuid(0x80000000u, r);
    // Function 0x80000000 answers the highest extended function. Without the top bit there are
    // none, so 0x80000001 is not asked and the extended bits stay 0.
    if (r[0] & 0x80000000u) {
        probes.Cpuid(0x80000001u, r);
        extended = r[3];
    }
    if (features & (1u << 23))
        info.features |= kCpuMMX;
    if (extended & (1u << 31))
        info.features |= kCpu3DNow;
    if (features & (1u << 25))
        info.features |= kCpuSSE;
    if (features & (1u << 26))
        info.features |= kCpuSSE2;
    // Bit 4 says that the time stamp counter exists; without it the speed is left at 0.
    if (features & (1u << 4)) {
        const ULONGLONG start = probes.ReadTimeStamp();
        probes.Sleep(1000);
        const ULONGLONG end = probes.ReadTimeStamp();
        // Ticks in 1000 milliseconds divided by 1000 are kilohertz: 800,000,000 ticks give
        // 800,000. A counter that did not advance gives 0, and the next line caps what a DWORD
        // cannot hold.
        const ULONGLONG kiloHertz = end > start ? (end - start) / 1000 : 0;
        info.speedKHz = kiloHertz > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(kiloHertz);
    }
    info.family = static_cast<int>((signature >> 8) & 0xF);
    // Family 15 means that the extended family field counts too. It is placed above the base
    // digit: 0 keeps 15, and 1 gives 1 * 16 + 15 = 31, printed in hex as 1f.
    if (info.family == 15)
        info.family = static_cast<int>((signature >> 20) & 0xFF) * 16 + 15;
    info.model = static_cast<int>((signature >> 4) & 0xF);
    info.stepping = static_cast<int>(signature & 0xF);
    GetCpuName(info.family, info.model, info.vendor, info.name, sizeof info.name);
    return true;
}

// Follows a chain of registry keys: the service's "Enum" entry names the device instance, the
// instance names its class and driver keys, and these give the class name and driver details. The
// record is zeroed first, so a field that is not found reads as empty.
bool ReadServiceDevice(DeviceInfo& info, HKEY service, int index)
{
    std::memset(&info, 0, sizeof info);
    HKEY enumKey = nullptr;
    if (!OpenRead(service, "Enum", enumKey))
        return false;
    char instance[DeviceInfo::kTextSize];
    char number[16];
    std::snprintf(number, sizeof number, "%d", index);
    ReadText(enumKey, number, instance);
    // Asked separately because ReadText gives the same empty text for a missing value and an
    // unsuitable one. Only when the value is missing is the number taken as the index of a subkey,
    // whose "HardWareKey" names the instance.
    if (!HasValue(enumKey, number)) {
        char name[MAX_PATH];
        DWORD nameSize = sizeof name;
        HKEY device = nullptr;
        const bool found
            = RegEnumKeyExA(enumKey, static_cast<DWORD>(index), name, &nameSize, nullptr, nullptr, nullptr, nullptr)
                == ERROR_SUCCESS
            && OpenRead(enumKey, name, device);
        if (!found) {
            RegCloseKey(enumKey);
            return false;
        }
        const bool hasKey = HasValue(device, "HardWareKey");
        ReadText(device, "HardWareKey", instance);
        RegCloseKey(device);
        if (!hasKey) {
            RegCloseKey(enumKey);
            return false;
        }
    }
    RegCloseKey(enumKey);

    HKEY devices = nullptr;
    // Two places can hold the device instances; the second is tried only when the first does not
    // open.
    if (!OpenRead(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Enum", devices)
        && !OpenRead(HKEY_LOCAL_MACHINE, "Enum", devices))
        return false;
    HKEY instanceKey = nullptr;
    const bool opened = OpenRead(devices, instance, instanceKey);
    RegCloseKey(devices);
    if (!opened)
        return false;
    auto& t = info.text;
    ReadText(instanceKey, "ClassGUID", t[DeviceInfo::kClassGuid]);
    ReadText(instanceKey, "DeviceDesc", t[DeviceInfo::kDeviceDesc]);
    ReadText(instanceKey, "Driver", t[DeviceInfo::kDriverKey]);
    ReadText(instanceKey, "Mfg", t[DeviceInfo::kMaker]);
    ReadText(instanceKey, "Service", t[DeviceInfo::kService]);
    ReadText(instanceKey, "FriendlyName", t[DeviceInfo::kFriendlyName]);
    RegCloseKey(instanceKey);

    HKEY classes = nullptr;
    if (OpenRead(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Class", classes)
        || OpenRead(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Services\\Class", classes)) {
        HKEY key = nullptr;
        if (t[DeviceInfo::kClassGuid][0] && OpenRead(classes, t[DeviceInfo::kClassGuid], key)) {
            // A null value name reads the key's default value, which holds the class name.
            ReadText(key, nullptr, t[DeviceInfo::kClassName]);
            RegCloseKey(key);
        }
        // The driver key is a path relative to the same class root. Like the class key it is
        // optional, and the device still counts as read when either is missing.
        if (t[DeviceInfo::kDriverKey][0] && OpenRead(classes, t[DeviceInfo::kDriverKey], key)) {
            ReadText(key, "DeviceDesc", t[DeviceInfo::kDriverDesc]);
            ReadText(key, "DriverDate", t[DeviceInfo::kDriverDate]);
            ReadText(key, "DriverVersion", t[DeviceInfo::kDriverVersion]);
            ReadText(key, "InfPath", t[DeviceInfo::kInfPath]);
            ReadText(key, "ProviderName", t[DeviceInfo::kProviderName]);
            RegCloseKey(key);
        }
        RegCloseKey(classes);
    }
    return true;
}

std::string BuildSystemReport(ISystemProbes& probes)
{
    std::string report = "Vornland9 System Check\r\n\r\n";

    std::string text;
    GetWindowsVersionText(probes, text);
    report += text + "\r\n";

    MEMORYSTATUS memory {};
    memory.dwLength = sizeof memory;
    probes.GetMemoryStatus(memory);
    // Shifting by 20 turns bytes into whole megabytes and drops the rest: 268,435,455 bytes print
    // as 255M.
    AppendFormat(report, "Memory : %ldM\r\n", static_cast<long>(memory.dwTotalPhys >> 20));

    SYSTEM_INFO system {};
    probes.GetProcessorInfo(system);
    report += "CPU : ";
    report += ProcessorTypeName(system.dwProcessorType);
    report += "\r\n";

    CpuInfo cpu;
    // Without CPUID the vendor, feature and speed lines are left out and the processor type above
    // stands alone.
    if (ReadCpuInfo(probes, cpu)) {
        text = cpu.vendor;
        text += "\r\n";
        text += cpu.name;
        text += "\r\n";
        if (cpu.features & kCpuMMX)
            text += "MMX available\r\n";
        if (cpu.features & kCpuSSE)
            text += "SSE available\r\n";
        if (cpu.features & kCpuSSE2)
            text += "SSE2 available\r\n";
        if (cpu.features & kCpu3DNow)
            text += "3DNOW available\r\n";
        AppendFormat(text, "family %02x model %x stepping %x \r\n", cpu.family, cpu.model, cpu.stepping);
        // The remainder is padded to three digits so that the decimals keep their place: 1,400,005
        // kHz prints as 1400.005 MHz.
        AppendFormat(
            text, "%d.%03d MHz \r\n", static_cast<int>(cpu.speedKHz / 1000), static_cast<int>(cpu.speedKHz % 1000));
        text += "\r\n";
        report += text;
    }

    text = "DisplaySettings\r\n";
    DEVMODE current {};
    current.dmSize = sizeof current;
    const bool haveCurrent = probes.GetDisplayMode(ENUM_CURRENT_SETTINGS, current) != FALSE;
    for (DWORD n = 0;; ++n) {
        // A fresh record for each number, with its size set, as the display call requires; the
        // first number that is refused ends the list.
        DEVMODE mode {};
        mode.dmSize = sizeof mode;
        if (!probes.GetDisplayMode(n, mode))
            break;
        // Only width, height and depth are compared, so modes that differ in refresh rate alone
        // are all marked as current.
        const bool isCurrent = haveCurrent && mode.dmPelsWidth == current.dmPelsWidth
            && mode.dmPelsHeight == current.dmPelsHeight && mode.dmBitsPerPel == current.dmBitsPerPel;
        AppendFormat(text, isCurrent ? "=>  %4d" : "    %4d", static_cast<int>(mode.dmPelsWidth));
        text += '\x81';
        text += '\x7E';
        AppendFormat(text, "%4d", static_cast<int>(mode.dmPelsHeight));
        text += ColourName(mode.dmBitsPerPel);
        text += "\r\n";
    }
    text += "\r\n";
    report += text;

    static constexpr const char* kModules[] = {
        "KERNEL32.DLL", "SHELL32.DLL", "COMCTL32.DLL", "DDRAW.DLL", "D3D8.DLL", "D3D9.DLL", "DSOUND.DLL", "RUDALW.DLL"};
    for (const char* module : kModules) {
        GetFileVersionText(probes, text, module);
        report += text + "\r\n";
    }
    // Handled apart from the list because a blank line follows it to close the section.
    GetFileVersionText(probes, text, "RDVDDSND.DLL");
    report += text + "\r\n\r\n";

    report += "registry infomation \r\n";
    AppendDevices(report);
    return report;
}

bool SystemReport()
{
    return SystemReport(GetMachineProbes());
}

bool SystemReport(ISystemProbes& probes)
{
    char path[kPathBufferSize];
    // The path is settled before anything is probed, so a failure here does not cost the wait for
    // the processor speed.
    if (!GetSupportPath(kSystemReportFileName, path, sizeof path))
        return false;
    const std::string report = BuildSystemReport(probes);
    return WriteFileAtomically(StorePosixPath(path), report.data(), report.size());
}
