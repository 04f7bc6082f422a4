/*
 * Gives the bitmap wrapper its handle: the methods get one from a resource or from GDI and return
 * what Attach answers.
 */
#include "platform/gdi/framework/CBitmap.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/bitmapresources.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

BOOL CBitmap::LoadBitmap(UINT id) { return Attach(LoadBitmapResource(id)); }

BOOL CBitmap::LoadBitmap(LPCSTR name) { return Attach(LoadBitmapResource(name)); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
