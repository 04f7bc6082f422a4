#pragma once

// Bitmap files of symbols and fill patterns: loading one as a packed DIB in
// movable memory (for pattern brushes), writing the two colours of a
// two-colour table, and drawing one stretched onto a square of the device.
//
// Every file is input: a file that does not start with "BM", that is shorter
// than its headers, or whose DIB does not hold together within the file's
// bytes is treated as missing, and nothing is read past the bytes the file
// really has.

#include "platform/base/wintypes.h"
#include "platform/gdi/winapi/wingdi.h"

class CDC;
class CFile;

// DrawDib modes: where (x, y) puts the square.
inline constexpr int DIB_MODE_CENTRE = 0;  // its centre
inline constexpr int DIB_MODE_TOPLEFT = 1; // its top-left corner

// The file without its 14-byte file header (a packed DIB) in new movable,
// zero-filled memory that the caller frees; 0 when the file cannot be read,
// does not start with "BM" or memory cannot be had.
HGLOBAL LoadDibFile(const char* path);

// Entries 0 and 1 of a colour table: red, green and blue of each COLORREF
// into the entry's red, green and blue bytes.
void SetDibTwoColours(RGBQUAD* table, COLORREF colour0, COLORREF colour1);

// The whole image of a bitmap file stretched into a size x size square at
// (x, y) (DIB_MODE_CENTRE or DIB_MODE_TOPLEFT), copied with SRCCOPY. 1 when
// it was drawn; 0 when the file cannot be opened or read, does not start
// with "BM", its header's file size differs from its length, or its DIB does
// not hold together.
int DrawDibFile(CDC* dc, int x, int y, int size, const char* path, int mode);
// The same for a file already open; it is read from its start.
int DrawDib(CDC* dc, int x, int y, int size, CFile* file, int mode);

// A device-dependent bitmap of the file as DrawDib reads it, which the
// caller deletes; NULL when DrawDib would draw nothing.
HBITMAP LoadDibBitmap(const char* path, CDC* dc);
