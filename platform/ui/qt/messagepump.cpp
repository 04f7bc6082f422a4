/*
 * Delivers the messages already queued, and does nothing while no application exists.
 */
#include "platform/ui/winapi/messagepump.h"

#include <QCoreApplication>
#include <QEventLoop>

void PumpWaitingMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
