#pragma once

// Helpers for the tests of dialogs and controls: a parent window that
// records the notifications it gets, the Qt widget behind a control, and
// the user's input delivered to that widget.

#include "tests/platform/ui/WindowTestSupport.h"

#include <QPoint>
#include <QString>

#include <vector>

class QWidget;
struct NMHDR;

// One WM_COMMAND or WM_NOTIFY as the parent got it.
struct Notification {
    UINT message;
    UINT id;
    int code;
    HWND from;
    // For WM_NOTIFY of list views: the item and the states before and after.
    int item = -1;
    UINT oldState = 0;
    UINT newState = 0;
};

// A visible top-level window that keeps its controls' notifications.
class NotifiedParent : public RecordingWnd {
public:
    NotifiedParent();
    // The notifications with this code (all when code is kAnyCode), in order.
    static constexpr int kAnyCode = 0x7FFFFFFF;
    std::vector<Notification> Notifications(int code = kAnyCode) const;
    int Count(int code) const;
    std::vector<Notification> m_notifications;
    // The answer given to every WM_NOTIFY.
    LRESULT m_notifyAnswer = 0;
};

// The widget that shows a control (nullptr for a window that is no control).
QWidget* ControlWidget(HWND control);
// A mouse click (press and release) at a point of a widget.
void ClickWidget(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton);
void DoubleClickWidget(QWidget* widget, QPoint point);
// A key typed into the widget that has the focus inside `widget`.
void TypeKey(QWidget* widget, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void TypeText(QWidget* widget, const QString& text);
