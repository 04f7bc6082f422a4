#include "platform/gdi/qt/GdiBrush.h"

bool GdiBrush::HatchBit(int hatch, int x, int y)
{
    x &= 7;
    y &= 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:   // \ from the top left to the bottom right
        return x == y;
    case HS_BDIAGONAL:   // / from the bottom left to the top right
        return x + y == 7;
    case HS_CROSS:
        return x == 0 || y == 0;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}
