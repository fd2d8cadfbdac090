/*
 * Links a settings tool to a running game over a socket: it attaches, sends settings and tables as
 * frames, and collects what the game sends back. Tick drives the link and has to be called
 * repeatedly, since it counts sightings before Attach connects and later writes what its mode asks
 * for. Incoming frames are read by TakeGameFrames, or by AwaitFrame while a request waits for its
 * answer; the latter puts other frames aside in m_deferred for the former. A refusal becomes the
 * failure text of a Tick, a report waits in m_reports for NextGameMessage.
 */
#include "hardtool/ChannelGameLink.h"

#include <poll.h>

#include <cerrno>
#include <cstring>

using namespace gamelink;

namespace {

constexpr int kGameForces = 50;
// Numbers the settings write brings down to 10 before sending.
constexpr int kClampedToTen[] = { 13, 14 }; // 阻击概率系数, 电脑乱战系数
// An attach that writes no city table gives every city the largest soldier and order maxima.
constexpr uint8_t kDefaultCitySoldiers = 50, kDefaultCityOrder = 10;
// A table counts as in use when either bit is set. WriteTables clears only the taken bit, so a
// table from a file goes out with every write and one that was merely taken goes out once.
constexpr TableState kTableInUse = kTableFromFile | kTableTaken;

// The step of each part of the settings record, by the part's first body offset.
struct PartStep {
    uint32_t from;
    int step;
};
using SL = SettingsRecordLayout;
// Entries must stay in ascending offset order, because StepOf keeps the last one that starts at or
// before the field. Numbers without an entry belong to the one before: number 18 falls under the
// entry of number 16 and gives 421.
constexpr PartStep kSettingsSteps[] = {
    { SL::options, 302 }, { SL::numbers, 300 }, { SL::numbers + 4 * 9, 366 }, { SL::numbers + 4 * 10, 395 },
    { SL::numbers + 4 * 11, 401 }, { SL::numbers + 4 * 12, 373 }, { SL::numbers + 4 * 13, 408 },
    { SL::numbers + 4 * 14, 419 }, { SL::numbers + 4 * 15, 426 }, { SL::numbers + 4 * 16, 421 },
    { SL::numbers + 4 * 21, 412 }, { SL::numbers + 4 * 25, 418 }, { SL::officerLevels, 453 }, { SL::pairs, 500 },
    { SL::proficiencyCap, 392 }, { SL::attackRelations, 452 }, { SL::attackDays, 451 }, { SL::present, 454 },
    { SL::formationKinds, 457 },
};
using TL = TablesRecordLayout;
constexpr PartStep kTableSteps[] = { { TL::present, 454 }, { TL::tactics, 456 }, { TL::formations, 457 } };

template <size_t N>
int StepOf(const PartStep (&steps)[N], uint32_t field)
{
    // A field before the first listed part falls back to the first step.
    int step = steps[0].step;
    for (const PartStep& s : steps)
        if (field >= s.from)
            step = s.step;
    return step;
}

// The city maxima and formation kinds go with the table write of their
// tables; an attach that writes neither table gives the game their defaults
// here, and any other settings write leaves the game with the values it holds.
HardSettingsRecord BuildSettingsRecord(const ToolSettings& settings, const LinkedTables& tables, bool attach)
{
    // Default tables stand in for null pointers, so the record below is filled the same way
    // whether or not a table is linked.
    static const OfficerTable defaultOfficers;
    static const CityTable defaultCities;
    static const FormationTable defaultFormations;
    const OfficerTable& officers = tables.officers ? *tables.officers : defaultOfficers;
    const CityTable& cities = tables.cities ? *tables.cities : defaultCities;
    const FormationTable& formations = tables.formations ? *tables.formations : defaultFormations;
    HardSettingsRecord r;
    for (int i = 0; i < kHardOptionCount; ++i)
        r.options[i] = settings.options[i] ? 1 : 0;
    for (int i = 0; i < kHardNumberCount; ++i)
        r.numbers[i] = settings.numbers[i];
    for (int i = 0; i < kHardOfficers; ++i)
        r.officerLevels[i] = officers.words[i];
    for (int i = 0; i < kHardPairs; ++i)
        r.pairs[i] = { officers.pairs[i].a, officers.pairs[i].b, officers.pairs[i].intimacy };
    r.proficiencyCap = officers.proficiencyCap;
    // The sizes are those of the record's arrays, so the tables' arrays must be at least as large.
    std::memcpy(r.attackRelations, cities.relations, sizeof r.attackRelations);
    std::memcpy(r.attackDays, cities.attackDays, sizeof r.attackDays);
    if (attach && !cities.InUse()) {
        r.present |= kCityMaximaPresent;
        std::memset(r.citySoldiers, kDefaultCitySoldiers, sizeof r.citySoldiers);
        std::memset(r.cityOrder, kDefaultCityOrder, sizeof r.cityOrder);
    }
    if (attach && !(formations.state & kTableInUse)) {
        r.present |= kFormationKindsPresent;
        std::memcpy(r.formationKinds, kDefaultFormationRanges, sizeof r.formationKinds);
    }
    return r;
}

} // namespace

// Turns a refusal into the step number shown to the user. An unknown kind gives 0, which
// TakeGameFrames takes as nothing to show.
int CChannelGameLink::RefusalStep(const Refusal& refusal)
{
    switch (refusal.kind) {
    case kSettingsFrame: return StepOf(kSettingsSteps, refusal.field);
    case kTablesFrame: return StepOf(kTableSteps, refusal.field);
    case kRegionOwnersFrame: return kStepRegionOwners;
    case 0: // the stream or the link as a whole
    case kHelloFrame: return kStepMailbox;
    default: return 0;
    }
}

// Besides building the text, this counts the failure and sets the phase below zero, so that
// UpdateStatus answers an empty text for the next kFailureTicks calls.
CString CChannelGameLink::Fail(int step, int code)
{
    ++m_failures;
    m_phase = -kFailureTicks;
    CString text;
    text.Format("%d : error=%d", step, code);
    return text;
}

CString CChannelGameLink::UpdateStatus()
{
    ++m_phase;
    if (m_phase <= 0)
        return CString();
    CString text;
    text.Format("正在监控游戏(%d)", m_failures);
    // Phase 1 shows no dot and phase 3 shows two; after kLastPhase the count starts again at 1.
    for (int i = 1; i < m_phase; ++i)
        text += "·";
    if (m_phase == kLastPhase)
        m_phase = 0;
    return text;
}

CString CChannelGameLink::Tick(TickMode mode, ToolSettings& settings)
{
    // Reading comes first, so that a game that has closed the link is detached before anything is
    // written, and the steps below see the true state of the channel.
    if (m_channel.IsOpen() && !TakeGameFrames())
        Detach();
    // A refusal read in this pass, or since the last, shows as a failed
    // step even when the writes go through.
    CString status = m_failure;
    m_failure.Empty();
    // 1. No game listens (none runs, or a killed one left its socket): nothing to attach to.
    if (!m_channel.IsOpen() && !GameListens()) {
        // The sightings must be consecutive; one pass without a listening game starts the count
        // again.
        m_sightings = 0;
        return "找不到游戏窗口!";
    }
    // 3. A game not yet attached is counted until its sixth sighting.
    if (!m_channel.IsOpen()) {
        if (++m_sightings <= kSightingsBeforeAttach)
            return CString();
        return Attach(settings);
    }
    // 2. The attached game: the mode decides.
    bool written = true;
    // The writes leave the status alone when they succeed, so a refusal text picked up above
    // survives them and is returned after the switch.
    switch (mode) {
    case TickPoll: break;
    case TickReload:
    case TickNewGame: written = WriteTables(settings, status); break;
    case TickApplySettings: written = WriteSettings(settings, status, false) && WriteTables(settings, status); break;
    default: return status;
    }
    if (!written || !status.IsEmpty())
        return status;
    return UpdateStatus();
}

CString CChannelGameLink::Attach(ToolSettings& settings)
{
    m_sightings = 0;
    m_phase = 0;
    if (!ConnectToGame(m_channel))
        return "找不到游戏进程!";
    // The game answers the hello with its version; one that does not within
    // the wait is tried again after another six sightings.
    Frame hello;
    // AwaitFrame keeps any other frame that arrives before the hello, so nothing sent early by the
    // game is lost.
    const bool answered = m_channel.Send(kHelloFrame) && AwaitFrame(kGameHelloFrame, hello);
    if (!answered || !DecodeWord(hello.body, m_gameVersion)) {
        Detach();
        return "找不到游戏进程!";
    }
    // The version is already stored and the channel open at this point, so ReadGameVersion can
    // answer while the owner checks. Without an owner the game is treated as unsupported.
    if (!m_owner || !m_owner->CheckGameVersion()) {
        Detach();
        return "不支持游戏的当前版本!";
    }
    CString status;
    // Settings go before tables, and the attach flag makes the settings record carry the defaults
    // of city and formation tables that are not in use.
    if (!WriteSettings(settings, status, true) || !WriteTables(settings, status))
        return status;
    return UpdateStatus();
}

bool CChannelGameLink::ReadGameVersion(uint32_t& version)
{
    if (!m_channel.IsOpen())
        return false;
    version = m_gameVersion;
    return true;
}

bool CChannelGameLink::WriteSettings(ToolSettings& settings, CString& status, bool attach)
{
    // The caller's own settings are changed, not a copy: a 14 there is 10 afterwards, whether or
    // not the send succeeds.
    for (int index : kClampedToTen)
        if (settings.numbers[index] > 10)
            settings.numbers[index] = 10;
    if (m_channel.Send(kSettingsFrame, EncodeSettingsRecord(BuildSettingsRecord(settings, m_tables, attach))))
        return true;
    // The channel only answers whether the send worked, so the code shown is fixed rather than
    // read from the system.
    status = Fail(kStepSettings, EPIPE);
    return false;
}

bool CChannelGameLink::WriteTables(const ToolSettings& settings, CString& status)
{
    HardTablesRecord record;
    if (CityTable* cities = m_tables.cities; cities && cities->InUse()) {
        record.present |= kCityTablePresent;
        std::memcpy(record.cities, cities->entries, sizeof record.cities);
        cities->taken = false;
    }
    if (TacticTable* tactics = m_tables.tactics; tactics && (tactics->state & kTableInUse)) {
        record.present |= kTacticTablePresent;
        std::memcpy(record.tactics, tactics->rows, sizeof record.tactics);
        tactics->state &= ~kTableTaken;
    }
    if (FormationTable* formations = m_tables.formations; formations && (formations->state & kTableInUse)) {
        record.present |= kFormationTablePresent;
        std::memcpy(record.formations, formations->rows, sizeof record.formations);
        formations->state &= ~kTableTaken;
    }
    // A table neither in use nor changed is not written; the region owners always are.
    if (record.present != 0 && !m_channel.Send(kTablesFrame, EncodeTablesRecord(record))) {
        status = Fail(kStepTables, EPIPE);
        return false;
    }
    // Sent even when no table was, and through the owner; a missing owner therefore fails the
    // whole write with the region owners' step.
    if (!m_owner || !m_owner->WriteRegionOwners(settings.options[kOptionRegionOwners] != 0)) {
        status = Fail(kStepRegionOwners, EPIPE);
        return false;
    }
    return true;
}

bool CChannelGameLink::WriteRegionOwners(bool on)
{
    return m_channel.IsOpen() && m_channel.Send(kRegionOwnersFrame, { static_cast<uint8_t>(on ? 1 : 0) });
}

// Waits in slices of at most 50 ms. The count rises by 50 a slice even when data comes sooner, so
// kHelloWaitMs bounds the time spent polling. On false, out may hold some other frame and must not
// be used.
bool CChannelGameLink::AwaitFrame(uint16_t kind, Frame& out)
{
    pollfd p { m_channel.Fd(), POLLIN, 0 };
    RefusalCode fault = kRefusedNone;
    for (int waited = 0; waited < kHelloWaitMs; waited += 50) {
        const bool open = poll(&p, 1, 50) != 1 || m_channel.Receive();
        for (;;) {
            const auto result = m_channel.Reader().Next(out, fault);
            if (result != CFrameReader::Result::Frame)
                break;
            if (out.kind == kind)
                return true;
            m_deferred.push_back(out);
        }
        // Checked only after the reader is drained, so an answer that arrived just before the game
        // closed the link is still found.
        if (!open)
            return false;
    }
    return false;
}

bool CChannelGameLink::TakeGameFrames()
{
    const bool open = m_channel.Receive();
    std::vector<Frame> frames;
    // Frames put aside by AwaitFrame arrived earlier, so they go ahead of the newly read ones; the
    // swap also empties m_deferred.
    frames.swap(m_deferred);
    Frame frame;
    RefusalCode fault = kRefusedNone;
    for (;;) {
        const auto result = m_channel.Reader().Next(frame, fault);
        if (result == CFrameReader::Result::Broken)
            return false;
        if (result == CFrameReader::Result::NeedMore)
            break;
        frames.push_back(frame);
    }
    for (const Frame& frame : frames) {
        Refusal refusal;
        uint32_t argument = 0;
        if (frame.kind == kRefusalFrame && DecodeRefusal(frame.body, refusal)) {
            // Each refusal is counted by Fail, but only the text of the last one is kept for the
            // next Tick.
            if (const int step = RefusalStep(refusal))
                m_failure = Fail(step, refusal.code);
        } else if ((frame.kind == kLoadResultFrame || frame.kind == kStartupModeFrame)
            && DecodeWord(frame.body, argument)) {
            m_reports.push_back({ frame.kind, argument });
        }
    }
    // The state of the link is answered only now, so the last frames before a close are still
    // handled. On false both callers detach.
    return open;
}

// Hands out one report a call, oldest first; call it until it answers false to empty the queue.
bool CChannelGameLink::NextGameMessage(GameMessage& out)
{
    if (m_channel.IsOpen() && !TakeGameFrames())
        Detach();
    if (m_reports.empty())
        return false;
    out = m_reports.front();
    m_reports.erase(m_reports.begin());
    return true;
}

// Sends back the kind of the report so the game learns it was handled; with the link closed
// nothing is sent.
void CChannelGameLink::AnswerGameMessage(const GameMessage& message)
{
    CByteWriter w;
    w.U16(message.kind);
    if (m_channel.IsOpen())
        m_channel.Send(kReportHandledFrame, w.Result());
}

void CChannelGameLink::RestoreGame()
{
    // The region owners are switched off before the restore frame goes out, as the link is dropped
    // right after it. Detaching happens in every case, even when there is no game left to restore.
    if (m_channel.IsOpen() && GameSocketExists()) {
        if (m_owner)
            m_owner->WriteRegionOwners(false);
        m_channel.Send(kRestoreFrame);
    }
    Detach();
}

bool CChannelGameLink::ReadPlayerForces(std::vector<GameForce>& out)
{
    Frame answer;
    std::vector<ListedForce> forces;
    if (!m_channel.IsOpen() || !m_channel.Send(kForcesRequestFrame) || !AwaitFrame(kForcesFrame, answer)
        || !DecodeForces(answer.body, forces))
        return false;
    // The list is replaced only once the answer has been decoded; on failure the caller keeps his
    // old one.
    out.clear();
    for (const ListedForce& f : forces)
        out.push_back({ f.index, std::string(f.rulerName.begin(), f.rulerName.end()), f.player });
    return true;
}

bool CChannelGameLink::ReadSnapshot(SnapshotTable table, std::vector<uint8_t>& body)
{
    Frame answer;
    if (!m_channel.IsOpen() || !m_channel.Send(kSnapshotRequestFrame, { static_cast<uint8_t>(table) })
        || !AwaitFrame(kSnapshotFrame, answer))
        return false;
    // As above, the caller's bytes stay untouched unless an answer came.
    body = std::move(answer.body);
    return true;
}

bool CChannelGameLink::TogglePlayerForce(int index)
{
    // Valid indexes are 0 to 49. True means that the frame was sent, not that the game has changed
    // the force.
    if (!m_channel.IsOpen() || index < 0 || index >= kGameForces)
        return false;
    CByteWriter w;
    w.U16(static_cast<uint32_t>(index));
    return m_channel.Send(kPlayerForceFrame, w.Result());
}
