/*
 * Maps a window class name to the object that handles that class's messages, and supplies the base
 * class's empty hooks. A new built-in class needs its own line in CreateWindowClassProc.
 */
#include "platform/ui/winapi/WindowClassProc.h"

#include "platform/ui/qt/ButtonControl.h"
#include "platform/ui/qt/ComboBoxControl.h"
#include "platform/ui/qt/DialogWindow.h"
#include "platform/ui/qt/EditControl.h"
#include "platform/ui/qt/ListBoxControl.h"
#include "platform/ui/qt/ListViewControl.h"
#include "platform/ui/qt/MdiClientWindow.h"
#include "platform/ui/qt/ProgressControl.h"
#include "platform/ui/qt/ScrollBarControl.h"
#include "platform/ui/qt/StaticControl.h"
#include "platform/ui/qt/UpDownControl.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/mdiclient.h"

#include <strings.h>

WindowClassProc::~WindowClassProc() = default;

// Does nothing by default, so a class that has no use for this call need not override it.
void WindowClassProc::Attached(CWnd*, bool)
{
}

void WindowClassProc::SizeRequested(int&, int&)
{
}

// Returns null for a name not listed here. The objects must be held by shared_ptr from the start,
// since UpDownControl, for one, calls shared_from_this while stepping.
std::shared_ptr<WindowClassProc> CreateWindowClassProc(LPCSTR className, HWND hwnd)
{
    // A class given as an atom is a small integer in pointer form; comparing it as a string would
    // read an invalid address.
    if (!className || IS_INTRESOURCE(className))
        return nullptr;
    // Window class names match without regard to case.
    auto is = [className](const char* name) { return strcasecmp(className, name) == 0; };
    if (is(WC_DIALOG))
        return std::make_shared<DialogWindow>(hwnd);
    if (is(WC_BUTTON))
        return std::make_shared<ButtonControl>(hwnd);
    if (is(WC_EDIT))
        return std::make_shared<EditControl>(hwnd);
    if (is(WC_STATIC))
        return std::make_shared<StaticControl>(hwnd);
    if (is(WC_COMBOBOX))
        return std::make_shared<ComboBoxControl>(hwnd);
    if (is(WC_LISTBOX))
        return std::make_shared<ListBoxControl>(hwnd);
    if (is(WC_SCROLLBAR))
        return std::make_shared<ScrollBarControl>(hwnd);
    if (is(WC_LISTVIEW))
        return std::make_shared<ListViewControl>(hwnd);
    if (is(UPDOWN_CLASS))
        return std::make_shared<UpDownControl>(hwnd);
    if (is(PROGRESS_CLASS))
        return std::make_shared<ProgressControl>(hwnd);
    if (is(WC_MDICLIENT))
        return std::make_shared<MdiClientWindow>(hwnd);
    return nullptr;
}
