/*
 * Connects GDI handles with Qt images and painters, and holds the factory pointer for printer DCs.
 * Setters given a handle that is not a device context do nothing.
 */
#include "platform/gdi/qt/qtgdi.h"

#include "platform/gdi/qt/GdiBitmap.h"

namespace {

PrinterDcFactory g_printerFactory = nullptr;

}  // namespace

HDC CreateSurfaceDC(QImage* surface)
{
    auto* dc = new DeviceContext(DeviceContext::Kind::Surface);
    dc->BindSurface(surface);
    return dc;
}

HDC CreateDeviceDC(const DeviceCaps& caps)
{
    auto* dc = new DeviceContext(DeviceContext::Kind::Device);
    dc->SetCaps(caps);
    return dc;
}

void AttachDcPainter(HDC hdc, QPainter* painter)
{
    if (DeviceContext* dc = DeviceContext::From(hdc))
        dc->AttachPainter(painter);
}

void SetDcCaps(HDC hdc, const DeviceCaps& caps)
{
    if (DeviceContext* dc = DeviceContext::From(hdc))
        dc->SetCaps(caps);
}

// The pointer leads into the bitmap object itself, so it must not be used after the bitmap is
// deleted.
const QImage* BitmapImage(HBITMAP bitmap)
{
    auto* b = static_cast<GdiBitmap*>(LookupGdiObject(bitmap, OBJ_BITMAP));
    return b ? &b->m_image : nullptr;
}

HBITMAP CreateBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    // Converted first, so a failed conversion returns before a bitmap object is allocated.
    QImage img = image.convertToFormat(QImage::Format_RGB32);
    if (img.isNull())
        return nullptr;
    auto* b = new GdiBitmap;
    b->m_image = std::move(img);
    return b;
}

void SetPrinterDcFactory(PrinterDcFactory factory) { g_printerFactory = factory; }

PrinterDcFactory GetPrinterDcFactory() { return g_printerFactory; }
