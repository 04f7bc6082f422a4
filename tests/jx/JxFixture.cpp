/*
 * Gives each test printers and an engine of its own, and scripts the print dialog. Printers,
 * queued answers and printed pages are shared state, so they are cleared both before and after a
 * test.
 */
#include "JxFixture.h"

#include "jx/jx.h"
#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printing.h"

#include <regex>

void JxFixture::SetUp()
{
    ModalHook::Reset();
    TakePrintedPages();
    UsePrinters({PdfPrinter(PdfFile()), ImagePrinter()});
}

void JxFixture::TearDown()
{
    SetEndPageFailure(0);
    ModalHook::Reset();
    TakePrintedPages();
}

void JxFixture::UsePrinters(std::vector<PrinterDescription> printers)
{
    // The printers must be in place first, because the engine is made again on them.
    SetPrintersForTesting(std::move(printers));
    JX_ResetEngine();
}

PrinterDescription JxFixture::PdfPrinter(const std::string& file) const
{
    PrinterDescription p;
    p.name = kPdfPrinterName;
    p.kind = PrinterKind::Pdf;
    p.port = file;
    return p;
}

PrinterDescription JxFixture::ImagePrinter()
{
    PrinterDescription p;
    p.name = kImagePrinter;
    p.kind = PrinterKind::Image;
    p.dpi = 100;
    return p;
}

void JxFixture::QueuePrintAnswer(int result, const char* printer, std::function<void(PRINTDLG&)> change)
{
    // The lambda runs after this call has returned, so it keeps its own copy of the name.
    std::string name = printer ? printer : "";
    ModalHook::QueueDialogAnswer(PRINTDLGORD, result, [name, change](CObject& dialog) {
        PRINTDLG& pd = static_cast<CPrintDialog&>(dialog).m_pd;
        if (!name.empty()) {
            // The old handles are freed before they are replaced. A zero hDevMode leaves the new
            // printer on its own defaults.
            GlobalFree(pd.hDevNames);
            GlobalFree(pd.hDevMode);
            pd.hDevMode = 0;
            pd.hDevNames = CreateDevNames({"winspool", name, "", false});
        }
        // Runs last, so that a test's changes apply on top of the chosen printer.
        if (change)
            change(pd);
    });
}

int PdfPageCount(const std::string& path)
{
    const std::string pdf = TempDir::Read(path);
    // Each page object says "/Type /Page" (the page tree says "/Pages").
    static const std::regex page("/Type\\s*/Page(?![s])");
    return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}
