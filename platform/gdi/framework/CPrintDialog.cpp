/*
 * Runs the print dialog over one record, m_pd: the constructor sets its starting values, DoModal
 * and GetDefaults have it completed, and the accessors read it afterwards. Except when only
 * defaults are asked for, DoModal reports its run to ModalHook, scripted or not.
 */
#include "platform/gdi/framework/CPrintDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/winapi/printing.h"

IMPLEMENT_DYNAMIC(CPrintDialog, CObject)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    m_pd.lStructSize = sizeof(PRINTDLG);
    // A setup-only dialog does not ask for a DC; the other kind does.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nFromPage = 1;
    m_pd.nToPage = 1;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

int CPrintDialog::DoModal()
{
    if (m_pd.Flags & PD_RETURNDEFAULT)
        return PrintDlg(&m_pd) ? IDOK : IDCANCEL;
    ModalRecord record;
    record.kind = ModalRecord::dialog;
    record.dialogId = DialogId();
    record.caption = (m_pd.Flags & PD_PRINTSETUP) ? "Print Setup" : "Print";
    record.hasOwner = m_pParentWnd != nullptr || m_pd.hwndOwner != nullptr;
    int result;
    if (std::optional<ModalHook::DialogAnswer> answer = ModalHook::TakeDialogAnswer(record.dialogId)) {
        // The filler runs before the completion so that its changes to m_pd count; a failed
        // completion turns OK into Cancel.
        if (answer->fill)
            answer->fill(*this);
        result = answer->result;
        if (result == IDOK && !CompletePrintDlg(&m_pd))
            result = IDCANCEL;
        record.scripted = true;
    } else {
        result = PrintDlg(&m_pd) ? IDOK : IDCANCEL;
    }
    record.result = result;
    ModalHook::Record(record);
    return result;
}

BOOL CPrintDialog::GetDefaults()
{
    const DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    // Cleared so that no DC is requested just for reading defaults; the caller's flags come back
    // whether or not the call succeeds.
    m_pd.Flags &= ~PD_RETURNDC;
    const BOOL ok = PrintDlg(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

HDC CPrintDialog::CreatePrinterDC()
{
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        const std::size_t bytes = DevModeBytes(m_pd.hDevMode);
        // The block must reach past dmCopies before that field is read; a shorter or absent one
        // falls back to nCopies.
        if (bytes >= offsetof(DEVMODE, dmCopies) + sizeof(SHORT)) {
            const auto* dm = static_cast<const DEVMODE*>(GlobalLock(m_pd.hDevMode));
            const int copies = dm->dmCopies;
            GlobalUnlock(m_pd.hDevMode);
            return copies;
        }
    }
    return m_pd.nCopies;
}

CString CPrintDialog::GetDeviceName() const
{
    return CString(DevNamesField(m_pd.hDevNames, &DeviceNames::device));
}

CString CPrintDialog::GetDriverName() const
{
    return CString(DevNamesField(m_pd.hDevNames, &DeviceNames::driver));
}

CString CPrintDialog::GetPortName() const
{
    return CString(DevNamesField(m_pd.hDevNames, &DeviceNames::output));
}
