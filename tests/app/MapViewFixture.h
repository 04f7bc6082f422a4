#pragma once

// The map window for the view tests: a small map written for the test and
// opened as the program opens it (CTovrinDoc), a frame with the map
// window's status bar and one CTovrinView of 400 x 300 pixels, driven with
// the mouse and command messages a user makes, and a main window that plays
// the main frame's part (the method button's text, the quick-view bar).
//
// The map, 400 x 300 metres:
//   layer 0 "places" (table "Places"): points at the corners (0, 0) and
//           (400, 300) and at (60, 200) (with a point-style override), a
//           square (20, 20)-(120, 120) filled PLACES_FILL, and a text at
//           (300, 40) rotated by 45 degrees;
//   layer 1 "roads" (table "Roads"), the road graph and street layer:
//           nodes (50, 250), (350, 250), (350, 100) joined by two streets
//           drawn in ROADS_COLOUR;
//   layer 2 "parks", hidden: a square (200, 150)-(260, 210) filled PARKS_FILL.
// Printers: the PDF printer (the default) and an image printer.

#include "app/views/ActiveMapViewHost.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/CTovrinView.h"
#include "app/views/MapViewHost.h"
#include "app/views/MapWindowHost.h"
#include "app/quickview/QuickViewHost.h"
#include "app/quickview/QuickViewPanel.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CStatusBar.h"
#include "platform/ui/framework/CWinApp.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline constexpr COLORREF PLACES_FILL = 0x0000C8;
inline constexpr COLORREF PARKS_FILL = 0xC8C800;
inline constexpr COLORREF ROADS_COLOUR = 0x00FF00;
inline constexpr COLORREF WHITE = 0xFFFFFF;

enum : short { PLACES = 0, ROADS = 1, PARKS = 2 };

// The quick-view bar as the view sees it.
class FakeQuickViewPanel : public QuickViewPanel {
public:
    void InitOverview() override { ++m_inits; }
    CRect GetOverviewRect() override { return m_overview; }
    void SetViewRect(const CRect& rect) override { m_frames.push_back(rect); }

    CRect m_overview{10, 20, 111, 121}; // 101 x 101 pixels
    int m_inits = 0;
    std::vector<CRect> m_frames;
};

// The main frame as the view sees it.
class FakeMainFrame : public CWnd, public QuickViewHost, public MapViewHost, public ActiveMapViewHost {
public:
    void ShowQuickView(BOOL show) override {}
    void HideQuickViewIfNoDocument(BOOL flag) override { ++m_hideAsks; }
    QuickViewPanel* GetQuickViewPanel() override { return m_hasBar ? &m_panel : nullptr; }
    void SetQuickViewTarget(CView* view) override { m_target = view; }
    CView* GetActiveMapView() const override { return m_target; }
    CString GetMethodButtonText() const override { return m_methodText; }

    bool m_hasBar = true;
    FakeQuickViewPanel m_panel;
    CView* m_target = nullptr;
    CString m_methodText = "Shortest Path";
    int m_hideAsks = 0;
};

// The map window: its status bar (the separator, then distance, unit and
// crossings) and the attribute database of its search bar.
class TestMapWindow : public CFrameWnd, public MapWindowHost {
public:
    CDaoDatabase* GetAttributeDatabase() override { return nullptr; }
    CStatusBar m_statusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class MapViewTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the map (a test may change m_entries or the ".ini" text first)
    // and opens it in a map window; the first update runs unless told not to.
    void Open(bool initialUpdate = true);
    // The window at scale 1 with the map's origin at the top left, drawn.
    void ShowAtScaleOne();

    void Click(CPoint at, UINT flags = 0);
    void Press(CPoint at, UINT flags = 0);
    void Release(CPoint at, UINT flags = 0);
    void Command(UINT id);
    // Runs the pending paints.
    void Paint();
    COLORREF WindowPixel(CPoint at) const;
    // A pixel of the back buffer, where the layers are drawn.
    COLORREF BufferPixel(CPoint at) const;

    TempDir m_dir;
    std::string m_ini = "[TopoView]\nTopo=Roads\n[RoadView]\nRoad=Streets\n";
    std::vector<MAP_LAYER_ENTRY> m_entries;
    CWinApp m_app{"Tovrin"};
    FakeMainFrame m_main;
    std::unique_ptr<CTovrinDoc> m_doc;
    TestMapWindow* m_frame = nullptr;
    CTovrinView* m_view = nullptr;
    // Ids of the objects of layer 0.
    DWORD m_placePoint = 0;
    DWORD m_placeText = 0;
};

// The printers of the tests in place of the machine's: the PDF printer
// (the default, writing `pdfFile`) and "Test Image Printer" (100 dots per
// inch), which keeps its pages as images.
void UseTestPrinters(const std::string& pdfFile);
// The number of pages of a PDF file (0 when it cannot be read).
int PdfPageCount(const std::string& path);
