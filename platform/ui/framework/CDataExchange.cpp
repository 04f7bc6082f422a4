/*
 * Remembers the last control prepared in a pass over a dialog, so that a failed check can lead the
 * user back to it.
 */
#include "platform/ui/framework/CDataExchange.h"

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <cassert>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND control = ::GetDlgItem(HwndOf(m_pDlgWnd), nIDC);
    assert(control && "data exchange with a control the dialog does not have");
    m_idLastControl = static_cast<UINT>(nIDC);
    // Reset for every control, so PrepareEditCtrl must set its mark after this call.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // When the controls are being filled, or none was prepared yet (id 0), the focus stays put and
    // the exception alone ends the exchange.
    if (m_bSaveAndValidate && m_idLastControl) {
        // Back to the control with the wrong value, its text ready to be typed over.
        HWND dialog = HwndOf(m_pDlgWnd);
        if (HWND control = ::GetDlgItem(dialog, static_cast<int>(m_idLastControl))) {
            ::SetDialogFocusControl(dialog, control);
            ::SetFocus(control);
            if (m_bEditLastControl)
                ::SendMessage(control, EM_SETSEL, 0, -1);
        }
    }
    throw CUserException();
}
