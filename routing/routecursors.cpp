/*
 * Holds two cursor images as rows of text, registers both with the program's resources in one go
 * and hands out their handles by number. A flag shared by the two functions records that
 * registration has run, so a load can come first or follow a registration at start-up.
 */
#include "routing/routecursors.h"

#include "platform/ui/winapi/cursors.h"

namespace {

// 16 x 16 images: '#' black, 'o' white, ' ' transparent.
const char* const kRemove[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "#               ",
    "##              ",
    "#o#             ",
    "#oo#            ",
    "#ooo#           ",
    "#oooo#          ",
    "#ooooo#         ",
    "#oooooo#        ",
    "#ooooo#####     ",
    "#oo#oo#  #  #   ",
    "#o# #oo#  # #   ",
    "##  #oo#   #    ",
    "#    #oo# # #   ",
    "     #oo##   #  ",
    "      ##        ",
    "                ",
};

// The first string gives width, height, number of colours and characters per pixel, so three
// colour rows and then 16 rows of 16 characters must follow.
const char* const kInfo[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "#               ",
    "##              ",
    "#o#             ",
    "#oo#            ",
    "#ooo#           ",
    "#oooo#    ##    ",
    "#ooooo#   ##    ",
    "#oooooo#        ",
    "#ooooo####      ",
    "#oo#oo#  ##     ",
    "#o# #oo# ##     ",
    "##  #oo# ##     ",
    "#    #oo###     ",
    "     #oo###     ",
    "      ## ##     ",
    "        ####    ",
};

bool g_registered = false;

} // namespace

void RegisterRouteCursors()
{
    RegisterCursorResources({
        {CURSOR_ROUTE_REMOVE, kRemove, 0, 0},
        {CURSOR_ROUTE_INFO, kInfo, 0, 0},
    });
    // Set only after the call has returned, so a registration that throws is tried again by the
    // next load.
    g_registered = true;
}

HCURSOR LoadRouteCursor(UINT id)
{
    if (id != CURSOR_ROUTE_REMOVE && id != CURSOR_ROUTE_INFO)
        return nullptr;
    if (!g_registered)
        RegisterRouteCursors();
    return ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
}
