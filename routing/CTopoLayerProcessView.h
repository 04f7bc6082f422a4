#pragma once

// The route view: the view level that turns a map window into a route
// finder. It holds the route method chosen in the main frame, the route
// tool, the route flags, the positions and last result of each method, the
// relation parameters and a list of blinking marker points.
//
// A left click with a route tool snaps the click to the road graph and
// records a route position (start, agent, end or relation pick), removes the
// nearest one (Shift), cycles the direction of a road line, shows the
// information of the objects under the click, or anchors a rubber line; a
// right click runs the search of the current method on the topology layer;
// painting adds the route overlay over the map and writes the distance and
// crossings to the map window's status bar. Each method keeps its own
// positions and result, so switching the method shows that method's last
// state again; a way file saves and restores the state of one method.
//
// The view is never used alone: the map view derives from it and overrides
// the four layer getters (topology, street, society, layer by index) and the
// hooks below for what lives in the map window around the view (the display
// unit and linked layers of the map document, the status bar of the child
// frame, the main frame's method commands, the search bar's attribute
// database and the information dialogs, the quick-view bar). Without an
// override a hook does nothing and a getter gives NULL, so the route
// commands then do nothing.

#include "routing/CTopoLayerView.h"
#include "routing/toporecords.h"

#include "engine/geometry/CDoubleRect.h"
#include "engine/geometry/objectmeasures.h"

#include "platform/base/CByteArray.h"
#include "platform/base/CString.h"

class CCmdUI;
class CDaoDatabase;
class CDaoRecordset;
class CDC;
class CEditLayerDoc;
class CTopoLayerProcessDoc;

// Commands of the route view.
inline constexpr UINT ID_CHANGE_DIRECTION = 160;
inline constexpr UINT ID_TOGGLE_SHORTEST_PATH_METHOD = 162;
inline constexpr UINT ID_TOPO_RELATION_PARAMETERS = 1002;
inline constexpr UINT ID_TOPO_RELATION = 1018;
inline constexpr UINT ID_REMOVE_ALL_NODES = 1022;
inline constexpr UINT ID_BEST_WAY = 32871;
inline constexpr UINT ID_ROUND_WAY = 32872;
inline constexpr UINT ID_START_POSITION = 32873;
inline constexpr UINT ID_END_POSITION = 32874;
inline constexpr UINT ID_AGENT_POSITION = 32876;
inline constexpr UINT ID_FIT_WAY_TO_SCREEN = 32878;
inline constexpr UINT ID_RETURN = 32880;
inline constexpr UINT ID_SAVE_WAY = 32883;
inline constexpr UINT ID_OBJECT_INFORMATION = 32884;
inline constexpr UINT ID_OPEN_WAY = 32886;
inline constexpr UINT ID_GET_DIRECTION = 32929;
// The route data file commands, in no menu or toolbar.
inline constexpr UINT ID_LOOK_UP_ROUTE_MATRIX_FILES = 32925;
inline constexpr UINT ID_CREATE_ROUTE_FILE = 32931;
inline constexpr UINT ID_LOOK_UP_ROUTE_FILE = 32932;
inline constexpr UINT ID_CREATE_ROUTE_FILE_RESUMABLE = 32933;
inline constexpr UINT ID_ROUTE_FILE_PLACEHOLDER = 32934;

// The main frame's method commands, sent when a way file is read.
inline constexpr UINT ID_METHOD_SHORTEST_PATH = 32892;
inline constexpr UINT ID_METHOD_NEAREST_N_TO_ONE = 32893;
inline constexpr UINT ID_METHOD_NEAREST_ONE_TO_N = 32894;
inline constexpr UINT ID_METHOD_RELATION = 32895;

// Route tools (the route view's own tool, beside the edit view's mode word).
inline constexpr int ROUTE_TOOL_NONE = 0;
inline constexpr int ROUTE_TOOL_START = 1;
inline constexpr int ROUTE_TOOL_END = 2;
inline constexpr int ROUTE_TOOL_AGENT = 3;
inline constexpr int ROUTE_TOOL_RELATION = 7;
inline constexpr int ROUTE_TOOL_ZOOM_RECT = 20;
inline constexpr int ROUTE_TOOL_MOVE_MAP = 21;
inline constexpr int ROUTE_TOOL_CHANGE_DIRECTION = 22;
inline constexpr int ROUTE_TOOL_OBJECT_INFO = 23;
inline constexpr int ROUTE_TOOL_GET_DIRECTION = 24;

// The marker blinking timer.
inline constexpr UINT_PTR ROUTE_BLINK_TIMER = 1;
inline constexpr UINT ROUTE_BLINK_PERIOD = 200; // ms

// Route colours.
inline constexpr COLORREF ROUTE_RED = 0x0000FF;
inline constexpr COLORREF ROUTE_BLUE = 0xFF0000;
inline constexpr COLORREF ROUTE_GREEN = 0x007F00;
inline constexpr COLORREF MARKER_GREEN = 0x00FF00;

// The route-position marker font and its size in pixels.
inline constexpr const char* ROUTE_MARKER_FONT = "Sorvad2000";
inline constexpr int ROUTE_MARKER_SIZE = 35;

// Message of a search that finds no route.
inline constexpr const char* ROUTE_NOT_FOUND_TEXT = "Can not find the way to go !";
// The map window's message pane, when a shortest path refuses a position.
inline constexpr const char* ROUTE_FULL_TEXT = "Shortest Path takes at most 8 positions; this one was not placed.";

// The command prompts of the route view into the program's string table (ids
// the program has registered itself are kept) and the route cursors.
void RegisterRouteViewResources();

// The positions and last result of a method that routes between positions
// (Shortest Path, Nearest Node 1 - N, Nearest Node N - 1).
struct RouteMethodState {
    RoutePositionArray positions;
    DoublePointArray route;  // polyline of the last result
    double distance = 0.0;   // its length, in the display unit of its search
    int crossings = 0;       // path nodes of the base graph on it
    // The unit code the distance is in, so that the status bar shows it in
    // the display unit of the moment; 0 while there is no distance.
    BYTE distanceUnit = 0;
};

class CTopoLayerProcessView : public CTopoLayerView {
    DECLARE_DYNCREATE(CTopoLayerProcessView)
public:
    ~CTopoLayerProcessView() override;

    // ---- the operations this level adds, in slot order ---------------------

    virtual void RunRelation();
    virtual void RunShortestPath();
    virtual void RunNearestNToOne();
    virtual void RunNearestOneToN();
    // The route overlay with the view's window and scale: the current
    // method's result, then its positions as marker characters.
    virtual void DrawRoute(CDC* pDC);
    // The map's layers as the map view gives them; NULL here.
    virtual CTopoLayerProcessDoc* GetTopoLayerDoc();
    virtual CEditLayerDoc* GetStreetLayerDoc();
    virtual CEditLayerDoc* GetSocietyLayerDoc();
    virtual CEditLayerDoc* GetLayerDocAt(BYTE index);

    // ---- hooks of the map window, overridden by the map view ---------------

    // The configured display unit, an index 0-13 into the unit list (unit
    // code = index + 2). Metres here.
    virtual int GetDisplayUnitIndex();
    // The street layer's index in the map; the map's answer through the
    // edit view's map source here, -1 for none.
    virtual int GetStreetLayerIndex();
    // The indexes of the layers that have an attribute table, in the
    // document's order. None here.
    virtual void GetLinkedLayers(CByteArray* layers);
    // Pane 1, 2 or 3 of the map window's status bar gets the text and is
    // made as wide as the text's extent. Nothing here.
    virtual void SetRouteStatusPane(int pane, const CString& text);
    // A text in the message pane of the view's frame (a refused position).
    virtual void ShowRouteMessage(const char* text);
    // Sends a method command of the main frame (32892 to 32895) to the
    // main window and returns when it has run; nothing without a main
    // window.
    virtual void SendMethodCommand(UINT id);
    // The attribute database that the map window's search bar holds open;
    // NULL here.
    virtual CDaoDatabase* GetAttributeDatabase();
    // The street and society information dialogs on a recordset positioned
    // on the object's row, modal. Nothing here.
    virtual void ShowStreetInfo(CDaoRecordset* pRecordset);
    virtual void ShowSocietyInfo(CDaoRecordset* pRecordset);
    // The quick-view bar's target view updates its overview frame after a
    // zoom. Nothing here.
    virtual void UpdateQuickViewFrame();

    // ---- framework and edit view overrides ---------------------------------

    // The edit view's painting, then the route overlay on a client device
    // context, then the status panes.
    void OnDraw(CDC* pDC) override;
    // The back buffer to the window, with the route over it: the edit
    // tools copy the buffer outside a paint too (a select click, a drag's
    // feedback), and the route must not vanish until the next paint.
    void BlitBackBuffer() override;
    // The edit view's; an adding, moving or rotating tool switches the route
    // tool off, and the caret is hidden while a route tool is on.
    void SetToolMode(DWORD mode) override;
    // TRUE while a route tool of the map's layers is on and takes the clicks.
    BOOL OtherToolTakesClicks() override;
    // Whether the left clicks on the map reach the route tools; the map view
    // gives them only while the road graph is the current layer.
    virtual BOOL RouteToolsTakeClicks() { return TRUE; }
    // The edit view's move; a blinking marker on a point that moves (not a
    // copy of it) goes with the point.
    void CommitMove(double dx, double dy, BOOL copy) override;

    // ---- positions -------------------------------------------------------------

    // The positions and result of methods 4, 5 and 6; nullptr for the others.
    RouteMethodState* GetMethodState();
    RouteMethodState* GetMethodState(int method);
    // The positions of the current method (the relation's for method 3);
    // nullptr for methods without positions.
    RoutePositionArray* GetMethodPositions();
    // Records a position for the current method by its rules: nothing
    // within five pixels of a recorded one, a start or an end replacing the
    // first of its kind where the method has only one, at most eight
    // positions before an agent of the shortest path.
    void AddRoutePosition(RoutePositionArray* positions, const ROUTE_POSITION& position);
    // Removes the position nearest to a map point among those within 35
    // pixels on each axis (the later of equally near ones).
    void RemoveNearestRoutePosition(RoutePositionArray* positions, double x, double y);
    // The method's distance and crossings back to none.
    void ClearRouteResult(RouteMethodState* state);

    // ---- searches and results --------------------------------------------------

    // What the method's positions lack of a start and an end, in words
    // ("start", "end", "start and no end"); empty when they hold both.
    CString MissingRoutePositions();
    // Puts start and end in place for the method, then splices the
    // positions into the topology layer's graph.
    void OrderRoutePositions(RoutePositionArray* positions);
    // Panes 1 to 3 of the status bar from the current method.
    void UpdateRouteStatus();
    // The text of status pane 1, 2 or 3 for the current method.
    CString GetRouteStatusText(int pane);
    // The method's distance converted into the display unit.
    double DistanceInDisplayUnit(const RouteMethodState& state);
    // The bounding rectangle of the positions' points and of the points.
    CDoubleRect GetRouteExtent(const RoutePositionArray& positions, const DoublePointArray& points);
    // Fits a map rectangle (x1 <= x2, y1 <= y2) into the window with a
    // margin of 35 pixels; also called by the search form.
    using CEditLayerView::ZoomToRect;
    void ZoomToRect(double x1, double y1, double x2, double y2);
    // The information dialog of an object of a layer, from its attribute
    // row; nothing without a row or on a database failure (FALSE then).
    BOOL ShowObjectInfo(BYTE layer, DWORD id);
    // A route polyline and a relation result (multi-part vertex list) in a
    // width-3 pen of the colour.
    void DrawRoutePoints(const DoublePointArray& points, COLORREF colour, CDC* pDC);
    void DrawRouteVertices(const VertexArray& vertices, COLORREF colour, CDC* pDC);

    // ---- way files ---------------------------------------------------------------

    // Writes the current method's state to a way file through a replacing
    // write: FALSE, with the old file whole, when it cannot be written (a
    // message tells why, except when the file cannot be made at all).
    BOOL WriteWayFile(const CString& path);
    // Reads a way file into the view, sends the method's command to the
    // main window and fits the loaded route into the window. FALSE when the
    // file cannot be opened (no message) or does not hold together (a
    // message names it and what is wrong); the view is then unchanged.
    BOOL ReadWayFile(const CString& path);

    // ---- state -------------------------------------------------------------------

    CPoint m_ptDirectionAnchor{-1, -1}; // x = -1: no rubber line
    CPoint m_ptDirectionEnd{-1, -1};
    int m_nCursorChoice = -1; // -1 the edit view's, 0 removal, 1 information
    DoublePointArray m_markers;
    BOOL m_bBlinkPhase = TRUE;
    int m_nRouteMethod = static_cast<int>(ROUTE_METHOD_SHORTEST_PATH);
    int m_nRouteTool = ROUTE_TOOL_NONE;
    int m_nRouteFlags = 0;
    CDoubleRect m_rcFit{0.0, 0.0, 0.0, 0.0};
    RouteMethodState m_shortestPath; // method 4
    RouteMethodState m_nearestNToOne; // method 6
    RouteMethodState m_nearestOneToN; // method 5
    int m_nMaxLevel = 1;      // relation bound in link steps; 0 none
    double m_dMaxLength = 0.0; // relation bound in the display unit; 0 none
    BOOL m_bGoOut = TRUE;
    BOOL m_bComeIn = TRUE;
    RoutePositionArray m_relationPositions;
    VertexArray m_relationResult;

protected:
    // Set while OnDraw paints the edit view's part, which draws the route
    // itself once that part is done.
    BOOL m_bPaintingMap = FALSE;

    CTopoLayerProcessView();

    // Message handlers.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    UINT OnNcHitTest(CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);

    // Commands and their update handlers.
    void OnChangeDirection();
    void OnTopoRelation();
    void OnStartPosition();
    void OnEndPosition();
    void OnAgentPosition();
    void OnObjectInformation();
    void OnGetDirection();
    void OnZoomInRect();
    void OnMoveMap();
    void OnToggleShortestPathMethod();
    void OnBestWay();
    void OnRoundWay();
    void OnReturn();
    void OnRemoveAllNodes();
    void OnFitWayToScreen();
    void OnTopoRelationParameters();
    void OnSaveWay();
    void OnOpenWay();
    void OnCreateRouteFile();
    void OnCreateRouteFileResumable();
    void OnLookUpRouteFile();
    void OnLookUpRouteMatrixFiles();
    void OnRouteFilePlaceholder();
    // The select tool's command: the edit view's, with the route tool off.
    void OnSelectPointOrTextTool();
    // A route tool's button shows pressed while that tool is on and the
    // clicks reach it.
    BOOL RouteToolInUse(int tool);
    void OnUpdateChangeDirection(CCmdUI* pCmdUI);
    void OnUpdateTopoRelation(CCmdUI* pCmdUI);
    void OnUpdateStartPosition(CCmdUI* pCmdUI);
    void OnUpdateEndPosition(CCmdUI* pCmdUI);
    void OnUpdateAgentPosition(CCmdUI* pCmdUI);
    void OnUpdateObjectInformation(CCmdUI* pCmdUI);
    void OnUpdateGetDirection(CCmdUI* pCmdUI);
    void OnUpdateToggleShortestPathMethod(CCmdUI* pCmdUI);
    void OnUpdateBestWay(CCmdUI* pCmdUI);
    void OnUpdateRoundWay(CCmdUI* pCmdUI);
    void OnUpdateReturn(CCmdUI* pCmdUI);
    void OnUpdateRemoveAllNodes(CCmdUI* pCmdUI);

    // The parts of a left click.
    void SnapAndRecord(CTopoLayerProcessDoc* topo, double x, double y);
    void ChangeDirectionAt(CTopoLayerProcessDoc* topo, double x, double y);
    void ObjectInformationAt(double x, double y);
    // Switches a route tool on or off, making the topology layer current
    // while one is on. Start Position changes the tool only while the
    // method routes between positions.
    void ToggleRouteTool(int tool);
    // Switches a tool of the map itself (zoom to a rectangle, move the map)
    // on with its tool mode, or off back to selection. A route tool it
    // replaces gives the remembered layer back, as switching it off does.
    void ToggleMapTool(int tool, DWORD toolMode);
    // The search of method 4, 5 or 6 with its positions and result.
    void RunPositionSearch(RouteMethodState& state, int method);
    // The route of the current method's positions into the node path and
    // its cost; FALSE when there is none.
    BOOL FindMethodPath(CTopoLayerProcessDoc* topo, RoutePositionArray& positions, int method, CDWordArray* path,
                        double* cost);
    BOOL FindLegByLeg(CTopoLayerProcessDoc* topo, const RoutePositionArray& positions, CDWordArray* path,
                      double* cost);
    // A route data command's file dialog: TRUE with the chosen path.
    static BOOL AskRouteDataPath(BOOL open, CString* path);
    // The point object ids of the shortest path's start and end nodes, which
    // the route data lookups look the route up between (0 where there is
    // no such position on a node).
    void GetLookUpPointIds(CTopoLayerProcessDoc* topo, DWORD* fromId, DWORD* toId);
    // A route data lookup command: the file asked for, the route looked up
    // between those points and shown when one is found.
    using RouteLookUp = BOOL (*)(CTopoLayerProcessDoc& doc, const CString& path, DWORD fromPointId, DWORD toPointId);
    void LookUpRoute(RouteLookUp lookUp);
    // Client point of a map point, truncated toward zero.
    CPoint ClientOf(double x, double y);

    DECLARE_MESSAGE_MAP()
};
