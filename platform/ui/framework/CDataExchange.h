#pragma once

// The framework's data exchange between a dialog's members and its controls
// (UpdateData, DoDataExchange and the DDX_/DDV_ functions of ddx.h): the
// direction, the window whose controls are exchanged, and the control the
// last exchange was about, which gets the focus back when a value fails.
//
// Kept: PrepareCtrl, PrepareEditCtrl, Fail (the focus on the last control,
// an edit's text selected, then CUserException, which UpdateData catches).
// Left out: OLE controls.

#include "platform/base/CException.h"
#include "platform/base/wintypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    // The control nIDC for an exchange; it becomes the one a failure points at.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange: the user has been told what is wrong.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};
