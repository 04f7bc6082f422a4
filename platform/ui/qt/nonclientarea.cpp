/*
 * Gives a window its own non-client insets and a callback that paints that area; both calls return
 * FALSE for a handle that is not found.
 */
#include "platform/ui/winapi/nonclientarea.h"

#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QImage>
#include <QPainter>

BOOL SetWindowNonClientInsets(HWND hWnd, const RECT& insets)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    windowsystem::SetNonClientInsets(w, insets);
    return TRUE;
}

BOOL SetWindowNonClientPaint(HWND hWnd, NonClientPaintProc paint)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // The callback draws into an off-screen image, which reaches the window only when the callback
    // returns non-zero.
    w->m_ncPaint = [paint = std::move(paint)](QPainter& painter, const QRect& widget) {
        QImage pixels(widget.size(), QImage::Format_RGB32);
        HDC hdc = CreateSurfaceDC(&pixels);
        BOOL painted = paint(hdc, widget.width(), widget.height());
        ::DeleteDC(hdc);
        if (painted)
            painter.drawImage(widget.topLeft(), pixels);
    };
    return TRUE;
}
