/*
 * Passes Qt's events for one window on to windowsystem and draws the window's stored surface on
 * the screen. The handlers check m_window first, because Detach clears it while the widget still
 * lives and Qt may go on sending events. Painting goes from the surface outwards: border, scroll
 * bars, then the caret on top.
 */
#include "platform/ui/qt/WindowWidget.h"

#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

WindowWidget::WindowWidget(HWND__* window, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_window(window)
{
    // Without tracking, Qt would report moves just while a button is down.
    setMouseTracking(true);
    // The window system moves the focus itself (SetFocus); Qt must not take
    // it away with clicks or the tab key.
    setFocusPolicy(Qt::NoFocus);
    // paintEvent covers the widget itself, so Qt need not erase it first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

WindowWidget::~WindowWidget() = default;

void WindowWidget::paintEvent(QPaintEvent* event)
{
    HWND__* w = m_window;
    if (!w)
        return;
    windowsystem::PaintNow(w);
    // PaintNow can run the window's own code, which may destroy the window; w must not be used
    // until both checks have passed.
    if (m_window != w || !LookupWindow(w))
        return;

    QPainter painter(this);
    QRect client = windowsystem::ClientRectInWidget(w);
    painter.setClipRegion(event->region());
    // Save and restore keep the callback's pen, clip and other settings from leaking into the
    // drawing below.
    if (w->m_ncPaint) {
        painter.save();
        w->m_ncPaint(painter, rect());
        painter.restore();
    }
    if (!w->m_surface.isNull())
        painter.drawImage(client.topLeft(), w->m_surface);

    int border = windowsystem::BorderWidth(w);
    if (border > 0) {
        // Clipping to the outer ring keeps the fills off the picture just drawn. A border of 1 is
        // black; a border of 2 has a light grey outer line and a dark grey inner one.
        painter.setClipRegion(QRegion(rect()) - QRegion(rect().adjusted(border, border, -border, -border)));
        painter.fillRect(rect(), border > 1 ? QColor(160, 160, 160) : Qt::black);
        if (border > 1)
            painter.fillRect(rect().adjusted(1, 1, -1, -1), QColor(64, 64, 64));
        painter.setClipRegion(event->region());
    }
    // Scroll bars are drawn before the clip narrows to the client area, which then confines the
    // caret.
    scrollbarinput::Paint(w, painter);
    painter.setClipRect(client);
    caretdrawing::Paint(w, painter);
}

void WindowWidget::resizeEvent(QResizeEvent*)
{
    if (m_window)
        windowsystem::SyncClientArea(m_window);
}

void WindowWidget::moveEvent(QMoveEvent*)
{
    if (m_window)
        windowsystem::SyncPosition(m_window);
}

void WindowWidget::changeEvent(QEvent* event)
{
    if (m_window && event->type() == QEvent::WindowStateChange)
        windowsystem::SyncClientArea(m_window);
    QWidget::changeEvent(event);
}

// QWidget's own handler is not called here or in the other mouse and key handlers, as it would
// ignore the event and let it travel on to the parent widget.
void WindowWidget::mousePressEvent(QMouseEvent* event)
{
    if (m_window)
        windowsystem::MouseInput(m_window, event, windowsystem::MouseAction::press);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_window)
        windowsystem::MouseInput(m_window, event, windowsystem::MouseAction::release);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_window)
        windowsystem::MouseInput(m_window, event, windowsystem::MouseAction::doubleClick);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (m_window)
        windowsystem::MouseInput(m_window, event, windowsystem::MouseAction::move);
}

void WindowWidget::wheelEvent(QWheelEvent* event)
{
    if (m_window)
        windowsystem::WheelInput(m_window, event);
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_window)
        windowsystem::KeyInput(m_window, event, true);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (m_window)
        windowsystem::KeyInput(m_window, event, false);
}

void WindowWidget::focusInEvent(QFocusEvent* event)
{
    if (m_window)
        windowsystem::FocusArrived(m_window);
    QWidget::focusInEvent(event);
}

void WindowWidget::enterEvent(QEnterEvent*)
{
    if (m_window)
        windowsystem::PointerOver(m_window);
}

void WindowWidget::leaveEvent(QEvent*)
{
    if (m_window)
        windowsystem::PointerLeft(m_window);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // The window decides: WM_CLOSE destroys it, or not (a document that the
    // user keeps open). Qt never closes it on its own.
    event->ignore();
    // A disabled window (the owner of a modal dialog) does not close.
    if (m_window && !(m_window->m_style & WS_DISABLED))
        ::SendMessage(m_window, WM_CLOSE);
}

// Refusing the move makes Qt deliver Tab to keyPressEvent like any other key.
bool WindowWidget::focusNextPrevChild(bool)
{
    return false;
}
