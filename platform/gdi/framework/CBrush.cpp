/*
 * Builds a pattern brush from a bitmap wrapper; null gives FALSE.
 */
#include "platform/gdi/framework/CBrush.h"

#include "platform/gdi/framework/CBitmap.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap && Attach(::CreatePatternBrush(bitmap->m_hObject));
}
