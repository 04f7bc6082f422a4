#pragma once

// The framework's wait cursor for one scope: shown by the constructor,
// ended by the destructor.

#include "platform/ui/winapi/waitcursor.h"

class CWaitCursor {
public:
    CWaitCursor() { AfxDoWaitCursor(1); }
    ~CWaitCursor() { AfxDoWaitCursor(-1); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore() { AfxDoWaitCursor(0); }
};
