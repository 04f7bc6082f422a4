/*
 * Runs the Qt events now waiting; without an application object it does nothing.
 */
#include "platform/ui/messagepump.h"

#include <QCoreApplication>
#include <QEventLoop>

void PumpWaitingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
