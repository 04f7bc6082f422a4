#pragma once

// The program's bitmap resources: bitmap files registered under the ids and
// names the system loads them by (CBitmap::LoadBitmap). A resource is kept
// as its file bytes and becomes a new bitmap at each load.

#include "platform/gdi/winapi/wingdi.h"

#include <cstddef>
#include <functional>
#include <string>

void RegisterBitmapResource(UINT id, std::string bmpFile);
void RegisterBitmapResource(const char* name, std::string bmpFile);
// A new bitmap from the resource; NULL when it is missing or not a valid bitmap file.
HBITMAP LoadBitmapResource(UINT id);
HBITMAP LoadBitmapResource(const char* name);
// A new bitmap from the bytes of a bitmap file; NULL when they do not hold together.
HBITMAP CreateBitmapFromBmpFile(const void* data, std::size_t size);
// The bytes of a 24-bit bitmap file of the pixels that `colourAt` gives
// (x to the right, y downwards), for resources the program draws itself.
std::string MakeBitmapFile(int width, int height, const std::function<COLORREF(int, int)>& colourAt);
