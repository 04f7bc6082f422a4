#pragma once

// What the window layer asks of the framework above it, which it knows only
// through these calls and the objects behind its windows (windowobjects.h).
// The framework sets them when the library loads, as the framework on
// Windows hooks itself into the window layer; the window layer leaves out
// what is not set, and then works as it would with no framework above it.
//
// Internal to platform/ui.

#include "platform/ui/winapi/uitypes.h"

#include <memory>

class WindowObject;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// The list view a label editor reports to.
class LabelEditOwner {
public:
    virtual void FinishLabelEdit(bool accept) = 0;

protected:
    ~LabelEditOwner() = default;
};
// The list as the editor and the list share it: nullptr once the list no
// longer hears from the editor.
using LabelEditLink = std::shared_ptr<LabelEditOwner*>;

struct FrameworkHooks {
    // A message the message loop is about to dispatch: the program's own
    // translation of it (accelerators, a dialog's keyboard); TRUE when it
    // took the message.
    BOOL (*preTranslateMessage)(MSG* msg) = nullptr;
    // The program's main window; nullptr when it has none.
    HWND (*mainWindow)() = nullptr;
    // An owner-drawn item of a menu that has a framework object, measured or
    // drawn by that object; FALSE when the menu has none, and the owner
    // window is asked instead.
    BOOL (*measureMenuItem)(HMENU hMenu, MEASUREITEMSTRUCT* mis) = nullptr;
    BOOL (*drawMenuItem)(HMENU hMenu, DRAWITEMSTRUCT* dis) = nullptr;
    // Makes the object's window from cs as the framework makes its windows
    // (PreCreateWindow, WM_CREATE, ...); FALSE when it could not be made.
    BOOL (*createWindow)(WindowObject* object, const CREATESTRUCT& cs) = nullptr;
    // A window the window layer makes for itself (a control of a dialog
    // template, the MDI client), with an object of the framework's class
    // for its window class that the window layer owns; nullptr when it
    // could not be made.
    HWND (*createOwnedWindow)(const CREATESTRUCT& cs) = nullptr;
    // The edit control over a list-view label being edited, owned by the
    // window layer: Enter and a lost focus end the edit, Escape cancels it
    // (each told once to the owner in the link, which is let go of first);
    // it wants every key, Enter included, in a dialog too.
    HWND (*createLabelEditor)(const CREATESTRUCT& cs, LabelEditLink owner) = nullptr;
    // Centres a window over its owner (or the screen), as a dialog that did
    // not place itself is.
    void (*centerWindow)(HWND hWnd) = nullptr;
};

// What CreateWindowEx would be given, for the calls above.
inline CREATESTRUCT WindowCreateStruct(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                                       int cx, int cy, HWND parent, HMENU idOrMenu, LPVOID param = nullptr)
{
    return CREATESTRUCT{param, nullptr, idOrMenu, parent, cy, cx, y, x, static_cast<LONG>(style), text, className,
                        exStyle};
}

void SetFrameworkHooks(const FrameworkHooks& hooks);
const FrameworkHooks& GetFrameworkHooks();
