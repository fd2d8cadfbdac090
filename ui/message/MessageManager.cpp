/*
 * Interprets the byte scripts of a message bank and builds the text or number they yield. Init
 * comes first and decodes entry 0 of the archive into memory as the bank. Each run gets registers,
 * a stack and an output buffer by its depth, so one message can be run from inside another. Run
 * appends text bytes and hands control bytes to ExecControl, whose expressions end in ReadTerm;
 * CGameMessageManager answers that from its argument slots and the world queries. A thrown
 * MessageRunError leaves a run from any depth of parsing, while the error flag ends it after the
 * current step.
 */
#include "ui/message/MessageManager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dovaded/Dovaded.h"
#include "ui/message/BoundedText.h"
#include "ui/message/MessageWorld.h"

namespace {

// A thrown error of a run; the run's text becomes "ErrorCode[n]".
struct MessageRunError {
    const char* text;
};

const char* const kBankOverrunText = "Message Bank Overrun";

} // namespace

const char* const CMessageManager::kLoopGuardText = "無限迴圈";
// True only while ReadKeyword looks at what follows a block end. It is static, so all engines
// share it.
bool CMessageManager::s_lookAhead = false;

void CMessageManager::Throw(const char* text)
{
    throw MessageRunError {text};
}

CMessageManager::NestingGuard::NestingGuard(CMessageManager& engine)
    : m_engine(engine)
{
    // The destructor of an object whose constructor throws is not run, so the count has to be
    // taken back here before throwing.
    if (++m_engine.m_run.nesting > kNestingLimit) {
        --m_engine.m_run.nesting;
        Throw(kLoopGuardText);
    }
}

CMessageManager::~CMessageManager()
{
    Release();
}

void CMessageManager::SetArchiveName(const char* name)
{
    // The first name given stays; later calls change nothing.
    if (!m_hasArchiveName && name) {
        m_archiveName = name;
        m_hasArchiveName = true;
    }
}

bool CMessageManager::Init(int maxEntryIndex, DWORD entrySize, DWORD workSize)
{
    Release();
    if (!m_hasArchiveName || !m_archive.Open(m_archiveName.c_str(), CGameFile::kOpenRead))
        return false;
    // The first test keeps workSize + kSpareWorkSize from wrapping around to a small allocation,
    // the second makes sure the decoded bank fits into the work memory.
    if (workSize > 0xFFFFFFFFu - kSpareWorkSize || entrySize > workSize || !m_work.Alloc(workSize + kSpareWorkSize)) {
        Release();
        return false;
    }
    m_registers.reset(new (std::nothrow) LONG[kRunLevels * kRegisterCount]());
    m_stack.reset(new (std::nothrow) DWORD[kRunLevels * kStackSize]());
    // One output more than there are run levels: the extra one takes the error text of a run that
    // is refused for its depth.
    m_outputs.reset(new (std::nothrow) char[(kRunLevels + 1) * kOutputSize]());
    BYTE* bank = m_work.PointerAt(0);
    // The bank must decode whole and to the size the caller knows it has.
    if (!m_registers || !m_stack || !m_outputs || m_archive.ReadEntry(0, bank, workSize) != static_cast<int>(entrySize)
        || entrySize == 0) {
        Release();
        return false;
    }
    m_bank = bank;
    m_bankSize = entrySize;
    m_maxEntry = static_cast<BYTE>(maxEntryIndex);
    // The bank size rounded up to a multiple of 2048: 5000 gives 7047 / 2048 = 3, so 6144.
    m_secondRegion = (entrySize + 2047) / 2048 * 2048;
    m_depth = 0;
    m_run = RunState {};
    m_run.output = m_outputs.get();
    m_run.registers = m_registers.get();
    m_run.stack = m_stack.get();
    AfterRun();
    return true;
}

void CMessageManager::Release()
{
    m_registers.reset();
    m_stack.reset();
    m_outputs.reset();
    // The run state points into the buffers just freed, so it is reset together with them.
    m_run = RunState {};
    m_archive.Close();
    m_work.Free();
    m_bank = nullptr;
    m_bankSize = 0;
}

// Scripts are read through here, and the check on each byte is what finally stops the scanning
// loops that have no limit of their own: they run into the end of the bank and throw.
BYTE CMessageManager::ReadByte()
{
    if (m_run.cursor >= m_bankSize)
        Throw(kBankOverrunText);
    return m_bank[m_run.cursor++];
}

// Sets the cursor to the start of a message. The bank begins with a 16-bit count, followed by one
// 32-bit offset per message, both little-endian: the offset of message 3 is at 2 + 4 * 3 = 14 and
// counts from the start of the bank. A number or offset outside the bank sets the error flag and
// leaves the cursor alone; it does not throw.
bool CMessageManager::GotoMessage(DWORD number)
{
    if (!m_bank || m_bankSize < 2) {
        m_run.error = TRUE;
        return false;
    }
    const DWORD count = m_bank[0] | static_cast<DWORD>(m_bank[1]) << 8;
    const DWORD at = 2 + 4 * number;
    if (number >= count || at + 4 > m_bankSize) {
        m_run.error = TRUE;
        return false;
    }
    const DWORD start = m_bank[at] | static_cast<DWORD>(m_bank[at + 1]) << 8 | static_cast<DWORD>(m_bank[at + 2]) << 16
        | static_cast<DWORD>(m_bank[at + 3]) << 24;
    if (start >= m_bankSize) {
        m_run.error = TRUE;
        return false;
    }
    m_run.cursor = start;
    return true;
}

void CMessageManager::ResetOutput()
{
    // Every append keeps the text terminated: only its start needs clearing.
    m_run.output[0] = '\0';
    m_run.written = 0;
    m_run.outputCount = 0;
    m_run.capacity = kCapacity;
    m_run.openBlocks = 0;
}

void CMessageManager::Append(const char* bytes, size_t n, bool wholeOrNothing)
{
    // AppendBoundedText counts the terminating zero in its size, hence capacity + 1.
    const size_t kept
        = AppendBoundedText(m_run.output, size_t {m_run.capacity} + 1, m_run.written, bytes, n, wholeOrNothing);
    m_run.written += kept;
    // outputCount adds up the bytes asked for, written the bytes stored, so the two differ once
    // something has been cut. A cut also sets the error flag, which makes Run stop with the text
    // so far.
    m_run.outputCount += static_cast<DWORD>(n);
    if (kept < n)
        m_run.error = TRUE;
}

namespace {

IMissingMessageObserver* g_missingMessages = nullptr;

} // namespace

// The observer is only pointed to, never deleted here. The caller can put the returned one back
// later.
IMissingMessageObserver* SetMissingMessageObserver(IMissingMessageObserver* observer)
{
    IMissingMessageObserver* previous = g_missingMessages;
    g_missingMessages = observer;
    return previous;
}

// Answers a pointer into the output buffer of the current depth, which the next run at that depth
// overwrites, so a caller that keeps the text must copy it. Only the low 16 bits of the number
// count.
const char* CMessageManager::RunMessage(DWORD number)
{
    static char empty[1] = {0};
    const char* text = IsReady() ? RunAtNextLevel(number & 0xFFFF, nullptr) : empty;
    // Called before AfterRun, while the arguments of the failed message are still set.
    if (g_missingMessages && IsReady() && !text[0])
        g_missingMessages->OnMessageWithoutText(*this, number & 0xFFFF);
    AfterRun(); // the arguments never outlive a call, run or not
    return text;
}

// Runs a message for the value its R command leaves in register 0, and answers 0 when the engine
// is not ready or the run fails. Unlike RunMessage it neither calls AfterRun nor tells the
// observer.
LONG CMessageManager::RunForValue(DWORD number)
{
    LONG value = 0;
    if (IsReady())
        RunAtNextLevel(number & 0xFFFF, &value);
    return value;
}

namespace {

// Puts a variable back to its value of the start of the scope when the
// scope ends, however it ends.
template <class T> class ScopedRestore {
public:
    explicit ScopedRestore(T& variable)
        : m_variable(variable)
        , m_saved(variable)
    {
    }
    ~ScopedRestore() { m_variable = m_saved; }
    ScopedRestore(const ScopedRestore&) = delete;
    ScopedRestore& operator=(const ScopedRestore&) = delete;

private:
    T& m_variable;
    T m_saved;
};

} // namespace

// Runs message n with the buffers of the current depth and raises m_depth meanwhile, so that a run
// started from inside takes the next set. A null value asks for the text; otherwise register 0 is
// stored there and no error text is written. An unknown number gives an empty text, a thrown error
// in message 12 the text "ErrorCode[12]".
const char* CMessageManager::RunAtNextLevel(DWORD n, LONG* value)
{
    const int level = m_depth;
    // The runs in progress go on as they were once this one ends.
    ScopedRestore<RunState> keepRun(m_run);
    ScopedRestore<int> keepDepth(m_depth);
    m_run = RunState {};
    m_run.output = m_outputs.get() + static_cast<size_t>(level) * kOutputSize;
    ResetOutput();
    // Kept apart because m_run goes back to the outer run's state on return.
    const char* text = m_run.output;
    auto errorText = [&] {
        char code[32];
        std::snprintf(code, sizeof code, "ErrorCode[%d]", static_cast<int>(n));
        ResetOutput();
        CopyBoundedText(m_run.output, kOutputSize, code);
    };
    if (level >= kRunLevels) {
        // Deeper than any text nests: a text that prints itself ends here.
        if (!value)
            errorText();
        return text;
    }
    m_run.registers = m_registers.get() + static_cast<size_t>(level) * kRegisterCount;
    m_run.stack = m_stack.get() + static_cast<size_t>(level) * kStackSize;
    m_depth = level + 1;
    if (!GotoMessage(n))
        return text;
    try {
        Run();
        if (value)
            *value = m_run.registers[0];
    } catch (const MessageRunError&) {
        // The error may have been thrown in the middle of a look-ahead, and a flag left set would
        // make the next block end miss its else.
        s_lookAhead = false;
        if (!value)
            errorText();
    }
    return text;
}

void CMessageManager::Run()
{
    // The mark lies below all return addresses, so a Return outside any call pops it and ends the
    // run.
    Push(kEndMark);
    for (int pass = 0;; ++pass) {
        // Bounds a message that jumps back to itself, which would never reach the end of the bank.
        if (pass >= kLoopLimit)
            Throw(kLoopGuardText);
        const BYTE b = ReadByte();
        if (b < 32) {
            if (ExecControl(b))
                break;
        } else if (b >= 0xA1 && b <= 0xFA) {
            // The second byte is read here and not by the loop, so it cannot be taken for a
            // character or command of its own. Appending the pair whole or not at all keeps a full
            // buffer from ending in half a character.
            const char pair[2] = {static_cast<char>(b), static_cast<char>(ReadByte())};
            Append(pair, 2, true);
        } else {
            Append(b);
        }
        if (m_run.error)
            break;
    }
}

// Carries out one control byte; true means that the run is over.
bool CMessageManager::ExecControl(BYTE b)
{
    switch (b) {
    case 0x01:
        return ExecCommand();
    case 0x02: {
        // ReadTerm expects the 0x02 itself in front of the operand, so it is given back first.
        StepBack(1);
        char text[kTextBufferSize] = {};
        const MessageValue value = EvalExpr(text);
        // Text supplied by an operand goes before the number. This is how a number slot holding -5
        // shows its sign, which the unsigned output below would lose.
        if (text[0]) {
            Append(text, std::strlen(text));
        } else if (!value.record) {
            // A record on its own has no text to show.
            char digits[16];
            std::snprintf(digits, sizeof digits, "%u", value.number);
            Append(digits, std::strlen(digits));
        }
        return false;
    }
    case 0x05: {
        StepBack(1);
        switch (ReadKeyword()) {
        case Keyword::End:
            return Return();
        case Keyword::Else:
        case Keyword::ElseIf:
            // An else met while a block is open follows a branch that was taken, so its own block
            // is skipped. After a false condition openBlocks is 0 and the else part simply runs
            // on.
            if (m_run.openBlocks != 0)
                SkipBlock();
            break;
        case Keyword::If:
            ExecIf();
            break;
        case Keyword::Begin:
            break;
        case Keyword::BlockEnd:
            if (m_run.openBlocks > 0)
                --m_run.openBlocks;
            break;
        case Keyword::None:
            m_run.error = TRUE;
            break;
        }
        return false;
    }
    case 0x08:
    case 0x09:
    case 0x0A:
        Append(b);
        return false;
    case 0x1A:
    case 0x1B: {
        const BYTE c = ReadByte();
        // These three letters take one more byte and go into the text as a 3-byte sequence. With
        // any other letter both bytes read are dropped.
        if (c == 'B' || c == 'C' || c == 'F') {
            const char sequence[3] = {static_cast<char>(b), static_cast<char>(c), static_cast<char>(ReadByte())};
            Append(sequence, 3, true);
        }
        return false;
    }
    default:
        return false;
    }
}

bool CMessageManager::ExecCommand()
{
    switch (ReadByte()) {
    case 'C': {
        if (++m_run.calls > kCallLimit)
            return false;
        // The two target bytes are still unread, so the return address lies 2 behind the cursor.
        // Return pops in the reverse order, first the entry and then the cursor.
        Push(m_run.cursor + 2);
        Push(m_run.entry);
        // Read in a statement of its own because the operands of | have no fixed order of
        // evaluation. The bytes 34 12 (hex) name message 0x1234.
        const BYTE low = ReadByte();
        const DWORD target = low | static_cast<DWORD>(ReadByte()) << 8;
        GotoMessage(target);
        return false;
    }
    case 'J': {
        if (++m_run.jumps > kCallLimit)
            return false;
        const BYTE low = ReadByte();
        const DWORD target = low | static_cast<DWORD>(ReadByte()) << 8;
        GotoMessage(target);
        return false;
    }
    case 'R':
        // Register 0 is where RunForValue finds its result. Inside a called message, R only goes
        // back to the caller.
        m_run.registers[0] = static_cast<LONG>(EvalExpr(nullptr).number);
        return Return();
    case 'S': {
        const DWORD n = EvalExpr(nullptr).number;
        // A huge count ends too, since each skip moves the cursor on until the end of the bank
        // throws.
        for (DWORD i = 0; i < n; ++i)
            SkipStatement();
        return false;
    }
    case 'M':
        CommandM();
        return false;
    case 'F':
        CommandF();
        return false;
    default:
        return false;
    }
}

// A push on a full stack is dropped and Pop answers 0 on an empty one, so neither leaves the
// array.
void CMessageManager::Push(DWORD value)
{
    if (m_run.stackTop < kStackSize)
        m_run.stack[m_run.stackTop++] = value;
}

DWORD CMessageManager::Pop()
{
    return m_run.stackTop > 0 ? m_run.stack[--m_run.stackTop] : 0;
}

bool CMessageManager::Return()
{
    const DWORD entry = Pop();
    if (entry == kEndMark)
        return true;
    // Only entry 0 is ever loaded: both banks keep all their messages there,
    // so a return names no other entry to load.
    m_run.entry = entry;
    m_run.cursor = Pop();
    return false;
}

// Reads a keyword, which is 05 05 and a code byte. For None the cursor is put back to where it
// was, so the caller can read the same bytes as something else. A block end directly followed by
// an else is answered as the one keyword Else, and an else takes a following Begin with it.
CMessageManager::Keyword CMessageManager::ReadKeyword()
{
    NestingGuard guard(*this);
    if (ReadByte() != 0x05) {
        StepBack(1);
        return Keyword::None;
    }
    if (ReadByte() != 0x05) {
        StepBack(2);
        return Keyword::None;
    }
    switch (ReadByte()) {
    case 4:
        return Keyword::If;
    case 5:
        return Keyword::End;
    case 6:
        return Keyword::Begin;
    case 9:
        return Keyword::ElseIf;
    case 7: {
        if (s_lookAhead) {
            s_lookAhead = false;
            return Keyword::BlockEnd;
        }
        // The flag makes a second block end answer at once instead of looking further. For two
        // block ends in a row the inner call reads the second, the cursor steps back 3 bytes over
        // it, and the next call meets it again.
        s_lookAhead = true;
        const Keyword next = ReadKeyword();
        s_lookAhead = false;
        if (next == Keyword::Else)
            return Keyword::Else;
        // None has already put the cursor back itself.
        if (next != Keyword::None)
            StepBack(3);
        return Keyword::BlockEnd;
    }
    case 8: {
        const Keyword next = ReadKeyword();
        if (next == Keyword::If)
            return Keyword::ElseIf;
        if (next != Keyword::Begin && next != Keyword::None)
            StepBack(3);
        return Keyword::Else;
    }
    default:
        StepBack(3);
        return Keyword::None;
    }
}

// Searches byte by byte for the next keyword without interpreting what lies between, such as text
// or a condition.
CMessageManager::Keyword CMessageManager::ReadKeywordSkippingBytes()
{
    for (int skipped = 0;; ++skipped) {
        const Keyword keyword = ReadKeyword();
        if (keyword != Keyword::None)
            return keyword;
        if (skipped >= kLoopLimit)
            Throw(kLoopGuardText);
        ReadByte();
    }
}

// A true condition runs on into its branch, swallowing a Begin and treating a directly following
// If as nested. A false one skips to behind the End of its branch, where the run goes on. A branch
// that is taken and reaches its End returns there, so the text behind it is not run.
void CMessageManager::ExecIf()
{
    NestingGuard guard(*this);
    if (EvalLogical()) {
        if (ReadKeyword() == Keyword::If)
            ExecIf();
        ++m_run.openBlocks;
    } else {
        m_run.openBlocks = 0;
        SkipStatement();
    }
}

// Moves the cursor behind the End keyword that closes the current statement. An inner If is
// skipped by recursion together with its own End, so that this End is not mistaken for the outer
// one.
void CMessageManager::SkipStatement()
{
    NestingGuard guard(*this);
    for (int pass = 0;; ++pass) {
        if (pass >= kLoopLimit)
            Throw(kLoopGuardText);
        const Keyword keyword = ReadKeyword();
        if (keyword == Keyword::End)
            return;
        if (keyword == Keyword::If) {
            SkipStatement();
            continue;
        }
        if (ReadByte() == 0x01) {
            const BYTE command = ReadByte();
            // The two target bytes may have any value. A target such as 0x0505 would otherwise
            // look like the start of a keyword.
            if (command == 'J' || command == 'C') {
                ReadByte();
                ReadByte();
            }
        }
    }
}

// Skips to the block end that matches the block just entered. Here "block end, else, begin"
// arrives as the single keyword Else; it closes one block and opens another, so leaving depth
// alone for it is right.
void CMessageManager::SkipBlock()
{
    int depth = 1;
    while (depth > 0) {
        const Keyword keyword = ReadKeywordSkippingBytes();
        if (keyword == Keyword::If) {
            if (ReadKeywordSkippingBytes() == Keyword::Begin) {
                ++depth;
            } else {
                SkipStatement();
                SkipStatement();
            }
        } else if (keyword == Keyword::BlockEnd) {
            --depth;
        }
    }
}

// Joins conditions strictly from left to right, without precedence: 1 | 0 & 0 is (1 | 0) & 0 = 0.
DWORD CMessageManager::EvalLogical()
{
    DWORD a = EvalCondition();
    for (int pass = 0;; ++pass) {
        if (pass >= kLoopLimit)
            Throw(kLoopGuardText);
        if (ReadByte() != 0x06) {
            StepBack(1);
            return a;
        }
        const BYTE op = ReadByte();
        // Evaluated even when a already decides the result, because the cursor has to move past
        // the right side.
        const DWORD c = EvalCondition();
        if (op == '&')
            a = (a && c) ? 1 : 0;
        else if (op == '|')
            a = (a || c) ? 1 : 0;
    }
}

// Compares two expressions, or tests a single one for being nonzero. The comparison is unsigned: a
// number slot holding -1 counts as 4294967295 and is not below 5. '{' stands for at most and '}'
// for at least.
DWORD CMessageManager::EvalCondition()
{
    const DWORD a = EvalExpr(nullptr).number;
    if (ReadByte() != 0x04) {
        StepBack(1);
        return a != 0;
    }
    const BYTE op = ReadByte();
    const DWORD c = EvalExpr(nullptr).number;
    switch (op) {
    case '!':
        return a != c;
    case '<':
        return a < c;
    case '=':
        return a == c;
    case '>':
        return a > c;
    case '{':
        return a <= c;
    case '}':
        return a >= c;
    default:
        return 0;
    }
}

// Evaluates terms strictly from left to right, so 2 + 3 * 4 gives 20. A record survives only if no
// operation is applied, since each result carries none; dividing by 0 leaves the left value as it
// is. The text buffer, which may be null, goes to every term, and a later term's text replaces an
// earlier one's.
MessageValue CMessageManager::EvalExpr(char* text)
{
    NestingGuard guard(*this);
    MessageValue v = ReadTerm(text);
    for (int pass = 0;; ++pass) {
        if (pass >= kLoopLimit)
            Throw(kLoopGuardText);
        if (ReadByte() != 0x03) {
            StepBack(1);
            return v;
        }
        const BYTE op = ReadByte();
        const DWORD d = ReadTerm(text).number;
        // Unsigned 32-bit arithmetic: sums and products wrap around.
        switch (op) {
        case '+':
            v = {v.number + d, nullptr};
            break;
        case '-':
            v = {v.number - d, nullptr};
            break;
        case '*':
            v = {v.number * d, nullptr};
            break;
        case '/':
            if (d != 0)
                v = {v.number / d, nullptr};
            break;
        case '%':
            if (d != 0)
                v = {v.number % d, nullptr};
            break;
        default:
            break;
        }
    }
}

// Reads a decimal number whose first byte the caller has already taken. A '%' there adds no digit,
// so "%25" and "25" both give 25. At most 10 more digits are read, the value wraps at 32 bits, and
// the byte that ends the number is given back.
MessageValue CMessageManager::ReadNumber(BYTE first)
{
    DWORD value = 0;
    int digits = 0;
    if (first >= '0' && first <= '9') {
        value = first - '0';
        digits = 1;
    }
    for (int more = 0; more < 10; ++more) {
        const BYTE b = ReadByte();
        if (b < '0' || b > '9') {
            StepBack(1);
            break;
        }
        value = value * 10 + (b - '0');
        ++digits;
    }
    return {value, nullptr};
}

// --- the game's engine --------------------------------------------------

namespace {

// The place of a group's first record slot, and the error thrown when a script uses a slot of it
// without a valid record.
struct RecordGroup {
    int firstSlot;
    const char* errorText;
};

// Record groups by operand class 0..9.
constexpr RecordGroup kRecordGroups[10] = {
    {CGameMessageManager::kPersonSlots, "Person Buffer Set Error"},
    {CGameMessageManager::kAreaSlots, "Area Buffer Set Error"},
    {CGameMessageManager::kItemSlots, "Item Buffer Set Error"},
    {CGameMessageManager::kForceSlots, "Force Buffer Set Error"},
    {CGameMessageManager::kBuildingSlots, "Building Buffer Set Error"},
    {CGameMessageManager::kUnitSlots, "Unit Buffer Set Error"},
    {CGameMessageManager::kBuildingSlots, "Building Buffer Set Error"},
    {CGameMessageManager::kHeihouSlots, "Heihou Buffer Set Error"},
    {CGameMessageManager::kFixedBuildingSlots, "FixedBuilding Buffer Set Error"},
    {CGameMessageManager::kSakuryakuSlots, "Sakuryaku Buffer Set Error"},
};

constexpr int kClassNumbers = 10;
constexpr int kClassTexts = 11;
constexpr int kClassColour = 12;
constexpr int kClassFunction = 13;

// The class of an operand byte (-1 for none) and its index.
int ClassifyOperand(BYTE operand, int& index)
{
    // The tens digit is the class and the units digit counts from 1: operand 23 is class 2, index
    // 2. Multiples of 10 name nothing. The index can reach 8, so callers must check it against
    // kGroupSize.
    if (operand >= 1 && operand <= 99 && operand % 10 != 0) {
        index = operand % 10 - 1;
        return operand / 10;
    }
    if (operand >= 101 && operand <= 109) {
        index = operand - 101;
        return kClassNumbers;
    }
    if (operand >= 121 && operand <= 129) {
        index = operand - 121;
        return kClassTexts;
    }
    if (operand == 140) {
        index = 0;
        return kClassColour;
    }
    if (operand >= 201) {
        // Operand 204 is function 3 of CallFunction.
        index = operand - 201;
        return kClassFunction;
    }
    index = 0;
    return -1;
}

// The record group of a record kind, or -1.
int SlotGroupOfKind(int kind)
{
    switch (kind) {
    case kGameDataForce:
        return CGameMessageManager::kForceSlots;
    case kGameDataPerson:
        return CGameMessageManager::kPersonSlots;
    case kGameDataUnit:
        return CGameMessageManager::kUnitSlots;
    case kGameDataBuilding:
    case kGameDataCity:
        return CGameMessageManager::kBuildingSlots;
    case kGameDataItem:
        return CGameMessageManager::kItemSlots;
    case kGameDataArea:
        return CGameMessageManager::kAreaSlots;
    case kGameDataHeihou:
        return CGameMessageManager::kHeihouSlots;
    case kGameDataFixedBuilding:
        return CGameMessageManager::kFixedBuildingSlots;
    case kGameDataSakuryaku:
        return CGameMessageManager::kSakuryakuSlots;
    default:
        return -1;
    }
}

// A null text means that the caller wants only the value, as in conditions and function arguments.
void PutText(char* text, const char* value)
{
    if (text)
        CopyBoundedText(text, CMessageManager::kTextBufferSize, value);
}

} // namespace

CGameMessageManager::CGameMessageManager(const char* archiveName)
{
    SetArchiveName(archiveName);
}

// Sorts the records into the argument slots by kind, in the order given, and runs the message: the
// second person lands in the second person slot wherever it stands in the list. Null and invalid
// records and kinds without a group are passed over without leaving a gap, and records beyond
// kGroupSize of a kind are dropped. Slots that are not filled keep what they held.
const char* CGameMessageManager::GetText(DWORD number, int count, CGameData* const* records)
{
    Arguments& args = m_args[ArgumentLevel()];
    int filled[kRecordSlotCount / kGroupSize] = {};
    for (int i = 0; i < count && records; ++i) {
        CGameData* record = records[i];
        if (!record)
            continue;
        const int group = SlotGroupOfKind(record->GetKind());
        if (group < 0 || !IsGameObjectValid(record))
            continue;
        // Dividing gives each group its own counter only because the groups start at multiples of
        // kGroupSize.
        int& used = filled[group / kGroupSize];
        if (used < kGroupSize)
            args.slots[group + used++] = record;
    }
    return RunMessage(number);
}

void CGameMessageManager::SetTextValues(const char* const* texts, int n)
{
    // All slots are written, and those beyond n are emptied, so nothing of an earlier message
    // shows through.
    for (int i = 0; i < kGroupSize; ++i)
        m_args[ArgumentLevel()].texts[i] = (texts && i < n) ? CString(texts[i]) : CString();
}

void CGameMessageManager::SetNumberValues(const LONG* numbers, int n)
{
    for (int i = 0; i < kGroupSize; ++i)
        m_args[ArgumentLevel()].numbers[i] = (numbers && i < n) ? numbers[i] : 0;
}

void CGameMessageManager::ClearArgs()
{
    Arguments& args = m_args[ArgumentLevel()];
    for (CGameData*& slot : args.slots)
        slot = nullptr;
    for (CString& text : args.texts)
        text.Empty();
    for (LONG& number : args.numbers)
        number = 0;
}

// Stores a record in a slot of the running message, where later operands of the script find it.
void CGameMessageManager::CommandM()
{
    if (ReadByte() != 0x02)
        return;
    const BYTE operand = ReadByte();
    // Evaluated before the operand is checked, so the cursor passes the expression even if nothing
    // is stored.
    const MessageValue value = EvalExpr(nullptr);
    int index = 0;
    const int cls = ClassifyOperand(operand, index);
    // A slot takes only a record: any number stored there empties it.
    if (cls >= 0 && cls < kClassNumbers && index < kGroupSize)
        Running().slots[kRecordGroups[cls].firstSlot + index] = value.record;
}

// Reads one term: 0x02 with an operand, or a number written in digits. Any other byte is used up
// and counts as 0.
MessageValue CGameMessageManager::ReadTerm(char* text)
{
    const BYTE b = ReadByte();
    if (b == 0x02) {
        const BYTE operand = ReadByte();
        // Operand '%' names no slot (its index 6 lies beyond every group): it
        // is a number literal, so that a placeholder can print one ("\x02%5" is 5).
        if (operand == '%')
            return ReadNumber(operand);
        return ReadOperand(operand, text);
    }
    if (b == '%' || (b >= '0' && b <= '9'))
        return ReadNumber(b);
    return {};
}

MessageValue CGameMessageManager::ReadOperand(BYTE operand, char* text)
{
    int index = 0;
    const int cls = ClassifyOperand(operand, index);
    if (cls < 0)
        return {};
    if (cls < kClassNumbers)
        return ReadRecordTerm(cls, index, text);
    if (cls == kClassNumbers) {
        if (index >= kGroupSize)
            return {};
        char digits[16];
        const LONG number = Running().numbers[index];
        // Shown with its sign but returned unsigned: -5 prints as "-5" and calculates as
        // 4294967291.
        std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(number));
        PutText(text, digits);
        return {static_cast<DWORD>(number), nullptr};
    }
    if (cls == kClassTexts) {
        if (index < kGroupSize)
            PutText(text, Running().texts[index]);
        return {};
    }
    if (cls == kClassColour) {
        // The colour is itself a term and may be another colour operand, so this recursion needs
        // the nesting limit.
        NestingGuard guard(*this);
        const DWORD v = ReadTerm(nullptr).number;
        // The rest of the array is zero, so the sequence is terminated even without a number. The
        // value 7 gives the escape byte, '[' and "7"; from 30 on the number is left out.
        char escape[16] = {'\x1b', '['};
        if (v < 30)
            std::snprintf(escape + 2, sizeof escape - 2, "%u", v);
        PutText(text, escape);
        return {};
    }
    return CallFunction(index);
}

// Reads a record slot and the byte behind it, which selects what is asked of the record. An empty
// slot throws, which turns the whole message into its error text.
MessageValue CGameMessageManager::ReadRecordTerm(int cls, int index, char* text)
{
    if (index >= kGroupSize)
        return {};
    const RecordGroup& group = kRecordGroups[cls];
    CGameData* record = Running().slots[group.firstSlot + index];
    if (!IsGameObjectValid(record))
        Throw(group.errorText);
    const BYTE p = ReadByte();
    // A control byte selects nothing and belongs to what follows, so the record itself is the
    // value. A byte of 32 or more is always taken as a selector, so plain text cannot directly
    // follow a record on its own.
    if (p < 32) {
        StepBack(1);
        return {record->GetIdWord(), record};
    }
    CMessageWorldQueries& world = GetMessageWorldQueries();
    if (group.firstSlot == kPersonSlots && p >= 241 && p <= 248) {
        bool answer = false;
        switch (p) {
        case 241:
            answer = (world.GetPersonFlagWord(record) & 0x1000) != 0;
            break;
        case 242:
        case 243:
        case 244:
            // Bytes 242 to 244 ask for ranks 0 to 2.
            answer = world.IsRulerOfRank(record, p - 242);
            break;
        case 245:
            answer = world.HasShakui(record, 0);
            break;
        case 246:
            answer = !world.IsFemale(record);
            break;
        case 247:
            answer = world.IsFemale(record);
            break;
        default:
            answer = world.HasThirdName(record);
            break;
        }
        return {answer ? 1u : 0u, nullptr};
    }
    if (group.firstSlot == kForceSlots && p == 241)
        return {world.HasStateTitle(record) ? 1u : 0u, nullptr};
    // Selector 60 is parameter 10; below 50 the number wraps within a byte, so 40 is parameter
    // 246.
    const int paramId = (p - 50) & 0xFF;
    const DWORD value = static_cast<DWORD>(record->GetParam(paramId));
    if (text) {
        CString shown;
        record->GetParamText(paramId, shown);
        PutText(text, shown);
    }
    return {value, nullptr};
}

// Reads a person operand for a function. A number outside the group throws, but an empty slot only
// gives null, which the functions answer with 0.
CGameData* CGameMessageManager::ReadPersonArgument()
{
    ReadByte(); // the placeholder byte in front of the operand
    // Operand 1 is the first slot. Operand 0 wraps to a huge unsigned index and fails the same
    // test as one that is too large.
    const DWORD index = static_cast<DWORD>(ReadByte()) - 1;
    if (index >= kGroupSize)
        Throw(kRecordGroups[0].errorText);
    CGameData* record = Running().slots[kPersonSlots + index];
    return IsGameObjectValid(record) ? record : nullptr;
}

CGameData* CGameMessageManager::ReadForceArgument()
{
    ReadByte();
    // Force operands begin at 31, so 31 is the first slot and anything lower wraps and throws.
    const DWORD index = static_cast<DWORD>(ReadByte()) - 31;
    if (index >= kGroupSize)
        Throw(kRecordGroups[3].errorText);
    CGameData* record = Running().slots[kForceSlots + index];
    return IsGameObjectValid(record) ? record : nullptr;
}

// Calls a function by its number, reading its arguments from the script. Each function has to read
// all its arguments, even when the first is null, or the rest would be run as script. An unknown
// number reads nothing and gives 0.
MessageValue CGameMessageManager::CallFunction(int function)
{
    CMessageWorldQueries& world = GetMessageWorldQueries();
    // Takes the varied result types through one wide signed type; a negative result wraps, so -1
    // becomes 4294967295.
    auto number = [](long long v) { return MessageValue {static_cast<DWORD>(v), nullptr}; };
    auto two = [&](bool (CMessageWorldQueries::*test)(CGameData*, CGameData*)) {
        CGameData* a = ReadPersonArgument();
        // Both persons are read before either is tested, so that the cursor ends up behind the
        // second.
        CGameData* b = ReadPersonArgument();
        return number(a && b && (world.*test)(a, b) ? 1 : 0);
    };
    switch (function) {
    case 0:
        return number(kakuritsu(static_cast<int>(EvalExpr(nullptr).number), 11, 1));
    case 1:
        return number(rnd(static_cast<int>(EvalExpr(nullptr).number), 11, 1));
    case 3:
        return two(&CMessageWorldQueries::IsParentOrChildOf);
    case 4:
        return two(&CMessageWorldQueries::IsSiblingOf);
    case 5:
        return two(&CMessageWorldQueries::IsSameFamily);
    case 6:
        return two(&CMessageWorldQueries::IsElderKinOf);
    case 7:
        return two(&CMessageWorldQueries::IsYoungerKinOf);
    case 8: {
        CGameData* a = ReadPersonArgument();
        CGameData* b = ReadPersonArgument();
        return number(a && b ? world.GetCompatibilityDistance(a, b) : 0);
    }
    case 9:
    case 10: {
        CGameData* person = ReadPersonArgument();
        // Read before the person is checked, for the sake of the cursor.
        const int value = static_cast<int>(EvalExpr(nullptr).number);
        if (!person)
            return {};
        return number(function == 9 ? world.HasItemByIndex(person, value) : world.HasItemOfType(person, value));
    }
    case 11:
        return number(world.GetScenarioNumber());
    case 12:
        return number(world.GetYear());
    case 13:
        return number(world.GetSeason());
    case 14:
        return number(world.GetMonth());
    case 15:
        return number(world.GetDay());
    case 16:
        return two(&CMessageWorldQueries::IsInSameForceAsObject);
    case 17: {
        CGameData* a = ReadForceArgument();
        CGameData* b = ReadForceArgument();
        return number(a && b ? world.GetFriendship(a, b) : 0);
    }
    case 19:
        return number(world.GetHistoryMode());
    case 20:
        return number(world.TestEventFlag(static_cast<int>(EvalExpr(nullptr).number)) ? 1 : 0);
    case 21: {
        CGameData* person = ReadPersonArgument();
        return number(person && world.IsUnitOnFieldOrder(person) ? 1 : 0);
    }
    case 22: {
        CGameData* person = ReadPersonArgument();
        return number(person ? world.GetUnitFlagWord(person) & 0x1 : 0);
    }
    default:
        return {};
    }
}
