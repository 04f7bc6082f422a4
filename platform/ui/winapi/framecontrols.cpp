/*
 * Draws menu glyphs and scroll-bar arrow buttons from plain GDI shapes. DrawFrameControl picks the
 * painter by uType and answers FALSE, drawing nothing, for other types. A scroll button is built
 * in layers, face first, then edges, then arrow, each over the last. A menu glyph has no
 * background and takes the device context's text colour, so the caller sets that colour and paints
 * behind it first.
 */
#include "platform/ui/winapi/framecontrols.h"

#include "platform/gdi/winapi/wingdi.h"

#include <algorithm>

namespace {

void Fill(HDC hdc, const RECT& r, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(hdc, &r, brush);
    ::DeleteObject(brush);
}

// The two-pixel 3-D edge of a button: raised, or sunken when pressed.
void DrawEdges(HDC hdc, const RECT& r, bool pressed)
{
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF dark = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The top and left lines stop one pixel short, which leaves the top-right and bottom-left
    // corners to the bottomRight colour. The box is passed by value and its right and bottom are
    // exclusive.
    auto frame = [hdc](RECT box, COLORREF topLeft, COLORREF bottomRight) {
        Fill(hdc, RECT{box.left, box.top, box.right - 1, box.top + 1}, topLeft);
        Fill(hdc, RECT{box.left, box.top, box.left + 1, box.bottom - 1}, topLeft);
        Fill(hdc, RECT{box.right - 1, box.top, box.right, box.bottom}, bottomRight);
        Fill(hdc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, bottomRight);
    };
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (pressed) {
        // Pressed, a single one-pixel line in one colour goes all round; the inner ring keeps the
        // face colour already filled in.
        frame(r, shadow, shadow);
    } else {
        frame(r, face, dark);
        frame(inner, light, shadow);
    }
}

// A solid triangle pointing in `direction`, centred in the rectangle.
void DrawArrow(HDC hdc, const RECT& r, UINT direction, COLORREF color)
{
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // A 16 by 16 rectangle gives 16 / 3 = 5 rows, the widest 2 * 4 + 1 = 9 pixels; a tiny one
    // still gets one pixel.
    const int size = std::max(1, std::min(w, h) / 3);  // half the base
    const int cx = r.left + w / 2;
    const int cy = r.top + h / 2;
    HBRUSH brush = ::CreateSolidBrush(color);
    for (int i = 0; i < size; ++i) {
        // Row i of the triangle, from its point (one pixel) to its base.
        const int half = i;
        RECT line{};
        switch (direction) {
        // With size 5 and cy 8 the rows run from y = 6, the point, to y = 10, the base; the down
        // arrow counts from 10 back to 6.
        case DFCS_SCROLLUP: line = {cx - half, cy - size / 2 + i, cx + half + 1, cy - size / 2 + i + 1}; break;
        case DFCS_SCROLLDOWN: line = {cx - half, cy + size / 2 - i, cx + half + 1, cy + size / 2 - i + 1}; break;
        case DFCS_SCROLLLEFT: line = {cx - size / 2 + i, cy - half, cx - size / 2 + i + 1, cy + half + 1}; break;
        default: line = {cx + size / 2 - i, cy - half, cx + size / 2 - i + 1, cy + half + 1}; break;
        }
        ::FillRect(hdc, &line, brush);
    }
    ::DeleteObject(brush);
}

void DrawMenuGlyph(HDC hdc, const RECT* lprc, UINT uState)
{
    COLORREF ink = ::GetTextColor(hdc);
    HPEN pen = ::CreatePen(PS_SOLID, 1, ink);
    HBRUSH brush = ::CreateSolidBrush(ink);
    // The former pen and brush are kept to be selected again at the end, since GDI objects must
    // not be deleted while selected.
    HGDIOBJ oldPen = ::SelectObject(hdc, pen);
    HGDIOBJ oldBrush = ::SelectObject(hdc, brush);
    int w = lprc->right - lprc->left;
    int h = lprc->bottom - lprc->top;
    int cx = lprc->left + w / 2;
    int cy = lprc->top + h / 2;
    int s = std::max(2, std::min(w, h) / 4);
    // The low four bits name the glyph; masking keeps state flags such as DFCS_INACTIVE from
    // changing the choice.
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
}

void DrawScrollButton(HDC hdc, const RECT* lprc, UINT uState)
{
    const RECT r = *lprc;
    const bool pressed = (uState & DFCS_PUSHED) != 0;
    Fill(hdc, r, ::GetSysColor(COLOR_BTNFACE));
    DrawEdges(hdc, r, pressed);
    RECT arrow = r;
    // Moves only the arrow, by one pixel right and down, so it seems to sink with the button.
    if (pressed)
        ::OffsetRect(&arrow, 1, 1);
    const COLORREF color = (uState & DFCS_INACTIVE) ? ::GetSysColor(COLOR_BTNSHADOW) : ::GetSysColor(COLOR_BTNTEXT);
    // Two bits hold the four directions; DFCS_SCROLLCOMBOBOX, 5 in Win32, becomes 1 and so gets
    // the down arrow.
    DrawArrow(hdc, arrow, uState & 0x3, color);
}

} // namespace

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    if (!hdc || !lprc)
        return FALSE;
    switch (uType) {
    case DFC_MENU:
        DrawMenuGlyph(hdc, lprc, uState);
        return TRUE;
    case DFC_SCROLL:
        DrawScrollButton(hdc, lprc, uState);
        return TRUE;
    default:
        return FALSE;
    }
}
