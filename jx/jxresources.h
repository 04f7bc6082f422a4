#pragma once

// The print engine library's own resources: the dialog templates of the
// preview window, the print-list editor and the property dialogs, the
// preview's menu, and the ids of their controls and commands.
//
// The program has resources of the same numbers (its own dialogs 138 and
// 139), so the library's are registered under names of their own, as each
// module once carried its resources apart; the dialogs still answer to
// their numbers in the modal hook.

#include "platform/base/wintypes.h"

// -- dialogs, by number and by the name they are registered under
inline constexpr UINT IDD_JX_PREVIEW = 131;
inline constexpr UINT IDD_JX_PRINT_LIST = 135;
inline constexpr UINT IDD_JX_STRING_PROP = 137;
inline constexpr UINT IDD_JX_ARC_EDIT = 138;
inline constexpr UINT IDD_JX_USER_PROP = 139;
inline constexpr UINT IDD_JX_OBJECTS = 176;
inline constexpr const char* kJxPreviewDialog = "JX_PRINT_PREVIEW";
inline constexpr const char* kJxPrintListDialog = "JX_PRINT_OBJECT_LIST";
inline constexpr const char* kJxStringPropDialog = "JX_STRING_PROPERTIES";
inline constexpr const char* kJxArcEditDialog = "JX_ARC_EDIT";
inline constexpr const char* kJxUserPropDialog = "JX_USER_PROPERTIES";
inline constexpr const char* kJxObjectsDialog = "JX_OBJECTS";

// -- the preview's menu
inline constexpr UINT IDR_JX_PREVIEW_MENU = 132;

// -- preview commands (buttons and menu items) and controls
inline constexpr UINT ID_JX_PREVIEW_PRINT = 32771;
inline constexpr UINT ID_JX_PREVIEW_PREV_COLUMN = 32772;
inline constexpr UINT ID_JX_PREVIEW_NEXT_COLUMN = 32773;
inline constexpr UINT ID_JX_PREVIEW_PREV_ROW = 32774;
inline constexpr UINT ID_JX_PREVIEW_NEXT_ROW = 32775;
inline constexpr UINT ID_JX_PREVIEW_EXIT = 32776;
inline constexpr UINT ID_JX_PREVIEW_BORDER = 32782;
inline constexpr UINT ID_JX_PREVIEW_PAGE_NUMBER = 32784;
inline constexpr UINT IDC_JX_ZOOM_IN = 1090;
inline constexpr UINT IDC_JX_ZOOM_OUT = 1091;
inline constexpr UINT IDC_JX_PAGES_ACROSS = 1007;
inline constexpr UINT IDC_JX_PAGES_DOWN = 1008;
inline constexpr UINT IDC_JX_PAGES_ACROSS_LABEL = 1086;
inline constexpr UINT IDC_JX_PAGES_DOWN_LABEL = 1087;
inline constexpr UINT IDC_JX_PREVIEW_VSCROLL = 1088;
inline constexpr UINT IDC_JX_PREVIEW_HSCROLL = 1089;
// Opens the print-list editor from the preview.
inline constexpr UINT ID_JX_EDIT_PRINT_LIST = 1018;

// -- print-list editor
inline constexpr UINT IDC_JX_STANDARD_LIST = 1013;
inline constexpr UINT IDC_JX_OBJECT_LIST = 1014;
inline constexpr UINT IDC_JX_ADD = 1015;
inline constexpr UINT IDC_JX_REMOVE = 1016;
inline constexpr UINT IDC_JX_EDIT = 1017;

// -- "Objects"
inline constexpr UINT IDC_JX_OBJ_LEFT = 1056;
inline constexpr UINT IDC_JX_OBJ_TOP = 1057;
inline constexpr UINT IDC_JX_OBJ_RIGHT = 1058;
inline constexpr UINT IDC_JX_OBJ_BOTTOM = 1059;
inline constexpr UINT IDC_JX_OBJ_LEFT_SPIN = 1060;
inline constexpr UINT IDC_JX_OBJ_TOP_SPIN = 1061;
inline constexpr UINT IDC_JX_OBJ_RIGHT_SPIN = 1062;
inline constexpr UINT IDC_JX_OBJ_BOTTOM_SPIN = 1063;
inline constexpr UINT IDC_JX_OBJ_PEN = 1064;
inline constexpr UINT IDC_JX_OBJ_PEN_STYLE = 1065;
inline constexpr UINT IDC_JX_OBJ_PEN_COLOR = 1066;
inline constexpr UINT IDC_JX_OBJ_PEN_WIDTH = 1067;
inline constexpr UINT IDC_JX_OBJ_PEN_WIDTH_SPIN = 1068;
inline constexpr UINT IDC_JX_OBJ_BRUSH = 1069;
inline constexpr UINT IDC_JX_OBJ_BRUSH_COLOR = 1070;

// -- "Arc Edit"
inline constexpr UINT IDC_JX_ARC_LEFT = 1074;
inline constexpr UINT IDC_JX_ARC_LEFT_SPIN = 1075;
inline constexpr UINT IDC_JX_ARC_TOP = 1076;
inline constexpr UINT IDC_JX_ARC_TOP_SPIN = 1077;
inline constexpr UINT IDC_JX_ARC_RIGHT = 1078;
inline constexpr UINT IDC_JX_ARC_BOTTOM = 1079;
inline constexpr UINT IDC_JX_ARC_RIGHT_SPIN = 1080;
inline constexpr UINT IDC_JX_ARC_BOTTOM_SPIN = 1081;
inline constexpr UINT IDC_JX_ARC_COLOR = 1082;
inline constexpr UINT IDC_JX_ARC_STYLE = 1083;
inline constexpr UINT IDC_JX_ARC_WIDTH_SPIN = 1084;
inline constexpr UINT IDC_JX_ARC_WIDTH = 1085;
inline constexpr UINT IDC_JX_ARC_START_X = 1086;
inline constexpr UINT IDC_JX_ARC_START_X_SPIN = 1087;
inline constexpr UINT IDC_JX_ARC_END_X = 1088;
inline constexpr UINT IDC_JX_ARC_END_X_SPIN = 1089;
inline constexpr UINT IDC_JX_ARC_START_Y = 1090;
inline constexpr UINT IDC_JX_ARC_START_Y_SPIN = 1091;
inline constexpr UINT IDC_JX_ARC_END_Y = 1092;
inline constexpr UINT IDC_JX_ARC_END_Y_SPIN = 1093;

// -- "String Properties"
inline constexpr UINT IDC_JX_STR_POS_X = 1027;
inline constexpr UINT IDC_JX_STR_POS_Y = 1028;
inline constexpr UINT IDC_JX_STR_TEXT = 1029;
inline constexpr UINT IDC_JX_STR_FONT = 1030;
inline constexpr UINT IDC_JX_STR_POS_Y_SPIN = 1052;
inline constexpr UINT IDC_JX_STR_POS_X_SPIN = 1053;

// -- "User Properties"
inline constexpr UINT IDC_JX_USER_OFFSET_X = 1034;
inline constexpr UINT IDC_JX_USER_OFFSET_Y = 1035;
inline constexpr UINT IDC_JX_USER_POS_X = 1036;
inline constexpr UINT IDC_JX_USER_POS_Y = 1037;
inline constexpr UINT IDC_JX_USER_WIDTH = 1038;
inline constexpr UINT IDC_JX_USER_HEIGHT = 1039;
inline constexpr UINT IDC_JX_USER_CLIP = 1040;

// -- the colour box's swatch and its popup's "More" button
inline constexpr UINT IDC_JX_COLOR_SWATCH = 1026;
inline constexpr UINT IDC_JX_COLOR_MORE = 101;

// Registers the library's templates and menu; called when the library is
// loaded (again is harmless).
void RegisterJxResources();
