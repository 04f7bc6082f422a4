#pragma once

// The check-box list of the search bar's "Layer list": one row per attribute
// table of the map, row i standing for linked layer i of the map document.
// Choosing a row runs the search form's search on that table and, when the
// row is ticked, makes its layer the map's current layer; ticking or
// unticking a row shows or hides its layer at once.
//
// The list reacts only once the outlook bar has filled it (the enabled
// flag), so that filling it changes nothing on the map, and only while it
// stands in the search bar (its grandparent the bar's splitter, whose lower
// pane is the search form). The map acted on is the active map view's.

#include "platform/ui/CListCtrl.h"

class CLayerListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CLayerListCtrl)
public:
    CLayerListCtrl() = default;

    // 1 once the list has been filled.
    int m_bEnabled = 0;

protected:
    // Always answers 0.
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
