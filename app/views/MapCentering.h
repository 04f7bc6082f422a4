#pragma once

// Centring a map view on a rectangle of the map, which the search form asks
// of the active map view when it locates a point object. The map-list view
// implements it (CMapListView::CenterOnRect); a view without it is left
// where it is.

class MapCentering {
public:
    virtual ~MapCentering() = default;

    // Centres the view's window on the rectangle (map coordinates, minimum
    // before maximum) at the view's scale.
    virtual void CenterOnRect(double minX, double minY, double maxX, double maxY) = 0;
};
