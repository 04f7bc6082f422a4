/*
 * Keeps a table of window classes, keyed by a name made from their values, and tells which style,
 * cursor and background a class name stands for. AfxRegisterWndClass adds an entry and hands out
 * its key; FindWindowClass takes that text back and returns a copy of the entry, or composes
 * defaults for names outside the table. Both work on the one map behind Registered.
 */
#include "platform/ui/winapi/windowclasses.h"

#include "platform/ui/winapi/cursors.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

const char* const AFX_WND_CLASS = "AfxWnd";
const char* const AFX_WNDFRAMEORVIEW_CLASS = "AfxFrameOrView";
const char* const AFX_WNDMDIFRAME_CLASS = "AfxMDIFrame";
const char* const AFX_WNDCONTROLBAR_CLASS = "AfxControlBar";

namespace {

std::map<std::string, WindowClass>& Registered()
{
    // Built on the first call, so registration works even from the initialisers of other static
    // objects.
    static std::map<std::string, WindowClass> classes;
    return classes;
}

// The colour of a system-colour brush ((HBRUSH)(COLOR_xxx + 1)), in the
// classic scheme; other brushes are taken as the window colour.
COLORREF BrushColor(HBRUSH brush)
{
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    switch (value) {
    case 5 + 1: return 0xFFFFFF;  // COLOR_WINDOW
    case 12 + 1: return 0x808080; // COLOR_APPWORKSPACE
    case 15 + 1: return 0xC0C0C0; // COLOR_BTNFACE
    case 1 + 1: return 0x808000;  // COLOR_BACKGROUND
    default: return 0xFFFFFF;
    }
}

} // namespace

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON)
{
    char name[96];
    // Style 3, no cursor and brush 15 + 1 give "Afx:3:0:10", so equal values find the same entry
    // again; the icon takes no part in the name.
    std::snprintf(name, sizeof name, "Afx:%x:%llx:%llx", nClassStyle,
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hCursor)),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(hbrBackground)));
    auto& classes = Registered();
    auto it = classes.find(name);
    if (it == classes.end()) {
        WindowClass c;
        c.style = nClassStyle;
        c.cursor = hCursor;
        c.hasBackground = hbrBackground != nullptr;
        c.background = BrushColor(hbrBackground);
        it = classes.emplace(name, c).first;
    }
    // Map nodes stay in place when others are added, so the pointer holds as long as the entry
    // does.
    return it->first.c_str();
}

WindowClass FindWindowClass(LPCSTR lpszClassName)
{
    std::string name = lpszClassName ? lpszClassName : AFX_WND_CLASS;
    if (auto it = Registered().find(name); it != Registered().end())
        return it->second;

    WindowClass c;
    c.cursor = ::LoadCursor(nullptr, IDC_ARROW);
    if (name == AFX_WNDFRAMEORVIEW_CLASS || name == AFX_WNDMDIFRAME_CLASS) {
        c.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    } else if (name == AFX_WNDCONTROLBAR_CLASS) {
        c.style = 0;
        c.background = 0xC0C0C0;
    }
    return c;
}
