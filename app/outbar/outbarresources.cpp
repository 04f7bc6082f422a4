#include "app/outbar/outbarresources.h"

#include "app/outbar/CGfxOutBarCtrl.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/ui/winapi/cursors.h"

#include <cmath>
#include <string>

namespace {

// A pointing hand, its hot spot at the tip of the finger.
const char* const kHandCursor[] = {
    "16 20 3 1",
    "  c None",
    ". c #000000",
    "X c #FFFFFF",
    "     ..         ",
    "    .XX.        ",
    "    .XX.        ",
    "    .XX.        ",
    "    .XX.        ",
    "    .XX...      ",
    "    .XX.XX...   ",
    "    .XX.XX.XX.  ",
    " .. .XX.XX.XX.. ",
    ".XX..XXXXXXX.XX.",
    ".XXX.XXXXXXXXXX.",
    " .XX.XXXXXXXXXX.",
    "  .XXXXXXXXXXXX.",
    "  .XXXXXXXXXXX. ",
    "   .XXXXXXXXXX. ",
    "   .XXXXXXXXX.  ",
    "    .XXXXXXXX.  ",
    "    .XXXXXXX.   ",
    "     .XXXXXX.   ",
    "     ........   ",
};

// An arrow carrying a small dotted box: the item goes where it points.
const char* const kDragCursor[] = {
    "16 22 3 1",
    "  c None",
    ". c #000000",
    "X c #FFFFFF",
    ".               ",
    "..              ",
    ".X.             ",
    ".XX.            ",
    ".XXX.           ",
    ".XXXX.          ",
    ".XXXXX.         ",
    ".XXXXXX.        ",
    ".XXXXXXX.       ",
    ".XXXXX.....     ",
    ".XX.XX.         ",
    ".X. .XX.        ",
    "..  .XX.        ",
    "     .XX.       ",
    "     .XX.       ",
    "      ..        ",
    "      . . . . . ",
    "      .       . ",
    "      .       . ",
    "      .       . ",
    "      . . . . . ",
    "                ",
};

// A ring with a bar across it: nothing can be dropped here.
const char* const kNoDropCursor[] = {
    "16 16 3 1",
    "  c None",
    ". c #000000",
    "X c #FFFFFF",
    "     ......     ",
    "   ..XXXXXX..   ",
    "  .XX......XX.  ",
    " .X..      .X.  ",
    " .X.X.      .X. ",
    ".X.  X.     .X. ",
    ".X.   X.    .X. ",
    ".X.    X.   .X. ",
    ".X.     X.  .X. ",
    ".X.      X. .X. ",
    " .X.      X.X.  ",
    " .X.       ..X. ",
    "  .XX......XX.  ",
    "   ..XXXXXX..   ",
    "     ......     ",
    "                ",
};

// Whether a point lies inside a five-pointed star filling a square of
// `size` pixels.
bool InStar(double x, double y, int size)
{
    const double pi = 3.14159265358979323846;
    const double cx = size / 2.0;
    const double cy = size / 2.0 + size * 0.04;
    const double outer = size * 0.48;
    const double inner = outer * 0.42;
    double px[10];
    double py[10];
    for (int i = 0; i < 10; ++i) {
        const double angle = -pi / 2 + i * pi / 5;
        const double r = (i % 2) ? inner : outer;
        px[i] = cx + r * std::cos(angle);
        py[i] = cy + r * std::sin(angle);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    return inside;
}

// A 24-bit bitmap file of one favourite icon: a gold star with a dark rim
// on magenta, which the image lists take as transparent.
std::string StarBitmapFile(int size)
{
    return MakeBitmapFile(size, size, [size](int x, int y) {
        const double px = x + 0.5;
        const double py = y + 0.5;
        if (!InStar(px, py, size))
            return RGB(255, 0, 255);
        const bool rim = !InStar(px - 1, py, size) || !InStar(px + 1, py, size) || !InStar(px, py - 1, size) ||
                         !InStar(px, py + 1, size);
        return rim ? RGB(128, 64, 0) : RGB(255, 204, 0);
    });
}

} // namespace

void RegisterOutBarResources()
{
    static const bool registered = [] {
        RegisterCursorResources({
            {IDC_OUTBAR_HAND, kHandCursor, 5, 0},
            {IDC_OUTBAR_DRAGMOVE, kDragCursor, 0, 0},
            {IDC_OUTBAR_NODROP, kNoDropCursor, 7, 7},
        });
        RegisterBitmapResource(IDB_OUTBAR_LARGEICONS, StarBitmapFile(32));
        RegisterBitmapResource(IDB_OUTBAR_SMALLICONS, StarBitmapFile(16));
        return true;
    }();
    (void)registered;
}
