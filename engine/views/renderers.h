#pragma once

// The object renderers: free functions that draw map objects, or bare vertex
// lists, on a device context. Each takes the device context, the minimum x
// and y of the view's world window and the view scale (pixels per map unit),
// and converts world to device by the one rule of the program:
//     device = trunc((world - minimum) x scale), no axis flip,
// saturated at +-DEVICE_COORD_LIMIT so that no scale can overflow an
// integer coordinate.
//
// Lines and outlines go through the line-style library (QLPolyline with its
// pens); fills, bitmaps and texts use the platform's drawing. Every pen,
// brush, font and bitmap a renderer makes is selected, put back and deleted
// within the call; the exceptions are the text colour that DrawFontSymbol
// leaves set and the device-point buffer, one block of movable memory for
// the whole process that grows as needed and is never shrunk.
//
// Handles (a BOOL): small squares mark the vertices, in the current pen and
// brush; used for selected objects.
//
// A working object's data is locked while it is read and put back as it
// was; data that cannot be locked draws nothing, and no vertex or text byte
// is read past the block's used size, whatever the record's count says.

#include "engine/records/records.h"

#include "platform/base/wintypes.h"
#include "platform/gdi/winapi/wingdi.h"

#include <cstddef>

class CDC;

// Device coordinates are kept within this bound, far beyond any window, so
// that differences of two coordinates still fit an int.
inline constexpr LONG DEVICE_COORD_LIMIT = 0x3fffffff;
// DrawPlainPoint and DrawPointSymbol draw no larger radius.
inline constexpr int MAX_POINT_SYMBOL_SIZE = 4096;

// A device coordinate computed in doubles, truncated toward zero, within
// +-DEVICE_COORD_LIMIT (0 for NaN).
inline LONG SaturateToDevice(double d)
{
    if (d < DEVICE_COORD_LIMIT && d > -DEVICE_COORD_LIMIT)
        return static_cast<LONG>(d);
    if (d >= DEVICE_COORD_LIMIT)
        return DEVICE_COORD_LIMIT;
    if (d <= -DEVICE_COORD_LIMIT)
        return -DEVICE_COORD_LIMIT;
    return 0;
}

// trunc((value - minimum) x scale), saturated.
inline LONG WorldToDevice(double value, double minimum, double scale)
{
    return SaturateToDevice((value - minimum) * scale);
}

// --- point sizes and symbol fonts ---------------------------------------------

// scale / reference scale when the kind's bit 3 is set and the reference
// scale is above 0, else 1.
double PointSizeFactor(const POINT_STYLE& style, double scale);
// trunc(size x factor), at least 1, saturated; no upper cap.
int PointSymbolSize(const POINT_STYLE& style, double scale);
// The symbol font of a font-character style at a height: width 0, the
// style's escapement and weight, italic from flag bit 0, underline from flag
// bit 1, SYMBOL_CHARSET, the style's face.
LOGFONT SymbolFontOf(const POINT_STYLE& style, int height);
// Where a character cell of width cx and half height halfHeight starts
// relative to the point it is centred on, at an escapement in tenths of a
// degree: the cell is drawn at (x + ox, y - oy). A cell with no extent is
// drawn at the point itself.
void FontSymbolOffset(double cx, double halfHeight, int escapement, int* ox, int* oy);

// --- vertex lists --------------------------------------------------------------

// Each part of a multi-part vertex list as one library polyline with the
// current library pen; consecutive equal device points are dropped, so a
// part that maps to one point draws nothing. Fewer than 2 vertices draw
// nothing.
void DrawPolyline(CDC* dc, double minX, double minY, double scale, int count, const GRAPHIC_VERTEX* vertices,
                  BOOL handles);
// The same with a library pen made from the style.
void DrawPolylineWithPen(CDC* dc, double minX, double minY, double scale, int count, const GRAPHIC_VERTEX* vertices,
                         const LINE_STYLE* style, BOOL handles);
// All parts (at most 999) as one platform poly-polygon with the current pen
// and brush, clipped to the clip box grown by 10 pixels. Fewer than 3
// vertices draw nothing.
void DrawPolygon(CDC* dc, double minX, double minY, double scale, int count, const GRAPHIC_VERTEX* vertices,
                 BOOL handles);
// The same with a brush made from the style; a style whose background is
// white and whose fill kind is not 0 fills in two passes (see the .cpp).
void FillPolygonWithBrush(CDC* dc, double minX, double minY, double scale, int count,
                          const GRAPHIC_VERTEX* vertices, const REGION_STYLE* style, BOOL handles);

// --- objects -------------------------------------------------------------------

// A circle of the object's own point size around (x1, y1), in the current
// pen and brush.
void DrawPlainPoint(CDC* dc, double minX, double minY, double scale, const GRAPHIC_OBJECT* object);
// The point in the style: a filled circle, a symbol bitmap (the circle when
// it cannot be drawn), the circle for a library symbol, or a font character.
void DrawPointSymbol(CDC* dc, double minX, double minY, double scale, const GRAPHIC_OBJECT* object,
                     const POINT_STYLE* style);
// One character of a symbol font centred on the world point (x, y); the text
// colour stays set to the style's colour.
void DrawFontSymbol(CDC* dc, double minX, double minY, double scale, double x, double y, POINT_STYLE style);

// A line by its shape: a vertex list with the current pen, or the outline of
// its box or of the ellipse in its box (drawn without handles).
void DrawLineObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles);
void DrawLineObjectWithPen(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object,
                           const LINE_STYLE* style, BOOL handles);
// A region by its shape with the current pen and brush, or with a brush from
// the style.
void DrawRegionObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles);
void DrawRegionObjectWithBrush(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object,
                               const REGION_STYLE* style, BOOL handles);

// The text in the object's data block.
void DrawTextObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles);
// A text record with its data (TEXT_HEADER, then the record's count bytes):
// its lines rotated by the header font's orientation, when the scaled height
// lies strictly between 2 and 10240 pixels; with handles, its label box in
// XOR.
void DrawTextRecord(CDC* dc, double minX, double minY, double scale, const OBJECT_RECORD* record, const void* data,
                    BOOL handles);

// By class, without a style (the current pen and brush)...
void DrawGraphicObject(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object, BOOL handles);
// ...and with the matching part of the style (a region's outline is drawn
// with whatever pen the caller selected).
void DrawGraphicObjectStyled(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* object,
                             const OBJECT_STYLE* style, BOOL handles);

// The two forms over a plain array of objects and over an array of pointers.
void DrawGraphicObjectArray(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* objects, int count,
                            BOOL handles);
void DrawGraphicObjectArrayStyled(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT* objects,
                                  int count, const OBJECT_STYLE* style, BOOL handles);
void DrawGraphicObjectList(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT** objects, int count,
                           BOOL handles);
void DrawGraphicObjectListStyled(CDC* dc, double minX, double minY, double scale, GRAPHIC_OBJECT** objects,
                                 int count, const OBJECT_STYLE* style, BOOL handles);

// --- brushes -------------------------------------------------------------------

// A new brush that the caller selects and deletes: a hatch for fill kind 1;
// for kinds 2, 4 and 8 the pattern bitmap named in the style with colour
// entries 0 and 1 set to (fill, background), (black, white) or (fill, black)
// (a solid brush of the fill colour when that bitmap is missing or does not
// hold together); a solid brush of the fill colour for any other kind.
HBRUSH CreateFillBrush(const REGION_STYLE* style);

// --- the device-point buffer ---------------------------------------------------

// Makes the buffer with 16 bytes when it does not exist; FALSE when memory
// cannot be had.
BOOL AllocPointBuffer();
// Releases the buffer; its size becomes 0.
void FreePointBuffer();
// The buffer's size in bytes (0 before first use).
std::size_t GetPointBufferSize();
