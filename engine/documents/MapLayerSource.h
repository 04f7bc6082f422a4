#pragma once

// What the edit view needs of the map it edits, beyond the object-store
// operations that the map answers for its current layer: the current layer
// index, the layer documents by index, the attribute table of a layer and
// the attribute rows of points. The map-list document implements it; the
// edit view finds it on its document at run time (a document that is a
// plain layer has none, and the view then treats that layer as the current
// one).
//
// The signatures are those the map-list document already has, so a map
// implements most of it by deriving from this class.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

class CEditLayerDoc;

class MapLayerSource {
public:
    virtual ~MapLayerSource() = default;

    // The index of the map's current layer; -1 for none.
    virtual short GetCurrentLayer() const = 0;
    virtual void SetCurrentLayer(short index) = 0;
    // The layer document at an index when it is a vector layer (topology
    // layers are too); nullptr for any other element and outside the array.
    virtual CEditLayerDoc* GetVectorLayer(int index) const = 0;
    // The number of elements of the layer array, vector layers or not.
    virtual int GetLayerCount() const = 0;
    // The attribute table named by a layer's entry; empty for none.
    virtual CString GetAttributeTableName(int layer) = 0;

    // The attribute row of a new point in the current layer's table (name,
    // address, telephone and fax, comment); FALSE when it cannot be added.
    virtual BOOL AddAttributeRecord(DWORD id, CString text1, CString text2, CString text3, CString text4) = 0;
    // Deletes a point's attribute row; FALSE when it cannot be deleted.
    virtual BOOL DeleteAttributeRecord(DWORD id) = 0;
    // Why no row can be added or deleted at all (the text names the
    // database and what is wrong with it); empty when rows can be.
    virtual CString AttributeRowsRefusal() { return CString(); }
    // After a point's row was added or deleted: the map window's search form
    // runs its search again. Nothing when the map has no search form.
    virtual void RefreshAttributeSearch() {}

    // The layers that the application document names from the map's ".ini":
    // the road graph (0: none) and the street layer (-1: none).
    virtual int GetTopologyLayerIndex() { return 0; }
    virtual int GetStreetLayerIndex() { return -1; }
    // TRUE for a road-graph layer: while it is current, the map window gives
    // clicks to the route tools, not to the edit tools.
    virtual BOOL IsRoadGraphLayer(int index) { return index > 0 && index == GetTopologyLayerIndex(); }
};
