/*
 * Runs whole print jobs through JX_DoPrint with a scripted print dialog. Each test builds a list,
 * queues the answer the dialog will give, prints, and then looks at the PDF on disk or at the
 * pages of the image printer. The answer has to be queued before JX_DoPrint, since its callback
 * edits the PRINTDLG while the dialog is up. A job empties the list whether it prints, is
 * cancelled or fails, so a test that prints twice builds the list again.
 */
#include "JxFixture.h"

#include "jx/jx.h"
#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printing.h"

#include <filesystem>

class PrintLoopTest : public JxFixture {
protected:
    // A list three pages across and one down.
    void ThreePages()
    {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        // On A4 with 254 units of margin a page takes about 1593 units of list x, so page 3 starts
        // near 3186 and a line ending at 4000 reaches it. Its y of 100 stays on the first row.
        const RECT ends{100, 100, 4000, 100};
        ASSERT_EQ(JX_AddLine(&ends, nullptr), 0);
        ASSERT_EQ(JX_EndPrintList(), 0);
    }

    static size_t ListSize() { return Engine().m_printList.size(); }
};

TEST_F(PrintLoopTest, EveryPageOfTheListIsPrinted)
{
    ThreePages();
    QueuePrintAnswer(IDOK);
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_EQ(PdfPageCount(PdfFile()), 3);
    EXPECT_EQ(ListSize(), 0u) << "a list is printed once";
    const ModalRecord* shown = ModalHook::LastShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->dialogId, PRINTDLGORD);
    EXPECT_EQ(shown->result, IDOK);
}

TEST_F(PrintLoopTest, TheDialogOpensOnEveryPageOfTheEnginesPrinter)
{
    ThreePages();
    HGLOBAL mode = 0;
    HGLOBAL names = 0;
    JX_GetPrinterMode(&mode, &names);
    PRINTDLG seen{};
    std::string device;
    // The device name is read while the dialog is up, because `seen` keeps only the handle and not
    // the memory behind it.
    QueuePrintAnswer(IDCANCEL, nullptr, [&](PRINTDLG& pd) {
        seen = pd;
        device = ReadDevNames(pd.hDevNames).value_or(DeviceNames{}).device;
    });
    JX_DoPrint();
    EXPECT_EQ(seen.Flags & (PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_PAGENUMS | PD_RETURNDC),
              PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_PAGENUMS | PD_RETURNDC);
    EXPECT_EQ(seen.nMinPage, 1);
    EXPECT_EQ(seen.nFromPage, 1);
    EXPECT_EQ(seen.nToPage, 3);
    EXPECT_EQ(seen.nMaxPage, 3);
    // Copies of the engine's settings, so that the dialog cannot change them.
    EXPECT_NE(seen.hDevNames, names);
    EXPECT_EQ(device, kPdfPrinterName);
}

TEST_F(PrintLoopTest, CancellingPrintsNothingAndClearsTheList)
{
    ThreePages();
    QueuePrintAnswer(IDCANCEL);
    // The result is 1 after a cancel as after a print, so only the missing file tells the two
    // apart.
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_FALSE(std::filesystem::exists(PdfFile()));
    EXPECT_EQ(ListSize(), 0u);
}

TEST_F(PrintLoopTest, ADocumentThatCannotStartPrintsNoPage)
{
    // The folder in this path does not exist, so the output file cannot be created. The last check
    // also shows that nobody made the folder on the way.
    UsePrinters({PdfPrinter(m_dir.File("no such folder/out.pdf")), ImagePrinter()});
    ThreePages();
    QueuePrintAnswer(IDOK);
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_EQ(ListSize(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

TEST_F(PrintLoopTest, AFailingPageEndsTheJobAndKeepsTheOldFile)
{
    m_dir.Write("out.pdf", "the previous print");
    ThreePages();
    SetEndPageFailure(2);
    QueuePrintAnswer(IDOK);
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_EQ(ListSize(), 0u);
    EXPECT_EQ(TempDir::Read(PdfFile()), "the previous print");
    // Nothing else is left in the folder either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);

    // The failed job cleared the list, so it is built again. This time the failure comes later in
    // the job, and the pages before it must be dropped too.
    ThreePages();
    SetEndPageFailure(3);
    QueuePrintAnswer(IDOK, kImagePrinter);
    JX_DoPrint();
    EXPECT_TRUE(TakePrintedPages().empty()) << "an aborted document prints no page";
}

TEST_F(PrintLoopTest, ThePagesChosenInTheDialogArePrinted)
{
    struct Row {
        const char* name;
        std::function<void(PRINTDLG&)> choose;
        size_t pages;
    };
    // The dialog opens on pages 1 to 3, so a row sets only the fields it changes: from 2 leaves 2
    // to 3, two pages. A range of 3 to 90 is cut at page 3 and leaves one.
    const std::vector<Row> rows = {
        {"pages 2 to 3", [](PRINTDLG& pd) { pd.nFromPage = 2; }, 2},
        {"page 1 only", [](PRINTDLG& pd) { pd.nToPage = 1; }, 1},
        {"all pages", [](PRINTDLG& pd) { pd.Flags &= ~PD_PAGENUMS; }, 3},
        {"a range past the end", [](PRINTDLG& pd) { pd.nFromPage = 3; pd.nToPage = 90; }, 1},
    };
    for (const Row& r : rows) {
        ThreePages();
        QueuePrintAnswer(IDOK, kImagePrinter, r.choose);
        JX_DoPrint();
        EXPECT_EQ(TakePrintedPages().size(), r.pages) << r.name;
    }
}

TEST_F(PrintLoopTest, PagesAreLaidOutAgainOnThePaperChosen)
{
    // Three A4 pages across are two on A3, and the range asked for ends there.
    ThreePages();
    QueuePrintAnswer(IDOK, kImagePrinter, [](PRINTDLG& pd) {
        const PrinterDescription printer = *FindPrinter(kImagePrinter);
        PrintSettings a3 = DefaultPrintSettings(printer);
        GetPaperSize(DMPAPER_A3, &a3.paperWidth, &a3.paperLength);
        a3.paperCode = DMPAPER_A3;
        pd.hDevMode = StoreDevMode(0, printer, a3);
    });
    JX_DoPrint();
    const std::vector<QImage> pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    // A3 is 420 mm long, about 1654 pixels at 100 dots per inch, while A4 gives about 1169.
    EXPECT_GT(pages[0].height(), 1600);
}

TEST_F(PrintLoopTest, AnEmptyListPrintsOneFramedPage)
{
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    ASSERT_EQ(JX_EndPrintList(), 0);
    QueuePrintAnswer(IDOK, kImagePrinter);
    JX_DoPrint();
    const std::vector<QImage> pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    // The frame's left side: margins of 254 units at 100 dots per inch lie
    // 100 pixels in.
    int black = 0;
    // The frame line is one pixel wide; the seven columns leave room for rounding in where it
    // falls.
    for (int x = 97; x <= 103; ++x)
        black += pages[0].pixel(x, 300) == qRgb(0, 0, 0);
    EXPECT_EQ(black, 1);
    EXPECT_EQ(pages[0].pixel(90, 300), qRgb(255, 255, 255));
}

TEST_F(PrintLoopTest, WhatIsChosenInTheDialogDoesNotChangeTheEnginesPrinter)
{
    ThreePages();
    QueuePrintAnswer(IDOK, kImagePrinter, [](PRINTDLG& pd) { pd.Flags &= ~PD_PAGENUMS; });
    JX_DoPrint();
    EXPECT_EQ(TakePrintedPages().size(), 3u);
    HGLOBAL mode = 0;
    HGLOBAL names = 0;
    JX_GetPrinterMode(&mode, &names);
    EXPECT_EQ(ReadDevNames(names).value_or(DeviceNames{}).device, kPdfPrinterName);
    // The image printer has 100 dots per inch, so 600 shows that the engine's DC was not switched
    // to it.
    EXPECT_EQ(JX_GetDC()->GetDeviceCaps(LOGPIXELSX), 600);
}
