#pragma once

// Mouse cursors. The standard cursors (IDC_ARROW, IDC_WAIT, IDC_IBEAM,
// IDC_CROSS, IDC_SIZEALL, IDC_HAND...) map to the desktop's own shapes; the
// program's cursors are images it registers as resources under their
// resource numbers, drawn in XPM form with a hot spot, and LoadCursor finds
// them there. Loading a cursor twice gives the same handle; a cursor
// resource that is missing gives NULL.
//
// SetCursor changes the pointer over the program's window under it at once.
// Windows get WM_SETCURSOR as the pointer moves over them (unless the mouse
// is captured); the platform's default handling sets the window class's
// cursor (the arrow for the framework's windows) in the client area and the
// arrow over borders and scroll bars. A NULL cursor hides the pointer.
//
// Kept: LoadCursor by resource number or standard name, SetCursor, GetCursor,
// CopyCursor, DestroyCursor (a no-op for shared cursors, as on the platform).
// Icons share the cursors' handle type: the program's icons are XPM images
// registered under their resource numbers, the standard ones (IDI_...) are
// the desktop's message-box icons; LoadIcon gives one shared handle per icon.
// Left out: animated cursors, cursor files, cursors made from bitmaps at run
// time, icon files, icons of several sizes.

#include "platform/ui/winapi/uitypes.h"

#include <initializer_list>

class QCursor;
class QPixmap;

// A cursor image of the program: rows of an XPM image (header, colours and
// pixel rows; the colour "None" is transparent) and the hot spot.
struct CursorResource {
    UINT id;
    const char* const* xpm;
    int hotX;
    int hotY;
};

// Adds cursors to the program's resources; a later registration of an id
// replaces the earlier one for later loads.
void RegisterCursorResources(std::initializer_list<CursorResource> cursors);

// hInstance NULL: a standard cursor named by IDC_...; otherwise a cursor
// resource of the program named by MAKEINTRESOURCE(id).
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// The previous cursor.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR hCursor);

// The Qt cursor of a handle (the arrow for a handle that is not a cursor;
// a blank cursor for NULL).
QCursor CursorShape(HCURSOR hCursor);

// ---- Icons ---------------------------------------------------------------------
inline const LPCSTR IDI_APPLICATION = reinterpret_cast<LPCSTR>(32512);
inline const LPCSTR IDI_HAND = reinterpret_cast<LPCSTR>(32513);
inline const LPCSTR IDI_QUESTION = reinterpret_cast<LPCSTR>(32514);
inline const LPCSTR IDI_EXCLAMATION = reinterpret_cast<LPCSTR>(32515);
inline const LPCSTR IDI_ASTERISK = reinterpret_cast<LPCSTR>(32516);

struct IconResource {
    UINT id;
    const char* const* xpm;
};
void RegisterIconResources(std::initializer_list<IconResource> icons);
// hInstance NULL: a standard icon named by IDI_...; otherwise an icon
// resource of the program named by MAKEINTRESOURCE(id). NULL when missing.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
BOOL DestroyIcon(HICON hIcon);
// The picture of an icon (a null pixmap for NULL or before the GUI exists).
QPixmap IconPixmap(HICON hIcon);
// The program's instance handle, as LoadCursor wants it for resources.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
