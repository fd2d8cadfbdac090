// The program's device-independent bitmap in memory: a Windows header with its
// colour table, a pixel block (own or borrowed) and a reference count. The back
// buffer is one; sprites and scenes build pictures in them.
#pragma once

#include "framework/draw/BlendMode.h"
#include "framework/draw/DibFormat.h"
#include "platform/mfc/Object.h"
#include "platform/win32/Types.h"
#include "platform/zoravare/Zoravare.h"

class CPictureSurface;

// The file a bitmap is read from or written to (the platform file class is
// adapted to it). Reads answer the bytes actually read; a short read is not an error here.
class IBitmapFile {
public:
    virtual ~IBitmapFile() = default;
    virtual UINT Read(void* buffer, UINT count) = 0;
    virtual bool Write(const void* data, UINT count) = 0;
    virtual ULONGLONG GetPosition() const = 0;
    virtual bool Seek(ULONGLONG position) = 0;
    virtual ULONGLONG GetLength() const = 0;
};

// What a bitmap needs of the display: painting to a device context, deleting a
// GDI bitmap and the platform message box. The screen presentation installs the
// real one; without it painting does nothing and messages go to the error stream.
class IDIBDevice {
public:
    virtual ~IDIBDevice() = default;
    virtual int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
        int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
        = 0;
    virtual void DeleteBitmap(HBITMAP bitmap) = 0;
    virtual void MessageBox(const char* text) = 0;
};
// Installs the device (null: the default one); answers the one it replaces.
IDIBDevice* SetDIBDevice(IDIBDevice* device);

// Colour-table length of a header: 2^bit count, or its colours-used word when
// that is not 0 and smaller (not for 12-byte core headers).
DWORD ColourCount(const BITMAPINFOHEADER* header);

class CMemDIB : public CObject {
    DECLARE_DYNAMIC(CMemDIB)
public:
    // Largest side a bitmap may have (its sizes are 16-bit words).
    static constexpr int kMaxSide = 0xFFFF;

    CMemDIB() = default;
    ~CMemDIB() override;
    CMemDIB(const CMemDIB&) = delete;
    CMemDIB& operator=(const CMemDIB&) = delete;

    // Life and references. A count of 0 means not counted: Release never deletes then.
    void Free();
    void AddRef() { ++m_refCount; }
    WORD Release();
    WORD GetRefCount() const { return m_refCount; }

    // Creation. All answer false (and keep the bitmap as it was where they can)
    // when a size is out of range or memory runs out.
    bool SetHeader(int width, int height, int headerSize);
    bool Create(int depth, int width, int height, const void* source, bool copy);
    bool Adopt(const BITMAPINFO* header, void* pixels, bool copy);
    bool CopyFrom(const CMemDIB& other);
    DWORD GetColourCount() const;
    DWORD ImageSize() const;

    // Addressing; null outside the area.
    BYTE* PixelAddress(int x, int y) const;
    BYTE* RowPointer(int x, int y, int rows, long* rowStep) const;

    // Pixel values and drawing, in the bitmap's own coordinates; nothing is
    // written outside the area.
    DWORD ColourToPixel(DWORD colour) const;
    DWORD NearestColourIndex(DWORD colour) const;
    void Fill(DWORD value);
    void SetPixel(int x, int y, DWORD value);
    void DrawHLine(int x0, int x1, int y, DWORD colour);
    void DrawVLine(int y0, int y1, int x, DWORD colour);
    void DrawLine(int x0, int y0, int x1, int y1, DWORD colour);
    void DrawRect(int x, int y, int width, int height, DWORD colour, bool filled);
    void FillRect16(int x, int y, int width, int height, DWORD colour);
    void MeshFillRect16(int x, int y, int width, int height, DWORD colour);
    void FrameRect16(int x, int y, int width, int height, DWORD colour);
    void BlendFillRect(int x, int y, int width, int height, DWORD colour, int level);
    void TilePicture(CPictureSurface* surface, const RECT& rect, const RECT& clip);

    // Copies or blends a rectangle of this bitmap into another under this
    // bitmap's blend mode; see MemDIBTransfer.cpp.
    int Transfer(CMemDIB* destination, int dx, int dy, int width, int height, int sx, int sy, int key);

    // Files and device contexts.
    virtual bool LoadFile(const char* path);
    virtual bool Load(IBitmapFile& file);
    virtual bool Save(IBitmapFile& file);
    virtual bool SaveFile(const char* path);
    virtual bool WriteFileHeader(IBitmapFile& file);
    virtual bool WriteBits(IBitmapFile& file);
    virtual void DrawRectToDC(HDC dc, int x, int y, int sx, int sy, int width, int height);
    virtual void DrawToDC(HDC dc, int x, int y);
    // Reads the pixel block that the header describes; null on a short read or
    // a block larger than `size` (the bytes the file still holds).
    virtual BYTE* ReadBits(IBitmapFile& file, const BITMAPINFOHEADER& header, ULONGLONG size);

    // The surface descriptor of the blitter library with its corner at (x, y).
    ZvSurface Descriptor(int x, int y) const;

    BITMAPINFO* GetHeader() const { return m_header; }
    RGBQUAD* GetColours() const { return m_header ? DibColours(m_header) : nullptr; }
    BYTE* GetPixels() const { return m_pixels; }
    bool OwnsPixels() const { return m_ownsPixels != 0; }
    bool IsTopDown() const { return m_topDown != 0; }
    void SetTopDown(bool topDown) { m_topDown = topDown; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBitCount() const { return m_bitCount; }
    BlendMode GetBlendMode() const { return m_blendMode; }
    void SetBlendMode(BlendMode mode) { m_blendMode = mode; }
    const RECT& GetArea() const { return m_area; }
    long Stride() const;
    // The back buffer's device context object and GDI bitmap, owned by the bitmap.
    void AttachDevice(CObject* dc, HBITMAP bitmap);
    CObject* GetDC() const { return m_dc; }

private:
    void FreePixels();
    void ResetArea();
    void SetPixelRaw(BYTE* address, int x, DWORD value);

    BYTE* m_pixels = nullptr;
    BOOL m_ownsPixels = FALSE;
    BITMAPINFO* m_header = nullptr;
    CObject* m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    BOOL m_topDown = FALSE;
    WORD m_refCount = 0;
    WORD m_width = 0;
    WORD m_height = 0;
    WORD m_bitCount = 0;
    BlendMode m_blendMode = 0;
    RECT m_area {0, 0, 0, 0};
};
