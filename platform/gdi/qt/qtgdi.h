#pragma once

// Where device contexts meet Qt, for the other platform layers: the window
// framework makes its client and paint DCs on a window's pixel surface, and
// the printer layer makes printer DCs that draw through a QPainter on a
// QPrinter while a document is being printed.

#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QImage>
#include <QPainter>

// A DC that draws on `surface` (kept as 32-bit pixels; other formats are
// converted in place). The surface must outlive the DC and keep its size
// while the DC exists. Delete it with DeleteDC.
HDC CreateSurfaceDC(QImage* surface);

// A DC for a device with the given capabilities that draws nothing until a
// painter is attached (printers between StartDoc and EndDoc).
HDC CreateDeviceDC(const DeviceCaps& caps);
void AttachDcPainter(HDC hdc, QPainter* painter);
void SetDcCaps(HDC hdc, const DeviceCaps& caps);

// The pixels of a bitmap (Format_RGB32), or nullptr for a handle that is no bitmap.
const QImage* BitmapImage(HBITMAP bitmap);
// A colour bitmap holding a copy of `image`.
HBITMAP CreateBitmapFromImage(const QImage& image);

// How CreateDC and CreateIC make DCs for drivers other than "DISPLAY"; the
// printer layer installs it.
using PrinterDcFactory = HDC (*)(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* init, bool infoOnly);
void SetPrinterDcFactory(PrinterDcFactory factory);
PrinterDcFactory GetPrinterDcFactory();
