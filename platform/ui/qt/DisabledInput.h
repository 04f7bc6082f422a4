#pragma once

// Input to disabled windows, refused as on Windows: a disabled window and
// every child window inside it get no mouse or keyboard input, while each is
// drawn in its own state. Qt's own disabled state would grey a widget with
// all its children (a modal dialog's owner with its every pane), so only the
// standard controls take it, for their look; for every other window the
// input is held back here.
//
// Internal to platform/ui.

struct HWND__;
class QWidget;

namespace disabledinput {

// Starts holding input back from disabled windows (once; later calls do nothing).
void Watch();
// Whether the window, or a window it is a child of, is disabled.
bool RefusesInput(const HWND__* w);
// The window whose widget holds this widget, within its top-level window;
// nullptr for a widget that is no window's (a Qt dialog or menu of its own).
HWND__* WindowOf(const QWidget* widget);

} // namespace disabledinput
