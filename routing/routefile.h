#pragma once

// The route data commands of the route view, as the view's handlers call
// them on its topology layer once their file dialogs have given a path (the
// dialogs: filter "Map Data Files (*.GLF)|*.GLF||", default extension "GLF",
// hide read-only, and for the builds prompt before overwriting).
//
//   32931  build in memory          CreateRouteFile
//   32933  build with work files    CreateRouteFileResumable
//   32932  look up a route          LookUpRouteFile
//   32925  look up, older layout    LookUpRouteMatrixFiles
//
// Message boxes of these commands have no owner window; the builds show the
// progress dialog (CTaskProgressDlg), which disables the main window while
// it is up.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

class CTopoLayerProcessDoc;

// The messages of the lookups.
inline constexpr const char* ROUTE_UNKNOWN_ID_TEXT = "sai ID";
inline constexpr const char* ROUTE_NONE_TEXT = "Khong co duong di";
inline constexpr const char* ROUTE_FOUND_TEXT = "duong di !!!";

// Builds the route data file of the layer's base graph at the path
// (RouteFileBuilder): TRUE when the file was written. The two builds write
// the same bytes; see RouteFileBuilder.h for what a failure or Cancel leaves.
BOOL CreateRouteFile(CTopoLayerProcessDoc& doc, const CString& path);
BOOL CreateRouteFileResumable(CTopoLayerProcessDoc& doc, const CString& path);

// Looks the route between two point object ids up in a route data file and
// selects its lines in the layer (the selection cleared first). "sai ID"
// when an id is not among the file's points, "Khong co duong di" when the
// pair has no route; a file that cannot be opened ends the command without
// a message, one that is no route data file or does not hold together with
// the error "Error in opening file" and its path. TRUE when lines were
// selected (the view then repaints).
BOOL LookUpRouteFile(CTopoLayerProcessDoc& doc, const CString& path, DWORD fromPointId, DWORD toPointId);

// The same in the older layout of three files: the chosen file a bare
// distance matrix (n x n f64 from offset 0), n a u32 in the file of the same
// name with ".Num", the next-node matrix (n x n u32) in the one with ".Path";
// the points are found in the layer. "duong di !!!" is shown before the
// route's lines, found through the layer's cheapest links, are selected.
BOOL LookUpRouteMatrixFiles(CTopoLayerProcessDoc& doc, const CString& path, DWORD fromPointId, DWORD toPointId);
