/*
 * Builds the program's resources in code and registers each under its id: strings, menus,
 * accelerator tables, toolbars with their button images, icons, the splash picture and the
 * quick-view template. RegisterProgramResources is the way in and runs the whole sequence once. A
 * command id ties the parts together: the same id can carry a prompt, menu entries, a key and a
 * button image, so a change to a command often touches several tables here. Pictures are not
 * loaded from files: button images are text grids turned into colours pixel by pixel, and the
 * splash is computed by a function of x and y.
 */
#include "app/shell/programresources.h"

#include "app/shell/resource.h"

#include "routing/CTopoLayerProcessView.h"

#include "engine/views/CEditLayerView.h"
#include "engine/views/CScrollMapView.h"

#include "platform/base/resources.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/framework/toolbarresources.h"

#include <cassert>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- Strings --------------------------------------------------------------------------
//
// A command's prompt is its fly-by text, then after '\n' its tool tip.

const StringResource kStrings[] = {
    {IDR_MAINFRAME, "Tovrin"},
    {IDR_MAPLISTTYPE, "\nMap List\nMap List Document\nMap List File (*.QLM)\n.QLM\nMap.Document\nMap List  Document"},
    {IDS_APP_TITLE, "Tovrin"},
    {IDS_MENUBAR, "Menubar"},
    {IDS_STANDARD_TOOLBAR, "Standard Toolbar"},
    {IDS_SHORTEST_PATH, "Shortest Path"},
    {IDS_NEAREST_N1, "Nearest Node N - 1"},
    {IDS_NEAREST_1N, "Nearest Node 1 - N"},
    {IDS_RELATION, "Relation"},
    {IDS_SELECT_METHOD, "Select Method"},
    {IDS_QUICKVIEW, "QuickView"},
    {IDS_EDIT_POINT, "Edit Point"},

    {ID_FILE_OPEN, "Open a map list\nOpen Map"},
    {ID_FILE_CLOSE, "Close the map without saving it\nClose Map"},
    {ID_FILE_SAVE, "Save the map\nSave Map"},
    {ID_FILE_PRINT_SETUP, "Change the page settings of the map\nPage Setup"},
    {ID_FILE_PRINT, "Print the map\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Show the map's pages as they will print\nPrint Preview"},
    {ID_APP_ABOUT, "Show the program's information\nAbout"},
    {ID_APP_EXIT, "Quit the program\nExit"},
    {ID_HELP_FINDER, "List the help topics\nHelp Topics"},
    {ID_VIEW_TOOLBAR, "Show or hide the standard toolbar\nStandard Toolbar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nStatus Bar"},
    {ID_VIEW_QUICKVIEW, "Show or hide the quick view\nQuick View"},
    {ID_VIEW_CUSTOMIZE, "Customize the toolbars\nCustomize"},
    {ID_TOGGLE_SEARCH_BAR, "Show or hide the search bar\nToggle Search Bar"},
    {ID_CONFIGURATION, "Change the map's configuration\nConfiguration"},
    {ID_INPUT_KEYWORD, "Input keyword\nInput keyword"},
    {ID_MAP_LIST, "Open one of the maps delivered with the program\nMap List"},
    {ID_SELECT_METHOD, "Choose the route method\nSelect Method"},
    {ID_METHOD_NONE, "Route with no method\nNone"},
    {ID_METHOD_SHORTEST_PATH, "Route through the positions by the shortest path\nShortest Path"},
    {ID_METHOD_NEAREST_N_TO_ONE, "Find the nearest of many nodes to one\nNearest Node N - 1"},
    {ID_METHOD_NEAREST_ONE_TO_N, "Find the nearest of many nodes from one\nNearest Node 1 - N"},
    {ID_METHOD_RELATION, "Find what can be reached from a position\nRelation"},
    {ID_TOGGLE_SHORTEST_PATH_BAR, "Show or hide the Shortest Path toolbar\nShortest Path"},
    {ID_TOGGLE_NEAREST_N1_BAR, "Show or hide the Nearest Node N - 1 toolbar\nNearest Node N - 1"},
    {ID_TOGGLE_NEAREST_1N_BAR, "Show or hide the Nearest Node 1 - N toolbar\nNearest Node 1 - N"},
    {ID_TOGGLE_RELATION_BAR, "Show or hide the Relation toolbar\nRelation"},

    {ID_VIEW_FIT_IN_WINDOW, "Fit the map in window\nFit in Window"},
    {ID_VIEW_ZOOM_IN, "Display a closer view of a map\nZoom In"},
    {ID_VIEW_ZOOM_OUT, "Display a wider view of a map\nZoom Out"},
    {ID_ZOOM_IN_RECT, "Zoom in rect\nZoom in rect"},
    {ID_MOVE_MAP, "Move map\nMove map"},
    {ID_SELECT_POINT_OR_TEXT, "Select point or text\nSelect point or text"},
    {ID_ADD_POINT, "Add point\nAdd point"},
    {ID_ADD_TEXT, "Add text\nAdd text"},
    {ID_MOVE_POINT_OR_TEXT, "Move point or text\nMove point or text"},
    {ID_ROTATE_TEXT, "Rotate text\nRotate text"},
    {ID_DELETE_POINT_OR_TEXT, "Delete point or text\nDelete point or text"},

    {ID_OPEN_WAY, "Open Way\nOpen Way"},
    {ID_SAVE_WAY, "Save Way\nSave Way"},
    {ID_OBJECT_INFORMATION, "Object Information\nObject Information"},
    // Greyed out unless the street layer is the current one; the prompt says so.
    {ID_CHANGE_DIRECTION, "Change Direction of the street clicked (choose the street layer in the Layer list "
                          "first)\nChange Direction"},
    {ID_GET_DIRECTION, "Get Direction\nGet Direction"},
    {ID_START_POSITION, "Start Position\nStart Position"},
    {ID_END_POSITION, "End Position\nEnd Position"},
    {ID_AGENT_POSITION, "Agent Position\nAgent Position"},
    {ID_RETURN, "Return\nReturn"},
    {ID_BEST_WAY, "Best Way\nBest Way"},
    {ID_ROUND_WAY, "Round Way\nRound Way"},
    {ID_REMOVE_ALL_NODES, "Remove all nodes\nRemove all nodes"},
    {ID_FIT_WAY_TO_SCREEN, "Fit way to screen\nFit way to screen"},
    {ID_TOPO_RELATION, "Topo relation\nTopo relation"},
    {ID_TOPO_RELATION_PARAMETERS, "Topo relation parameters\nTopo relation parameters"},
};

// ---- Menus ------------------------------------------------------------------------------

const MenuResourceItem kSeparator{MF_SEPARATOR};

// Makes a plain command entry with no children. In the text, & marks the letter to underline, and
// what follows \t is only a label: the key itself works through RegisterAccelerators, so a
// shortcut changed in one place has to be changed in the other.
MenuResourceItem Item(UINT id, const char* text)
{
    return {MF_STRING, id, text, {}};
}

// Makes an entry that opens a submenu. The items are taken by value and moved into the result, so
// callers can pass a braced list, a function's result or a named vector, which stays usable after
// the call.
MenuResourceItem Popup(const char* text, std::vector<MenuResourceItem> items)
{
    // The id is 0 because a popup opens its children and sends no command of its own.
    return {MF_POPUP, 0, text, std::move(items)};
}

// Builds a fresh list on each call. The Route menu's Method submenu and the separate
// IDR_METHOD_MENU both use it, so a route method added here appears in the two places with the
// same text and order.
std::vector<MenuResourceItem> MethodItems()
{
    return {Item(ID_METHOD_NONE, "None"), Item(ID_METHOD_SHORTEST_PATH, "&Shortest Path"),
            Item(ID_METHOD_NEAREST_N_TO_ONE, "Nearest N - &1"), Item(ID_METHOD_NEAREST_ONE_TO_N, "Nearest 1 - &N"),
            Item(ID_METHOD_RELATION, "&Relation")};
}

// Shared by the two menu bars, so Help reads the same with and without an open map.
MenuResourceItem HelpMenu()
{
    return Popup("&Help",
                 {Item(ID_HELP_FINDER, "&Help Topics\tF1"), kSeparator, Item(ID_APP_ABOUT, "&About Tovrin...")});
}

// Registers two menu bars, whose top level is a row of popups, and then four menus that hold a
// single popup with the commands inside it. Code that shows one of those four has to take the
// submenu at position 0, not the menu itself.
void RegisterMenus()
{
    // The smaller bar offers nothing that needs a map: no save, print, zoom or route commands. Its
    // shortcut labels match the three keys of the accelerator table registered under the same id.
    RegisterMenuResource(IDR_MAINFRAME, {
        Popup("&File", {Item(ID_FILE_OPEN, "&Open Map...\tCtrl+O"), kSeparator, Item(ID_FILE_MRU_FILE1, "Recent File"),
                        kSeparator, Item(ID_APP_EXIT, "E&xit\tCtrl+Q")}),
        Popup("&View", {Item(ID_VIEW_TOOLBAR, "Standard Toolbar"), Item(ID_VIEW_QUICKVIEW, "&Quick View"), kSeparator,
                        Item(ID_VIEW_CUSTOMIZE, "&Customize...")}),
        HelpMenu(),
    });
    // The full bar goes with a map. IDR_MAPLISTTYPE also names a string, an accelerator table and
    // an icon in this code, so the id has to stay the same in all four registrations.
    RegisterMenuResource(IDR_MAPLISTTYPE, {
        Popup("&File", {Item(ID_FILE_OPEN, "&Open Map...\tCtrl+O"), Item(ID_FILE_CLOSE, "&Close Map\tCtrl+W"),
                        Item(ID_FILE_SAVE, "&Save Map\tCtrl+S"), kSeparator, Item(ID_OPEN_WAY, "Open Way..."),
                        Item(ID_SAVE_WAY, "Save Way ..."), kSeparator, Item(ID_FILE_PRINT_SETUP, "Page Set&up..."),
                        Item(ID_FILE_PRINT_PREVIEW, "Print Pre&view"), Item(ID_FILE_PRINT, "&Print...\tCtrl+P"),
                        kSeparator, Item(ID_FILE_MRU_FILE1, "Recent File"), kSeparator,
                        Item(ID_APP_EXIT, "E&xit\tCtrl+Q")}),
        Popup("&View", {Item(ID_VIEW_TOOLBAR, "Standard Toolbar"), Item(ID_VIEW_STATUS_BAR, "&Status Bar"),
                        Item(ID_TOGGLE_SEARCH_BAR, "&Search"), Item(ID_VIEW_QUICKVIEW, "&Quick View"), kSeparator,
                        Item(ID_VIEW_FIT_IN_WINDOW, "&Fit in Window\tCtrl+0"),
                        Item(ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++"), Item(ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-"),
                        kSeparator, Item(ID_VIEW_CUSTOMIZE, "&Customize...")}),
        Popup("&Map", {Item(ID_ZOOM_IN_RECT, "&Zoom in rect"), Item(ID_MOVE_MAP, "&Move map"),
                       Item(ID_OBJECT_INFORMATION, "Object &Information"), kSeparator,
                       Item(ID_SELECT_POINT_OR_TEXT, "&Select point or text"), Item(ID_ADD_POINT, "Add &point"),
                       Item(ID_ADD_TEXT, "Add &text"), Item(ID_MOVE_POINT_OR_TEXT, "Mo&ve point or text"),
                       Item(ID_ROTATE_TEXT, "&Rotate text"), Item(ID_DELETE_POINT_OR_TEXT, "&Delete point or text"),
                       kSeparator, Item(ID_INPUT_KEYWORD, "Input &keyword"), kSeparator,
                       Item(ID_CONFIGURATION, "Confi&guration...")}),
        Popup("&Route", {Popup("&Method", MethodItems()), kSeparator, Item(ID_START_POSITION, "&Start Position"),
                         Item(ID_END_POSITION, "&End Position"), Item(ID_AGENT_POSITION, "&Agent Position"),
                         kSeparator, Item(ID_RETURN, "Re&turn"), Item(ID_BEST_WAY, "&Best Way"),
                         Item(ID_ROUND_WAY, "R&ound Way"), kSeparator, Item(ID_TOPO_RELATION, "Topo re&lation"),
                         Item(ID_TOPO_RELATION_PARAMETERS, "Topo relation &parameters..."), kSeparator,
                         Item(ID_CHANGE_DIRECTION, "&Change Direction"),
                         kSeparator, Item(ID_REMOVE_ALL_NODES, "Remove all &nodes"),
                         Item(ID_FIT_WAY_TO_SCREEN, "&Fit way to screen")}),
        Popup("&Window", {Item(ID_WINDOW_CASCADE, "&Cascade"), Item(ID_WINDOW_TILE_HORZ, "&Tile"),
                          Item(ID_WINDOW_ARRANGE, "&Arrange Icons")}),
        HelpMenu(),
    });

    // This popup is assembled in a vector because part of it comes from a range of ids. The order
    // of the steps is the order shown: the standard toolbar, the user toolbars, then the remaining
    // bars and Customize.
    std::vector<MenuResourceItem> toolbarMenu = {Item(ID_VIEW_TOOLBAR, "Standard Toolbar")};
    // Walks the range including both ends, so the user toolbar ids have to be consecutive: every
    // number between the first and the last gets an entry. They all start with the same text and
    // differ only in id.
    for (UINT id = ID_VIEW_USER_TOOLBAR1; id <= ID_VIEW_USER_TOOLBAR10; ++id)
        toolbarMenu.push_back(Item(id, "User Toolbar"));
    // The braced list lives until the loop ends, and its elements are const, so each one is copied
    // into the vector.
    for (MenuResourceItem item : {Item(ID_VIEW_STATUS_BAR, "&Status Bar"), Item(ID_VIEW_QUICKVIEW, "&Quick View"),
                                  Item(ID_TOGGLE_SEARCH_BAR, "&Search"), kSeparator,
                                  Item(ID_TOGGLE_SHORTEST_PATH_BAR, "&Shortest Path"),
                                  Item(ID_TOGGLE_NEAREST_N1_BAR, "Nearest Node &N - 1"),
                                  Item(ID_TOGGLE_NEAREST_1N_BAR, "Nearest node &1 - N"),
                                  Item(ID_TOGGLE_RELATION_BAR, "&Relation"), kSeparator,
                                  Item(ID_VIEW_CUSTOMIZE, "&Customize...")})
        toolbarMenu.push_back(item);
    // Popup receives a copy of toolbarMenu.
    RegisterMenuResource(IDR_TOOLBAR_MENU, {Popup("Toolbars", toolbarMenu)});

    // Repeats the three zoom commands of the View menu under the same ids, so they reach the same
    // handlers. The entries leave out the shortcut labels.
    RegisterMenuResource(IDR_TEST_MENU, {Popup("View", {Item(ID_VIEW_FIT_IN_WINDOW, "&Fit in Window"),
                                                        Item(ID_VIEW_ZOOM_IN, "Zoom &In"),
                                                        Item(ID_VIEW_ZOOM_OUT, "Zoom &Out")})});
    RegisterMenuResource(IDR_METHOD_MENU, {Popup("Method", MethodItems())});
    RegisterMenuResource(IDR_MAP_LIST_MENU, {Popup("Map List", {Item(ID_MAP_LIST_PLACEHOLDER, "Map")})});
}

// Registers one key table for the program without a map and a longer one for use with a map. The
// second starts as a copy of the first, so a key added to the first list works in both.
void RegisterAccelerators()
{
    // FVIRTKEY is set on every entry, so the key is read as a virtual-key code and not as a
    // character. Letters and digits have codes equal to their upper-case ASCII values, which is
    // why 'O' works; a lower-case 'o' is 0x6F, the keypad's divide key. The casts keep 16 bits of
    // the command, so command ids must not exceed 65535.
    const auto key = [](BYTE modifiers, UINT vk, UINT command) {
        return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), static_cast<WORD>(vk), static_cast<WORD>(command)};
    };
    // Without a map: open one, help, exit.
    const std::vector<ACCEL> program = {key(FCONTROL, 'O', ID_FILE_OPEN), key(0, VK_F1, ID_HELP_FINDER),
                                        key(FCONTROL, 'Q', ID_APP_EXIT)};
    // The vector is passed here and then copied for the map table, so it must keep its three
    // entries after this call.
    RegisterAcceleratorResource(IDR_MAINFRAME, program);
    // With a map besides: save, print, close, and the zoom of the map.
    // Ctrl++ is the key of = and + with Ctrl, with or without Shift (the
    // plus needs Shift on some keyboards), or the keypad's +.
    std::vector<ACCEL> map = program;
    // Adds nine entries to the three shared ones, twelve in all. An entry matches only its exact
    // modifiers, hence the separate line for Ctrl+Shift with the plus key. Zooming out has no
    // Shift variant. '0' is the zero of the main key row; the keypad's zero has another code and
    // is not in the table.
    map.insert(map.end(), {key(FCONTROL, 'S', ID_FILE_SAVE), key(FCONTROL, 'P', ID_FILE_PRINT),
                           key(FCONTROL, 'W', ID_FILE_CLOSE), key(FCONTROL, VK_OEM_PLUS, ID_VIEW_ZOOM_IN),
                           key(FCONTROL | FSHIFT, VK_OEM_PLUS, ID_VIEW_ZOOM_IN), key(FCONTROL, VK_ADD, ID_VIEW_ZOOM_IN),
                           key(FCONTROL, VK_OEM_MINUS, ID_VIEW_ZOOM_OUT), key(FCONTROL, VK_SUBTRACT, ID_VIEW_ZOOM_OUT),
                           key(FCONTROL, '0', ID_VIEW_FIT_IN_WINDOW)});
    RegisterAcceleratorResource(IDR_MAPLISTTYPE, map);
}

// ---- Toolbar button images ---------------------------------------------------------------
//
// Each image is 16 x 15 pixels, one character a pixel; '.' is the light
// grey that the toolbars take as transparent.

constexpr int kImageWidth = 16;
// Also the number of rows in the Glyph type. More than 15 rows do not compile, but fewer do, and
// the missing ones become null pointers that RegisterToolBar would read, so every image must list
// all 15.
constexpr int kImageHeight = 15;
using Glyph = const char* const[kImageHeight];

// Turns one character of an image into its colour. Case matters: 'r' is bright red and 'R' dark
// red, while 'g' is grey and 'G' dark green.
COLORREF PaletteColour(char c)
{
    switch (c) {
    case 'k': return RGB(0, 0, 0);
    case 'w': return RGB(255, 255, 255);
    case 'g': return RGB(128, 128, 128);
    case 'r': return RGB(255, 0, 0);
    case 'R': return RGB(128, 0, 0);
    case 'G': return RGB(0, 128, 0);
    case 'l': return RGB(0, 255, 0);
    case 'b': return RGB(0, 0, 255);
    case 'n': return RGB(0, 0, 128);
    case 'y': return RGB(255, 255, 0);
    case 'o': return RGB(128, 128, 0);
    // '.' lands here, and so does any letter that is not listed, so a mistyped character shows as
    // a transparent hole and not as an error.
    default: return RGB(192, 192, 192);
    }
}

Glyph kOpenMap = {
    "................", "................", "................", ".kkkk...........", "kyyyyk..........",
    "kyyyyykkkkkkk...", "kyyyyyyyyyyyyk..", "kyyykkkkkkkkkkkk", "kyykoooooooooook", "kykoooooooooook.",
    "kykooooooooook..", "kkoooooooooook..", "kkkkkkkkkkkkk...", "................", "................",
};
// The folder of kOpenMap moved down one row, which makes room for the red route line in the rows
// above. Change the two folders together to keep the buttons a matching pair.
Glyph kOpenWay = {
    "...........r....", "..........r.r...", "....rrr..r...r..", "...r...rr.....r.", ".kkkk...........",
    "kyyyyk..........", "kyyyyykkkkkkk...", "kyyyyyyyyyyyyk..", "kyyykkkkkkkkkkkk", "kyykoooooooooook",
    "kykoooooooooook.", "kykooooooooook..", "kkoooooooooook..", "kkkkkkkkkkkkk...", "................",
};
Glyph kMapList = {
    "................", ".kkkkkkkkkkkkk..", ".kwwwwwwwwwwwk..", ".kwGGwwwwbbwwk..", ".kwGGGwwbbbbwk..",
    ".kwwGwwwwbbwwk..", ".kwwwwrrrwwwwk..", ".kwwwrwwwrwwwk..", ".kwwrwwwwwrwwk..", ".kwrwwGGwwwrwk..",
    ".kwwwGGGGwwwwk..", ".kwwwwGGwwwwwk..", ".kwwwwwwwwwwwk..", ".kkkkkkkkkkkkk..", "................",
};
Glyph kSaveMap = {
    "................", ".kkkkkkkkkkkkkk.", ".knkwwwwwwwwknk.", ".knkwwwwwwwwknk.", ".knkwwwwwwwwknk.",
    ".knkwwwwwwwwknk.", ".knnkkkkkkkknnk.", ".knnnnnnnnnnnnk.", ".knnkkkkkkkknnk.", ".knnkggkwwwknnk.",
    ".knnkggkwwwknnk.", ".knnkggkwwwknnk.", "..kkkkkkkkkkkkk.", "................", "................",
};
// The same disk as kSaveMap; only three rows of the label differ, where a red line is drawn.
Glyph kSaveWay = {
    "................", ".kkkkkkkkkkkkkk.", ".knkwwwwwwwwknk.", ".knkwrwwwwrwknk.", ".knkwwrwwrwwknk.",
    ".knkwwwrrwwwknk.", ".knnkkkkkkkknnk.", ".knnnnnnnnnnnnk.", ".knnkkkkkkkknnk.", ".knnkggkwwwknnk.",
    ".knnkggkwwwknnk.", ".knnkggkwwwknnk.", "..kkkkkkkkkkkkk.", "................", "................",
};
Glyph kPrint = {
    "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwwwwwwk....", "....kwwwwwwk....",
    "..kkkkkkkkkkkk..", ".kggggggggggggk.", ".kggggggggggllk.", ".kggggggggggggk.", ".kkkkkkkkkkkkkk.",
    ".kgkwwwwwwwwkgk.", "..kkwwwwwwwwkk..", "....kwwwwwwk....", "....kkkkkkkk....", "................",
};
Glyph kAbout = {
    "................", ".....nnnnnn.....", "....nn....nn....", "...nn......nn...", "...nn......nn...",
    "...........nn...", "..........nn....", ".........nn.....", "........nn......", ".......nn.......",
    ".......nn.......", "................", ".......nn.......", ".......nn.......", "................",
};
Glyph kSearchBar = {
    "................", "kkkkkkkkkkkkkkk.", "kbbbbkwwwwwwwwk.", "kwwwwkwwwwwwwwk.", "kwggwkwwkkkwwwk.",
    "kwwwwkwkwwwkwwk.", "kwggwkwkwwwkwwk.", "kwwwwkwkwwwkwwk.", "kwggwkwwkkkkwwk.", "kwwwwkwwwwwkkwk.",
    "kwggwkwwwwwwkkk.", "kwwwwkwwwwwwwkk.", "kkkkkkkkkkkkkkk.", "................", "................",
};
Glyph kConfiguration = {
    "................", ".......kk.......", "...kk.kggk.kk...", "...kgkkggkkgk...", "....kggggggk....",
    "..kkggkkkkggkk..", ".kgggk....kgggk.", ".kggk......kggk.", ".kgggk....kgggk.", "..kkggkkkkggkk..",
    "....kggggggk....", "...kgkkggkkgk...", "...kk.kggk.kk...", ".......kk.......", "................",
};
Glyph kZoomRect = {
    "................", "....kkkkk.......", "...kwwwwwk......", "..kwwwkwwwk.....", "..kwwwkwwwk.....",
    "..kwkkkkkwk.....", "..kwwwkwwwk.....", "..kwwwkwwwk.....", "...kwwwwwk......", "....kkkkkkk.....",
    "..........kkk...", "...........kkk..", "............kkk.", ".............kk.", "................",
};
Glyph kMoveMap = {
    "................", "......kk........", "...kk.kwk.......", "..kwwkkwkkk.....", "..kwwkkwkwwk....",
    "...kwwkwkwwkkk..", "...kwwwwwwwkwwk.", ".kkkwwwwwwwwwwk.", "kwwkwwwwwwwwwwk.", "kwwwwwwwwwwwwk..",
    ".kwwwwwwwwwwwk..", "..kwwwwwwwwwk...", "...kwwwwwwwk....", "....kwwwwwwk....", "................",
};
Glyph kObjectInformation = {
    "................", ".....nnnnnn.....", "...nnwwwwwwnn...", "..nwwwwnnwwwwn..", "..nwwwwnnwwwwn..",
    ".nwwwwwwwwwwwwn.", ".nwwwwnnnwwwwwn.", ".nwwwwwnnwwwwwn.", ".nwwwwwnnwwwwwn.", ".nwwwwwnnwwwwwn.",
    "..nwwwwnnwwwwn..", "..nwwwnnnnwwwn..", "...nnwwwwwwnn...", ".....nnnnnn.....", "................",
};
Glyph kChangeDirection = {
    "................", "................", "....k...........", "...kk...........", "..kkkkkkkkkkkk..",
    ".kkkkkkkkkkkkk..", "..kkkkkkkkkkkk..", "...kk...........", "....k......r....", "...........rr...",
    "..rrrrrrrrrrrr..", "..rrrrrrrrrrrrr.", "..rrrrrrrrrrrr..", "...........rr...", "...........r....",
};
Glyph kSelectMethod = {
    "................", "..GG............", ".GGGG...........", ".GGGG...........", "..GGr...........",
    "....r...........", "....rrrrrr......", ".........r......", ".........r......", ".........rrrrr..",
    ".............r..", "............RRR.", "...........RRRRR", "............RRR.", "................",
};
// The route-position buttons show the marker each puts on the map: a blue
// flag for a start, a red flag for an end, a green pin for an agent.
Glyph kStartPosition = {
    "................", "...kbbbbbb......", "...kbbbbbbbb....", "...kbbbwwbbbb...", "...kbbwbbbbbb...",
    "...kbbbwwbbbb...", "...kbbbbbwbb....", "...kbbwwwbb.....", "...kbbbbb.......", "...k............",
    "...k............", "...k............", "..kkk...........", ".kkkkk..........", "................",
};
Glyph kEndPosition = {
    "................", "...krrrrrr......", "...krrrrrrrr....", "...krrwwwwrrr...", "...krrwrrrrrr...",
    "...krrwwwrrrr...", "...krrwrrrrr....", "...krrwwwwr.....", "...krrrrr.......", "...k............",
    "...k............", "...k............", "..kkk...........", ".kkkkk..........", "................",
};
Glyph kAgentPosition = {
    "................", "......kkkk......", ".....kGGGGk.....", "....kGGGGGGk....", "...kGGGwwGGGk...",
    "...kGGwwwwGGk...", "...kGGwwwwGGk...", "...kGGGwwGGGk...", "....kGGGGGGk....", ".....kGGGGk.....",
    "......kGGk......", "......kGGk......", ".......kk.......", ".......kk.......", "................",
};
Glyph kReturn = {
    "................", "......kkkkk.....", ".....k.....k....", "....k.......k...", "....k.......k...",
    "....k.......k...", "....k.......k...", "....k.......k...", "..kkkkk.....k...", "...kkk......k...",
    "....k.......k...", "............k...", "............k...", "............k...", "................",
};
Glyph kBestWay = {
    "................", ".......y........", ".......y........", "......yyy.......", "..yyyyyyyyyyy...",
    "...yyyyyyyyy....", "....yyyyyyy.....", ".....yyyyy......", "....yyyyyyy.....", "...yyy...yyy....",
    "..yy.......yy...", "................", "rrrrrrrrrrrrrrr.", "................", "................",
};
Glyph kRoundWay = {
    "................", ".....rrrrr......", "...rr.....rr....", "..r.........r...", ".r...........r..",
    ".r...........r..", ".r..........rrr.", ".r...........r..", ".r..............", "..r.............",
    "...rr.....rr....", ".....rrrrr......", "................", "................", "................",
};
// Besides its own command, this cross is what GlyphOf returns for a command that has no image.
Glyph kRemoveAllNodes = {
    "................", ".rr.........rr..", "..rr.......rr...", "...rr.....rr....", "....rr...rr.....",
    ".....rr.rr......", "......rrr.......", ".....rr.rr......", "....rr...rr.....", "...rr.....rr....",
    "..rr.......rr...", ".rr.........rr..", "................", "................", "................",
};
Glyph kFitWayToScreen = {
    "................", "kkkk.......kkkk.", "k.............k.", "k.............k.", "k...rr........k.",
    "....r.r.........", "....r..r........", ".......r..rr....", "........r.r.....", "........rr......",
    "k.............k.", "k.............k.", "k.............k.", "kkkk.......kkkk.", "................",
};
Glyph kTopoRelation = {
    "................", "..b.....b.....b.", "...b....b....b..", "....b...b...b...", ".....b..b..b....",
    "......b.b.b.....", ".......rrr......", ".bbbbbbrrrbbbbbb", ".......rrr......", "......b.b.b.....",
    ".....b..b..b....", "....b...b...b...", "...b....b....b..", "..b.....b.....b.", "................",
};
// Keeps the left half of the kTopoRelation star and puts a small box where its right-hand rays
// would be.
Glyph kTopoRelationParameters = {
    "................", "..b.....b.......", "...b....b.......", "....b...b.......", ".....b..b.......",
    "......b.b.......", ".......rrr......", ".bbbbbbrrr.kkkk.", ".......rrr.kwwk.", "......b.b..kwwk.",
    ".....b..b..kkkk.", "....b...b..k....", "...b....b..k....", "..b.....b..k....", "................",
};
Glyph kSelectPointOrText = {
    "................", "...k............", "...kk...........", "...kwk..........", "...kwwk.........",
    "...kwwwk........", "...kwwwwk.......", "...kwwwwwk......", "...kwwwwwwk.....", "...kwwwkkkkk....",
    "...kwkwk........", "...kk.kwk.......", "...k..kwk.......", ".......kk.......", "................",
};
// The green plus in the lower right corner sits on the same pixels in kAddText, so the two add
// buttons look alike.
Glyph kAddPoint = {
    "................", "................", "....kkkk........", "...krrrrk.......", "..krrrrrrk......",
    "..krrrrrrk......", "..krrrrrrk......", "..krrrrrrk......", "...krrrrk...G...", "....kkkk....G...",
    "..........GGGGG.", "............G...", "............G...", "................", "................",
};
Glyph kAddText = {
    "................", "....kk..........", "....kk..........", "...kkkk.........", "...k..k.........",
    "..kk..kk........", "..kkkkkk........", ".kk....kk.......", ".kk....kk...G...", "kkkk..kkkk..G...",
    "..........GGGGG.", "............G...", "............G...", "................", "................",
};
Glyph kMovePointOrText = {
    "................", ".......k........", "......kkk.......", ".....kkkkk......", ".......k........",
    "...k...k...k....", "..kk...k...kk...", ".kkkkkkkkkkkkk..", "..kk...k...kk...", "...k...k...k....",
    ".......k........", ".....kkkkk......", "......kkk.......", ".......k........", "................",
};
Glyph kRotateText = {
    "................", "....rrrrr.......", "...r.....r......", "..r.......r.....", "..r......rrr....",
    "..r.......r.....", "................", "........kk......", ".......kkkk.....", ".......k..k.....",
    "......kkkkkk....", "......k....k....", ".....kkk..kkk...", "................", "................",
};
// The disc has the outline of the one in kAddPoint, filled with grey instead of red.
Glyph kDeletePointOrText = {
    "................", "................", "....kkkk........", "...kggggk.......", "..kggggggk......",
    "..kggggggk......", "..kggggggk......", "..kggggggk......", "...kggggkrr...rr", "....kkkk..rr.rr.",
    "...........rrr..", "..........rr.rr.", ".........rr...rr", "................", "................",
};

// Ties a toolbar command to its picture.
struct CommandGlyph {
    UINT id;
    // Points at the first row of a Glyph. The row count is lost in this type, so readers rely on
    // kImageHeight, and the pointed-to array must outlive the table, as the constants above do.
    const char* const* rows;
};

// Holds one entry for each command that RegisterToolBars puts on a bar. A new button needs a line
// here as well as there. The order is free, because GlyphOf searches by id and the order of the
// buttons comes from the toolbar lists.
const CommandGlyph kGlyphs[] = {
    {ID_FILE_OPEN, kOpenMap},
    {ID_OPEN_WAY, kOpenWay},
    {ID_MAP_LIST, kMapList},
    {ID_FILE_SAVE, kSaveMap},
    {ID_SAVE_WAY, kSaveWay},
    {ID_FILE_PRINT, kPrint},
    {ID_APP_ABOUT, kAbout},
    {ID_TOGGLE_SEARCH_BAR, kSearchBar},
    {ID_CONFIGURATION, kConfiguration},
    {ID_ZOOM_IN_RECT, kZoomRect},
    {ID_MOVE_MAP, kMoveMap},
    {ID_OBJECT_INFORMATION, kObjectInformation},
    {ID_CHANGE_DIRECTION, kChangeDirection},
    {ID_SELECT_METHOD, kSelectMethod},
    {ID_START_POSITION, kStartPosition},
    {ID_END_POSITION, kEndPosition},
    {ID_AGENT_POSITION, kAgentPosition},
    {ID_RETURN, kReturn},
    {ID_BEST_WAY, kBestWay},
    {ID_ROUND_WAY, kRoundWay},
    {ID_REMOVE_ALL_NODES, kRemoveAllNodes},
    {ID_FIT_WAY_TO_SCREEN, kFitWayToScreen},
    {ID_TOPO_RELATION, kTopoRelation},
    {ID_TOPO_RELATION_PARAMETERS, kTopoRelationParameters},
    {ID_SELECT_POINT_OR_TEXT, kSelectPointOrText},
    {ID_ADD_POINT, kAddPoint},
    {ID_ADD_TEXT, kAddText},
    {ID_MOVE_POINT_OR_TEXT, kMovePointOrText},
    {ID_ROTATE_TEXT, kRotateText},
    {ID_DELETE_POINT_OR_TEXT, kDeletePointOrText},
};

// Searches from the top, so the first entry wins if an id is listed twice. The result points at
// static data and never needs freeing.
const char* const* GlyphOf(UINT id)
{
    for (const CommandGlyph& g : kGlyphs)
        if (g.id == id)
            return g.rows;
    // A debug build stops here when a button was added without an image. With asserts compiled
    // out, the button gets the red cross below, so the toolbar's other images still fall in the
    // right places.
    assert(false && "toolbar command without an image");
    return kRemoveAllNodes;
}

// The toolbar resource and its bitmap: the images of its buttons side by side.
void RegisterToolBar(UINT id, std::vector<UINT> items)
{
    // The list is moved into the resource, so from here on the ids have to be read through
    // resource and not through items.
    ToolBarResource resource{kImageWidth, kImageHeight, std::move(items)};
    // Collects the images in the order of Commands(), which makes that order the order of the
    // pictures in the bitmap. ID_SEPARATOR has no entry in kGlyphs, so if Commands() returned it,
    // the assert in GlyphOf would stop the program.
    std::vector<const char* const*> glyphs;
    for (UINT command : resource.Commands())
        glyphs.push_back(GlyphOf(command));
    // The strip is one image high. The main bar's 14 commands, for example, give 14 * 16 = 224
    // pixels by 15.
    const int width = kImageWidth * static_cast<int>(glyphs.size());
    // The bitmap goes under the same id as the toolbar, which is how the two belong together. The
    // lambda refers to the local glyphs vector, so it must not be kept beyond this function.
    RegisterBitmapResource(id, MakeBitmapFile(width, kImageHeight, [&](int x, int y) {
        // Dividing x by the image width picks the button, and the remainder picks the column in
        // its row. On the main bar x = 37, y = 4 gives 37 / 16 = 2, the map list image, and column
        // 37 % 16 = 5, a 'G', so the pixel is dark green.
        const char* row = glyphs[static_cast<std::size_t>(x / kImageWidth)][y];
        // The column index runs up to 15, so a shorter row would be read past its end, and a
        // longer one would lose its right edge without notice. The check runs for each pixel and
        // exists only in builds with asserts.
        assert(std::strlen(row) == kImageWidth && "toolbar image row of the wrong width");
        // Colours are produced as COLORREF values; PaletteColour gives every character a result,
        // so no pixel is left undefined.
        return PaletteColour(row[x % kImageWidth]);
    }));
    // Comes last because the move empties resource, whose commands were needed above to build the
    // bitmap.
    RegisterToolBarResource(id, std::move(resource));
}

// Lists the buttons of each bar from left to right. ID_SEPARATOR divides groups and has no
// picture. Each command named here needs its entry in kGlyphs.
void RegisterToolBars()
{
    RegisterToolBar(IDR_MAINFRAME, {ID_FILE_OPEN, ID_OPEN_WAY, ID_MAP_LIST, ID_SEPARATOR, ID_FILE_SAVE, ID_SAVE_WAY,
                                    ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT, ID_SEPARATOR, ID_TOGGLE_SEARCH_BAR,
                                    ID_CONFIGURATION, ID_SEPARATOR, ID_ZOOM_IN_RECT, ID_MOVE_MAP,
                                    ID_OBJECT_INFORMATION, ID_CHANGE_DIRECTION, ID_SEPARATOR, ID_SELECT_METHOD});
    // The bar for shortest-path routing is the only one with the agent, return, best-way and
    // round-way buttons.
    RegisterToolBar(IDR_SHORTEST_PATH_BAR, {ID_START_POSITION, ID_END_POSITION, ID_AGENT_POSITION, ID_SEPARATOR,
                                            ID_RETURN, ID_BEST_WAY, ID_ROUND_WAY, ID_SEPARATOR, ID_REMOVE_ALL_NODES,
                                            ID_FIT_WAY_TO_SCREEN});
    // The two nearest-node bars have the same four buttons but separate ids, so each gets its own
    // toolbar and its own bitmap.
    for (UINT id : {IDR_NEAREST_N1_BAR, IDR_NEAREST_1N_BAR})
        RegisterToolBar(id, {ID_START_POSITION, ID_END_POSITION, ID_REMOVE_ALL_NODES, ID_FIT_WAY_TO_SCREEN});
    RegisterToolBar(IDR_RELATION_BAR, {ID_TOPO_RELATION, ID_TOPO_RELATION_PARAMETERS, ID_SEPARATOR,
                                       ID_REMOVE_ALL_NODES, ID_FIT_WAY_TO_SCREEN});
    RegisterToolBar(IDR_EDIT_POINT_BAR, {ID_SELECT_POINT_OR_TEXT, ID_ADD_POINT, ID_ADD_TEXT, ID_MOVE_POINT_OR_TEXT,
                                         ID_ROTATE_TEXT, ID_DELETE_POINT_OR_TEXT});
}

// ---- Icons ----------------------------------------------------------------------------------

// A red map pin.
const char* const kProgramIcon[] = {
    "16 16 4 1",        "  c None",         "k c #000000",      "r c #FF0000",      "w c #FFFFFF",
    "     kkkkkk     ", "    krrrrrrk    ", "   krrrrrrrrk   ", "   krrwwwwrrk   ", "   krrwwwwrrk   ",
    "   krrrrrrrrk   ", "    krrrrrrk    ", "    krrrrrrk    ", "     krrrrk     ", "     krrrrk     ",
    "      krrk      ", "      krrk      ", "       kk       ", "       kk       ", "                ",
    "                ",
};

// A sheet with a small map on it.
const char* const kMapListIcon[] = {
    "16 16 5 1",        "  c None",         "k c #000000",      "w c #FFFFFF",      "g c #008000",
    "b c #0000FF",      " kkkkkkkkkk     ", " kwwwwwwwwkk    ", " kwgggwwwwkwk   ", " kwggwwbbwkkkk  ",
    " kwwwwbbbwwwwk  ", " kwwwwwbwwwwwk  ", " kwggwwwwwbbwk  ", " kwgggwwwbbbwk  ", " kwwggwwwwbwwk  ",
    " kwwwwwggwwwwk  ", " kwbbwgggwwwwk  ", " kwbbwwggwwwwk  ", " kwwwwwwwwwwwk  ", " kkkkkkkkkkkkk  ",
    "                ", "                ",
};

// ---- The splash picture -----------------------------------------------------------------------

// Letters of the title, 5 x 7 cells each.
const char* const kTitleLetters[][7] = {
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, // T
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // O
    {"#...#", "#...#", ".#.#.", ".#.#.", ".#.#.", "..#..", "..#.."}, // V
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}, // R
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}, // I
    {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}, // N
};

// The splash size in pixels. The title centres itself on the width, but the corners in OnRoute are
// fixed coordinates and have to be moved by hand if the size changes.
constexpr int kSplashWidth = 360;
constexpr int kSplashHeight = 220;
// Pixels along each side of a letter cell, so a letter of 5 x 7 cells covers 35 x 49 pixels.
constexpr int kLetterCell = 7;
constexpr int kLetterGap = 2; // cells between letters
// The title fills rows 28 to 76, well above the highest corner of the route at y = 120, so the two
// do not meet.
constexpr int kTitleTop = 28;

// Tells whether a pixel belongs to a filled cell of the title. It works backwards from the pixel:
// to a cell column, from there to a letter and a cell inside it, and last to the '#' or '.' in the
// table.
bool InTitle(int x, int y)
{
    const int letters = static_cast<int>(std::size(kTitleLetters));
    // Six letters of 5 cells and five gaps of 2 make 40 cells, or 280 pixels, so left becomes (360
    // - 280) / 2 = 40.
    const int titleWidth = (letters * 5 + (letters - 1) * kLetterGap) * kLetterCell;
    const int left = (kSplashWidth - titleWidth) / 2;
    // The left and upper edges must be tested before dividing, because integer division rounds
    // towards zero: x = 39 would give column -1 / 7 = 0 and count as part of the first letter. The
    // right edge is left to the test further down.
    if (x < left || y < kTitleTop || y >= kTitleTop + 7 * kLetterCell)
        return false;
    // Three sevens meet here and are separate things: pixels in a cell, cells from one letter to
    // the next (5 + 2), and rows in a letter. For x = 90, y = 40 the column is 50 / 7 = 7, the
    // letter 7 / 7 = 1, the cell 0 and the row 12 / 7 = 1, which is a '#' of the second letter.
    const int column = (x - left) / kLetterCell;
    const int letter = column / (5 + kLetterGap);
    const int cell = column % (5 + kLetterGap);
    // Cells 5 and 6 are the gap after a letter. Past the title, x = 320 gives column 40, a gap
    // cell of the last letter, and from column 42 on the letter index reaches 6. This test
    // therefore also keeps the table lookup within its bounds.
    if (letter >= letters || cell >= 5)
        return false;
    return kTitleLetters[letter][(y - kTitleTop) / kLetterCell][cell] == '#';
}

// Whether a pixel lies on the route drawn across the lower part: a path of
// straight legs between these corners, five pixels wide.
bool OnRoute(int x, int y)
{
    // Five corners make four legs, each ending where the next begins. Neighbouring corners must
    // differ, since the squared length of a leg is a divisor below.
    const int corners[][2] = {{30, 190}, {110, 150}, {170, 175}, {250, 120}, {330, 140}};
    for (std::size_t i = 0; i + 1 < std::size(corners); ++i) {
        const double x1 = corners[i][0], y1 = corners[i][1];
        const double x2 = corners[i + 1][0], y2 = corners[i + 1][1];
        const double dx = x2 - x1, dy = y2 - y1;
        // The position along the leg, as a fraction, of the point nearest to the pixel on the
        // endless line through it: 0 is the first corner and 1 the second. The coordinates were
        // made doubles above, so the division keeps its fraction.
        double t = ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy);
        // Limits the nearest point to the leg itself. Without this the legs would run on across
        // the whole picture; with it they end in round caps, which also close the bends.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double ex = x1 + t * dx - x, ey = y1 + t * dy - y;
        // Compares squared distances, 2.5 * 2.5 = 6.25, and so needs no square root. On the first
        // leg, pixel (70, 172) gives t = 3920 / 8000 = 0.49 and a squared distance of 0.64 + 2.56
        // = 3.2, on the route; (70, 173) gives 1.44 + 5.76 = 7.2, off it.
        if (ex * ex + ey * ey <= 6.25)
            return true;
    }
    return false;
}

// Gives the colour of one splash pixel. The tests run from the topmost layer down and the first
// match wins: frame, title, route, then streets and ground. Reordering them changes what covers
// what.
COLORREF SplashColour(int x, int y)
{
    // A black frame one pixel wide; the last column and row are 359 and 219 because counting
    // starts at 0.
    if (x == 0 || y == 0 || x == kSplashWidth - 1 || y == kSplashHeight - 1)
        return RGB(0, 0, 0);
    if (InTitle(x, y))
        return RGB(255, 255, 255);
    if (OnRoute(x, y))
        return RGB(220, 30, 30);
    // A street grid over a dark blue ground that lightens downwards.
    const bool street = (x % 36 == 18) || (y % 36 == 10) || ((x + 2 * y) % 97 == 0);
    // Rises from 40 at the top to 40 + 219 * 60 / 220 = 99 at the bottom. The multiplication has
    // to come first: y / kSplashHeight in integers would be 0 for every row.
    const int shade = 40 + y * 60 / kSplashHeight;
    // Streets add fixed amounts to the same shade, so they stay lighter than the ground at every
    // height. The largest value is 99 + 120 = 219, which fits a colour byte; raising the shade or
    // the offsets must keep it at 255 or less.
    return street ? RGB(shade + 70, shade + 90, shade + 120) : RGB(shade / 3, shade / 2, shade + 40);
}

// ---- The quick-view bar's template ----------------------------------------------------------------

DialogTemplate QuickViewTemplate()
{
    // The sizes are in dialog units, not pixels. The frame runs from 4 to 129 across and from 22
    // to 129 down, which leaves a margin of 4 inside the 133 x 133 template and a gap of 4 below
    // the buttons.
    DialogTemplate t;
    t.id = IDD_QUICKVIEW;
    t.style = WS_CHILD;
    t.cx = 133;
    t.cy = 133;
    // The + and - buttons carry the command ids of the View menu's zoom entries, so a click sends
    // the same command as the menu. The frame is a plain static control, found by its id 1017.
    t.controls = {
        dlg::PushButton("+", ID_VIEW_ZOOM_IN, 4, 4, 18, 14),
        dlg::PushButton("-", ID_VIEW_ZOOM_OUT, 24, 4, 18, 14),
        dlg::Control("", 1017, "Static", WS_VISIBLE | SS_BLACKFRAME, 4, 22, 125, 107),
    };
    return t;
}

} // namespace

// May be called any number of times; the work is done on the first call only.
void RegisterProgramResources()
{
    // A function-local static is initialised once, even if several threads arrive together, and
    // the others wait until it is done. If the lambda throws, the static stays uninitialised and
    // the next call runs the whole sequence again from the start.
    static const bool registered = [] {
        // The registering function takes a list, so each string is wrapped in a list of one.
        for (const StringResource& s : kStrings)
            RegisterStringResources({s});
        // The functions called from here on do not read what another has registered, so their
        // order among themselves is free.
        RegisterMenus();
        RegisterAccelerators();
        RegisterToolBars();
        // Both icons are XPM text. The first string gives width, height, number of colours and
        // characters per pixel: "16 16 4 1" must be followed by exactly 4 colour lines and 16 rows
        // of 16 characters. A blank is the colour None, which is transparent.
        RegisterIconResources({{IDR_MAINFRAME, kProgramIcon}, {IDR_MAPLISTTYPE, kMapListIcon}});
        // The size passed here and the constants used inside SplashColour must be the same, or the
        // frame and the centred title would no longer fit the picture.
        RegisterBitmapResource(IDB_SPLASH, MakeBitmapFile(kSplashWidth, kSplashHeight, SplashColour));
        RegisterDialogTemplate(QuickViewTemplate());
        // The value itself carries no meaning; the lambda returns it so that the static has
        // something to be initialised with.
        return true;
    }();
    (void)registered;
}
