/*
 * Builds a region from a device context's path; null yields FALSE.
 */
#include "platform/gdi/framework/CRgn.h"

#include "platform/gdi/framework/CDC.h"

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

BOOL CRgn::CreateFromPath(CDC* dc) { return dc && Attach(::PathToRegion(dc->m_hDC)); }
