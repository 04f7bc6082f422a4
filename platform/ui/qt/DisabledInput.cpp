/*
 * Holds back mouse, keyboard, touch and tablet events from disabled windows through one event
 * filter on the application. Watch installs it; for an input event sent to a widget, the filter
 * finds the window with WindowOf and drops the event when RefusesInput finds WS_DISABLED on that
 * window or on one it is a child of.
 */
#include "platform/ui/qt/DisabledInput.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/winapi/uitypes.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

class Filter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsInput(event->type()) || !watched->isWidgetType())
            return false;
        return disabledinput::RefusesInput(disabledinput::WindowOf(static_cast<QWidget*>(watched)));
    }
};

} // namespace

namespace disabledinput {

void Watch()
{
    static Filter* filter = nullptr;
    // Before the application object exists nothing is installed and filter stays null, so a later
    // call can still install it.
    if (filter || !QApplication::instance())
        return;
    filter = new Filter(QApplication::instance());
    QApplication::instance()->installEventFilter(filter);
}

bool RefusesInput(const HWND__* w)
{
    // The climb ends at the first window without WS_CHILD, so the state of that window's own
    // m_hParent has no effect. A null window refuses nothing.
    for (; w; w = (w->m_style & WS_CHILD) ? LookupWindow(w->m_hParent) : nullptr)
        if (w->m_style & WS_DISABLED)
            return true;
    return false;
}

HWND__* WindowOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* window = dynamic_cast<const WindowWidget*>(widget))
            return window->Window();
        if (widget->isWindow())
            return nullptr;
    }
    return nullptr;
}

} // namespace disabledinput
