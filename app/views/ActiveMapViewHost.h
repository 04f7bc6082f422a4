#pragma once

// What the search form, the favourites and the layer list ask of the main
// frame: the map view its quick-view bar targets (the active map view), and
// through it the map document they act on. The main frame implements it
// (its CMainFrame::GetActiveMapView becomes the override); the others find
// it through the application's main window and do without it when the main
// window is something else.

class CTovrinDoc;
class CView;

class ActiveMapViewHost {
public:
    virtual ~ActiveMapViewHost() = default;

    // The view that the quick-view bar targets; nullptr when none.
    virtual CView* GetActiveMapView() const = 0;
};

// The active map view of the main window; nullptr when there is none or the
// main window is no host.
CView* ActiveMapView();
// The document of the active map view when it is a map document; nullptr
// otherwise.
CTovrinDoc* ActiveMapDocument();
