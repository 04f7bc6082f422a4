#pragma once

// The MDI client: the window that fills an MDI frame's client area (less
// its bars) and holds the frame's document windows, the MDI children (made
// with WS_EX_MDICHILD as children of the client). The frame and the children
// ask it for what concerns them all with its messages, as on Windows:
//
//   WM_MDIACTIVATE     wParam: the child to make the active one
//   WM_MDIGETACTIVE    returns the active child; lParam: a BOOL* (may be
//                      null) told whether that child is maximised
//   WM_MDINEXT         lParam 0: makes the child that has waited longest the
//                      active one; nonzero: the other way round, the child
//                      active before the active one comes back and the
//                      active one waits longest
//   WM_MDIDESTROY      wParam: the child; the child that was active before
//                      it becomes the active one, then the child is destroyed
//   WM_MDICASCADE, WM_MDITILE, WM_MDIICONARRANGE   arrange the children
//   WM_MDISETMENU      lParam: the Window popup of the frame's menu, which
//                      then lists the children; returns the previous one
//
// The Window popup ends with the list of the children, kept up to date as
// they come, go and are activated: a separator, then "&1 title" to "&9 title"
// in the order the children were made, with the ids AFX_IDM_FIRST_MDICHILD
// onwards and a check mark on the active child. WM_COMMAND with one of
// these ids (the frame passes them on) activates that child.
//
// Every change of the active child is told to the child losing it and the
// child getting it with WM_MDIACTIVATE (wParam: the child losing it, lParam:
// the child getting it), whether it came from these messages or from a click.
//
// Kept: the messages above and the numbers of the others.
// Left out: WM_MDICREATE, WM_MDIMAXIMIZE, WM_MDIRESTORE (children are shown
// maximised or restored with ShowWindow), the frame menu of WM_MDISETMENU
// (the frame puts the menu in its own bar), "More Windows..." after the
// ninth child, the direction of WM_MDITILE (the children are tiled in a grid
// either way) and icon rows (WM_MDIICONARRANGE cascades).

#include "platform/ui/winapi/uitypes.h"

// The window class of the MDI client.
inline constexpr const char* WC_MDICLIENT = "MDIClient";

inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDISETMENU = 0x0230;

// The id of the Window popup's item for the first child; the others follow.
inline constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
inline constexpr UINT MDI_WINDOW_LIST_LENGTH = 9;
// Whether a command id is one of the Window menu's list of windows.
inline constexpr bool IsMdiWindowListId(UINT id) { return id - AFX_IDM_FIRST_MDICHILD < MDI_WINDOW_LIST_LENGTH; }

inline constexpr UINT MDITILE_VERTICAL = 0x0000;
inline constexpr UINT MDITILE_HORIZONTAL = 0x0001;
inline constexpr UINT MDITILE_SKIPDISABLED = 0x0002;

// Makes the MDI client of the frame hWndFrame, a visible child with the id
// nID; nullptr when it cannot be made.
HWND CreateMDIClientWindow(HWND hWndFrame, UINT nID);

// The MDI keys of a frame's message loop: Ctrl+F6 sends the client
// WM_MDINEXT, Ctrl+Shift+F6 WM_MDINEXT the other way round. TRUE when the
// message was one of them (it is then not dispatched).
BOOL TranslateMDISysAccel(HWND hWndClient, MSG* lpMsg);
