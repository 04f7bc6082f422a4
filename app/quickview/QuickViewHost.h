#pragma once

// What a map document asks of the main frame about its quick-view bar: to
// show it when a map has opened, and to hide it once the last map has
// closed. The main frame implements it; a document finds it through the
// application's main window and does without it when the main window is
// something else (no main frame yet, the tests).

#include "platform/base/wintypes.h"

class CWnd;

class QuickViewHost {
public:
    virtual ~QuickViewHost() = default;

    // Shows or hides the quick-view bar (the frame may do it a little later).
    virtual void ShowQuickView(BOOL show) = 0;
    // With the flag FALSE and no map document left open: the bar loses its
    // target view and is hidden.
    virtual void HideQuickViewIfNoDocument(BOOL flag) = 0;
};

// The main window as a quick-view host; nullptr when it is none.
QuickViewHost* GetQuickViewHost();
