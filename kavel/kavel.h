#pragma once

// The line-style library Kavel (libkavel.so): the style-library file and its
// one in-memory copy, a process-wide table of pens, and clipped plain and
// patterned drawing of lines and polylines on a device context.
//
// Every export has C linkage and works on one process-wide state without
// locks; call it from one thread. A pen style of 0 to 4 is a platform pen
// style; -(i+1) names style i of the loaded library; any other value draws a
// plain solid line.

#include "platform/base/wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// The first 256 bytes of a style-library file, followed by exactly
// dwStyleCount STYLE_RECORDs (bytes after the last record are ignored).
//
// OFFSET SIZE DESCRIPTION
//      0    1 version: 3 (any other value is a file of another version)
//      1    4 style count, not aligned
//      5  251 reserved: kept and written back, not interpreted
struct STYLE_LIB_HEADER {
    BYTE bVersion;
    DWORD dwStyleCount;
    BYTE reserved[251];
};
static_assert(sizeof(STYLE_LIB_HEADER) == 256);
static_assert(offsetof(STYLE_LIB_HEADER, dwStyleCount) == 1);

inline constexpr BYTE STYLE_LIB_VERSION = 3;

// Element kinds of a style pattern.
inline constexpr BYTE STYLE_SEGMENT = 1;   // straight segment from point 0 to point 1
inline constexpr BYTE STYLE_POLYLINE = 2;  // open polyline through points 0 to n-1
inline constexpr BYTE STYLE_POLYGON = 3;   // filled polygon through points 0 to n-1
inline constexpr BYTE STYLE_DOT = 4;       // dot at point 0
inline constexpr BYTE STYLE_CIRCLE = 5;    // circle outline centred on point 0, radius x[n]
inline constexpr BYTE STYLE_DISC = 6;      // filled disc centred on point 0, radius x[n]

inline constexpr int STYLE_MAX_POINTS = 6;
inline constexpr int STYLE_MAX_ELEMENTS = 14;

// One drawing element of a pattern, in pattern units: x along the line from
// the start of a repetition, y across it.
//
// OFFSET SIZE DESCRIPTION
//      0    1 kind (STYLE_SEGMENT ... STYLE_DISC; other values draw nothing)
//      1    1 attribute: carried along, no effect on drawing
//      2    1 reserved
//      3    1 point count n: 1 to 6 (2 for a segment, 1 for a dot, circle or disc)
//      4    6 x of points 0 to 5 (signed); a circle's or disc's radius is x[n]
//     10    6 y of points 0 to 5 (signed)
struct STYLE_ELEMENT {
    BYTE bKind;
    BYTE bAttribute;
    BYTE bReserved;
    BYTE bCount;
    signed char x[STYLE_MAX_POINTS];
    signed char y[STYLE_MAX_POINTS];
};
static_assert(sizeof(STYLE_ELEMENT) == 16);
static_assert(offsetof(STYLE_ELEMENT, x) == 4);
static_assert(offsetof(STYLE_ELEMENT, y) == 10);

// One style of the library; style i of the file is pen style -(i+1).
//
// OFFSET SIZE DESCRIPTION
//      0    8 reserved
//      8    2 element count in use, 0 to 14
//     10    2 reserved
//     12    2 period: length of one repetition in pattern units
//     14  224 14 STYLE_ELEMENTs
//    238    1 ends-only flag: nonzero draws the line solid and marks only its two ends
//    239   17 reserved
struct STYLE_RECORD {
    BYTE reserved0[8];
    SHORT nElementCount;
    BYTE reserved1[2];
    WORD wPeriod;
    STYLE_ELEMENT elements[STYLE_MAX_ELEMENTS];
    BYTE bEndsOnly;
    BYTE reserved2[17];
};
static_assert(sizeof(STYLE_RECORD) == 256);
static_assert(offsetof(STYLE_RECORD, nElementCount) == 8);
static_assert(offsetof(STYLE_RECORD, wPeriod) == 12);
static_assert(offsetof(STYLE_RECORD, elements) == 14);
static_assert(offsetof(STYLE_RECORD, bEndsOnly) == 238);

#pragma pack(pop)

#define KAVEL_EXPORT extern "C" __attribute__((visibility("default")))

// Style library. Results of QLLoadStyleLib: 0 loaded; -1 the file is of
// another version (library unchanged); -2 out of memory; -6 the file cannot
// be opened or read. QLSaveStyleLib: 0 written; -1 the header is of another
// version (only the header was written); -6 the file cannot be written.
KAVEL_EXPORT int QLLoadStyleLib(const char* path);
KAVEL_EXPORT int QLSaveStyleLib(const char* path);
KAVEL_EXPORT int QLGetNumUseStyles();
// The library becomes a copy of the caller's count records; returns 1.
KAVEL_EXPORT int QLSetStyleLib(const STYLE_RECORD* records, int count);
// *records receives a fresh copy of the library (after the array it pointed
// to, one that this export returned earlier, is released), *count the style
// count; returns 1.
KAVEL_EXPORT int QLGetStyleLib(STYLE_RECORD** records, int* count);
// Releases the records; the library is empty afterwards. Returns 1.
KAVEL_EXPORT int QLFreeStyleLib();

// Pens and drawing.
KAVEL_EXPORT HPEN QLCreatePen(int style, int width, COLORREF colour, float scale);
KAVEL_EXPORT HGDIOBJ QLSelectObject(HDC hdc, HGDIOBJ object);
KAVEL_EXPORT BOOL QLDeleteObject(HGDIOBJ object);
KAVEL_EXPORT int QLMoveTo(HDC hdc, int x, int y);
KAVEL_EXPORT int QLLineTo(HDC hdc, int x, int y);
KAVEL_EXPORT int QLPolyline(HDC hdc, const POINT* points, int count);
KAVEL_EXPORT int QLRectangle(HDC hdc, int left, int top, int right, int bottom);
KAVEL_EXPORT int QLCircle(HDC hdc, int x, int y, int radius);
KAVEL_EXPORT int QLEllipse(HDC hdc, int left, int top, int right, int bottom);

#undef KAVEL_EXPORT
