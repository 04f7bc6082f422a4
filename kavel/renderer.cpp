#include "kavel/renderer.h"

#include "kavel/clip.h"

#include "platform/gdi/winapi/wingdi.h"

#include <algorithm>

namespace kavel {

namespace {

StylePatterns g_patterns;

bool SamePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

bool StrictlyInside(const RECT& box, int x, int y)
{
    return box.left < x && x < box.right && box.top < y && y < box.bottom;
}

// Polygons and discs of the pattern are filled in the pen's colour.
void SelectPatternBrush(HDC hdc, PEN_ENTRY& pen)
{
    pen.hBrush = ::CreateSolidBrush(pen.crColour);
    pen.hPrevBrush = pen.hBrush ? ::SelectObject(hdc, pen.hBrush) : nullptr;
}

void RestoreBrush(HDC hdc, PEN_ENTRY& pen)
{
    if (!pen.hBrush)
        return;
    ::SelectObject(hdc, pen.hPrevBrush);
    ::DeleteObject(pen.hBrush);
    pen.hBrush = nullptr;
    pen.hPrevBrush = nullptr;
}

void StampAt(HDC hdc, const EXPANDED_STYLE& pattern, float px, float py)
{
    DrawPattern(hdc, pattern, static_cast<int>(px), static_cast<int>(py));
}

// Whole repetitions from (px, py) for m units along d, then the first m mod P
// units of the next one. Returns m mod P.
int DrawRepetitions(HDC hdc, const Direction& d, float px, float py, int m)
{
    StylePatterns& p = g_patterns;
    const int period = p.master.nPeriod;
    const int whole = m / period;
    // Short segments, the most common on a map, have no whole repetition.
    if (whole > 0)
        RotatePattern(p.master, p.full, d.c, d.s);
    for (int k = whole; k > 0; --k) {
        StampAt(hdc, p.full, px, py);
        px += period * d.c;
        py += period * d.s;
    }
    int rest = m % period;
    SplitPatternHead(p.master, rest, p.head);
    RotatePattern(p.head, p.head, d.c, d.s);
    StampAt(hdc, p.head, px, py);
    return rest;
}

// The first half of the pattern, rotated along d, with its origin at the
// line's start.
void DrawStartMark(HDC hdc, const POINT& start, const Direction& d)
{
    StylePatterns& p = g_patterns;
    SplitPatternHead(p.master, p.master.nPeriod / 2, p.head);
    RotatePattern(p.head, p.head, d.c, d.s);
    DrawPattern(hdc, p.head, start.x, start.y);
}

// The second half of the pattern, rotated along d, ending at the line's end.
void DrawEndMark(HDC hdc, const POINT& end, const Direction& d)
{
    StylePatterns& p = g_patterns;
    const int period = p.master.nPeriod;
    SplitPatternTail(p.master, period / 2, p.tail);
    CopyPattern(p.tail, p.carry);
    RotatePattern(p.carry, p.carry, d.c, d.s);
    DrawPattern(hdc, p.carry, end.x + static_cast<int>(period * d.c * -0.5),
                end.y + static_cast<int>(period * d.s * -0.5));
}

void DrawPlainLine(HDC hdc, const POINT& a, const POINT& b)
{
    ::MoveToEx(hdc, a.x, a.y, nullptr);
    ::LineTo(hdc, b.x, b.y);
}

// A following segment of a polyline: first what is left of the repetition
// carried in the tail buffer, then whole repetitions, then the start of the
// next one, which becomes the new carry.
void DrawCarriedSegment(HDC hdc, const POINT& a, const Direction& d)
{
    StylePatterns& p = g_patterns;
    const int period = p.master.nPeriod;
    const int remaining = p.tail.nPeriod;
    if (d.len < remaining) {
        int m = static_cast<int>(d.len + 0.5);
        SplitPatternHead(p.tail, m, p.carry);
        RotatePattern(p.carry, p.carry, d.c, d.s);
        DrawPattern(hdc, p.carry, a.x, a.y);
        SplitPatternTail(p.master, period - remaining + m, p.tail);
        return;
    }
    CopyPattern(p.tail, p.carry);
    RotatePattern(p.carry, p.carry, d.c, d.s);
    DrawPattern(hdc, p.carry, a.x, a.y);
    int m = static_cast<int>(d.len - remaining + 0.5);
    float px = a.x + remaining * d.c;
    float py = a.y + remaining * d.s;
    int rest = DrawRepetitions(hdc, d, px, py, m);
    SplitPatternTail(p.master, rest, p.tail);
}

} // namespace

const StylePatterns& Patterns()
{
    return g_patterns;
}

void SelectPattern(const STYLE_RECORD& record, int width, float scale)
{
    StylePatterns& p = g_patterns;
    ExpandStyle(width, record, scale, p.master);
    if (p.master.nPeriod == 0)
        p.master.nPeriod = 1;
    CopyPattern(p.master, p.full);
    CopyPattern(p.master, p.head);
    CopyPattern(p.master, p.tail);
}

void DrawPattern(HDC hdc, const EXPANDED_STYLE& pattern, int ox, int oy)
{
    POINT points[EXPANDED_MAX_POINTS];
    for (int i = 0; i < pattern.nElementCount; ++i) {
        const EXPANDED_ELEMENT& e = pattern.elements[i];
        const int n = std::min<int>(e.bCount, EXPANDED_MAX_POINTS);
        const int x = e.points[0].x + ox;
        const int y = e.points[0].y + oy;
        switch (e.bKind) {
        case STYLE_SEGMENT:
            ::MoveToEx(hdc, x, y, nullptr);
            ::LineTo(hdc, e.points[1].x + ox, e.points[1].y + oy);
            break;
        case STYLE_POLYLINE:
        case STYLE_POLYGON:
            for (int j = 0; j < n; ++j)
                points[j] = {e.points[j].x + ox, e.points[j].y + oy};
            if (e.bKind == STYLE_POLYLINE)
                ::Polyline(hdc, points, n);
            else
                ::Polygon(hdc, points, n);
            break;
        case STYLE_DOT:
            ::MoveToEx(hdc, x, y, nullptr);
            ::LineTo(hdc, x + 1, y);
            break;
        case STYLE_CIRCLE:
        case STYLE_DISC: {
            const int r = e.points[std::min(n, EXPANDED_MAX_POINTS - 1)].x;
            if (e.bKind == STYLE_CIRCLE)
                ::Arc(hdc, x - r, y - r, x + r, y + r, x - r, y, x - r, y);
            else
                ::Ellipse(hdc, x - r, y - r, x + r, y + r);
            break;
        }
        default:
            break;
        }
    }
}

int DrawStyledSegment(HDC hdc, const RECT& clip, PEN_ENTRY& pen, int x0, int y0, int x1, int y1)
{
    if (x0 == x1 && y0 == y1)
        return 1;
    SelectPatternBrush(hdc, pen);
    const POINT a = {x0, y0}, b = {x1, y1};
    const Direction d = SegmentDirection(x0, y0, x1, y1);
    if (g_patterns.master.bEndsOnly) {
        DrawPlainLine(hdc, a, b);
        if (StrictlyInside(clip, x0, y0))
            DrawStartMark(hdc, a, d);
        if (StrictlyInside(clip, x1, y1))
            DrawEndMark(hdc, b, d);
    } else {
        DrawRepetitions(hdc, d, static_cast<float>(x0), static_cast<float>(y0),
                        static_cast<int>(d.len + 0.5));
    }
    RestoreBrush(hdc, pen);
    return 1;
}

int DrawStyledPolyline(HDC hdc, const RECT& clip, PEN_ENTRY& pen, const POINT* points, int count)
{
    StylePatterns& p = g_patterns;
    const bool endsOnly = p.master.bEndsOnly != 0;
    SelectPatternBrush(hdc, pen);
    // The last segment as clipped, for the end mark of an ends-only style.
    POINT lastStart{}, lastEnd{};
    bool lastVisible = false;
    for (int i = 0; i + 1 < count; ++i) {
        POINT a = points[i], b = points[i + 1];
        lastVisible = ClipSegmentToBox(clip, a, b);
        lastStart = a;
        lastEnd = b;
        if (!lastVisible) {
            // The pattern starts afresh at the next visible segment.
            CopyPattern(p.master, p.tail);
            continue;
        }
        if (SamePoint(a, b))
            continue;
        const Direction d = SegmentDirection(a.x, a.y, b.x, b.y);
        if (endsOnly) {
            DrawPlainLine(hdc, a, b);
            if (i == 0 && SamePoint(a, points[0]))
                DrawStartMark(hdc, a, d);
        } else if (i == 0) {
            int rest = DrawRepetitions(hdc, d, static_cast<float>(a.x), static_cast<float>(a.y),
                                       static_cast<int>(d.len + 0.5));
            SplitPatternTail(p.master, rest, p.tail);
        } else {
            DrawCarriedSegment(hdc, a, d);
        }
    }
    if (endsOnly && lastVisible && SamePoint(lastEnd, points[count - 1])) {
        // A last segment clipped to one point still gives the mark a direction.
        if (SamePoint(lastStart, lastEnd))
            lastStart.y += 1;
        DrawEndMark(hdc, lastEnd, SegmentDirection(lastStart.x, lastStart.y, lastEnd.x, lastEnd.y));
    }
    RestoreBrush(hdc, pen);
    return 1;
}

} // namespace kavel
