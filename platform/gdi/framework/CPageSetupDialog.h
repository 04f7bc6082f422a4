#pragma once

// The framework's page-setup dialog: a dialog window (template 1546,
// "Page Setup") with the printer, the paper size, the orientation and the
// four margins, over the record of PageSetupDlg (m_psd). Being a real
// dialog, a derived class can add controls to it in OnInitDialog and handle
// their commands, as the framework's class allows.
//
// DoModal:
// - with PSD_RETURNDEFAULT no window is made: the record receives the
//   default printer's blocks, its paper size and minimum margins at once;
// - with a scripted answer of the modal hook (PAGESETUPDLGORD) the window is
//   made and initialised, the answer's callback runs on this object (it may
//   change m_psd or the controls), then its button is pressed;
// - with nobody to answer (no display, the tests) and no answer, no window
//   is made and the dialog ends at once with its default button, OK;
// - otherwise a person answers in the window.
// OK takes the controls that differ from what the window showed at its
// start into the record (printer, paper and orientation into its blocks;
// margins into rtMargin), then completes the record as PageSetupDlg's OK
// does (commdlg.h: blocks for the chosen printer, paper size, minimum
// margins, margins raised to them). Cancel leaves the record as it was. No
// printer at all gives IDCANCEL, with the no-printer warning unless
// PSD_NOWARNING.
//
// Kept: m_psd, the constructor's flags (it adds PSD_MARGINS and
// PSD_INTHOUSANDTHSOFINCHES as the framework does only where the caller
// asks for them), GetMargins, GetPaperSize, CreatePrinterDC and the
// device-name accessors; margins shown in the measure of the paper the
// window starts with (millimetres on A4, inches on Letter), whatever units
// the record counts them in; the PSD_DISABLE flags.
// Left out: the paper-source box, the page sample (OnDrawPage and the paint
// hooks), the "Printer..." button (the printer is chosen in the dialog
// itself), help.

#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/gdi/winapi/commdlg.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CCommonDialog.h"

class CDataExchange;
class CWnd;

// Controls of the page-setup template.
inline constexpr UINT IDC_PSD_PRINTER = 0x0470;
inline constexpr UINT IDC_PSD_PAPER = 0x0471;
inline constexpr UINT IDC_PSD_PORTRAIT = 0x0420;
inline constexpr UINT IDC_PSD_LANDSCAPE = 0x0421;
inline constexpr UINT IDC_PSD_MARGINS_GROUP = 0x0433;
inline constexpr UINT IDC_PSD_MARGIN_LEFT = 0x0483;
inline constexpr UINT IDC_PSD_MARGIN_TOP = 0x0484;
inline constexpr UINT IDC_PSD_MARGIN_RIGHT = 0x0485;
inline constexpr UINT IDC_PSD_MARGIN_BOTTOM = 0x0486;

class CPageSetupDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    explicit CPageSetupDialog(DWORD dwFlags = PSD_MARGINS | PSD_INWININIINTLMEASURE, CWnd* pParentWnd = nullptr);
    ~CPageSetupDialog() override = default;

    // IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    // The margins and minimum margins in the record's units; either may be NULL.
    void GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const;
    CSize GetPaperSize() const { return CSize(m_psd.ptPaperSize.x, m_psd.ptPaperSize.y); }
    // A new DC of the printer that m_psd names (the caller deletes it).
    HDC CreatePrinterDC();
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;

    BOOL OnInitDialog() override;
    void OnOK() override;

    PAGESETUPDLG m_psd{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillPrinters();
    void FillPapers();
    void ShowMargins();
    // The changed controls into the record; FALSE (the dialog stays open)
    // when a margin field holds no number.
    BOOL TakeControls();

    CComboBox m_printerBox;
    CComboBox m_paperBox;

private:
    // What the window showed when it started, to tell the user's changes.
    int m_nStartPrinter = -1;
    int m_nStartPaper = -1;
    BOOL m_bStartLandscape = FALSE;
    // The margin fields' measure, from the paper the window started with.
    BOOL m_bShownInMillimetres = FALSE;
    CString m_strStartMargins[4];
};

// Adds template 1546 to the program's dialog templates (once).
void RegisterPageSetupTemplate();
