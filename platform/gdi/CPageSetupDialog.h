#pragma once

// The framework's page-setup dialog over PageSetupDlg, with ModalHook's
// scripted answers in front of it as for CPrintDialog; a record with
// PSD_RETURNDEFAULT shows nothing and is answered at once.
//
// Kept: m_psd, the constructor's flags (it adds PSD_MARGINS and
// PSD_INTHOUSANDTHSOFINCHES as the framework does only where the caller
// asks for them), GetMargins, GetPaperSize, CreatePrinterDC and the
// device-name accessors.
// Left out: the dialog window class, OnDrawPage and the paint hooks.

#include "platform/base/CObject.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/gdi/commdlg.h"

class CWnd;

class CPageSetupDialog : public CObject {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* pParentWnd = nullptr);
    ~CPageSetupDialog() override = default;

    // IDOK or IDCANCEL.
    virtual int DoModal();

    // The margins and minimum margins in the record's units; either may be NULL.
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
    // A new DC of the printer that m_psd names (the caller deletes it).
    HDC CreatePrinterDC();
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;

    PAGESETUPDLG m_psd{};

private:
    CWnd* m_pParentWnd;
};
