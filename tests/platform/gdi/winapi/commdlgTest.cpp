/*
 * Runs the page setup and print dialogs, through their API calls and their framework classes,
 * against the fixture's printers. A test queues an answer with ModalHook; while the dialog runs,
 * the answer's callback edits the record or the controls, and the dialog then takes the queued
 * button and checks what it was given. Results are read from the dialog's record and from the list
 * of shown dialogs. The device blocks left in a record belong to the test, which frees them after
 * its last look at them.
 */
#include "tests/platform/gdi/PrinterFixture.h"

#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/gdi/framework/CPrintDialog.h"
#include "platform/gdi/framework/CPrintInfo.h"
#include "platform/gdi/winapi/commdlg.h"
#include "platform/gdi/winapi/printing.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

namespace {

// Takes the handles by reference and zeroes them, so a record can be used again without pointing
// at freed blocks. A zero handle is skipped.
void FreeHandles(HGLOBAL& mode, HGLOBAL& names)
{
    if (mode)
        GlobalFree(mode);
    if (names)
        GlobalFree(names);
    mode = names = 0;
}

// An unreadable block yields an empty name, so a comparison fails instead of reading an empty
// optional.
std::string Device(HGLOBAL names) { return ReadDevNames(names).value_or(DeviceNames{}).device; }

}  // namespace

using commdlgTest = PrinterFixture;

TEST_F(commdlgTest, ReturnDefaultNamesTheDefaultPrinterWithoutADialog)
{
    PAGESETUPDLG psd{};
    psd.Flags = PSD_RETURNDEFAULT | PSD_INTHOUSANDTHSOFINCHES;
    psd.rtMargin = RECT{1234, 1234, 1234, 1234};
    ASSERT_TRUE(PageSetupDlg(&psd));
    EXPECT_EQ(Device(psd.hDevNames), kPdfPrinterName);
    EXPECT_TRUE(ReadDevNames(psd.hDevNames)->isDefault);
    EXPECT_GE(DevModeBytes(psd.hDevMode), sizeof(DEVMODE));
    // A4 is 210 by 297 mm: 210 / 25.4 * 1000 = 8267.7, rounded to 8268 thousandths of an inch.
    EXPECT_EQ(psd.ptPaperSize.x, 8268);
    EXPECT_EQ(psd.ptPaperSize.y, 11693);
    EXPECT_EQ(psd.rtMargin.left, 1234) << "the margins are the caller's";
    EXPECT_EQ(psd.rtMinMargin.left, 0);
    EXPECT_TRUE(ModalHook::Shown().empty());

    // Only into a record without handles.
    EXPECT_FALSE(PageSetupDlg(&psd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_RETDEFFAILURE);
    FreeHandles(psd.hDevMode, psd.hDevNames);

    PRINTDLG pd{};
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(::GetDeviceCaps(pd.hDC, LOGPIXELSX), 600);
    ::DeleteDC(pd.hDC);
    FreeHandles(pd.hDevMode, pd.hDevNames);
}

TEST_F(commdlgTest, WithoutPrintersTheDialogsFailWithOrWithoutAWarning)
{
    // With an empty list there is no default printer, so even PSD_RETURNDEFAULT has nothing to
    // return.
    SetPrintersForTesting({});
    PAGESETUPDLG psd{};
    psd.Flags = PSD_RETURNDEFAULT | PSD_NOWARNING;
    EXPECT_FALSE(PageSetupDlg(&psd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
    EXPECT_TRUE(ModalHook::Shown().empty());
    psd.Flags = PSD_RETURNDEFAULT;
    EXPECT_FALSE(PageSetupDlg(&psd));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::LastShown()->kind, ModalRecord::messageBox);

    CPrintDialog print(FALSE);
    EXPECT_EQ(print.DoModal(), IDCANCEL);
    EXPECT_EQ(print.GetPrinterDC(), nullptr);
}

// Only the left and top margins are raised here. The image printer's left minimum is 5 mm, 5 /
// 25.4 * 1000 = 196.9 or 197, and its top one 3 mm, or 118. In hundredths of a millimetre a left
// margin of 100 becomes 500, while a top margin of 1000 is already enough.
TEST_F(commdlgTest, PageSetupRaisesMarginsToWhatThePrinterCanPrint)
{
    struct Row {
        DWORD units;
        RECT margins;
        RECT expected;
        POINT paper;
    };
    for (const Row& r : {Row{PSD_INTHOUSANDTHSOFINCHES, {0, 0, 10, 10}, {197, 118, 10, 10}, {8268, 11693}},
                         Row{PSD_INHUNDREDTHSOFMILLIMETERS, {100, 1000, 0, 0}, {500, 1000, 0, 0}, {21000, 29700}}}) {
        CPageSetupDialog dlg(PSD_MARGINS | r.units);
        dlg.m_psd.rtMargin = r.margins;
        // The dialog opens on the default PDF printer, whose minimum margins are zero, so the
        // raise has to use the printer the answer names. The answer leaves hDevMode alone; the
        // dialog fills it in, as checked below.
        ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDOK, [](CObject& dialog) {
            PAGESETUPDLG& psd = static_cast<CPageSetupDialog&>(dialog).m_psd;
            psd.hDevNames = CreateDevNames({"winspool", kImagePrinter, "", false});
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        CRect margins;
        CRect minimum;
        dlg.GetMargins(&margins, &minimum);
        EXPECT_EQ(margins, CRect(r.expected));
        EXPECT_EQ(minimum.left, r.expected.left);
        EXPECT_EQ(dlg.GetPaperSize(), CSize(r.paper.x, r.paper.y));
        EXPECT_EQ(dlg.GetDeviceName(), CString(kImagePrinter));
        EXPECT_GT(DevModeBytes(dlg.m_psd.hDevMode), 0u);
        FreeHandles(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
    }
    const ModalRecord* shown = ModalHook::LastShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->dialogId, PAGESETUPDLGORD);
    EXPECT_TRUE(shown->scripted);
}

TEST_F(commdlgTest, CancelLeavesTheRecordAsItWas)
{
    CPageSetupDialog dlg(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
    dlg.m_psd.rtMargin = RECT{1, 2, 3, 4};
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_psd.hDevNames, 0u);
    EXPECT_EQ(CRect(dlg.m_psd.rtMargin), CRect(1, 2, 3, 4));

    // Unanswered, with no one to answer, the dialog takes its default button.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetDeviceName(), CString(kPdfPrinterName));
    EXPECT_FALSE(ModalHook::LastShown()->scripted);
    FreeHandles(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
}

// One DoModal uses up both queued answers: the first OK is refused because of the word in a margin
// field, and the still open window then takes the second.
TEST_F(commdlgTest, ThePageSetupWindowTakesWhatTheUserChangedInIt)
{
    CPageSetupDialog dlg(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
    dlg.m_psd.rtMargin = RECT{1000, 1000, 1000, 1000};
    CString shownLeft;
    UINT shownPortrait = 0;
    // A margin that is no number keeps the window open and changes nothing.
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDOK, [&](CObject& d) {
        auto& dialog = static_cast<CPageSetupDialog&>(d);
        // Read before the field below is spoilt: 1000 thousandths of an inch show as 25.4, since
        // the paper is A4 and its measure is millimetres.
        dialog.GetDlgItemText(IDC_PSD_MARGIN_LEFT, shownLeft);
        shownPortrait = dialog.IsDlgButtonChecked(IDC_PSD_PORTRAIT);
        dialog.SetDlgItemText(IDC_PSD_MARGIN_TOP, "one");
    });
    // The user picks another printer, Letter paper, landscape and a left
    // margin of half an inch, in the millimetres of the A4 paper the window
    // started with.
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDOK, [](CObject& d) {
        // CB_SELECTSTRING with -1 searches from the first item for one that begins with the text,
        // so "Letter" need not be the whole entry.
        auto& dialog = static_cast<CPageSetupDialog&>(d);
        ::SendMessage(dialog.GetDlgItem(IDC_PSD_PRINTER)->m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(kImagePrinter));
        ::SendMessage(dialog.GetDlgItem(IDC_PSD_PAPER)->m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>("Letter"));
        dialog.CheckRadioButton(IDC_PSD_PORTRAIT, IDC_PSD_LANDSCAPE, IDC_PSD_LANDSCAPE);
        // Replaces the word the first answer left in this field; otherwise this OK would be
        // refused too.
        dialog.SetDlgItemText(IDC_PSD_MARGIN_TOP, "25.4");
        dialog.SetDlgItemText(IDC_PSD_MARGIN_LEFT, "12.7");
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownLeft, "25.4");
    EXPECT_EQ(shownPortrait, BST_CHECKED);
    ASSERT_GE(ModalHook::Shown().size(), 2u);
    EXPECT_EQ(ModalHook::Shown()[0].text, "Please enter a number.");
    EXPECT_EQ(dlg.GetDeviceName(), CString(kImagePrinter));
    // The typed numbers count as millimetres although the paper is now Letter: 12.7 / 25.4 * 1000
    // = 500. That is above the image printer's minimum of 197, so it stays.
    EXPECT_EQ(CRect(dlg.m_psd.rtMargin), CRect(500, 1000, 1000, 1000));
    // Letter is 8.5 by 11 inches; landscape swaps the sides.
    EXPECT_EQ(dlg.GetPaperSize(), CSize(11000, 8500));
    FreeHandles(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
}

// Margins are shown, and start, in the measure of the paper: millimetres
// on A4, inches on Letter, whatever units the record counts them in.
TEST_F(commdlgTest, MarginsAreInTheMeasureOfThePaper)
{
    // On A4 the default is 25 mm, 25 / 25.4 * 1000 = 984.3, stored as 984 and still shown as 25.0.
    // On Letter it is one inch, 1000 thousandths or 2540 hundredths of a millimetre.
    struct Row {
        const char* name;
        SHORT paper;
        DWORD units;
        LONG start;       // the default margin, in the record's units
        const char* shown;
        const char* caption;
    } rows[] = {
        {"A4, thousandths of an inch", DMPAPER_A4, PSD_INTHOUSANDTHSOFINCHES, 984, "25.0", "Margins (millimeters)"},
        {"A4, hundredths of a millimetre", DMPAPER_A4, PSD_INHUNDREDTHSOFMILLIMETERS, 2500, "25.0",
         "Margins (millimeters)"},
        {"Letter, thousandths of an inch", DMPAPER_LETTER, PSD_INTHOUSANDTHSOFINCHES, 1000, "1.00", "Margins (inches)"},
        {"Letter, hundredths of a millimetre", DMPAPER_LETTER, PSD_INHUNDREDTHSOFMILLIMETERS, 2540, "1.00",
         "Margins (inches)"},
    };
    for (const Row& row : rows) {
        // PSD_MARGINS is left out, so the window opens with the default margins and not the
        // record's zeros.
        CPageSetupDialog dlg(row.units);
        ChosenPrinter chosen{*FindPrinter(kPdfPrinterName), {}, ""};
        chosen.settings.paperCode = row.paper;
        ASSERT_TRUE(GetPaperSize(row.paper, &chosen.settings.paperWidth, &chosen.settings.paperLength));
        ASSERT_TRUE(StoreChosenPrinter(&dlg.m_psd.hDevNames, &dlg.m_psd.hDevMode, chosen));
        EXPECT_EQ(CRect(DefaultPageMargins(dlg.m_psd)), CRect(row.start, row.start, row.start, row.start)) << row.name;
        CString shown;
        CString caption;
        // Cancel is enough, as the callback reads the controls while the window is open. The
        // blocks stored above stay in the record and are freed at the end of the round.
        ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDCANCEL, [&](CObject& d) {
            auto& dialog = static_cast<CPageSetupDialog&>(d);
            dialog.GetDlgItemText(IDC_PSD_MARGIN_BOTTOM, shown);
            dialog.GetDlgItemText(IDC_PSD_MARGINS_GROUP, caption);
        });
        dlg.DoModal();
        EXPECT_EQ(shown, row.shown) << row.name;
        EXPECT_EQ(caption, row.caption) << row.name;
        FreeHandles(dlg.m_psd.hDevMode, dlg.m_psd.hDevNames);
    }
}

TEST_F(commdlgTest, ThePrintDialogReturnsADCOfTheChosenPrinter)
{
    // PD_PAGENUMS selects a page range, which PrintRange reports and the limits below bound: the
    // answer's 3 to 9 comes back as 3 to 4.
    CPrintDialog dlg(FALSE, PD_USEDEVMODECOPIES | PD_PAGENUMS);
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 4;
    ModalHook::QueueDialogAnswer(PRINTDLGORD, IDOK, [](CObject& dialog) {
        PRINTDLG& pd = static_cast<CPrintDialog&>(dialog).m_pd;
        pd.hDevNames = CreateDevNames({"winspool", kImagePrinter, "", false});
        pd.nFromPage = 3;
        pd.nToPage = 9;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_NE(dlg.GetPrinterDC(), nullptr);
    EXPECT_EQ(::GetDeviceCaps(dlg.GetPrinterDC(), LOGPIXELSX), 100);
    EXPECT_TRUE(dlg.PrintRange());
    EXPECT_EQ(dlg.GetFromPage(), 3);
    EXPECT_EQ(dlg.GetToPage(), 4) << "kept within the page range";
    EXPECT_EQ(dlg.GetCopies(), 1);
    EXPECT_EQ(dlg.GetDeviceName(), CString(kImagePrinter));
    EXPECT_EQ(dlg.GetDriverName(), CString("winspool"));
    ::DeleteDC(dlg.GetPrinterDC());
    FreeHandles(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);

    CPrintDialog setup(TRUE);
    ModalHook::QueueDialogAnswer(PRNSETUPDLGORD, IDOK);
    EXPECT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(setup.GetPrinterDC(), nullptr) << "setup only: no DC";
    EXPECT_TRUE(setup.PrintAll());
    FreeHandles(setup.m_pd.hDevMode, setup.m_pd.hDevNames);
}

TEST_F(commdlgTest, AnswersNamingAMissingPrinterAreRefused)
{
    CPrintDialog dlg(FALSE);
    ModalHook::QueueDialogAnswer(PRINTDLGORD, IDOK, [](CObject& dialog) {
        static_cast<CPrintDialog&>(dialog).m_pd.hDevNames = CreateDevNames({"winspool", "Gone", "", false});
    });
    // The answer is OK, but the printer it names is not found, so the caller sees a cancel and
    // gets the reason from CommDlgExtendedError.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), PDERR_PRINTERNOTFOUND);
    EXPECT_EQ(dlg.GetPrinterDC(), nullptr);
    FreeHandles(dlg.m_pd.hDevMode, dlg.m_pd.hDevNames);
}

TEST_F(commdlgTest, APrintInfoStartsOnPageOneOfAnOpenRange)
{
    CPrintInfo info;
    EXPECT_EQ(info.m_nCurPage, 1u);
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);
    info.SetMaxPage(6);
    // The limits live in the print dialog's record, so setting them on the info reaches the
    // dialog.
    EXPECT_EQ(info.m_pPD->m_pd.nMaxPage, 6);
    EXPECT_FALSE(info.m_bPreview);
    EXPECT_EQ(info.m_pPD->m_pd.Flags & PD_RETURNDC, PD_RETURNDC);
}
