#pragma once

// The object of the edit control over a list-view label being edited
// (frameworkhooks.h): Enter and a lost focus end the edit, Escape cancels
// it, each told once to the list in the link, which is let go of first; it
// wants every key, Enter included, in a dialog too.
//
// Internal to platform/ui.

#include "platform/ui/winapi/frameworkhooks.h"

class CEdit;

CEdit* NewLabelEditor(LabelEditLink owner);
