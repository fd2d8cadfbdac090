/*
 * Checks how the documents folder is chosen: the XDG entry in the user-dirs file if it is usable,
 * then Documents under home, then home itself, and failure when home does not exist. Each test
 * sets up a ScopedHome first, because the lookup reads the environment and the disk at the time of
 * the call. The shared helper turns the result into one string, so success and failure are
 * compared in the same way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dockel/Dockel.h"
#include "tests/support/ScopedHome.h"

namespace {

std::string DocumentsFolder()
{
    char path[kDocumentsPathSize];
    std::memset(path, 'x', sizeof(path));
    if (!GetDocumentsFolderPath(path))
        return "<none:" + std::string(path) + ">";
    return path;
}

// One row describes a home directory and the folder that must be picked from it. A row whose
// makeFolder exists but whose expected value is "Documents" shows that the entry was rejected for
// its text, not because its folder was absent.
struct DockelCase {
    const char* name;
    bool withDocuments;
    const char* userDirs; // null: no user-dirs file
    const char* makeFolder; // relative to home, made before the call
    const char* expected; // relative to home ("" is home itself)
};

class DockelTest : public ::testing::TestWithParam<DockelCase> { };

// The folder and the user-dirs file must both be in place before DocumentsFolder runs, since an
// entry naming a folder that does not exist is passed over.
TEST_P(DockelTest, ChoosesTheFirstUsableFolder)
{
    const DockelCase& c = GetParam();
    ScopedHome home(c.withDocuments);
    if (c.makeFolder)
        std::filesystem::create_directories(home.Path() + "/" + c.makeFolder);
    if (c.userDirs)
        home.WriteUserDirs(c.userDirs);
    // An empty expected value is handled apart, because appending it would leave a trailing slash
    // that the returned path does not have.
    const std::string expected = *c.expected ? home.Path() + "/" + c.expected : home.Path();
    EXPECT_EQ(DocumentsFolder(), expected);
}

// "\xE4\xB8\xAD" is a three-byte UTF-8 character: read as code page 950 its
// last byte is a lead byte that would take the following separator.
INSTANTIATE_TEST_SUITE_P(Cases, DockelTest,
    ::testing::Values(
        DockelCase {"XdgRelativeToHome", true, "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", "Papers", "Papers"},
        DockelCase {
            "XdgWithEscapedQuote", true, "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "My \"Docs\"", "My \"Docs\""},
        DockelCase {"XdgLastEntryWins", true, "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_DOCUMENTS_DIR=\"$HOME/New\"\n",
            "New", "New"},
        DockelCase {"XdgFolderMissing", true, "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", nullptr, "Documents"},
        DockelCase {"XdgIsHomeMeansUnset", true, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", nullptr, "Documents"},
        DockelCase {"XdgRelativePathIgnored", true, "XDG_DOCUMENTS_DIR=\"Papers\"\n", "Papers", "Documents"},
        DockelCase {"XdgUnterminatedIgnored", true, "XDG_DOCUMENTS_DIR=\"$HOME/Papers\n", "Papers", "Documents"},
        DockelCase {"NoUserDirsFile", true, nullptr, nullptr, "Documents"},
        DockelCase {"NoDocumentsFolder", false, nullptr, nullptr, ""},
        DockelCase {
            "XdgBreaksDoubleByteScan", true, "XDG_DOCUMENTS_DIR=\"$HOME/\xE4\xB8\xAD\"\n", "\xE4\xB8\xAD", "Documents"},
        DockelCase {
            "XdgDoubleBytePairsCleanly", true, "XDG_DOCUMENTS_DIR=\"$HOME/\xA4\xA4\"\n", "\xA4\xA4", "\xA4\xA4"}),
    [](const ::testing::TestParamInfo<DockelCase>& info) { return std::string(info.param.name); });

TEST(DockelLimits, TooLongAFolderIsPassedOver)
{
    ScopedHome home(false);
    // The folder really exists and its entry is well formed, so only the length of the full path
    // can rule it out. This home has no Documents folder, so the choice falls through to home.
    const std::string deep(220, 'd');
    std::filesystem::create_directories(home.Path() + "/" + deep);
    home.WriteUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/" + deep + "\"\n");
    EXPECT_EQ(DocumentsFolder(), home.Path());
}

TEST(DockelLimits, NoUsableFolderGivesFalseAndAnEmptyPath)
{
    ScopedHome home(false);
    ::setenv("HOME", (home.Path() + "/missing").c_str(), 1);
    // HOME now names a directory that was never created, so even the last fallback is unusable.
    EXPECT_EQ(DocumentsFolder(), "<none:>");
}

} // namespace
