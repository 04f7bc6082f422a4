#pragma once

// The framework's button: push buttons, check boxes, radio buttons, group
// boxes and owner-drawn buttons. The control's behaviour is the platform's
// "Button" class (ButtonControl).
//
// Kept: Create, GetCheck/SetCheck, GetState/SetState, GetButtonStyle/
// SetButtonStyle, SetIcon/GetIcon, SetBitmap/GetBitmap, DrawItem for
// BS_OWNERDRAW (reached through the parent's WM_DRAWITEM).
// Left out: cursors on buttons, image lists, split buttons.

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;

    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HICON SetIcon(HICON hIcon);
    HICON GetIcon() const;
    HBITMAP SetBitmap(HBITMAP hBitmap);
    HBITMAP GetBitmap() const;

    // An owner-drawn button's painting.
    virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
