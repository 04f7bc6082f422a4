#include "kavel/pentable.h"

#include "kavel/clip.h"
#include "kavel/kavel.h"
#include "kavel/renderer.h"
#include "kavel/stylelib.h"

#include "platform/gdi/winapi/wingdi.h"

#include <cassert>

namespace {

using kavel::PEN_ENTRY;

struct DrawingState {
    PEN_ENTRY table[kavel::PEN_TABLE_SIZE];
    int penCount;
    PEN_ENTRY current; // all zero at load: a plain pen
    POINT currentPoint;
    RECT clipBox;
    // True while the master pattern is the one expanded for the current pen.
    // A pen whose style named no library style when it was selected stays
    // plain even if a later library has that style: its pattern was never
    // expanded.
    bool patternSelected;
};
DrawingState g_state = {};

int FindPen(HGDIOBJ object)
{
    for (int i = 0; i < g_state.penCount; ++i)
        if (g_state.table[i].hPen == object)
            return i;
    return -1;
}

bool DrawsStyled()
{
    return g_state.patternSelected && kavel::IsLibraryStyle(g_state.current.nStyle);
}

void RefreshClipBox(HDC hdc)
{
    ::GetClipBox(hdc, &g_state.clipBox);
}

void MoveCurrentPoint(HDC hdc, int x, int y)
{
    g_state.currentPoint = {x, y};
    ::MoveToEx(hdc, x, y, nullptr);
}

} // namespace

namespace kavel {

int PenCount()
{
    return g_state.penCount;
}

PEN_ENTRY PenTableEntry(int slot)
{
    assert(slot >= 0 && slot < PEN_TABLE_SIZE && "pen table slot out of range");
    return g_state.table[slot];
}

PEN_ENTRY CurrentPen()
{
    return g_state.current;
}

POINT CurrentPoint()
{
    return g_state.currentPoint;
}

RECT CurrentClipBox()
{
    return g_state.clipBox;
}

} // namespace kavel

// The table keeps ten pens. Once it is full every new pen takes slot 0, and
// the pen that slot held is no longer known to the table.
HPEN QLCreatePen(int style, int width, COLORREF colour, float scale)
{
    PEN_ENTRY& entry = g_state.table[g_state.penCount % kavel::PEN_TABLE_SIZE];
    entry.crColour = colour;
    entry.nStyle = style;
    entry.nWidth = static_cast<SHORT>(width);
    entry.fScale = scale;
    entry.hPen = ::CreatePen(style >= 0 && style <= 4 ? style : 0, width, colour);
    if (g_state.penCount < kavel::PEN_TABLE_SIZE)
        ++g_state.penCount;
    return entry.hPen;
}

HGDIOBJ QLSelectObject(HDC hdc, HGDIOBJ object)
{
    int slot = FindPen(object);
    g_state.patternSelected = false;
    if (slot >= 0) {
        g_state.current = g_state.table[slot];
        int style = g_state.current.nStyle;
        const STYLE_RECORD* record = kavel::IsLibraryStyle(style) ? kavel::StyleRecord(-style - 1) : nullptr;
        if (record) {
            kavel::SelectPattern(*record, g_state.current.nWidth, g_state.current.fScale);
            g_state.patternSelected = true;
        }
    } else {
        // Another pen, a brush or a stock object: plain lines with whatever
        // pen the device context holds.
        g_state.current.nStyle = 1;
    }
    return ::SelectObject(hdc, object);
}

BOOL QLDeleteObject(HGDIOBJ object)
{
    int slot = FindPen(object);
    if (slot >= 0) {
        for (int i = slot; i + 1 < g_state.penCount; ++i)
            g_state.table[i] = g_state.table[i + 1];
        --g_state.penCount;
    }
    return ::DeleteObject(object);
}

int QLMoveTo(HDC hdc, int x, int y)
{
    MoveCurrentPoint(hdc, x, y);
    return 1;
}

int QLLineTo(HDC hdc, int x, int y)
{
    RefreshClipBox(hdc);
    POINT a = g_state.currentPoint, b = {x, y};
    int result = 0;
    if (kavel::ClipSegmentToBox(g_state.clipBox, a, b)) {
        if (DrawsStyled()) {
            result = kavel::DrawStyledSegment(hdc, g_state.clipBox, g_state.current, a.x, a.y, b.x, b.y);
        } else {
            ::MoveToEx(hdc, a.x, a.y, nullptr);
            result = ::LineTo(hdc, b.x, b.y);
        }
    }
    MoveCurrentPoint(hdc, x, y);
    return result;
}

int QLPolyline(HDC hdc, const POINT* points, int count)
{
    if (!points || count < 2)
        return 1;
    RefreshClipBox(hdc);
    MoveCurrentPoint(hdc, points[count - 1].x, points[count - 1].y);
    if (DrawsStyled())
        return kavel::DrawStyledPolyline(hdc, g_state.clipBox, g_state.current, points, count);
    const RECT& box = g_state.clipBox;
    for (int i = 0; i + 1 < count; ++i) {
        POINT a = points[i], b = points[i + 1];
        if (kavel::ClipSegmentToBox(box, a, b)) {
            ::MoveToEx(hdc, a.x, a.y, nullptr);
            ::LineTo(hdc, b.x, b.y);
        }
    }
    return 1;
}

// The shapes are not clipped here and draw only with a platform pen style:
// a library style has no pattern for them.
int QLRectangle(HDC hdc, int left, int top, int right, int bottom)
{
    MoveCurrentPoint(hdc, right, bottom);
    return g_state.current.nStyle >= 0 ? ::Rectangle(hdc, left, top, right, bottom) : 1;
}

int QLCircle(HDC hdc, int x, int y, int radius)
{
    MoveCurrentPoint(hdc, x + radius, y + radius);
    return g_state.current.nStyle >= 0 ? ::Ellipse(hdc, x - radius, y - radius, x + radius, y + radius) : 1;
}

int QLEllipse(HDC hdc, int left, int top, int right, int bottom)
{
    MoveCurrentPoint(hdc, right, bottom);
    return g_state.current.nStyle >= 0 ? ::Ellipse(hdc, left, top, right, bottom) : 1;
}
