#pragma once

// The resources of the main frame and the application object, as data the
// program registers at start-up: the main frame's menu (128) and the map
// document's (129) with their accelerator tables, the toolbars' context
// menu (130), the context-menu manager's menu (101), the method menu (164)
// and the map-list menu (194); the toolbars 128 (standard), 165 (Shortest
// Path), 167 (Nearest Node N - 1), 1019 (Nearest Node 1 - N), 168
// (Relation) and 190 (Edit Point) with their button images; the program's
// icon (128) and the map document's (129); the splash picture (179); the
// quick-view bar's dialog template 102; the frame's titles and the prompts
// of the commands on its menus and toolbars. The tool cursors are the map
// views' own (engine/views/toolcursors.h).

#include "platform/base/wintypes.h"

// ---- Menus, accelerators and icons --------------------------------------------
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_MAPLISTTYPE = 129;
inline constexpr UINT IDR_TOOLBAR_MENU = 130;
inline constexpr UINT IDR_TEST_MENU = 101;
inline constexpr UINT IDR_METHOD_MENU = 164;
inline constexpr UINT IDR_MAP_LIST_MENU = 194;

// ---- Toolbars ----------------------------------------------------------------------
// The standard toolbar is resource 128 (IDR_MAINFRAME).
inline constexpr UINT IDR_SHORTEST_PATH_BAR = 165;
inline constexpr UINT IDR_NEAREST_N1_BAR = 167;
inline constexpr UINT IDR_NEAREST_1N_BAR = 1019;
inline constexpr UINT IDR_RELATION_BAR = 168;
inline constexpr UINT IDR_EDIT_POINT_BAR = 190;

// ---- The quick-view bar and the splash ------------------------------------------
inline constexpr UINT IDD_QUICKVIEW = 102;
// The bar's id, and the command that shows and hides it.
inline constexpr UINT ID_VIEW_QUICKVIEW = 103;
inline constexpr UINT IDB_SPLASH = 179;

// ---- Commands --------------------------------------------------------------------------
inline constexpr UINT ID_VIEW_CUSTOMIZE = 32775;
// The context menu's items that stand for user-defined toolbars 0 to 9.
inline constexpr UINT ID_VIEW_USER_TOOLBAR1 = 32780;
inline constexpr UINT ID_VIEW_USER_TOOLBAR10 = 32789;
inline constexpr UINT ID_TOGGLE_SEARCH_BAR = 32794;
inline constexpr UINT ID_INPUT_KEYWORD = 32881;
inline constexpr UINT ID_METHOD_NONE = 32891;
// 32892 to 32895, the four route methods, are the route view's
// (routing/CTopoLayerProcessView.h).
inline constexpr UINT ID_SELECT_METHOD = 32896;
inline constexpr UINT ID_TOGGLE_SHORTEST_PATH_BAR = 32897;
inline constexpr UINT ID_TOGGLE_NEAREST_N1_BAR = 32898;
inline constexpr UINT ID_TOGGLE_NEAREST_1N_BAR = 32899;
inline constexpr UINT ID_TOGGLE_RELATION_BAR = 32900;
inline constexpr UINT ID_METHOD_EDIT_POINT = 32941;
inline constexpr UINT ID_MAP_LIST = 32942;
inline constexpr UINT ID_MAP_LIST_PLACEHOLDER = 32946;
// One command per row of the built-in map table.
inline constexpr UINT ID_OPEN_BUILT_IN_MAP_FIRST = 40000;
inline constexpr UINT ID_OPEN_BUILT_IN_MAP_LAST = 40012;

// ---- Strings -------------------------------------------------------------------------------
inline constexpr UINT IDS_MENUBAR = 32901;
inline constexpr UINT IDS_STANDARD_TOOLBAR = 32902;
inline constexpr UINT IDS_SHORTEST_PATH = 32903;
inline constexpr UINT IDS_NEAREST_N1 = 32904;
inline constexpr UINT IDS_NEAREST_1N = 32905;
inline constexpr UINT IDS_RELATION = 32906;
inline constexpr UINT IDS_SELECT_METHOD = 32907;
inline constexpr UINT IDS_QUICKVIEW = 32909;
inline constexpr UINT IDS_EDIT_POINT = 32910;

// Registers them once; later calls do nothing.
void RegisterProgramResources();
