#pragma once

// The document of every map window: map 0 of a map-list file, with what the
// program keeps beside the map itself.
//
// - The map's companion ".ini" names which layer holds the road graph
//   ([TopoView] Topo: the family word of a topology layer's graph header)
//   and which is the street layer ([RoadView] Road: the family word of a
//   layer header). Index 0 stands for no road graph, so a road graph in
//   layer 0 is never used; the street layer may be any layer, or none.
// - The configuration values of the map, which the search bar fills from
//   the map's ".cfg" and writes back when the map window closes, and which
//   the configuration dialog (command 32777) edits.
// - The layers whose entries name an attribute table, with those names, in
//   one order: by table name without regard to case. Row i of the search
//   bar's layer list stands for linked layer i.
// - The layers drawn in the quick-view overview: every layer.
//
// Opening posts ID_REFRESH_SEARCH_PANES to the map window so that its search
// bar finishes the opening once the window is up, and shows the main
// frame's quick-view bar; closing ends the map's transaction as the map
// list does and hides the bar when it was the last map.
//
// The layer indexes are kept as bytes: layers past index 255 take part in
// none of these lists.

#include "app/map/CTopoMapListDoc.h"
#include "app/print/MapPageSetup.h"

#include "platform/base/CByteArray.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"

class CTovrinDoc : public CTopoMapListDoc {
    DECLARE_DYNCREATE(CTovrinDoc)
public:
    CTovrinDoc() = default;
    ~CTovrinDoc() override = default;

    // ---- configuration of the map (".cfg", kept by the search bar) ----------
    int m_nAutoSearch = 1;
    int m_nSearchType = 1;
    CString m_strMediaDirectory;
    int m_nInterfaceType = 0;
    // Index 0-13 of the display units (unit code = index + 2).
    int m_nUnitType = 0;
    // The page setup chosen for the map, kept in the same file.
    MapPageSetup m_pageSetup;

    // ---- layers named by the ".ini" -------------------------------------------
    // The layer holding the road graph; 0 for none.
    BYTE GetTopoLayer() const { return m_nTopoLayer; }
    // The street layer; -1 when the ".ini" names none.
    int GetStreetLayer() const { return m_bHasStreetLayer ? m_nStreetLayer : -1; }

    // What the edit view asks of its map: the same two layers.
    int GetTopologyLayerIndex() override { return GetTopoLayer(); }
    int GetStreetLayerIndex() override { return GetStreetLayer(); }

    // ---- layers with attribute tables, sorted by table name -------------------
    const CByteArray& GetLinkedLayers() const { return m_linkedLayers; }
    const CStringArray& GetLinkedTableNames() const { return m_linkedTableNames; }

    // ---- the quick-view overview --------------------------------------------------
    const CByteArray& GetQuickViewLayers() const { return m_quickViewLayers; }
    BOOL IsQuickViewLayer(int layer) const;

    // ---- framework operations -------------------------------------------------------
    // FALSE: File New and a start without a file open no map.
    BOOL OnNewDocument() override;
    // Opens map 0 of the file; FALSE, before anything else happens, when it
    // does not open (the failure has been reported).
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    // Nothing: the map-list file is read and written by the map list itself.
    void Serialize(CArchive& ar) override;

protected:
    // Command 32777: the configuration dialog on this map, modal.
    void OnConfiguration();

    DECLARE_MESSAGE_MAP()

private:
    void PostRefreshToFrame();
    // Reads the ".ini" sections that select nothing; see the .cpp.
    void ReadUnusedSettings(const CString& ini);
    void CollectQuickViewLayers();
    void CollectLinkedLayers();
    void SortLinkedLayers();
    // The first layer whose graph header's (topology) or layer header's
    // (street) family word equals the name without regard to case; -1 for
    // none or an empty name.
    int FindTopologyLayerByFamily(const CString& name) const;
    int FindLayerByFamily(const CString& name) const;

    CByteArray m_quickViewLayers;
    BYTE m_nTopoLayer = 0;
    BYTE m_nStreetLayer = 0;
    bool m_bHasStreetLayer = false;
    CByteArray m_linkedLayers;
    CStringArray m_linkedTableNames;
};
