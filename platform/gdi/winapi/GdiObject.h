#pragma once

// The common part of every drawing object behind an HGDIOBJ handle: its kind,
// whether it is a stock object, how many device contexts (and saved DC
// states) hold it, and a deletion asked for while it was still held.
//
// Handles are the objects' addresses. Every live object is registered, so a
// handle that was never made or is already deleted is recognised and refused
// instead of being followed.

#include "platform/base/wintypes.h"

class CGdiObject;

struct HGDIOBJ__ {
    explicit HGDIOBJ__(DWORD kind);
    virtual ~HGDIOBJ__();
    HGDIOBJ__(const HGDIOBJ__&) = delete;
    HGDIOBJ__& operator=(const HGDIOBJ__&) = delete;

    DWORD Kind() const { return m_kind; }
    bool IsStock() const { return m_stock; }
    void MarkStock() { m_stock = true; }

    // Selection references: one per DC that has the object selected and one
    // per saved DC state that holds it.
    void AddRef() { ++m_refs; }
    // Drops a reference; deletes the object when a deletion was pending and
    // nothing holds it any more.
    void Release();
    bool IsHeld() const { return m_refs > 0; }
    bool IsDeletePending() const { return m_deletePending; }
    // Deletes now, or as soon as the last DC lets go.
    void RequestDelete();

    // The framework wrapper that owns this handle (CPen and friends), if any,
    // and the temporary wrapper made by CGdiObject::FromHandle; when the
    // object goes it calls m_releaseWrappers, set by the framework with the
    // first of them, which clears the handles both hold and deletes the
    // temporary one.
    CGdiObject* m_permanent = nullptr;
    CGdiObject* m_temporary = nullptr;
    void (*m_releaseWrappers)(HGDIOBJ__& object) = nullptr;

private:
    DWORD m_kind;
    bool m_stock = false;
    bool m_deletePending = false;
    int m_refs = 0;
};

// The object behind a handle when the handle names a live object (of the
// given kind, when kind is not 0); nullptr otherwise.
HGDIOBJ__* LookupGdiObject(HGDIOBJ handle, DWORD kind = 0);
// Live drawing objects that are not stock objects, for tests that look for leaks.
std::size_t GdiObjectCount();
