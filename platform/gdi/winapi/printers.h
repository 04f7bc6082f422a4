#pragma once

// The printers of the machine as the printing layer offers them: the print
// queues of the system (CUPS, through Qt) and always the PDF printer, which
// writes documents to PDF files, so that printing works and can be checked
// on a machine without any printer. The default printer is the system's
// default queue, or the PDF printer when the system names none.
//
// The list is read once per process (a print dialog reads it again); tests
// put a list of their own in its place, which may also hold printers that
// keep their pages as images, to look at the pixels of printed pages.
//
// Kept: for each queue its name, default paper, a resolution it supports
// (600 dots per inch where it can) and the edges it cannot print on.
// Left out: paper sources, colour and duplex capabilities, queue states.

#include "platform/base/wintypes.h"

#include <optional>
#include <string>
#include <vector>

enum class PrinterKind {
    Pdf,     // writes PDF files
    System,  // a print queue of the system
    Image,   // tests: keeps each page as an image (PrinterContext.h)
};

struct PrinterDescription {
    std::string name;
    PrinterKind kind = PrinterKind::Pdf;
    // PDF printer: the file a document goes to when neither the DOCINFO nor
    // the DEVNAMES port names one; empty for DefaultPdfFile().
    std::string port;
    // The default paper: its DMPAPER_ code (0 for none) and its portrait
    // size in 0.1 mm.
    SHORT paperCode = 9;
    int paperWidth = 2100;
    int paperLength = 2970;
    int dpi = 600;
    // What the printer cannot print on at each edge of a portrait page, in
    // 0.1 mm (left, top, right, bottom).
    RECT unprintable{0, 0, 0, 0};
};

// The printer list, the default printer first.
const std::vector<PrinterDescription>& GetPrinters();
// The default printer; nothing when the list is empty.
std::optional<PrinterDescription> GetDefaultPrinter();
// The printer of that name (exact, else without regard to case).
std::optional<PrinterDescription> FindPrinter(const std::string& name);
// Reads the system's queues again.
void RefreshPrinters();

// The file of the machine's PDF printer: "<program title>.pdf" in the
// user's documents folder, which is made when it is missing, or in the home
// folder when it cannot be made.
std::string DefaultPdfFile();
// The file a document of the printer goes to when nothing else names one:
// its port, or DefaultPdfFile() for a PDF printer without one.
std::string PrinterPort(const PrinterDescription& printer);

// The name of the PDF printer.
inline constexpr const char* kPdfPrinterName = "Print to PDF";

// Tests: the printers given replace the machine's (an empty list: the
// machine has no printer at all, not even the PDF printer) until
// UseSystemPrinters.
void SetPrintersForTesting(std::vector<PrinterDescription> printers);
void UseSystemPrinters();
