#pragma once

// What the main frame asks of a map window about the layer list of its
// search bar: the layer of the row chosen there, when Edit Point makes that
// layer the map's current layer. The map window's frame implements it; the main
// frame finds it through the map view's frame and does without it when
// the frame is something else.

class CView;

class LayerListHost {
public:
    virtual ~LayerListHost() = default;

    // The layer of the first selected row of the layer list; -1 when no row
    // is selected or the row's table names no layer of the map.
    virtual int GetFirstSelectedLayer() = 0;
};

// The frame of the view as a layer-list host; nullptr when it is none.
LayerListHost* GetLayerListHost(CView* pView);
