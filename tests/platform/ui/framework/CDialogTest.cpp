/*
 * Exercises dialogs built from templates in code: data exchange, modal runs, keyboard handling,
 * the disabled owner, command-state updates and number fields. Modal tests script the user through
 * ModalHook, where an answer's callback fills in controls before the queued button is pressed; an
 * OK then runs OnOK, which exchanges data and may refuse, in which case the next answer is taken
 * or the dialog cancels. Modeless tests create KeysDlg, which only counts commands, and drive it
 * through key events, messages and the focus. Templates are registered before a dialog is made,
 * and tests that use the shared hook reset it.
 */
#include "platform/ui/framework/CDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CButton.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/messagequeue.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>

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

class ParamsDlg : public CDialog {
public:
    ParamsDlg() : CDialog(kParamsDialog) {}

    BOOL OnInitDialog() override
    {
        ++m_inits;
        CDialog::OnInitDialog();
        // The base call runs the first exchange, which attaches m_lengthEdit to control 156;
        // before it there is no window to enable or disable.
        m_lengthEdit.EnableWindow(m_lengthOn);
        return TRUE;
    }
    // Runs in both directions: members to controls at the start, controls to members on
    // UpdateData(TRUE). A failing line ends the exchange, so members further down keep their old
    // values.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, 156, m_lengthEdit);
        DDX_Check(pDX, 152, m_lengthOn);
        DDX_Check(pDX, 153, m_levelOn);
        DDX_Text(pDX, 156, m_length);
        DDX_Text(pDX, 157, m_level);
        // The range check has to follow the exchange of the same field, because a failure puts the
        // focus on the control exchanged last.
        DDV_MinMaxInt(pDX, m_level, 1, 100);
        DDX_Text(pDX, 1000, m_unit);
    }
    // Closes the dialog only after the exchange and then the length check pass; each early return
    // leaves it open. The length matters only when its box is ticked, so with m_lengthOn at 0 a
    // length of 0.0 is accepted.
    void OnOK() override
    {
        if (!UpdateData(TRUE))
            return;
        if (m_lengthOn && m_length <= 0) {
            ::MessageBox(m_hWnd, "Invalid Lengh", "Tovrin", MB_ICONSTOP);
            return;
        }
        EndDialog(IDOK);
    }
    // Reads the boxes, lets the length edit follow its box, and turns the level box on when the
    // length box went off. Clearing Max length thus leaves m_lengthOn 0 and m_levelOn 1, so one of
    // the two limits stays chosen.
    void OnMaxLength()
    {
        UpdateData(TRUE);
        m_lengthEdit.EnableWindow(m_lengthOn);
        if (!m_lengthOn) {
            m_levelOn = 1;
            UpdateData(FALSE);
        }
    }

    CEdit m_lengthEdit;
    int m_lengthOn = 0;
    int m_levelOn = 1;
    double m_length = 0.0;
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
        // The hook's queue and records outlive a test, so leftovers would answer the next dialog.
        ModalHook::Reset();
        RegisterParamsTemplate();
    }
    void TearDown() override { ModalHook::Reset(); }
};

// The cast is unchecked: use it only in answers queued for kParamsDialog, which these tests open
// as ParamsDlg.
ParamsDlg& AsParams(CObject& dialog)
{
    return static_cast<ParamsDlg&>(dialog);
}

TEST_F(DialogTest, WithNobodyToAnswerDoModalCancelsAtOnce)
{
    ParamsDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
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
    // Starts with the opposite of the expected value, so the test fails if the callback does not
    // run.
    bool lengthEnabled = true;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        ParamsDlg& p = AsParams(d);
        char text[32];
        p.GetDlgItemText(157, text, sizeof text);
        shownLevel = text;
        lengthEnabled = p.m_lengthEdit.IsWindowEnabled();
        // The user ticks "Max length" (its click handler runs) and types.
        ::SendMessage(::GetDlgItem(p.m_hWnd, 152), BM_CLICK);
        // The click has set m_lengthOn to 1 and enabled the edit, so OnOK will check this length:
        // 2.5 passes, and the spaces around it are ignored.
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
    EXPECT_EQ(dlg.m_lengthEdit.m_hWnd, nullptr);
    EXPECT_TRUE(ModalHook::LastShown()->scripted);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Relation");
}

TEST_F(DialogTest, CancelLeavesTheMembersAsTheyWere)
{
    ParamsDlg dlg;
    // Cancel does no exchange, so the 9 stays in the control and m_level keeps its starting 1.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDCANCEL, [](CObject& d) { AsParams(d).SetDlgItemText(157, "9"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_level, 1);
}

TEST_F(DialogTest, AValueThatFailsKeepsTheDialogOpenWithTheFocusOnItsControl)
{
    ParamsDlg dlg;
    HWND focusAfterFailure = nullptr;
    HWND levelEdit = nullptr;
    HWND dialog = nullptr;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        dialog = AsParams(d).m_hWnd;
        // The text is no number, so the OK fails in the exchange and DoModal goes on to the second
        // answer.
        AsParams(d).SetDlgItemText(156, "abc");
    });
    // The second answer sees the dialog as the failure left it, then fixes it.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [&](CObject& d) {
        focusAfterFailure = ::GetFocus();
        levelEdit = ::GetDlgItem(AsParams(d).m_hWnd, 156);
        // Exponent notation counts as a number: 1e1 is 10.0. The length box is off, so OnOK makes
        // no further check.
        AsParams(d).SetDlgItemText(156, "1e1");
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(focusAfterFailure, levelEdit);
    EXPECT_DOUBLE_EQ(dlg.m_length, 10.0);

    std::vector<std::string> boxes;
    for (const ModalRecord& r : ModalHook::Shown())
        if (r.kind == ModalRecord::messageBox) {
            boxes.push_back(r.text);
            // The dialog, not the main window, gets the keyboard back
            // when the box closes.
            EXPECT_EQ(r.owner, dialog) << "the box belongs to the dialog";
        }
    EXPECT_EQ(boxes, std::vector<std::string>{"Please enter a number."});
}

TEST_F(DialogTest, WithoutAFurtherAnswerAFailingDialogIsCancelled)
{
    ParamsDlg dlg;
    // 101 reads as an integer but lies just over the limit of 100, so the range check fails; no
    // second answer is queued.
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
    dlg.m_lengthOn = 1;
    // 0 is a valid number and passes the exchange; OnOK then refuses it because the length box is
    // on and m_length <= 0.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [](CObject& d) { AsParams(d).SetDlgItemText(156, "0"); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    bool sawInvalidLength = false;
    for (const ModalRecord& r : ModalHook::Shown())
        sawInvalidLength = sawInvalidLength || (r.kind == ModalRecord::messageBox && r.text == "Invalid Lengh");
    EXPECT_TRUE(sawInvalidLength);
}

struct NumberCase {
    const char* name;
    const char* text;
    bool accepted;
    // Used only when accepted is true, and then it must lie in 1 to 100, since the range check
    // runs as well.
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
    EXPECT_EQ(dlg.m_level, c.accepted ? c.value : 1);
}

// gtest builds test names from the last argument, so the row names must be unique and made of
// letters, digits or underscores. 99999999999 is beyond a 32-bit int, whose largest value is
// 2147483647.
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

namespace {

constexpr UINT kKeysDialog = 4016;

void RegisterKeysTemplate()
{
    DialogTemplate t;
    t.id = kKeysDialog;
    t.caption = "Keys";
    t.cx = 200;
    t.cy = 100;
    // The order here is the tab order. The label takes no focus and 102 is disabled, so Tab goes
    // from 101 straight to 103.
    t.controls = {
        dlg::LText("&Name:", IDC_STATIC, 5, 5, 40, 8),
        dlg::EditText(101, 50, 5, 100, 12),
        dlg::EditText(102, 50, 20, 100, 12, WS_DISABLED),
        dlg::AutoCheckBox("Check", 103, 50, 35, 60, 10),
        dlg::EditText(104, 50, 50, 100, 30, ES_MULTILINE | ES_WANTRETURN),
        dlg::DefPushButton("OK", IDOK, 20, 80, 50, 14),
        dlg::PushButton("Cancel", IDCANCEL, 80, 80, 50, 14),
        dlg::PushButton("Apply", 105, 140, 80, 50, 14),
    };
    RegisterDialogTemplate(t);
}

// A modeless dialog that counts what reaches it.
class KeysDlg : public CDialog {
public:
    // Neither override calls the base, so OK and Cancel are counted and the dialog stays open for
    // the next key.
    void OnOK() override { ++m_ok; }
    void OnCancel() override { ++m_cancel; }
    void OnApply() { ++m_apply; }
    int m_ok = 0;
    int m_cancel = 0;
    int m_apply = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeysDlg, CDialog)
    ON_BN_CLICKED(105, OnApply)
END_MESSAGE_MAP()

class DialogKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterKeysTemplate();
        ASSERT_TRUE(m_dlg.Create(kKeysDialog));
    }
    // Sends the key straight to the control's widget; the caller gives the text as well, since a
    // key event carries code and character separately.
    void Key(UINT id, int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TypeKey(ControlWidget(::GetDlgItem(m_dlg.m_hWnd, static_cast<int>(id))), key, text, modifiers);
    }
    HWND Item(UINT id) const { return ::GetDlgItem(m_dlg.m_hWnd, static_cast<int>(id)); }

    KeysDlg m_dlg;
};

TEST_F(DialogKeyboardTest, TheFirstTabStopHasTheFocusWithItsTextSelected)
{
    EXPECT_EQ(::GetFocus(), Item(101));
    m_dlg.SetDlgItemText(101, "abc");
    m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(101));
    // EM_GETSEL packs the start in the low word and the end in the high word, so all of abc
    // selected is 0 and 3.
    DWORD selection = static_cast<DWORD>(::SendMessage(Item(101), EM_GETSEL));
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 3);
}

TEST_F(DialogKeyboardTest, TabVisitsTheEnabledTabStopsInOrderAndWrapsRound)
{
    std::vector<HWND> visited;
    // Six stops can take the focus, so the sixth Tab comes back to 101 where it began. Each key
    // goes to the control that has the focus at that moment.
    for (int i = 0; i < 6; ++i) {
        TypeKey(ControlWidget(::GetFocus()), Qt::Key_Tab, "\t");
        visited.push_back(::GetFocus());
    }
    std::vector<HWND> expected{Item(103), Item(104), Item(IDOK), Item(IDCANCEL), Item(105), Item(101)};
    EXPECT_EQ(visited, expected);
    // Backwards from the first stop the order wraps to the last, Apply.
    TypeKey(ControlWidget(::GetFocus()), Qt::Key_Backtab, QString(), Qt::ShiftModifier);
    EXPECT_EQ(::GetFocus(), Item(105));
    // The Tab made no text.
    CString text;
    m_dlg.GetDlgItemText(101, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(DialogKeyboardTest, EnterPressesTheDefaultButtonOrTheFocusedOneAndEscapeCancels)
{
    Key(101, Qt::Key_Return, "\r");
    EXPECT_EQ(m_dlg.m_ok, 1);
    m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(105));
    // With a push button focused Enter presses that button, so m_ok stays at 1 although OK is the
    // default.
    Key(105, Qt::Key_Return, "\r");
    EXPECT_EQ(m_dlg.m_apply, 1);
    EXPECT_EQ(m_dlg.m_ok, 1);
    // Changes the default button, so Enter in the edit now raises m_apply from 1 to 2.
    m_dlg.SetDefID(105);
    m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(101));
    Key(101, Qt::Key_Return, "\r");
    EXPECT_EQ(m_dlg.m_apply, 2);
    Key(101, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(m_dlg.m_cancel, 1);
}

TEST_F(DialogKeyboardTest, AMultiLineEditThatWantsEnterKeepsIt)
{
    m_dlg.GotoDlgCtrl(m_dlg.GetDlgItem(104));
    Key(104, Qt::Key_A, "a");
    // ES_WANTRETURN on 104 makes Enter a line break, stored as carriage return and line feed, and
    // the default button is not pressed.
    Key(104, Qt::Key_Return, "\r");
    Key(104, Qt::Key_B, "b");
    EXPECT_EQ(m_dlg.m_ok, 0);
    CString text;
    m_dlg.GetDlgItemText(104, text);
    EXPECT_STREQ(text.GetString(), "a\r\nb");
}

TEST_F(DialogKeyboardTest, TheCloseBoxIsCancelAndEndDialogHidesAModelessDialog)
{
    m_dlg.SendMessage(WM_CLOSE);
    EXPECT_EQ(m_dlg.m_cancel, 1);
    EXPECT_TRUE(::IsWindow(m_dlg.m_hWnd));
    m_dlg.ShowWindow(SW_SHOW);
    // For a modeless dialog EndDialog only hides; the window lives until DestroyWindow, after
    // which m_hWnd is null.
    m_dlg.EndDialog(IDCANCEL);
    EXPECT_FALSE(m_dlg.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(m_dlg.m_hWnd));
    m_dlg.DestroyWindow();
    EXPECT_EQ(m_dlg.m_hWnd, nullptr);
}

TEST(ModalDialogTest, TheOwnerIsDisabledWhileTheDialogRunsAndEnabledAgainAfter)
{
    ModalHook::Reset();
    RegisterParamsTemplate();
    NotifiedParent owner;
    ASSERT_TRUE(CreateTestWindow(owner, 200, 100));
    BOOL enabledDuring = TRUE;
    bool dialogTakesInput = false;
    HWND dialogOwner = nullptr;
    ParamsDlg dlg;
    dlg.m_pParentWnd = &owner;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDCANCEL, [&](CObject& d) {
        // Taken inside the answer, because the owner is enabled again by the time DoModal returns.
        enabledDuring = owner.IsWindowEnabled();
        dialogOwner = ::GetWindow(AsParams(d).m_hWnd, GW_OWNER);
        dialogTakesInput = ControlWidget(::GetDlgItem(AsParams(d).m_hWnd, 157))->isEnabled();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(enabledDuring);
    EXPECT_TRUE(dialogTakesInput);
    EXPECT_EQ(dialogOwner, owner.m_hWnd);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_TRUE(ModalHook::LastShown()->hasOwner);

    // An owner that was disabled before stays disabled.
    owner.EnableWindow(FALSE);
    // DoModal has to restore the state it found, not simply enable the owner.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDCANCEL);
    dlg.DoModal();
    EXPECT_FALSE(owner.IsWindowEnabled());
    ModalHook::Reset();
}

// A click on the pushed-button widget the user sees, as Qt delivers it.
void ClickWidget(QWidget* widget)
{
    // A click is a press and a release at the widget's centre. Both pass through Qt's event
    // delivery, so refused input shows, which a direct call to the button would miss.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Behind a modal dialog the owner's controls refuse input and are drawn as
// they are: enabled controls do not turn grey.
TEST(ModalDialogTest, TheOwnersControlsRefuseInputWithoutTurningGrey)
{
    ModalHook::Reset();
    RegisterParamsTemplate();
    NotifiedParent owner;
    ASSERT_TRUE(CreateTestWindow(owner, 200, 100));
    CButton button;
    ASSERT_TRUE(button.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &owner, 300));
    // Counts the BN_CLICKED commands from button 300 that the owner has recorded; each comparison
    // adds 0 or 1.
    auto clicks = [&] {
        int n = 0;
        for (const RecordedMessage& m : owner.Of(WM_COMMAND))
            n += LOWORD(m.wParam) == 300 && HIWORD(m.wParam) == BN_CLICKED;
        return n;
    };
    bool drawnEnabled = false;
    // -1 cannot come from counting, so it would show that the callback never ran.
    int clicksDuring = -1;
    ParamsDlg dlg;
    dlg.m_pParentWnd = &owner;
    ModalHook::QueueDialogAnswer(kParamsDialog, IDCANCEL, [&](CObject&) {
        drawnEnabled = ControlWidget(button.m_hWnd)->isEnabled();
        ClickWidget(ControlWidget(button.m_hWnd));
        clicksDuring = clicks();
    });
    dlg.DoModal();
    EXPECT_TRUE(drawnEnabled);
    EXPECT_EQ(clicksDuring, 0);
    ClickWidget(ControlWidget(button.m_hWnd));
    EXPECT_EQ(clicks(), 1) << "the owner takes input again once the dialog is gone";
    ModalHook::Reset();
}

TEST(ModalDialogTest, ADisabledButtonCannotBePressed)
{
    ModalHook::Reset();
    RegisterParamsTemplate();
    ParamsDlg dlg;
    // The callback disables OK before the scripted press, which then does nothing; with no further
    // answer the dialog cancels.
    ModalHook::QueueDialogAnswer(kParamsDialog, IDOK, [](CObject& d) { AsParams(d).GetDlgItem(IDOK)->EnableWindow(FALSE); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ModalHook::Reset();
}

// A target whose command state the dialog's controls follow.
class CommandState : public CCmdTarget {
public:
    void OnUpdateApply(CCmdUI* ui) { ui->Enable(m_applyEnabled); }
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    BOOL m_applyEnabled = FALSE;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandState, CCmdTarget)
    ON_UPDATE_COMMAND_UI(105, OnUpdateApply)
    ON_UPDATE_COMMAND_UI(103, OnUpdateCheck)
END_MESSAGE_MAP()

TEST(ModelessDialogTest, TheControlsFollowTheirCommandsState)
{
    RegisterKeysTemplate();
    KeysDlg dlg;
    ASSERT_TRUE(dlg.Create(kKeysDialog));
    CommandState state;
    // TRUE asks that buttons with no handler in the target be disabled, which is what greys
    // Cancel.
    dlg.UpdateDialogControls(&state, TRUE);
    EXPECT_FALSE(dlg.GetDlgItem(105)->IsWindowEnabled());
    EXPECT_EQ(dlg.IsDlgButtonChecked(103), BST_CHECKED);
    // A button whose command nobody handles goes grey; edits are left alone.
    EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(101)->IsWindowEnabled());
    // The button does not watch this flag; only the next update pass carries it over.
    state.m_applyEnabled = TRUE;
    dlg.UpdateDialogControls(&state, FALSE);
    EXPECT_TRUE(dlg.GetDlgItem(105)->IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST(ModelessDialogTest, DisablingTheOwnerLeavesTheDialogUsable)
{
    RegisterKeysTemplate();
    NotifiedParent owner;
    ASSERT_TRUE(CreateTestWindow(owner, 200, 100));
    KeysDlg dlg;
    ASSERT_TRUE(dlg.Create(kKeysDialog, &owner));
    owner.EnableWindow(FALSE);
    // The widget and the window state are asked separately, because either could take on the
    // owner's disabled state.
    EXPECT_TRUE(ControlWidget(::GetDlgItem(dlg.m_hWnd, 101))->isEnabled());
    EXPECT_TRUE(dlg.IsWindowEnabled());
    dlg.DestroyWindow();
}

TEST(ModelessDialogTest, AControlOfTheTemplateMadeDisabledLooksDisabledUntilEnabled)
{
    RegisterKeysTemplate();
    KeysDlg dlg;
    ASSERT_TRUE(dlg.Create(kKeysDialog));
    CWnd* disabled = dlg.GetDlgItem(102);
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->IsWindowEnabled());
    EXPECT_FALSE(ControlWidget(disabled->m_hWnd)->isEnabled());
    disabled->EnableWindow(TRUE);
    EXPECT_TRUE(ControlWidget(disabled->m_hWnd)->isEnabled());
    dlg.DestroyWindow();
}

TEST(ModelessDialogTest, PendingMessagesAreHandledWhileTheProgramComputes)
{
    RegisterKeysTemplate();
    KeysDlg dlg;
    ASSERT_TRUE(dlg.Create(kKeysDialog));
    // The user's Cancel waits in the queue until the computation looks.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(::GetDlgItem(dlg.m_hWnd, IDCANCEL)));
    EXPECT_EQ(dlg.m_cancel, 0);
    MSG msg;
    // Each waiting message is taken off the queue and handled once: by IsDialogMessage if it
    // belongs to the dialog, otherwise by translation and dispatch.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!dlg.IsDialogMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    EXPECT_EQ(dlg.m_cancel, 1);
}

} // namespace

namespace {

struct ItemIntCase {
    const char* name;
    const char* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
};

class DialogItemIntTest : public ::testing::TestWithParam<ItemIntCase> {};

TEST_P(DialogItemIntTest, ReadsOnlyANumberWithSpacesAroundIt)
{
    const ItemIntCase& c = GetParam();
    RegisterKeysTemplate();
    KeysDlg dlg;
    ASSERT_TRUE(dlg.Create(kKeysDialog));
    dlg.SetDlgItemText(101, c.text);
    // -1 is neither TRUE nor FALSE, so the call has to write the flag for the check to pass.
    BOOL translated = -1;
    EXPECT_EQ(dlg.GetDlgItemInt(101, &translated, c.isSigned), c.value);
    EXPECT_EQ(translated, c.translated);
    // The unsigned parameter carries the bits of -7; the TRUE has them written as a signed number.
    dlg.SetDlgItemInt(102, static_cast<UINT>(-7), TRUE);
    CString text;
    dlg.GetDlgItemText(102, text);
    EXPECT_STREQ(text.GetString(), "-7");
    dlg.DestroyWindow();
}

// The limits depend on the signedness: 2147483648 is one past the largest signed int, while
// 4294967295 is the largest unsigned value. -3 is refused when read as unsigned.
INSTANTIATE_TEST_SUITE_P(Rows, DialogItemIntTest,
                         ::testing::Values(ItemIntCase{"Plain", "42", TRUE, TRUE, 42},
                                           ItemIntCase{"Spaces", "  42  ", TRUE, TRUE, 42},
                                           ItemIntCase{"Negative", "-3", TRUE, TRUE, static_cast<UINT>(-3)},
                                           ItemIntCase{"NegativeUnsigned", "-3", FALSE, FALSE, 0},
                                           ItemIntCase{"TrailingText", "4x", TRUE, FALSE, 0},
                                           ItemIntCase{"Empty", "", TRUE, FALSE, 0},
                                           ItemIntCase{"TooLargeSigned", "2147483648", TRUE, FALSE, 0},
                                           ItemIntCase{"LargestUnsigned", "4294967295", FALSE, TRUE, 4294967295u}),
                         [](const ::testing::TestParamInfo<ItemIntCase>& info) { return info.param.name; });

TEST(DialogFocusTest, NextAndPreviousControlFollowTheTabOrder)
{
    RegisterKeysTemplate();
    KeysDlg dlg;
    ASSERT_TRUE(dlg.Create(kKeysDialog));
    HWND first = ::GetFocus();
    // 102 comes next in the template but is disabled, so the focus goes to 103.
    dlg.NextDlgCtrl();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, 103));
    dlg.PrevDlgCtrl();
    EXPECT_EQ(::GetFocus(), first);
    dlg.PrevDlgCtrl();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg.m_hWnd, 105));
    dlg.DestroyWindow();
}

} // namespace
