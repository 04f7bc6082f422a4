#pragma once

// The program's main MDI frame, on the toolbar library's frame: the menu
// bar, the standard toolbar, the four route toolbars (Shortest Path,
// Nearest Node N - 1, Nearest Node 1 - N, Relation), the Edit Point toolbar
// and the floating quick-view bar. Their places and buttons are kept in the
// settings store under "Software\Tovrin\Control Bars" (menu bar 1, standard
// toolbar 2, the route toolbars 3 to 6, Edit Point 7), restored when the
// frame is made and saved when it closes.
//
// The standard toolbar carries two drop-down buttons that no toolbar
// resource holds: "Map List" opens one of the maps delivered with the
// program (the built-in map table), and "Select Method" chooses the route
// method. The method button's text is the one visible choice of method:
// choosing one writes its code into the route view of the active map
// window (the quick-view bar's target) and shows that method's toolbar
// right of the standard toolbar; a map window that becomes active reads
// the method back from the text.
//
// The quick-view bar is a dialog bar of template 102; the map view it
// targets (none while no map is open) is the active map view, which the map
// views set on their first update and whenever they are activated.

#include "app/views/ActiveMapViewHost.h"
#include "app/quickview/CQuickViewBar.h"
#include "app/views/MapViewHost.h"
#include "app/quickview/QuickViewHost.h"

#include "platform/ui/framework/CBCGMDIFrameWnd.h"
#include "platform/ui/framework/CBCGMenuBar.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "platform/ui/framework/CDialogBar.h"

class CBCGToolbarCustomize;
class CCmdUI;
class CView;

// The settings-store key of the bars, the library's parameters and the
// user-defined toolbars.
inline constexpr const char* CONTROL_BARS_KEY = "Software\\Tovrin\\Control Bars";
// The control ids of user-defined toolbars.
inline constexpr UINT USER_TOOLBAR_FIRST_ID = 0xE828;
inline constexpr UINT USER_TOOLBAR_LAST_ID = 0xE831;

// The built-in map table: map-list files relative to the map folder
// ("MapDir"), as folder, backslash, file name. An empty row names no map.
inline constexpr int BUILT_IN_MAP_COUNT = 13;
extern const char BUILT_IN_MAP_LIST[BUILT_IN_MAP_COUNT][260];

class CMainFrame : public CBCGMDIFrameWnd, public QuickViewHost, public MapViewHost, public ActiveMapViewHost {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---- what the rest of the program asks of the frame ----------------------------

    CQuickViewBar* GetQuickViewBar() { return &m_wndQuickView; }
    // The overview the map views draw into.
    QuickViewPanel* GetQuickViewPanel() override { return &m_wndQuickView; }
    // The map view the quick-view bar targets; nullptr while there is none.
    CView* GetActiveMapView() const override { return m_wndQuickView.GetView(); }
    // Shows or hides the quick-view bar; the frame lays itself out at idle time.
    void ShowQuickView(BOOL bShow) override;
    // The bar shows the view (or none).
    void SetQuickViewTarget(CView* pView) override;
    // With the flag FALSE and no map open: the bar loses its target and hides.
    void HideQuickViewIfNoDocument(BOOL bFlag) override;
    // Docks the bar right of the neighbour, on the neighbour's dock bar.
    void DockBarNextTo(CControlBar* pBar, CControlBar* pNeighbour);

    // The text of the "Select Method" button: the title of the chosen method.
    CString GetMethodButtonText() const override;

    // The toolbar customization dialog as command 32775 sets it up, not
    // shown yet; it deletes itself once shown and closed.
    CBCGToolbarCustomize* NewCustomizeDialog();

    // ---- bars ------------------------------------------------------------------------

    CBCGMenuBar m_wndMenuBar;
    CBCGToolBar m_wndToolBar;
    CBCGToolBar m_wndShortestPathBar;
    CBCGToolBar m_wndNearestN1Bar;
    CBCGToolBar m_wndNearest1NBar;
    CBCGToolBar m_wndRelationBar;
    CBCGToolBar m_wndEditPointBar;
    CQuickViewBar m_wndQuickView;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    // The parts of the creation, in order.
    BOOL CreateBars();
    void DockBars();
    void FloatQuickViewBar();
    // Moves a floating bar's window back onto the desktop where it passes
    // its right or bottom edge.
    void KeepOnDesktop(CWnd* floating, const CRect& desktop);
    void LoadBarStates();
    void SaveBarStates();

    // The drop-down buttons of the standard toolbar (again after a reset).
    void CreateMethodButton();
    void BuildMapListButton();

    void OnHelpFinder();
    void OnViewCustomize();
    void OnUpdateQuickView(CCmdUI* pCmdUI);
    void OnOpenMapFromList(UINT nID);
    void OnMapListButton();
    void OnViewUserToolbar(UINT nID);
    void OnUpdateViewUserToolbar(CCmdUI* pCmdUI);
    LRESULT OnToolbarContextMenu(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpCustomizeToolbars(WPARAM wParam, LPARAM lParam);
    LRESULT OnToolbarReset(WPARAM wParam, LPARAM lParam);

    // ---- route method ------------------------------------------------------------------

    void OnMethodNone();
    void OnMethodShortestPath();
    void OnMethodNearestN1();
    void OnMethodNearest1N();
    void OnMethodRelation();
    void OnMethodEditPoint();
    void OnUpdateMethod(CCmdUI* pCmdUI);
    void OnSelectMethod();
    void OnUpdateSelectMethod(CCmdUI* pCmdUI);
    void OnToggleMethodToolbar(UINT nID);
    void OnUpdateToggleMethodToolbar(CCmdUI* pCmdUI);

    // What every method command does: the button's text, the toolbars
    // (pBar nullptr: none), the target view's method.
    void SelectMethod(UINT nTitleId, CBCGToolBar* pBar, int nMethod);
    // Shows pBar right of the standard toolbar and hides the other route
    // toolbars; nullptr hides all four.
    void ShowMethodToolbar(CBCGToolBar* pBar);
    // The standard toolbar shown again as it is, so that the frame lays
    // out a button whose width changed.
    void RelayoutStandardToolbar();
    // Edit Point: the layer chosen in the map window's layer list becomes
    // the map's current layer.
    void MakeSelectedLayerCurrent(CView* pView);
    CBCGToolBar* RouteToolbars(int i);
    CBCGToolBar* ToolbarOfToggle(UINT nID);


    DECLARE_MESSAGE_MAP()
};
