// Printing a map window through the print engine: the pages printed, what
// the callback draws on them, the printed area and its factor, the page
// setup with its "Option" button, and the window given back after a run.
#include "tests/app/MapViewFixture.h"

#include "app/print/CMapPrintOptionDlg.h"
#include "app/print/CPageSetupDlg.h"
#include "app/print/mapattribution.h"
#include "app/shell/resource.h"

#include "jx/jx.h"

#include "engine/geometry/units.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printing.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/support/ByValue.h"
#include "tests/support/RecordingDC.h"

#include <QImage>

#include <algorithm>
#include <filesystem>

namespace {

// Where one colour lies on a printed page: its pixels and their bounds.
struct ColourSpread {
    int count = 0;
    QRect bounds;
};

ColourSpread Spread(const QImage& page, COLORREF colour)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    ColourSpread spread;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xffffff) == (wanted & 0xffffff)) {
                ++spread.count;
                spread.bounds |= QRect(x, y, 1, 1);
            }
    return spread;
}

int CountPixels(const QImage& page, COLORREF colour) { return Spread(page, colour).count; }

} // namespace

class MapPrintTest : public MapViewTest {
protected:
    MAP_PRINT_OPTIONS& Options() { return m_view->m_printOptions; }
    std::string PdfFile() const { return m_dir.File("map.pdf"); }

    // The page setup, answered with OK after `change` ran on it.
    void PageSetup(std::function<void(CPageSetupDlg&)> change, int answer = IDOK)
    {
        ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, answer,
                                     [change](CObject& d) { change(static_cast<CPageSetupDlg&>(d)); });
        Command(ID_FILE_PRINT_SETUP);
    }
    void ChooseImagePrinter()
    {
        PageSetup([](CPageSetupDlg& dialog) {
            ::SendMessage(dialog.GetDlgItem(IDC_PSD_PRINTER)->m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("Test Image Printer"));
        });
    }
};

TEST_F(MapPrintTest, ANewViewPrintsTheScreenAreaOnOnePageOfTheDefaultPrinter)
{
    Open();
    const MAP_PRINT_OPTIONS& o = Options();
    EXPECT_EQ(o.nAreaMode, MAP_PRINT_SCREEN_AREA);
    EXPECT_EQ(o.nScaleMode, MAP_PRINT_FIT_TO_PAGES);
    EXPECT_EQ(o.nPagesAcross, 1);
    EXPECT_EQ(o.nPagesDown, 1);
    EXPECT_EQ(ByValue(o.dScaleDenominator), 20000.0);
    EXPECT_EQ(ReadDevNames(m_view->m_psd.hDevNames).value_or(DeviceNames{}).device, kPdfPrinterName);
    // The A4 paper's 25 mm on every side, in thousandths of an inch, each
    // margin at least its minimum.
    EXPECT_EQ(CRect(m_view->m_rcMargin), CRect(984, 984, 984, 984));
    EXPECT_GE(m_view->m_rcMargin.left, m_view->m_rcMinMargin.left);
    EXPECT_GE(m_view->m_rcMargin.bottom, m_view->m_rcMinMargin.bottom);
}

TEST_F(MapPrintTest, PrintsTheMapOverThePagesAcrossAndDown)
{
    Open();
    Options().nAreaMode = MAP_PRINT_WHOLE_MAP;
    Command(ID_FILE_PRINT);
    EXPECT_EQ(PdfPageCount(PdfFile()), 1);
    // A strip three times as high as wide over 2 x 3 portrait pages: the
    // height fills three pages, the width (one page height) two.
    Options().nAreaMode = MAP_PRINT_SCREEN_AREA;
    m_view->m_rcWorld.SetRect(0, 0, 100, 300);
    Options().nPagesAcross = 2;
    Options().nPagesDown = 3;
    Command(ID_FILE_PRINT);
    EXPECT_EQ(PdfPageCount(PdfFile()), 6);
}

TEST_F(MapPrintTest, TheCallbackDrawsTheVisibleLayersOnThePage)
{
    Open();
    ChooseImagePrinter();
    ASSERT_EQ(ReadDevNames(m_view->m_psd.hDevNames).value_or(DeviceNames{}).device, "Test Image Printer");
    Options().nAreaMode = MAP_PRINT_WHOLE_MAP;
    Command(ID_FILE_PRINT);
    std::vector<QImage> pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(CountPixels(pages[0], PLACES_FILL), 100);
    EXPECT_GT(CountPixels(pages[0], ROADS_COLOUR), 100);
    EXPECT_EQ(CountPixels(pages[0], PARKS_FILL), 0) << "the hidden layer";
}

// A map whose folder carries an OpenStreetMap notice names the data's
// source in the bottom right corner of every printed or previewed page.
TEST_F(MapPrintTest, APageOfAnOpenStreetMapMapNamesTheSourceInItsCorner)
{
    struct Row {
        const char* name;
        const char* notice; // nullptr: no notice file
        bool named;
    } rows[] = {
        {"no notice", nullptr, false},
        {"a notice of other data", "Drawn by hand.\n", false},
        {"an OpenStreetMap notice", "Map data (c) OpenStreetMap contributors\n", true},
    };
    Open();
    for (const Row& row : rows) {
        std::filesystem::remove(m_dir.File(ATTRIBUTION_FILE_NAME));
        if (row.notice)
            m_dir.Write(ATTRIBUTION_FILE_NAME, row.notice);
        RecordingDC dc(800, 600);
        m_view->DrawPrintPage(&dc, 1000, 2000, 1700, 2500);
        std::vector<GdiCall> lines;
        for (const GdiCall& call : dc.CallsOf("TextOut"))
            if (call.text == OSM_ATTRIBUTION)
                lines.push_back(call);
        ASSERT_EQ(lines.size(), row.named ? 1u : 0u) << row.name;
        if (!row.named)
            continue;
        EXPECT_EQ(lines[0].args[0], 700 - 15) << "the piece's right edge, inset";
        EXPECT_EQ(lines[0].args[1], 500 - 15) << "its bottom edge, inset";
        EXPECT_EQ(lines[0].bkMode, OPAQUE);
        EXPECT_EQ(lines[0].bkColor, RGB(255, 255, 255));
        EXPECT_STREQ(lines[0].logFont.lfFaceName, "Arial");
    }

    // The printed page shows the line's black, which the map has none of.
    ChooseImagePrinter();
    Options().nAreaMode = MAP_PRINT_WHOLE_MAP;
    for (bool notice : {false, true}) {
        std::filesystem::remove(m_dir.File(ATTRIBUTION_FILE_NAME));
        if (notice)
            m_dir.Write(ATTRIBUTION_FILE_NAME, "OpenStreetMap");
        Command(ID_FILE_PRINT);
        std::vector<QImage> pages = TakePrintedPages();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(CountPixels(pages[0], RGB(0, 0, 0)) > 20, notice);
    }
}

// Over several pages each page holds its own part of the map, all at the
// run's one scale, and every page carries the whole notice in the corner of
// its printable area, wherever the map's image ends.
TEST_F(MapPrintTest, EveryPageHoldsItsOwnPartOfTheMapAndTheWholeNoticeInItsCorner)
{
    Open();
    ChooseImagePrinter();
    m_dir.Write(ATTRIBUTION_FILE_NAME, "OpenStreetMap");
    // The printable area's bottom right corner in pixels of the 100 dpi
    // image printer (margins in thousandths of an inch), less the notice's
    // 1.5 mm inset.
    auto expectNoticeInCorner = [this](const QImage& page, const char* which) {
        const ColourSpread notice = Spread(page, RGB(0, 0, 0));
        const int right = page.width() - m_view->m_rcMargin.right / 10 - 6;
        const int bottom = page.height() - m_view->m_rcMargin.bottom / 10 - 6;
        EXPECT_GT(notice.count, 100) << which;
        EXPECT_NEAR(notice.bounds.right(), right, 3) << which;
        EXPECT_NEAR(notice.bounds.bottom(), bottom, 3) << which;
        return notice.count;
    };

    // The square (20, 20)-(120, 120) across the top of a screen area a
    // little higher than wide, over two portrait pages: the height sets the
    // scale, and the square falls half on each page.
    m_view->m_rcWorld.SetRect(20, 20, 120, 140);
    Options().nPagesAcross = 2;
    Command(ID_FILE_PRINT);
    std::vector<QImage> pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 2u);
    const ColourSpread left = Spread(pages[0], PLACES_FILL);
    const ColourSpread right = Spread(pages[1], PLACES_FILL);
    EXPECT_NEAR(left.count, right.count, (left.count + right.count) / 20);
    EXPECT_EQ(left.bounds.top(), right.bounds.top());
    EXPECT_EQ(left.bounds.height(), right.bounds.height()) << "one scale";
    EXPECT_EQ(expectNoticeInCorner(pages[0], "page 1"), expectNoticeInCorner(pages[1], "page 2"));

    // A landscape area on one portrait page: the image ends mid-page, the
    // notice does not.
    m_view->m_rcWorld.SetRect(0, 0, 400, 300);
    Options().nPagesAcross = 1;
    Command(ID_FILE_PRINT);
    pages = TakePrintedPages();
    ASSERT_EQ(pages.size(), 1u);
    expectNoticeInCorner(pages[0], "one page");
}

TEST_F(MapPrintTest, AfterARunTheViewShowsItsWindowAndScaleAgain)
{
    Open();
    ShowAtScaleOne();
    m_view->SetScale(2.5);
    m_view->m_rcWorld.SetRect(10, 20, 170, 140);
    for (UINT command : {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT}) {
        Command(command);
        EXPECT_EQ(m_view->GetScale(), 2.5) << command;
        const CDoubleRect& w = m_view->m_rcWorld;
        EXPECT_TRUE(w.left == 10 && w.top == 20 && w.right == 170 && w.bottom == 140) << command;
    }
}

TEST_F(MapPrintTest, ThePrintedAreaFollowsTheRouteOrTheAreaMode)
{
    Open();
    ShowAtScaleOne();
    auto area = [this] {
        const MAP_PRINT_OPTIONS& o = Options();
        return std::vector<double>{o.dAreaX, o.dAreaY, o.dAreaWidth, o.dAreaHeight};
    };
    double cx = 0;
    double cy = 0;
    Options().nAreaMode = MAP_PRINT_WHOLE_MAP;
    EXPECT_GT(m_view->ComputePrintArea(m_view->GetPrintRouteRect(), &cx, &cy), 0.0);
    EXPECT_EQ(area(), (std::vector<double>{0, 0, 400, 300}));

    // The screen area is cut at the map's far edges.
    Options().nAreaMode = MAP_PRINT_SCREEN_AREA;
    m_view->m_rcWorld.SetRect(200, 100, 600, 400);
    m_view->ComputePrintArea(m_view->GetPrintRouteRect(), &cx, &cy);
    EXPECT_EQ(area(), (std::vector<double>{200, 100, 200, 200}));
    // A window wholly beyond the map has nothing to print.
    m_view->m_rcWorld.SetRect(500, 100, 900, 400);
    EXPECT_EQ(m_view->ComputePrintArea(m_view->GetPrintRouteRect(), &cx, &cy), 0.0);
    EXPECT_EQ(cx, 0.0);

    // A shortest-path route prints its surroundings, 35 screen pixels around it, in any mode.
    m_view->SetScale(0.5);
    m_view->m_shortestPath.route.Add(CDoublePoint(100, 100));
    m_view->m_shortestPath.route.Add(CDoublePoint(200, 150));
    for (int mode : {MAP_PRINT_WHOLE_MAP, MAP_PRINT_SCREEN_AREA}) {
        Options().nAreaMode = mode;
        m_view->ComputePrintArea(m_view->GetPrintRouteRect(), &cx, &cy);
        EXPECT_EQ(area(), (std::vector<double>{30, 30, 240, 190})) << mode;
    }
}

TEST_F(MapPrintTest, TheFitFactorTakesTheSmallerOfThePageTerms)
{
    Open();
    ShowAtScaleOne();
    SIZE page{0, 0};
    JX_GetPageSize(&page);
    ASSERT_GT(page.cx, 2);
    ASSERT_GT(page.cy, page.cx) << "portrait pages";
    // A square area over two pages across and one down: the height term
    // while a page is less than twice as high as wide, the width term on
    // pages twice as high as wide and more.
    m_view->m_rcWorld.SetRect(0, 0, 100, 100);
    Options().nPagesAcross = 2;
    double cx = 0;
    double cy = 0;
    const double factor = m_view->ComputePrintArea(CDoubleRect(0, 0, 0, 0), &cx, &cy);
    const double across = 2.0 * (page.cx - 2) / 100.0;
    const double down = (page.cy - 2) / 100.0;
    EXPECT_EQ(factor, std::min(across, down));
    EXPECT_EQ(cx, factor * 100.0);
    EXPECT_EQ(cy, factor * 100.0);
}

TEST(MapPrintFactorTest, AFixedScaleGivesPageUnitsPerMapUnit)
{
    // Page units are tenths of a millimetre.
    EXPECT_DOUBLE_EQ(CMapListView::GetFixedPrintFactor(UNIT_METRE, 20000.0), 0.5);
    EXPECT_DOUBLE_EQ(CMapListView::GetFixedPrintFactor(UNIT_KILOMETRE, 20000.0), 500.0);
    EXPECT_DOUBLE_EQ(CMapListView::GetFixedPrintFactor(UNIT_MILLIMETRE, 100.0), 0.1);
    // A map without a unit counts its units as millimetres.
    EXPECT_DOUBLE_EQ(CMapListView::GetFixedPrintFactor(0, 100.0), 0.1);
    EXPECT_DOUBLE_EQ(CMapListView::GetFixedPrintFactor(1, 100.0), 0.1);
}

TEST_F(MapPrintTest, PageSetupKeepsWhatOkAccepts)
{
    Open();
    const RECT before = m_view->m_rcMargin;
    // Millimetres on the A4 paper of the default printer.
    PageSetup([](CPageSetupDlg& dialog) { dialog.SetDlgItemText(IDC_PSD_MARGIN_LEFT, "38.1"); }, IDCANCEL);
    EXPECT_EQ(m_view->m_rcMargin.left, before.left);
    PageSetup([](CPageSetupDlg& dialog) { dialog.SetDlgItemText(IDC_PSD_MARGIN_LEFT, "38.1"); });
    EXPECT_EQ(m_view->m_rcMargin.left, 1500);
    EXPECT_EQ(m_view->m_psd.rtMargin.left, 1500);
    EXPECT_EQ(m_view->m_rcMargin.top, before.top);
}

TEST_F(MapPrintTest, TheOptionButtonSitsLeftOfOkAndEditsTheViewsOptions)
{
    Open();
    CRect ok;
    CRect option;
    CString text;
    ModalHook::QueueDialogAnswer(IDD_MAP_PRINT_OPTION, IDOK, [](CObject& d) {
        auto& dialog = static_cast<CMapPrintOptionDlg&>(d);
        dialog.SetDlgItemText(IDC_PAGES_ACROSS, "3");
        dialog.CheckRadioButton(IDC_PRINT_ALL_MAP, IDC_PRINT_IN_SCREEN, IDC_PRINT_ALL_MAP);
    });
    // The options stay changed although the page setup is cancelled.
    PageSetup(
        [&](CPageSetupDlg& dialog) {
            dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
            CWnd* button = dialog.GetDlgItem(IDC_PAGE_SETUP_OPTION);
            ASSERT_NE(button, nullptr);
            button->GetWindowRect(&option);
            button->GetWindowText(text);
            EXPECT_TRUE(button->IsWindowVisible());
            EXPECT_TRUE(button->GetStyle() & WS_TABSTOP);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGE_SETUP_OPTION, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button->m_hWnd));
        },
        IDCANCEL);
    EXPECT_EQ(text, "Option");
    EXPECT_EQ(option.Size(), ok.Size());
    EXPECT_EQ(option.left, ok.left - ok.Width() - 16);
    EXPECT_EQ(option.top, ok.top);
    EXPECT_EQ(Options().nPagesAcross, 3);
    EXPECT_EQ(Options().nAreaMode, MAP_PRINT_WHOLE_MAP);
}
