/*
 * Answers the print and page-setup dialogs through Qt, with the caller's record as both input and
 * output. A call first resolves the record's handles to a printer. It then completes the record at
 * once, for defaults and runs that are not interactive, or shows a Qt dialog, stores the choice in
 * the handles and completes the record from them. A failure leaves its code in g_lastError and a
 * cancelled dialog leaves 0, which is how a caller tells the two FALSE results apart.
 */
#include "platform/gdi/commdlg.h"

#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/printing.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

// Shared by both dialogs and overwritten by each outcome, so a caller has to read it before the
// next dialog call.
DWORD g_lastError = 0;

BOOL Fail(DWORD error)
{
    g_lastError = error;
    return FALSE;
}

// The printer a record names, or the default printer when it names none.
std::optional<ChosenPrinter> CurrentChoice(HGLOBAL hDevNames, HGLOBAL hDevMode, DWORD* error)
{
    // Names that lead to no printer are an error. There is no fallback to the default printer,
    // which would send pages to a device the record did not ask for.
    if (hDevNames) {
        std::optional<ChosenPrinter> chosen = ReadChosenPrinter(hDevNames, hDevMode);
        if (!chosen)
            *error = PDERR_PRINTERNOTFOUND;
        return chosen;
    }
    const std::optional<PrinterDescription> def = GetDefaultPrinter();
    if (!def) {
        *error = PDERR_NODEFAULTPRN;
        return std::nullopt;
    }
    ChosenPrinter chosen{*def, DefaultPrintSettings(*def), ""};
    // Settings without names still say what the printer should do.
    if (const std::size_t bytes = DevModeBytes(hDevMode)) {
        chosen.settings = ApplyDevMode(*def, static_cast<const DEVMODE*>(GlobalLock(hDevMode)), bytes);
        GlobalUnlock(hDevMode);
    }
    return chosen;
}

void WarnNoPrinter(HWND owner, bool warn)
{
    if (warn)
        MessageBox(owner, "No printer is installed. Install a printer before printing or setting up pages.",
                   "Print", MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------------------
// Units of the page-setup record

bool InMillimetres(const PAGESETUPDLG& psd) { return (psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) != 0; }

// 0.1 mm into the record's units.
LONG ToUnits(const PAGESETUPDLG& psd, int tenthsMm)
{
    // An A4 width of 2100 becomes 21000 in hundredths of a millimetre, or 2100 * 1000 / 254 = 8268
    // in thousandths of an inch.
    return InMillimetres(psd) ? tenthsMm * 10 : static_cast<LONG>(std::lround(tenthsMm * 1000.0 / 254.0));
}

// Qt is given its margins in millimetres: 1000 thousandths of an inch and 2540 hundredths of a
// millimetre both give 25.4.
double UnitsToMm(const PAGESETUPDLG& psd, LONG v) { return InMillimetres(psd) ? v / 100.0 : v * 0.0254; }

LONG MmToUnits(const PAGESETUPDLG& psd, double mm)
{
    // Rounded, because a quotient such as 25.4 / 0.0254 may come out just below 1000 and a plain
    // cast would then lose a unit.
    return static_cast<LONG>(std::lround(InMillimetres(psd) ? mm * 100.0 : mm / 0.0254));
}

RECT OrientedUnprintable(const ChosenPrinter& chosen)
{
    const RECT& u = chosen.printer.unprintable;
    // The printer's margins are held for the upright sheet. Landscape turns it a quarter
    // anticlockwise, so the upright top becomes the left side: left, top, right, bottom of 1, 2,
    // 3, 4 become 2, 3, 4, 1.
    return chosen.settings.landscape ? RECT{u.top, u.right, u.bottom, u.left} : u;
}

void FillPaperAndMinimum(PAGESETUPDLG* psd, const ChosenPrinter& chosen)
{
    const PrintSettings& s = chosen.settings;
    // The settings hold the upright sheet, so landscape swaps the sides: 2100 by 2970 is reported
    // as 2970 by 2100.
    const int w = s.landscape ? s.paperLength : s.paperWidth;
    const int h = s.landscape ? s.paperWidth : s.paperLength;
    psd->ptPaperSize = {ToUnits(*psd, w), ToUnits(*psd, h)};
    // With PSD_MINMARGINS the caller's own minimum margins stand; otherwise the printer's
    // unprintable edges set them.
    if (!(psd->Flags & PSD_MINMARGINS)) {
        const RECT u = OrientedUnprintable(chosen);
        psd->rtMinMargin = {ToUnits(*psd, u.left), ToUnits(*psd, u.top), ToUnits(*psd, u.right), ToUnits(*psd, u.bottom)};
    }
}

// ---------------------------------------------------------------------------
// Qt's dialogs

void ConfigurePrinter(QPrinter& printer, const ChosenPrinter& chosen)
{
    if (chosen.printer.kind == PrinterKind::System) {
        printer.setPrinterName(QString::fromStdString(chosen.printer.name));
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // An output file chosen earlier wins; the printer's port serves as the file name when
        // there is none.
        const std::string& file = chosen.output.empty() ? chosen.printer.port : chosen.output;
        printer.setOutputFileName(QString::fromStdString(file));
    }
    const PrintSettings& s = chosen.settings;
    // The size goes in upright, in millimetres, even for landscape; the orientation set next turns
    // the page.
    printer.setPageSize(QPageSize(QSizeF(s.paperWidth / 10.0, s.paperLength / 10.0), QPageSize::Millimeter));
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(s.copies);
    printer.setCollateCopies(s.collate);
}

// The printer and settings the user chose in a Qt dialog.
std::optional<ChosenPrinter> ReadBack(const QPrinter& printer, const ChosenPrinter& before)
{
    // Starts from the earlier choice, so settings that are not read back below carry over.
    ChosenPrinter chosen = before;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const std::optional<PrinterDescription> pdf = FindPrinter(kPdfPrinterName);
        if (!pdf)
            return std::nullopt;
        // A resolution belongs to its printer, so the old one is kept only while the printer stays
        // the same.
        if (chosen.printer.name != pdf->name)
            chosen.settings.dpi = pdf->dpi;
        chosen.printer = *pdf;
        chosen.output = printer.outputFileName().toStdString();
    } else {
        std::optional<PrinterDescription> queue = FindPrinter(printer.printerName().toStdString());
        if (!queue)
            return std::nullopt;
        // Another queue brings its own resolution and drops the output chosen for the earlier
        // printer.
        if (chosen.printer.name != queue->name) {
            chosen.settings.dpi = queue->dpi;
            chosen.output.clear();
        }
        chosen.printer = *queue;
    }
    const QPageLayout layout = printer.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    PrintSettings& s = chosen.settings;
    // The shorter side is stored as the width, because the orientation is kept apart: a page of
    // 297 by 210 mm gives 2100 and 2970.
    s.paperWidth = static_cast<int>(std::lround(std::min(mm.width(), mm.height()) * 10.0));
    s.paperLength = static_cast<int>(std::lround(std::max(mm.width(), mm.height()) * 10.0));
    s.paperCode = FindPaperCode(s.paperWidth, s.paperLength);
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    s.copies = std::max(1, printer.copyCount());
    s.collate = printer.collateCopies();
    return chosen;
}

BOOL RunPrintDialog(PRINTDLG* pd, const ChosenPrinter& before)
{
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, before);
    QPrintDialog dialog(&printer);
    QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
    options.setFlag(QAbstractPrintDialog::PrintSelection, !(pd->Flags & PD_NOSELECTION));
    options.setFlag(QAbstractPrintDialog::PrintPageRange, !(pd->Flags & PD_NOPAGENUMS));
    options.setFlag(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOptions(options);
    // Limits with the minimum above the maximum are not passed on; CompletePrintDlg skips its
    // clamping for them as well.
    if (pd->nMinPage <= pd->nMaxPage)
        dialog.setMinMax(pd->nMinPage, pd->nMaxPage);
    if (pd->Flags & PD_PAGENUMS) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(pd->nFromPage, pd->nToPage);
    }
    if (dialog.exec() != QDialog::Accepted) {
        g_lastError = 0;
        return FALSE;
    }
    const std::optional<ChosenPrinter> chosen = ReadBack(printer, before);
    if (!chosen)
        return Fail(PDERR_PRINTERNOTFOUND);
    // The choice must be in the handles before CompletePrintDlg runs, since that reads the printer
    // from them again.
    if (!StoreChosenPrinter(&pd->hDevNames, &pd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    // Both flags are cleared first, so a range the user gave up does not linger; with neither set,
    // all pages are meant.
    pd->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        pd->Flags |= PD_PAGENUMS;
        // The record's page fields have 16 bits. Clamping before the cast makes page 70000 into
        // 65535, where the cast alone would give 4464.
        pd->nFromPage = static_cast<WORD>(std::clamp(dialog.fromPage(), 0, 0xFFFF));
        pd->nToPage = static_cast<WORD>(std::clamp(dialog.toPage(), 0, 0xFFFF));
    } else if (dialog.printRange() == QAbstractPrintDialog::Selection) {
        pd->Flags |= PD_SELECTION;
    }
    pd->Flags = (pd->Flags & ~PD_COLLATE) | (chosen->settings.collate ? PD_COLLATE : 0);
    return CompletePrintDlg(pd);
}

BOOL RunPageSetupDialog(PAGESETUPDLG* psd, const ChosenPrinter& before)
{
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, before);
    if (psd->Flags & PSD_MARGINS) {
        const RECT& m = psd->rtMargin;
        printer.setPageMargins(QMarginsF(UnitsToMm(*psd, m.left), UnitsToMm(*psd, m.top), UnitsToMm(*psd, m.right),
                                         UnitsToMm(*psd, m.bottom)),
                               QPageLayout::Millimeter);
    }
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) {
        g_lastError = 0;
        return FALSE;
    }
    const std::optional<ChosenPrinter> chosen = ReadBack(printer, before);
    if (!chosen)
        return Fail(PDERR_PRINTERNOTFOUND);
    if (!StoreChosenPrinter(&psd->hDevNames, &psd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    QPageLayout layout = printer.pageLayout();
    // The layout may be in another unit, and margins() answers in the current one, so the unit is
    // set before the margins are read.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF m = layout.margins();
    psd->rtMargin = {MmToUnits(*psd, m.left()), MmToUnits(*psd, m.top()), MmToUnits(*psd, m.right()),
                     MmToUnits(*psd, m.bottom())};
    return CompletePageSetupDlg(psd);
}

}  // namespace

// ---------------------------------------------------------------------------
// Print dialog

BOOL CompletePrintDlg(PRINTDLG* pd)
{
    DWORD error = 0;
    const std::optional<ChosenPrinter> chosen = CurrentChoice(pd->hDevNames, pd->hDevMode, &error);
    if (!chosen)
        return Fail(error);
    // Written back even when nothing was chosen, so a record that named no printer comes out
    // naming the default one.
    if (!StoreChosenPrinter(&pd->hDevNames, &pd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    if ((pd->Flags & PD_PAGENUMS) && pd->nMinPage <= pd->nMaxPage) {
        // The start is clamped first because it is the lower bound for the end: with pages 1 to
        // 10, a request for 12 to 3 becomes 10 to 10.
        pd->nFromPage = std::clamp(pd->nFromPage, pd->nMinPage, pd->nMaxPage);
        pd->nToPage = std::clamp(pd->nToPage, pd->nFromPage, pd->nMaxPage);
    }
    // The copies stay in the DEVMODE, where the printer makes them.
    if (pd->Flags & PD_USEDEVMODECOPIES)
        pd->nCopies = 1;
    else if (pd->nCopies == 0)
        pd->nCopies = 1;
    // Cleared first, so a record used again does not show an old context when neither flag asks
    // for one.
    pd->hDC = nullptr;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // PD_RETURNDC wins when both flags are set. For an information context the DEVMODE stays
        // locked until CreateIC has read it.
        if (pd->Flags & PD_RETURNDC) {
            pd->hDC = AfxCreateDC(pd->hDevNames, pd->hDevMode);
        } else if (const std::optional<DeviceNames> names = ReadDevNames(pd->hDevNames)) {
            const DEVMODE* dm = static_cast<const DEVMODE*>(GlobalLock(pd->hDevMode));
            pd->hDC = ::CreateIC(names->driver.c_str(), names->device.c_str(), names->output.c_str(), dm);
            GlobalUnlock(pd->hDevMode);
        }
        if (!pd->hDC)
            return Fail(PDERR_CREATEICFAILURE);
    }
    g_lastError = 0;
    return TRUE;
}

BOOL PrintDlg(PRINTDLG* pd)
{
    if (!pd)
        return Fail(CDERR_STRUCTSIZE);
    if (pd->Flags & PD_RETURNDEFAULT) {
        if (pd->hDevMode || pd->hDevNames)
            return Fail(PDERR_RETDEFFAILURE);
        // Checked ahead of CompletePrintDlg, which would fail with the same code but show no
        // message.
        if (!GetDefaultPrinter()) {
            WarnNoPrinter(pd->hwndOwner, !(pd->Flags & PD_NOWARNING));
            return Fail(PDERR_NODEFAULTPRN);
        }
        return CompletePrintDlg(pd);
    }
    DWORD error = 0;
    const std::optional<ChosenPrinter> before = CurrentChoice(pd->hDevNames, pd->hDevMode, &error);
    if (!before) {
        // Only the lack of a default printer is worth the message; a named printer that is not
        // found is reported by its code alone.
        if (error == PDERR_NODEFAULTPRN)
            WarnNoPrinter(pd->hwndOwner, !(pd->Flags & PD_NOWARNING));
        return Fail(error);
    }
    // Without a user the record is completed as it stands, as if the dialog had been accepted
    // unchanged.
    if (!ModalHook::IsInteractive())
        return CompletePrintDlg(pd);
    RefreshPrinters();
    return RunPrintDialog(pd, *before);
}

// ---------------------------------------------------------------------------
// Page-setup dialog

BOOL CompletePageSetupDlg(PAGESETUPDLG* psd)
{
    DWORD error = 0;
    const std::optional<ChosenPrinter> chosen = CurrentChoice(psd->hDevNames, psd->hDevMode, &error);
    if (!chosen)
        return Fail(error);
    if (!StoreChosenPrinter(&psd->hDevNames, &psd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    // The minimum margins have to be in place before the margins are raised to them below.
    FillPaperAndMinimum(psd, *chosen);
    if (!(psd->Flags & PSD_MARGINS)) {
        // One inch on each side, in the record's units, when the caller gave no margins.
        const LONG inch = InMillimetres(*psd) ? 2540 : 1000;
        psd->rtMargin = {inch, inch, inch, inch};
    }
    RECT& m = psd->rtMargin;
    const RECT& min = psd->rtMinMargin;
    // Each side is raised to its minimum: a left margin of 100 with a minimum of 250 becomes 250.
    m = {std::max(m.left, min.left), std::max(m.top, min.top), std::max(m.right, min.right),
         std::max(m.bottom, min.bottom)};
    g_lastError = 0;
    return TRUE;
}

BOOL PageSetupDlg(PAGESETUPDLG* psd)
{
    if (!psd)
        return Fail(CDERR_STRUCTSIZE);
    if (psd->Flags & PSD_RETURNDEFAULT) {
        if (psd->hDevMode || psd->hDevNames)
            return Fail(PDERR_RETDEFFAILURE);
        const std::optional<PrinterDescription> def = GetDefaultPrinter();
        if (!def) {
            WarnNoPrinter(psd->hwndOwner, !(psd->Flags & PSD_NOWARNING));
            return Fail(PDERR_NODEFAULTPRN);
        }
        const ChosenPrinter chosen{*def, DefaultPrintSettings(*def), ""};
        if (!StoreChosenPrinter(&psd->hDevNames, &psd->hDevMode, chosen))
            return Fail(CDERR_MEMALLOCFAILURE);
        // Fills in the paper size and the minimum margins only; rtMargin stays as the caller
        // passed it.
        FillPaperAndMinimum(psd, chosen);
        g_lastError = 0;
        return TRUE;
    }
    DWORD error = 0;
    const std::optional<ChosenPrinter> before = CurrentChoice(psd->hDevNames, psd->hDevMode, &error);
    if (!before) {
        if (error == PDERR_NODEFAULTPRN)
            WarnNoPrinter(psd->hwndOwner, !(psd->Flags & PSD_NOWARNING));
        return Fail(error);
    }
    if (!ModalHook::IsInteractive())
        return CompletePageSetupDlg(psd);
    RefreshPrinters();
    return RunPageSetupDialog(psd, *before);
}

// Reading does not clear the code; it stays until a later dialog call sets it.
DWORD CommDlgExtendedError() { return g_lastError; }
