// What the machine tells about itself: the answers the system report is made of.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/Backend.h"
#include "platform/win32/SystemInfo.h"

namespace {

// A backend with fixed answers that opens nothing. The test rests on GetDisplayMode, which offers
// modes 0 and 1 and, at -1, the current one; the other overrides are there to fill the interface.
class CModesBackend : public IWindowBackend {
public:
    bool OpenWindow(const char*, int, int, int, int, bool) override { return true; }
    void CloseWindow() override { }
    void ShowWindow(bool) override { }
    void SetTitle(const char*) override { }
    POINT GetClientOrigin() override { return {0, 0}; }
    RECT GetDesktopRect() override { return {0, 0, 1024, 768}; }
    void PollEvents(std::vector<BackendEvent>&) override { }
    void WaitEvents(DWORD) override { }
    void SetMouseCapture(bool) override { }
    void Present(const WORD*, int, int, int) override { }
    bool GetDisplayMode(int index, int& width, int& height, int& bits) override
    {
        if (index < -1 || index > 1)
            return false;
        // Mode 0 is 800 x 600 at 16 bits; -1 and 1 share 1024 x 768 at 32 bits, so the checks can
        // tell index 0 from the current mode.
        width = index == 0 ? 800 : 1024;
        height = index == 0 ? 600 : 768;
        bits = index == 0 ? 16 : 32;
        return true;
    }
};

} // namespace

TEST(SystemInfo, LinuxAnswersWhatItHasAndRefusesTheWindowsOnlyProbes)
{
    MEMORYSTATUS memory {};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    // 16 << 20 is 16777216 bytes, 16 MiB, a floor for a real machine.
    EXPECT_GT(memory.dwTotalPhys, 16ull << 20);
    EXPECT_EQ(memory.dwLength, sizeof memory);

    char name[256];
    GetSystemNameText(name, sizeof name);
    EXPECT_EQ(std::strncmp(name, "Linux ", 6), 0) << name;

    OSVERSIONINFOEXA version {};
    version.dwOSVersionInfoSize = kOsVersionInfoExSize;
    EXPECT_FALSE(GetVersionExA(&version));
    // Starts at 7 so that the 0 checked below proves the call wrote to it.
    DWORD handle = 7;
    EXPECT_EQ(GetFileVersionInfoSizeA("KERNEL32.DLL", &handle), 0u);
    EXPECT_EQ(handle, 0u);

    if (HasCpuidInstruction()) {
        DWORD r[4];
        ReadCpuid(0, r);
        EXPECT_GE(r[0], 1u) << "the highest basic function";
        SYSTEM_INFO info {};
        GetSystemInfo(&info);
        EXPECT_EQ(info.dwProcessorType, PROCESSOR_INTEL_PENTIUM);
        EXPECT_NE(ReadTimeStampCounter(), 0u);
    }
}

TEST(SystemInfo, DisplayModesComeFromTheBackend)
{
    DEVMODE mode {};
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) << "no display without a backend";

    CModesBackend backend;
    // The backend lives on this test's stack, so the earlier one has to be put back before it goes
    // out of scope.
    IWindowBackend* previous = SetWindowBackend(&backend);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1024u);
    EXPECT_EQ(mode.dmBitsPerPel, 32u);
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
    EXPECT_EQ(mode.dmPelsHeight, 600u);
    EXPECT_EQ(mode.dmBitsPerPel, 16u);
    EXPECT_TRUE(EnumDisplaySettingsA(nullptr, 1, &mode));
    // Index 2 is past the last mode, and this failure is how a caller listing modes knows where to
    // stop.
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 2, &mode));
    SetWindowBackend(previous);
}
