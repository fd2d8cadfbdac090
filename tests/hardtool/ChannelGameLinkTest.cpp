// The engine's pass over the channel against a fake game that listens on the
// game's socket in a temporary runtime folder and answers from its own thread.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "hardtool/ChannelGameLink.h"
#include "hardtool/CompanionMainDialog.h"
#include "platform/gamelink/LinkSocket.h"
#include "tests/support/HardRecordFixtures.h"
#include "tests/support/TempDir.h"

using namespace gamelink;

namespace {

// Plays the game's side of the channel. The test queues frames with Send and reads what arrived
// through Kinds, KindsUntil and Received, while Run does the socket work on a second thread. The
// two queues are shared under m_mutex. The sockets have no lock: the test thread opens the
// listener before the thread starts and closes both sockets after it has been joined.
class FakeGame {
public:
    explicit FakeGame(uint32_t version = kGameVersion)
        : m_version(version)
    {
        // Called from the body, when every member has been built, because the new thread uses them
        // at once. Start is a separate function also because a fatal gtest assertion needs a
        // function returning void.
        Start();
    }
    ~FakeGame() { Quit(); }

    void Start()
    {
        ASSERT_TRUE(m_listener.Open());
        // Cleared before the thread starts: after a Quit the flag is still set, and Run would
        // leave its loop at once.
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
    }
    // The game ends: its socket goes.
    void Quit()
    {
        // The order matters: the flag lets Run finish its pass, the join waits for that, and only
        // then may the sockets close. The destructor calls this again after a test's own Quit,
        // when there is no thread left to join.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        m_peer.Close();
        m_listener.Close();
    }
    // Only queues the frame. Run sends it on a pass with an open connection, so a frame queued
    // before the tool connects waits for it. Call Flush before relying on its having been sent.
    void Send(uint16_t kind, const std::vector<uint8_t>& body)
    {
        std::lock_guard lock(m_mutex);
        m_outgoing.push_back({ kind, body });
    }
    // Waits until the outgoing frames have gone out.
    void Flush()
    {
        // At most 400 rounds of 5 ms, about two seconds, after which it returns without reporting
        // anything. An empty queue means the frames were sent, because Run clears it under the
        // same lock it holds while sending.
        for (int i = 0; i < 400; ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (m_outgoing.empty())
                    return;
            }
            usleep(5 * 1000);
        }
    }
    // The kinds the game received; waits a moment for `count` of them.
    std::vector<uint16_t> Kinds(size_t count = 0)
    {
        // With the default count of 0 the first round ends the wait. On a timeout the list is
        // shorter than `count`; it can also be longer, since everything received so far is
        // returned.
        for (int i = 0; i < 400; ++i) {
            {
                std::lock_guard lock(m_mutex);
                if (m_received.size() >= count)
                    break;
            }
            usleep(5 * 1000);
        }
        std::lock_guard lock(m_mutex);
        std::vector<uint16_t> kinds;
        for (const Frame& f : m_received)
            kinds.push_back(f.kind);
        return kinds;
    }
    // The kinds the game received; waits a moment for one of `last`.
    std::vector<uint16_t> KindsUntil(uint16_t last)
    {
        // After about two seconds without `last` it returns whatever has come. Frames that
        // followed `last` are in the list too, so checking back() against `last` also checks that
        // nothing had come after it.
        std::vector<uint16_t> kinds;
        for (int i = 0; i < 400; ++i) {
            kinds = Kinds();
            if (std::find(kinds.begin(), kinds.end(), last) != kinds.end())
                break;
            usleep(5 * 1000);
        }
        return kinds;
    }
    // Returns a copy, so the frame stays valid when Run adds more. An index past the end throws,
    // so wait for the frame with Kinds or KindsUntil first.
    Frame Received(size_t i)
    {
        std::lock_guard lock(m_mutex);
        return m_received.at(i);
    }
    void ClearReceived()
    {
        std::lock_guard lock(m_mutex);
        m_received.clear();
    }

private:
    // One pass every 2 ms: take a waiting connection, read and answer the complete frames, then
    // send what the test queued. Answers therefore leave ahead of frames queued for the same pass.
    void Run()
    {
        while (!m_stop) {
            CLinkConnection incoming;
            if (m_listener.Accept(incoming) == CLinkListener::AcceptResult::Accepted)
                m_peer.Adopt(incoming.Release());
            // A later connection is adopted into the same m_peer, which lets the tool attach a
            // second time to a game that kept running.
            if (m_peer.IsOpen()) {
                m_peer.Receive();
                Frame frame;
                RefusalCode fault;
                while (m_peer.Reader().Next(frame, fault) == CFrameReader::Result::Frame) {
                    if (frame.kind == kHelloFrame)
                        m_peer.Send(kGameHelloFrame, EncodeWord(m_version));
                    if (frame.kind == kForcesRequestFrame)
                        m_peer.Send(kForcesFrame, EncodeForces(forces));
                    // The size is checked before body[0] is read. Requests for other tables are
                    // recorded but get no answer, which the last test uses for its failed read.
                    if (frame.kind == kSnapshotRequestFrame && frame.body.size() == 1
                        && frame.body[0] == static_cast<uint8_t>(SnapshotTable::Tactics))
                        m_peer.Send(kSnapshotFrame, EncodeSnapshot(tactics));
                    // Recorded after the answer was sent, so a test that sees a request in the
                    // list knows its reply has already gone out.
                    std::lock_guard lock(m_mutex);
                    m_received.push_back(frame);
                }
                // Held through the sends and the clear, so Flush can't find the queue empty while
                // a frame is still waiting to be sent.
                std::lock_guard lock(m_mutex);
                for (const Frame& f : m_outgoing)
                    m_peer.Send(f.kind, f.body);
                m_outgoing.clear();
            }
            usleep(2 * 1000);
        }
    }

public:
    std::vector<ListedForce> forces; // set before the tool asks
    // Read by the game thread without the lock, like the forces, so a test changes an entry before
    // it attaches.
    std::vector<TacticSnapshot> tactics = std::vector<TacticSnapshot>(kHardTactics);

private:
    uint32_t m_version;
    CLinkListener m_listener;
    CLinkConnection m_peer;
    std::thread m_thread;
    // Atomic because the test thread sets it while Run reads it outside m_mutex.
    std::atomic<bool> m_stop { false };
    std::mutex m_mutex;
    std::vector<Frame> m_received;
    std::vector<Frame> m_outgoing;
};

// Gives each test a link bound to valid tables, with the runtime folder redirected to a temporary
// one. Members are built in order and destroyed in reverse: the folder and the environment
// variable come before the link, and the tables it is bound to outlive it.
class ChannelGameLinkTest : public testing::Test {
protected:
    // Copies only the rows. The marks that say a table is taken or in use stay at their defaults,
    // so a test sets the ones it needs.
    void SetUp() override
    {
        const HardTablesRecord rows = hardfixture::ValidTables();
        std::memcpy(cities.entries, rows.cities, sizeof cities.entries);
        std::memcpy(tactics.rows, rows.tactics, sizeof tactics.rows);
        std::memcpy(formations.rows, rows.formations, sizeof formations.rows);
        link.BindTables({ &officers, &cities, &tactics, &formations });
    }
    CString Tick(TickMode mode = TickPoll) { return link.Tick(mode, settings); }
    // Ticks until attached to a game that is already listening; the game
    // has then heard the hello, the settings (kept in attachSettings), the
    // tables in use and the region owners, and forgotten them. The game
    // answers on its own thread, so a busy machine may need more ticks than
    // an idle one.
    void Attach(FakeGame& game)
    {
        // Six ticks always run, as the sixth is the first that can attach. Further ones come 2 ms
        // apart, up to 1000 in all, and only while the link is not attached.
        for (int i = 0; i < 6 || (!link.IsAttached() && i < 1000); ++i) {
            Tick();
            if (i >= 6)
                usleep(2 * 1000);
        }
        ASSERT_TRUE(link.IsAttached());
        // The region owners end the attach sequence. Waiting for them before clearing keeps a late
        // attach frame out of the list the test examines.
        ASSERT_EQ(game.KindsUntil(kRegionOwnersFrame).back(), kRegionOwnersFrame);
        // Index 0 is the hello, so the settings are at index 1.
        attachSettings = game.Received(1);
        game.ClearReceived();
    }

    TempDir runtime;
    ScopedEnv runtimeEnv { "XDG_RUNTIME_DIR", runtime.Path() };
    ToolSettings settings;
    OfficerTable officers;
    CityTable cities;
    TacticTable tactics;
    FormationTable formations;
    CChannelGameLink link;
    CompanionMainDialog owner { link }; // its window is never made
    Frame attachSettings;
};

} // namespace

TEST_F(ChannelGameLinkTest, WithoutAGameEveryTickSaysTheGameIsNotFound)
{
    EXPECT_EQ(Tick(), "找不到游戏窗口!");
    EXPECT_EQ(Tick(TickApplySettings), "找不到游戏窗口!");
    EXPECT_FALSE(link.IsAttached());
}

TEST_F(ChannelGameLinkTest, AGameSeenForFiveTicksIsNeverAttachedOnTheSixthItIs)
{
    FakeGame game;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tick(), "");
    game.Quit();
    EXPECT_EQ(Tick(), "找不到游戏窗口!");
    // Five ticks sent nothing, not even the hello: the tool speaks only on the sixth.
    EXPECT_TRUE(game.Kinds().empty());

    game.Start();
    // The count began again when the game went away. Had the earlier five ticks been kept, the
    // first tick here would attach.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tick(), "");
    EXPECT_FALSE(link.IsAttached());
    EXPECT_EQ(Tick(), "正在监控游戏(0)");
    EXPECT_TRUE(link.IsAttached());
    // No kTablesFrame is among them, because this test marks no table as taken or in use.
    EXPECT_EQ(game.Kinds(3), (std::vector<uint16_t> { kHelloFrame, kSettingsFrame, kRegionOwnersFrame }));
}

TEST_F(ChannelGameLinkTest, ASocketLeftByAKilledGameIsNoGameAndIsNeverCountedAsOne)
{
    // Bound and closed without being removed, as a killed game leaves it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", GameSocketPath().c_str());
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(dead);
    // The leftover file is enough for this check, although nothing listens behind it, so the ticks
    // below have to tell the two apart.
    ASSERT_TRUE(GameSocketExists());
    // Seven ticks, one more than an attach needs, so a socket that was counted would show up
    // within the loop.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Tick(), "找不到游戏窗口!") << i;
    EXPECT_FALSE(link.IsAttached());
}

TEST_F(ChannelGameLinkTest, AGameOfAnotherVersionIsRefusedAndHearsNothingAfterTheHello)
{
    FakeGame game(0x01000000); // 1.0.0.0
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(Tick(), "不支持游戏的当前版本!");
    EXPECT_FALSE(link.IsAttached());
    // Counted again, refused again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tick(), "");
    EXPECT_EQ(Tick(), "不支持游戏的当前版本!");
    // Two attempts gave two hellos and nothing else: no settings reach a game whose version was
    // refused.
    EXPECT_EQ(game.Kinds(2), (std::vector<uint16_t> { kHelloFrame, kHelloFrame }));
}

TEST_F(ChannelGameLinkTest, TheMonitoringDotsGrowFromNoneToFiveAndStartAgain)
{
    FakeGame game;
    for (int i = 0; i < 5; ++i)
        Tick();
    CString expected = "正在监控游戏(0)";
    // This is the sixth tick, the one that attaches. With the six that follow, seen[0] has no
    // dots, seen[2] has two, seen[5] has five, and seen[6] is back to none.
    std::vector<CString> seen { Tick() };
    for (int i = 0; i < 6; ++i)
        seen.push_back(Tick());
    for (int dots = 0; dots <= 5; ++dots) {
        EXPECT_EQ(seen[dots], expected);
        expected += "·";
    }
    EXPECT_EQ(seen[6], "正在监控游戏(0)");
}

TEST_F(ChannelGameLinkTest, ARefusalShowsItsStepAndCodeForEightTicksThenTheMonitoringTextWithTheFailureCount)
{
    FakeGame game;
    Attach(game);
    // The refusal names the frame, the reason and the place in the record: 40 bytes into the
    // numbers, which is index 10 at four bytes each. The step shown to the user is derived from
    // these.
    game.Send(kRefusalFrame,
        EncodeRefusal({ kSettingsFrame, kRefusedOutOfRange, SettingsRecordLayout::numbers + 4 * 10 }));
    game.Flush();
    EXPECT_EQ(Tick(), "395 : error=8");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Tick(), "") << i;
    // The ninth tick after the one that showed the refusal brings the monitoring text back, its
    // count now 1 instead of 0.
    EXPECT_EQ(Tick(), "正在监控游戏(1)");
    EXPECT_EQ(link.Failures(), 1);
}

TEST_F(ChannelGameLinkTest, AFactorAboveTenIsStoredBackAndSentAsTen)
{
    FakeGame game;
    Attach(game);
    settings.numbers[13] = 25; // 阻击概率系数
    Tick(TickApplySettings);
    // Tick takes the settings by reference and corrects the caller's own copy, so the tool and the
    // game hold the same value afterwards.
    EXPECT_EQ(settings.numbers[13], 10);
    ASSERT_FALSE(game.Kinds(1).empty());
    HardSettingsRecord sent;
    ASSERT_TRUE(DecodeSettingsRecord(game.Received(0).body, sent));
    EXPECT_EQ(sent.numbers[13], 10);
    EXPECT_EQ(CheckSettingsRecord(sent).code, kRefusedNone);
}

TEST_F(ChannelGameLinkTest, ApplyingSettingsSendsTheSettingsThenTheTablesThenTheRegionOwnersAndClearsTheMarks)
{
    FakeGame game;
    Attach(game);
    cities.taken = true;
    // State 3 holds two marks. The write clears one and leaves the other, so 1 remains at the end
    // and the table stays in use.
    tactics.state = 3;
    settings.options[kOptionRegionOwners] = 1;
    Tick(TickApplySettings);
    EXPECT_EQ(game.Kinds(3), (std::vector<uint16_t> { kSettingsFrame, kTablesFrame, kRegionOwnersFrame }));
    // The body is a single byte carrying the option's value.
    EXPECT_EQ(game.Received(2).body, std::vector<uint8_t> { 1 });
    HardTablesRecord sent;
    ASSERT_TRUE(DecodeTablesRecord(game.Received(1).body, sent));
    // Both marked tables travel in one frame, and the present bits say which parts count. The
    // formations were not marked, so their bit is absent.
    EXPECT_EQ(sent.present, kCityTablePresent | kTacticTablePresent);
    EXPECT_EQ(CheckTablesRecord(sent).code, kRefusedNone);
    EXPECT_FALSE(cities.taken);
    EXPECT_EQ(tactics.state, 1);
}

TEST_F(ChannelGameLinkTest, TheCityMaximaAndFormationKindsGoWithTheirTablesAndOnlyAnAttachSendsTheirDefaults)
{
    FakeGame game;
    // Set before the attach so that the attach itself writes this table.
    formations.state = kTableFromFile; // its ranges go with the table write
    Attach(game);
    HardSettingsRecord sent;
    ASSERT_TRUE(DecodeSettingsRecord(attachSettings.body, sent));
    // The city table is not in use here, so the attach sends the default maxima with the settings.
    // The formation table is in use, so no default kinds are sent for it.
    EXPECT_EQ(sent.present, kCityMaximaPresent);
    EXPECT_EQ(sent.citySoldiers[0], 50);
    EXPECT_EQ(sent.cityOrder[49], 10);
    // The city table taken from the game and edited, then confirmed twice:
    // its maxima go with the first table write, and the second leaves the
    // game's values alone.
    cities.taken = true;
    cities.entries[0][kCitySoldiers] = 20;
    // In the first pass both tables go and the city table's taken mark is cleared. In the second
    // only the formations remain, as their from-file mark lasts.
    for (bool taken : { true, false }) {
        game.ClearReceived();
        Tick(TickApplySettings);
        ASSERT_EQ(game.Kinds(3).size(), 3u) << taken;
        ASSERT_TRUE(DecodeSettingsRecord(game.Received(0).body, sent));
        // Neither pass puts maxima or kinds in the settings: a later apply must not replace the
        // game's values with defaults.
        EXPECT_EQ(sent.present, 0) << taken;
        EXPECT_EQ(CheckSettingsRecord(sent).code, kRefusedNone) << taken;
        HardTablesRecord tables;
        ASSERT_TRUE(DecodeTablesRecord(game.Received(1).body, tables));
        EXPECT_EQ(tables.present, taken ? kCityTablePresent | kFormationTablePresent : kFormationTablePresent);
    }
}

TEST_F(ChannelGameLinkTest, TheGamesReportsWriteTheTablesOnlyWhenThePauseAllowsAndEachIsAnswered)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint32_t>> reports;
        size_t tableWrites;
        bool pausedAfter;
    };
    // Mode 1020 pauses the writes; 1003 and 0 both end the pause, but only 0 also causes a table
    // write. A load result of 1 writes unless paused, and 0 writes nothing. In the last case 1020
    // comes first, so the load writes nothing and the pause remains.
    const Case cases[] = {
        { "scenario choice, then back to the menu", { { kStartupModeFrame, 1020 }, { kStartupModeFrame, 1003 } }, 0,
            false },
        { "scenario choice, then the new game", { { kStartupModeFrame, 1020 }, { kStartupModeFrame, 0 } }, 1, false },
        { "a failed load", { { kLoadResultFrame, 0 } }, 0, false },
        { "a load", { { kLoadResultFrame, 1 } }, 1, false },
        { "a load while paused", { { kStartupModeFrame, 1020 }, { kLoadResultFrame, 1 } }, 0, true },
    };
    FakeGame game;
    Attach(game);
    cities.synchronised = true; // each table write sends the city table
    for (const Case& c : cases) {
        game.ClearReceived();
        for (const auto& [kind, argument] : c.reports)
            game.Send(kind, EncodeWord(argument));
        game.Flush();
        // Handles the reports on the test's thread, here without a timer, since this dialog has no
        // window.
        owner.TakeGameMessages();
        // A frame sent afterwards: once it is in, whatever was sent before is too.
        ASSERT_TRUE(link.TogglePlayerForce(0));
        const std::vector<uint16_t> kinds = game.KindsUntil(kPlayerForceFrame);
        ASSERT_EQ(kinds.back(), kPlayerForceFrame) << c.name;
        EXPECT_EQ(static_cast<size_t>(std::count(kinds.begin(), kinds.end(), kTablesFrame)), c.tableWrites) << c.name;
        // One answer per report, including those that cause no write.
        EXPECT_EQ(static_cast<size_t>(std::count(kinds.begin(), kinds.end(), kReportHandledFrame)), c.reports.size())
            << c.name;
        EXPECT_EQ(owner.IsPaused(), c.pausedAfter) << c.name;
        // The next case starts unpaused.
        game.ClearReceived();
        game.Send(kStartupModeFrame, EncodeWord(1003));
        game.Flush();
        owner.TakeGameMessages();
        // Waits for the answer to the resetting report, so that it can't arrive late and be
        // counted in the next case.
        ASSERT_EQ(game.KindsUntil(kReportHandledFrame).back(), kReportHandledFrame);
    }
}

TEST_F(ChannelGameLinkTest, AReportIsAnsweredOnlyAfterTheWritesItCauses)
{
    FakeGame game;
    Attach(game);
    cities.synchronised = true;
    game.Send(kLoadResultFrame, EncodeWord(1));
    game.Flush();
    owner.TakeGameMessages();
    // The whole list is compared, so it also shows that a load rewrites the tables and region
    // owners but not the settings.
    EXPECT_EQ(game.KindsUntil(kReportHandledFrame),
        (std::vector<uint16_t> { kTablesFrame, kRegionOwnersFrame, kReportHandledFrame }));
}

TEST_F(ChannelGameLinkTest, ARefusalOfARequestThatIsNoEngineStepChangesNothingAndCountsNoFailure)
{
    FakeGame game;
    Attach(game);
    for (uint16_t kind : { kPlayerForceFrame, kForcesRequestFrame, kSnapshotRequestFrame }) {
        game.Send(kRefusalFrame, EncodeRefusal({ kind, kRefusedNinthPlayer, 0 }));
        game.Flush();
        // Only the beginning is compared, because the number of dots after it grows with each pass
        // of the loop.
        EXPECT_EQ(std::string(Tick()).rfind("正在监控游戏(0)", 0), 0u) << kind;
    }
    EXPECT_EQ(link.Failures(), 0);
}

TEST_F(ChannelGameLinkTest, RestoreTellsTheGameAndAGameThatQuitLeavesTheToolNotFindingIt)
{
    FakeGame game;
    Attach(game);
    link.RestoreGame();
    // Turning the region owners off comes before the restore frame, and the link detaches after
    // both.
    EXPECT_EQ(game.Kinds(2), (std::vector<uint16_t> { kRegionOwnersFrame, kRestoreFrame }));
    EXPECT_EQ(game.Received(0).body, std::vector<uint8_t> { 0 });
    EXPECT_FALSE(link.IsAttached());
    game.ClearReceived(); // the second attach counts only its own frames
    Attach(game);
    game.Quit();
    // A lost game is noticed on the very next tick.
    EXPECT_EQ(Tick(), "找不到游戏窗口!");
    EXPECT_FALSE(link.IsAttached());
    link.RestoreGame(); // after the game quit: nothing to do
}

TEST_F(ChannelGameLinkTest, ThePlayerForceMenuListsTheForcesTheGameNamesAndAReportOnTheWayIsNotLost)
{
    FakeGame game;
    game.forces = { { 3, true, { 'C', 'a', 'o' } }, { 17, false, { 'L', 'i', 'u' } } };
    Attach(game);
    cities.synchronised = true;
    // A load report arrives before the answer: it is handed out afterwards.
    game.Send(kLoadResultFrame, EncodeWord(1));
    // Puts the report into the stream ahead of the forces answer, so ReadPlayerForces meets it
    // first and has to keep it for TakeGameMessages.
    game.Flush();
    std::vector<GameForce> forces;
    ASSERT_TRUE(link.ReadPlayerForces(forces));
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_EQ(forces[0].index, 3);
    EXPECT_EQ(forces[0].rulerName, "Cao");
    EXPECT_TRUE(forces[0].playerControlled);
    // The index is the game's own number for the force, not its place in the list.
    EXPECT_EQ(forces[1].index, 17);
    EXPECT_FALSE(forces[1].playerControlled);
    owner.TakeGameMessages();
    const std::vector<uint16_t> kinds = game.KindsUntil(kReportHandledFrame);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kTablesFrame), kinds.end());
}

TEST_F(ChannelGameLinkTest, ARefusalReadInTheSamePassAsTheSettingsWriteStillShowsAndTheWriteStillGoes)
{
    FakeGame game;
    Attach(game);
    game.Send(kRefusalFrame, EncodeRefusal({ kTablesFrame, kRefusedOutOfRange, TablesRecordLayout::tactics }));
    game.Flush();
    // The refusal was waiting before this tick began. Its text takes precedence over the
    // monitoring text, yet the same tick still sends its frames; no tables go, since none are
    // marked.
    EXPECT_EQ(Tick(TickApplySettings), "456 : error=8");
    EXPECT_EQ(game.Kinds(2), (std::vector<uint16_t> { kSettingsFrame, kRegionOwnersFrame }));
}

TEST_F(ChannelGameLinkTest, ASnapshotIsAskedOfTheAttachedGameOnlyAndATableItDoesNotAnswerIsAFailedRead)
{
    // Hides the fixture's table of the same name: this vector receives the records read from the
    // game.
    std::vector<TacticSnapshot> tactics;
    EXPECT_FALSE(ReadGameRecords(link, SnapshotTable::Tactics, tactics)) << "not attached";
    FakeGame game;
    game.tactics[38].power = 17;
    Attach(game);
    ASSERT_TRUE(ReadGameRecords(link, SnapshotTable::Tactics, tactics));
    EXPECT_EQ(tactics[38].power, 17);
    EXPECT_EQ(game.Kinds(1), std::vector<uint16_t> { kSnapshotRequestFrame });
    std::vector<CitySnapshot> cities;
    EXPECT_FALSE(ReadGameRecords(link, SnapshotTable::Cities, cities)) << "the fake game answers no cities";
    // An unanswered request fails that one read and does not cost the connection.
    EXPECT_TRUE(link.IsAttached());
}
