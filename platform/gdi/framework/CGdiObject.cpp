/*
 * Ties wrappers to drawing objects through links kept in the object itself: m_permanent is the
 * wrapper that owns it, m_temporary the one FromHandle made. Whoever sets a link also stores
 * ReleaseWrappers in the object, so that its end can clear both.
 */
#include "platform/gdi/framework/CGdiObject.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/gdi/framework/CRgn.h"
#include "platform/gdi/winapi/GdiObject.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

// The drawing object is going: its wrappers no longer hold its handle, and
// the one FromHandle made goes with it.
void ReleaseWrappers(HGDIOBJ__& object)
{
    if (object.m_permanent)
        object.m_permanent->m_hObject = nullptr;
    if (object.m_temporary) {
        // Cleared before the delete: the wrapper's destructor calls DeleteObject, which would
        // otherwise delete the same object again.
        object.m_temporary->m_hObject = nullptr;
        delete object.m_temporary;
    }
}

} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    HGDIOBJ__* obj = LookupGdiObject(h);
    if (!obj)
        return nullptr;
    if (obj->m_permanent)
        return obj->m_permanent;
    if (!obj->m_temporary) {
        CGdiObject* w;
        // The class has to match the kind, because CPen::FromHandle and CFont::FromHandle
        // static_cast the result.
        switch (obj->Kind()) {
        case OBJ_PEN: w = new CPen; break;
        case OBJ_BRUSH: w = new CBrush; break;
        case OBJ_FONT: w = new CFont; break;
        case OBJ_BITMAP: w = new CBitmap; break;
        case OBJ_REGION: w = new CRgn; break;
        default: w = new CGdiObject; break;
        }
        w->m_hObject = h;
        obj->m_temporary = w;
        obj->m_releaseWrappers = &ReleaseWrappers;
    }
    return obj->m_temporary;
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    HGDIOBJ__* obj = LookupGdiObject(h);
    if (!obj)
        return FALSE;
    m_hObject = h;
    // Stock objects belong to no wrapper: a wrapper that was handed one
    // (CreateBrushIndirect of a null brush) only refers to it.
    if (!obj->m_permanent && !obj->IsStock()) {
        obj->m_permanent = this;
        obj->m_releaseWrappers = &ReleaseWrappers;
    }
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (HGDIOBJ__* obj = LookupGdiObject(h))
        if (obj->m_permanent == this)
            obj->m_permanent = nullptr;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach goes first, so the object no longer points back here when it is deleted, and
    // m_hObject is null whatever ::DeleteObject returns.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int count, LPVOID buffer) const { return ::GetObject(m_hObject, count, buffer); }

UINT CGdiObject::GetObjectType() const { return ::GetObjectType(m_hObject); }

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ h = ::GetStockObject(index);
    if (!h)
        return FALSE;
    m_hObject = h;
    return TRUE;
}
