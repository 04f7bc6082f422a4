/*
 * Runs a call later, from the event loop, through a zero timer.
 */
#include "platform/ui/winapi/deferredcalls.h"

#include <QTimer>

void DeferCall(std::function<void()> call)
{
    QTimer::singleShot(0, std::move(call));
}
