// The message text engine: an interpreter of the byte code of one decoded
// message bank. A message is text mixed with placeholders, expressions,
// conditions, calls and jumps to other messages and built-in functions; a
// run fills one fixed output buffer.
//
// Everything the byte code can do is bounded: reads stay inside the decoded
// bank, every loop and every nesting of the interpreter has a limit (the
// loop-guard error "無限迴圈"), the output is cut at its capacity without
// splitting a double-byte character, and a damaged bank ends the run with
// "ErrorCode[n]" rather than a crash.
//
// A run can start while another is in progress on the same engine: a message
// that prints a record's text runs the record's own message of the bank. Such
// a run is a run of its own one level up, with its own output, stack,
// registers, cursor, counters and arguments; the run below goes on untouched
// once it ends. At most kRunLevels runs are in progress at once; a run beyond
// them gives the error text at once, so a text that prints itself ends.
#pragma once

#include <memory>
#include <string>

#include "framework/file/HeapBuffer.h"
#include "platform/mfc/String.h"
#include "ui/message/MessageArchive.h"
#include "world/records/GameData.h"

// The value of a term or an expression: a 32-bit number, and the record when
// the term is a record itself (its number is then the record's id word).
struct MessageValue {
    DWORD number = 0;
    CGameData* record = nullptr;
};

class CMessageManager;

// A check that the message banks are complete: while an observer is
// installed, every message run for its text that gives no text (a number
// past the bank's table or a message that prints nothing) is reported.
class IMissingMessageObserver {
public:
    virtual ~IMissingMessageObserver() = default;
    virtual void OnMessageWithoutText(const CMessageManager& bank, DWORD number) = 0;
};
// Installs the observer (null: none); answers the one it replaces.
IMissingMessageObserver* SetMissingMessageObserver(IMissingMessageObserver* observer);

class CMessageManager {
public:
    static constexpr int kOutputSize = 1200;
    static constexpr int kCapacity = 1198;
    static constexpr int kRegisterCount = 20;
    static constexpr int kStackSize = 128;
    static constexpr DWORD kCallLimit = 1000;
    static constexpr int kLoopLimit = 9999;
    // Deeper nesting of conditions, expressions and keyword look-aheads than
    // any message needs counts as a runaway loop.
    static constexpr int kNestingLimit = 200;
    static constexpr int kTextBufferSize = 256;
    static constexpr DWORD kEndMark = 0xFFFF;
    static constexpr DWORD kSpareWorkSize = 4096;
    // Runs in progress at once on one engine: a message and the record texts
    // it prints, three deep.
    static constexpr int kRunLevels = 4;

    CMessageManager() = default;
    virtual ~CMessageManager();
    CMessageManager(const CMessageManager&) = delete;
    CMessageManager& operator=(const CMessageManager&) = delete;

    // Remembers the archive's file name; only the first name is taken.
    void SetArchiveName(const char* name);
    // Opens the archive and decodes entry 0, which must decode to exactly
    // entrySize bytes and fit workSize. false leaves the engine released.
    bool Init(int maxEntryIndex, DWORD entrySize, DWORD workSize);
    void Release();
    bool IsReady() const { return m_bank != nullptr; }
    // The archive's file name as given.
    const std::string& GetArchiveName() const { return m_archiveName; }

    // Runs message number (low 16 bits) with the arguments as they are and
    // answers the output text, valid until the next run on this engine at the
    // same level.
    const char* RunMessage(DWORD number);
    // Runs a message for the value of its return command (register 0); no
    // after-run hook. A failed run answers 0.
    virtual LONG RunForValue(DWORD number);

    // The loop-guard error text.
    static const char* const kLoopGuardText;

protected:
    // Keyword marks.
    enum class Keyword { None, If, End, Begin, BlockEnd, Else, ElseIf };

    virtual void AfterRun() = 0;
    virtual void CommandF() { }
    virtual void CommandM() { }
    // Reads one term; text, when given, is a buffer of kTextBufferSize bytes.
    virtual MessageValue ReadTerm(char* text) = 0;

    // The level whose arguments the callers set: the level of the next run.
    // While a run reads its byte code, its own arguments are one below.
    int ArgumentLevel() const { return m_depth; }
    int RunningLevel() const { return m_depth - 1; }

    // Helpers for the term reader and the commands.
    BYTE ReadByte();
    void StepBack(DWORD n)
    {
        if (m_run.cursor >= n)
            m_run.cursor -= n;
    }
    MessageValue EvalExpr(char* text);
    MessageValue ReadNumber(BYTE first);
    [[noreturn]] static void Throw(const char* text);

    // Counts one level of nesting for the lifetime of the object.
    class NestingGuard {
    public:
        explicit NestingGuard(CMessageManager& engine);
        ~NestingGuard() { --m_engine.m_run.nesting; }

    private:
        CMessageManager& m_engine;
    };

private:
    // Everything one run changes while it runs.
    struct RunState {
        char* output = nullptr;
        LONG* registers = nullptr;
        DWORD* stack = nullptr;
        int stackTop = 0;
        size_t written = 0; // bytes kept in the output
        DWORD outputCount = 0; // bytes the run tried to write
        DWORD entry = 0;
        DWORD cursor = 0;
        DWORD calls = 0;
        DWORD jumps = 0;
        WORD capacity = kCapacity;
        WORD openBlocks = 0;
        BOOL error = FALSE;
        int nesting = 0;
    };

    // Runs message n one level above the runs in progress and answers its
    // text; value, when given, receives register 0 of a run that ended well.
    const char* RunAtNextLevel(DWORD n, LONG* value);
    bool GotoMessage(DWORD number);
    void Run();
    bool ExecControl(BYTE b);
    bool ExecCommand();
    bool Return();
    void Push(DWORD value);
    DWORD Pop();
    Keyword ReadKeyword();
    Keyword ReadKeywordSkippingBytes();
    void ExecIf();
    void SkipStatement();
    void SkipBlock();
    DWORD EvalLogical();
    DWORD EvalCondition();
    void ResetOutput();
    void Append(const char* bytes, size_t n, bool wholeOrNothing = false);
    void Append(BYTE b) { Append(reinterpret_cast<const char*>(&b), 1); }

    RunState m_run;
    int m_depth = 0; // runs in progress
    // Per level: registers, stack and output (one more output for the error
    // text of a run beyond the levels).
    std::unique_ptr<LONG[]> m_registers;
    std::unique_ptr<DWORD[]> m_stack;
    std::unique_ptr<char[]> m_outputs;
    std::string m_archiveName; // a copy: the caller's text need not outlive the engine
    bool m_hasArchiveName = false;
    DWORD m_secondRegion = 0;
    BYTE m_maxEntry = 0;
    const BYTE* m_bank = nullptr;
    DWORD m_bankSize = 0;
    CHeapBuffer m_work;
    CMessageArchive m_archive;

    // The look-ahead flag of the keyword reader, shared by every engine.
    static bool s_lookAhead;
};

class CGameMessageManager : public CMessageManager {
public:
    // Slot groups: five slots each.
    enum SlotGroup {
        kForceSlots = 0,
        kPersonSlots = 5,
        kUnitSlots = 10,
        kBuildingSlots = 15,
        kItemSlots = 25,
        kAreaSlots = 30,
        kHeihouSlots = 35,
        kFixedBuildingSlots = 40,
        kSakuryakuSlots = 45,
        kRecordSlotCount = 50,
    };
    static constexpr int kGroupSize = 5;

    explicit CGameMessageManager(const char* archiveName);

    // Sorts the records into their slots (null, invalid, unknown kinds and a
    // sixth record of one group take no slot) and runs the message.
    const char* GetText(DWORD number, int count, CGameData* const* records);
    // Group slots 0..4 from the array for i < n, the rest empty (or 0).
    void SetTextValues(const char* const* texts, int n);
    void SetNumberValues(const LONG* numbers, int n);
    // Every slot empty; the after-run hook.
    void ClearArgs();

    // Slot of the arguments the next run takes.
    CGameData* GetSlot(int slot) const
    {
        return slot >= 0 && slot < kRecordSlotCount ? m_args[ArgumentLevel()].slots[slot] : nullptr;
    }

protected:
    void AfterRun() override { ClearArgs(); }
    void CommandM() override;
    MessageValue ReadTerm(char* text) override;

private:
    MessageValue ReadOperand(BYTE operand, char* text);
    MessageValue ReadRecordTerm(int group, int index, char* text);
    MessageValue CallFunction(int function);
    CGameData* ReadPersonArgument();
    CGameData* ReadForceArgument();

    // The arguments of one run.
    struct Arguments {
        CGameData* slots[kRecordSlotCount] = {};
        CString texts[kGroupSize];
        LONG numbers[kGroupSize] = {};
    };
    Arguments& Running() { return m_args[RunningLevel()]; }

    // Per run level, and one for the arguments of a run beyond the levels.
    Arguments m_args[kRunLevels + 1];
};
