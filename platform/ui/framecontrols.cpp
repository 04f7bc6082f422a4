/*
 * Draws a menu glyph centred in the rectangle and sized by its shorter side, with a temporary pen
 * and brush in the DC's text colour. The old objects are selected back before the temporary ones
 * are deleted.
 */
#include "platform/ui/framecontrols.h"

#include <algorithm>

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    if (!hdc || !lprc || uType != DFC_MENU)
        return FALSE;
    COLORREF ink = ::GetTextColor(hdc);
    HPEN pen = ::CreatePen(PS_SOLID, 1, ink);
    HBRUSH brush = ::CreateSolidBrush(ink);
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    int w = lprc->right - lprc->left;
    int h = lprc->bottom - lprc->top;
    int cx = lprc->left + w / 2;
    int cy = lprc->top + h / 2;
    // A 16 by 16 rectangle at the origin gives cx = cy = 8 and s = 4, so the arrow's corners are
    // (6,4), (6,12) and (10,8).
    int s = std::max(2, std::min(w, h) / 4);
    switch (uState & 0x000F) {
    case DFCS_MENUCHECK: {
        // A tick: down to the bottom point, then up to the right, three pixels thick.
        for (int t = 0; t < 3; ++t) {
            ::MoveToEx(hdc, cx - s - 1, cy - 1 + t, nullptr);
            ::LineTo(hdc, cx - 1, cy + s - 1 + t);
            ::LineTo(hdc, cx + s + 2, cy - s - 1 + t);
        }
        break;
    }
    case DFCS_MENUBULLET:
        ::Ellipse(hdc, cx - s / 2 - 1, cy - s / 2 - 1, cx + s / 2 + 2, cy + s / 2 + 2);
        break;
    default: {
        POINT points[3] = {{cx - s / 2, cy - s}, {cx - s / 2, cy + s}, {cx + s / 2, cy}};
        ::Polygon(hdc, points, 3);
        break;
    }
    }
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
    return TRUE;
}
