#pragma once

// The process-wide wait cursor. nCode 1 begins it, -1 ends it, 0 shows it
// again when the count is above 0 (after a message box changed the cursor).
// The application object can take the cursor over (CWinApp::DoWaitCursor);
// without one, or without a running GUI application, only the count changes,
// so documents without windows use it freely.

void AfxDoWaitCursor(int nCode);

// How many Begin calls are not yet ended.
int GetWaitCursorCount();

// The platform's own handling behind CWinApp::DoWaitCursor: keeps the count
// and shows or removes the hourglass over every window of the program.
void ApplyWaitCursor(int nCode);
