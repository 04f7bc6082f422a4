#pragma once

// The program with one map open in its map window, as the user has it once
// the window is up: the map's database opened by the search bar, its layer
// list filled and the first search run. The map:
//
//   layer 0 "places.GLB"  table "places"  points (10,10) and (90,40)
//   layer 1 "streets.glt" table "streets" the road graph of the ".ini"
//   layer 2 "areas.GLB"   table "Areas"   a region (20,20)-(60,45)
//
// Its tables sort as Areas (2), places (0), streets (1), so the layer list
// shows them in that order and Areas becomes the current layer. The map
// record names layer 0 current.

#include "TovrinAppFixture.h"

#include "app/shell/CChildFrame.h"

#include <string>
#include <vector>

class CTovrinDoc;
class CEditLayerView;

class MapWindowTest : public TovrinAppTest {
protected:
    void SetUp() override;

    // Writes the map (with its layers' tables when `withTables`).
    std::string WriteCityMap(bool withTables = true);
    // Starts the program and opens the map in a window; the window's
    // posted finish has run.
    void OpenCity(bool withTables = true);
    // Opens the map again in a new window.
    void Reopen();

    CChildFrame* Window() const;
    CEditLayerView* MapView() const;
    CLayerListCtrl& LayerList() { return Window()->GetSearchBar().GetLayerList(); }
    // "table" of every layer-list row, with " +" when ticked.
    std::vector<std::string> Tables();
    // Selects the row as a click does.
    void SelectRow(int row);
    // Ticks or unticks the row's check box.
    void Tick(int row, bool ticked);
    // Sends a command as the menu does: to the main window, for the map
    // window (made the active one).
    void Command(UINT id);
    // A checksum of the map view's pixels after it has painted.
    std::size_t ViewPixels();

    std::string m_path;
    std::string m_databasePath;
    CTovrinDoc* m_doc = nullptr;
};
