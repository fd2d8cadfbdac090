#include "game/link/CompanionEndpoint.h"

#include <poll.h>

#include "game/link/WorldSnapshots.h"
#include "game/link/WorldTableWrites.h"
#include "platform/win32/Clock.h"
#include "world/records/ForceData.h"
#include "world/records/HardRules.h"
#include "world/rules/WorldRules.h"
#include "world/store/WorldStore.h"

using namespace gamelink;

namespace {

// The tool is gone: the game's own rules and region owners again.
void EndToolRules()
{
    GetHardRules().Deactivate();
    WriteRegionOwners(false);
}

void TakeSettings(const HardSettingsRecord& record) { GetHardRules().TakeSettings(record); }

void TakeTables(const HardTablesRecord& record)
{
    GetHardRules().TakeTables(record);
    WriteTablesIntoWorld(record);
}

} // namespace

bool CCompanionEndpoint::Open() { return m_listener.Open(); }

void CCompanionEndpoint::Close()
{
    if (m_peer.IsOpen())
        EndToolRules();
    m_peer.Close();
    m_pending.clear();
    m_listener.Close();
}

void CCompanionEndpoint::Refuse(uint16_t kind, RefusalCode code, uint32_t field)
{
    m_peer.Send(kRefusalFrame, EncodeRefusal({ kind, code, field }));
}

void CCompanionEndpoint::EndLink()
{
    // A peer that never said hello changed nothing (the tool's probe that
    // looks whether a game listens is such a peer): nothing to give back.
    if (m_greeted)
        m_pending.push_back(EndToolRules);
    m_peer.Close();
    m_greeted = false;
}

void CCompanionEndpoint::Poll()
{
    for (;;) {
        CLinkConnection incoming;
        const auto accepted = m_listener.Accept(incoming);
        if (accepted == CLinkListener::AcceptResult::None)
            break;
        if (accepted != CLinkListener::AcceptResult::Accepted)
            continue;
        // A peer that has gone (a tool's probe, just before the tool
        // connects for real) makes room for the new one.
        ReadPeer();
        if (m_peer.IsOpen()) {
            incoming.Send(kRefusalFrame, EncodeRefusal({ 0, kRefusedBusy, 0 }));
            continue;
        }
        m_peer.Adopt(incoming.Release());
        m_greeted = false;
    }
    ReadPeer();
}

void CCompanionEndpoint::ReadPeer()
{
    if (!m_peer.IsOpen())
        return;
    const bool open = m_peer.Receive();
    Frame frame;
    RefusalCode fault = kRefusedNone;
    for (;;) {
        const auto result = m_peer.Reader().Next(frame, fault);
        if (result == CFrameReader::Result::NeedMore)
            break;
        if (result == CFrameReader::Result::Broken) {
            Refuse(0, fault);
            EndLink();
            return;
        }
        Handle(frame);
        if (!m_peer.IsOpen()) {
            EndLink();
            return;
        }
    }
    if (!open) {
        // A frame cut short by the end of the stream is answered, if the
        // peer still reads, and dropped whole.
        if (m_peer.Reader().HasPartialFrame())
            Refuse(0, kRefusedTruncated);
        EndLink();
    }
}

template <class Record>
void CCompanionEndpoint::QueueRecord(const Frame& frame, bool (*decode)(const std::vector<uint8_t>&, Record&),
    Refusal (*check)(const Record&), void (*take)(const Record&))
{
    Record record;
    if (!decode(frame.body, record)) {
        Refuse(frame.kind, kRefusedWrongLength);
        return;
    }
    const Refusal fault = check(record);
    if (fault.code != kRefusedNone) {
        Refuse(frame.kind, static_cast<RefusalCode>(fault.code), fault.field);
        return;
    }
    m_pending.push_back([record, take] { take(record); });
}

void CCompanionEndpoint::Handle(const Frame& frame)
{
    if (!m_greeted && frame.kind != kHelloFrame) {
        Refuse(frame.kind, kRefusedNoHello);
        return;
    }
    switch (frame.kind) {
    case kHelloFrame:
        if (!frame.body.empty()) {
            Refuse(frame.kind, kRefusedWrongLength);
            return;
        }
        m_greeted = true;
        m_peer.Send(kGameHelloFrame, EncodeWord(kGameVersion));
        return;
    case kSettingsFrame:
        QueueRecord<HardSettingsRecord>(frame, DecodeSettingsRecord, CheckSettingsRecord, TakeSettings);
        return;
    case kTablesFrame:
        QueueRecord<HardTablesRecord>(frame, DecodeTablesRecord, CheckTablesRecord, TakeTables);
        return;
    case kPlayerForceFrame: {
        if (frame.body.size() != 2) {
            Refuse(frame.kind, kRefusedWrongLength);
            return;
        }
        const int index = frame.body[0] | frame.body[1] << 8;
        const RefusalCode code = CheckPlayerForceToggle(index);
        if (code != kRefusedNone) {
            Refuse(frame.kind, code);
            return;
        }
        // The world may have moved on by the step that applies it: asked again then.
        m_pending.push_back([this, index] {
            const RefusalCode late = CheckPlayerForceToggle(index);
            if (late != kRefusedNone) {
                Refuse(kPlayerForceFrame, late);
                return;
            }
            // Only the player bit of the listed main force: its player number stays.
            CForceData* force = GetForceByIndex(index);
            force->SetFlagBits(CForceData::kFlagPlayer, !force->IsPlayerCorps());
        });
        return;
    }
    case kForcesRequestFrame:
        // Read-only: answered at once.
        if (!frame.body.empty())
            Refuse(frame.kind, kRefusedWrongLength);
        else
            m_peer.Send(kForcesFrame, EncodeForces(ListedForces()));
        return;
    case kSnapshotRequestFrame: {
        // Read-only: answered at once.
        const int table = frame.body.size() == 1 ? frame.body[0] : 0;
        if (frame.body.size() != 1)
            Refuse(frame.kind, kRefusedWrongLength);
        else if (SnapshotCount(static_cast<SnapshotTable>(table)) == 0)
            Refuse(frame.kind, kRefusedBadIndex);
        else
            m_peer.Send(kSnapshotFrame, BuildWorldSnapshot(static_cast<SnapshotTable>(table)));
        return;
    }
    case kReportHandledFrame:
        // An answer that comes after the game stopped waiting is dropped.
        if (frame.body.size() != 2)
            Refuse(frame.kind, kRefusedWrongLength);
        else
            m_answered = true;
        return;
    case kRegionOwnersFrame: {
        if (frame.body.size() != 1) {
            Refuse(frame.kind, kRefusedWrongLength);
            return;
        }
        if (frame.body[0] > 1) {
            Refuse(frame.kind, kRefusedOutOfRange);
            return;
        }
        const bool on = frame.body[0] != 0;
        m_pending.push_back([on] { WriteRegionOwners(on); });
        return;
    }
    case kRestoreFrame:
        if (!frame.body.empty()) {
            Refuse(frame.kind, kRefusedWrongLength);
            return;
        }
        m_pending.push_back(EndToolRules);
        return;
    default:
        Refuse(frame.kind, kRefusedUnknownKind);
        return;
    }
}

namespace {

// What the tool's player-force menu lists: an unmarked main force with a ruler.
CForceData* ListedForceAt(int index)
{
    CForceData* force = index >= 0 && index < kForceCount ? GetForceByIndex(index) : nullptr;
    if (!IsGameObjectValid(force) || !force->IsMainForce() || !force->GetRuler()
        || (force->GetFlagWord() & CForceData::kFlagMarked))
        return nullptr;
    return force;
}

} // namespace

std::vector<ListedForce> CCompanionEndpoint::ListedForces()
{
    std::vector<ListedForce> forces;
    for (int i = 0; i < kForceCount; ++i)
        if (CForceData* force = ListedForceAt(i)) {
            const CString name = force->GetRulerName();
            const auto* bytes = reinterpret_cast<const uint8_t*>(static_cast<LPCSTR>(name));
            forces.push_back({ static_cast<uint8_t>(i), force->IsPlayerCorps() != FALSE,
                std::vector<uint8_t>(bytes, bytes + name.GetLength()) });
        }
    return forces;
}

RefusalCode CCompanionEndpoint::CheckPlayerForceToggle(int index)
{
    CForceData* force = ListedForceAt(index);
    if (!force)
        return kRefusedForce;
    if (!force->IsPlayerCorps() && CountPlayerForces() >= kMaxPlayerForces)
        return kRefusedNinthPlayer;
    return kRefusedNone;
}

void CCompanionEndpoint::ApplyPending()
{
    std::vector<std::function<void()>> pending;
    pending.swap(m_pending);
    for (auto& action : pending)
        action();
}

void CCompanionEndpoint::Report(uint16_t kind, int argument)
{
    if (!IsLinked())
        return;
    m_answered = false;
    if (!m_peer.Send(kind, EncodeWord(static_cast<uint32_t>(argument)))) {
        EndLink();
        return;
    }
    // The game goes on once the tool has handled its report, so a world the
    // tool writes its tables into in answer is under them (applied at the
    // next step, before the world's first) - or once the wait is over: a
    // tool that does not answer holds the game a moment, never longer.
    // The tool answers in real time, whatever clock the game runs on.
    CSystemClock real;
    const long long until = static_cast<long long>(real.NowMilliseconds()) + m_answerWaitMs;
    while (IsLinked() && !m_answered) {
        const long long left = until - static_cast<long long>(real.NowMilliseconds());
        if (left <= 0)
            break;
        pollfd p { m_peer.Fd(), POLLIN, 0 };
        if (poll(&p, 1, static_cast<int>(left)) == 1)
            ReadPeer();
    }
}

void CCompanionEndpoint::ReportLoadResult(int result) { Report(kLoadResultFrame, result); }

void CCompanionEndpoint::ReportStartupMode(int mode) { Report(kStartupModeFrame, mode); }
