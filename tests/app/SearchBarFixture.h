#pragma once

// A map window as the search bar lives in: a frame (also the main window,
// answering for the active map view) with a map view on a CTovrinDoc and the
// "Search" bar docked at its left, over a map of three layers with a real
// attribute database:
//
//   layer 0 "places.GLB"  table "Banks"    points acb (10,10), obrien (50,60), trans (80,20), plain (90,90)
//   layer 1 "areas.GLB"   table "areas"    region market (100,100)-(200,150)
//   layer 2 "streets.GLB" table "Streets"  line leloi (0,200)-(300,200); the street layer of the ".ini"
//
// The linked layers sort as areas (1), Banks (0), Streets (2), and the
// database lists its tables in the same order; it also holds a table that no
// layer names ("Zoos", listed last), a hidden table, a system table and the
// link table, which are not listed. "Banks" has a row whose object is gone
// ("Ghost", id 999) and one without a search key.
//
// Open() does what the map window does once the map has opened: the outlook
// bar opens the database and the form runs its first search.

#include "app/views/ActiveMapViewHost.h"
#include "app/search/CFormSearch.h"
#include "app/search/CSearchBar.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/MapCentering.h"

#include "MapListFixture.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CWinApp.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// The map view: the route view with the centring of the map-list view,
// keeping what it is asked.
class SearchMapView : public CTopoLayerProcessView, public MapCentering {
    DECLARE_DYNCREATE(SearchMapView)
public:
    void CenterOnRect(double minX, double minY, double maxX, double maxY) override
    {
        m_centred.push_back({minX, minY, maxX, maxY});
    }
    void UpdateQuickViewFrame() override { ++m_nQuickViewUpdates; }

    std::vector<std::array<double, 4>> m_centred;
    int m_nQuickViewUpdates = 0;
};

class SearchMapFrame : public CFrameWnd, public ActiveMapViewHost {
public:
    CView* GetActiveMapView() const override { return m_pMapView; }

    CView* m_pMapView = nullptr;
    CSearchBar m_wndSearchBar;
};

class SearchBarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the map list and the database (after the test has changed
    // m_map or m_tables), opens a new document, the window and the bar, then
    // the database and the first search.
    void Open();
    // The window alone, without the database opened.
    void OpenWindow();
    // The window, the database and the first search on a map list of the
    // test's own instead of the fixture's map.
    void OpenMapList(const std::string& listPath);
    // The document, the window and the bar on m_listPath as it is.
    void OpenWindowOn();
    // What the map window does once the map has opened.
    void OpenDatabaseAndSearch();
    // Destroys the map window (the bar writes its files); the document stays.
    void Close();

    CFormSearch& Form() { return *m_frame->m_wndSearchBar.GetFormSearch(); }
    CGfxOutBarCtrl& OutBar() { return m_frame->m_wndSearchBar.GetOutBar(); }
    CLayerListCtrl& LayerList() { return m_frame->m_wndSearchBar.GetLayerList(); }
    SearchMapView& View() { return *static_cast<SearchMapView*>(m_frame->m_pMapView); }

    // "name | district" of every result row.
    std::vector<std::string> Results();
    // "table" of every layer-list row, with " +" when ticked.
    std::vector<std::string> Tables();
    // Labels of the "Favorites" folder.
    std::vector<std::string> Favorites();
    // The row selected as a click selects it.
    void SelectTable(int row);
    void SelectResult(int row);
    // Types the whole text into the keyword edit and lets the message loop
    // run once, as it does before the user's next key.
    void Type(const char* text);
    // A command of the form's result menu, sent as the menu sends it.
    void FormCommand(UINT id);
    // The row of the results whose name is `name`; -1 when none.
    int ResultRow(const char* name);
    // The text of the last message box; empty when none was shown.
    std::string LastMessage() const;

    std::string FavoritesPath() const { return m_dir.File("city.fvr"); }
    std::string ConfigurationPath() const { return m_dir.File("city.cfg"); }

    TempDir m_dir;
    CWinApp m_app{"Tovrin"};
    std::string m_listPath;
    std::string m_databasePath;
    FixtureMap m_map;
    std::vector<FixtureTable> m_tables;
    DWORD acb = 0, obrien = 0, trans = 0, plain = 0, market = 0, leloi = 0;
    std::unique_ptr<CTovrinDoc> m_doc;
    SearchMapFrame* m_frame = nullptr;
};
