#pragma once

// Moving a control bar with the mouse: from the press on its gripper (or on
// its floating frame's caption) until the button goes up, the pointer is
// followed with the mouse captured, a rubber band shows where the bar would
// go, and on release the bar is docked at the edge under the pointer (when
// it may dock there and Ctrl is not held) or floated at the pointer.
// Escape or the loss of the capture cancels; a release within a few pixels
// of the press changes nothing.
//
// Internal to the framework's docking.

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"

class CControlBar;
class CDockBar;
class CFrameWnd;
class CWnd;

class DockTracker {
public:
    // Where a dragged bar would go: docked in a dock bar at a screen
    // rectangle, or floating with its frame's top-left at a screen point.
    struct Target {
        CDockBar* dockBar = nullptr;
        CRect rect;
        CPoint floatPoint;
    };

    // Starts tracking from a press at a screen point; `captureWindow`
    // takes the mouse and hands its messages to the tracker.
    static void Begin(CControlBar* pBar, CWnd* captureWindow, CPoint screenPoint);
    static BOOL IsTracking(const CWnd* window);
    // Pointer moves and the release, in screen coordinates.
    static void Move(CPoint screenPoint, BOOL bCtrl);
    static void End(CPoint screenPoint, BOOL bCtrl);
    static void Cancel();

    // Where the bar would go if dropped with the pointer here, grabbed at
    // `grab` from its top-left corner.
    static Target FindTarget(CFrameWnd* pFrame, CControlBar* pBar, CPoint screenPoint, CPoint grab, BOOL bCtrl);
};
