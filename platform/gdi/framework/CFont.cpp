/*
 * Creates fonts from heights in tenths of a point. CreatePointFont fills a LOGFONT and hands it to
 * CreatePointFontIndirect, which converts the height on a copy.
 */
#include "platform/gdi/framework/CFont.h"

#include "platform/gdi/framework/CDC.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc)
{
    if (!lf)
        return FALSE;
    HDC hdc = dc ? dc->m_hAttribDC : nullptr;
    HDC display = nullptr;
    if (!hdc)
        hdc = display = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Tenths of a point to device pixels, then to the DC's logical units.
    LOGFONT copy = *lf;
    // 720 is 72 points to the inch times ten: 120 at 96 dpi gives 96 * 120 / 720 = 16 pixels.
    POINT pt{0, MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf->lfHeight, 720)};
    POINT origin{0, 0};
    ::DPtoLP(hdc, &pt, 1);
    ::DPtoLP(hdc, &origin, 1);
    // Subtracting the converted origin cancels the DC's offset; a negative height means character
    // height, not cell height.
    copy.lfHeight = -std::abs(pt.y - origin.y);
    if (display)
        ::DeleteDC(display);
    return CreateFontIndirect(&copy);
}
