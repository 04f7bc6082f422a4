/*
 * Lets a window reserve a border around its client area and paint it through a GDI callback; an
 * unknown handle gives FALSE.
 */
#include "platform/ui/nonclientarea.h"

#include "platform/gdi/qtgdi.h"
#include "platform/gdi/wingdi.h"
#include "platform/ui/windowhandle.h"
#include "platform/ui/windowsystem.h"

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
    w->m_ncPaint = [paint = std::move(paint)](QPainter& painter, const QRect& widget) {
        // The image starts uninitialized, so a callback that returns TRUE must have filled all of
        // it; on FALSE it is dropped.
        QImage pixels(widget.size(), QImage::Format_RGB32);
        HDC hdc = CreateSurfaceDC(&pixels);
        // The callback draws from (0, 0) whatever the widget's position, which is applied when the
        // image is copied.
        BOOL painted = paint(hdc, widget.width(), widget.height());
        ::DeleteDC(hdc);
        if (painted)
            painter.drawImage(widget.topLeft(), pixels);
    };
    return TRUE;
}
