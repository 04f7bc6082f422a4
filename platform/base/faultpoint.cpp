#include "platform/base/faultpoint.h"

#include <cerrno>
#include <csignal>

namespace {

struct Armed {
    int remaining = 0; // 0: not armed
    int failing = 0;   // calls still to fail once reached
    int passed = 0;
    FaultAction action = FaultAction::Fail;
    std::function<void()> meanwhile;
};

Armed& State()
{
    static Armed armed;
    return armed;
}

} // namespace

void ArmFaultPoint(int n, FaultAction action, int calls)
{
    State() = Armed{n, calls, 0, action};
}

void ArmFaultPoint(int n, std::function<void()> meanwhile)
{
    State() = Armed{n, 0, 0, FaultAction::Fail, std::move(meanwhile)};
}

void DisarmFaultPoint()
{
    State().remaining = 0;
}

int FaultPointsPassed()
{
    return State().passed;
}

bool FaultPoint()
{
    Armed& armed = State();
    ++armed.passed;
    if (armed.remaining <= 0 || --armed.remaining > 0)
        return false;
    if (armed.meanwhile) {
        const std::function<void()> meanwhile = std::move(armed.meanwhile);
        armed.meanwhile = nullptr;
        const int error = errno;
        meanwhile();
        errno = error;
        return false;
    }
    if (armed.action == FaultAction::Kill)
        std::raise(SIGKILL);
    if (--armed.failing > 0)
        armed.remaining = 1; // the next call fails too
    errno = EIO;
    return true;
}
