/*
 * Makes a region from a device context's path, failing without one.
 */
#include "platform/gdi/CRgn.h"

#include "platform/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

BOOL CRgn::CreateFromPath(CDC* dc) { return dc && Attach(::PathToRegion(dc->m_hDC)); }
