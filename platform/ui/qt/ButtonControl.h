#pragma once

// The "Button" window class: push buttons (the default one drawn as such),
// check boxes (two and three states), radio buttons, group boxes and
// owner-drawn buttons.
//
// Kept, with Win32's rules: BM_GETCHECK/BM_SETCHECK, BM_GETSTATE/SETSTATE,
// BM_SETSTYLE (how a dialog moves its default button), BM_CLICK; a click
// (or Space) toggles an automatic check box, checks an automatic radio
// button and unchecks the other automatic radio buttons of its group (from
// the control with WS_GROUP to the next one), then sends BN_CLICKED; the
// other kinds only send BN_CLICKED and the program sets the state. Owner-
// drawn buttons track the mouse themselves and are painted by their owner
// (WM_DRAWITEM, ODS_SELECTED while pressed, ODS_FOCUS, ODS_DISABLED). Icons
// and bitmaps on push buttons (BM_SETIMAGE). BN_SETFOCUS/BN_KILLFOCUS with
// BS_NOTIFY.
// Left out: BS_USERBUTTON painting, BS_MULTILINE wrapping, hot tracking.

#include "platform/ui/qt/ControlWindow.h"

class QAbstractButton;

class ButtonControl : public ControlWindow {
public:
    explicit ButtonControl(HWND hwnd);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;
    void ShowText() override;

private:
    DWORD Type() const;
    bool IsOwnerDrawn() const { return Type() == 0x000B; }
    bool IsCheckBox() const;
    bool IsRadio() const;
    // What a press does, then BN_CLICKED.
    void Clicked();
    void SetCheck(UINT state);
    void ShowCheck();
    void DrawOwnerDrawn();
    bool OwnerMouse(UINT message, LPARAM lParam);
    void SetPushed(bool pushed);

    QAbstractButton* m_button = nullptr;
    UINT m_check = 0;
    bool m_pushed = false;
    bool m_tracking = false;
    HANDLE m_image = nullptr;
};
