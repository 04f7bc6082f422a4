#pragma once

// The message that the window layer is handing to a window now, for the
// framework's Default(), which gives that message the platform's default
// handling.

#include "platform/ui/winapi/uitypes.h"

// The innermost message being handled (its window, number and parameters;
// no time or point); FALSE when no message is being handled.
BOOL GetCurrentMessage(MSG* pMsg);
