#pragma once

// The framework's objects of a device-context handle: the CDC that owns it
// (CDC::Attach) and the one CDC::FromHandle makes for a handle without an
// owner. When the DC goes away it calls `release`, set by the framework with
// the first of them, which clears the handles both objects hold and deletes
// the one FromHandle made.

#include "platform/base/wintypes.h"

class CDC;

struct DCWrappers {
    CDC* permanent = nullptr;
    CDC* temporary = nullptr;
    void (*release)(HDC hdc, DCWrappers& wrappers) = nullptr;
};

// The objects of a live DC; nullptr when the handle names none.
DCWrappers* LookupDCWrappers(HDC hdc);
