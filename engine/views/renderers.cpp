/*
 * Turns map objects into GDI calls: map coordinates become device pixels, and line and region
 * vertices pass through one movable memory block shared by the whole file. A drawing picks its
 * routine by object class. The plain functions use the pen and brush already selected, while the
 * styled ones create them, select them around the plain drawing, then put the old ones back and
 * delete the new. Rectangles and ellipses are first turned into vertex outlines, so they share the
 * polyline and polygon code. The block grows on demand and stays until FreePointBuffer, and each
 * user must unlock it before another drawing locks it.
 */
#include "engine/views/renderers.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/CPolyClipper.h"
#include "engine/geometry/ObjectOutline.h"
#include "engine/bitmapfiles.h"
#include "engine/folders.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/stringutil.h"
#include "engine/views/textmeasure.h"

#include "kavel/kavel.h"

#include "platform/base/CString.h"
#include "platform/base/globalmem.h"
#include "platform/gdi/framework/CDC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// A half size of 3 gives a 6 pixel square and 2 gives 4, as GDI's Rectangle leaves out the right
// and bottom edges.
constexpr int HandleStartHalf = 3;  // handle square of a part's first vertex
constexpr int HandleHalf = 2;       // handle square of the other vertices
// Fixes the size of the counts array on the stack in DrawPolygon. Vertices from the thousandth
// part on are not drawn.
constexpr int MaxPolygonParts = 999;
// Edges that clipping adds along its border lie this many pixels outside the clip box, where a
// thin outline pen does not show them.
constexpr int ClipMargin = 10;      // polygons are clipped to the clip box grown by this
constexpr int MinTextHeight = 2;    // texts are drawn only strictly between these heights
constexpr int MaxTextHeight = MAX_TEXT_HEIGHT;
constexpr int MaxTextLine = 4095;   // characters of one text line drawn at most
constexpr double FontPi = 3.1415926536;

// --- the device-point buffer ---------------------------------------------------

HGLOBAL g_pointBuffer = 0;
// The bytes last asked for, 0 while there is no block. It changes together with the handle,
// because LockPointBuffer decides from it alone whether to grow.
std::size_t g_pointBufferSize = 0;

// The buffer, holding at least `bytes` bytes, locked; nullptr when it cannot
// be had (the next call tries again).
POINT* LockPointBuffer(std::size_t bytes)
{
    // Creates the small first block if there is none, so the reallocation below has a handle to
    // work on.
    if (!AllocPointBuffer())
        return nullptr;
    if (g_pointBufferSize < bytes) {
        // A failed GlobalReAlloc leaves the old block valid. The result therefore goes into a
        // local first, and handle and size change only on success.
        HGLOBAL grown = ::GlobalReAlloc(g_pointBuffer, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!grown)
            return nullptr;
        g_pointBuffer = grown;
        g_pointBufferSize = bytes;
    }
    // The pointer holds until UnlockPointBuffer. Growing the block in between could move it and
    // leave the pointer stale, so a drawing must not start another one while it holds the lock.
    return static_cast<POINT*>(::GlobalLock(g_pointBuffer));
}

void UnlockPointBuffer() { ::GlobalUnlock(g_pointBuffer); }

// Bytes for a polyline of n vertices and for a polygon of n vertices.
std::size_t PolylineBufferBytes(int n) { return std::size_t(n) * sizeof(POINT) + 16; }
std::size_t PolygonBufferBytes(int n) { return (std::size_t(n) + 10) * sizeof(POINT) + 16; }

// --- conversions -----------------------------------------------------------------

POINT ToDevice(double x, double y, double minX, double minY, double scale)
{
    return POINT{WorldToDevice(x, minX, scale), WorldToDevice(y, minY, scale)};
}

// Uses whatever pen, brush and raster operation are in force, so a handle inside a styled drawing
// takes that style's look.
void DrawHandle(CDC* dc, POINT p, int half) { dc->Rectangle(p.x - half, p.y - half, p.x + half, p.y + half); }

// The top byte of a COLORREF is no colour channel and is masked off: 0x02FFFFFF counts as white
// too.
bool IsWhite(COLORREF colour) { return (colour & 0xFFFFFF) == 0xFFFFFF; }

// --- pens and brushes around a drawing ---------------------------------------

// A library pen of the style selected around the drawing.
template <class Draw>
void WithLibraryPen(CDC* dc, const LINE_STYLE* style, Draw draw)
{
    // The style's pen replaces the caller's only while draw runs. It is deselected before it is
    // deleted, because a GDI object must not be deleted while a device context holds it.
    HPEN pen = QLCreatePen(style->nPenStyle, style->nWidth, style->crColor, style->fScale);
    HGDIOBJ old = QLSelectObject(dc->m_hDC, pen);
    draw();
    QLSelectObject(dc->m_hDC, old);
    QLDeleteObject(pen);
}

// Same bracket as for the pen: select, draw, put the old brush back, and only then delete.
// CreateFillBrush chooses the brush from the style's fill kind.
template <class Draw>
void WithBrush(CDC* dc, const REGION_STYLE& style, Draw draw)
{
    HBRUSH brush = CreateFillBrush(&style);
    HGDIOBJ old = dc->SelectObject(brush);
    draw();
    dc->SelectObject(old);
    ::DeleteObject(brush);
}

// A white background fills in two passes through the pattern: index-0 pixels
// are first masked to black (pattern in black and white under R2_MASKPEN),
// then take the fill colour (pattern in fill and black under R2_MERGEPEN);
// index-1 pixels leave what lies beneath. Any other style fills once.
template <class Draw>
void FillWithStyle(CDC* dc, const REGION_STYLE* style, Draw draw)
{
    if (!IsWhite(style->crBackground) || style->nFillKind == 0) {
        WithBrush(dc, *style, draw);
        return;
    }
    // The passes work on a copy, so the caller's style keeps its fill kind.
    REGION_STYLE pass = *style;
    const int oldRop = dc->GetROP2();
    pass.nFillKind = FILL_PATTERN_MONO;
    // Traced with fill 0x0000FF over 0x808080: an index-0 pixel goes to 0x808080 AND 0 = 0, then 0
    // OR 0x0000FF = 0x0000FF. An index-1 pixel goes to 0x808080 AND 0xFFFFFF, then OR 0, and stays
    // 0x808080.
    dc->SetROP2(R2_MASKPEN);
    WithBrush(dc, pass, draw);
    pass.nFillKind = FILL_PATTERN_BLACK;
    // The order matters, since merging before masking would lose the fill colour. The pen outline
    // is drawn in both passes and still ends in its own colour, as (old AND pen) OR pen is pen. By
    // the same rule a pattern that cannot be loaded, replaced by a solid brush in both passes,
    // ends as plain fill colour.
    dc->SetROP2(R2_MERGEPEN);
    WithBrush(dc, pass, draw);
    dc->SetROP2(oldRop);
}

// Entries 0 and 1 of a packed DIB's colour table, when the table lies in
// the block; FALSE when it does not.
BOOL SetPatternColours(HGLOBAL dib, COLORREF colour0, COLORREF colour1)
{
    // The block comes from a file, so its real size decides whether the header and two table
    // entries can be read and written.
    const std::size_t size = ::GlobalSize(dib);
    BYTE* p = static_cast<BYTE*>(::GlobalLock(dib));
    if (!p)
        return FALSE;
    BOOL ok = FALSE;
    // Stays 0 for a block under four bytes, which then matches neither branch below and gives
    // FALSE.
    DWORD headerSize = 0;
    if (size >= sizeof headerSize)
        std::memcpy(&headerSize, p, sizeof headerSize);
    // The 12-byte core header needs 12 + 2 x 3 = 18 bytes in all. The other branch needs at least
    // 40 + 2 x 4 = 48.
    if (headerSize == sizeof(BITMAPCOREHEADER) && size >= headerSize + 2 * sizeof(RGBTRIPLE)) {
        // Old-style tables hold 3-byte entries.
        auto* table = reinterpret_cast<RGBTRIPLE*>(p + headerSize);
        const COLORREF colours[2] = {colour0, colour1};
        // An RGBTRIPLE is stored blue, green, red, the reverse of the order in a COLORREF.
        for (int i = 0; i < 2; ++i)
            table[i] = RGBTRIPLE{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i])};
        ok = TRUE;
    } else if (headerSize >= sizeof(BITMAPINFOHEADER) && size >= std::size_t(headerSize) + 2 * sizeof(RGBQUAD)) {
        SetDibTwoColours(reinterpret_cast<RGBQUAD*>(p + headerSize), colour0, colour1);
        ok = TRUE;
    }
    ::GlobalUnlock(dib);
    return ok;
}

// Loads the style's pattern bitmap and recolours it by fill kind: fill and background normally,
// black and white for FILL_PATTERN_MONO, fill and black for FILL_PATTERN_BLACK. Returns nullptr
// when the path, the file or the colour table is no use, and CreateFillBrush then falls back to a
// solid brush.
HBRUSH CreatePatternBrushOf(const REGION_STYLE* style)
{
    CString path;
    if (!BitmapPathInFolder(g_szPatternDir, style->szPattern, sizeof style->szPattern, &path))
        return nullptr;
    HGLOBAL dib = LoadDibFile(path);
    if (!dib)
        return nullptr;
    COLORREF colour0 = style->crFill;
    COLORREF colour1 = style->crBackground;
    if (style->nFillKind == FILL_PATTERN_MONO) {
        colour0 = RGB(0, 0, 0);
        colour1 = RGB(255, 255, 255);
    } else if (style->nFillKind == FILL_PATTERN_BLACK) {
        colour1 = RGB(0, 0, 0);
    }
    // The DIB is freed below whether or not a brush could be made from it.
    HBRUSH brush = nullptr;
    if (SetPatternColours(dib, colour0, colour1))
        brush = ::CreateDIBPatternBrush(dib, DIB_RGB_COLORS);
    ::GlobalFree(dib);
    return brush;
}

// --- texts -------------------------------------------------------------------------

// Draws the lines of a text: the pieces between line feeds, each cut to
// 4095 characters and without a carriage return at its end, line k moved k
// steps along the rotated down direction.
void DrawTextLines(CDC* dc, const std::string& text, POINT origin, double theta, int step)
{
    const double down = double(step);
    const double sine = std::sin(theta);
    const double cosine = std::cos(theta);
    std::size_t start = 0;
    // The test is <=, so an empty text or one ending in a line feed gets a last, empty pass that
    // draws nothing. Empty lines still raise k and so keep their space.
    for (int k = 0; start <= text.size(); ++k) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        int length = static_cast<int>(std::min<std::size_t>(end - start, MaxTextLine));
        if (length > 0 && text[start + length - 1] == '\r')
            --length;
        if (length > 0) {
            const LONG x = SaturateToDevice(double(origin.x) + std::trunc(k * down * sine));
            const LONG y = SaturateToDevice(double(origin.y) + std::trunc(k * down * cosine));
            dc->TextOut(x, y, text.data() + start, length);
        }
        start = end + 1;
    }
}

} // namespace

// --- point sizes and symbol fonts ---------------------------------------------

double PointSizeFactor(const POINT_STYLE& style, double scale)
{
    // Only a symbol with the scaled flag and a positive reference scale follows the zoom. With
    // reference scale 0.5, scale 2 gives factor 4; any other symbol keeps its stored size.
    if ((style.bKind & POINT_KIND_SCALED) && style.dRefScale > 0.0)
        return scale / style.dRefScale;
    return 1.0;
}

// The size in pixels, at least 1 so that a symbol does not vanish when zoomed out. There is no
// upper limit here: DrawPlainPoint and DrawPointSymbol apply MAX_POINT_SYMBOL_SIZE themselves.
int PointSymbolSize(const POINT_STYLE& style, double scale)
{
    const LONG size = SaturateToDevice(double(style.nSize) * PointSizeFactor(style, scale));
    return std::max<LONG>(size, 1);
}

// The height passed in is positive, which GDI takes as the height of the character cell, not of
// the character alone. The symbol character set makes the character code pick a glyph of the
// symbol font directly.
LOGFONT SymbolFontOf(const POINT_STYLE& style, int height)
{
    const POINT_FONT_PARAM& font = style.param.font;
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = font.nEscapement;
    lf.lfWeight = font.nWeight;
    lf.lfItalic = (font.bFlags & 0x01) ? 1 : 0;
    lf.lfUnderline = (font.bFlags & 0x02) ? 1 : 0;
    lf.lfCharSet = SYMBOL_CHARSET;
    // The stored name may fill its field without a terminator, so its length is bounded by the
    // field. At most LF_FACESIZE - 1 bytes are copied, and the zeroed structure supplies the end.
    const std::size_t faceLength = strnlen(font.szFaceName, sizeof font.szFaceName);
    std::memcpy(lf.lfFaceName, font.szFaceName, std::min<std::size_t>(faceLength, LF_FACESIZE - 1));
    return lf;
}

// Gives the vector from the centre of a character cell to its upper left corner, turned by the
// escapement (tenths of a degree), with y upwards. For a cell 6 wide and a half height of 4, d is
// 5 and the angle about 126.9 degrees, so the offset is about -3 and 4 before truncation.
void FontSymbolOffset(double cx, double halfHeight, int escapement, int* ox, int* oy)
{
    const double d = std::sqrt(cx * cx / 4.0 + halfHeight * halfHeight);
    // An empty cell has nothing to centre.
    if (!(d > 0.0)) {
        *ox = 0;
        *oy = 0;
        return;
    }
    const double a = (escapement / 10.0) * FontPi / 180.0 + FontPi - std::asin(halfHeight / d);
    *ox = static_cast<int>(std::trunc(std::cos(a) * d));
    *oy = static_cast<int>(std::trunc(std::sin(a) * d));
}

// --- vertex lists --------------------------------------------------------------

void DrawPolyline(CDC* dc, double minX, double minY, double scale, int count, const GRAPHIC_VERTEX* vertices,
                  BOOL handles)
{
    if (count < 2)
        return;
    POINT* points = LockPointBuffer(PolylineBufferBytes(count));
    if (!points)
        return;
    // Each part is a separate line: joined in one call, the end of one part would be linked to the
    // start of the next. Every part refills the buffer from its beginning.
    const int parts = CountParts(vertices, count);
    int start = 0;
    for (int part = 0; part < parts && start < count; ++part) {
        const int partCount = GetPartVertexCount(vertices, start, count);
        int stored = 0;
        points[stored++] = ToDevice(vertices[start].x, vertices[start].y, minX, minY, scale);
        if (handles)
            DrawHandle(dc, points[0], HandleStartHalf);
        for (int i = start + 1; i < start + partCount; ++i) {
            const POINT p = ToDevice(vertices[i].x, vertices[i].y, minX, minY, scale);
            // Neighbouring vertices that fall on the same pixel are stored once, and the dropped
            // ones get no handle. At small scales this shortens the list a great deal.
            if (p.x == points[stored - 1].x && p.y == points[stored - 1].y)
                continue;
            points[stored++] = p;
            if (handles)
                DrawHandle(dc, p, HandleHalf);
        }
        // A part that shrinks to a single pixel draws no line, but its first handle has already
        // been drawn.
        if (stored >= 2)
            QLPolyline(dc->m_hDC, points, stored);
        start += partCount;
    }
    UnlockPointBuffer();
}

void DrawPolylineWithPen(CDC* dc, double minX, double minY, double scale, int count, const GRAPHIC_VERTEX* vertices,
                         const LINE_STYLE* style, BOOL handles)
{
    WithLibraryPen(dc, style, [&] { DrawPolyline(dc, minX, minY, scale, count, vertices, handles); });
}

void DrawPolygon(CDC* dc, double minX, double minY, double scale, int count, const GRAPHIC_VERTEX* vertices,
                 BOOL handles)
{
    if (count < 3)
        return;
    // Unlike in DrawPolyline, all parts stay in the buffer at once, since they are clipped and
    // filled together and the handles need the points afterwards.
    POINT* points = LockPointBuffer(PolygonBufferBytes(count));
    if (!points)
        return;
    std::array<int, MaxPolygonParts> counts;
    int part = 0;
    counts[0] = 0;
    int converted = 0;
    for (; converted < count; ++converted) {
        // Vertex 0 opens part 0 whether flagged or not. Testing its flag as well would leave an
        // empty part in front.
        if (converted > 0 && (vertices[converted].wFlags & VERTEX_PART_START)) {
            // Stops at the first vertex that no longer has a place in counts. The parts converted
            // so far are still drawn, and handles go only up to converted.
            if (part + 1 == MaxPolygonParts)
                break;
            counts[++part] = 0;
        }
        points[converted] = ToDevice(vertices[converted].x, vertices[converted].y, minX, minY, scale);
        ++counts[part];
    }

    RECT box{};
    dc->GetClipBox(&box);
    POINT* clipped = nullptr;
    int* clippedCounts = nullptr;
    int rings = 0;
    // The clipper hands back its results through the last three arguments; they are only read here
    // and not freed.
    thePolyClipper.ClipPolyPolygon(points, counts.data(), part + 1, box.left - ClipMargin, box.top - ClipMargin,
                                   box.right + ClipMargin, box.bottom + ClipMargin, clipped, clippedCounts, rings);
    // All rings go into one call so that the fill mode can leave inner rings open as holes.
    // Filling them one by one would paint over the holes.
    if (rings > 0)
        dc->PolyPolygon(clipped, clippedCounts, rings);

    // Drawn after the fill, which would otherwise cover them, and from the unclipped points, so
    // they mark real vertices and not corners made by clipping.
    if (handles) {
        for (int i = 0; i < converted; ++i) {
            const bool starts = i == 0 || (vertices[i].wFlags & VERTEX_PART_START);
            DrawHandle(dc, points[i], starts ? HandleStartHalf : HandleHalf);
        }
    }
    UnlockPointBuffer();
}

void FillPolygonWithBrush(CDC* dc, double minX, double minY, double scale, int count,
                          const GRAPHIC_VERTEX* vertices, const REGION_STYLE* style, BOOL handles)
{
    // On a white background the drawing runs twice, once for each pass of FillWithStyle, handles
    // included.
    FillWithStyle(dc, style, [&] { DrawPolygon(dc, minX, minY, scale, count, vertices, handles); });
}

// --- points --------------------------------------------------------------------

void DrawPlainPoint(CDC* dc, double minX, double minY, double scale, const GRAPHIC_OBJECT* object)
{
    // The size is the distance from the centre to each side of the circle's box, so size 5 spans p
    // - 5 to p + 5.
    const int size = std::min(PointSymbolSize(object->pointStyle, scale), MAX_POINT_SYMBOL_SIZE);
    const POINT p = ToDevice(object->record.x1, object->record.y1, minX, minY, scale);
    dc->Ellipse(p.x - size, p.y - size, p.x + size, p.y + size);
}

void DrawPointSymbol(CDC* dc, double minX, double minY, double scale, const GRAPHIC_OBJECT* object,
                     const POINT_STYLE* style)
{
    const int size = std::min(PointSymbolSize(*style, scale), MAX_POINT_SYMBOL_SIZE);
    const POINT p = ToDevice(object->record.x1, object->record.y1, minX, minY, scale);
    // bKind also carries the scaled flag that PointSizeFactor tests, so the kind is compared only
    // after masking.
    switch (style->bKind & POINT_KIND_MASK) {
    case POINT_KIND_CIRCLE: {
        HPEN pen = ::CreatePen(PS_SOLID, 1, style->crColor);
        HBRUSH brush = ::CreateSolidBrush(style->crColor);
        HGDIOBJ oldPen = dc->SelectObject(pen);
        HGDIOBJ oldBrush = dc->SelectObject(brush);
        dc->Ellipse(p.x - size, p.y - size, p.x + size, p.y + size);
        // Both old objects go back before the new ones are deleted. The other circles in this
        // switch use the caller's pen and brush instead of the style's colour.
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
        ::DeleteObject(brush);
        ::DeleteObject(pen);
        break;
    }
    case POINT_KIND_BITMAP: {
        CString path;
        const bool named = BitmapPathInFolder(g_szSymbolDir, style->param.szBitmapName,
                                              sizeof style->param.szBitmapName, &path);
        // A bitmap without a usable name, or one that fails to draw, still marks its place with a
        // circle.
        if (!named || !DrawDibFile(dc, p.x, p.y, size, path, DIB_MODE_CENTRE))
            dc->Ellipse(p.x - size, p.y - size, p.x + size, p.y + size);
        break;
    }
    case POINT_KIND_SYMBOL:
        // The program keeps no symbol library: library symbols show as circles.
        dc->Ellipse(p.x - size, p.y - size, p.x + size, p.y + size);
        break;
    case POINT_KIND_FONT:
        DrawFontSymbol(dc, minX, minY, scale, object->record.x1, object->record.y1, *style);
        break;
    default:
        break;
    }
}

void DrawFontSymbol(CDC* dc, double minX, double minY, double scale, double x, double y, POINT_STYLE style)
{
    const LOGFONT lf = SymbolFontOf(style, PointSymbolSize(style, scale));
    HFONT font = ::CreateFontIndirect(&lf);
    HGDIOBJ oldFont = dc->SelectObject(font);
    dc->SetTextColor(style.crColor);
    const char ch = static_cast<char>(style.param.font.bChar);
    // Measured after the font is selected, because the extent depends on the font in the device
    // context.
    const CSize extent = dc->GetTextExtent(&ch, 1);
    int ox = 0;
    int oy = 0;
    FontSymbolOffset(extent.cx, extent.cy / 2.0, lf.lfEscapement, &ox, &oy);
    const POINT p = ToDevice(x, y, minX, minY, scale);
    // The offset leads from the point to the cell's corner, where TextOut starts, so the glyph is
    // centred on the point. Its y part is subtracted because device y grows downwards.
    dc->TextOut(SaturateToDevice(double(p.x) + ox), SaturateToDevice(double(p.y) - oy), &ch, 1);
    dc->SelectObject(oldFont);
    ::DeleteObject(font);
}

// --- lines and regions ---------------------------------------------------------

namespace {

using VertexDrawer = void (*)(CDC*, double, double, double, int, const GRAPHIC_VERTEX*, BOOL);

// A line or region object drawn along its outline, open or closed by `draw`.
void DrawObjectOutline(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles,
                       VertexDrawer draw)
{
    // Objects of any other shape draw nothing. The three accepted ones all arrive at draw as
    // vertex lists, so it needs no knowledge of rectangles or ellipses.
    const WORD shape = GetObjectShape(object->record.wType);
    if (shape != OBJ_SHAPE_VERTICES && shape != OBJ_SHAPE_RECT && shape != OBJ_SHAPE_ELLIPSE)
        return;
    // Outlines generated for shapes carry no handles.
    const ObjectOutline outline(object);
    draw(dc, minX, minY, scale, outline.Count(), outline.Vertices(), shape == OBJ_SHAPE_VERTICES ? handles : FALSE);
}

} // namespace

void DrawLineObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles)
{
    DrawObjectOutline(dc, minX, minY, scale, object, handles, DrawPolyline);
}

void DrawLineObjectWithPen(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object,
                           const LINE_STYLE* style, BOOL handles)
{
    WithLibraryPen(dc, style, [&] { DrawLineObject(dc, minX, minY, scale, object, handles); });
}

void DrawRegionObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles)
{
    DrawObjectOutline(dc, minX, minY, scale, object, handles, DrawPolygon);
}

void DrawRegionObjectWithBrush(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object,
                               const REGION_STYLE* style, BOOL handles)
{
    FillWithStyle(dc, style, [&] { DrawRegionObject(dc, minX, minY, scale, object, handles); });
}

// --- texts -----------------------------------------------------------------------

void DrawTextObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles)
{
    if (object->record.dwCount == 0)
        return;
    BlockLock lock(&object->data);
    // Also guards the subtraction below, which would wrap around to a huge count for a block
    // smaller than the header.
    if (!lock.Ok() || lock.Size() < sizeof(TEXT_HEADER))
        return;
    // The count is cut in a copy, leaving the object as it is. A record claiming 500 characters in
    // a block with 80 bytes after the header draws at most 80.
    OBJECT_RECORD bounded = object->record;
    bounded.dwCount = std::min<DWORD>(bounded.dwCount, lock.Size() - DWORD(sizeof(TEXT_HEADER)));
    DrawTextRecord(dc, minX, minY, scale, &bounded, lock.Data(), handles);
}

// The caller must supply a whole TEXT_HEADER followed by dwCount bytes, as DrawTextObject makes
// certain. The text ends at the first zero byte or after dwCount characters.
void DrawTextRecord(CDC* dc, double minX, double minY, double scale, const OBJECT_RECORD* record, const void* data,
                    BOOL handles)
{
    const int n = static_cast<int>(record->dwCount);
    if (n <= 0)
        return;
    TEXT_HEADER header;
    std::memcpy(&header, data, sizeof header);
    // Without a positive reference scale the text keeps its size at every zoom. With lfHeight -12,
    // reference scale 0.5 and scale 2, the factor is 4 and the scaled height -48.
    const double factor = header.dRefScale > 0.0 ? scale / header.dRefScale : 1.0;
    const double scaled = header.lf.lfHeight * factor;
    const double magnitude = std::fabs(scaled);
    // Written as a negated "less than" so that a height that is not a number is turned away too,
    // before the conversion to int.
    if (!(magnitude < MaxTextHeight))
        return;
    int height = static_cast<int>(magnitude);
    if (height <= MinTextHeight)
        return;
    // The sign is put back because GDI reads it: negative means character height, positive means
    // cell height.
    if (scaled <= 0.0)
        height = -height;

    const char* bytes = static_cast<const char*>(data) + sizeof(TEXT_HEADER);
    const std::string text(bytes, strnlen(bytes, std::size_t(n)));

    // The rotation lives in the orientation field; the font is made with it
    // as its escapement.
    LOGFONT lf = header.lf;
    lf.lfHeight = height;
    lf.lfEscapement = lf.lfOrientation;
    HFONT font = ::CreateFontIndirect(&lf);
    HGDIOBJ oldFont = dc->SelectObject(font);
    SIZE extent{};
    const int lines = GetMultiLineTextExtent(dc, text.c_str(), &extent);
    const COLORREF oldColour = dc->SetTextColor(header.crColor);

    const POINT origin = ToDevice(record->x1, record->y1, minX, minY, scale);
    const double theta = (lf.lfOrientation / 10.0) * GeometryPi / 180.0;
    // The line step is the total height shared out evenly: three lines measuring 60 pixels
    // together are 20 apart.
    DrawTextLines(dc, text, origin, theta, extent.cy / lines);

    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    if (handles) {
        // The frame is combined by XOR with what lies beneath, so drawing it a second time at the
        // same place removes it again.
        const int oldRop = dc->SetROP2(R2_XORPEN);
        GRAPHIC_VERTEX box[5];
        GetTextLabelBox(record, data, scale, box, 5, dc);
        DrawPolygon(dc, minX, minY, scale, 5, box, FALSE);
        dc->SetROP2(oldRop);
    }
    ::DeleteObject(font);
}

// --- by class ----------------------------------------------------------------------

void DrawGraphicObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles)
{
    // Points take no handles, so the flag is dropped for them.
    switch (GetObjectClass(object->record.wType)) {
    case OBJ_CLASS_POINT: DrawPlainPoint(dc, minX, minY, scale, object); break;
    case OBJ_CLASS_LINE: DrawLineObject(dc, minX, minY, scale, object, handles); break;
    case OBJ_CLASS_REGION: DrawRegionObject(dc, minX, minY, scale, object, handles); break;
    case OBJ_CLASS_TEXT: DrawTextObject(dc, minX, minY, scale, object, handles); break;
    default: break;
    }
}

void DrawGraphicObjectStyled(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object,
                             const OBJECT_STYLE* style, BOOL handles)
{
    switch (GetObjectClass(object->record.wType)) {
    case OBJ_CLASS_POINT: DrawPointSymbol(dc, minX, minY, scale, object, &style->point); break;
    case OBJ_CLASS_LINE: DrawLineObjectWithPen(dc, minX, minY, scale, object, &style->line, handles); break;
    case OBJ_CLASS_REGION:
        DrawRegionObjectWithBrush(dc, minX, minY, scale, object, &style->region, handles);
        break;
    // Style plays no part here, since a text carries its font and colour in its own header.
    case OBJ_CLASS_TEXT: DrawTextObject(dc, minX, minY, scale, object, handles); break;
    default: break;
    }
}

// Objects are drawn in array order, so later ones cover earlier ones.
void DrawGraphicObjectArray(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* objects, int count,
                            BOOL handles)
{
    for (int i = 0; i < count; ++i)
        DrawGraphicObject(dc, minX, minY, scale, &objects[i], handles);
}

// One style serves all objects, but its pen or brush is created and deleted anew for each of them.
void DrawGraphicObjectArrayStyled(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* objects,
                                  int count, const OBJECT_STYLE* style, BOOL handles)
{
    for (int i = 0; i < count; ++i)
        DrawGraphicObjectStyled(dc, minX, minY, scale, &objects[i], style, handles);
}

// Takes pointers instead of a block of objects. Each entry is dereferenced, so all count of them
// must point to an object.
void DrawGraphicObjectList(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT** objects, int count,
                           BOOL handles)
{
    for (int i = 0; i < count; ++i)
        DrawGraphicObject(dc, minX, minY, scale, objects[i], handles);
}

void DrawGraphicObjectListStyled(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT** objects,
                                 int count, const OBJECT_STYLE* style, BOOL handles)
{
    for (int i = 0; i < count; ++i)
        DrawGraphicObjectStyled(dc, minX, minY, scale, objects[i], style, handles);
}

// --- brushes ---------------------------------------------------------------------

HBRUSH CreateFillBrush(const REGION_STYLE* style)
{
    // The caller owns the brush and must delete it after deselecting it, as WithBrush does.
    switch (style->nFillKind) {
    case FILL_HATCH:
        return ::CreateHatchBrush(style->nHatchStyle, style->crFill);
    case FILL_PATTERN:
    case FILL_PATTERN_MONO:
    case FILL_PATTERN_BLACK:
        if (HBRUSH brush = CreatePatternBrushOf(style))
            return brush;
        return ::CreateSolidBrush(style->crFill);
    default:
        return ::CreateSolidBrush(style->crFill);
    }
}

// --- the device-point buffer ---------------------------------------------------

BOOL AllocPointBuffer()
{
    // Repeated calls keep the existing block and its size, which lets LockPointBuffer call this
    // every time.
    if (g_pointBuffer)
        return TRUE;
    // Just enough to have a handle; LockPointBuffer enlarges the block to what a drawing needs.
    g_pointBuffer = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    g_pointBufferSize = g_pointBuffer ? 16 : 0;
    return g_pointBuffer != 0;
}

// May be called with no block, and drawing afterwards simply allocates a new one. It must not run
// while a drawing holds the buffer locked.
void FreePointBuffer()
{
    if (g_pointBuffer)
        ::GlobalFree(g_pointBuffer);
    g_pointBuffer = 0;
    g_pointBufferSize = 0;
}

std::size_t GetPointBufferSize() { return g_pointBufferSize; }
