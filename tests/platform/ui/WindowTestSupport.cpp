/*
 * Records the messages a window receives and feeds Qt input to the widget behind a window handle.
 * RecordingWnd stores a message first, then offers it to the m_answer hook, and falls back to CWnd
 * when the hook declines. The input helpers look the handle up, convert the point to widget
 * coordinates and send the event at once, while the waiting helpers run what is still queued.
 */
#include "tests/platform/ui/WindowTestSupport.h"

#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

LRESULT RecordingWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stored before the handling, so a message sent from inside a handler stands after the one
    // that caused it.
    m_messages.push_back({message, wParam, lParam});
    LRESULT result = 0;
    // The result counts just when the hook returns true; otherwise whatever it wrote there is
    // dropped.
    if (m_answer && m_answer(message, wParam, lParam, &result))
        return result;
    return CWnd::WindowProc(message, wParam, lParam);
}

std::vector<RecordedMessage> RecordingWnd::Of(UINT message) const
{
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : m_messages)
        if (m.message == message)
            out.push_back(m);
    return out;
}

std::vector<UINT> RecordingWnd::Sequence(std::initializer_list<UINT> messages) const
{
    std::vector<UINT> out;
    // Arrival order decides, not the order of the set: size, move, size stays so even if move is
    // named first. A number named twice in the set would come out twice.
    for (const RecordedMessage& m : m_messages)
        for (UINT wanted : messages)
            if (m.message == wanted)
                out.push_back(m.message);
    return out;
}

BOOL CreateTestWindow(CWnd& wnd, int clientWidth, int clientHeight, DWORD style, DWORD exStyle)
{
    // The size given is that of the window, which equals the client size for a borderless style
    // such as the default WS_POPUP.
    return wnd.CreateEx(exStyle, nullptr, "test", style | WS_VISIBLE, 40, 40, clientWidth, clientHeight, nullptr,
                        nullptr);
}

void SendMouseAtWidget(HWND hwnd, QEvent::Type type, QPoint widgetPoint, Qt::MouseButton button,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    HWND__* w = LookupWindow(hwnd);
    // With an unknown handle or no widget, no event is sent and no failure is reported.
    if (!w || !w->m_widget)
        return;
    QPointF local(widgetPoint);
    QPointF global(w->m_widget->mapToGlobal(widgetPoint));
    QMouseEvent event(type, local, global, button, buttons, modifiers);
    QCoreApplication::sendEvent(w->m_widget, &event);
}

void SendMouse(HWND hwnd, QEvent::Type type, POINT client, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    HWND__* w = LookupWindow(hwnd);
    if (!w || !w->m_widget)
        return;
    // The widget may also cover the non-client area, so the point goes by way of the screen. If
    // the client area began at (4, 24), client point (10, 10) would be widget point (14, 34).
    POINT screen = client;
    ::ClientToScreen(hwnd, &screen);
    SendMouseAtWidget(hwnd, type, w->m_widget->mapFromGlobal(QPoint(screen.x, screen.y)), button, buttons, modifiers);
}

void SendWheel(HWND hwnd, POINT client, int delta, Qt::KeyboardModifiers modifiers)
{
    HWND__* w = LookupWindow(hwnd);
    if (!w || !w->m_widget)
        return;
    POINT screen = client;
    ::ClientToScreen(hwnd, &screen);
    const QPoint global(screen.x, screen.y);
    // The turn is given as an angle, with an empty pixel delta; a delta of 120 is one notch away
    // from the user.
    QWheelEvent event(QPointF(w->m_widget->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w->m_widget, &event);
}

void SendKey(HWND hwnd, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    HWND__* w = LookupWindow(hwnd);
    if (!w || !w->m_widget)
        return;
    // Goes straight to this window's widget, whether or not Qt's focus is there.
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(w->m_widget, &event);
}

bool PressKeyAtQtFocus(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    auto receiver = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    };
    QWidget* focus = receiver();
    if (!focus)
        return false;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(focus, &press);
    // The press may close a window or move the focus, so the receiver is looked up afresh. If none
    // is left, the release is dropped and the result is still true.
    if (QWidget* now = receiver()) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(now, &release);
    }
    return true;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

COLORREF SurfacePixel(HWND hwnd, int x, int y)
{
    // Reads what has been painted so far; a caller that has just changed something must have the
    // window updated first.
    HDC dc = ::GetDC(hwnd);
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return c;
}
