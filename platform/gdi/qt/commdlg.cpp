/*
 * Resolves the printer and settings held in a print or page-setup record, lets the user change
 * them in a Qt window, and writes the result back into the record. PrintDlg and PageSetupDlg turn
 * the record's handles into a ChosenPrinter, run the window only in an interactive session, and
 * store the choice in the handles again. CompletePrintDlg and CompletePageSetupDlg then reread
 * those handles and bring the remaining fields into range, so a choice has to be stored before
 * they run. Each outcome is left in one shared error value, which CommDlgExtendedError hands out.
 */
#include "platform/gdi/winapi/commdlg.h"

#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/winapi/printing.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Zero after a success and also after a cancelled window, so a FALSE result with zero here means
// the user backed out. It is one variable for the whole process, not one per thread.
DWORD g_lastError = 0;

// Records the reason and yields FALSE, so a caller can do both in its return statement.
BOOL Fail(DWORD error)
{
    g_lastError = error;
    return FALSE;
}

// The printer a record names, or the default printer when it names none.
std::optional<ChosenPrinter> CurrentChoice(HGLOBAL hDevNames, HGLOBAL hDevMode, DWORD* error)
{
    // Names take precedence: when they cannot be resolved the call fails with
    // PDERR_PRINTERNOTFOUND and does not fall back on the default printer.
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
        // The DEVMODE pointer is good only while the handle is locked, so the settings are worked
        // out before the unlock. A size of zero skips this block and keeps the printer's default
        // settings.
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
    // A width of 210 mm arrives as 2100 and becomes 21000 hundredths of a millimetre, or 2100 *
    // 1000 / 254 = 8268 thousandths of an inch after rounding.
    return InMillimetres(psd) ? tenthsMm * 10 : static_cast<LONG>(std::lround(tenthsMm * 1000.0 / 254.0));
}

// Unprintable edges are kept for upright paper. Landscape turns the sheet a quarter, so its right
// edge becomes the top and its top becomes the left: left 10, top 20, right 30, bottom 40 turns
// into left 20, top 30, right 40, bottom 10.
RECT OrientedUnprintable(const ChosenPrinter& chosen)
{
    const RECT& u = chosen.printer.unprintable;
    return chosen.settings.landscape ? RECT{u.top, u.right, u.bottom, u.left} : u;
}

// The settings hold the paper upright whatever the orientation, so landscape swaps the two sides
// here: 2100 by 2970 tenths gives a paper size of 29700 by 21000 in hundredths of a millimetre.
// With PSD_MINMARGINS set, the minimum margins are the caller's own and stay untouched.
void FillPaperAndMinimum(PAGESETUPDLG* psd, const ChosenPrinter& chosen)
{
    const PrintSettings& s = chosen.settings;
    const int w = s.landscape ? s.paperLength : s.paperWidth;
    const int h = s.landscape ? s.paperWidth : s.paperLength;
    psd->ptPaperSize = {ToUnits(*psd, w), ToUnits(*psd, h)};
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
        // An output file already chosen wins over the printer's port. For a PDF printer without a
        // port, PrinterPort builds the default file name and may create its folder.
        const std::string file = chosen.output.empty() ? PrinterPort(chosen.printer) : chosen.output;
        printer.setOutputFileName(QString::fromStdString(file));
    }
    const PrintSettings& s = chosen.settings;
    // The size goes in upright, in millimetres, and the orientation follows separately. Swapping
    // the sides here as well would turn the page twice.
    printer.setPageSize(QPageSize(QSizeF(s.paperWidth / 10.0, s.paperLength / 10.0), QPageSize::Millimeter));
    printer.setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(s.copies);
    printer.setCollateCopies(s.collate);
}

// The printer and settings the user chose in a Qt dialog.
std::optional<ChosenPrinter> ReadBack(const QPrinter& printer, const ChosenPrinter& before)
{
    // Starting from the earlier choice carries over the settings that are not read back from the
    // QPrinter below.
    ChosenPrinter chosen = before;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const std::optional<PrinterDescription> pdf = FindPrinter(kPdfPrinterName);
        if (!pdf)
            return std::nullopt;
        // The resolution is replaced only when the printer really changed, so one set earlier for
        // the same printer survives the dialog.
        if (chosen.printer.name != pdf->name)
            chosen.settings.dpi = pdf->dpi;
        chosen.printer = *pdf;
        chosen.output = printer.outputFileName().toStdString();
    } else {
        std::optional<PrinterDescription> queue = FindPrinter(printer.printerName().toStdString());
        if (!queue)
            return std::nullopt;
        if (chosen.printer.name != queue->name) {
            chosen.settings.dpi = queue->dpi;
            // The output belonged to the previous printer and must not follow the user to another
            // queue.
            chosen.output.clear();
        }
        chosen.printer = *queue;
    }
    const QPageLayout layout = printer.pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    PrintSettings& s = chosen.settings;
    // The shorter side is stored as the width even if Qt reports the page lying down: 297 by 210
    // mm becomes 2100 and 2970. The orientation is kept only in the landscape flag.
    s.paperWidth = static_cast<int>(std::lround(std::min(mm.width(), mm.height()) * 10.0));
    s.paperLength = static_cast<int>(std::lround(std::max(mm.width(), mm.height()) * 10.0));
    s.paperCode = FindPaperCode(s.paperWidth, s.paperLength);
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    s.copies = std::max(1, printer.copyCount());
    s.collate = printer.collateCopies();
    return chosen;
}

// Shows Qt's print dialog for the choice in `before` and moves the answer into the record. Nothing
// in the record changes until the user accepts and the chosen printer has been found again.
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
    // Limits in the wrong order are not passed on, just as CompletePrintDlg ignores them when it
    // clamps the pages.
    if (pd->nMinPage <= pd->nMaxPage)
        dialog.setMinMax(pd->nMinPage, pd->nMaxPage);
    if (pd->Flags & PD_PAGENUMS) {
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        dialog.setFromTo(pd->nFromPage, pd->nToPage);
    }
    if (dialog.exec() != QDialog::Accepted) {
        // Clearing the error lets the caller tell a cancel from a failure.
        g_lastError = 0;
        return FALSE;
    }
    const std::optional<ChosenPrinter> chosen = ReadBack(printer, before);
    if (!chosen)
        return Fail(PDERR_PRINTERNOTFOUND);
    // This has to come before CompletePrintDlg, which takes the printer from these handles and not
    // from `chosen`.
    if (!StoreChosenPrinter(&pd->hDevNames, &pd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    // Both flags are cleared first because having neither set is how the record says that the
    // whole document is wanted.
    pd->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        pd->Flags |= PD_PAGENUMS;
        // The fields are 16 bits wide. Without the clamp, page 70000 would wrap to 4464; with it
        // the value stops at 65535.
        pd->nFromPage = static_cast<WORD>(std::clamp(dialog.fromPage(), 0, 0xFFFF));
        pd->nToPage = static_cast<WORD>(std::clamp(dialog.toPage(), 0, 0xFFFF));
    } else if (dialog.printRange() == QAbstractPrintDialog::Selection) {
        pd->Flags |= PD_SELECTION;
    }
    pd->Flags = (pd->Flags & ~PD_COLLATE) | (chosen->settings.collate ? PD_COLLATE : 0);
    return CompletePrintDlg(pd);
}

// The page-setup window: printer, paper, orientation and margins, in the
// record's units. (Qt's own page-setup dialog serves only the system's
// queues, not the PDF printer.)
BOOL RunPageSetupDialog(PAGESETUPDLG* psd, const ChosenPrinter& before)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Page Setup"));

    // The widgets are created without a parent. Once the form joins the dialog's layout further
    // down, the dialog owns them and deletes them when it goes out of scope.
    auto* printerBox = new QComboBox;
    for (const PrinterDescription& p : GetPrinters())
        printerBox->addItem(QString::fromStdString(p.name));
    printerBox->setCurrentText(QString::fromStdString(before.printer.name));
    printerBox->setEnabled(!(psd->Flags & PSD_DISABLEPRINTER));

    auto* paperBox = new QComboBox;
    // The paper code travels as the item's data, so choice() can read it back without parsing the
    // visible text.
    for (SHORT code : GetPaperCodes())
        paperBox->addItem(QString::fromLatin1(GetPaperName(code)), int(code));
    const PrintSettings& s0 = before.settings;
    if (GetPaperName(s0.paperCode)) {
        paperBox->setCurrentIndex(paperBox->findData(int(s0.paperCode)));
    } else {
        // Paper without a known name gets an entry of its own with code 0, which choice() takes to
        // mean the starting size. Sides of 1000 and 1500 tenths show as "100 x 150 mm".
        paperBox->addItem(QStringLiteral("%1 x %2 mm").arg(s0.paperWidth / 10.0).arg(s0.paperLength / 10.0), 0);
        paperBox->setCurrentIndex(paperBox->count() - 1);
    }
    paperBox->setEnabled(!(psd->Flags & PSD_DISABLEPAPER));

    auto* portrait = new QRadioButton(QStringLiteral("P&ortrait"));
    auto* landscape = new QRadioButton(QStringLiteral("L&andscape"));
    (s0.landscape ? landscape : portrait)->setChecked(true);
    portrait->setEnabled(!(psd->Flags & PSD_DISABLEORIENTATION));
    landscape->setEnabled(!(psd->Flags & PSD_DISABLEORIENTATION));

    // Margins are shown in the measure of the paper the window starts with.
    const BOOL mm = ShowsMarginsInMillimetres(*psd);
    // The order left, top, right, bottom is shared by the value, box, limit and label arrays;
    // changing it in one place mixes up the margins.
    const RECT start = psd->rtMargin;
    QDoubleSpinBox* margin[4];
    const LONG values[4] = {start.left, start.top, start.right, start.bottom};
    for (int i = 0; i < 4; ++i) {
        margin[i] = new QDoubleSpinBox;
        // The decimals come before the value because the box rounds a value to the decimals it has
        // at that moment.
        margin[i]->setDecimals(mm ? 1 : 2);
        margin[i]->setSingleStep(mm ? 1.0 : 0.1);
        margin[i]->setSuffix(mm ? QStringLiteral(" mm") : QStringLiteral(" in"));
        // A wide provisional range, since the box's own upper limit of 99.99 would cut larger
        // margins in setValue. limitMargins narrows it afterwards.
        margin[i]->setRange(0, 1000);
        margin[i]->setValue(MarginAsShown(*psd, values[i], mm));
        margin[i]->setEnabled(!(psd->Flags & PSD_DISABLEMARGINS));
    }

    // The choice as the window shows it.
    auto choice = [&]() -> std::optional<ChosenPrinter> {
        std::optional<PrinterDescription> printer = FindPrinter(printerBox->currentText().toStdString());
        if (!printer)
            return std::nullopt;
        // Copying `before` keeps copies, collation and the other settings this window does not
        // show. Resolution and output are dropped only if another printer is picked.
        ChosenPrinter c = before;
        if (printer->name != before.printer.name) {
            c.settings.dpi = DefaultPrintSettings(*printer).dpi;
            c.output.clear();
        }
        c.printer = *printer;
        const SHORT code = static_cast<SHORT>(paperBox->currentData().toInt());
        int w = 0;
        int l = 0;
        // Code 0, or a code with no known size, leaves the paper of `before` in place.
        if (code && GetPaperSize(code, &w, &l)) {
            c.settings.paperCode = code;
            c.settings.paperWidth = w;
            c.settings.paperLength = l;
        }
        c.settings.landscape = landscape->isChecked();
        return c;
    };
    // Margins stay within what the printer can print and leave room between them.
    auto limitMargins = [&] {
        const std::optional<ChosenPrinter> c = choice();
        if (!c)
            return;
        // The limits are computed on a copy, so trying out printers and papers leaves the caller's
        // record alone until the window is accepted.
        PAGESETUPDLG probe = *psd;
        FillPaperAndMinimum(&probe, *c);
        const LONG minimum[4] = {probe.rtMinMargin.left, probe.rtMinMargin.top, probe.rtMinMargin.right,
                                 probe.rtMinMargin.bottom};
        const LONG paper[4] = {probe.ptPaperSize.x, probe.ptPaperSize.y, probe.ptPaperSize.x, probe.ptPaperSize.y};
        // Each margin may reach one unit short of half the paper: 21000 units of width give 21000
        // / 2 - 1 = 10499, before the box rounds it. Taking the larger of this and the minimum
        // keeps the range from turning upside down on very small paper. setRange also pulls in a
        // value that now lies outside.
        for (int i = 0; i < 4; ++i)
            margin[i]->setRange(MarginAsShown(probe, minimum[i], mm),
                                MarginAsShown(probe, std::max(minimum[i], paper[i] / 2 - 1), mm));
    };
    // The first call covers the starting choice, because the signals below fire only on later
    // changes.
    limitMargins();
    QObject::connect(printerBox, &QComboBox::currentIndexChanged, &dialog, limitMargins);
    QObject::connect(paperBox, &QComboBox::currentIndexChanged, &dialog, limitMargins);
    // One button is enough: the two exclude each other, and this one toggles whichever of them is
    // clicked.
    QObject::connect(landscape, &QRadioButton::toggled, &dialog, limitMargins);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Printer:"), printerBox);
    form->addRow(QStringLiteral("Si&ze:"), paperBox);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    const char* const labels[4] = {"&Left:", "&Top:", "&Right:", "&Bottom:"};
    for (int i = 0; i < 4; ++i)
        form->addRow(QString::fromLatin1(labels[i]), margin[i]);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) {
        g_lastError = 0;
        return FALSE;
    }
    // The printer is looked up afresh, so the lookup can still fail after the window is accepted.
    const std::optional<ChosenPrinter> chosen = choice();
    if (!chosen)
        return Fail(PDERR_PRINTERNOTFOUND);
    // CompletePageSetupDlg reads the handles again, so the choice must be in them before it
    // measures the paper and the minimum margins.
    if (!StoreChosenPrinter(&psd->hDevNames, &psd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    auto units = [&](int i) { return MarginFromShown(*psd, margin[i]->value(), mm); };
    psd->rtMargin = {units(0), units(1), units(2), units(3)};
    return CompletePageSetupDlg(psd);
}

}  // namespace

// ---------------------------------------------------------------------------
// Print dialog

BOOL CompletePrintDlg(PRINTDLG* pd)
{
    // Works from the handles alone, so the same steps serve a record the user has just edited and
    // one that never saw a window. Null handles lead to the default printer.
    DWORD error = 0;
    const std::optional<ChosenPrinter> chosen = CurrentChoice(pd->hDevNames, pd->hDevMode, &error);
    if (!chosen)
        return Fail(error);
    // Afterwards both handles describe the printer in use, even if the record arrived without
    // them.
    if (!StoreChosenPrinter(&pd->hDevNames, &pd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    // The first page is settled before it becomes the lower bound of the last one. With limits 1
    // to 10, a range of 12 to 3 becomes 10 to 10. Limits in the wrong order are skipped, since
    // std::clamp requires them sorted.
    if ((pd->Flags & PD_PAGENUMS) && pd->nMinPage <= pd->nMaxPage) {
        pd->nFromPage = std::clamp(pd->nFromPage, pd->nMinPage, pd->nMaxPage);
        pd->nToPage = std::clamp(pd->nToPage, pd->nFromPage, pd->nMaxPage);
    }
    // The copies stay in the DEVMODE, where the printer makes them.
    if (pd->Flags & PD_USEDEVMODECOPIES)
        pd->nCopies = 1;
    else if (pd->nCopies == 0)
        pd->nCopies = 1;
    // Reset first, so the check below sees only a context made by this call and not a value the
    // caller left behind.
    pd->hDC = nullptr;
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // A full device context wins when both flags are set; the information context is made only
        // for PD_RETURNIC alone.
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

// Returns TRUE with the record filled in, or FALSE with the reason in the shared error. Requests
// for the default printer and sessions without a user finish through CompletePrintDlg without
// opening the dialog.
BOOL PrintDlg(PRINTDLG* pd)
{
    if (!pd)
        return Fail(CDERR_STRUCTSIZE);
    if (pd->Flags & PD_RETURNDEFAULT) {
        // A request for the defaults must come with both handles null, since handles would already
        // name a choice.
        if (pd->hDevMode || pd->hDevNames)
            return Fail(PDERR_RETDEFFAILURE);
        if (!GetDefaultPrinter()) {
            WarnNoPrinter(pd->hwndOwner, !(pd->Flags & PD_NOWARNING));
            return Fail(PDERR_NODEFAULTPRN);
        }
        return CompletePrintDlg(pd);
    }
    DWORD error = 0;
    const std::optional<ChosenPrinter> before = CurrentChoice(pd->hDevNames, pd->hDevMode, &error);
    if (!before) {
        // Only a missing default printer brings up the message; a named printer that cannot be
        // found is reported through the error code alone.
        if (error == PDERR_NODEFAULTPRN)
            WarnNoPrinter(pd->hwndOwner, !(pd->Flags & PD_NOWARNING));
        return Fail(error);
    }
    if (!ModalHook::IsInteractive())
        return CompletePrintDlg(pd);
    // The list is read again so the dialog shows the printers present now. `before` holds its own
    // copy and is unaffected when the table is rebuilt.
    RefreshPrinters();
    return RunPrintDialog(pd, *before);
}

// ---------------------------------------------------------------------------
// Page-setup dialog

void StartPageSetupDlg(PAGESETUPDLG* psd)
{
    // PSD_MARGINS says the caller has filled in rtMargin, so it must not be overwritten.
    if (psd->Flags & PSD_MARGINS)
        return;
    psd->rtMargin = DefaultPageMargins(*psd);
}

BOOL ShowsMarginsInMillimetres(const PAGESETUPDLG& psd)
{
    DWORD error = 0;
    const std::optional<ChosenPrinter> chosen = CurrentChoice(psd.hDevNames, psd.hDevMode, &error);
    // If no printer can be resolved, the paper of default-constructed settings decides. The error
    // is dropped here because this is only a question about units.
    const PrintSettings paper = chosen ? chosen->settings : PrintSettings{};
    return IsMetricPaper(paper.paperWidth, paper.paperLength);
}

// Goes through millimetres whatever the two units are: 1000 thousandths of an inch is 25.4 mm,
// shown as 25.4 or as 1.0 inch.
double MarginAsShown(const PAGESETUPDLG& psd, LONG margin, BOOL millimetres)
{
    const double mm = InMillimetres(psd) ? margin / 100.0 : margin * 0.0254;
    return millimetres ? mm : mm / 25.4;
}

// The inverse of MarginAsShown, rounded to whole units: 25 mm is 2500 hundredths of a millimetre,
// or 984 thousandths of an inch.
LONG MarginFromShown(const PAGESETUPDLG& psd, double shown, BOOL millimetres)
{
    const double mm = millimetres ? shown : shown * 25.4;
    return static_cast<LONG>(std::lround(InMillimetres(psd) ? mm * 100.0 : mm / 0.0254));
}

// The default is a round figure in the measure the user will see, 25 mm or 1 inch, and only then
// converted to the record's units. In hundredths of a millimetre that makes 2500 or 2540.
RECT DefaultPageMargins(const PAGESETUPDLG& psd)
{
    const BOOL millimetres = ShowsMarginsInMillimetres(psd);
    const LONG margin = MarginFromShown(psd, millimetres ? 25.0 : 1.0, millimetres);
    return RECT{margin, margin, margin, margin};
}

BOOL CompletePageSetupDlg(PAGESETUPDLG* psd)
{
    DWORD error = 0;
    const std::optional<ChosenPrinter> chosen = CurrentChoice(psd->hDevNames, psd->hDevMode, &error);
    if (!chosen)
        return Fail(error);
    if (!StoreChosenPrinter(&psd->hDevNames, &psd->hDevMode, *chosen))
        return Fail(CDERR_MEMALLOCFAILURE);
    // Has to run before the margins are adjusted, because it supplies the minimum they are raised
    // to.
    FillPaperAndMinimum(psd, *chosen);
    RECT& m = psd->rtMargin;
    const RECT& min = psd->rtMinMargin;
    // Margins are only ever raised. With a minimum of 500, a margin of 300 becomes 500 and one of
    // 2000 stays.
    m = {MaxByValue(m.left, min.left), MaxByValue(m.top, min.top), MaxByValue(m.right, min.right),
         MaxByValue(m.bottom, min.bottom)};
    g_lastError = 0;
    return TRUE;
}

BOOL PageSetupDlg(PAGESETUPDLG* psd)
{
    if (!psd)
        return Fail(CDERR_STRUCTSIZE);
    // This branch returns before StartPageSetupDlg, so it fills in the handles, paper size and
    // minimum margins but leaves rtMargin as the caller had it.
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
        FillPaperAndMinimum(psd, chosen);
        g_lastError = 0;
        return TRUE;
    }
    // The starting margins must be in place before either path below, as the window displays them
    // and CompletePageSetupDlg raises them.
    StartPageSetupDlg(psd);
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

// Reading does not clear the value; it stands until the next dialog or completion call sets it.
DWORD CommDlgExtendedError() { return g_lastError; }
