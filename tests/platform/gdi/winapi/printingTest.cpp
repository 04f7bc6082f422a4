/*
 * Drives printer device contexts and print jobs from the settings blocks that describe them. Two
 * helpers build DEVNAMES and DEVMODE blocks, AfxCreateDC turns a pair into a DC, and the tests ask
 * for its measures, damage the blocks, or take it through StartDoc, StartPage, EndPage and EndDoc
 * in that order. The PDF printer's results are read from a file in the fixture's folder, the image
 * printer's from TakePrintedPages.
 */
#include "tests/platform/gdi/PrinterFixture.h"

#include "platform/base/globalmem.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printing.h"

#include <QImage>

#include <cstring>
#include <filesystem>

namespace {

// A DEVMODE block with the given fields set.
HGLOBAL DevMode(DWORD fields, SHORT orientation, SHORT paper, SHORT quality, std::size_t bytes = sizeof(DEVMODE))
{
    HGLOBAL h = GlobalAlloc(GHND, bytes);
    auto* dm = static_cast<DEVMODE*>(GlobalLock(h));
    DEVMODE full{};
    // Set to the full size even in a shorter block, which makes such a block contradict itself.
    full.dmSize = sizeof(DEVMODE);
    full.dmFields = fields;
    full.dmOrientation = orientation;
    full.dmPaperSize = paper;
    full.dmPrintQuality = quality;
    std::memcpy(dm, &full, std::min(bytes, sizeof full));
    GlobalUnlock(h);
    return h;
}

HGLOBAL Names(const char* device, const char* output = "")
{
    return CreateDevNames({"winspool", device, output, false});
}

int PdfPages(const std::string& path)
{
    const std::string pdf = TempDir::Read(path);
    int pages = 0;
    // "/Type /Pages" is the node of the page tree and begins with the same eleven characters, so
    // the twelfth decides whether a match counts as a page.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    return pages;
}

}  // namespace

using printingTest = PrinterFixture;

TEST_F(printingTest, PrinterDCsAnswerForThePrintableAreaOfTheirPaper)
{
    struct Row {
        const char* name;
        const char* device;
        HGLOBAL mode;
        int horzRes, vertRes, horzSize, vertSize, dpi, offsetX;
    };
    // 4958 fits an A4 width of 595 whole points, 595 / 72 * 600 = 4958.3, where 210 mm would give
    // 4961. The image printer's area loses its left and top margins, 826 - 19 pixels and 210 - 5
    // mm across, and its resolution stays at 300 when 30000 is asked for.
    const std::vector<Row> rows = {
        {"A4 portrait at 600", kPdfPrinterName, 0, 4958, 7017, 210, 297, 600, 0},
        {"A4 landscape", kPdfPrinterName, DevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE, 0, 0), 7017, 4958, 297, 210, 600,
         0},
        {"Letter at 300", kPdfPrinterName, DevMode(DM_PAPERSIZE | DM_PRINTQUALITY, 0, DMPAPER_LETTER, 300), 2550,
         3300, 216, 279, 300, 0},
        {"margins of the image printer", kImagePrinter, 0, 826 - 19, 1169 - 13, 205, 294, 100, 19},
        {"an image printer keeps its pages small", kImagePrinter, DevMode(DM_PRINTQUALITY, 0, 0, 30000), 2480 - 59,
         3508 - 38, 205, 294, 300, 58},
    };
    for (const Row& r : rows) {
        HGLOBAL names = Names(r.device);
        HDC hdc = AfxCreateDC(names, r.mode);
        ASSERT_NE(hdc, nullptr) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, HORZRES), r.horzRes) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, VERTRES), r.vertRes) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, HORZSIZE), r.horzSize) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, VERTSIZE), r.vertSize) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, LOGPIXELSX), r.dpi) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, LOGPIXELSY), r.dpi) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, PHYSICALOFFSETX), r.offsetX) << r.name;
        EXPECT_EQ(::GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER) << r.name;
        ::DeleteDC(hdc);
        GlobalFree(names);
        if (r.mode)
            GlobalFree(r.mode);
    }
}

TEST_F(printingTest, BlocksThatDoNotHoldTogetherMakeNoDC)
{
    EXPECT_EQ(::CreateDC("winspool", "No Such Printer", nullptr, nullptr), nullptr);
    EXPECT_EQ(AfxCreateDC(0, 0), nullptr);

    // A name that runs to the end of its block without its NUL.
    HGLOBAL names = Names(kPdfPrinterName);
    // The last byte of the block is the NUL of its last string, so overwriting it leaves that
    // string without an end.
    const std::size_t size = GlobalSize(names);
    static_cast<char*>(GlobalLock(names))[size - 1] = 'x';
    GlobalUnlock(names);
    EXPECT_FALSE(ReadDevNames(names));
    EXPECT_EQ(AfxCreateDC(names, 0), nullptr);
    GlobalFree(names);

    // Offsets outside the block, or into its header.
    for (WORD offset : {WORD(0), WORD(4), WORD(500)}) {
        HGLOBAL bad = Names(kPdfPrinterName);
        static_cast<DEVNAMES*>(GlobalLock(bad))->wDeviceOffset = offset;
        GlobalUnlock(bad);
        EXPECT_FALSE(ReadDevNames(bad)) << offset;
        GlobalFree(bad);
    }

    // A DEVMODE too short to hold its fields.
    HGLOBAL good = Names(kPdfPrinterName);
    HGLOBAL shortMode = DevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE, 0, 0, 20);
    // The block has 20 bytes while dmSize claims the whole structure, so it counts as unusable and
    // no DC is made, not even one with default settings.
    EXPECT_EQ(DevModeBytes(shortMode), 0u);
    EXPECT_EQ(AfxCreateDC(good, shortMode), nullptr);
    GlobalFree(shortMode);
    // One that ends before the orientation field prints as the printer's default.
    HGLOBAL truncated = DevMode(DM_ORIENTATION, DMORIENT_LANDSCAPE, 0, 0, 45);
    // Now dmSize agrees with the block, so the block is accepted. The two bytes of dmOrientation
    // start at 44, so 45 bytes hold the flag in dmFields but not the whole value, and the
    // orientation is passed over.
    static_cast<DEVMODE*>(GlobalLock(truncated))->dmSize = 45;
    GlobalUnlock(truncated);
    HDC hdc = AfxCreateDC(good, truncated);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(::GetDeviceCaps(hdc, HORZSIZE), 210);
    ::DeleteDC(hdc);
    GlobalFree(truncated);
    GlobalFree(good);
}

TEST_F(printingTest, SettingsRoundTripThroughTheirBlocks)
{
    const std::optional<PrinterDescription> printer = FindPrinter(kImagePrinter);
    ASSERT_TRUE(printer);
    ChosenPrinter chosen{*printer, DefaultPrintSettings(*printer), "port"};
    chosen.settings.landscape = true;
    chosen.settings.copies = 3;
    chosen.settings.paperCode = DMPAPER_A5;
    // Sides in tenths of a millimetre: A5 is 148 by 210 mm.
    chosen.settings.paperWidth = 1480;
    chosen.settings.paperLength = 2100;
    HGLOBAL names = 0;
    HGLOBAL mode = 0;
    // Zero handles make it allocate both blocks, which are then the test's to free.
    ASSERT_TRUE(StoreChosenPrinter(&names, &mode, chosen));
    const std::optional<ChosenPrinter> back = ReadChosenPrinter(names, mode);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->printer.name, kImagePrinter);
    EXPECT_EQ(back->output, "port");
    EXPECT_TRUE(back->settings.landscape);
    EXPECT_EQ(back->settings.copies, 3);
    EXPECT_EQ(back->settings.paperCode, DMPAPER_A5);
    EXPECT_EQ(back->settings.paperLength, 2100);
    EXPECT_FALSE(ReadDevNames(names)->isDefault);

    // Storing into the same blocks keeps their handles.
    chosen.printer = *FindPrinter(kPdfPrinterName);
    HGLOBAL names2 = names;
    HGLOBAL mode2 = mode;
    ASSERT_TRUE(StoreChosenPrinter(&names2, &mode2, chosen));
    // Code that kept a copy of the handles must find the new settings through them, so the values
    // may not change.
    EXPECT_EQ(names2, names);
    EXPECT_EQ(mode2, mode);
    // The flag follows the printer now stored: the PDF printer is the default one.
    EXPECT_TRUE(ReadDevNames(names)->isDefault);
    GlobalFree(names);
    GlobalFree(mode);
}

TEST_F(printingTest, AJobWritesItsPagesOnlyWhenItEnds)
{
    m_dir.Write("out.pdf", "old");
    CDC dc;
    HGLOBAL names = Names(kPdfPrinterName);
    ASSERT_TRUE(dc.Attach(AfxCreateDC(names, 0)));
    // A call out of turn gives SP_ERROR and does not upset the job: the calls after it still
    // succeed.
    EXPECT_EQ(dc.StartPage(), SP_ERROR) << "no document yet";
    const int job = dc.StartDoc("two pages");
    EXPECT_GT(job, 0);
    EXPECT_EQ(dc.StartDoc("again"), SP_ERROR);
    for (int page = 0; page < 2; ++page) {
        EXPECT_GT(dc.StartPage(), 0);
        EXPECT_EQ(dc.StartPage(), SP_ERROR) << "a page is open";
        dc.MoveTo(100, 100);
        dc.LineTo(1000, 1000);
        EXPECT_GT(dc.EndPage(), 0);
    }
    EXPECT_EQ(TempDir::Read(PdfFile()), "old") << "the old file stays until the end";
    EXPECT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(PdfPages(PdfFile()), 2);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    // One entry means that no working file is left beside the finished one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);
    dc.DeleteDC();
    GlobalFree(names);
}

TEST_F(printingTest, AnAbortedJobLeavesNothingBehind)
{
    m_dir.Write("out.pdf", "old");
    HGLOBAL names = Names(kPdfPrinterName);
    // A job can be dropped by AbortDoc or by deleting the DC while the document is open; both must
    // leave the old file and nothing new.
    for (bool deleteWhileRunning : {false, true}) {
        CDC dc;
        ASSERT_TRUE(dc.Attach(AfxCreateDC(names, 0)));
        ASSERT_GT(dc.StartDoc("dropped"), 0);
        dc.StartPage();
        dc.EndPage();
        if (!deleteWhileRunning) {
            EXPECT_GT(dc.AbortDoc(), 0);
        }
        dc.DeleteDC();
        EXPECT_EQ(TempDir::Read(PdfFile()), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);
    }
    GlobalFree(names);
}

TEST_F(printingTest, EachPageStartsUnclippedAndFailuresEndTheJob)
{
    HGLOBAL names = Names(kImagePrinter);
    CDC dc;
    ASSERT_TRUE(dc.Attach(AfxCreateDC(names, 0)));
    SetEndPageFailure(2);
    ASSERT_GT(dc.StartDoc("image"), 0);
    dc.StartPage();
    dc.IntersectClipRect(0, 0, 10, 10);
    EXPECT_GT(dc.EndPage(), 0);
    dc.StartPage();
    CRect box;
    dc.GetClipBox(&box);
    // The clip of the first page must be gone: the whole printable area is 826 - 19 = 807 by 1169
    // - 13 = 1156 pixels.
    EXPECT_EQ(box, CRect(0, 0, 807, 1156));
    EXPECT_EQ(dc.EndPage(), SP_ERROR);
    dc.AbortDoc();
    // The first page ended well, but the abort drops it along with the one that failed.
    EXPECT_TRUE(TakePrintedPages().empty());

    // The failure was for that job only; pages draw inside the printable area.
    ASSERT_GT(dc.StartDoc("image"), 0);
    dc.StartPage();
    dc.MoveTo(0, 0);
    dc.LineTo(50, 0);
    dc.EndPage();
    EXPECT_GT(dc.EndDoc(), 0);
    const std::vector<QImage> pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    // The whole paper, drawn from the printable area's corner on.
    EXPECT_EQ(pages[0].size(), QSize(::GetDeviceCaps(dc, PHYSICALWIDTH), ::GetDeviceCaps(dc, PHYSICALHEIGHT)));
    // The DC's origin is the corner of the printable area, so the line from (0, 0) lands on the
    // paper at these offsets, and the pixels just left of it and above it stay white.
    const int x0 = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int y0 = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
    EXPECT_EQ(pages[0].pixel(x0 + 10, y0), qRgb(0, 0, 0));
    EXPECT_EQ(pages[0].pixel(x0 - 1, y0), qRgb(255, 255, 255));
    EXPECT_EQ(pages[0].pixel(x0 + 10, y0 - 1), qRgb(255, 255, 255));
    dc.DeleteDC();
    GlobalFree(names);
}

TEST_F(printingTest, InformationContextsStartNoDocument)
{
    HDC ic = ::CreateIC("winspool", kPdfPrinterName, nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(::GetDeviceCaps(ic, HORZRES), 4958);
    const DOCINFO doc{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
    // The context answers questions about the printer, as above, but cannot print.
    EXPECT_EQ(::StartDoc(ic, &doc), SP_ERROR);
    ::DeleteDC(ic);
    // A memory DC has no printer behind it, so it starts no document either.
    HDC memory = ::CreateCompatibleDC(nullptr);
    EXPECT_EQ(::StartDoc(memory, &doc), SP_ERROR);
    ::DeleteDC(memory);
}
