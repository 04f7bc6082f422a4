#pragma once

// The frame of every map window (document template 129): the map view, the
// map's status bar and its "Search" bar, docked at the left.
//
// The status bar has the message pane and three indicators whose texts the
// route view overwrites with the route's length, unit and crossing count.
// The search bar keeps its place and visibility under the profile name
// "DockBarState1", saved when a map window goes and loaded when the next one
// is made, so that all map windows share it.
//
// Once the map has opened (command 32890, posted by the document) the frame
// has the search bar open the map's attribute database, fill its layer list
// and run the first search, and makes the first linked layer (the one whose
// table name sorts first) the map's current layer.
//
// Commands: Save Map, Close and Configuration go to the view's document
// before anything else along the route, so that Close closes the map
// without asking to save it (its unsaved changes and attribute rows are
// rolled back by the document). The map and route commands of the table in
// the .cpp go to the frame's map view even while another view of the frame
// (the search form) is the active one. While the map is read-only, the
// commands that would change it are off, and their prompts say why.

#include "app/search/CSearchBar.h"
#include "app/outbar/LayerListHost.h"
#include "app/views/MapWindowHost.h"

#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CStatusBar.h"

class CCmdUI;
class CTovrinDoc;
class CView;

// The status bar's indicators after the message pane.
inline constexpr UINT ID_INDICATOR_DISTANCE = 32790;
inline constexpr UINT ID_INDICATOR_UNIT = 32791;
inline constexpr UINT ID_INDICATOR_NUMCROSS = 32792;
// The profile name of the search bar's docking state.
inline constexpr const char* SEARCH_BAR_STATE = "DockBarState1";
// The style of every map window: a visible, maximised child window with
// caption, system menu, sizing border, minimise and maximise boxes, and the
// document's title in its own.
inline constexpr DWORD CHILD_FRAME_STYLE = 0x51CF8000;

class CChildFrame : public CMDIChildWnd, public LayerListHost, public MapWindowHost {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The map view (the frame's first pane); nullptr before it exists.
    CView* GetMapView() const;
    CTovrinDoc* GetMapDocument() const;
    CSearchBar& GetSearchBar() { return m_wndSearchBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }

    // The first selected row of the search bar's layer list; -1 for none.
    int GetFirstSelectedLayer() override;
    // The attribute database the search bar holds open; nullptr before the
    // map has opened it or when it did not open.
    CDaoDatabase* GetAttributeDatabase() override;

    // Whether the command goes to the map view first.
    static BOOL IsMapViewCommand(UINT nID);
    // Whether the command changes the map or writes it: off while the map
    // is read-only.
    static BOOL IsMapEditCommand(UINT nID);
    // The prompt; for a command that is off because the map is read-only,
    // the command's name and why.
    void GetMessageString(UINT nID, CString& rMessage) const override;

    // ---- fields, in the frame's order ---------------------------------------------
    CStatusBar m_wndStatusBar;
    CSearchBar m_wndSearchBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnToggleSearchBar();
    void OnUpdateToggleSearchBar(CCmdUI* pCmdUI);
    void OnUpdateStatusBar(CCmdUI* pCmdUI);
    void OnRefreshSearchPanes();
    void OnSaveMap();
    void OnCloseMap();
    void OnConfiguration();
    void OnNothing();

    DECLARE_MESSAGE_MAP()
};
