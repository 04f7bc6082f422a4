#pragma once

// What a route data build tells its progress display and asks of it. The
// builds run on the user-interface thread; every call may process pending
// window messages, which is how the user reaches Cancel. The program's
// display is the progress dialog (routefile.cpp); tests give their own.

#include "platform/base/wintypes.h"

class RouteBuildProgress {
public:
    virtual ~RouteBuildProgress() = default;

    // Shows the display; FALSE when it cannot be shown (the build then does
    // not start).
    virtual BOOL Begin() = 0;
    virtual void SetStatusText(const char* text) = 0;
    virtual void SetProgressRange(int lower, int upper) = 0;
    virtual void SetProgressPos(int position) = 0;
    // TRUE once for each press of Cancel since the last call.
    virtual BOOL IsCancelRequested() = 0;
    // Closes the display; called on every way out of a build that began it.
    virtual void End() = 0;
};
