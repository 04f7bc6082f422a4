// The map print options dialog: what it shows of the record, its checks of
// the page counts and what OK and Cancel leave in the record.
#include "app/print/CMapPrintOptionDlg.h"

#include "app/shell/resource.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test queues answers that ModalHook gives in place of a user, runs the dialog on m_options
// and compares the record afterwards. The record starts at 4 by 2 pages, which no answer types in,
// so an untouched record can be told from a written one.
class MapPrintOptionDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The queued answers and the shown records are static and outlast a test, so they are
        // cleared both before and after each one.
        ModalHook::Reset();
        m_options = InitialMapPrintOptions();
        m_options.nPagesAcross = 4;
        m_options.nPagesDown = 2;
    }
    void TearDown() override { ModalHook::Reset(); }

    // The next run of the dialog types the pages into the fields and presses `button`.
    static void Answer(const char* across, const char* down, int button = IDOK)
    {
        // The callback runs later, inside DoModal, so it captures its own copies of the texts and
        // not the caller's pointers.
        std::string a = across;
        std::string d = down;
        ModalHook::QueueDialogAnswer(IDD_MAP_PRINT_OPTION, button, [a, d](CObject& object) {
            auto& dialog = static_cast<CMapPrintOptionDlg&>(object);
            dialog.SetDlgItemText(IDC_PAGES_ACROSS, a.c_str());
            dialog.SetDlgItemText(IDC_PAGES_DOWN, d.c_str());
        });
    }
    static std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        // Shown() lists the dialogs as well, so only message boxes are kept.
        for (const ModalRecord& r : ModalHook::Shown())
            if (r.kind == ModalRecord::messageBox)
                texts.push_back(r.text);
        return texts;
    }

    MAP_PRINT_OPTIONS m_options{};
};

TEST_F(MapPrintOptionDlgTest, ShowsTheRecordWithUpDownControlsFromZeroToAHundred)
{
    CString across;
    CString down;
    UINT screen = 0;
    int lower = -1;
    int upper = -1;
    // The controls can be read only while the dialog is open, so the callback copies their values
    // out and then Cancel closes it.
    ModalHook::QueueDialogAnswer(IDD_MAP_PRINT_OPTION, IDCANCEL, [&](CObject& object) {
        auto& dialog = static_cast<CMapPrintOptionDlg&>(object);
        dialog.GetDlgItemText(IDC_PAGES_ACROSS, across);
        dialog.GetDlgItemText(IDC_PAGES_DOWN, down);
        screen = dialog.IsDlgButtonChecked(IDC_PRINT_IN_SCREEN);
        dialog.m_spinAcross.GetRange(lower, upper);
    });
    CMapPrintOptionDlg dialog(&m_options);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(across, "4");
    EXPECT_EQ(down, "2");
    EXPECT_EQ(screen, BST_CHECKED);
    // The up-down control reaches 0, although OK refuses that value.
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Map Print Option");
}

TEST_F(MapPrintOptionDlgTest, OkTakesValidValuesOnly)
{
    // 0 and 101 are refused once each and the dialog stays open; 100 and 1 are taken.
    Answer("0", "1");
    // All three answers serve a single DoModal: each refusal shows one message and leaves the
    // dialog open for the next answer, hence two messages.
    Answer("5", "101");
    Answer("100", "1");
    CMapPrintOptionDlg dialog(&m_options);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_EQ(m_options.nPagesAcross, 100);
    EXPECT_EQ(m_options.nPagesDown, 1);
    EXPECT_EQ(m_options.nAreaMode, MAP_PRINT_SCREEN_AREA);
}

TEST_F(MapPrintOptionDlgTest, AnInvalidValueLeavesTheRecordAsItWas)
{
    // The 7 is valid but must not be stored either, as the record changes only when both counts
    // pass. With no further answer queued, the run ends as cancelled.
    Answer("7", "0");
    CMapPrintOptionDlg dialog(&m_options);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "nobody there to mend the value";
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(m_options.nPagesAcross, 4);
    EXPECT_EQ(m_options.nPagesDown, 2);
}

TEST_F(MapPrintOptionDlgTest, CancelChangesNothing)
{
    Answer("9", "9", IDCANCEL);
    ModalHook::QueueDialogAnswer(IDD_MAP_PRINT_OPTION, IDCANCEL, [](CObject& object) {
        static_cast<CMapPrintOptionDlg&>(object).CheckRadioButton(IDC_PRINT_ALL_MAP, IDC_PRINT_IN_SCREEN,
                                                                   IDC_PRINT_ALL_MAP);
    });
    CMapPrintOptionDlg dialog(&m_options);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The second dialog takes the second answer, which changes the radio button and not the page
    // counts, so both kinds of edit are cancelled.
    CMapPrintOptionDlg again(&m_options);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(m_options.nPagesAcross, 4);
    EXPECT_EQ(m_options.nAreaMode, MAP_PRINT_SCREEN_AREA);
}

} // namespace
