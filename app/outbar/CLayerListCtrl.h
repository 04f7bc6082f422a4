#pragma once

// The check-box list of the search bar's "Layer list": one row per attribute
// table of the map, row i standing for linked layer i of the map document
// (the database lists its tables in the document's order). When a database
// holds a table that no layer names, that order no longer lines up; a row
// then stands for the layer that names its table, so that no row acts on
// another table's layer.
// Choosing a row runs the search form's search on that table and, when the
// row is ticked, makes its layer the map's current layer; ticking or
// unticking a row shows or hides its layer at once.
//
// The list reacts only once the outlook bar has filled it (the enabled
// flag), so that filling it changes nothing on the map, and only while it
// stands in the search bar (its grandparent the bar's splitter, whose lower
// pane is the search form). The map acted on is the active map view's.

#include "platform/ui/framework/CListCtrl.h"

class CTovrinDoc;

class CLayerListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CLayerListCtrl)
public:
    CLayerListCtrl() = default;

    // The layer of the document that a row stands for: linked layer `row`
    // when it names the row's table, else the first linked layer that does;
    // -1 when no layer names the table or there is no such row.
    int GetRowLayer(int row, CTovrinDoc* pDoc) const;
    // Once the map's current layer is another than the list last showed (a
    // route tool made the road graph current, or gave the layer back), the
    // row of that layer becomes the chosen one, or no row when no row stands
    // for it; nothing is searched and the map is not changed. A row the user
    // chose stays chosen while the current layer stays.
    void FollowCurrentLayer(CTovrinDoc* pDoc);

    // 1 once the list has been filled.
    int m_bEnabled = 0;

protected:
    // Always answers 0.
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // The current layer the list showed last.
    short m_nShownLayer = -1;
};
