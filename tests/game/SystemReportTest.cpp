// The system report: every section from canned machine answers, byte for
// byte, and the report's failure texts and device lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/app/SystemReport.h"
#include "platform/win32/Registry.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"

namespace {

// Builds the system report from a described machine instead of the real one and compares the text
// exactly. CannedProbes answers each probe from public fields, which a test fills in before it
// asks for a report. SystemReport writes the report to a file below the scoped home,
// BuildSystemReport returns the same kind of text as a string, and the CPU, Windows and module
// texts are also tested through their own functions. The device lines don't come from the probes:
// that test writes the registry keys first and then reads the end of the report.
struct Mode {
    DWORD width, height, bits;
};

// A machine described by the test.
class CannedProbes : public ISystemProbes {
public:
    // The size the caller filled in tells which record it wants, and each kind can be refused
    // separately. By default both are refused, and the report then shows the system name in place
    // of a Windows version.
    BOOL GetVersion(OSVERSIONINFOEXA& info) override
    {
        const bool extended = info.dwOSVersionInfoSize == kOsVersionInfoExSize;
        if (extended ? !hasExtendedVersion : !hasBasicVersion)
            return FALSE;
        // The assignment overwrites the whole record, including the size, which is 0 in the canned
        // version. The caller's size is therefore saved and put back.
        const DWORD size = info.dwOSVersionInfoSize;
        info = version;
        info.dwOSVersionInfoSize = size;
        return TRUE;
    }
    std::string GetSystemName() override { return systemName; }
    void GetMemoryStatus(MEMORYSTATUS& status) override { status.dwTotalPhys = totalMemory; }
    void GetProcessorInfo(SYSTEM_INFO& info) override { info.dwProcessorType = processorType; }
    BOOL HasCpuid() override { return hasCpuid; }
    void Cpuid(DWORD function, DWORD registers[4]) override
    {
        // A function without an entry answers four zeros, so no feature is reported for it. An
        // entry must hold four values, in the order EAX, EBX, ECX, EDX, because all four are read.
        const auto it = cpuid.find(function);
        for (int i = 0; i < 4; ++i)
            registers[i] = it == cpuid.end() ? 0 : it->second[i];
    }
    ULONGLONG ReadTimeStamp() override { return timeStamp; }
    void Sleep(DWORD milliseconds) override
    {
        slept += milliseconds;
        // No real time passes: sleeping moves the time stamp on by the ticks the machine would
        // have made. Multiplying before dividing keeps the fraction: 1266123456 ticks a second
        // over 1000 ms give exactly 1266123456.
        timeStamp += ticksPerSecond * milliseconds / 1000;
    }
    BOOL GetDisplayMode(DWORD n, DEVMODE& mode) override
    {
        Mode m;
        // The current-settings request is a special number far above any index, so it is tested
        // before the range check, which would refuse it.
        if (n == ENUM_CURRENT_SETTINGS)
            m = current;
        else if (n < modes.size())
            m = modes[n];
        else
            return FALSE;
        mode.dmPelsWidth = m.width;
        mode.dmPelsHeight = m.height;
        mode.dmBitsPerPel = m.bits;
        return TRUE;
    }
    // The name must match the key exactly, case included. 64 merely has to be nonzero and hold a
    // VS_FIXEDFILEINFO, which takes 52 bytes.
    DWORD GetFileVersionInfoSize(LPCSTR module) override { return versions.count(module) ? 64 : 0; }
    BOOL GetFileVersionInfo(LPCSTR module, DWORD, void* data) override
    {
        // Indexing the map would add a zeroed entry for an unknown module, and the size probe
        // would then find it. The size is therefore to be asked first, and a size of 0 should end
        // the query.
        std::memcpy(data, &versions[module], sizeof(VS_FIXEDFILEINFO));
        return TRUE;
    }
    // The block is the fixed record itself, not a real version resource, so the pointer is simply
    // handed back.
    BOOL QueryFixedFileInfo(const void* block, VS_FIXEDFILEINFO** info, UINT* length) override
    {
        *info = static_cast<VS_FIXEDFILEINFO*>(const_cast<void*>(block));
        *length = sizeof(VS_FIXEDFILEINFO);
        return TRUE;
    }

    // Vendor in EBX, EDX, ECX order.
    void SetVendor(const char* vendor)
    {
        // EAX = 1 gives the highest basic function. The vendor must have at least 12 characters,
        // as three groups of four are copied: "GenuineIntel" puts "Genu" in EBX, "ineI" in EDX and
        // "ntel" in ECX.
        DWORD r[4] = {1, 0, 0, 0};
        std::memcpy(&r[1], vendor, 4);
        std::memcpy(&r[3], vendor + 4, 4);
        std::memcpy(&r[2], vendor + 8, 4);
        cpuid[0] = {r[0], r[1], r[2], r[3]};
    }

    bool hasExtendedVersion = false;
    bool hasBasicVersion = false;
    OSVERSIONINFOEXA version {};
    std::string systemName = "Linux 6.1.0 #1 SMP x86_64";
    // 512 shifted by 20 bits is 536870912 bytes, which the report prints as 512M.
    ULONGLONG totalMemory = 512ull << 20;
    DWORD processorType = PROCESSOR_INTEL_PENTIUM;
    bool hasCpuid = true;
    std::map<DWORD, std::vector<DWORD>> cpuid;
    ULONGLONG timeStamp = 5000;
    // At 0 the counter stands still even while sleeping; a test of the speed sets it.
    ULONGLONG ticksPerSecond = 0;
    DWORD slept = 0;
    // Matches one entry of the golden test's mode list in width, height and depth, and that line
    // gets the "=>" mark.
    Mode current {1024, 768, 16};
    std::vector<Mode> modes;
    std::map<std::string, VS_FIXEDFILEINFO> versions;
};

// The Support folder of the test's home.
std::string ReportPath(const ScopedHome& home)
{
    return home.Documents() + "/Ruda/Vorn TC/Support/vornuser.txt";
}

class SystemReportTest : public ::testing::Test {
protected:
    ScopedHome m_home;
    ScopedConfigHome m_config;
};

} // namespace

TEST_F(SystemReportTest, CannedMachineGivesTheGoldenReport)
{
    CannedProbes probes;
    probes.SetVendor("GenuineIntel");
    // Family 15 with extended family 0, model 2, stepping 9; MMX, SSE, SSE2 but
    // no time-stamp counter.
    probes.cpuid[1] = {0x00000F29, 0, 0, (1u << 23) | (1u << 25) | (1u << 26)};
    // The answer gives the highest extended function, 0x80000004, so function 0x80000001 may be
    // asked too. Bit 31 of its EDX yields the 3DNOW line.
    probes.cpuid[0x80000000u] = {0x80000004u, 0, 0, 0};
    probes.cpuid[0x80000001u] = {0, 0, 0, 1u << 31};
    // The depths cover each ending of a mode line: 8 gives "256 Color", 16 "High Color", 32 "True
    // Color(32bit)", and 15 has no name, so its line ends after the height.
    probes.modes = {{640, 480, 8}, {800, 600, 16}, {1024, 768, 16}, {1280, 1024, 32}, {320, 200, 15}};
    VS_FIXEDFILEINFO kernel {};
    // Each half packs two 16-bit numbers, the higher one first: 5 and 1, then 2600 and 1106, read
    // back as 5.1.2600.1106. The other modules have no entry and so get the empty-size text.
    kernel.dwFileVersionMS = (5u << 16) | 1;
    kernel.dwFileVersionLS = (2600u << 16) | 1106;
    probes.versions["KERNEL32.DLL"] = kernel;

    ASSERT_TRUE(SystemReport(probes));
    // The text is compared byte for byte, CRLF line ends included. The 1280 line is split into two
    // literals because a hex escape takes in every hex digit after it: "\x7E1024" would be read as
    // one oversized escape. The other lines have a space there.
    const std::string expected = "Vornland9 System Check\r\n"
                                 "\r\n"
                                 "Linux 6.1.0 #1 SMP x86_64\r\n"
                                 "Memory : 512M\r\n"
                                 "CPU : Pentium\r\n"
                                 "GenuineIntel\r\n"
                                 "INTEL Pentium-4\r\n"
                                 "MMX available\r\n"
                                 "SSE available\r\n"
                                 "SSE2 available\r\n"
                                 "3DNOW available\r\n"
                                 "family 0f model 2 stepping 9 \r\n"
                                 "0.000 MHz \r\n"
                                 "\r\n"
                                 "DisplaySettings\r\n"
                                 "     640\x81\x7E 480 256 Color\r\n"
                                 "     800\x81\x7E 600 High Color\r\n"
                                 "=>  1024\x81\x7E 768 High Color\r\n"
                                 "    1280\x81\x7E"
                                 "1024 True Color(32bit)\r\n"
                                 "     320\x81\x7E 200\r\n"
                                 "\r\n"
                                 " KERNEL32.DLL : Version 5.1.2600.1106\r\n"
                                 " SHELL32.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " COMCTL32.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " DDRAW.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " D3D8.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " D3D9.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " DSOUND.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " RUDALW.DLL : FileVersionInfoSize is Empty.\r\n"
                                 " RDVDDSND.DLL : FileVersionInfoSize is Empty.\r\n"
                                 "\r\n"
                                 "registry infomation \r\n";
    EXPECT_EQ(TempDir::ReadText(ReportPath(m_home)), expected);
    // Bit 4 of EDX was left out above, so the speed stays at 0.000 and the measuring sleep is
    // never called.
    EXPECT_EQ(probes.slept, 0u) << "no time-stamp counter: no speed measurement";
}

TEST_F(SystemReportTest, SpeedIsMeasuredOverOneSecondAndNoCpuidLeavesTheDetailOut)
{
    CannedProbes probes;
    probes.SetVendor("AuthenticAMD");
    // 0x652 reads as family 6, model 5, stepping 2. Bit 4 of EDX announces the time-stamp counter,
    // which switches the measurement on.
    probes.cpuid[1] = {0x00000652, 0, 0, 1u << 4};
    probes.ticksPerSecond = 1266'123'456;
    std::string report = BuildSystemReport(probes);
    EXPECT_NE(report.find("AuthenticAMD\r\nAMD ATHLON\r\nfamily 06 model 5 stepping 2 \r\n1266.123 MHz \r\n\r\n"),
        std::string::npos)
        << report;
    // The measurement sleeps for exactly 1000 ms in total, so the ticks counted are the ticks per
    // second: 1266123456 / 1000000 prints as 1266.123.
    EXPECT_EQ(probes.slept, 1000u);

    probes.hasCpuid = false;
    report = BuildSystemReport(probes);
    // Without CPUID, the display section follows the processor line directly; the vendor, the
    // family, the speed and the blank line after them all drop out.
    EXPECT_NE(report.find("CPU : Pentium\r\nDisplaySettings\r\n"), std::string::npos) << report;
}

TEST_F(SystemReportTest, CpuNamesFollowVendorFamilyAndModel)
{
    // Several rows sit next to a known one: family 15 is named for model 2 but not for 3, and
    // family 6 for model 10 but not for 9. An unlisted pair gives "Unknown" instead of the nearest
    // name, and the same numbers under another vendor don't inherit a name.
    struct Case {
        const char* vendor;
        int family, model;
        const char* name;
    } cases[] = {
        {"GenuineIntel", 15, 2, "INTEL Pentium-4"},
        {"GenuineIntel", 15, 3, "Unknown"},
        {"AuthenticAMD", 15, 1, "Unknown"},
        {"GenuineIntel", 6, 10, "INTEL Pentium-III"},
        {"GenuineIntel", 6, 9, "Unknown"},
        {"GenuineIntel", 4, 6, "Unknown"},
        {"AuthenticAMD", 5, 4, "Unknown"},
        {"AuthenticAMD", 5, 9, "AMD K6-3"},
        {"CyrixInstead", 143, 7, "Cyrix"},
        {"CentaurHaul", 6, 1, "Unknown"},
    };
    for (const Case& c : cases) {
        char name[32];
        // Zeroed and one byte longer than the 12 copied, so the vendor always ends in a null,
        // whether it fills all 12 characters or, like "CentaurHaul", only 11.
        char vendor[13] = {};
        std::strncpy(vendor, c.vendor, 12);
        GetCpuName(c.family, c.model, vendor, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.vendor << " " << c.family << " " << c.model;
    }
}

TEST_F(SystemReportTest, WindowsVersionRecordsGiveTheirLines)
{
    // For the Windows 98 row only the low word of the build counts: 0x0B30 is 2864, while the high
    // word repeats the version 4.10. An empty service pack leaves its two surrounding spaces in
    // the NT lines. An unnamed NT version still prints its numbers, but an unknown platform gives
    // an empty text.
    struct Case {
        DWORD platform, major, minor, build;
        WORD suite;
        BYTE product;
        const char* servicePack;
        bool basicOnly;
        const char* text;
    } cases[] = {
        {VER_PLATFORM_WIN32s, 3, 11, 0, 0, 0, "", false, "Microsoft Win32s"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x040A0B30, 0, 0, "", false, "Microsoft Windows 98 4.10 (Build 2864)"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1111, 0, 0, "", false, "Microsoft Windows 95 4.0 OSR2/2.1(Build 1111)"},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1000, 0, 0, "", false, "Microsoft Windows 95 xxx 4.0 (Build 1000)"},
        {VER_PLATFORM_WIN32_WINDOWS, 5, 2, 7, 0, 0, "", false, "Microsoft Windows 9x(?) 5.2 (Build 7)"},
        {VER_PLATFORM_WIN32_NT, 5, 1, 2600, 0x0200, 1, "Service Pack 2", false,
            "Microsoft Windows XP Home Edition   5.1 Service Pack 2 (Build 2600)"},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, 0x0002, 3, "", false,
            "Microsoft Windows 2000 Advanced Server Server  5.0  (Build 2195)"},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, 0x0002, 3, "Service Pack 6", true,
            "Microsoft Windows NT 4.0  4.0 Service Pack 6 (Build 1381)"},
        {VER_PLATFORM_WIN32_NT, 6, 0, 6000, 0, 1, "", false, "  6.0  (Build 6000)"},
        {7, 1, 0, 0, 0, 0, "", false, ""},
    };
    for (const Case& c : cases) {
        CannedProbes probes;
        probes.hasBasicVersion = true;
        // The basic record is always there, so refusing the extended one shows the fallback. The
        // NT 4.0 row carries the same suite and product as the 2000 row, yet its text names no
        // server edition, as those fields come only with the extended record.
        probes.hasExtendedVersion = !c.basicOnly;
        probes.version.dwPlatformId = c.platform;
        probes.version.dwMajorVersion = c.major;
        probes.version.dwMinorVersion = c.minor;
        probes.version.dwBuildNumber = c.build;
        probes.version.wSuiteMask = c.suite;
        probes.version.wProductType = c.product;
        // The canned version starts zeroed and one byte less than the field is copied, so the text
        // stays terminated.
        std::strncpy(probes.version.szCSDVersion, c.servicePack, sizeof probes.version.szCSDVersion - 1);
        std::string text;
        GetWindowsVersionText(probes, text);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(SystemReportTest, ModuleVersionFailuresHaveTheirTexts)
{
    // Replaces the three version probes with plain answers, so that each step of the query can
    // fail on its own.
    struct Probes : CannedProbes {
        DWORD GetFileVersionInfoSize(LPCSTR) override { return size; }
        BOOL GetFileVersionInfo(LPCSTR, DWORD, void*) override { return infoOk; }
        BOOL QueryFixedFileInfo(const void* block, VS_FIXEDFILEINFO** info, UINT* length) override
        {
            *info = static_cast<VS_FIXEDFILEINFO*>(const_cast<void*>(block));
            *length = queryLength;
            return queryOk;
        }
        DWORD size = 64;
        BOOL infoOk = TRUE;
        BOOL queryOk = TRUE;
        // Stays 0 in every case. The failed query is still reported as a failure, so the result is
        // looked at before the length.
        UINT queryLength = 0;
    };
    // Each of the first three rows breaks one step in the order of the calls: size, reading,
    // query. In the last row all of them succeed and only the zero length is left to report.
    struct Case {
        DWORD size;
        BOOL info, query;
        const char* text;
    } cases[] = {
        {0, TRUE, TRUE, " X.DLL : FileVersionInfoSize is Empty."},
        {64, FALSE, TRUE, " X.DLL : GetFileVersionInfo Failed."},
        {64, TRUE, FALSE, " X.DLL : VerQueryValue Failed."},
        {64, TRUE, TRUE, " X.DLL : VerQueryValue InfoSize is Empty."},
    };
    for (const Case& c : cases) {
        Probes probes;
        probes.size = c.size;
        probes.infoOk = c.info;
        probes.queryOk = c.query;
        std::string text;
        GetFileVersionText(probes, text, "X.DLL");
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(SystemReportTest, DevicesListedInTheRegistryGiveOneLineEach)
{
    // An ASSERT inside a lambda leaves only the lambda, so after a failed key the test goes on and
    // records the failure. The stored length includes the closing null.
    auto set = [](const char* path, const char* name, const char* text) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        RegSetValueExA(
            key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
        RegCloseKey(key);
    };
    auto setCount = [](const char* path, DWORD count) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
        // The count is a DWORD value of four bytes, so it can't go through the text helper above.
        RegSetValueExA(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), 4);
        RegCloseKey(key);
    };
    // A service of a group whose two devices are named by number, one with a maker.
    set("SYSTEM\\CurrentControlSet\\Services\\snd", "Group", "Audio");
    // The count says how many numbered values to read: 2 means the values "0" and "1", each
    // holding the path of a device below the Enum key.
    setCount("SYSTEM\\CurrentControlSet\\Services\\snd\\Enum", 2);
    set("SYSTEM\\CurrentControlSet\\Services\\snd\\Enum", "0", "PCI\\AUDIO\\1");
    set("SYSTEM\\CurrentControlSet\\Services\\snd\\Enum", "1", "PCI\\AUDIO\\2");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\1", "ClassGUID", "{4d36e96c}");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\1", "DeviceDesc", "Wave Device");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\1", "Driver", "{4d36e96c}\\0000");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\1", "Service", "snd");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\1", "FriendlyName", "Speakers");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\2", "DeviceDesc", "Line In");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\AUDIO\\2", "Mfg", "Maker");
    set("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e96c}\\0000", "DriverDate", "1-2-2003");
    set("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e96c}\\0000", "DriverVersion", "5.1");
    set("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e96c}\\0000", "ProviderName", "Vendor");
    // A service without devices, and one whose device key does not exist.
    set("SYSTEM\\CurrentControlSet\\Services\\idle", "Start", "3");
    set("SYSTEM\\CurrentControlSet\\Services\\gone", "Group", "Base");
    set("SYSTEM\\CurrentControlSet\\Services\\gone\\Enum", "0", "PCI\\NONE");
    // The count promises a device, but its path has no key below Enum, so the service adds no line
    // to the report.
    setCount("SYSTEM\\CurrentControlSet\\Services\\gone\\Enum", 1);
    // A service without a group counts the device keys below "Enum", each
    // naming its instance by "HardWareKey".
    set("SYSTEM\\CurrentControlSet\\Services\\net\\Enum\\0000", "HardWareKey", "PCI\\NET\\1");
    set("SYSTEM\\CurrentControlSet\\Enum\\PCI\\NET\\1", "DeviceDesc", "Network");

    CannedProbes probes;
    probes.hasCpuid = false;
    const std::string report = BuildSystemReport(probes);
    // Cut from the heading to the end of the report, so the comparison also catches any extra line
    // after the devices.
    const std::string devices = report.substr(report.find("registry infomation \r\n"));
    // The first device is complete: its Driver value leads to the class key that holds the
    // provider, date and version. The second has no Driver or Service value, so those places stay
    // blank, and its maker closes the line. The third comes from the service without a group. The
    // idle service and the one with the missing device key leave nothing.
    EXPECT_EQ(devices,
        "registry infomation \r\n"
        ":snd\x81\x46Wave Device: Speakers: Vendor :Date 1-2-2003 Ver 5.1\r\n"
        ":\x81\x46Line In: :  :Date  Ver : Maker\r\n"
        ":\x81\x46Network: :  :Date  Ver \r\n");
}

TEST_F(SystemReportTest, AnUnwritableSupportFolderAnswersFalseAndWritesNothing)
{
    // The Support folder's place is taken by a file.
    std::filesystem::create_directories(m_home.Documents() + "/Ruda/Vorn TC");
    // With a plain file under that name the folder can't be created, nor a report opened below it.
    // This holds whatever rights the test runs with, unlike a folder made read-only.
    TempDir::WriteText(m_home.Documents() + "/Ruda/Vorn TC/Support", "not a folder");
    CannedProbes probes;
    // The failure comes back as the return value, not as an exception, and no report is left at
    // the path.
    EXPECT_FALSE(SystemReport(probes));
    EXPECT_FALSE(std::filesystem::exists(ReportPath(m_home)));
}
