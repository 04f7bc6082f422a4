/*
 * Tests modal dialogs without a user: each test queues answers in ModalHook, and DoModal takes
 * them in turn. An answer is a callback that fills the controls, followed by the button to press.
 * ParamsDlg carries the values between its members and its controls through DoDataExchange, and
 * its OnOK can refuse to close. When no answer is left the dialog is cancelled, which is how the
 * tests see that an OK was refused. The queue and the record of shown boxes are shared, so the
 * fixture resets them around each test.
 */
#include "platform/ui/CDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/ControlWindow.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogapi.h"
#include "platform/ui/dialogtemplates.h"
#include "platform/ui/windowapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kParamsDialog = 4015;

// A dialog shaped like the route view's parameter dialog: two check boxes
// that keep each other on, a length with one decimal number and a level.
void RegisterParamsTemplate()
{
    DialogTemplate t;
    t.id = kParamsDialog;
    t.caption = "Relation";
    t.cx = 195;
    t.cy = 98;
    t.controls = {
        dlg::GroupBox("Amplitude", IDC_STATIC, 7, 0, 181, 44),
        dlg::AutoCheckBox("Max level", 153, 17, 13, 44, 11),
        dlg::EditText(157, 73, 11, 51, 13, ES_NUMBER),
        dlg::AutoCheckBox("Max length", 152, 17, 26, 47, 11),
        dlg::EditText(156, 73, 25, 51, 13),
        dlg::LText("(Km)", 1000, 127, 27, 59, 11),
        dlg::DefPushButton("OK", IDOK, 123, 54, 48, 15),
        dlg::PushButton("Cancel", IDCANCEL, 123, 74, 48, 14),
    };
    RegisterDialogTemplate(t);
}

// The members hold the dialog's values before and after DoModal. UpdateData(FALSE) writes them to
// the controls and UpdateData(TRUE) reads them back, both through DoDataExchange.
class ParamsDlg : public CDialog {
public:
    ParamsDlg() : CDialog(kParamsDialog) {}

    BOOL OnInitDialog() override
    {
        // Counts the runs, so a test can tell whether the dialog was created at all.
        ++m_inits;
        // The base class runs the first exchange, which attaches m_lengthEdit to its control; the
        // edit cannot be enabled or disabled before that.
        CDialog::OnInitDialog();
        m_lengthEdit.EnableWindow(m_lengthOn);
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 156, m_lengthEdit);
        DDX_Check(pDX, 152, m_lengthOn);
        DDX_Check(pDX, 153, m_levelOn);
        DDX_Text(pDX, 156, m_length);
        DDX_Text(pDX, 157, m_level);
        // Follows the exchange of m_level directly, because a failed range check puts the focus on
        // the control exchanged last.
        DDV_MinMaxInt(pDX, m_level, 1, 100);
        // Control 1000 is a static text: the first exchange replaces the template's "(Km)" with
        // "(Metres)".
        DDX_Text(pDX, 1000, m_unit);
    }
    void OnOK() override
    {
        // A failed exchange has already shown its message; returning without EndDialog keeps the
        // dialog open.
        if (!UpdateData(TRUE))
            return;
        // The length counts only while its box is ticked, so 0 passes when m_lengthOn is 0.
        if (m_lengthOn && m_length <= 0) {
            ::MessageBox(m_hWnd, "Invalid Lengh", "Tovrin", MB_ICONSTOP);
            return;
        }
        EndDialog(IDOK);
    }
    void OnMaxLength()
    {
        // Reads the controls first, since m_lengthOn still holds the state from before the click.
        UpdateData(TRUE);
        m_lengthEdit.EnableWindow(m_lengthOn);
        if (!m_lengthOn) {
            // Clearing the length box turns the level box on, so one of the two limits stays
            // chosen. The change is made in the member and must be written back to be seen.
            m_levelOn = 1;
            UpdateData(FALSE);
        }
    }

    CEdit m_lengthEdit;
    int m_lengthOn = 0;
    int m_levelOn = 1;
    double m_length = 0.0;
    // Starts inside the range 1 to 100, so an untouched dialog passes the check.
    int m_level = 1;
    CString m_unit = "(Metres)";
    int m_inits = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParamsDlg, CDialog)
    ON_BN_CLICKED(152, OnMaxLength)
END_MESSAGE_MAP()

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An answer left over from another test would otherwise be taken by the next dialog.
        ModalHook::Reset();
        RegisterParamsTemplate();
    }
    void TearDown() override { ModalHook::Reset(); }
};

ParamsDlg& AsParams(CObject& dialog)
{
    // The cast is unchecked. It holds because the answers are queued for kParamsDialog, which here
    // belongs to ParamsDlg.
    return static_cast<ParamsDlg&>(dialog);
}

TEST_F(DialogTest, WithNobodyToAnswerDoModalCancelsAtOnce)
{
    ParamsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // With no answer queued no initialisation runs and no window remains, yet the hook still
    // records the dialog as shown.
    EXPECT_EQ(dlg.m_inits, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, kParamsDialog);
    EXPECT_EQ(ModalHook::LastShown()->result, IDCANCEL);
    EXPECT_FALSE(ModalHook::LastShown()->scripted);
}

TEST_F(DialogTest, AScriptedOkRunsInitialisationTheFillAndTheExchangeBack)
{
    ParamsDlg dlg;
    dlg.m_level = 3;
    std::string shownLevel;
    bool lengthEnabled = true;
    // The callback runs after OnInitDialog and before OK is pressed, so it sees the filled
    // controls first: level "3" and a disabled length edit.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        ParamsDlg& p = AsParams(d);
        char text[32];
        p.GetDlgItemText(157, text, sizeof text);
        shownLevel = text;
        lengthEnabled = p.m_lengthEdit.IsWindowEnabled();
        // The user ticks "Max length" (its click handler runs) and types.
        ::SendMessage(::GetDlgItem(p.m_hWnd, 152), BM_CLICK);
        // The spaces around the number must be ignored: the member ends as 2.5.
        p.SetDlgItemText(156, " 2.5 ");
        p.SetDlgItemText(157, "7");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_inits, 1);
    EXPECT_EQ(shownLevel, "3");
    EXPECT_FALSE(lengthEnabled);
    EXPECT_EQ(dlg.m_lengthOn, 1);
    EXPECT_DOUBLE_EQ(dlg.m_length, 2.5);
    EXPECT_EQ(dlg.m_level, 7);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // The attached edit must lose its handle together with the dialog, or it would refer to a
    // destroyed window.
    EXPECT_EQ(dlg.m_lengthEdit.m_hWnd, nullptr);
    EXPECT_TRUE(ModalHook::LastShown()->scripted);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Relation");
}

TEST_F(DialogTest, CancelLeavesTheMembersAsTheyWere)
{
    ParamsDlg dlg;
    // The "9" reaches the control, but Cancel runs no exchange, so m_level keeps 1.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDCANCEL, [](CObject& d) { AsParams(d).SetDlgItemText(157, "9"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_level, 1);
}

TEST_F(DialogTest, AValueThatFailsKeepsTheDialogOpenWithTheFocusOnItsControl)
{
    ParamsDlg dlg;
    HWND focusAfterFailure = nullptr;
    HWND levelEdit = nullptr;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        // "abc" is no number, so OnOK returns early and DoModal goes on to the next queued answer.
        AsParams(d).SetDlgItemText(156, "abc");
    });
    // The second answer sees the dialog as the failure left it, then fixes it.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        focusAfterFailure = ::GetFocus();
        // Control 156 is the length edit, the one that held "abc" and should have the focus.
        levelEdit = ::GetDlgItem(AsParams(d).m_hWnd, 156);
        // The exponent form is accepted: "1e1" is read as 10.
        AsParams(d).SetDlgItemText(156, "1e1");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(focusAfterFailure, levelEdit);
    EXPECT_DOUBLE_EQ(dlg.m_length, 10.0);

    std::vector<std::string> boxes;
    // The record also holds dialogs, so message boxes are picked out by kind. One box is expected,
    // from the first answer alone.
    for (const ModalRecord& r : ModalHook::Shown())
        if (r.kind == ModalRecord::messageBox)
            boxes.push_back(r.text);
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter a number."});
}

TEST_F(DialogTest, WithoutAFurtherAnswerAFailingDialogIsCancelled)
{
    ParamsDlg dlg;
    // 101 is a whole number but lies one above the range, so the range check refuses it and not
    // the reading of the text.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [](CObject& d) { AsParams(d).SetDlgItemText(157, "101"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const ModalRecord* box = nullptr;
    for (const ModalRecord& r : ModalHook::Shown())
        if (r.kind == ModalRecord::messageBox)
            box = &r;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "Please enter an integer between 1 and 100.");
    EXPECT_EQ(box->type & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(DialogTest, TheDialogsOwnCheckRunsAfterTheExchange)
{
    ParamsDlg dlg;
    // Ticked beforehand, because OnOK checks the length only then. "0" passes the exchange as a
    // number and is refused afterwards.
    dlg.m_lengthOn = 1;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [](CObject& d) { AsParams(d).SetDlgItemText(156, "0"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    bool sawInvalidLength = false;
    for (const ModalRecord& r : ModalHook::Shown())
        sawInvalidLength = sawInvalidLength || (r.kind == ModalRecord::messageBox && r.text == "Invalid Lengh");
    EXPECT_TRUE(sawInvalidLength);
}

// One row of the table: the text put into the level edit, whether OK accepts it, and the number
// expected. The value of a refused row is not used.
struct NumberCase {
    const char* name;
    const char* text;
    bool accepted;
    int value;
};

class IntegerExchangeTest : public DialogTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IntegerExchangeTest, ReadsOnlyAWholeNumber)
{
    const NumberCase& c = GetParam();
    ParamsDlg dlg;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        // ES_NUMBER only stops typing; the program's own text goes in as it is.
        AsParams(d).SetDlgItemText(157, c.text);
    });
    INT_PTR result = dlg.DoModal();
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    // A refused text leaves m_level at its starting 1. The accepted values 42 and 5 lie within 1
    // to 100, so the range check does not affect them.
    EXPECT_EQ(dlg.m_level, c.accepted ? c.value : 1);
}

// The overflow row exceeds 2147483647, the largest 32-bit int, and must be refused, not cut down.
// Each row's name becomes part of its test's name, so it may hold no spaces.
INSTANTIATE_TEST_SUITE_P(Rows, IntegerExchangeTest,
                         ::testing::Values(NumberCase{"Plain", "42", true, 42},
                                           NumberCase{"SpacesAround", "  42 ", true, 42},
                                           NumberCase{"PlusSign", "+5", true, 5},
                                           NumberCase{"TrailingLetters", "42x", false, 0},
                                           NumberCase{"Empty", "", false, 0},
                                           NumberCase{"Decimal", "4.5", false, 0},
                                           NumberCase{"Overflow", "99999999999", false, 0}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

} // namespace
