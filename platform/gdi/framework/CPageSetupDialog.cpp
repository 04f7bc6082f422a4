/*
 * Runs page setup as a dialog window over the record m_psd. DoModal settles the cases that need no
 * window, then registers the template and opens it; OnInitDialog fills the controls from the
 * record and remembers what they showed. On OK, TakeControls compares the controls with those
 * remembered values and writes back just the differences, after which the record is completed and
 * the dialog ends. RecordChoice is the common way to turn the record into a printer with settings,
 * and it can come back empty, so its callers test it.
 */
#include "platform/gdi/framework/CPageSetupDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/winapi/printers.h"
#include "platform/gdi/winapi/printing.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

IMPLEMENT_DYNAMIC(CPageSetupDialog, CCommonDialog)

namespace {

constexpr const char* kCaption = "Page Setup";
// Index i means the same side here, in MarginField and in m_strStartMargins: left, top, right,
// bottom. Reordering one of them alone would swap margins.
constexpr UINT kMarginIds[4] = {IDC_PSD_MARGIN_LEFT, IDC_PSD_MARGIN_TOP, IDC_PSD_MARGIN_RIGHT, IDC_PSD_MARGIN_BOTTOM};

// The printer a record names with its settings, or the default printer when
// it names none.
std::optional<ChosenPrinter> RecordChoice(const PAGESETUPDLG& psd)
{
    if (psd.hDevNames)
        return ReadChosenPrinter(psd.hDevNames, psd.hDevMode);
    // With no printer named, the default printer's own settings are the base, and a settings block
    // in the record, if it has any bytes, is applied over them.
    const std::optional<PrinterDescription> def = GetDefaultPrinter();
    if (!def)
        return std::nullopt;
    ChosenPrinter chosen{*def, DefaultPrintSettings(*def), ""};
    if (const std::size_t bytes = DevModeBytes(psd.hDevMode)) {
        chosen.settings = ApplyDevMode(*def, static_cast<const DEVMODE*>(GlobalLock(psd.hDevMode)), bytes);
        GlobalUnlock(psd.hDevMode);
    }
    return chosen;
}

// Gives access to a RECT's sides by index, 0 to 3, so that the margin loops can read and write
// them; i is not checked.
LONG* MarginField(RECT& r, int i)
{
    LONG* fields[4] = {&r.left, &r.top, &r.right, &r.bottom};
    return fields[i];
}

} // namespace

void RegisterPageSetupTemplate()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    DialogTemplate t;
    t.id = PAGESETUPDLGORD;
    t.caption = kCaption;
    t.cx = 240;
    t.cy = 115;
    // The order matters: it is the tab order, and a label's mnemonic moves to the control after
    // it. WS_GROUP on the portrait button and again on the margins box keeps the two radio buttons
    // in a group of their own.
    t.controls = {
        dlg::LText("&Printer:", IDC_STATIC, 7, 9, 40, 8),
        dlg::ComboBox(IDC_PSD_PRINTER, 50, 7, 183, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dlg::LText("Si&ze:", IDC_STATIC, 7, 26, 40, 8),
        dlg::ComboBox(IDC_PSD_PAPER, 50, 24, 183, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        dlg::GroupBox("Orientation", IDC_STATIC, 7, 42, 80, 44),
        dlg::AutoRadioButton("P&ortrait", IDC_PSD_PORTRAIT, 15, 55, 60, 10, WS_GROUP | WS_TABSTOP),
        dlg::AutoRadioButton("L&andscape", IDC_PSD_LANDSCAPE, 15, 69, 60, 10),
        dlg::GroupBox("Margins (inches)", IDC_PSD_MARGINS_GROUP, 94, 42, 139, 44, WS_GROUP),
        dlg::LText("&Left:", IDC_STATIC, 100, 56, 24, 8),
        dlg::EditText(IDC_PSD_MARGIN_LEFT, 126, 54, 36, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        dlg::LText("&Right:", IDC_STATIC, 168, 56, 24, 8),
        dlg::EditText(IDC_PSD_MARGIN_RIGHT, 192, 54, 36, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        dlg::LText("&Top:", IDC_STATIC, 100, 70, 24, 8),
        dlg::EditText(IDC_PSD_MARGIN_TOP, 126, 68, 36, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        dlg::LText("&Bottom:", IDC_STATIC, 168, 70, 24, 8),
        dlg::EditText(IDC_PSD_MARGIN_BOTTOM, 192, 68, 36, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        dlg::DefPushButton("OK", IDOK, 129, 94, 50, 14, WS_GROUP),
        dlg::PushButton("Cancel", IDCANCEL, 183, 94, 50, 14),
    };
    RegisterDialogTemplate(t);
}

CPageSetupDialog::CPageSetupDialog(DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_psd.lStructSize = sizeof(PAGESETUPDLG);
    m_psd.Flags = dwFlags;
    m_lpszTemplateName = MAKEINTRESOURCE(PAGESETUPDLGORD);
    m_nIDHelp = PAGESETUPDLGORD;
}

INT_PTR CPageSetupDialog::DoModal()
{
    // Tested first, so a request for the defaults opens no window and writes no modal record here,
    // even when a scripted answer is queued.
    if (m_psd.Flags & PSD_RETURNDEFAULT)
        return PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
    const bool scripted = ModalHook::HasDialogAnswer(PAGESETUPDLGORD);
    if (!scripted && !ModalHook::IsInteractive()) {
        // Nobody is there to answer: the default button, at once.
        ModalRecord record;
        record.kind = ModalRecord::dialog;
        record.dialogId = PAGESETUPDLGORD;
        record.caption = kCaption;
        record.hasOwner = m_pParentWnd != nullptr || m_psd.hwndOwner != nullptr;
        record.result = PageSetupDlg(&m_psd) ? IDOK : IDCANCEL;
        ModalHook::Record(record);
        return record.result;
    }
    // Has to come before RecordChoice and the window, since both read m_psd.
    StartPageSetupDlg(&m_psd);
    // A scripted run skips the printer check, so its window can open with no printer installed;
    // the methods below therefore cope with an empty choice.
    if (!scripted) {
        RefreshPrinters();
        if (!RecordChoice(m_psd)) {
            if (!(m_psd.Flags & PSD_NOWARNING))
                ::MessageBox(m_psd.hwndOwner,
                           "No printer is installed. Install a printer before printing or setting up pages.", "Print",
                           MB_OK | MB_ICONEXCLAMATION);
            return IDCANCEL;
        }
    }
    // The base DoModal opens the template named by m_lpszTemplateName, so it must be registered by
    // now.
    RegisterPageSetupTemplate();
    return CCommonDialog::DoModal();
}

void CPageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    CCommonDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PSD_PRINTER, m_printerBox);
    DDX_Control(pDX, IDC_PSD_PAPER, m_paperBox);
}

BOOL CPageSetupDialog::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which binds the two combo boxes
    // that the fill methods use.
    CCommonDialog::OnInitDialog();
    FillPrinters();
    FillPapers();
    const std::optional<ChosenPrinter> chosen = RecordChoice(m_psd);
    m_bStartLandscape = chosen && chosen->settings.landscape;
    // Checks one button and clears the others in the id range, so the two ids must stay next to
    // each other.
    CheckRadioButton(IDC_PSD_PORTRAIT, IDC_PSD_LANDSCAPE, m_bStartLandscape ? IDC_PSD_LANDSCAPE : IDC_PSD_PORTRAIT);
    ShowMargins();

    // Disabled controls are filled all the same and show the record's values. As the user cannot
    // change them, TakeControls finds them equal to the start and leaves those parts of the record
    // alone.
    const BOOL printer = !(m_psd.Flags & PSD_DISABLEPRINTER);
    const BOOL paper = !(m_psd.Flags & PSD_DISABLEPAPER);
    const BOOL orientation = !(m_psd.Flags & PSD_DISABLEORIENTATION);
    const BOOL margins = !(m_psd.Flags & PSD_DISABLEMARGINS);
    GetDlgItem(IDC_PSD_PRINTER)->EnableWindow(printer);
    GetDlgItem(IDC_PSD_PAPER)->EnableWindow(paper);
    GetDlgItem(IDC_PSD_PORTRAIT)->EnableWindow(orientation);
    GetDlgItem(IDC_PSD_LANDSCAPE)->EnableWindow(orientation);
    for (UINT id : kMarginIds)
        GetDlgItem(id)->EnableWindow(margins);
    return TRUE;
}

void CPageSetupDialog::FillPrinters()
{
    CComboBox* box = &m_printerBox;
    const std::optional<ChosenPrinter> chosen = RecordChoice(m_psd);
    // -1 means that no listed printer matches the record; SetCurSel(-1) then leaves the box
    // without a selection.
    m_nStartPrinter = -1;
    for (const PrinterDescription& p : GetPrinters()) {
        // The template's boxes are not sorted, so an index remembered here stays right while later
        // names are added.
        const int index = box->AddString(p.name.c_str());
        if (chosen && p.name == chosen->printer.name)
            m_nStartPrinter = index;
    }
    box->SetCurSel(m_nStartPrinter);
}

void CPageSetupDialog::FillPapers()
{
    CComboBox* box = &m_paperBox;
    const std::optional<ChosenPrinter> chosen = RecordChoice(m_psd);
    m_nStartPaper = -1;
    for (SHORT code : GetPaperCodes()) {
        const int index = box->AddString(GetPaperName(code));
        // The cast through WORD keeps a negative code from being sign-extended: -1 is stored as
        // 65535, and TakeControls casts it back to SHORT, giving -1 again.
        box->SetItemData(index, static_cast<DWORD_PTR>(static_cast<WORD>(code)));
        if (chosen && chosen->settings.paperCode == code)
            m_nStartPaper = index;
    }
    if (chosen && m_nStartPaper < 0) {
        // A paper given by its size alone.
        CString size;
        // Sizes are in tenths of a millimetre: 2100 by 2970 reads "210 x 297 mm", and %g keeps a
        // fraction just where there is one, as in 215.9.
        size.Format("%g x %g mm", chosen->settings.paperWidth / 10.0, chosen->settings.paperLength / 10.0);
        m_nStartPaper = box->AddString(size);
        // Code 0 marks an entry without a paper code; TakeControls never stores it.
        box->SetItemData(m_nStartPaper, 0);
    }
    box->SetCurSel(m_nStartPaper);
}

void CPageSetupDialog::ShowMargins()
{
    // Fixed once for the window's life: TakeControls reads the fields in this same measure, even
    // if the user has picked another paper since.
    m_bShownInMillimetres = ShowsMarginsInMillimetres(m_psd);
    SetDlgItemText(IDC_PSD_MARGINS_GROUP, m_bShownInMillimetres ? "Margins (millimeters)" : "Margins (inches)");
    for (int i = 0; i < 4; ++i) {
        CString text;
        text.Format(m_bShownInMillimetres ? "%.1f" : "%.2f",
                    MarginAsShown(m_psd, *MarginField(m_psd.rtMargin, i), m_bShownInMillimetres));
        SetDlgItemText(kMarginIds[i], text);
        // The text is kept, not the number, because it is rounded: a margin of 1.254 inches shows
        // as 1.25, and reading an untouched field back would lose the rest.
        m_strStartMargins[i] = text;
    }
}

BOOL CPageSetupDialog::TakeControls()
{
    // Margins first: a field without a number keeps the dialog open and
    // changes nothing.
    RECT margins = m_psd.rtMargin;
    for (int i = 0; i < 4; ++i) {
        CString text;
        GetDlgItemText(kMarginIds[i], text);
        if (text == m_strStartMargins[i])
            continue;
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        // Spaces after the number are allowed, so "1.5 " passes, while "1.5in" stops at the i and
        // is refused.
        while (end && *end == ' ')
            ++end;
        // strtod also accepts "inf" and "nan", hence the isfinite test. The bounds themselves, 0
        // and 1000000, are allowed.
        if (text.IsEmpty() || !end || *end != '\0' || !std::isfinite(value) || value < 0.0 || value > 1.0e6) {
            AfxMessageBox("Please enter a number.", MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(kMarginIds[i]));
            return FALSE;
        }
        *MarginField(margins, i) = MarginFromShown(m_psd, value, m_bShownInMillimetres);
    }

    std::optional<ChosenPrinter> chosen = RecordChoice(m_psd);
    // Without a printer there is nothing to apply the boxes to, and just the margins are taken.
    if (chosen) {
        bool changed = false;
        CComboBox* printers = &m_printerBox;
        const int printer = printers->GetCurSel();
        // A negative index means no selection, which counts as no change.
        if (printer != m_nStartPrinter && printer >= 0) {
            CString name;
            printers->GetLBText(printer, name);
            if (std::optional<PrinterDescription> p = FindPrinter(name.GetString())) {
                // Another printer brings its own resolution and drops the old output; paper and
                // orientation carry over from the earlier settings.
                if (p->name != chosen->printer.name) {
                    chosen->settings.dpi = DefaultPrintSettings(*p).dpi;
                    chosen->output.clear();
                }
                chosen->printer = *p;
                changed = true;
            }
        }
        CComboBox* papers = &m_paperBox;
        const int paper = papers->GetCurSel();
        if (paper != m_nStartPaper && paper >= 0) {
            const SHORT code = static_cast<SHORT>(papers->GetItemData(paper));
            int width = 0;
            int length = 0;
            // The size is stored along with the code so that the two agree; a code whose size
            // cannot be found changes nothing.
            if (code && ::GetPaperSize(code, &width, &length)) {
                chosen->settings.paperCode = code;
                chosen->settings.paperWidth = width;
                chosen->settings.paperLength = length;
                changed = true;
            }
        }
        const BOOL landscape = IsDlgButtonChecked(IDC_PSD_LANDSCAPE) == BST_CHECKED;
        // Both sides come from a comparison or a bool, so they are 0 or 1 and compare directly.
        if (landscape != m_bStartLandscape) {
            chosen->settings.landscape = landscape != FALSE;
            changed = true;
        }
        // The blocks are rewritten only after a real change; if that fails, the dialog stays open.
        if (changed && !StoreChosenPrinter(&m_psd.hDevNames, &m_psd.hDevMode, *chosen))
            return FALSE;
    }
    // Stored last, so that a refused field or a failed store leaves the record's margins as they
    // were.
    m_psd.rtMargin = margins;
    return TRUE;
}

void CPageSetupDialog::OnOK()
{
    if (!TakeControls())
        return;
    // A record that names no printer that exists cannot be completed.
    EndDialog(CompletePageSetupDlg(&m_psd) ? IDOK : IDCANCEL);
}

void CPageSetupDialog::GetMargins(LPRECT lpRectMargins, LPRECT lpRectMinMargins) const
{
    if (lpRectMargins)
        *lpRectMargins = m_psd.rtMargin;
    if (lpRectMinMargins)
        *lpRectMinMargins = m_psd.rtMinMargin;
}

HDC CPageSetupDialog::CreatePrinterDC() { return AfxCreateDC(m_psd.hDevNames, m_psd.hDevMode); }

// The three name accessors read the same block and differ only in the member pointer that picks
// the field.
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
