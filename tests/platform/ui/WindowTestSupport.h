#pragma once

// Helpers for the window tests: a window that records its messages, Qt input
// delivered to a window's widget at a client point, and waiting on Qt's
// event loop for something to happen.

#include "platform/ui/framework/CWnd.h"

#include <QEvent>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

struct RecordedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A top-level or child window that keeps every message it gets (before
// handling it as a plain window does) and can answer some itself.
class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The messages of one kind, in order.
    std::vector<RecordedMessage> Of(UINT message) const;
    // The message numbers, in order, from the set asked for.
    std::vector<UINT> Sequence(std::initializer_list<UINT> messages) const;
    void Clear() { m_messages.clear(); }

    // Answers a message instead of the default handling when set.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)> m_answer;
    std::vector<RecordedMessage> m_messages;
};

// Makes a visible top-level window of the given client size (plus styles).
BOOL CreateTestWindow(CWnd& wnd, int clientWidth, int clientHeight, DWORD style = WS_POPUP, DWORD exStyle = 0);

// Qt mouse input at a point of the window's client area.
void SendMouse(HWND hwnd, QEvent::Type type, POINT client, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The same at a point of the window's widget (client and non-client area).
void SendMouseAtWidget(HWND hwnd, QEvent::Type type, QPoint widgetPoint, Qt::MouseButton button,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A turn of the wheel (delta in eighths of a degree, 120 a notch) with the
// pointer at a point of the window's client area.
void SendWheel(HWND hwnd, POINT client, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key press or release for the window that has the focus.
void SendKey(HWND hwnd, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = QString());

// A key pressed and released where Qt delivers keys: to the widget that has
// Qt's focus, or without one to the active window. FALSE when there is
// neither.
bool PressKeyAtQtFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString());

// Runs Qt's event loop until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 2000);
// Runs the events that are due now.
void ProcessEvents();

// A pixel of the window's surface, read through a client DC.
COLORREF SurfacePixel(HWND hwnd, int x, int y);
