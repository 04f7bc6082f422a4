#pragma once

// The standard scroll bars of a window (WS_HSCROLL, WS_VSCROLL), with
// Win32's rules:
// - the page is clamped to the size of the range (maximum - minimum + 1)
//   and, with a page set, the position runs from the minimum to
//   maximum - page + 1;
// - setting a range or page that leaves nothing to scroll hides the bar, and
//   one that leaves something shows it, unless SIF_DISABLENOSCROLL is given
//   (the bar is then disabled instead);
// - showing or hiding a bar changes the client area and sends WM_SIZE again;
// - the bar never moves its position by itself: pressing an arrow or a page
//   area sends WM_HSCROLL/WM_VSCROLL with SB_LINE.../SB_PAGE... (repeated
//   while held) and SB_ENDSCROLL at the release; dragging the thumb moves
//   only the thumb and sends SB_THUMBTRACK with the track position, then
//   SB_THUMBPOSITION and SB_ENDSCROLL at the release; the window sets the
//   new position itself.
// The bars are drawn in the window's non-client area with the Qt style.
//
// Kept: SetScrollInfo, GetScrollInfo (with the track position),
// SetScrollRange, GetScrollRange, SetScrollPos, GetScrollPos, ShowScrollBar,
// EnableScrollBar.
// GetScrollBarInfo tells where a bar and its thumb lie (screen coordinates
// for the bar; thumb edges in pixels from the bar's top or left), as input
// tests and tools need it.
// SB_CTL reaches a scroll-bar control through its SBM_ messages
// (ScrollBarControl).
// Left out: arrows disabled one at a time.

#include "platform/ui/winapi/uitypes.h"

// The new position.
int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw);
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
// The previous position.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

inline constexpr LONG OBJID_HSCROLL = static_cast<LONG>(0xFFFFFFFA);
inline constexpr LONG OBJID_VSCROLL = static_cast<LONG>(0xFFFFFFFB);
inline constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;
inline constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;

struct SCROLLBARINFO {
    DWORD cbSize;
    RECT rcScrollBar;
    int dxyLineButton;
    int xyThumbTop;
    int xyThumbBottom;
    int reserved;
    DWORD rgstate[6];
};

BOOL GetScrollBarInfo(HWND hWnd, LONG idObject, SCROLLBARINFO* psbi);
