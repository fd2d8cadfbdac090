/*
 * Exercises the registry calls over a settings file kept in a temporary folder. Values are written
 * through keys, the file is loaded again with ReloadRegistryFile, and the values are read back, so
 * that what is compared has been through the file. Other tests put a damaged file, a folder or a
 * path that cannot be made in its place, and check both the return code and the message on stderr.
 * Keys are handles that the caller closes, and the tests reload after changing the file or its
 * path from outside.
 */
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/TempDir.h"

namespace {

// Opens the key, making it if need be, and leaves it to the caller to close. The check is an
// EXPECT because an ASSERT cannot leave a function that returns a value, so after a failure the
// caller still gets a key back.
HKEY Create(const char* path)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// A missing value leaves the 0 set here, which looks the same as a stored 0; a caller that must
// tell them apart passes rc.
DWORD QueryDword(HKEY key, const char* name, LONG* rc = nullptr)
{
    DWORD value = 0, size = sizeof value, type = 0;
    LONG r = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (rc)
        *rc = r;
    return value;
}

}  // namespace

TEST(Registry, ValuesSurviveAReload)
{
    ScopedConfigHome home;
    HKEY key = Create("software\\RUDA\\Vorn TC\\Configs");
    DWORD speed = 3;
    ASSERT_EQ(RegSetValueExA(key, "MessageSpeed", 0, REG_DWORD, reinterpret_cast<BYTE*>(&speed), 4), ERROR_SUCCESS);
    // A Big5 text whose second byte is 0x5C, a line feed and a backslash must all come back byte for byte.
    const char text[] = "C:\\\xB3\x5C\n";
    // sizeof counts the closing null, so 7 bytes are stored: C, colon, backslash, 0xB3, 0x5C, line
    // feed and null.
    ASSERT_EQ(RegSetValueExA(key, "InstallInfo", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    const BYTE blob[] = {0, 1, 0xFF, 0x80};
    ASSERT_EQ(RegSetValueExA(key, "FlagData", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    RegCloseKey(key);

    ReloadRegistryFile();
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\ruda\\vorn tc\\configs", 0, KEY_READ, &key), ERROR_SUCCESS)
        << "key paths compare without case";
    EXPECT_EQ(QueryDword(key, "messagespeed"), 3u);

    DWORD size = 0, type = 0;
    // A null data pointer only asks for the size, which comes back in size and then serves as the
    // buffer size of the full read below.
    ASSERT_EQ(RegQueryValueExA(key, "InstallInfo", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof text);
    char back[64] = {};
    // Too small a buffer gives ERROR_MORE_DATA and overwrites small with the 7 bytes needed.
    DWORD small = 3;
    EXPECT_EQ(RegQueryValueExA(key, "InstallInfo", nullptr, &type, reinterpret_cast<BYTE*>(back), &small),
              ERROR_MORE_DATA);
    EXPECT_EQ(small, sizeof text);
    ASSERT_EQ(RegQueryValueExA(key, "InstallInfo", nullptr, &type, reinterpret_cast<BYTE*>(back), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(0, std::memcmp(back, text, sizeof text));

    BYTE blobBack[8] = {};
    size = sizeof blobBack;
    ASSERT_EQ(RegQueryValueExA(key, "FlagData", nullptr, &type, blobBack, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(0, std::memcmp(blobBack, blob, sizeof blob));

    EXPECT_EQ(RegDeleteValueA(key, "MessageSpeed"), ERROR_SUCCESS);
    LONG rc = 0;
    QueryDword(key, "MessageSpeed", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(Registry, MissingKeysAndValues)
{
    ScopedConfigHome home;
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Install", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    key = Create("software\\RUDA\\Vorn TC\\Install");
    LONG rc = 0;
    QueryDword(key, "InstallInfo", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    // A parent of a made key exists too.
    HKEY parent = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA", 0, KEY_READ, &parent), ERROR_SUCCESS);
    char name[32];
    DWORD nameSize = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(parent, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Vorn TC");
    // The call replaces nameSize with the length it wrote, so the full buffer size has to be set
    // again before the next one.
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumKeyExA(parent, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(parent);
    RegCloseKey(key);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "a handle closes once";
    EXPECT_EQ(RegQueryValueExA(key, "x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
}

TEST(Registry, GarbledOrUnreadableFileGivesDefaults)
{
    ScopedConfigHome home;
    const std::string file = home.Dir().File("registry.ini");
    TempDir::WriteText(file,
                       "[HKEY_CURRENT_USER\\software\\RUDA\\Vorn TC\\Configs]\n"
                       "GameSpeed=dword:2\n"
                       "this line means nothing\n"
                       "PlayBGM=dword:notanumber\n"
                       "[unclosed section\n"
                       "Orphan=dword:1\n"
                       "\xFF\xFE\x00garbage=hex:zz\n");
    // The capture covers both the reload and the open, so the message is caught whichever of them
    // reads the file.
    testing::internal::CaptureStderr();
    ReloadRegistryFile();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Configs", 0, KEY_READ, &key), ERROR_SUCCESS);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("garbled"), std::string::npos) << err;
    EXPECT_EQ(QueryDword(key, "GameSpeed"), 2u) << "good lines are kept";
    LONG rc = 0;
    // A number that does not parse drops its own line and leaves no value behind, not a 0.
    QueryDword(key, "PlayBGM", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);

    // A file that cannot be read at all (here a folder in its place): an empty registry and a message.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::mkdir(file.c_str(), 0700), 0);
    testing::internal::CaptureStderr();
    ReloadRegistryFile();
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Configs", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
}

TEST(Registry, FileGoesWhereTheEnvironmentSays)
{
    ScopedConfigHome home;
    EXPECT_EQ(GetRegistryFilePath(), home.Dir().File("registry.ini"));
    HKEY key = Create("software\\RUDA\\VornVX Tc\\Configs");
    RegCloseKey(key);
    struct stat st;
    EXPECT_EQ(::stat(home.Dir().File("registry.ini").c_str(), &st), 0) << "a new key is written at once";
}

TEST(Registry, AWriteThatCannotReachTheFileIsReported)
{
    ScopedConfigHome home;
    // The settings folder cannot be made: a plain file stands where it should be.
    const std::string blocker = home.Dir().File("blocker");
    TempDir::WriteText(blocker, "x");
    ::setenv("VORNVX_CONFIG_HOME", (blocker + "/vornvx").c_str(), 1);
    // Follows the setenv, so that the registry no longer works from what it had for the earlier
    // path.
    ReloadRegistryFile();
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "software\\RUDA\\Vorn TC\\Configs", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_WRITE_FAULT);
    DWORD speed = 1;
    // The create above failed, so the write goes to the root key, which exists without being made;
    // it too must report that the file was not reached.
    HKEY root = HKEY_CURRENT_USER;
    EXPECT_EQ(RegSetValueExA(root, "MessageSpeed", 0, REG_DWORD, reinterpret_cast<BYTE*>(&speed), 4),
              ERROR_WRITE_FAULT);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
}
