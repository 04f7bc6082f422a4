/*
 * Answers a single query about the desktop's look by filling the caller's record with fixed sizes
 * and fonts from one helper; the scroll-bar sizes alone come from GetSystemMetrics.
 */
#include "platform/ui/winapi/systemparams.h"

#include "platform/ui/winapi/windowapi.h"

#include <cstring>

namespace {

LOGFONT GuiFont(LONG weight)
{
    LOGFONT lf{};
    lf.lfHeight = -11; // 8 points at 96 dots per inch
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // The record starts zeroed and the copy stops at LF_FACESIZE - 1 characters, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return lf;
}

} // namespace

BOOL SystemParametersInfo(UINT uiAction, UINT, LPVOID pvParam, UINT)
{
    if (uiAction != SPI_GETNONCLIENTMETRICS || !pvParam)
        return FALSE;
    auto* metrics = static_cast<NONCLIENTMETRICS*>(pvParam);
    // Checked before the first write, so a caller that left cbSize unset gets FALSE and an
    // untouched record.
    if (metrics->cbSize != sizeof(NONCLIENTMETRICS))
        return FALSE;
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    metrics->iScrollHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    metrics->iCaptionWidth = metrics->iCaptionHeight = 18;
    metrics->lfCaptionFont = GuiFont(FW_BOLD);
    metrics->iSmCaptionWidth = metrics->iSmCaptionHeight = 15;
    metrics->lfSmCaptionFont = GuiFont(FW_BOLD);
    metrics->iMenuWidth = metrics->iMenuHeight = 18;
    metrics->lfMenuFont = GuiFont(FW_NORMAL);
    metrics->lfStatusFont = GuiFont(FW_NORMAL);
    metrics->lfMessageFont = GuiFont(FW_NORMAL);
    return TRUE;
}
