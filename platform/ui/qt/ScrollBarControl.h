#pragma once

// The "ScrollBar" window class: a scroll bar as a control of its own
// (SBS_HORZ, SBS_VERT), with the rules of the window scroll bars
// (scrollbars.h): the page clamped to the range, the position from the
// minimum to maximum - page + 1; it never moves by itself. The user's
// presses send WM_HSCROLL/WM_VSCROLL to the parent with the control as
// lParam: SB_LINE..., SB_PAGE..., SB_TOP/SB_BOTTOM, SB_THUMBTRACK while the
// thumb is dragged (the thumb moves alone), SB_THUMBPOSITION at its
// release and SB_ENDSCROLL when the mouse button goes up; the parent sets
// the new position. ::SetScrollInfo(hwnd, SB_CTL, ...) and the others reach
// it through its SBM_ messages.
//
// Kept: SBM_SETSCROLLINFO/GETSCROLLINFO (with the track position),
// SBM_SETPOS/GETPOS, SBM_SETRANGE/SETRANGEREDRAW/GETRANGE,
// SBM_ENABLE_ARROWS (both arrows together).
// Left out: size boxes and size grips (SBS_SIZEBOX), arrows disabled one at a time.

#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/qt/windowhandle.h"

class QScrollBar;

class ScrollBarControl : public ControlWindow {
public:
    explicit ScrollBarControl(HWND hwnd);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;

private:
    bool Vertical() const;
    void Show();
    void Scroll(UINT code, int position);
    void Action(int action);

    QScrollBar* m_bar = nullptr;
    ScrollBarState m_state;
    bool m_acted = false;
    bool m_dragging = false;
};
