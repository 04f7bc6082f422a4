// The framework hooks itself into the window layer (frameworkhooks.h) as
// the library loads, before any window is made.

#include "platform/ui/winapi/frameworkhooks.h"

#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/framework/controlobjects.h"
#include "platform/ui/framework/labeleditor.h"

namespace {

BOOL PreTranslate(MSG* msg)
{
    // Without an application object the windows' own translation (a
    // dialog's keyboard) still runs.
    CWinApp* app = AfxGetApp();
    // A null stop window lets the walk go up the whole parent chain; a message without a window is
    // left untranslated.
    if (!app)
        return msg->hwnd && CWnd::WalkPreTranslateTree(nullptr, msg) != FALSE;
    return app->PreTranslateMessage(msg);
}

// Gives null when there is no main window object.
HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

// Only a menu with a permanent CMenu object can measure its items; FALSE tells the caller that
// none handled it.
BOOL MeasureMenuItem(HMENU hMenu, MEASUREITEMSTRUCT* mis)
{
    CMenu* menu = CMenu::FromHandlePermanent(hMenu);
    if (!menu)
        return FALSE;
    menu->MeasureItem(mis);
    return TRUE;
}

// Follows the same rule as MeasureMenuItem, so an item is measured and drawn by the same object.
BOOL DrawMenuItem(HMENU hMenu, DRAWITEMSTRUCT* dis)
{
    CMenu* menu = CMenu::FromHandlePermanent(hMenu);
    if (!menu)
        return FALSE;
    menu->DrawItem(dis);
    return TRUE;
}

// The object must be a CWnd, as the cast is unchecked. The creation data is spread over CreateEx's
// arguments unchanged, hMenu included.
BOOL CreateObjectWindow(WindowObject* object, const CREATESTRUCT& cs)
{
    return static_cast<CWnd*>(object)->CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                                cs.hwndParent, cs.hMenu, cs.lpCreateParams);
}

// The object's window, with the object the window layer's from then on.
HWND CreateOwned(CWnd* object, const CREATESTRUCT& cs)
{
    // Until creation succeeds the object belongs to this function, which deletes it on failure;
    // ownership passes on only once there is a window handle to attach it to.
    if (!CreateObjectWindow(object, cs)) {
        delete object;
        return nullptr;
    }
    SetWindowObject(object->m_hWnd, object, true);
    return object->m_hWnd;
}

// The window class name decides which kind of control object is made.
HWND CreateOwnedWindow(const CREATESTRUCT& cs)
{
    return CreateOwned(NewControlObject(cs.lpszClass), cs);
}

// The link is moved into the editor object before the window exists, so the editor already has its
// owner while it is being created.
HWND CreateLabelEditor(const CREATESTRUCT& cs, LabelEditLink owner)
{
    return CreateOwned(NewLabelEditor(std::move(owner)), cs);
}

// A handle without a permanent CWnd is left where it is.
void CenterWindow(HWND hWnd)
{
    if (CWnd* wnd = CWnd::FromHandlePermanent(hWnd))
        wnd->CenterWindow();
}

// The value is not read here; the constant exists so that its initializer runs during static
// initialization and installs the hooks. All of them are set before the one call that hands them
// over.
const bool g_hooked = [] {
    FrameworkHooks hooks;
    hooks.preTranslateMessage = &PreTranslate;
    hooks.mainWindow = &MainWindow;
    hooks.measureMenuItem = &MeasureMenuItem;
    hooks.drawMenuItem = &DrawMenuItem;
    hooks.createWindow = &CreateObjectWindow;
    hooks.createOwnedWindow = &CreateOwnedWindow;
    hooks.createLabelEditor = &CreateLabelEditor;
    hooks.centerWindow = &CenterWindow;
    SetFrameworkHooks(hooks);
    return true;
}();

} // namespace
