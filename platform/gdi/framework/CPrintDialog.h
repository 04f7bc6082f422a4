#pragma once

// The framework's print dialog over PrintDlg. DoModal gives ModalHook's
// scripted answer first (the filler receives this object and may change
// m_pd; OK then completes the record as the dialog's OK does), then, with no
// answer queued, the common dialog (Qt's print dialog when a person can
// answer, else at once its default button, OK). A print dialog that is not
// setup-only returns a DC of the chosen printer (PD_RETURNDC); GetPrinterDC
// hands it over.
//
// Kept: m_pd, the constructor's flags, GetDefaults, GetPrinterDC,
// CreatePrinterDC, the page range and the device-name accessors.
// Left out: the dialog window class (the common dialog is its own window),
// help, hooks.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/gdi/winapi/commdlg.h"

struct DEVMODE;
class CWnd;

class CPrintDialog : public CObject {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override = default;

    // IDOK or IDCANCEL.
    virtual int DoModal();
    // The default printer's settings into m_pd without a dialog.
    BOOL GetDefaults();

    // The DC the dialog returned (the caller deletes it), or NULL.
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // A new DC of the printer that m_pd names (the caller deletes it).
    HDC CreatePrinterDC();

    int GetCopies() const;
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;

    PRINTDLG m_pd{};

private:
    UINT DialogId() const { return (m_pd.Flags & PD_PRINTSETUP) ? PRNSETUPDLGORD : PRINTDLGORD; }

    CWnd* m_pParentWnd;
};
