// The new-officer registry's rules over the registered records and the world
// persons 700..799: faces, the full registry, deleting with the relations
// mended, the birth-year shift, the previous title's file and its folder,
// export and the clamped import of a hostile officer file.
#include "startup/NewOfficerRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/display/DisplayDialogs.h"
#include "platform/dovaded/Dovaded.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Window.h"
#include "tests/support/PersonFixtures.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/TempDir.h"
#include "tests/world/StoreFakes.h"
#include "world/lists/PersonList.h"
#include "world/records/ByteCursor.h"
#include "world/records/TourokuPersonData.h"
#include "world/store/PersonTable.h"
#include "world/store/RegisteredPersonTable.h"
#include "world/store/SideFiles.h"
#include "world/store/StoreFileIo.h"
#include "world/store/WorldStore.h"

namespace {

// The narrations the operations show.
class CNarrations : public IDisplayDialogs {
public:
    // Installing itself on construction and putting the earlier dialogs back on destruction ties
    // the replacement to the object's lifetime, so the operations of one test cannot reach the
    // recorder of another.
    CNarrations()
        : m_previous(SetDisplayDialogs(this))
    {
    }
    ~CNarrations() override { SetDisplayDialogs(m_previous); }
    int RunNarration(LPCSTR text, int, int) override
    {
        // A null text is kept as an empty string, because building a std::string from a null
        // pointer is undefined.
        texts.push_back(text ? text : "");
        return 0;
    }
    int RunStillNarration(int, int, LPCSTR, int, int) override { return 0; }
    int RunOfficerMessage(CPersonData*, LPCSTR, int, int, int) override { return 0; }
    int RunSpeechByName(LPCSTR, int, LPCSTR, int, int, LPCSTR) override { return 0; }
    // The answer comes at once, so an operation that asks a question goes on as if it were agreed
    // to instead of waiting for a click.
    int RunMessageBox(LPCSTR, int, const LPCSTR*, int) override { return IDOK; }
    int RunBlackBackMessage(LPCSTR, int, BOOL) override { return 0; }
    std::vector<std::string> texts;

private:
    IDisplayDialogs* m_previous;
};

// A temporary file as the game spells paths: a drive and backslashes.
std::string WindowsPathOf(const std::string& posix)
{
    // "/tmp/a/x.R7P" becomes "C:\tmp\a\x.R7P". The drive is put in front first and then the
    // slashes are turned, so the path has no forward slash left.
    std::string path = "C:" + posix;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The check SetUp installs. With it an imported face outside the new officers' own range counts as
// missing and is replaced, as in the row that turns 300 into 686.
bool NoFaceHeld(int)
{
    return false;
}

// The opposite answer, for the rows where a face outside the new officers' range is to stay.
bool FaceHeld(int)
{
    return true;
}

class NewOfficerRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registry is global, so it is emptied before each test and its empty records are then
        // placed in the world. An officer left from an earlier test would otherwise change the
        // counts and free slots here.
        ResetRegisteredPersons();
        PlaceRegisteredPersons();
        SetFaceHeldCheck(&NoFaceHeld);
    }
    void TearDown() override
    {
        // The face check and the biography store outlive the fixture as the records do, so they
        // are put back as well.
        SetFaceHeldCheck(nullptr);
        ResetRegisteredPersons();
        GetBiographyStore().Reset();
    }

    // Registered officer of slot i in use (record and world person), born in the year.
    static CPersonData* Officer(int slot, int birth = 180, int parentSlot = -1)
    {
        // The record is filled first and copied to the world at the end. A test that changes the
        // record afterwards has to copy it again before the world person shows the change.
        CTourokuPersonData* r = GetRegisteredPersonByIndex(slot);
        r->SetStatusValue(kPersonStandby);
        r->SetFamilyName("甲");
        r->SetGivenName("乙");
        r->SetBirthYear(birth);
        // A parent is given as a registry slot but stored as a person index: slot 3 becomes 703.
        // Any negative slot becomes -1, no parent.
        r->SetParentIndex(parentSlot < 0 ? -1 : kNewOfficerFirstPerson + parentSlot);
        r->CopyToWorld();
        return r->GetPersonData();
    }
    static CPersonData* World(int slot) { return GetPersonByIndex(kNewOfficerFirstPerson + slot); }

    // Members are built in this order and destroyed in reverse, after TearDown has run. The resets
    // in TearDown therefore still work on the tables and the home set up here.
    ScopedForcePersonTables tables;
    ScopedHome home;
    FakeStoreShell shell;
    ScopedFreeSpace room {1 << 30};
    CNarrations narrations;
};

// --- faces ----------------------------------------------------------------------------------------

TEST_F(NewOfficerRegistryTest, AFreeFaceIsSearchedFromSeventyForAFemaleAndWrapsToTheStart)
{
    // Entry e stands for face 686 + e, so a female's search starts at entry 70, face 756. With
    // 70..99 used it runs off the end and goes on from entry 0, which gives 686.
    const struct {
        const char* what;
        int usedFrom, usedTo; // faces 686 + entry, inclusive; from > to none
        bool female;
        int face;
    } cases[] = {
        {"male, none used", 1, 0, false, 686},
        {"female, none used", 1, 0, true, 756},
        {"female, 756..785 used", 70, 99, true, 686},
        {"male, 686..700 used", 0, 14, false, 701},
        {"female, 756..760 used", 70, 74, true, 761},
    };
    for (const auto& c : cases) {
        NewOfficerFaceUse use;
        // A row with from 1 and to 0 never enters the loop, which is how "none used" is written.
        for (int e = c.usedFrom; e <= c.usedTo; ++e)
            use.used[e] = true;
        EXPECT_EQ(FindFreeNewOfficerFace(use, c.female), c.face) << c.what;
    }
    NewOfficerFaceUse all;
    for (bool& used : all.used)
        used = true;
    // The free search gives 756, which becomes the face remembered. Without this call the last one
    // found would be 761, from the table's final row, and the check below would fail.
    FindFreeNewOfficerFace(NewOfficerFaceUse(), true);
    EXPECT_EQ(FindFreeNewOfficerFace(all, false), 756) << "all taken: the face remembered last";
}

// --- the full registry ----------------------------------------------------------------------------

TEST_F(NewOfficerRegistryTest, WithAHundredOfficersANewOneShowsTheNarrationAndTheMenuStays)
{
    // All hundred slots are taken, persons 700..799, so no number is left for another officer.
    for (int slot = 0; slot < 100; ++slot)
        Officer(slot);
    CNewOfficerRegistry registry;
    registry.state = CNewOfficerRegistry::kStateMenu;
    // Menu result 0 asks for a new officer. True means the registry dealt with it and the menu
    // goes on; result 7 below is answered with false.
    EXPECT_TRUE(registry.RunMenuResult(0));
    EXPECT_EQ(registry.state, CNewOfficerRegistry::kStateMenu);
    EXPECT_EQ(narrations.texts, std::vector<std::string> {kNoRegistryRoomText});
    EXPECT_FALSE(registry.RunMenuResult(7)) << "leaving the menu is the controller's";

    // Slot 42 becomes the one gap in a full registry, so the new officer has to get the number 700
    // + 42 = 742.
    GetRegisteredPersonByIndex(42)->Erase();
    EXPECT_TRUE(registry.StartNewOfficer());
    EXPECT_EQ(registry.officerNumber, 742);
    EXPECT_EQ(registry.dialogMode, 0);
    EXPECT_EQ(registry.state, CNewOfficerRegistry::kStateOfficerSheet);
}

TEST_F(NewOfficerRegistryTest, TheListsLeaveOutDormantOfficersAndTheEditableOnesTheSpecialCopies)
{
    Officer(0);
    Officer(1);
    Officer(2);
    // The number 665 makes this officer a special copy. It is set on the record, so a second
    // CopyToWorld is needed for the world person, which the lists hold, to carry it too.
    GetRegisteredPersonByIndex(1)->SetPersonNumber(665);
    GetRegisteredPersonByIndex(1)->CopyToWorld();
    CPersonList all, editable;
    CollectRegisteredOfficers(all, false);
    CollectRegisteredOfficers(editable, true);
    // Three of the hundred slots are in use, and the other 97 are left out as dormant. The
    // editable list drops the special copy as well, which leaves two.
    EXPECT_EQ(all.GetCount(), 3);
    EXPECT_EQ(editable.GetCount(), 2);
    EXPECT_FALSE(editable.Contains(World(1)));
}

TEST_F(NewOfficerRegistryTest, TheMenuDisablesEditDeleteAndExportWithoutOfficersAndEditAndExportWithOnlySpecialOnes)
{
    // One character per button from 1000 to 1007, so "10001111" reads as 1001, 1002 and 1003
    // disabled.
    const auto states = [] {
        std::string s;
        for (int id = 1000; id <= 1007; ++id)
            s += IsNewOfficerMenuButtonEnabled(id) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(states(), "10001111") << "no officers";
    Officer(0);
    // With a special officer as the sole entry just button 1002, delete, comes back: such an
    // officer can be removed but neither edited nor exported.
    GetRegisteredPersonByIndex(0)->SetPersonNumber(664);
    GetRegisteredPersonByIndex(0)->CopyToWorld();
    EXPECT_EQ(states(), "10101111") << "only a special officer";
    Officer(1);
    EXPECT_EQ(states(), "11111111");
    // The result is the button's number less 1000, except that 1001 with both flags true gives 8.
    // One flag alone leaves it at 1.
    EXPECT_EQ(NewOfficerMenuResult(1001, true, true), 8) << "the birth-year shift";
    EXPECT_EQ(NewOfficerMenuResult(1001, true, false), 1);
    EXPECT_EQ(NewOfficerMenuResult(1007, false, false), 7);
}

// --- delete ---------------------------------------------------------------------------------------

TEST_F(NewOfficerRegistryTest, DeletingAParentOfTwoMakesEachHeadOfAFamilyAndTheirChildrenFollow)
{
    // Officer 0 is the parent of 1 and 2, officer 3 is a child of 1 and officer 4 a child of 2, so
    // the deletion has to reach down two generations.
    Officer(0, 150);
    Officer(1, 170, 0);
    Officer(2, 172, 0);
    Officer(3, 190, 1);
    Officer(4, 192, 2);
    PlaceRegisteredPersons();
    // The grandchild must carry family 700 before the deletion, or the family 701 expected of it
    // afterwards would prove nothing.
    ASSERT_EQ(World(3)->GetFamilyId(), 700);
    EXPECT_TRUE(IsParentOfAnyone(*World(0)));
    EXPECT_FALSE(IsParentOfAnyone(*World(3)));
    CPersonList chosen;
    chosen.Add(World(0));
    EraseRegisteredOfficers(chosen);
    EXPECT_TRUE(World(0)->IsDormant());
    EXPECT_FALSE(GetRegisteredPersonByIndex(0)->IsValid());
    // The two children lose their parent and head families under their own numbers. The
    // grandchildren keep their parents and take the families of those: 3 goes from 700 to 701, 4
    // from 700 to 702.
    const struct {
        int slot, family, parent;
    } expected[] = {{1, 701, -1}, {2, 702, -1}, {3, 701, 701}, {4, 702, 702}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.slot);
        EXPECT_EQ(World(e.slot)->GetFamilyId(), e.family);
        EXPECT_EQ(World(e.slot)->GetParentIndex(), e.parent);
        EXPECT_EQ(GetRegisteredPersonByIndex(e.slot)->GetFamilyId(), e.family) << "the record follows its person";
        EXPECT_EQ(GetRegisteredPersonByIndex(e.slot)->GetParentIndex(), e.parent);
    }
}

TEST_F(NewOfficerRegistryTest, DeletingAnOfficerOthersAreLinkedToClearsTheLinksAndSettlesTheirCompatibility)
{
    Officer(0);
    Officer(1);
    // Officer 1 is linked to officer 0, who is then deleted. The link has to become -1, since
    // index 700 may later belong to somebody else.
    GetRegisteredPersonByIndex(1)->SetModelPerson(700);
    World(1)->SetCompatibility(3);
    CPersonList chosen;
    chosen.Add(World(0));
    EraseRegisteredOfficers(chosen);
    EXPECT_EQ(GetRegisteredPersonByIndex(1)->GetModelPerson(), -1);
    EXPECT_NE(World(1)->GetCompatibility(), CPersonData::kUnsetCompatibility);
    // The test checks bounds and no exact value: the compatibility must be set and lie below 150.
    EXPECT_LT(World(1)->GetCompatibility(), 150);
}

TEST_F(NewOfficerRegistryTest, AParentLoopInAnImportedFileEndsAndEachOfItTakesTheFamily)
{
    // Person 702 has 703 as parent and 703 has 702, so following children from 702 leads back to
    // 702. The call must stop there; if it did not, the test would hang rather than fail.
    Officer(2, 180, 3);
    Officer(3, 180, 2); // 2 and 3 name each other
    PropagateFamilyId(702, 702);
    EXPECT_EQ(World(2)->GetFamilyId(), 702);
    EXPECT_EQ(World(3)->GetFamilyId(), 702);
}

// --- birth-year shift -----------------------------------------------------------------------------

TEST_F(NewOfficerRegistryTest, TheBirthYearShiftKeepsEveryOfficerIn135To265)
{
    // The range is in years of the reference officer. For 140 and 250 the older can go back 5
    // years to 135 and the younger forward 15 to 265, so the reference may stand anywhere from 135
    // to 155. With 135 and 265 both limits are already touched and nothing can move.
    const struct {
        int a, b; // the two officers' birth years; the reference is the first
        bool movable;
        int low, high;
    } cases[] = {{140, 250, true, 135, 155}, {135, 265, false, 0, 0}, {200, 200, true, 135, 265},
        {135, 200, true, 135, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        CPersonList officers;
        officers.Add(Officer(0, c.a));
        officers.Add(Officer(1, c.b));
        int low = 0, high = 0;
        ASSERT_EQ(BirthShiftRange(officers, *World(0), low, high), c.movable);
        // When no shift is possible the row gives no range, so low and high are not looked at.
        if (!c.movable)
            continue;
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }
    CPersonList officers;
    officers.Add(Officer(0, 140));
    officers.Add(Officer(1, 250));
    // The second argument is a difference, not a target year: 140 becomes 155, and 250 becomes
    // 265, exactly on the upper limit.
    ShiftBirthYears(officers, 15);
    EXPECT_EQ(World(0)->GetBirthYear(), 155);
    EXPECT_EQ(World(1)->GetBirthYear(), 265);
    EXPECT_EQ(GetRegisteredPersonByIndex(1)->GetBirthYear(), 265) << "the record moves too";
}

// --- the previous title ---------------------------------------------------------------------------

TEST_F(NewOfficerRegistryTest, AnUninstallStringNamesTheFolderBeforeTheBackslashThatPrecedesItsStar)
{
    // The star is looked for first and the folder ends at the last backslash before it, so a value
    // without a star, or with a star but no backslash, names no folder.
    const struct {
        std::string value;
        bool found;
        std::string folder;
    } cases[] = {
        {"C:\\Games\\Tarn\\Uninst.exe -f*x", true, "C:\\Games\\Tarn"},
        {"C:\\Games\\Tarn\\Uninst.exe", false, ""},
        {"Uninst.exe *x", false, ""},
        {"", false, ""},
        // The second byte of 許 is a backslash: it belongs to its character.
        {"C:\\許\\a*", true, "C:\\許"},
        {"C:\\a許*", true, "C:"},
    };
    for (const auto& c : cases) {
        std::string folder;
        // The size passed counts the terminating zero, as the size of a registry string value
        // does.
        EXPECT_EQ(FolderFromUninstallString(c.value.c_str(), c.value.size() + 1, folder), c.found) << c.value;
        EXPECT_EQ(folder, c.folder) << c.value;
    }
}

TEST_F(NewOfficerRegistryTest, TheUninstallValueFindsTheSaveOnlyWhenItFitsAndHasAStar)
{
    ScopedConfigHome config;
    TempDir folder;
    // The save is there in all three rows, so whether it is found depends on the registry value
    // alone.
    TempDir::WriteText(folder.File("svd_sys.sav"), std::string(kPreviousTitleFileSize, '\0'));
    // The folder as the game writes paths: a drive-less Windows path of the temporary folder.
    const std::string windowsFolder = WindowsPathOf(folder.Path());
    // The third value has both a star and a folder but is more than 300 bytes long; it is refused
    // for its length.
    const struct {
        std::string value;
        bool found;
    } cases[] = {
        {windowsFolder + "\\Uninst.exe -f*", true},
        {windowsFolder + "\\Uninst.exe", false},
        {windowsFolder + "\\" + std::string(300, 'a') + " *", false},
    };
    for (const auto& c : cases) {
        HKEY key = nullptr;
        // Each row opens the same key and overwrites the same value, so nothing is left over from
        // the row before.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarn",
                      0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(key, "UnInstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.value.c_str()),
            static_cast<DWORD>(c.value.size() + 1));
        RegCloseKey(key);
        std::string path;
        EXPECT_EQ(FindPreviousTitleSave(path), c.found) << c.value.size() << " bytes";
        EXPECT_EQ(PreviousTitleSaveExists(), c.found) << c.value.size() << " bytes";
        if (!c.found) {
            EXPECT_FALSE(ImportPreviousTitleOfficers()) << "nothing to import without the file";
        }
    }
}

TEST_F(NewOfficerRegistryTest, ThePreviousTitlesRecordMapsToAnOfficer)
{
    // Bit 5 also belongs to the upper half that holds 情義. 0xB0 is therefore 情義 11 and female at
    // once, while 0xCB, with the bit clear, is 情義 12 and male. In byte 54, a is taken from bits 5
    // and 6 and b from bits 2 to 4: 0x60 | 0x10 gives 3 and 4.
    const struct {
        BYTE traits; // byte 52: 情義 << 4 | 野心, bit 5 female
        BYTE personality; // byte 54
        int classValue, personalityValue;
        bool female;
    } cases[] = {
        {0xB0, 0x60 | 0x10, 1, 2, true}, // 情義 11, 野心 0, bit 5 set; a 3, b 4
        {0xCB, 0x60 | 0x14, 0, 1, false}, // 情義 12, 野心 11; a 3, b 5
        {0x60, 0x14, 2, 0, true}, // 情義 6, 野心 0, bit 5 set; a 0, b 5
        {0x8C, 0x0C, 3, 3, false}, // 情義 8, 野心 12; a 0, b 3
        {0x5F, 0x00, 4, 3, false}, // 情義 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.traits));
        BYTE record[kPreviousTitleRecordSize] = {};
        // The family name starts at byte 0 and the given name at byte 5. The record was zeroed, so
        // each two-byte character is followed by its terminator.
        std::memcpy(record, "張", 2);
        std::memcpy(record + 5, "飛", 2);
        // The birth year is stored less 100, so 70 reads as 170. Bytes 37, 38 and 39 are war,
        // intelligence and politics, and byte 40 is averaged with war for leadership.
        record[36] = 70;
        record[37] = 90;
        record[38] = 30;
        record[39] = 20;
        record[40] = 70;
        record[52] = c.traits;
        record[54] = c.personality;
        CPersonData person;
        int classValue = -1;
        ASSERT_TRUE(ReadPreviousTitleOfficer(record, person, classValue));
        EXPECT_EQ(classValue, c.classValue);
        EXPECT_EQ(person.GetPersonality(), c.personalityValue);
        EXPECT_EQ(person.IsFemale(), c.female);
        EXPECT_EQ(person.GetRighteousness(), c.traits >> 4);
        EXPECT_EQ(person.GetAmbition(), c.traits & 15);
        EXPECT_EQ(person.GetBirthYear(), 170);
        EXPECT_EQ(person.GetBaseAbility(kAbilityWar), 90);
        EXPECT_EQ(person.GetBaseAbility(kAbilityIntelligence), 30);
        EXPECT_EQ(person.GetBaseAbility(kAbilityPolitics), 20);
        EXPECT_GE(person.GetBaseAbility(kAbilityLeadership), 80) << "(70 + 90) / 2 + rnd(10)";
        EXPECT_LE(person.GetBaseAbility(kAbilityLeadership), 89);
        EXPECT_EQ(person.GetStatus(), kPersonStandby);
        EXPECT_STREQ(person.GetFourthName(), " ") << "an empty fourth name reads as a space";
    }
    // Just the family name is filled in, and a record without a given name counts as no officer.
    BYTE empty[kPreviousTitleRecordSize] = {};
    std::memcpy(empty, "張", 2);
    CPersonData person;
    int classValue = -1;
    EXPECT_FALSE(ReadPreviousTitleOfficer(empty, person, classValue)) << "no given name: no officer";
}

TEST_F(NewOfficerRegistryTest, AnOutOfRangePreviousTitlesRecordArrivesClampedWithAFreeFace)
{
    BYTE record[kPreviousTitleRecordSize] = {};
    std::memcpy(record, "張", 2);
    std::memcpy(record + 5, "飛", 2);
    record[36] = 200; // born in 300
    record[37] = 255;
    record[38] = 0;
    record[39] = 150;
    // Leadership is worked out before it is limited: (255 + 255) / 2 plus the roll is at least
    // 255, which becomes 100. The 0 in intelligence is raised to 1, since abilities start there.
    record[40] = 255;
    CTourokuPersonData* slot = GetRegisteredPersonByIndex(3);
    NewOfficerFaceUse use;
    // Face 686 is entry 0. Marking it forces the search on to entry 1, face 687, which the import
    // then has to mark in turn so that a following officer cannot get it.
    use.Mark(686);
    int classValue = -1;
    ASSERT_TRUE(ReadPreviousTitleSlot(record, *slot, use, classValue));
    EXPECT_EQ(slot->GetBirthYear(), 265);
    EXPECT_EQ(slot->GetBaseAbility(kAbilityWar), 100);
    EXPECT_EQ(slot->GetBaseAbility(kAbilityIntelligence), 1);
    EXPECT_EQ(slot->GetBaseAbility(kAbilityPolitics), 100);
    EXPECT_EQ(slot->GetBaseAbility(kAbilityLeadership), 100);
    EXPECT_EQ(slot->GetFaceNumber(), 687) << "the first free face";
    EXPECT_TRUE(use.used[1]);
    EXPECT_EQ(World(3)->GetBirthYear(), 265) << "the world person follows";
    EXPECT_EQ(World(3)->GetBaseAbility(kAbilityWar), 100);
}

// --- export and import ----------------------------------------------------------------------------

// An exported officer file: the magic and a record of fields given.
std::string ExportFileBytes(const char* family, int face, int status, int parent)
{
    std::vector<BYTE> bytes(CTourokuPersonData::kExportFileSize, 0);
    ByteCursor cursor(static_cast<void*>(bytes.data()), bytes.size());
    CTourokuPersonData record;
    record.ResetToIndex(0);
    record.SetFamilyName(family);
    record.SetGivenName("乙");
    record.SetFaceNumber(face);
    record.SetParentIndex(parent);
    // Year, war, lifespan and proficiency all lie beyond what an officer may have. The import has
    // to bring 300 down to 265, 180 to 100, 40 to 7 and 5000 to 999.
    record.SetBirthYear(300);
    record.SetBaseAbility(kAbilityWar, 180);
    record.SetLifespan(40);
    record.SetHeihouProficiency(0, 5000);
    record.SetStatusValue(7);
    WriteUInt32(cursor, CTourokuPersonData::kExportMagic);
    record.WriteRecord(cursor);
    // The status is patched into the finished bytes, which lets a caller put in any value from 0
    // to 255. The sum is the length of the magic and of the fields before the status: 4 + 18 + 8 +
    // 1 + 4 + 6 = 41.
    bytes[4 + 2 * 9 + 8 + 1 + 4 + 1 + 1 + 1 + 1 + 1 + 1] = static_cast<BYTE>(status);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(NewOfficerRegistryTest, AnExportWrites236BytesInsideTheRegistryFolderAlsoForAHostileName)
{
    char folder[kPathBufferSize];
    ASSERT_TRUE(GetRegisteredPersonsFolder(folder, sizeof folder));
    for (const char* family : {"張", "../x"}) {
        CTourokuPersonData* record = GetRegisteredPersonByIndex(0);
        Officer(0);
        // Officer(0) writes its own family name, so the tried name has to be set after it.
        record->SetFamilyName(family);
        char path[kPathBufferSize];
        ASSERT_TRUE(record->GetExportPath(path, sizeof path));
        // rfind with position 0 tests for a prefix: the export path must begin with the registry
        // folder and a slash, even when the name contains "../".
        EXPECT_EQ(StorePosixPath(path).rfind(StorePosixPath(folder) + "/", 0), 0u) << path << " in " << folder;
        ASSERT_EQ(record->ExportFile(), 1) << family;
        EXPECT_EQ(TempDir::ReadText(StorePosixPath(path)).size(), 236u) << family;
    }
}

TEST_F(NewOfficerRegistryTest, AHostileOfficerFileArrivesClamped)
{
    TempDir dir;
    // Face 60000 and status 200 are impossible values, while parent 5 is a person outside the
    // registry and may stay.
    TempDir::WriteText(dir.File("hostile.R7P"), ExportFileBytes("../x", 60000, 200, 5));
    CTourokuPersonData* slot = GetRegisteredPersonByIndex(3);
    NewOfficerFaceUse use;
    use.Mark(686);
    ASSERT_TRUE(ReadExportedOfficer(WindowsPathOf(dir.File("hostile.R7P")).c_str(), *slot, use));
    EXPECT_EQ(slot->GetFaceNumber(), 687) << "a face no archive holds: the first free one";
    EXPECT_TRUE(use.used[1]);
    EXPECT_EQ(slot->GetStatus(), kPersonStandby);
    EXPECT_EQ(slot->GetBirthYear(), 265);
    EXPECT_EQ(slot->GetBaseAbility(kAbilityWar), 100);
    EXPECT_EQ(slot->GetLifespan(), 7);
    EXPECT_EQ(slot->GetHeihouProficiency(0), 999);
    EXPECT_EQ(slot->GetParentIndex(), 5) << "a scenario person stays the parent";
    EXPECT_STREQ(slot->GetFamilyName(), "../x") << "a name is only a name";
    EXPECT_EQ(World(3)->GetFaceNumber(), 687) << "the world person follows";

    // The file is cut to its first 100 of 236 bytes. The slot still holds the officer read above,
    // so the check shows that a failed read also empties it.
    TempDir::WriteText(dir.File("short.R7P"), ExportFileBytes("張", 700, 7, -1).substr(0, 100));
    EXPECT_FALSE(ReadExportedOfficer(WindowsPathOf(dir.File("short.R7P")).c_str(), *slot, use));
    EXPECT_FALSE(slot->IsValid()) << "a damaged file leaves the slot empty";
}

TEST_F(NewOfficerRegistryTest, AnImportedFaceOutsideTheNewOfficersStaysOnlyWhenTheArchivesHoldIt)
{
    // 300 lies outside the new officers' faces and depends on the archives. 700 lies inside them
    // and is free, so it stays even though nothing is held. 686 is already worn, so it moves to
    // 687 although the archives hold it.
    const struct {
        int face;
        FaceHeldCheck held;
        int expected;
    } cases[] = {{300, &FaceHeld, 300}, {300, &NoFaceHeld, 686}, {700, &NoFaceHeld, 700}, {686, &FaceHeld, 687}};
    for (const auto& c : cases) {
        SetFaceHeldCheck(c.held);
        NewOfficerFaceUse use;
        if (c.face == 686)
            use.Mark(686);
        CTourokuPersonData record;
        record.ResetToIndex(0);
        record.SetFaceNumber(c.face);
        ClampImportedOfficer(record, use);
        EXPECT_EQ(record.GetFaceNumber(), c.expected) << c.face;
    }
}

TEST_F(NewOfficerRegistryTest, AnImportedBiographyKeeps151BytesCutAtACharacterBoundary)
{
    // 150 letters and a two-byte character make 152 bytes. Cutting at 151 would leave half the
    // character, so just the 150 letters stay; with 149 letters the character ends exactly at 151
    // and is kept whole.
    const struct {
        std::string text;
        size_t kept;
    } cases[] = {{std::string(151, 'a'), 151}, {std::string(150, 'a') + "張", 150}, {std::string(149, 'a') + "張", 151},
        {"短", 2}};
    for (const auto& c : cases) {
        CTourokuPersonData record;
        record.ResetToIndex(0);
        record.SetBiography(c.text.c_str());
        NewOfficerFaceUse use;
        ClampImportedOfficer(record, use);
        EXPECT_EQ(std::strlen(record.GetBiographyText()), c.kept) << c.text.size();
    }
}

TEST_F(NewOfficerRegistryTest, ARegisteredPersonIsFoundByTheNumberItsRecordCarries)
{
    Officer(5);
    // The numbers carried differ from the person indices 705 and 706. The lookup goes by the
    // number, so 806 finds nothing even though slot 6 is in use, because its record now carries
    // 665.
    GetRegisteredPersonByIndex(5)->SetPersonNumber(805);
    Officer(6);
    GetRegisteredPersonByIndex(6)->SetPersonNumber(665);
    const struct {
        int number;
        int slot; // -1 none
    } cases[] = {{805, 5}, {665, 6}, {806, -1}, {700, -1}, {807, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(FindRegisteredPersonByNumber(c.number), c.slot < 0 ? nullptr : GetRegisteredPersonByIndex(c.slot))
            << c.number;
}

} // namespace
