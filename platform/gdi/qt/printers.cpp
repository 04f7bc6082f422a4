/*
 * Keeps the list of printers, made of the system's queues and one PDF printer, and answers lookups
 * from it. The list is read on first use and held in one static table, whose front entry is the
 * default printer. GetPrinters decides when a new reading is due, and the lookups go through it. A
 * list set for testing replaces the system's until UseSystemPrinters is called.
 */
#include "platform/gdi/winapi/printers.h"

#include "platform/base/appinfo.h"
#include "platform/gdi/winapi/printing.h"

#include <QDir>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

struct PrinterTable {
    std::vector<PrinterDescription> printers;
    bool read = false;
    // Read before the GUI application existed: the queues' margins are
    // not known yet, so the next look reads them again.
    bool readWithoutApp = false;
    // While set, neither GetPrinters nor RefreshPrinters touches the list.
    bool testing = false;
};

PrinterTable& Table()
{
    static PrinterTable table;
    return table;
}

// Also false when no application object exists, because qobject_cast passes null through.
bool HaveGuiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

PrinterDescription PdfPrinter()
{
    PrinterDescription p;
    p.name = kPdfPrinterName;
    p.kind = PrinterKind::Pdf;
    return p;
}

int TenthsOfMm(double mm) { return static_cast<int>(std::lround(mm * 10.0)); }

PrinterDescription SystemPrinter(const QPrinterInfo& info)
{
    PrinterDescription p;
    p.name = info.printerName().toStdString();
    p.kind = PrinterKind::System;
    const QPageSize page = info.defaultPageSize();
    // Without a valid page size the description keeps its default paper.
    if (page.isValid()) {
        const QSizeF mm = page.size(QPageSize::Millimeter);
        p.paperWidth = TenthsOfMm(std::min(mm.width(), mm.height()));
        p.paperLength = TenthsOfMm(std::max(mm.width(), mm.height()));
        p.paperCode = FindPaperCode(p.paperWidth, p.paperLength);
    }
    const QList<int> resolutions = info.supportedResolutions();
    // If the queue lacks the description's default resolution, the highest one up to 1200 is
    // taken: 300, 600 and 2400 give 600. If all are above 1200, the default stays.
    if (!resolutions.isEmpty() && !resolutions.contains(p.dpi)) {
        int best = 0;
        for (int r : resolutions)
            if (r <= 1200 && r > best)
                best = r;
        if (best > 0)
            p.dpi = best;
    }
    if (HaveGuiApp()) {
        // Only a printer object knows the queue's unprintable edges.
        QPrinter printer(info, QPrinter::HighResolution);
        QPageLayout layout = printer.pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        const QMarginsF m = layout.minimumMargins();
        p.unprintable = {TenthsOfMm(m.left()), TenthsOfMm(m.top()), TenthsOfMm(m.right()), TenthsOfMm(m.bottom())};
    }
    return p;
}

void ReadSystemPrinters(PrinterTable& t)
{
    t.printers.clear();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterDescription p = SystemPrinter(info);
        // The system's default goes to the front because GetDefaultPrinter simply returns the
        // first entry.
        if (info.printerName() == defaultName)
            t.printers.insert(t.printers.begin(), std::move(p));
        else
            t.printers.push_back(std::move(p));
    }
    // The PDF printer is the default only when the system names none.
    if (defaultName.isEmpty())
        t.printers.insert(t.printers.begin(), PdfPrinter());
    else
        t.printers.push_back(PdfPrinter());
    t.read = true;
    t.readWithoutApp = !HaveGuiApp();
}

}  // namespace

std::string DefaultPdfFile()
{
    // The folder is made only now, when a document or a dialog needs it,
    // not whenever the printers are listed.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder stands in when there is no documents folder or it cannot be created.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    std::string title = GetAppTitle();
    if (title.empty())
        title = "print";
    return folder.toStdString() + "/" + title + ".pdf";
}

std::string PrinterPort(const PrinterDescription& printer)
{
    if (printer.kind == PrinterKind::Pdf && printer.port.empty())
        return DefaultPdfFile();
    return printer.port;
}

// The reference points into the shared table, so a later reading or a new test list changes what
// it shows; copy an entry to keep it.
const std::vector<PrinterDescription>& GetPrinters()
{
    PrinterTable& t = Table();
    if (!t.testing && (!t.read || (t.readWithoutApp && HaveGuiApp())))
        ReadSystemPrinters(t);
    return t.printers;
}

std::optional<PrinterDescription> GetDefaultPrinter()
{
    const std::vector<PrinterDescription>& list = GetPrinters();
    if (list.empty())
        return std::nullopt;
    return list.front();
}

// An exact match anywhere in the list beats one that differs in case, so two queues named "Office"
// and "office" can both be reached.
std::optional<PrinterDescription> FindPrinter(const std::string& name)
{
    const std::vector<PrinterDescription>& list = GetPrinters();
    for (const PrinterDescription& p : list)
        if (p.name == name)
            return p;
    for (const PrinterDescription& p : list)
        if (strcasecmp(p.name.c_str(), name.c_str()) == 0)
            return p;
    return std::nullopt;
}

void RefreshPrinters()
{
    PrinterTable& t = Table();
    if (!t.testing)
        ReadSystemPrinters(t);
}

void SetPrintersForTesting(std::vector<PrinterDescription> printers)
{
    PrinterTable& t = Table();
    t.printers = std::move(printers);
    t.testing = true;
    t.read = true;
}

void UseSystemPrinters()
{
    PrinterTable& t = Table();
    t.testing = false;
    // Marking the list unread makes the next GetPrinters call replace the test printers.
    t.read = false;
}

