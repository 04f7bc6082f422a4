/*
 * Runs the page-setup dialog over one PAGESETUPDLG record, which carries the caller's choices in
 * and the results out. DoModal either calls PageSetupDlg or lets a scripted answer edit the record
 * between StartPageSetupDlg and CompletePageSetupDlg, then reports the outcome to ModalHook. The
 * accessors read the same record, so they tell its state after DoModal.
 */
#include "platform/gdi/CPageSetupDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/printing.h"

IMPLEMENT_DYNAMIC(CPageSetupDialog, CObject)

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_psd.lStructSize = sizeof(PAGESETUPDLG);
    m_psd.Flags = dwFlags;
}

int CPageSetupDialog::DoModal()
{
    // Returns before a ModalRecord is made, so asking for defaults is not recorded and uses up no
    // scripted answer.
    if (m_psd.Flags & PSD_RETURNDEFAULT)
        return PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
    ModalRecord record;
    record.kind = ModalRecord::dialog;
    record.dialogId = PAGESETUPDLGORD;
    record.caption = "Page Setup";
    record.hasOwner = m_pParentWnd != nullptr || m_psd.hwndOwner != nullptr;
    int result;
    if (std::optional<ModalHook::DialogAnswer> answer = ModalHook::TakeDialogAnswer(PAGESETUPDLGORD)) {
        StartPageSetupDlg(&m_psd);
        if (answer->fill)
            answer->fill(*this);
        result = answer->result;
        // A scripted IDOK turns into IDCANCEL when the record cannot be completed.
        if (result == IDOK && !CompletePageSetupDlg(&m_psd))
            result = IDCANCEL;
        record.scripted = true;
    } else {
        result = PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
    }
    record.result = result;
    ModalHook::Record(record);
    return result;
}

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

HDC CPageSetupDialog::CreatePrinterDC() { return AfxCreateDC(m_psd.hDevNames, m_psd.hDevMode); }

CString CPageSetupDialog::GetDeviceName() const
{
    return CString(DevNamesField(m_psd.hDevNames, &DeviceNames::device));
}

CString CPageSetupDialog::GetDriverName() const
{
    return CString(DevNamesField(m_psd.hDevNames, &DeviceNames::driver));
}

CString CPageSetupDialog::GetPortName() const
{
    return CString(DevNamesField(m_psd.hDevNames, &DeviceNames::output));
}
