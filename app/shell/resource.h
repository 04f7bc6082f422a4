#pragma once

// Numbers of the program's own resources and commands, as the menus, the
// dialog templates and the string table know them.

#include "platform/base/wintypes.h"

// ---- Commands -------------------------------------------------------------------
// "Confi&guration...": the configuration dialog of the active map.
inline constexpr UINT ID_CONFIGURATION = 32777;
// Posted to a map window once its map has opened: the search bar opens the
// attribute database and the first search runs.
inline constexpr UINT ID_REFRESH_SEARCH_PANES = 32890;
// "Add &Favorites" of the search form's result menu.
inline constexpr UINT ID_ADD_FAVORITES = 32889;

// ---- The search bar ----------------------------------------------------------------
// The bar's own id (its docking state is kept under it).
inline constexpr UINT IDW_SEARCH_BAR = 32793;
// The "Layer list" control in folder 0 of the bar's outlook bar.
inline constexpr UINT IDC_LAYER_LIST = 32930;

// ---- Dialogs and their controls --------------------------------------------------
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDC_ABOUT_CREDITS = 32796;
inline constexpr UINT IDC_ABOUT_ATTRIBUTION = 1049;
inline constexpr UINT IDB_ABOUT_PICTURE = 175;

inline constexpr UINT IDD_CONFIGURATION = 138;
inline constexpr UINT IDC_MEDIA_DIRECTORY = 1001;
inline constexpr UINT IDC_UNIT = 1008;
inline constexpr UINT IDC_INTERFACE_VIETNAMESE = 1010;
inline constexpr UINT IDC_INTERFACE_ENGLISH = 1011;
inline constexpr UINT IDC_BROWSE_MEDIA = 1012;

// The search form in the lower pane of the search bar.
inline constexpr UINT IDD_FORM_SEARCH = 133;
inline constexpr UINT IDC_SEARCH_KEYWORD = 159;
inline constexpr UINT IDC_SEARCH_RESULTS = 1003;
inline constexpr UINT IDC_SEARCH_BUTTON = 1007;

inline constexpr UINT IDD_STREET_INFO = 139;
inline constexpr UINT IDD_SOCIETY_INFO = 1014;
inline constexpr UINT IDC_PICTURE = 180;
inline constexpr UINT IDC_MEDIA = 1013;
inline constexpr UINT IDC_FIELD_LIST = 1020;

// The map print options and the page setup's button that opens them.
inline constexpr UINT IDD_MAP_PRINT_OPTION = 169;
inline constexpr UINT IDC_PAGES_ACROSS = 1025;
inline constexpr UINT IDC_PAGES_ACROSS_SPIN = 1026;
inline constexpr UINT IDC_PAGES_DOWN = 1027;
inline constexpr UINT IDC_PAGES_DOWN_SPIN = 1028;
inline constexpr UINT IDC_PRINT_ALL_MAP = 1030;
inline constexpr UINT IDC_PRINT_IN_SCREEN = 1031;
inline constexpr UINT IDC_PAGE_SETUP_OPTION = 170;

// ---- Strings --------------------------------------------------------------------------
inline constexpr UINT IDS_APP_TITLE = 57344;
inline constexpr UINT IDS_ABOUT_CONTACT = 32808;
inline constexpr UINT IDS_MEDIA_PATH_INVALID = 32908;
