#pragma once

// The framework's colour dialog: the desktop's colour chooser with the
// program's 16 custom colours.
//
// The custom colours are shared by every colour dialog of the process
// (GetSavedCustomColors, white at first) unless m_cc.lpCustColors names
// others; the desktop's dialog starts from them and the user's changes are
// kept. The dialog starts on the colour given (CC_RGBINIT, which a colour
// other than black sets), black otherwise.
//
// A queued answer of the modal hook (DLG_COLOR) picks a colour with
// SetCurrentColor (or m_cc.rgbResult) and presses IDOK or IDCANCEL.
//
// Kept: GetColor, SetCurrentColor, GetSavedCustomColors, m_cc.
// Left out: CC_PREVENTFULLOPEN (the desktop's dialog is always full),
// hooks, help.

#include "platform/ui/framework/CCommonDialog.h"
#include "platform/ui/winapi/commdlg.h"

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLOR m_cc{};

private:
    BOOL AskUser(HWND owner);
};
