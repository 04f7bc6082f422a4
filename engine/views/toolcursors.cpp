/*
 * Keeps the tool cursors as 16 x 16 text pictures and turns their numbers into handles. The
 * pictures are in XPM form: a size line, one line per colour, then the pixel rows. LoadToolCursor
 * checks the number, has RegisterToolCursors enter all the pictures if that has not happened yet,
 * and then loads by number from the program's own instance.
 */
#include "engine/views/toolcursors.h"

#include "platform/ui/winapi/cursors.h"

namespace {

// 16 x 16 images: '#' black, 'o' white, ' ' transparent.
const char* const kZoomIn[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "   #####        ",
    "  #ooooo#       ",
    " #ooo#ooo#      ",
    " #ooo#ooo#      ",
    " #o#####o#      ",
    " #ooo#ooo#      ",
    " #ooo#ooo#      ",
    "  #ooooo#       ",
    "   ######       ",
    "        ###     ",
    "         ###    ",
    "          ###   ",
    "           ###  ",
    "            ### ",
    "             ## ",
    "                ",
};

// Differs from kZoomIn in four pixels: column 5 of rows 2, 3, 5 and 6 is white here, which leaves
// the bar of a minus.
const char* const kZoomOut[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "   #####        ",
    "  #ooooo#       ",
    " #ooooooo#      ",
    " #ooooooo#      ",
    " #o#####o#      ",
    " #ooooooo#      ",
    " #ooooooo#      ",
    "  #ooooo#       ",
    "   ######       ",
    "        ###     ",
    "         ###    ",
    "          ###   ",
    "           ###  ",
    "            ### ",
    "             ## ",
    "                ",
};

// The arrow spans 15 rows and columns, so it has an exact centre pixel, (7, 7), its hot spot.
const char* const kMove[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "       #        ",
    "      #o#       ",
    "     #ooo#      ",
    "    ###o###     ",
    "   #  #o#  #    ",
    "  ##  #o#  ##   ",
    " #o####o####o#  ",
    "#ooooooooooooo# ",
    " #o####o####o#  ",
    "  ##  #o#  ##   ",
    "   #  #o#  #    ",
    "    ###o###     ",
    "     #ooo#      ",
    "      #o#       ",
    "       #        ",
    "                ",
};

// Rows 0 to 9 equal those of kMove and the hot spot is the same, so switching between the two does
// not shift the point aimed at.
const char* const kMoveCopy[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "       #        ",
    "      #o#       ",
    "     #ooo#      ",
    "    ###o###     ",
    "   #  #o#  #    ",
    "  ##  #o#  ##   ",
    " #o####o####o#  ",
    "#ooooooooooooo# ",
    " #o####o####o#  ",
    "  ##  #o#  ##   ",
    "   #  #o#  ###  ",
    "    ###o### #o# ",
    "     #ooo####o##",
    "      #o# #ooooo",
    "       #   ##o##",
    "            #o# ",
};

const char* const kPan[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "      ##        ",
    "   ## #oo###    ",
    "  #oo##oo#oo#   ",
    "  #oo##oo#oo# # ",
    "   #oo#oo#oo##o#",
    "   #oo#oo#oo#oo#",
    " ## #ooooooo#oo#",
    "#oo##oooooooooo#",
    "#ooo#ooooooooo# ",
    " #oooooooooooo# ",
    "  #ooooooooooo# ",
    "  #oooooooooo#  ",
    "   #ooooooooo#  ",
    "    #oooooooo#  ",
    "    #oooooooo#  ",
    "                ",
};

const char* const kBoxSelect[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "      ###       ",
    "      #o#       ",
    "      #o#       ",
    "      #o#       ",
    "      #o#       ",
    "      #o#       ",
    "#######o####### ",
    "#ooooooooooooo# ",
    "#######o####### ",
    "      #o#       ",
    "      #o#       ",
    "      #o#       ",
    "      #o#       ",
    "      #o#       ",
    "      ###       ",
    "                ",
};

// The stem is column 4; the hot spot (4, 7) is its middle.
const char* const kText[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    " ### ###        ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    "    #           ",
    " ### ###        ",
    "                ",
};

// The picture ends at row 12; the hot spot (7, 6) lies on the slanting bar at half that height.
const char* const kNoTool[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "    #######     ",
    "   #ooooooo#    ",
    "  #ooo###ooo#   ",
    " #ooo#   #ooo#  ",
    " #oo#   #ooo#   ",
    " #oo#  #ooo#o#  ",
    " #oo# #ooo# #o# ",
    " #oo##ooo#  #o# ",
    " #oo#ooo#   #o# ",
    "  #oooo#   #oo# ",
    "   #oooo###oo#  ",
    "    #oooooooo#  ",
    "     #########  ",
    "                ",
    "                ",
    "                ",
};

// The lone pixel at (5, 5) is the hot spot; the blank ring round it keeps the map next to that
// point in sight.
const char* const kAddPoint[] = {
    "16 16 3 1",
    "  c None",
    "# c #000000",
    "o c #FFFFFF",
    "     #          ",
    "     #          ",
    "     #          ",
    "     #          ",
    "                ",
    "#### # ####     ",
    "                ",
    "     #          ",
    "     #          ",
    "     #          ",
    "     #          ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
};

bool g_registered = false;

} // namespace

void RegisterToolCursors()
{
    // Each entry holds the number, the picture and the hot spot as column and row, counted from 0
    // at the top left. Mouse positions refer to the hot spot, so it has to move along when a
    // picture is redrawn.
    RegisterCursorResources({
        {CURSOR_ZOOM_IN, kZoomIn, 5, 4},
        {CURSOR_ZOOM_OUT, kZoomOut, 5, 4},
        {CURSOR_MOVE, kMove, 7, 7},
        {CURSOR_MOVE_COPY, kMoveCopy, 7, 7},
        {CURSOR_PAN, kPan, 8, 8},
        {CURSOR_BOX_SELECT, kBoxSelect, 7, 7},
        {CURSOR_TEXT, kText, 4, 7},
        {CURSOR_NO_TOOL, kNoTool, 7, 6},
        {CURSOR_ADD_POINT, kAddPoint, 5, 5},
    });
    // Set here and not in LoadToolCursor, so that a direct call at start-up counts too.
    g_registered = true;
}

HCURSOR LoadToolCursor(UINT id)
{
    // The test relies on the numbers running from 140 to 148 without a gap: 139 and 149 give NULL.
    // A cursor added after 148 needs a new upper bound.
    if (id < CURSOR_ZOOM_IN || id > CURSOR_ADD_POINT)
        return nullptr;
    if (!g_registered)
        RegisterToolCursors();
    return ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
}

HCURSOR LoadArrowCursor() { return ::LoadCursor(nullptr, IDC_ARROW); }
