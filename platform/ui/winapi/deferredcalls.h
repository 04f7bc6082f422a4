#pragma once

// Work put off until the message loop is back: an object that must outlive
// the notification it is in (a menu or a dialog that tells its owner it has
// closed while Qt is still busy with it) deletes itself from here.

#include <functional>

// Runs the call once the events waiting now have been handled.
void DeferCall(std::function<void()> call);
