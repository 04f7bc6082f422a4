/*
 * Swaps the machine's printers for two test printers before each test and puts the system's back
 * afterwards. Modal hook and printed pages are global state, so both are cleared on the way in and
 * on the way out.
 */
#include "PrinterFixture.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printing.h"

void PrinterFixture::SetUp()
{
    ModalHook::Reset();
    TakePrintedPages();
    SetPrintersForTesting({PdfPrinter(), ImagePrinter()});
}

void PrinterFixture::TearDown()
{
    // A page failure that a test asked for must not carry over into the next test.
    SetEndPageFailure(0);
    UseSystemPrinters();
    ModalHook::Reset();
    TakePrintedPages();
}

PrinterDescription PrinterFixture::PdfPrinter() const
{
    PrinterDescription p;
    p.name = kPdfPrinterName;
    p.port = PdfFile();
    return p;
}

PrinterDescription PrinterFixture::ImagePrinter()
{
    PrinterDescription p;
    p.name = kImagePrinter;
    p.kind = PrinterKind::Image;
    p.dpi = 100;
    p.unprintable = RECT{50, 30, 0, 0};
    return p;
}
