#pragma once

// A fresh print engine for each test, on printers of the test's own: the
// PDF printer (the default, writing into the test's folder) and a printer
// that keeps its pages as images of A4 at 100 dots per inch.

#include "jx/CPrintEngine.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CPrintDialog.h"
#include "platform/gdi/winapi/printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

class JxFixture : public testing::Test {
protected:
    static constexpr const char* kImagePrinter = "Test Image Printer";

    void SetUp() override;
    void TearDown() override;

    // Replaces the test's printers (the engine is made again on them).
    void UsePrinters(std::vector<PrinterDescription> printers);
    PrinterDescription PdfPrinter(const std::string& file) const;
    static PrinterDescription ImagePrinter();

    static CPrintEngine& Engine() { return *CPrintEngine::GetEngine(); }
    // The file the PDF printer writes.
    std::string PdfFile() const { return m_dir.File("out.pdf"); }

    // The next print dialog ends with `result`; with a printer name it
    // prints there (its own defaults), and `change` may alter the record.
    static void QueuePrintAnswer(int result, const char* printer = nullptr,
                                 std::function<void(PRINTDLG&)> change = {});

    TempDir m_dir;
};

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

inline void PrintTo(const CSize& s, std::ostream* os) { *os << "(" << s.cx << ", " << s.cy << ")"; }

// The number of pages of a PDF file (0 when it cannot be read).
int PdfPageCount(const std::string& path);
