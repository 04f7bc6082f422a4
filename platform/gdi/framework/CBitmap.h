/*
 * Wraps an HBITMAP: the creators hand a GDI or resource handle to Attach, and the readers pass
 * m_hObject back to GDI.
 */
#pragma once

#include "platform/gdi/framework/CGdiObject.h"

class CDC;

// The framework's bitmap. Bitmap resources come from the program's own
// bitmap files, registered by id or name (bitmapresources.h).
class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;

    // The cast is unchecked, so h has to be a bitmap's handle.
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    operator HBITMAP() const { return m_hObject; }

    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bm)
    {
        // The null test comes first because the fields are read straight after it.
        return bm && CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    // Discardable here means an ordinary compatible bitmap.
    BOOL CreateDiscardableBitmap(CDC* dc, int width, int height) { return CreateCompatibleBitmap(dc, width, height); }
    int GetBitmap(BITMAP* bm) const { return ::GetObject(m_hObject, sizeof(BITMAP), bm); }
    DWORD GetBitmapBits(DWORD bytes, LPVOID bits) const
    {
        // GDI takes a signed count, hence the cast.
        return static_cast<DWORD>(::GetBitmapBits(m_hObject, static_cast<LONG>(bytes), bits));
    }
};
