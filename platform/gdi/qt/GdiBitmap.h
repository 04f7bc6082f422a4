#pragma once

// A device bitmap. Its pixels are a 32-bit image (Format_RGB32) that memory
// device contexts draw into directly; a monochrome bitmap keeps only black
// and white pixels and remembers its depth, because blits between colour and
// monochrome follow GDI's colour rules. A bitmap can be selected into one
// device context at a time.

#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QImage>

class DeviceContext;

struct GdiBitmap : HGDIOBJ__ {
    GdiBitmap() : HGDIOBJ__(OBJ_BITMAP) {}

    bool IsMono() const { return m_bitsPixel == 1; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }

    QImage m_image;
    int m_bitsPixel = 32;
    DeviceContext* m_selectedIn = nullptr;
};
