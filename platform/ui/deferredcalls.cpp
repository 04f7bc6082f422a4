/*
 * Queues a call for the calling thread's next event-loop pass.
 */
#include "platform/ui/deferredcalls.h"

#include <QTimer>

void DeferCall(std::function<void()> call)
{
    QTimer::singleShot(0, std::move(call));
}
