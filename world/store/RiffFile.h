// RIFF files: saved games and scenario, tutorial and story-stage files are a
// form of the program's own type holding one data chunk per world table.
//
// The file is held in memory while open. A file opened for reading is read
// whole when it is opened; a file created for writing is written when it is
// closed, to a temporary file renamed over the target, so a failed write
// never loses the file that was there before.
#pragma once

#include <vector>

#include "platform/mfc/String.h"
#include "platform/win32/Types.h"
#include "world/store/StoreFileIo.h"

using FOURCC = DWORD;

// The chunk-info layout of the multimedia file functions.
struct MMCKINFO {
    FOURCC ckid = 0;
    DWORD cksize = 0;
    FOURCC fccType = 0; // form or list type
    DWORD dwDataOffset = 0; // offset of the chunk's data (of the type field for RIFF and LIST)
    DWORD dwFlags = 0;
};

// Open flags.
constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_WRITE = 0x00000001;
constexpr DWORD MMIO_READWRITE = 0x00000002;
constexpr DWORD MMIO_DELETE = 0x00000200;
constexpr DWORD MMIO_CREATE = 0x00001000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
// Descend and create flags.
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;
constexpr UINT MMIO_CREATERIFF = 0x0020;
constexpr UINT MMIO_CREATELIST = 0x0040;
// A chunk created for writing: its size is patched when it is ascended from.
constexpr DWORD MMIO_DIRTY = 0x10000000;

// The four characters of name as a chunk id (missing characters are spaces).
FOURCC StringToFourCC(const char* name);

class RiffStream;

class CRiffFile {
public:
    CRiffFile();
    virtual ~CRiffFile();
    CRiffFile(const CRiffFile&) = delete;
    CRiffFile& operator=(const CRiffFile&) = delete;

    // false for an empty name or when the file cannot be opened (the object
    // stays closed); MMIO_CREATE starts an empty file, written on Close.
    virtual bool Open(const char* name, DWORD flags);
    bool Create(const char* name);
    // Bytes read or written; -1 when no file is open.
    int Read(void* buffer, int n);
    int Write(const void* buffer, int n);
    // origin 0 start, 1 current, 2 end. The new position; -1 on error.
    int Seek(int offset, int origin);
    // true when no file was open or the close succeeded (for a file being
    // written: its bytes reached the disk). The handle is cleared in any case.
    virtual bool Close();
    // Closes without writing anything: a file being written is dropped and
    // whatever was on the disk under its name stays as it was.
    void Discard();
    static bool DeleteFile(const char* name);

    // On failure with a parent given, the position returns to the parent's
    // first subchunk.
    bool Descend(MMCKINFO* chunk, const MMCKINFO* parent, UINT flags);
    bool Ascend(MMCKINFO* chunk);
    virtual bool CreateList(const char* type);
    virtual bool CreateChunk(const char* id);

    bool IsOpen() const { return m_handle != nullptr; }
    const CString& GetFileName() const { return m_fileName; }

protected:
    bool CreateChunkRecord(MMCKINFO* chunk, UINT flags);

    CString m_fileName;
    RiffStream* m_handle = nullptr;
};

class CRiffDataFile : public CRiffFile {
public:
    CRiffDataFile() = default;
    ~CRiffDataFile() override;

    bool Close() override;
    bool CreateList(const char* type) override;
    bool CreateChunk(const char* id) override;

    // flags MMIO_FINDCHUNK or MMIO_FINDLIST; searches from the start of the
    // parent (the open form when parent is null).
    bool DescendChunk(const char* name, UINT flags, const MMCKINFO* parent = nullptr);
    // Reads the whole named chunk into buffer: its size, or -1 when the chunk
    // is missing, larger than capacity or shorter in the file than it claims.
    int ReadChunk(const char* name, const MMCKINFO* parent, void* buffer, size_t capacity);
    // -1 when the chunk cannot be created; else the bytes written.
    int WriteChunk(const char* name, const void* buffer, int n);

    const MMCKINFO& GetForm() const { return m_form; }

    // At the start of a file just created: the RIFF form of that type, left
    // open until Close.
    bool CreateForm(const char* formType);

protected:
    bool OpenForm(const char* name, DWORD flags, const char* formType);
    // Where the bytes of a chunk lie in the file.
    struct ChunkSpan {
        size_t at;
        size_t size;
    };
    // The named chunk of the form; false when it is missing or its bytes run
    // past the end of the file.
    bool FindChunk(const char* name, ChunkSpan& span);
    // Joins the chunks one behind the other into body and closes the file;
    // answers where in body the joined bytes start (they run to its end).
    // Chunks lying in file order are joined within the file's own bytes,
    // which the body then takes over (no second buffer, no copy beside the
    // shift over the chunk headers). With `anywhere` the largest chunk stays
    // where it lies and the others close up to it, which moves the fewest
    // bytes; else the joined bytes start body.
    size_t JoinChunks(const std::vector<ChunkSpan>& spans, StoreBytes& body, bool anywhere = false);

    MMCKINFO m_form;
    MMCKINFO m_list;
    MMCKINFO m_chunk;
};

class CSaveDataFile : public CRiffDataFile {
public:
    CSaveDataFile() = default;
    ~CSaveDataFile() override;

    // Opens and descends into the "R7SV" form; false (closed) otherwise.
    bool Open(const char* name, DWORD flags) override;
    bool OpenForRead(const char* name, DWORD flags = MMIO_READ) { return Open(name, flags); }
    // Refused with the disk-full narration when the drive of name has too
    // little room; else an empty file with the "R7SV" form.
    bool Create(const char* name);
    bool ReadHead(const char* name, void* buffer, size_t capacity);
    // The chunks the head's stamp calls for, joined in order; body is cut to
    // the joined size. false (body empty) as soon as one is missing.
    bool ReadAll(const char* name, StoreBytes& body);
    bool ReadAll(const char* name, std::vector<BYTE>& body);
    // The same chunks joined inside the file's own bytes where that moves the
    // fewest: the joined body is file[at, end of file).
    bool ReadJoined(const char* name, StoreBytes& file, size_t& at);
    // body holds kSaveBodySize bytes. false when nothing usable was written;
    // the file that was there before is then left as it was.
    bool WriteAll(const char* name, const BYTE* body);

private:
    bool ReadJoined(const char* name, StoreBytes& body, size_t& at, bool anywhere);
};

class CScenarioDataFile : public CRiffDataFile {
public:
    CScenarioDataFile() = default;
    ~CScenarioDataFile() override;

    // Opens and descends into the "R7SC" form; false (closed) otherwise.
    bool Open(const char* name, DWORD flags) override;
    bool OpenForRead(const char* name, DWORD flags = MMIO_READ) { return Open(name, flags); }
    bool ReadHead(const char* name, void* buffer, size_t capacity);
    // The bytes of one chunk; -1 when the file or chunk is missing or too large.
    int ReadNamedChunk(const char* chunkName, const char* fileName, void* buffer, size_t capacity);
    // The 17 chunks, all required, joined in order.
    bool ReadAll(const char* name, StoreBytes& body);
    bool ReadAll(const char* name, std::vector<BYTE>& body);
};
