/*
 * Keeps a whole RIFF file in memory as a byte vector with a position, and builds or searches its
 * chunks there. The base class does the file calls and the raw chunk steps; the data-file layer
 * above it remembers one open form, list and chunk, and the save and scenario classes add their
 * form type and chunk tables. Writing goes create, form, chunks, then Close, which fills in the
 * outstanding sizes from the inside out and commits. Reading opens the file, descends into the
 * form, locates each chunk as a span, and joins the spans into one body in table order.
 */
#include "world/store/RiffFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/win32/FileSystem.h"
#include "world/store/FileNames.h"
#include "world/store/SaveFormat.h"
#include "world/store/StoreFileIo.h"

// An open file: its bytes in memory and a position that may lie past the end
// (reads there give nothing, writes there fill the gap with zeros).
class RiffStream {
public:
    StoreBytes data;
    size_t position = 0;
    // Set by Open for a created file or one opened with a write flag. Write and the size patching
    // in Ascend refuse a stream without it.
    bool writable = false;
    bool dirty = false; // to be written on close
    CAtomicFileWriter writer;
};

namespace {

// Files being written are bounded like files being read.
constexpr size_t kLargestWrittenFile = kLargestStoreFile;

// Reads little-endian, as RIFF stores its numbers. There is no bounds check here, so the caller
// must know that four bytes exist at the offset.
DWORD GetU32(const StoreBytes& data, size_t at)
{
    return static_cast<DWORD>(data[at]) | static_cast<DWORD>(data[at + 1]) << 8 | static_cast<DWORD>(data[at + 2]) << 16
        | static_cast<DWORD>(data[at + 3]) << 24;
}

void PutU32(BYTE* at, DWORD value)
{
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
    at[2] = static_cast<BYTE>(value >> 16);
    at[3] = static_cast<BYTE>(value >> 24);
}

const FOURCC kRiffId = StringToFourCC("RIFF");
const FOURCC kListId = StringToFourCC("LIST");

} // namespace

// The first character goes into the lowest byte, so the id lies in the file in reading order:
// "RIFF" becomes 0x46464952. A null name gives 0, the value the data-file layer takes to mean that
// no record is open.
FOURCC StringToFourCC(const char* name)
{
    if (!name)
        return 0;
    FOURCC id = 0;
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        if (!name[i])
            ended = true;
        const BYTE c = ended ? ' ' : static_cast<BYTE>(name[i]);
        id |= static_cast<FOURCC>(c) << (8 * i);
    }
    return id;
}

// --- CRiffFile ---------------------------------------------------------------

CRiffFile::CRiffFile() = default;

// A file still open here is dropped, not saved. Only an explicit Close writes it.
CRiffFile::~CRiffFile()
{
    Discard();
}

// A file that is still open is closed first, and with MMIO_DELETE the call ends after the deletion
// without opening anything. On failure the new stream is freed and the handle stays null.
bool CRiffFile::Open(const char* name, DWORD flags)
{
    if (!name || !*name)
        return false;
    if (m_handle)
        Close();
    if (flags & MMIO_DELETE)
        return DeleteFile(name);

    auto* stream = new RiffStream;
    bool ok;
    if (flags & MMIO_CREATE) {
        stream->writable = true;
        stream->dirty = true; // a created file exists once closed, even when empty
        ok = stream->writer.Open(StorePosixPath(name));
    } else {
        ok = ReadWholeStoreFile(name, stream->data);
        // The existing bytes are loaded and can be changed, but dirty stays false until something
        // is written, so closing an unchanged file does not rewrite it.
        if (ok && (flags & (MMIO_WRITE | MMIO_READWRITE))) {
            stream->writable = true;
            ok = stream->writer.Open(StorePosixPath(name));
        }
    }
    if (!ok) {
        delete stream;
        m_fileName.Empty();
        return false;
    }
    m_handle = stream;
    m_fileName = name;
    return true;
}

bool CRiffFile::Create(const char* name)
{
    // The qualified call goes past the overriding Open of the derived classes, which would look
    // for a form that a new, empty file does not have yet.
    return CRiffFile::Open(name, MMIO_CREATE | MMIO_READWRITE);
}

int CRiffFile::Read(void* buffer, int n)
{
    if (!m_handle)
        return -1;
    if (n <= 0 || !buffer)
        return 0;
    RiffStream& s = *m_handle;
    // This must come before the subtraction below, which would wrap round for a position past the
    // end.
    if (s.position >= s.data.size())
        return 0;
    const size_t count = std::min(static_cast<size_t>(n), s.data.size() - s.position);
    std::memcpy(buffer, s.data.data() + s.position, count);
    s.position += count;
    return static_cast<int>(count);
}

int CRiffFile::Write(const void* buffer, int n)
{
    if (!m_handle || !m_handle->writable)
        return -1;
    if (n <= 0 || !buffer)
        return 0;
    RiffStream& s = *m_handle;
    const size_t count = static_cast<size_t>(n);
    // The position is tested first so that the subtraction cannot wrap; adding count to the
    // position is avoided for the same reason.
    if (s.position > kLargestWrittenFile || count > kLargestWrittenFile - s.position)
        return -1;
    // Bytes over existing ones are copied, the rest appended (a gap before
    // the position is zero filled): nothing is filled only to be overwritten.
    if (s.position > s.data.size())
        s.data.resize(s.position, 0);
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    // With 10 bytes held, the position at 8 and 5 bytes to write, 2 are copied over the old ones
    // and 3 are appended. The resize above ensures that the position is not past the size here.
    const size_t over = std::min(count, s.data.size() - s.position);
    if (over > 0)
        std::memcpy(s.data.data() + s.position, bytes, over);
    s.data.insert(s.data.end(), bytes + over, bytes + count);
    s.position += count;
    s.dirty = true;
    return n;
}

int CRiffFile::Seek(int offset, int origin)
{
    if (!m_handle)
        return -1;
    // The sum is formed in a wider type so that it cannot overflow before the range test. A
    // refused seek leaves the position as it was.
    long long base;
    switch (origin) {
    case 0:
        base = 0;
        break;
    case 1:
        base = static_cast<long long>(m_handle->position);
        break;
    case 2:
        base = static_cast<long long>(m_handle->data.size());
        break;
    default:
        return -1;
    }
    const long long target = base + offset;
    if (target < 0 || target > INT_MAX)
        return -1;
    m_handle->position = static_cast<size_t>(target);
    return static_cast<int>(target);
}

bool CRiffFile::Close()
{
    if (!m_handle)
        return true;
    RiffStream* s = m_handle;
    // The handle is cleared before the write, so the object counts as closed even when writing or
    // committing fails.
    m_handle = nullptr;
    m_fileName.Empty();
    bool ok = true;
    if (s->writable && s->dirty)
        ok = s->writer.Write(s->data.data(), s->data.size()) && s->writer.Commit();
    delete s; // an uncommitted temporary goes with the writer
    return ok;
}

void CRiffFile::Discard()
{
    delete m_handle;
    m_handle = nullptr;
    m_fileName.Empty();
}

bool CRiffFile::DeleteFile(const char* name)
{
    return name && *name && DeleteFileA(name);
}

// Walks the sibling chunk headers from the current position and does not look inside nested lists.
// The caller puts the wanted id in ckid or the wanted type in fccType; a match overwrites the
// whole record. The size is reported as the header claims it, so callers must check it against the
// file.
bool CRiffFile::Descend(MMCKINFO* chunk, const MMCKINFO* parent, UINT flags)
{
    if (!m_handle || !chunk)
        return false;
    RiffStream& s = *m_handle;
    size_t end = s.data.size();
    // The search stays inside both the parent and the file, so a parent size that is too large
    // cannot lead to reads past the bytes held.
    if (parent)
        end = std::min<size_t>(end, static_cast<size_t>(parent->dwDataOffset) + parent->cksize);
    const bool wantForm = (flags & MMIO_FINDRIFF) != 0;
    const bool wantList = (flags & MMIO_FINDLIST) != 0;
    const bool wantChunk = (flags & MMIO_FINDCHUNK) != 0;

    size_t at = s.position;
    // A claimed size can carry the offset past the end, so that is tested before the unsigned
    // subtraction. Eight bytes are one id and one size.
    while (at <= end && end - at >= 8) {
        const FOURCC id = GetU32(s.data, at);
        const DWORD size = GetU32(s.data, at + 4);
        const size_t dataOffset = at + 8;
        const bool hasType = id == kRiffId || id == kListId;
        const FOURCC type = hasType && end - dataOffset >= 4 ? GetU32(s.data, dataOffset) : 0;
        bool match;
        if (wantForm)
            match = id == kRiffId && hasType && type == chunk->fccType;
        else if (wantList)
            match = id == kListId && hasType && type == chunk->fccType;
        else if (wantChunk)
            match = id == chunk->ckid;
        else
            match = true;
        if (match && dataOffset <= static_cast<size_t>(UINT32_MAX)) {
            chunk->ckid = id;
            chunk->cksize = size;
            chunk->fccType = hasType ? type : 0;
            chunk->dwDataOffset = static_cast<DWORD>(dataOffset);
            chunk->dwFlags = 0;
            // For a form or list the position moves on past the type to the first subchunk, while
            // dwDataOffset keeps pointing at the type, which the chunk size includes.
            s.position = dataOffset + (hasType ? 4 : 0);
            return true;
        }
        if (!wantForm && !wantList && !wantChunk)
            break;
        // Chunks are padded to an even length, and the pad byte is not part of the size. A header
        // at 12 with size 5 has its data at 20 and the next header at 26.
        at = dataOffset + size + (size & 1);
    }
    if (parent)
        s.position = static_cast<size_t>(parent->dwDataOffset) + 4;
    return false;
}

// Leaves a chunk and puts the position behind it, pad byte included. For a chunk being written the
// size is taken from the current position, so that must stand at the end of the chunk's data when
// this is called. Inner chunks have to be ascended from before the ones around them.
bool CRiffFile::Ascend(MMCKINFO* chunk)
{
    if (!m_handle || !chunk || chunk->dwDataOffset < 8)
        return false;
    RiffStream& s = *m_handle;
    const size_t dataOffset = chunk->dwDataOffset;
    if (chunk->dwFlags & MMIO_DIRTY) {
        if (!s.writable || s.position < dataOffset || dataOffset > s.data.size())
            return false;
        const size_t size = s.position - dataOffset;
        if (size > UINT32_MAX)
            return false;
        chunk->cksize = static_cast<DWORD>(size);
        // The size field lies in the four bytes before the data. With data at 20 and the position
        // at 25, size 5 is stored at 16, and a pad byte then moves the position to 26.
        PutU32(s.data.data() + dataOffset - 4, chunk->cksize);
        if (size & 1) {
            const BYTE pad = 0;
            if (Write(&pad, 1) != 1)
                return false;
        }
        // With the flag cleared, a second Ascend on the same record only moves the position and
        // does not measure the size again.
        chunk->dwFlags &= ~MMIO_DIRTY;
        s.dirty = true;
    }
    s.position = dataOffset + chunk->cksize + (chunk->cksize & 1);
    return true;
}

// Writes the header at the current position with whatever size the record holds, 0 for a fresh
// one; the dirty flag makes Ascend replace it later. A form at the start of a file gets data
// offset 8 and leaves the position at 12.
bool CRiffFile::CreateChunkRecord(MMCKINFO* chunk, UINT flags)
{
    if (!m_handle || !chunk)
        return false;
    BYTE header[12];
    int size = 8;
    if (flags & MMIO_CREATERIFF)
        chunk->ckid = kRiffId;
    else if (flags & MMIO_CREATELIST)
        chunk->ckid = kListId;
    PutU32(header, chunk->ckid);
    PutU32(header + 4, chunk->cksize);
    if (flags & (MMIO_CREATERIFF | MMIO_CREATELIST)) {
        PutU32(header + 8, chunk->fccType);
        size = 12;
    }
    const size_t start = m_handle->position;
    if (start + 8 > UINT32_MAX || Write(header, size) != size)
        return false;
    chunk->dwDataOffset = static_cast<DWORD>(start + 8);
    chunk->dwFlags = MMIO_DIRTY;
    return true;
}

bool CRiffFile::CreateList(const char* type)
{
    MMCKINFO chunk;
    chunk.fccType = StringToFourCC(type);
    return CreateChunkRecord(&chunk, MMIO_CREATELIST);
}

bool CRiffFile::CreateChunk(const char* id)
{
    MMCKINFO chunk;
    chunk.ckid = StringToFourCC(id);
    return CreateChunkRecord(&chunk, 0);
}

// --- CRiffDataFile -------------------------------------------------------------

CRiffDataFile::~CRiffDataFile() = default;

bool CRiffDataFile::Close()
{
    bool ok = true;
    // Chunk, list, form is the required order: each Ascend measures from the position that the
    // inner one leaves, so the outer size includes the inner pad byte. A ckid of 0 marks a record
    // that is not in use.
    for (MMCKINFO* record : {&m_chunk, &m_list, &m_form}) {
        if (record->ckid != 0 && IsOpen() && !Ascend(record))
            ok = false;
        *record = MMCKINFO();
    }
    if (!ok) {
        // A file whose chunks could not be closed is not written.
        Discard();
        return false;
    }
    return CRiffFile::Close();
}

bool CRiffDataFile::CreateList(const char* type)
{
    if (m_list.ckid != 0)
        Ascend(&m_list);
    m_list = MMCKINFO();
    m_list.fccType = StringToFourCC(type);
    if (!CreateChunkRecord(&m_list, MMIO_CREATELIST)) {
        m_list = MMCKINFO();
        return false;
    }
    return true;
}

bool CRiffDataFile::CreateChunk(const char* id)
{
    // The previous chunk gets its size and pad byte before the next header is written behind it.
    if (m_chunk.ckid != 0)
        Ascend(&m_chunk);
    m_chunk = MMCKINFO();
    m_chunk.ckid = StringToFourCC(id);
    if (!CreateChunkRecord(&m_chunk, 0)) {
        m_chunk = MMCKINFO();
        return false;
    }
    return true;
}

bool CRiffDataFile::DescendChunk(const char* name, UINT flags, const MMCKINFO* parent)
{
    if (flags != MMIO_FINDCHUNK && flags != MMIO_FINDLIST)
        return false;
    const MMCKINFO* within = parent ? parent : &m_form;
    // A record that was really descended into has a data offset of at least 8, so 0 means there is
    // no form or parent to search.
    if (!IsOpen() || within->dwDataOffset == 0)
        return false;
    // Each search starts again at the first subchunk, just after the four type bytes. Chunks can
    // therefore be asked for in any order, and of two with the same id the first is found.
    if (Seek(static_cast<int>(within->dwDataOffset + 4), 0) < 0)
        return false;
    MMCKINFO& record = flags == MMIO_FINDCHUNK ? m_chunk : m_list;
    record = MMCKINFO();
    if (flags == MMIO_FINDCHUNK)
        record.ckid = StringToFourCC(name);
    else
        record.fccType = StringToFourCC(name);
    if (!Descend(&record, within, flags)) {
        record = MMCKINFO();
        return false;
    }
    return true;
}

int CRiffDataFile::ReadChunk(const char* name, const MMCKINFO* parent, void* buffer, size_t capacity)
{
    if (!DescendChunk(name, MMIO_FINDCHUNK, parent))
        return -1;
    const DWORD size = m_chunk.cksize;
    // A chunk that does not fit is refused as a whole, never cut to the capacity. An empty chunk
    // may come with a null buffer and gives 0.
    if (size > capacity || size > static_cast<DWORD>(INT_MAX) || (size > 0 && !buffer))
        return -1;
    const int n = Read(buffer, static_cast<int>(size));
    return n == static_cast<int>(size) ? n : -1;
}

int CRiffDataFile::WriteChunk(const char* name, const void* buffer, int n)
{
    if (!CreateChunk(name))
        return -1;
    const int written = Write(buffer, n);
    const bool closed = Ascend(&m_chunk);
    // The record is cleared here because the chunk is already finished; otherwise the next
    // CreateChunk or Close would ascend from it again.
    m_chunk = MMCKINFO();
    return closed ? written : -1;
}

bool CRiffDataFile::OpenForm(const char* name, DWORD flags, const char* formType)
{
    m_form = m_list = m_chunk = MMCKINFO();
    // The base version is called by name, since the overriding Open functions of the save and
    // scenario classes come here themselves.
    if (!CRiffFile::Open(name, flags))
        return false;
    m_form.fccType = StringToFourCC(formType);
    if (!Descend(&m_form, nullptr, MMIO_FINDRIFF)) {
        m_form = MMCKINFO();
        Discard();
        return false;
    }
    return true;
}

bool CRiffDataFile::CreateForm(const char* formType)
{
    m_form = m_list = m_chunk = MMCKINFO();
    m_form.fccType = StringToFourCC(formType);
    if (!CreateChunkRecord(&m_form, MMIO_CREATERIFF)) {
        m_form = MMCKINFO();
        return false;
    }
    return true;
}

// Uses m_chunk for the search and then checks the claimed size against the bytes held, which
// Descend does not do. JoinChunks copies by these spans without further checks.
bool CRiffDataFile::FindChunk(const char* name, ChunkSpan& span)
{
    if (!DescendChunk(name, MMIO_FINDCHUNK, nullptr))
        return false;
    const size_t at = m_chunk.dwDataOffset;
    const size_t size = m_chunk.cksize;
    const size_t fileSize = m_handle->data.size();
    if (size > static_cast<size_t>(INT_MAX) || at > fileSize || size > fileSize - at)
        return false;
    span = ChunkSpan {at, size};
    return true;
}

// Needs an open file and spans that came from FindChunk. Spans count as being in file order when
// each starts at or after the end of the one before; otherwise they are copied into a separate
// buffer and the result starts at 0.
size_t CRiffDataFile::JoinChunks(const std::vector<ChunkSpan>& spans, StoreBytes& body, bool anywhere)
{
    StoreBytes& data = m_handle->data;
    bool inFileOrder = true;
    size_t total = 0;
    size_t end = 0;
    size_t largest = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const ChunkSpan& span = spans[i];
        inFileOrder = inFileOrder && span.at >= end;
        end = span.at + span.size;
        total += span.size;
        if (span.size > spans[largest].size)
            largest = i;
    }
    size_t start = 0;
    if (inFileOrder) {
        // Every chunk moves towards the one that stays, never over bytes
        // still to move: those before it from the nearest on, those after it
        // from the nearest on.
        const size_t keep = anywhere && !spans.empty() ? largest : 0;
        size_t before = 0;
        for (size_t i = 0; i < keep; ++i)
            before += spans[i].size;
        // Take chunks of 4, 10 and 6 bytes at 20, 32 and 50. The one at 32 stays, the first moves
        // up to 28 and the last down to 42, so the joined 20 bytes start at 28 and end at 48.
        start = anywhere && !spans.empty() ? spans[keep].at - before : 0;
        size_t to = spans.empty() ? start : spans[keep].at;
        for (size_t i = keep; i-- > 0;) {
            to -= spans[i].size;
            std::memmove(data.data() + to, data.data() + spans[i].at, spans[i].size);
        }
        size_t used = start + before;
        for (size_t i = keep; i < spans.size(); ++i) {
            // The kept chunk is already in place and is skipped. Without anywhere, keep and used
            // are both 0, so the chunks all move down towards the start, the first one first.
            if (used != spans[i].at)
                std::memmove(data.data() + used, data.data() + spans[i].at, spans[i].size);
            used += spans[i].size;
        }
        data.resize(start + total);
        body.swap(data);
    } else {
        body.resize(total);
        size_t used = 0;
        for (const ChunkSpan& span : spans) {
            std::memcpy(body.data() + used, data.data() + span.at, span.size);
            used += span.size;
        }
    }
    // By now the stream's bytes may have been swapped into body. Closing a file opened for reading
    // only moves the position and frees the stream, so that does no harm; the data reference is
    // invalid afterwards.
    Close();
    return start;
}

// --- CSaveDataFile -------------------------------------------------------------

CSaveDataFile::~CSaveDataFile() = default;

bool CSaveDataFile::Open(const char* name, DWORD flags)
{
    return OpenForm(name, flags, ChunkId::kSaveForm);
}

bool CSaveDataFile::Create(const char* name)
{
    if (!name || !*name)
        return false;
    // Tested before a file is opened, so a refusal leaves the disk untouched.
    if (GetPathFreeSpace(name) < kSaveFreeSpaceNeeded) {
        ShowStoreNarration(kMessageSaveDiskFull, kDiskFullPicture);
        return false;
    }
    m_form = m_list = m_chunk = MMCKINFO();
    if (!CRiffFile::Create(name))
        return false;
    if (!CreateForm(ChunkId::kSaveForm)) {
        Discard();
        return false;
    }
    return true;
}

// A head shorter than capacity also succeeds, and the rest of the buffer is then left as the
// caller had it.
bool CSaveDataFile::ReadHead(const char* name, void* buffer, size_t capacity)
{
    if (!Open(name, MMIO_READ))
        return false;
    const int n = ReadChunk(ChunkId::kHead, nullptr, buffer, capacity);
    Close();
    return n >= 0;
}

bool CSaveDataFile::ReadAll(const char* name, std::vector<BYTE>& body)
{
    StoreBytes bytes;
    const bool ok = ReadAll(name, bytes);
    // Runs after a failure too, so the caller's old contents are replaced by an empty body.
    body.assign(bytes.begin(), bytes.end());
    return ok;
}

bool CSaveDataFile::ReadAll(const char* name, StoreBytes& body)
{
    size_t at = 0;
    return ReadJoined(name, body, at, false);
}

bool CSaveDataFile::ReadJoined(const char* name, StoreBytes& file, size_t& at)
{
    return ReadJoined(name, file, at, true);
}

bool CSaveDataFile::ReadJoined(const char* name, StoreBytes& body, size_t& at, bool anywhere)
{
    body.clear();
    at = 0;
    if (!Open(name, MMIO_READ))
        return false;
    std::vector<ChunkSpan> spans;
    spans.reserve(kSaveChunkCount);
    ChunkSpan head {};
    // The first four bytes of the head are the stamp that decides which optional chunks to expect,
    // so a shorter head is refused before it is read.
    bool ok = FindChunk(ChunkId::kHead, head) && head.size >= 4;
    const DWORD stamp = ok ? GetU32(m_handle->data, head.at) : 0;
    if (ok)
        spans.push_back(head);
    for (int i = 1; ok && i < kSaveChunkCount; ++i) {
        const char* id = kSaveChunks[i].id;
        // A chunk the stamp rules out leaves no gap in the body: the chunks after it start
        // earlier. Whoever reads the body must apply the same stamp tests to find them.
        if ((std::strcmp(id, ChunkId::kWork) == 0 && !SaveStamp::HasWorkChunk(stamp))
            || (std::strcmp(id, ChunkId::kUhes) == 0 && !SaveStamp::HasUhesChunk(stamp))
            || (std::strcmp(id, ChunkId::kHesi) == 0 && !SaveStamp::HasHesiChunk(stamp)))
            continue;
        ChunkSpan span {};
        ok = FindChunk(id, span);
        spans.push_back(span);
    }
    if (!ok) {
        Close();
        return false;
    }
    at = JoinChunks(spans, body, anywhere);
    return true;
}

bool CSaveDataFile::WriteAll(const char* name, const BYTE* body)
{
    if (!body || !Create(name))
        return false;
    // The whole file is held at once: sized here, never grown chunk by chunk.
    size_t fileSize = 12;
    // The 12 bytes are the form's id, size and type. Each chunk adds an 8-byte header, its data
    // and a pad byte when the size is odd, so 5 bytes of data take 14.
    for (const SaveChunkSpec& chunk : kSaveChunks)
        fileSize += 8 + static_cast<size_t>(chunk.size) + (chunk.size & 1);
    m_handle->data.reserve(fileSize);
    const BYTE* at = body;
    for (const SaveChunkSpec& chunk : kSaveChunks) {
        if (WriteChunk(chunk.id, at, chunk.size) != chunk.size) {
            // Dropping the stream before any commit keeps the earlier file on the disk. The
            // records are cleared by hand because Discard does not touch them.
            Discard();
            m_form = m_list = m_chunk = MMCKINFO();
            return false;
        }
        // Advances by the plain size, since the body holds the chunks without headers or pad
        // bytes.
        at += chunk.size;
    }
    return Close();
}

// --- CScenarioDataFile ---------------------------------------------------------

CScenarioDataFile::~CScenarioDataFile() = default;

bool CScenarioDataFile::Open(const char* name, DWORD flags)
{
    return OpenForm(name, flags, ChunkId::kScenarioForm);
}

bool CScenarioDataFile::ReadHead(const char* name, void* buffer, size_t capacity)
{
    return ReadNamedChunk(ChunkId::kHead, name, buffer, capacity) >= 0;
}

// Each call loads the whole file and closes it again, so reading several chunks this way repeats
// the file read.
int CScenarioDataFile::ReadNamedChunk(const char* chunkName, const char* fileName, void* buffer, size_t capacity)
{
    if (!Open(fileName, MMIO_READ))
        return -1;
    const int n = ReadChunk(chunkName, nullptr, buffer, capacity);
    Close();
    return n;
}

bool CScenarioDataFile::ReadAll(const char* name, std::vector<BYTE>& body)
{
    StoreBytes bytes;
    const bool ok = ReadAll(name, bytes);
    body.assign(bytes.begin(), bytes.end());
    return ok;
}

bool CScenarioDataFile::ReadAll(const char* name, StoreBytes& body)
{
    body.clear();
    if (!Open(name, MMIO_READ))
        return false;
    std::vector<ChunkSpan> spans;
    spans.reserve(std::size(kScenarioChunks));
    // The body follows the order of this table, not the order in the file. One absent or truncated
    // chunk ends the read with body still empty.
    for (const char* id : kScenarioChunks) {
        ChunkSpan span {};
        if (!FindChunk(id, span)) {
            Close();
            return false;
        }
        spans.push_back(span);
    }
    JoinChunks(spans, body);
    return true;
}
