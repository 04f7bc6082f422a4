/*
 * Keeps one armed fault for the whole process and steps it on as calls pass. Each arming
 * overwrites the whole record, so the latest one holds and the count of passed calls starts again
 * from 0. FaultPoint counts every call, but lets only calls of the armed kind bring the fault
 * nearer. Disarming clears the countdown and leaves the count readable.
 */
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
    FaultCall counted = FaultCall::Any; // the calls that count towards `remaining`
    int error = EIO;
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

void SetFileWriteFailures(int count, int skip)
{
    if (count <= 0) {
        DisarmFaultPoint();
        return;
    }
    // With skip 2, remaining is 3: two writes bring it down to 1 and the third fails.
    State() = Armed{skip + 1, count, 0, FaultAction::Fail, {}, FaultCall::Write, ENOSPC};
}

void DisarmFaultPoint()
{
    State().remaining = 0;
}

int FaultPointsPassed()
{
    return State().passed;
}

bool FaultPoint(FaultCall call)
{
    Armed& armed = State();
    ++armed.passed;
    if (armed.counted != FaultCall::Any && call != armed.counted)
        return false;
    if (armed.remaining <= 0 || --armed.remaining > 0)
        return false;
    if (armed.meanwhile) {
        // The action may arm the seam again and so overwrite this record, so it runs from a local.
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
    errno = armed.error;
    return true;
}
