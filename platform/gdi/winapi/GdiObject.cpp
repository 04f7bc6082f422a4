/*
 * Keeps one set of the drawing objects that exist, joined in the constructor and left in the
 * destructor. Lookups and the leak count read that set, while Release and RequestDelete settle
 * between them which call destroys an object.
 */
#include "platform/gdi/winapi/GdiObject.h"

#include <cassert>
#include <unordered_set>

namespace {

std::unordered_set<HGDIOBJ__*>& LiveObjects()
{
    static std::unordered_set<HGDIOBJ__*> live;
    return live;
}

}  // namespace

HGDIOBJ__::HGDIOBJ__(DWORD kind) : m_kind(kind)
{
    LiveObjects().insert(this);
}

HGDIOBJ__::~HGDIOBJ__()
{
    // Leaves the set first, so a lookup made during the wrapper callback already fails.
    LiveObjects().erase(this);
    // A framework wrapper must not keep a handle that no longer exists.
    if (m_releaseWrappers)
        m_releaseWrappers(*this);
}

void HGDIOBJ__::Release()
{
    assert(m_refs > 0 && "releasing a drawing object that is not held");
    --m_refs;
    if (m_refs == 0 && m_deletePending)
        delete this;
}

void HGDIOBJ__::RequestDelete()
{
    if (m_stock)
        return;
    if (m_refs > 0) {
        m_deletePending = true;
        return;
    }
    delete this;
}

HGDIOBJ__* LookupGdiObject(HGDIOBJ handle, DWORD kind)
{
    if (!handle)
        return nullptr;
    auto& live = LiveObjects();
    // Compares addresses only; Kind() may be read once membership is proved.
    if (live.find(handle) == live.end())
        return nullptr;
    if (kind != 0 && handle->Kind() != kind)
        return nullptr;
    return handle;
}

std::size_t GdiObjectCount()
{
    std::size_t n = 0;
    for (HGDIOBJ__* obj : LiveObjects())
        if (!obj->IsStock())
            ++n;
    return n;
}
