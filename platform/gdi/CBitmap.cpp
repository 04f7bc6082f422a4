/*
 * Gives a bitmap object its handle, from a registered resource or to suit a device context; a null
 * handle goes to Attach too.
 */
#include "platform/gdi/CBitmap.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/bitmapresources.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(LoadBitmapResource(id)); }

BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(LoadBitmapResource(name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
