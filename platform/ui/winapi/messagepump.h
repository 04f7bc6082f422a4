#pragma once

// Lets the window messages that wait now run, for long computations on the
// user-interface thread that must keep the program responsive between their
// steps (the framework's programs loop on PeekMessage, IsDialogMessage,
// TranslateMessage and DispatchMessage for this).
//
// Kept: every message already waiting is delivered as the message loop
// delivers it: input through PreTranslateMessage (so a modeless dialog's
// keyboard and its Cancel button work), posted messages, timers and paints.
// The call never waits for a message that has not come.
// Left out: idle-time processing (OnIdle), which runs only when the
// computation has returned to the message loop.

void PumpWaitingMessages();
