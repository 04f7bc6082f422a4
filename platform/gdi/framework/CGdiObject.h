#pragma once

// The framework's wrapper of a drawing-object handle. A wrapper that creates
// or attaches a handle owns it and deletes it when it is destroyed;
// FromHandle gives a temporary wrapper for a handle no wrapper owns, which
// lives as long as the handle (so DeleteTempMap has nothing to do).
//
// Kept: Attach/Detach/DeleteObject/GetObject, FromHandle giving a wrapper of
// the handle's own class (CPen, CBrush, CFont, CBitmap, CRgn), stock objects
// that no wrapper deletes.
// Left out: palettes (CPalette), serialisation and dumps.

#include "platform/base/CObject.h"
#include "platform/gdi/winapi/wingdi.h"

class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The wrapper that owns `h`, or a temporary one of the matching class.
    static CGdiObject* FromHandle(HGDIOBJ h);
    // Temporary wrappers live with their handles; nothing to do here.
    static void DeleteTempMap() {}

    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int count, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
    BOOL UnrealizeObject() { return m_hObject != nullptr; }

    bool operator==(const CGdiObject& other) const { return m_hObject == other.m_hObject; }
    bool operator!=(const CGdiObject& other) const { return m_hObject != other.m_hObject; }
};
