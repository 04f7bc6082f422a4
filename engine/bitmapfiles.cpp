#include "engine/bitmapfiles.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/globalmem.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/dib.h"

#include <cstring>

namespace {

constexpr UINT ReadFlags = CFile::modeRead | CFile::shareExclusive | CFile::typeBinary;
constexpr DWORD FileHeaderSize = sizeof(BITMAPFILEHEADER);

// Movable memory holding a copy of the bytes, or 0. An empty copy is refused:
// the platform bounds a DIB by the block it starts, and it cannot tell an
// empty block from a pointer into other memory.
HGLOBAL CopyToMemory(const BYTE* bytes, std::size_t n)
{
    if (n == 0)
        return 0;
    HGLOBAL memory = ::GlobalAlloc(GHND, n);
    if (!memory)
        return 0;
    void* p = ::GlobalLock(memory);
    if (!p) {
        ::GlobalFree(memory);
        return 0;
    }
    std::memcpy(p, bytes, n);
    ::GlobalUnlock(memory);
    return memory;
}

// Movable memory owned for one scope.
class ScopedMemory {
public:
    explicit ScopedMemory(HGLOBAL memory = 0) : m_memory(memory) {}
    ~ScopedMemory()
    {
        if (m_locked)
            ::GlobalUnlock(m_memory);
        if (m_memory)
            ::GlobalFree(m_memory);
    }
    ScopedMemory(const ScopedMemory&) = delete;
    ScopedMemory& operator=(const ScopedMemory&) = delete;

    HGLOBAL Get() const { return m_memory; }
    BYTE* Lock()
    {
        BYTE* p = m_memory != 0 ? static_cast<BYTE*>(::GlobalLock(m_memory)) : nullptr;
        m_locked = p != nullptr;
        return p;
    }

private:
    HGLOBAL m_memory;
    bool m_locked = false;
};

// A device-dependent bitmap of a whole bitmap file read from its start, and
// its size in pixels; NULL for a file that is not a bitmap file of its own
// recorded length or whose DIB does not hold together in its bytes.
HBITMAP BitmapFromFile(CDC* dc, CFile* file, int* width, int* height)
{
    try {
        file->SeekToBegin();
        const DWORD length = file->GetLength();
        if (length < FileHeaderSize)
            return nullptr;
        ScopedMemory whole(::GlobalAlloc(GHND, length));
        BYTE* bytes = whole.Lock();
        if (!bytes || file->Read(bytes, length) != length)
            return nullptr;
        BITMAPFILEHEADER header;
        std::memcpy(&header, bytes, sizeof header);
        if (bytes[0] != 'B' || bytes[1] != 'M' || header.bfSize != length)
            return nullptr;
        DibInfo dib;
        if (!ParseBmpFile(bytes, length, &dib, nullptr))
            return nullptr;
        // The info header and the bits each in a block of their own, so the
        // platform reads neither beyond what the file holds.
        ScopedMemory info(CopyToMemory(bytes + FileHeaderSize, header.bfOffBits - FileHeaderSize));
        ScopedMemory bits(CopyToMemory(bytes + header.bfOffBits, length - header.bfOffBits));
        const BYTE* infoBytes = info.Lock();
        const BYTE* bitBytes = bits.Lock();
        if (!infoBytes || !bitBytes)
            return nullptr;
        *width = dib.width;
        *height = dib.height;
        return ::CreateDIBitmap(dc->m_hDC, reinterpret_cast<const BITMAPINFOHEADER*>(infoBytes), CBM_INIT, bitBytes,
                                reinterpret_cast<const BITMAPINFO*>(infoBytes), DIB_RGB_COLORS);
    } catch (CFileException&) {
        return nullptr;
    } catch (CMemoryException&) {
        return nullptr;
    }
}

} // namespace

HGLOBAL LoadDibFile(const char* path)
{
    CFile file;
    if (!file.Open(path, ReadFlags))
        return 0;
    try {
        BITMAPFILEHEADER header;
        if (file.Read(&header, sizeof header) != sizeof header || header.bfType != 0x4D42)
            return 0;
        const DWORD length = file.GetLength();
        if (length <= FileHeaderSize)
            return 0;
        const DWORD size = length - FileHeaderSize;
        HGLOBAL memory = ::GlobalAlloc(GHND, size);
        if (!memory)
            return 0;
        void* p = ::GlobalLock(memory);
        if (!p || file.Read(p, size) != size) {
            ::GlobalUnlock(memory);
            ::GlobalFree(memory);
            return 0;
        }
        ::GlobalUnlock(memory);
        return memory;
    } catch (CFileException&) {
        return 0;
    }
}

void SetDibTwoColours(RGBQUAD* table, COLORREF colour0, COLORREF colour1)
{
    const COLORREF colours[2] = {colour0, colour1};
    for (int i = 0; i < 2; ++i) {
        table[i].rgbRed = GetRValue(colours[i]);
        table[i].rgbGreen = GetGValue(colours[i]);
        table[i].rgbBlue = GetBValue(colours[i]);
    }
}

int DrawDib(CDC* dc, int x, int y, int size, CFile* file, int mode)
{
    if (!dc || !file)
        return 0;
    int width = 0;
    int height = 0;
    HBITMAP bitmap = BitmapFromFile(dc, file, &width, &height);
    if (!bitmap)
        return 0;
    CDC memory;
    const BOOL drawn = memory.CreateCompatibleDC(dc);
    if (drawn) {
        HGDIOBJ old = ::SelectObject(memory.m_hDC, bitmap);
        const int left = mode == DIB_MODE_CENTRE ? x - size / 2 : x;
        const int top = mode == DIB_MODE_CENTRE ? y - size / 2 : y;
        dc->StretchBlt(left, top, size, size, &memory, 0, 0, width, height, SRCCOPY);
        ::SelectObject(memory.m_hDC, old);
        memory.DeleteDC();
    }
    ::DeleteObject(bitmap);
    return drawn ? 1 : 0;
}

int DrawDibFile(CDC* dc, int x, int y, int size, const char* path, int mode)
{
    CFile file;
    if (!file.Open(path, ReadFlags))
        return 0;
    return DrawDib(dc, x, y, size, &file, mode);
}

HBITMAP LoadDibBitmap(const char* path, CDC* dc)
{
    CFile file;
    if (!dc || !file.Open(path, ReadFlags))
        return nullptr;
    int width = 0;
    int height = 0;
    return BitmapFromFile(dc, &file, &width, &height);
}
