#pragma once

// Printers of the test's own in place of the machine's: the PDF printer
// (default; A4 at 600 dots per inch, writing into the test's folder) and a
// printer that keeps its pages as images (A4 at 100 dots per inch, with
// 5 mm it cannot print on at the left and 3 mm at the top).

#include "platform/base/CRect.h"
#include "platform/gdi/winapi/printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

class PrinterFixture : public testing::Test {
protected:
    static constexpr const char* kImagePrinter = "Test Image Printer";

    void SetUp() override;
    void TearDown() override;

    PrinterDescription PdfPrinter() const;
    static PrinterDescription ImagePrinter();
    std::string PdfFile() const { return m_dir.File("out.pdf"); }

    TempDir m_dir;
};

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
