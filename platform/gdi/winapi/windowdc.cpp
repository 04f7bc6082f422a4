/*
 * Hands out device contexts for windows through a replaceable provider held in one global pointer,
 * falling back to a plain display DC.
 */
#include "platform/gdi/winapi/windowdc.h"

namespace {

const WindowDcProvider* g_provider = nullptr;

}  // namespace

// Only the pointer is kept, so the provider must outlive its use here; null brings back the
// fallback.
void SetWindowDcProvider(const WindowDcProvider* provider) { g_provider = provider; }

const WindowDcProvider* GetWindowDcProvider() { return g_provider; }

HWND WindowDcHandleOf(CWnd* wnd) { return g_provider && wnd ? g_provider->handleOf(wnd) : nullptr; }

HDC OpenWindowDc(HWND wnd, bool wholeWindow)
{
    if (!g_provider || !wnd)
        return ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    return wholeWindow ? g_provider->getWindowDC(wnd) : g_provider->getDC(wnd);
}

void CloseWindowDc(HWND wnd, HDC hdc)
{
    if (!hdc)
        return;
    // Mirrors the test in OpenWindowDc, so pass the same window and keep the provider unchanged
    // while a DC is open.
    if (g_provider && wnd)
        g_provider->releaseDC(wnd, hdc);
    else
        ::DeleteDC(hdc);
}
