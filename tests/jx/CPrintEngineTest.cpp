/*
 * Drives the JX_ exports of the print engine and checks their status codes: 0 for success, 2 when
 * there is no engine, 200 for an object added while the print list is not open. The exports work
 * on one shared engine, so what one call leaves behind (an open list, margins, a printer) decides
 * how the next one answers. The usual order is JX_BegingPrintList, the add calls, then
 * JX_EndPrintList, which lays the list out. Dialogs are answered by ModalHook scripts, which have
 * to be queued before the export that opens them.
 */
#include "JxFixture.h"

#include "jx/CJXObj.h"
#include "jx/jx.h"
#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/gdi/winapi/printing.h"

#include <functional>

using CPrintEngineTest = JxFixture;

namespace {

// Callbacks in the shapes the add exports take. They ignore their arguments, so it does not matter
// which DC or page they are called with.
int Draw(void*, CDC*, int, int, int, int, int) { return 0; }
int DrawPlain(CDC*, int, int, int, int, int) { return 0; }
int Prepare(void*, CDC*, CPrintInfo*) { return 0; }

const RECT kBox{0, 0, 100, 100};
const POINT kStart{0, 0};
const POINT kEnd{75, 75};

// Every add export that returns a status, as one call each.
struct AddCall {
    const char* name;
    std::function<int()> call;
};

// Nothing runs until a lambda is called, so one table serves a missing engine, an open list and a
// closed one. JX_AddText is left to separate checks because it returns a SIZE instead of a status.
std::vector<AddCall> AddCalls()
{
    return {
        {"JX_AddLine", [] { return JX_AddLine(&kBox, nullptr); }},
        {"JX_AddRect", [] { return JX_AddRect(&kBox, nullptr, nullptr); }},
        {"JX_AddEllipse", [] { return JX_AddEllipse(&kBox, nullptr, nullptr); }},
        {"JX_AddArc", [] { return JX_AddArc(&kBox, nullptr, &kStart, &kEnd); }},
        {"JX_AddGisClass", [] { return JX_AddGisClass(0, 0, 0, 0, 10, 10, Draw, nullptr); }},
        {"JX_AddTable", [] { return JX_AddTable(0, 0, 0, 0, 10, 10, Draw, Prepare, nullptr); }},
        {"JX_AddUserObj", [] { return JX_AddUserObj(0, 0, 0, 0, 10, 10, DrawPlain); }},
        {"JX_AddUserClass", [] { return JX_AddUserClass(0, 0, 0, 0, 10, 10, Draw, nullptr); }},
        {"JX_AddUserClassDf", [] { return JX_AddUserClassDf(0, 0, 0, 0, 10, 10, Draw, Prepare, nullptr); }},
    };
}

}  // namespace

TEST_F(CPrintEngineTest, ClosingTwiceThenEveryExportAnswersNoEngine)
{
    EXPECT_EQ(JX_CloseEngine(), 0);
    EXPECT_EQ(JX_CloseEngine(), 2);
    EXPECT_EQ(CPrintEngine::GetEngine(), nullptr);

    // These only give the calls valid addresses to write to; their values are not checked.
    SIZE size{5, 5};
    RECT rect{};
    int across = 0;
    double factor = 0;
    HGLOBAL handle = 0;
    // The calls run in the order listed while this table is built, all of them with the engine
    // gone. The loop below only compares the stored answers.
    const std::vector<std::pair<const char*, int>> results = {
        {"JX_PageSetupDlg", JX_PageSetupDlg()},
        {"JX_PrintListEditDlg", JX_PrintListEditDlg()},
        {"JX_SetWindowPos", JX_SetWindowPos(0, 0, 10, 10)},
        {"JX_ShowPageNumber", JX_ShowPageNumber(FALSE)},
        {"JX_ShowBorder", JX_ShowBorder(FALSE)},
        {"JX_SetClippingMode", JX_SetClippingMode(TRUE)},
        {"JX_SetResizeablePage", JX_SetResizeablePage()},
        {"JX_SetFixedPage", JX_SetFixedPage(&size)},
        {"JX_GetPagesNumber", JX_GetPagesNumber(&across, &across)},
        {"JX_GetPageSizePixel", JX_GetPageSizePixel(&size)},
        {"JX_GetPageSize", JX_GetPageSize(&size)},
        {"JX_GetFactor", JX_GetFactor(&factor, &factor)},
        {"JX_SetMargin", JX_SetMargin(&rect)},
        {"JX_GetMargin", JX_GetMargin(&rect)},
        {"JX_GetMarginOnMode", JX_GetMarginOnMode(&rect)},
        {"JX_SetPrinterMode", JX_SetPrinterMode(&handle, &handle)},
        {"JX_GetPrinterMode", JX_GetPrinterMode(&handle, &handle)},
        {"JX_BegingPrintList", JX_BegingPrintList(TRUE)},
        {"JX_EndPrintList", JX_EndPrintList()},
    };
    for (const auto& [name, result] : results)
        EXPECT_EQ(result, 2) << name;
    for (const AddCall& add : AddCalls())
        EXPECT_EQ(add.call(), 2) << add.name;

    // These exports do not use the status 2: without an engine they answer with a null DC, with 1,
    // or with an empty size.
    EXPECT_EQ(JX_GetDC(), nullptr);
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_EQ(JX_DoPrintPreview(0), 1);
    const SIZE text = JX_AddText("Text", 0, 0, nullptr, 0x801);
    EXPECT_EQ(text.cx, 0);
    EXPECT_EQ(text.cy, 0);
    const SIZE measured = JX_GetTextSize("Text", nullptr);
    EXPECT_EQ(measured.cx, 0);
    EXPECT_EQ(measured.cy, 0);
    EXPECT_EQ(ModalHook::Shown().size(), 0u);

    // A reset also works from the closed state: it brings an engine back, and with it a DC.
    EXPECT_EQ(JX_ResetEngine(), 0);
    EXPECT_NE(JX_GetDC(), nullptr);
}

TEST_F(CPrintEngineTest, FlagSettersReturnThePreviousFlag)
{
    struct Setter {
        const char* name;
        BOOL (*set)(BOOL);
        BOOL initial;
    };
    for (const Setter& s : {Setter{"JX_ShowBorder", JX_ShowBorder, TRUE},
                            Setter{"JX_ShowPageNumber", JX_ShowPageNumber, TRUE},
                            Setter{"JX_SetClippingMode", JX_SetClippingMode, FALSE}}) {
        // For JX_ShowBorder, initially TRUE, the three calls pass FALSE, TRUE, TRUE and return
        // TRUE, FALSE, TRUE. The last one shows that setting the same value again is no toggle,
        // and it leaves the flag as it was found.
        EXPECT_EQ(s.set(!s.initial), s.initial) << s.name;
        EXPECT_EQ(s.set(s.initial), !s.initial) << s.name;
        EXPECT_EQ(s.set(s.initial), s.initial) << s.name;
    }
}

TEST_F(CPrintEngineTest, ObjectsAreRefusedWhileTheListIsNotOpen)
{
    // The same margins as the engine's defaults, so the list is closed by the call itself and not
    // by a changed value.
    const RECT margins{1000, 1000, 1000, 1000};
    for (const AddCall& add : AddCalls()) {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        EXPECT_EQ(add.call(), 0) << add.name;
        // Laying out again closes the list.
        ASSERT_EQ(JX_SetMargin(&margins), 0);
        EXPECT_EQ(add.call(), 200) << add.name;
        ASSERT_EQ(JX_BegingPrintList(FALSE), 0);
        EXPECT_EQ(add.call(), 0) << add.name;
        ASSERT_EQ(JX_EndPrintList(), 0);
        EXPECT_EQ(add.call(), 200) << add.name;
        // Only the first and third calls of a round were accepted. The refused ones left nothing
        // behind, and the clearing begin at the top of the loop dropped the objects of the round
        // before.
        EXPECT_EQ(Engine().m_printList.size(), 2u) << add.name;
    }
    const SIZE text = JX_AddText("Text", 0, 0, nullptr, 0x801);
    EXPECT_EQ(text.cx, 0);
    EXPECT_EQ(text.cy, 0);
}

TEST_F(CPrintEngineTest, BeginningWithClearDropsTheList)
{
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    ASSERT_EQ(JX_AddLine(&kBox, nullptr), 0);
    ASSERT_EQ(JX_BegingPrintList(FALSE), 0);
    ASSERT_EQ(JX_AddLine(&kBox, nullptr), 0);
    EXPECT_EQ(Engine().m_printList.size(), 2u);
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    EXPECT_EQ(Engine().m_printList.size(), 0u);
}

TEST_F(CPrintEngineTest, WithoutAnyPrinterTheListOpensButDoesNotLayOut)
{
    UsePrinters({});
    EXPECT_FALSE(Engine().m_bPrinterFound);
    // The 1 reports the missing printer, yet the list is open afterwards, so a caller must not
    // read it as a refusal.
    EXPECT_EQ(JX_BegingPrintList(TRUE), 1);
    EXPECT_EQ(JX_AddLine(&kBox, nullptr), 0);
    EXPECT_EQ(JX_EndPrintList(), 1);
    EXPECT_EQ(JX_AddLine(&kBox, nullptr), 0) << "the list stays open";
    // Starts at 1 x 1 to show that the call writes zeros even when it fails.
    SIZE pixels{1, 1};
    EXPECT_EQ(JX_GetPageSizePixel(&pixels), 1);
    EXPECT_EQ(pixels.cx, 0);
    EXPECT_EQ(pixels.cy, 0);
    // The preview asks for the default printer once more, with its warning.
    ModalHook::Reset();
    EXPECT_EQ(JX_DoPrintPreview(0), 0);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->kind, ModalRecord::messageBox);
}

TEST_F(CPrintEngineTest, SettingsThatNameNoPrinterKeepTheListOpen)
{
    HGLOBAL names = CreateDevNames({"winspool", "No Such Printer", "", false});
    HGLOBAL mode = 0;
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    ASSERT_EQ(JX_AddLine(&kBox, nullptr), 0);
    // The unknown printer is not noticed here. It shows when JX_EndPrintList has to lay the list
    // out and answers 1.
    EXPECT_EQ(JX_SetPrinterMode(&mode, &names), 0);
    EXPECT_EQ(JX_EndPrintList(), 1);
    EXPECT_EQ(JX_AddLine(&kBox, nullptr), 0);
    // Starts as a non-zero value, so the 0 checked below must have been written by the call.
    HGLOBAL gotMode = 1;
    HGLOBAL gotNames = 0;
    EXPECT_EQ(JX_GetPrinterMode(&gotMode, &gotNames), 0);
    EXPECT_EQ(gotNames, names) << "adopted, not copied";
    EXPECT_EQ(gotMode, 0u);
    // The engine holds the caller's handle, so it has to let go of it before the block is freed.
    // GlobalFree answers 0 on success, which shows that the reset did not free the block itself.
    JX_ResetEngine();
    EXPECT_EQ(GlobalFree(names), 0u) << "the caller's block is the caller's to free";
}

TEST_F(CPrintEngineTest, FixedPageWithAZeroPartIsStoredAndReported)
{
    const SIZE half{0, 500};
    // The answer 100 does not undo anything: the extent is stored and the page is fixed all the
    // same.
    EXPECT_EQ(JX_SetFixedPage(&half), 100);
    EXPECT_FALSE(Engine().m_bResizeable);
    EXPECT_EQ(Engine().m_sizePageExtent.cy, 500);
    const SIZE full{800, 500};
    EXPECT_EQ(JX_SetFixedPage(&full), 0);
    EXPECT_EQ(JX_SetResizeablePage(), 0);
    EXPECT_TRUE(Engine().m_bResizeable);
    EXPECT_EQ(Engine().m_sizePageExtent.cx, 0);
}

TEST_F(CPrintEngineTest, DefaultsComeFromTheDefaultPrinter)
{
    RECT margins{};
    ASSERT_EQ(JX_GetMargin(&margins), 0);
    EXPECT_EQ(margins.left, 1000);
    EXPECT_EQ(margins.bottom, 1000);
    HGLOBAL mode = 0;
    HGLOBAL names = 0;
    ASSERT_EQ(JX_GetPrinterMode(&mode, &names), 0);
    const std::optional<DeviceNames> dn = ReadDevNames(names);
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(dn);
    EXPECT_EQ(dn->device, kPdfPrinterName);
    EXPECT_TRUE(dn->isDefault);
    EXPECT_GT(DevModeBytes(mode), 0u);
    CDC* dc = JX_GetDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
}

TEST_F(CPrintEngineTest, PageSizeInPixelsLeavesOutTheMargins)
{
    // A4 at 600 dots per inch is 4958 x 7017 pixels; an inch is 600.
    SIZE size{};
    ASSERT_EQ(JX_GetPageSizePixel(&size), 0);
    // The default margins of 1000 thousandths of an inch are 600 pixels on each side, which gives
    // 3759 x 5818 pixels.
    EXPECT_EQ(size.cx, 4958 - 600 - 600 + 1);
    EXPECT_EQ(size.cy, 7017 - 600 - 600 + 1);
}

TEST_F(CPrintEngineTest, AcceptedPageSetupTakesItsMarginsAndPrinter)
{
    // The script stands in for the user: it edits the dialog's structure, and the IDOK makes the
    // engine take it over.
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDOK, [](CObject& dialog) {
        PAGESETUPDLG& psd = static_cast<CPageSetupDialog&>(dialog).m_psd;
        EXPECT_EQ(psd.Flags & (PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS), PSD_INTHOUSANDTHSOFINCHES | PSD_MARGINS);
        EXPECT_EQ(psd.rtMargin.left, 1000);
        psd.rtMargin = RECT{500, 500, 500, 500};
        // Another printer, with its own settings.
        StoreDevNames(psd.hDevNames, {"winspool", kImagePrinter, "", false});
        // The old settings belong to the previous printer. The handle is zeroed after the free so
        // that the engine does not go on to use a dead block.
        GlobalFree(psd.hDevMode);
        psd.hDevMode = 0;
    });
    EXPECT_EQ(JX_PageSetupDlg(), 0);
    RECT logical{};
    JX_GetMarginOnMode(&logical);
    // 500 thousandths of an inch are 12.7 mm, or 127 units of a tenth of a millimetre.
    EXPECT_EQ(logical.left, 127);
    // The DC now belongs to the image printer with its 100 dots per inch, so it was made anew for
    // the chosen printer.
    EXPECT_EQ(JX_GetDC()->GetDeviceCaps(LOGPIXELSX), 100);

    // Cancelling also answers 0, so the status does not tell the two apart. Only the margins,
    // still 500 and not 0, show that the edit was dropped.
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDCANCEL, [](CObject& dialog) {
        static_cast<CPageSetupDialog&>(dialog).m_psd.rtMargin = RECT{0, 0, 0, 0};
    });
    EXPECT_EQ(JX_PageSetupDlg(), 0);
    RECT margins{};
    JX_GetMargin(&margins);
    EXPECT_EQ(margins.left, 500);
}
