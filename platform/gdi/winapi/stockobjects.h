#pragma once

// The stock drawing objects of GetStockObject, made on first use and never
// deleted, and the 1x1 monochrome bitmap that a new memory DC holds.

#include "platform/gdi/winapi/wingdi.h"

struct GdiBitmap;

// NULL for an index that names no stock object.
HGDIOBJ StockGdiObject(int index);
GdiBitmap* StockBitmap();
