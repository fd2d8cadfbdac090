// The game's end of the companion tool's channel against a test peer: it
// opens a socket only its user may use, answers the hello with the game's
// version, refuses every bad frame with its code without changing the world,
// takes a good record at the next step only, and gives the game its own
// rules back when the tool goes.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

#include "game/link/CompanionEndpoint.h"
#include "tests/support/FullWorld.h"
#include "tests/support/HardRecordFixtures.h"
#include "tests/support/TempDir.h"
#include "platform/gamelink/GameSnapshot.h"
#include "world/records/BuildingData.h"
#include "world/records/CityData.h"
#include "world/records/ForceData.h"
#include "world/records/HeihouData.h"
#include "world/records/JinkeiData.h"
#include "world/records/PersonData.h"
#include "world/search/MapCaches.h"
#include "world/records/HardRules.h"
#include "world/rules/WorldRules.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreReferenceLinks.h"
#include "world/store/WorldIo.h"
#include "world/store/WorldStore.h"

using namespace gamelink;

namespace {

std::vector<BYTE> SaveBody()
{
    std::vector<BYTE> body(kSaveBodySize);
    EXPECT_TRUE(BuildSaveBody(body.data(), body.size(), "link"));
    return body;
}

// The seven facilities whose owning city the region-owner option sets, and
// their owners with the option on and off.
constexpr int kRegionBuildings[] = { 48, 31, 32, 46, 59, 131, 100 };
constexpr int kRegionCitiesOn[] = { 9, 10, 12, 7, 18, 34, 34 };
constexpr int kRegionCitiesOff[] = { 15, 9, 9, 15, 17, 44, 32 };

// The seven facilities of the loaded world given the owners of this column.
void SetRegionOwners(const int (&cities)[7])
{
    for (int i = 0; i < 7; ++i)
        if (CBuildingData* building = GetBuildingByIndex(kRegionBuildings[i]); IsGameObjectValid(building))
            building->SetOwningCity(GetCityByIndex(cities[i]));
}

class CompanionEndpointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStoreReferenceLinks();
        InstallMapCaches();
        ASSERT_TRUE(fullworld::Load());
        ASSERT_TRUE(endpoint.Open());
    }
    void TearDown() override
    {
        endpoint.Close();
        GetHardRules().Deactivate();
        ClearWorld();
        ReleaseMapCaches();
        SetReferenceLinks(nullptr);
    }

    // One pass of the application's idle step: read, then apply.
    void Step()
    {
        endpoint.Poll();
        endpoint.ApplyPending();
    }

    // The next frame the game sent the peer, or false when none came.
    bool Answer(CLinkConnection& peer, Frame& frame)
    {
        for (int tries = 0; tries < 200; ++tries) {
            RefusalCode fault;
            if (peer.Reader().Next(frame, fault) == CFrameReader::Result::Frame)
                return true;
            pollfd p { peer.Fd(), POLLIN, 0 };
            if (poll(&p, 1, 10) == 1 && !peer.Receive() && !peer.Reader().HasPartialFrame())
                return peer.Reader().Next(frame, fault) == CFrameReader::Result::Frame;
        }
        return false;
    }

    // A peer that has said hello and heard the game's.
    void Greet(CLinkConnection& peer)
    {
        ASSERT_TRUE(ConnectToGame(peer));
        ASSERT_TRUE(peer.Send(kHelloFrame));
        Step();
        Frame hello;
        ASSERT_TRUE(Answer(peer, hello));
        uint32_t version = 0;
        EXPECT_EQ(hello.kind, kGameHelloFrame);
        EXPECT_TRUE(DecodeWord(hello.body, version));
        EXPECT_EQ(version, kGameVersion);
    }

    // The refusal the game sent, or a refusal with no code.
    Refusal RefusalOf(CLinkConnection& peer)
    {
        Frame frame;
        Refusal refusal;
        if (Answer(peer, frame) && frame.kind == kRefusalFrame)
            DecodeRefusal(frame.body, refusal);
        return refusal;
    }

    ScopedConfigHome home; // the runtime folder too
    CCompanionEndpoint endpoint;
};

} // namespace

TEST_F(CompanionEndpointTest, TheSocketIsTheUsersAloneAndGoesAtClose)
{
    const std::string path = endpoint.Listener().Path();
    struct stat folder {}, socket {};
    ASSERT_EQ(stat(LinkFolder().c_str(), &folder), 0);
    ASSERT_EQ(stat(path.c_str(), &socket), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(socket.st_mode & 0777, 0600u);
    EXPECT_EQ(path.rfind(home.Dir().Path(), 0), 0u);
    endpoint.Close();
    EXPECT_NE(stat(path.c_str(), &socket), 0);
    EXPECT_FALSE(GameSocketExists());
}

TEST_F(CompanionEndpointTest, ASocketLeftByAGameThatDiedIsReplaced)
{
    endpoint.Close();
    // A bound socket with nobody listening, as a killed game leaves it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string path = GameSocketPath();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(dead);
    ASSERT_TRUE(endpoint.Open());
    CLinkConnection peer;
    Greet(peer);
}

TEST_F(CompanionEndpointTest, EachBadRequestIsRefusedWithItsCodeAndChangesNothing)
{
    struct Case {
        const char* name;
        uint16_t kind;
        std::function<std::vector<uint8_t>()> body;
        RefusalCode code;
    };
    auto settings = [](std::function<void(HardSettingsRecord&)> spoil) {
        return [spoil] {
            HardSettingsRecord r = hardfixture::ValidSettings();
            spoil(r);
            return EncodeSettingsRecord(r);
        };
    };
    const Case cases[] = {
        { "unknown kind", 77, [] { return std::vector<uint8_t>(); }, kRefusedUnknownKind },
        { "settings one byte short", kSettingsFrame,
            [] {
                auto b = EncodeSettingsRecord(hardfixture::ValidSettings());
                b.pop_back();
                return b;
            },
            kRefusedWrongLength },
        { "tactic damage factor 0", kSettingsFrame, settings([](auto& r) { r.numbers[10] = 0; }), kRefusedOutOfRange },
        { "split points 24 12 49", kSettingsFrame,
            settings([](auto& r) {
                r.numbers[0] = 24;
                r.numbers[1] = 12;
                r.numbers[2] = 49;
            }),
            kRefusedSplitOrder },
        { "pair officer 800", kSettingsFrame, settings([](auto& r) { r.pairs[0] = { 800, 1, 5 }; }), kRefusedBadIndex },
        { "relation 51", kSettingsFrame, settings([](auto& r) { r.attackRelations[0][0] = 51; }), kRefusedBadIndex },
        { "tactic nibble 12", kTablesFrame,
            [] {
                HardTablesRecord t = hardfixture::ValidTables();
                t.cities[0][0] = 12;
                return EncodeTablesRecord(t);
            },
            kRefusedOutOfRange },
        { "region owners 2", kRegionOwnersFrame, [] { return std::vector<uint8_t> { 2 }; }, kRefusedOutOfRange },
        { "toggle of no force", kPlayerForceFrame, [] { return std::vector<uint8_t> { 49, 0 }; }, kRefusedForce },
        { "toggle making a ninth player force", kPlayerForceFrame, [] { return std::vector<uint8_t> { 8, 0 }; },
            kRefusedNinthPlayer },
    };
    for (int i = 0; i < 8; ++i)
        GetForceByIndex(i)->SetPlayerControlled(true);
    ASSERT_EQ(CountPlayerForces(), 8);
    // Force 49 is a corps: not a force the menu lists.
    ASSERT_FALSE(GetForceByIndex(49)->IsMainForce());
    const std::vector<BYTE> before = SaveBody();
    CLinkConnection peer;
    Greet(peer);
    for (const Case& c : cases) {
        ASSERT_TRUE(peer.Send(c.kind, c.body())) << c.name;
        Step();
        const Refusal refusal = RefusalOf(peer);
        EXPECT_EQ(refusal.kind, c.kind) << c.name;
        EXPECT_EQ(refusal.code, c.code) << c.name;
        EXPECT_FALSE(GetHardRules().IsActive()) << c.name;
        EXPECT_TRUE(endpoint.IsLinked()) << c.name;
    }
    EXPECT_EQ(SaveBody(), before);
}

TEST_F(CompanionEndpointTest, AStreamThatCannotBeReadOnIsRefusedAndEndsTheLinkWithTheGamesOwnRules)
{
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> bytes;
        bool halfClose; // the tool stops writing and only listens
        RefusalCode code;
    };
    const Case cases[] = {
        { "length over the cap",
            [] {
                auto b = EncodeFrame(kSettingsFrame);
                b[8] = 0xFF; // body length 255 + 64 KiB
                b[10] = 1;
                return b;
            },
            false, kRefusedOversized },
        { "bad magic", [] { return std::vector<uint8_t>(12, 0xAB); }, false, kRefusedBadHeader },
        { "truncated frame",
            [] {
                auto b = EncodeFrame(kSettingsFrame, EncodeSettingsRecord(hardfixture::ValidSettings()));
                b.resize(b.size() / 2);
                return b;
            },
            true, kRefusedTruncated },
    };
    // The settings below leave the region-owner option off, which gives the
    // seven facilities the owners of that column.
    SetRegionOwners(kRegionCitiesOff);
    const std::vector<BYTE> before = SaveBody();
    for (const Case& c : cases) {
        CLinkConnection peer;
        Greet(peer);
        ASSERT_TRUE(peer.Send(kSettingsFrame, EncodeSettingsRecord(hardfixture::ValidSettings())));
        Step();
        ASSERT_TRUE(GetHardRules().IsActive()) << c.name;
        const std::vector<uint8_t> bytes = c.bytes();
        ASSERT_EQ(::send(peer.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        if (c.halfClose)
            ::shutdown(peer.Fd(), SHUT_WR);
        Step();
        const Refusal refusal = RefusalOf(peer);
        EXPECT_EQ(refusal.code, c.code) << c.name;
        EXPECT_FALSE(endpoint.IsLinked()) << c.name;
        EXPECT_FALSE(GetHardRules().IsActive()) << c.name;
    }
    EXPECT_EQ(SaveBody(), before);
}

TEST_F(CompanionEndpointTest, APeerOfAnotherUserIsRefusedAndNeverLinked)
{
    endpoint.Listener().SetPeerUser(getuid() + 1);
    CLinkConnection peer;
    ASSERT_TRUE(ConnectToGame(peer));
    ASSERT_TRUE(peer.Send(kHelloFrame));
    Step();
    EXPECT_EQ(RefusalOf(peer).code, kRefusedForeignUser);
    EXPECT_FALSE(endpoint.IsLinked());
}

TEST_F(CompanionEndpointTest, APeerIsLinkedOnlyOnceItsHelloIsAccepted)
{
    CLinkConnection peer;
    ASSERT_TRUE(ConnectToGame(peer));
    Step();
    EXPECT_FALSE(endpoint.IsLinked()) << "connected, nothing said";
    // A hello with a body is refused: still not linked.
    ASSERT_TRUE(peer.Send(kHelloFrame, { 1 }));
    Step();
    EXPECT_EQ(RefusalOf(peer).code, kRefusedWrongLength);
    EXPECT_FALSE(endpoint.IsLinked());
    ASSERT_TRUE(peer.Send(kHelloFrame));
    Step();
    EXPECT_TRUE(endpoint.IsLinked());
}

TEST_F(CompanionEndpointTest, AGoodRecordTakesEffectAtTheNextStepAndTheToolsGoingBringsTheGamesRulesBack)
{
    CLinkConnection peer;
    Greet(peer);
    HardSettingsRecord record = hardfixture::ValidSettings();
    record.numbers[10] = 7;
    ASSERT_TRUE(peer.Send(kSettingsFrame, EncodeSettingsRecord(record)));
    // Nothing changes while a request is only read: the step applies it.
    endpoint.Poll();
    EXPECT_FALSE(GetHardRules().IsActive());
    EXPECT_EQ(GetHardRules().Number(10, 10), 10);
    endpoint.ApplyPending();
    EXPECT_TRUE(GetHardRules().IsActive());
    EXPECT_EQ(GetHardRules().Number(10, 10), 7);

    // The restore frame, then a new record, then the socket closing.
    ASSERT_TRUE(peer.Send(kRestoreFrame));
    Step();
    EXPECT_FALSE(GetHardRules().IsActive());
    ASSERT_TRUE(peer.Send(kSettingsFrame, EncodeSettingsRecord(record)));
    Step();
    ASSERT_TRUE(GetHardRules().IsActive());
    peer.Close();
    Step();
    EXPECT_FALSE(GetHardRules().IsActive());
    EXPECT_EQ(GetHardRules().Number(10, 10), 10);
    EXPECT_FALSE(endpoint.IsLinked());
}

TEST_F(CompanionEndpointTest, TheToggleSwitchesAListedForceAtTheNextStepAndKeepsItsPlayerNumber)
{
    CForceData* force = GetForceByIndex(3);
    force->SetPlayerNumber(2);
    CLinkConnection peer;
    Greet(peer);
    ASSERT_FALSE(force->IsPlayerCorps());
    ASSERT_TRUE(peer.Send(kPlayerForceFrame, { 3, 0 }));
    endpoint.Poll();
    EXPECT_FALSE(force->IsPlayerCorps());
    endpoint.ApplyPending();
    EXPECT_TRUE(force->IsPlayerCorps());
    for (bool player : { false, true }) {
        ASSERT_TRUE(peer.Send(kPlayerForceFrame, { 3, 0 }));
        Step();
        EXPECT_EQ(force->IsPlayerCorps() != FALSE, player);
        EXPECT_EQ(force->GetPlayerNumber(), 2) << player;
    }
}

TEST_F(CompanionEndpointTest, ASilentOrHalfSpokenToolHoldsNoStepAndHearsTheGamesReports)
{
    // A report waits for the tool's answer, a silent tool's only for the wait.
    endpoint.SetAnswerWait(50);
    CLinkConnection peer;
    Greet(peer);
    // Half a header, then silence: the steps go on.
    const std::vector<uint8_t> half(5, 0x56);
    ASSERT_EQ(::send(peer.Fd(), half.data(), half.size(), MSG_NOSIGNAL), 5);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(endpoint.IsLinked());
    endpoint.ReportStartupMode(1020);
    endpoint.ReportLoadResult(1);
    Frame frame;
    uint32_t value = 0;
    ASSERT_TRUE(Answer(peer, frame));
    EXPECT_EQ(frame.kind, kStartupModeFrame);
    EXPECT_TRUE(DecodeWord(frame.body, value));
    EXPECT_EQ(value, 1020u);
    ASSERT_TRUE(Answer(peer, frame));
    EXPECT_EQ(frame.kind, kLoadResultFrame);
    EXPECT_TRUE(DecodeWord(frame.body, value));
    EXPECT_EQ(value, 1u);
}

TEST_F(CompanionEndpointTest, TheForcesAnswerListsWhatTheToggleAccepts)
{
    GetForceByIndex(5)->SetPlayerControlled(true);
    CLinkConnection peer;
    Greet(peer);
    ASSERT_TRUE(peer.Send(kForcesRequestFrame));
    Step();
    Frame frame;
    std::vector<ListedForce> forces;
    ASSERT_TRUE(Answer(peer, frame));
    ASSERT_EQ(frame.kind, kForcesFrame);
    ASSERT_TRUE(DecodeForces(frame.body, forces));
    std::vector<int> listed;
    for (const ListedForce& f : forces) {
        listed.push_back(f.index);
        const CString ruler = GetForceByIndex(f.index)->GetRulerName();
        EXPECT_EQ(std::string(f.rulerName.begin(), f.rulerName.end()), std::string(ruler)) << int(f.index);
        EXPECT_EQ(f.player, f.index == 5) << int(f.index);
    }
    std::vector<int> accepted;
    for (int i = 0; i < kForceCount; ++i)
        if (CCompanionEndpoint::CheckPlayerForceToggle(i) == kRefusedNone)
            accepted.push_back(i);
    EXPECT_EQ(listed, accepted);
    EXPECT_FALSE(listed.empty());
}

TEST_F(CompanionEndpointTest, SnapshotsCopyTheWorldsValuesAndABadRequestIsRefusedWithNothingChanged)
{
    const std::vector<BYTE> before = SaveBody();
    CLinkConnection peer;
    Greet(peer);
    const auto ask = [&](std::vector<uint8_t> body, Frame& frame) {
        ASSERT_TRUE(peer.Send(kSnapshotRequestFrame, body));
        Step();
        ASSERT_TRUE(Answer(peer, frame));
    };
    Frame frame;
    ask({ static_cast<uint8_t>(SnapshotTable::Persons) }, frame);
    std::vector<PersonSnapshot> persons;
    ASSERT_EQ(frame.kind, kSnapshotFrame);
    ASSERT_TRUE(DecodeSnapshot(frame.body, persons));
    for (int i : { 0, 1, 799 }) {
        const CPersonData* person = GetPersonByIndex(i);
        EXPECT_EQ(std::string(persons[i].name), std::string(person->GetFamilyName()) + person->GetGivenName()) << i;
        EXPECT_EQ(persons[i].status, person->GetStatus()) << i;
        EXPECT_EQ(persons[i].abilities[1], person->GetAbility(1)) << i;
        EXPECT_EQ(persons[i].proficiency[4], person->GetHeihouProficiency(4)) << i;
    }
    ask({ static_cast<uint8_t>(SnapshotTable::Cities) }, frame);
    std::vector<CitySnapshot> cities;
    ASSERT_TRUE(DecodeSnapshot(frame.body, cities));
    CCityData* city = GetCityByIndex(7);
    EXPECT_STREQ(cities[7].name, city->GetName());
    EXPECT_EQ(static_cast<int>(cities[7].maxDurability), city->GetMaxDurability());
    EXPECT_EQ(static_cast<int>(cities[7].maxCommerce), city->GetCommerceCap());
    EXPECT_EQ((cities[7].tacticFlags >> 9 & 1) != 0, city->HasHeihou(9));
    ask({ static_cast<uint8_t>(SnapshotTable::Tactics) }, frame);
    std::vector<TacticSnapshot> tactics;
    ASSERT_TRUE(DecodeSnapshot(frame.body, tactics));
    EXPECT_EQ(tactics[2].interval, GetHeihouByIndex(2)->GetCooldown());
    EXPECT_EQ(tactics[2].proficiency, GetHeihouByIndex(2)->GetRequiredProficiency());
    ask({ static_cast<uint8_t>(SnapshotTable::Formations) }, frame);
    std::vector<FormationSnapshot> formations;
    ASSERT_TRUE(DecodeSnapshot(frame.body, formations));
    EXPECT_EQ(formations[4].strengths[4], GetJinkeiByIndex(4)->GetValueD());
    EXPECT_EQ(formations[4].sightAngle, GetJinkeiByIndex(4)->GetValueJ());

    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        RefusalCode code;
    };
    const Case cases[] = {
        { "no table", { 0 }, kRefusedBadIndex },
        { "table 5", { 5 }, kRefusedBadIndex },
        { "no body", {}, kRefusedWrongLength },
        { "two bytes", { 1, 0 }, kRefusedWrongLength },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(peer.Send(kSnapshotRequestFrame, c.body));
        Step();
        EXPECT_EQ(RefusalOf(peer).code, c.code) << c.name;
    }
    EXPECT_EQ(SaveBody(), before);
}

TEST_F(CompanionEndpointTest, TablesAreWrittenIntoTheRecordsWithTheGamesCapsAtTheNextStep)
{
    // The table writes whole flag bytes: the tactic's own byte, the bytes
    // before it cleared, those after it kept; then the rocks and platform
    // bytes. Flag 5 lies before all of them.
    const std::vector<int> before = { 5, 8, 12, 16, 25, 31, 33 };
    const struct {
        int city;
        uint8_t tacticByte;
        std::vector<int> flags;
    } cases[] = {
        { 3, 4 | 0x10, { 5, 24, 39 } }, // 陷阱, falling rocks, no merchant mark
        { 5, 1 | 0x20, { 5, 10, 16, 25, 31, 40 } },
        { 6, 3 | 0x10 | 0x20, { 5, 23, 25, 31, 39, 40 } },
        { 7, kNoCityTactic, { 5 } }, // "无": no tactic flag
    };
    for (const auto& c : cases)
        for (int n : before)
            GetCityByIndex(c.city)->SetHeihou(n, true);
    CCityData* city = GetCityByIndex(3);
    city->SetCityFlags(1, true);
    CLinkConnection peer;
    Greet(peer);
    HardTablesRecord record = hardfixture::ValidTables();
    for (const auto& c : cases)
        record.cities[c.city][0] = c.tacticByte;
    record.cities[3][2] = 15;
    record.cities[3][4] = 10;
    record.tactics[2] = { 30, 30, 2500 };
    record.formations[4] = { 11 | 12 << 6 | 13 << 12 | 14 << 18 | 15 << 24, 5 | 9 << 4 | 7 << 8, 3000 };
    ASSERT_TRUE(peer.Send(kTablesFrame, EncodeTablesRecord(record)));
    endpoint.Poll();
    EXPECT_TRUE(city->HasHeihou(8)) << "nothing changes before the step";
    endpoint.ApplyPending();
    for (const auto& c : cases) {
        std::vector<int> flags;
        for (int n = 0; n < 41; ++n)
            if (GetCityByIndex(c.city)->HasHeihou(n))
                flags.push_back(n);
        EXPECT_EQ(c.flags, flags) << "city " << c.city;
    }
    EXPECT_TRUE(city->GetCityFlags() & 1) << "the merchant mark is never taken away";
    EXPECT_EQ(city->GetMaxDurability(), 1500);
    EXPECT_EQ(city->GetCommerceCap(), 1000);
    const CHeihouData* tactic = GetHeihouByIndex(2);
    EXPECT_EQ(tactic->GetValue(0), 30);
    EXPECT_EQ(tactic->GetCooldown(), 30);
    EXPECT_EQ(tactic->GetRequiredProficiency(), 1500);
    const CJinkeiData* formation = GetJinkeiByIndex(4);
    EXPECT_EQ((std::vector<int> { formation->GetValueE(), formation->GetValueF(), formation->GetValueG(),
                  formation->GetValueH(), formation->GetValueD(), formation->GetValueI(), formation->GetValueJ(),
                  formation->GetValueK() }),
        (std::vector<int> { 11, 12, 13, 14, 15, 9, 7, 3000 }));
}

TEST_F(CompanionEndpointTest, TheRegionOwnersFollowTheToolsRequestsAndTheToolsGoingWritesTheGamesOwnOwners)
{
    const auto owners = [&] {
        std::vector<CCityData*> now;
        for (int b : kRegionBuildings)
            now.push_back(GetBuildingByIndex(b)->GetOwningCity());
        return now;
    };
    const std::vector<CCityData*> original = owners();
    const auto column = [&](const int (&cities)[7]) {
        std::vector<CCityData*> expected;
        for (int i = 0; i < 7; ++i)
            expected.push_back(
                IsGameObjectValid(GetBuildingByIndex(kRegionBuildings[i])) ? GetCityByIndex(cities[i]) : original[i]);
        return expected;
    };
    const std::vector<CCityData*> on = column(kRegionCitiesOn);
    const std::vector<CCityData*> off = column(kRegionCitiesOff);
    ASSERT_NE(on, off);
    SetRegionOwners(kRegionCitiesOn); // a world saved with the correction on

    // A tool's probe, whether a game listens, then its link at once: the
    // probe changes nothing and the link is taken.
    ASSERT_TRUE(GameListens());
    CLinkConnection peer;
    Greet(peer);
    EXPECT_EQ(owners(), on);
    // The settings and tables leave the owners to the tool's own request.
    HardSettingsRecord record = hardfixture::ValidSettings();
    record.options[kOptionRegionOwners] = 0;
    ASSERT_TRUE(peer.Send(kSettingsFrame, EncodeSettingsRecord(record)));
    ASSERT_TRUE(peer.Send(kTablesFrame, EncodeTablesRecord(hardfixture::ValidTables())));
    Step();
    EXPECT_EQ(owners(), on);
    for (uint8_t option : { 0, 1, 0, 1 }) {
        SCOPED_TRACE(option);
        ASSERT_TRUE(peer.Send(kRegionOwnersFrame, { option }));
        endpoint.Poll();
        EXPECT_EQ(owners(), option ? off : on) << "taken at the step only";
        endpoint.ApplyPending();
        EXPECT_EQ(owners(), option ? on : off);
    }
    peer.Close();
    Step();
    EXPECT_EQ(owners(), off) << "the tool gone";
}

TEST_F(CompanionEndpointTest, AReportWaitsForTheToolsAnswerSoTheTablesItWritesComeBeforeTheNextStep)
{
    CLinkConnection peer;
    Greet(peer);
    HardTablesRecord tables = hardfixture::ValidTables();
    tables.present = kTacticTablePresent;
    tables.tactics[5].power = 23;
    ASSERT_NE(GetHeihouByIndex(5)->GetValue(0), 23); // its power
    // The tool hears the load, writes its tables and then answers.
    std::thread tool([&] {
        Frame report;
        if (!Answer(peer, report) || report.kind != kLoadResultFrame)
            return;
        peer.Send(kTablesFrame, EncodeTablesRecord(tables));
        peer.Send(kReportHandledFrame, { static_cast<uint8_t>(kLoadResultFrame), 0 });
    });
    endpoint.ReportLoadResult(1);
    tool.join();
    endpoint.ApplyPending();
    EXPECT_EQ(GetHeihouByIndex(5)->GetValue(0), 23);
}
