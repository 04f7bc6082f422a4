#pragma once

// What a map view asks of the main frame beyond the quick-view bar's
// showing and hiding (QuickViewHost) and the active map view
// (ActiveMapViewHost): the quick-view bar itself, making a view the one it
// shows, and the text of the standard toolbar's "Select Method" button,
// which names the route method chosen in the main frame. The main frame implements it; a view finds it through the
// application's main window and does without it when the main window is
// something else (no main frame yet, the tests).

#include "platform/base/CString.h"

class CView;
class QuickViewPanel;

class MapViewHost {
public:
    virtual ~MapViewHost() = default;

    // The frame's quick-view bar; nullptr when it has none.
    virtual QuickViewPanel* GetQuickViewPanel() = 0;
    // Makes a view (or none) the one the quick-view bar shows.
    virtual void SetQuickViewTarget(CView* pView) = 0;
    // The text of the button of command 32896 in the standard toolbar; empty
    // when there is none.
    virtual CString GetMethodButtonText() const = 0;
};

// The main window as a map view host; nullptr when it is none.
MapViewHost* GetMapViewHost();
