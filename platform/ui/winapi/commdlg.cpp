/*
 * Asks a temporary screen device context for its vertical resolution.
 */
#include "platform/ui/winapi/commdlg.h"

int ScreenPixelsPerInch()
{
    HDC display = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    int dpi = display ? ::GetDeviceCaps(display, LOGPIXELSY) : 96;
    if (display)
        ::DeleteDC(display);
    // Also covers GetDeviceCaps answering 0.
    return dpi > 0 ? dpi : 96;
}
