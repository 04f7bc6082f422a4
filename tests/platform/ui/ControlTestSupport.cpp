/*
 * Turns the WM_COMMAND and WM_NOTIFY messages reaching a parent window into plain records, and
 * plays mouse and key input to the Qt widgets behind controls. The parent does its work in the
 * m_answer hook of RecordingWnd, which runs before the default handling. Input goes out with
 * sendEvent, so the notifications a control sends while handling an event are on record when the
 * helper returns.
 */
#include "tests/platform/ui/ControlTestSupport.h"

#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/winapi/commctrl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

NotifiedParent::NotifiedParent()
{
    m_answer = [this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (message == WM_COMMAND) {
            m_notifications.push_back(
                {WM_COMMAND, LOWORD(wParam), static_cast<int>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)});
            // Recording a command does not answer it: false lets RecordingWnd hand it on to CWnd,
            // so the message maps still run.
            return false;
        }
        if (message == WM_NOTIFY && lParam) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            Notification n{WM_NOTIFY, static_cast<UINT>(header->idFrom), static_cast<int>(header->code),
                           header->hwndFrom};
            int code = static_cast<int>(header->code);
            // The larger structure may be read just for codes that send one; for other codes
            // lParam may point to no more than an NMHDR, and the item stays -1.
            if (code == LVN_ITEMCHANGED || code == LVN_ITEMCHANGING || code == LVN_INSERTITEM ||
                code == LVN_DELETEITEM) {
                auto* nm = reinterpret_cast<NMLISTVIEW*>(lParam);
                n.item = nm->iItem;
                n.oldState = nm->uOldState;
                n.newState = nm->uNewState;
            } else if (code == NM_CLICK || code == NM_DBLCLK || code == NM_RCLICK) {
                n.item = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem;
            }
            // Stored before OnNotify runs, so notifications that a handler sets off come later in
            // the record. A handler's own result then wins over m_notifyAnswer.
            m_notifications.push_back(n);
            // A control that handles its own notification (reflection) answers it.
            LRESULT own = 0;
            *result = OnNotify(wParam, lParam, &own) ? own : m_notifyAnswer;
            return true;
        }
        return false;
    };
}

std::vector<Notification> NotifiedParent::Notifications(int code) const
{
    std::vector<Notification> out;
    for (const Notification& n : m_notifications)
        if (code == kAnyCode || n.code == code)
            out.push_back(n);
    return out;
}

int NotifiedParent::Count(int code) const
{
    return static_cast<int>(Notifications(code).size());
}

QWidget* ControlWidget(HWND control)
{
    ControlWindow* c = ControlWindow::Of(control);
    return c ? c->Widget() : nullptr;
}

void ClickWidget(QWidget* widget, QPoint point, Qt::MouseButton button)
{
    QPointF local(point);
    QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    // Qt's button state is the one after the event, so the release names the button but reports
    // none as held.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void DoubleClickWidget(QWidget* widget, QPoint point)
{
    // The full sequence is press, release, double-click, release; the first pair gives the control
    // its ordinary click.
    ClickWidget(widget, point);
    QPointF local(point);
    QPointF global(widget->mapToGlobal(point));
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &twice);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

void TypeKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = widget;
    if (QWidget* focus = widget->focusWidget())
        target = focus;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    // The release goes to the widget picked before the press, even if the key moved the focus.
    // That widget must therefore outlive the handling of the press.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // For b the upper-case B is one past A, giving Key_A + 1; for 7 the result is Key_0 + 7.
        int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : 0;
        // An accented letter passes isLetter but would get a number beyond Key_Z, so characters
        // outside A to Z and the digits are sent as Key_unknown with their text.
        if (!(c.toUpper() >= 'A' && c.toUpper() <= 'Z') && !c.isDigit())
            key = Qt::Key_unknown;
        TypeKey(widget, key, QString(c));
    }
}
