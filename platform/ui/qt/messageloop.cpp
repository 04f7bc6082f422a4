#include "platform/ui/winapi/messageloop.h"

#include <QAbstractEventDispatcher>
#include <QApplication>

#include <memory>

namespace {
std::unique_ptr<QApplication> g_started;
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
    QCoreApplication* qt = QCoreApplication::instance();
    if (!qt)
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QMetaObject::Connection idle;
    if (dispatcher)
        idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qt, onIdle);
    QCoreApplication::exec();
    QObject::disconnect(idle);
}
