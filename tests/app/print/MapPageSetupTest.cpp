// The page setup a user chose for a map: the section of the map's ".cfg"
// that keeps it, and the map's next window taking it back.
#include "app/print/MapPageSetup.h"

#include "tests/app/MapViewFixture.h"
#include "tests/app/MapWindowFixture.h"

#include "app/views/CMapListView.h"
#include "app/print/CMapPrintOptionDlg.h"
#include "app/print/CPageSetupDlg.h"
#include "app/mapfiles/mapfiles.h"
#include "app/shell/resource.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/gdi/winapi/printers.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that a map's page setup survives being written and read, first on bare files and then
// through the program's dialogs. The two file tests share this text: one reads it and expects the
// same bytes back, the other breaks one entry at a time and expects the whole section to be
// refused. The window test answers the page setup dialog and the option dialog nested in it,
// closes the map, reopens it and looks for the same choices in the dialog and the view.
constexpr const char* kWhole = "[Configuration]\r\nUnit Type=3\r\n[Page Setup]\r\nPrinter=Test Image Printer\r\n"
                               "Paper Width=2159\r\nPaper Length=2794\r\nLandscape=1\r\nLeft Margin=500\r\n"
                               "Top Margin=600\r\nRight Margin=700\r\nBottom Margin=800\r\nPages Across=2\r\n"
                               "Pages Down=3\r\nContents=0\r\n";

TEST(MapPageSetupFile, TheSectionGoesBackAsItWasRead)
{
    TempDir dir;
    const std::string file = dir.Write("map.cfg", kWhole);
    const MapPageSetup read = ReadMapPageSetup(file.c_str());
    ASSERT_TRUE(read.kept);
    EXPECT_EQ(read.printer, "Test Image Printer");
    EXPECT_EQ(read.paperWidth, 2159);
    EXPECT_EQ(read.paperLength, 2794);
    EXPECT_TRUE(read.landscape);
    // The rectangle holds four distances from the paper's edges, not corners: left, top, right,
    // bottom.
    EXPECT_EQ(CRect(read.margins), CRect(500, 600, 700, 800));
    EXPECT_EQ(read.pagesAcross, 2);
    EXPECT_EQ(read.pagesDown, 3);
    EXPECT_EQ(read.areaMode, 0);

    const std::string copy = dir.Write("copy.cfg", "[Configuration]\r\nUnit Type=3\r\n");
    ASSERT_TRUE(WriteMapPageSetup(copy.c_str(), read));
    // Comparing whole files also pins the key order, the CRLF line ends and the untouched
    // [Configuration] section, which the copy had before the write.
    EXPECT_EQ(TempDir::Read(copy), kWhole);
    // A map without a page setup of its own writes none.
    const std::string none = dir.Write("none.cfg", "[Configuration]\r\n");
    // A default setup counts as success although nothing is written, so callers can't read true as
    // "the section exists".
    EXPECT_TRUE(WriteMapPageSetup(none.c_str(), MapPageSetup{}));
    EXPECT_EQ(TempDir::Read(none), "[Configuration]\r\n");
}

// A section that does not hold is not taken at all.
TEST(MapPageSetupFile, ASectionWithAValueThatDoesNotHoldKeepsNothing)
{
    // Each row swaps one piece of kWhole. Paper sizes are in tenths of a millimetre and margins in
    // thousandths of an inch, so in the margin row 500 + 10500 = 11000 uses up the full 279.4 mm
    // (11 inch) side and leaves no width to print on.
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } rows[] = {
        {"no section", "[Page Setup]", "[Other]"},
        {"a missing key", "Pages Down=3\r\n", ""},
        {"no number", "Paper Width=2159", "Paper Width=wide"},
        {"a number and more", "Pages Across=2", "Pages Across=2x"},
        {"too many pages", "Pages Down=3", "Pages Down=101"},
        {"no pages", "Pages Across=2", "Pages Across=0"},
        {"another area", "Contents=0", "Contents=2"},
        {"a negative margin", "Top Margin=600", "Top Margin=-1"},
        {"no paper", "Paper Length=2794", "Paper Length=0"},
        {"margins wider than the paper", "Right Margin=700", "Right Margin=10500"},
        {"a number past 32 bits", "Left Margin=500", "Left Margin=99999999999999999999"},
    };
    TempDir dir;
    for (const auto& row : rows) {
        std::string bytes = kWhole;
        // Every row starts from a fresh copy, so faults don't add up. The searched text must occur
        // in kWhole, or replace throws for a position past the end.
        bytes.replace(bytes.find(row.from), std::string(row.from).size(), row.to);
        const std::string file = dir.Write("map.cfg", bytes);
        EXPECT_FALSE(ReadMapPageSetup(file.c_str()).kept) << row.name;
    }
}

// Printers of the test: the PDF printer (the default) and an image printer.
class MapPageSetupWindowTest : public MapWindowTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        UseTestPrinters(m_dir.File("map.pdf"));
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the test printers still stand in for the
        // system's.
        MapWindowTest::TearDown();
        UseSystemPrinters();
    }
    // Null when there is no map view or it is of another class, hence the assertions before its
    // members are used.
    CMapListView* View() const { return dynamic_cast<CMapListView*>(MapView()); }
    TempDir m_dir;
};

TEST_F(MapPageSetupWindowTest, ThePageSetupChosenForAMapComesBackInItsNextWindow)
{
    OpenCity();
    ASSERT_NE(View(), nullptr);
    // The user takes the image printer, landscape, a left margin of 30 mm
    // and, through "Option", two pages across of the whole map.
    ModalHook::QueueDialogAnswer(IDD_MAP_PRINT_OPTION, IDOK, [](CObject& d) {
        auto& dialog = static_cast<CMapPrintOptionDlg&>(d);
        dialog.SetDlgItemText(IDC_PAGES_ACROSS, "2");
        dialog.CheckRadioButton(IDC_PRINT_ALL_MAP, IDC_PRINT_IN_SCREEN, IDC_PRINT_ALL_MAP);
    });
    // Both answers are queued before the command, because the dialogs are modal and the option
    // dialog opens from inside this callback.
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDOK, [](CObject& d) {
        auto& dialog = static_cast<CPageSetupDlg&>(d);
        ::SendMessage(dialog.GetDlgItem(IDC_PSD_PRINTER)->m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>("Test Image Printer"));
        dialog.CheckRadioButton(IDC_PSD_PORTRAIT, IDC_PSD_LANDSCAPE, IDC_PSD_LANDSCAPE);
        dialog.SetDlgItemText(IDC_PSD_MARGIN_LEFT, "30.0");
        CWnd* option = dialog.GetDlgItem(IDC_PAGE_SETUP_OPTION);
        // SendMessage returns only after the click is handled, so the option dialog has been
        // answered before page setup closes with OK.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PAGE_SETUP_OPTION, BN_CLICKED),
                           reinterpret_cast<LPARAM>(option->m_hWnd));
    });
    Command(ID_FILE_PRINT_SETUP);
    const RECT chosen = View()->m_rcMargin;
    // 30 mm / 25.4 = 1.1811 inches, kept as 1181 thousandths.
    EXPECT_EQ(chosen.left, 1181);
    Command(ID_FILE_CLOSE);
    EXPECT_TRUE(ReadMapPageSetup(MapCompanionPath(m_path.c_str(), ".cfg").GetString()).kept);

    Reopen();
    ASSERT_NE(View(), nullptr);
    CString printer;
    UINT landscape = 0;
    CString left;
    // Cancelling makes this visit read-only, so the view's values checked below can't come from
    // accepting the dialog again.
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDCANCEL, [&](CObject& d) {
        auto& dialog = static_cast<CPageSetupDlg&>(d);
        dialog.GetDlgItemText(IDC_PSD_PRINTER, printer);
        landscape = dialog.IsDlgButtonChecked(IDC_PSD_LANDSCAPE);
        dialog.GetDlgItemText(IDC_PSD_MARGIN_LEFT, left);
    });
    Command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(printer, "Test Image Printer");
    EXPECT_EQ(landscape, BST_CHECKED);
    // 1181 thousandths of an inch are 29.997 mm, which one decimal shows as 30.0 again.
    EXPECT_EQ(left, "30.0");
    EXPECT_EQ(CRect(View()->m_rcMargin), CRect(chosen));
    EXPECT_EQ(View()->m_printOptions.nPagesAcross, 2);
    EXPECT_EQ(View()->m_printOptions.nAreaMode, MAP_PRINT_WHOLE_MAP);
}

} // namespace
