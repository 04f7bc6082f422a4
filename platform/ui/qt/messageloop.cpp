#include "platform/ui/winapi/messageloop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMouseEvent>

#include <memory>

namespace {
std::unique_ptr<QApplication> g_started;

// Starts set, so that the commands' states are brought up to date once the
// loop first waits.
bool g_idleDue = true;

bool InputForIdle(QEvent* e)
{
    static QPoint lastMouse(-1000000, -1000000);
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove: {
        // Every window a move passes through sees it: only a new place counts.
        const QPoint at = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
        if (at == lastMouse)
            return false;
        lastMouse = at;
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
        return true;
    // What the window system does to the program's windows (the user moves,
    // sizes, closes one or brings another forward); the program's own calls
    // that do the same run while it handles some other message.
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowStateChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
        return e->spontaneous();
    default:
        return false;
    }
}

class InputWatch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (!g_idleDue && InputForIdle(e))
            g_idleDue = true;
        return false;
    }
};

} // namespace

struct IdleWork::Hooks {
    InputWatch watch;
    QMetaObject::Connection waiting;
};

IdleWork::IdleWork(std::function<void()> onIdle)
{
    QCoreApplication* qt = QCoreApplication::instance();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!qt || !dispatcher)
        return;
    m_hooks = std::make_unique<Hooks>();
    qt->installEventFilter(&m_hooks->watch);
    m_hooks->waiting =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qt, [onIdle = std::move(onIdle)] {
            if (!g_idleDue)
                return;
            // Cleared first: what the idle work posts makes it due again.
            g_idleDue = false;
            onIdle();
        });
}

IdleWork::~IdleWork()
{
    if (!m_hooks)
        return;
    QObject::disconnect(m_hooks->waiting);
    if (QCoreApplication* qt = QCoreApplication::instance())
        qt->removeEventFilter(&m_hooks->watch);
}

void NoteMessageForIdle()
{
    g_idleDue = true;
}

WindowSystemScope::WindowSystemScope(int& argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    g_started = std::make_unique<QApplication>(argc, argv);
    m_started = true;
}

WindowSystemScope::~WindowSystemScope()
{
    if (m_started)
        g_started.reset();
}

void RunMessageLoop(const std::function<void()>& onIdle)
{
    if (!QCoreApplication::instance())
        return;
    IdleWork idle(onIdle);
    QCoreApplication::exec();
}
