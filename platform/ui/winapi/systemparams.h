#pragma once

// The desktop's parameters that menus and bars draw with: the fonts and
// sizes of captions, menus, the status bar and message boxes
// (SPI_GETNONCLIENTMETRICS). The fonts are the ones the framework's bars
// and menus use here: "MS Sans Serif" of 8 points (the default GUI font),
// bold for captions.
//
// Kept: SPI_GETNONCLIENTMETRICS (the caller sets cbSize to the record's size).
// Left out: every other parameter; nothing is set.

#include "platform/ui/winapi/uitypes.h"

inline constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;

// 340 bytes, given its size by the caller in cbSize.
struct NONCLIENTMETRICS {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
static_assert(sizeof(NONCLIENTMETRICS) == 340);
static_assert(offsetof(NONCLIENTMETRICS, lfMenuFont) == 160);

// FALSE for a parameter that is not kept or a record of another size.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT fWinIni);
