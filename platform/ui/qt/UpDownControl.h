#pragma once

// The up-down control (UPDOWN_CLASS, "msctls_updown32"): two arrows that
// step a position within a range, usually shown in a buddy edit.
//
// Kept, with Win32's rules: the range from lower to upper, the up arrow
// moving towards upper (the default range 100 to 0 steps down), the
// position kept inside it (or wrapping round with UDS_WRAP); the 16-bit and
// 32-bit range and position messages; UDS_AUTOBUDDY (the control made just
// before), UDS_ALIGNRIGHT/UDS_ALIGNLEFT (the control moves to the buddy's
// edge and the buddy gives up that width), UDS_SETBUDDYINT (the buddy shows
// the position, with thousands separators unless UDS_NOTHOUSANDS, in base
// 10 or 16, and a step or UDM_GETPOS starts from the number the buddy
// shows; a buddy that shows no number gives UDM_GETPOS's error flag),
// UDS_ARROWKEYS (Up and Down in the buddy step), acceleration (the step of
// the last entry whose seconds have passed since the arrow was pressed),
// an arrow held repeats. Each step asks the parent first (UDN_DELTAPOS; a
// non-zero answer keeps the position), then sends WM_VSCROLL (WM_HSCROLL
// with UDS_HORZ) with SB_THUMBPOSITION and the new position, and
// SB_ENDSCROLL when the arrow is released.
// Left out: hot tracking, the control's own keyboard focus.

#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/winapi/commctrl.h"

#include <QElapsedTimer>

#include <vector>

class QTimer;
class QToolButton;

class UpDownControl : public ControlWindow {
public:
    explicit UpDownControl(HWND hwnd);
    ~UpDownControl() override;

    // An arrow pressed (+1 up, -1 down) or released, as the widget tells it.
    void Press(int direction);
    void Release();
    // One step in the direction, as a held arrow makes it.
    void Step(int direction);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void SetBuddy(HWND buddy);
    void Align();
    // The position the buddy shows (when it has a number); FALSE otherwise.
    bool ReadBuddy(int* position) const;
    void ShowInBuddy();
    int Clamp(int position) const;
    int Increment() const;

    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    int m_base = 10;
    HWND m_buddy = nullptr;
    std::vector<UDACCEL> m_accel{{0, 1}, {2, 5}, {5, 20}};
    QElapsedTimer m_held;
    QTimer* m_repeat = nullptr;
    int m_direction = 0;
    bool m_stepped = false;
    QObject* m_buddyFilter = nullptr;
};
