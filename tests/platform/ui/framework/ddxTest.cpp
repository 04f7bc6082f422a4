/*
 * Runs the dialog data exchange functions through a real dialog whose DoDataExchange calls a
 * function set by each test. UpdateData(FALSE) carries variables to the controls and
 * UpdateData(TRUE) carries the controls back, with a refused value reported in a message box. The
 * exchange functions capture the test's locals by reference, so a test changes one side, calls
 * UpdateData and looks at the other side. The fixture must register the template before it creates
 * the dialog, and it reads the box's text from the record kept by ModalHook.
 */
#include "platform/ui/framework/ddx.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr UINT kExchangeDialog = 4169;

void RegisterExchangeTemplate()
{
    DialogTemplate t;
    t.id = kExchangeDialog;
    t.caption = "Map Print Option";
    t.cx = 150;
    t.cy = 100;
    // The order of the buttons matters: WS_GROUP on 1030 opens the radio group, 1031 joins it, and
    // WS_GROUP on 1032 closes it. Field 1025 has ES_NUMBER and is used for whole numbers, while
    // 1027 takes the decimals and other text.
    t.controls = {
        dlg::EditText(1025, 10, 10, 40, 12, ES_NUMBER),
        dlg::EditText(1027, 10, 25, 40, 12),
        dlg::AutoRadioButton("&All Map", 1030, 10, 40, 60, 10, WS_GROUP | WS_TABSTOP),
        dlg::AutoRadioButton("&In Screen", 1031, 10, 52, 60, 10),
        dlg::PushButton("Other", 1032, 80, 40, 40, 14, WS_GROUP),
        dlg::ComboBox(1008, 80, 10, 60, 80, CBS_DROPDOWNLIST),
        dlg::DefPushButton("&OK", IDOK, 10, 80, 40, 14),
        dlg::PushButton("Cancel", IDCANCEL, 60, 80, 40, 14),
    };
    RegisterDialogTemplate(t);
}

// A dialog whose exchange a test writes.
class ExchangeDlg : public CDialog {
public:
    ExchangeDlg() : CDialog(kExchangeDialog) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        // No function is set until a test assigns one, and calling an empty std::function throws,
        // so an exchange that runs earlier, such as during SetUp, must do nothing.
        if (m_exchange)
            m_exchange(pDX);
    }
    std::function<void(CDataExchange*)> m_exchange;
};

class DataExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset runs both before and after a test, so that LastBox does not answer with a box left
        // by another one.
        ModalHook::Reset();
        RegisterExchangeTemplate();
        ASSERT_TRUE(m_dlg.Create(kExchangeDialog));
    }
    void TearDown() override { ModalHook::Reset(); }
    std::string Text(UINT id)
    {
        CString text;
        m_dlg.GetDlgItemText(static_cast<int>(id), text);
        return text.GetString();
    }
    // Gives an empty string both when nothing was shown and when the last record is not a message
    // box, so an accepted value is expected to give "".
    std::string LastBox() const
    {
        const ModalRecord* r = ModalHook::LastShown();
        return r && r->kind == ModalRecord::messageBox ? r->text : std::string();
    }

    ExchangeDlg m_dlg;
};

TEST_F(DataExchangeTest, NumbersAreWrittenAsTheFrameworkWritesThem)
{
    double length = 2.5;
    double third = 1.0 / 3.0;
    float scale = 0.1f;
    // This is above 2147483647, the largest signed 32-bit value, so a signed conversion would show
    // a negative number.
    UINT count = 4000000000u;
    m_dlg.m_exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, 1025, count);
        DDX_Text(pDX, 1027, length);
    };
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(Text(1025), "4000000000");
    EXPECT_EQ(Text(1027), "2.5");
    m_dlg.m_exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 1027, third); };
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(Text(1027), "0.333333333333333");
    // A float needs fewer digits than a double: with the 15 digits used for a third, 0.1f would
    // read 0.100000001490116.
    m_dlg.m_exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, 1027, scale); };
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(Text(1027), "0.1");
}

// One row of the table. The start of the name also chooses the type that is read, so it is more
// than a label.
struct ReadCase {
    const char* name;
    const char* text;
    bool accepted;
    const char* message; // the box shown when refused
};

class ReadNumberTest : public DataExchangeTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadNumberTest, ReadsAWholeNumberOrTellsTheUser)
{
    const ReadCase& c = GetParam();
    std::string kind = c.name;
    m_dlg.SetDlgItemText(1027, c.text);
    double real = -1;
    UINT unsignedValue = 7;
    BYTE byte = 7;
    m_dlg.m_exchange = [&](CDataExchange* pDX) {
        // rfind with position 0 can only match at the start, which makes it a prefix test.
        // "UnsignedLarge" is read as a UINT, while "ByteLargest", like a name with no known
        // prefix, falls through to BYTE.
        if (kind.rfind("Real", 0) == 0)
            DDX_Text(pDX, 1027, real);
        else if (kind.rfind("Unsigned", 0) == 0)
            DDX_Text(pDX, 1027, unsignedValue);
        else
            DDX_Text(pDX, 1027, byte);
    };
    EXPECT_EQ(m_dlg.UpdateData(TRUE), c.accepted ? TRUE : FALSE);
    EXPECT_EQ(LastBox(), c.accepted ? std::string() : std::string(c.message));
    if (!c.accepted) {
        // After a refusal the focus must be on the field at fault, ready for the user to correct
        // it.
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(m_dlg.m_hWnd, 1027));
    }
}

// The rows sit on the limits of each type: 4294967295 is the largest UINT, 255 the largest BYTE
// and 256 one too many. "inf" is refused although strtod would take it. The names become test
// names through the last argument, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadNumberTest,
    ::testing::Values(ReadCase{"RealPlain", "12.75", true, ""},
                      ReadCase{"RealExponent", "1e-3", true, ""},
                      ReadCase{"RealComma", "1,5", false, "Please enter a number."},
                      ReadCase{"RealEmpty", "  ", false, "Please enter a number."},
                      ReadCase{"RealInfinity", "inf", false, "Please enter a number."},
                      ReadCase{"UnsignedNegative", "-1", false, "Please enter a positive integer."},
                      ReadCase{"UnsignedLarge", "4294967295", true, ""},
                      ReadCase{"ByteTooLarge", "256", false, "Please enter an integer between 0 and 255."},
                      ReadCase{"ByteLargest", "255", true, ""}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(DataExchangeTest, RangeChecksRunOnlyWhenReadingAndTellTheLimits)
{
    int pages = 0;
    double factor = 0;
    m_dlg.m_exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, 1025, pages);
        DDV_MinMaxInt(pDX, pages, 1, 100);
        DDX_Text(pDX, 1027, factor);
        DDV_MinMaxDouble(pDX, factor, 0.5, 2.5);
    };
    // Both variables are 0 and so outside their ranges, yet writing succeeds because the limits
    // are not applied in this direction.
    EXPECT_TRUE(m_dlg.UpdateData(FALSE));
    m_dlg.SetDlgItemText(1025, "0");
    EXPECT_FALSE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(LastBox(), "Please enter an integer between 1 and 100.");
    m_dlg.SetDlgItemText(1025, "100");
    m_dlg.SetDlgItemText(1027, "3");
    EXPECT_FALSE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(LastBox(), "Please enter a number between 0.5 and 2.5.");
    // The first pair had already stored 100 when the second refused "3", so a failed read can
    // leave earlier variables changed.
    EXPECT_EQ(pages, 100);
}

TEST_F(DataExchangeTest, MaxCharsLimitsTypingWhenWritingAndChecksWhenReading)
{
    CString name = "abc";
    m_dlg.m_exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, 1027, name);
        DDV_MaxChars(pDX, name, 5);
    };
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(static_cast<CEdit*>(m_dlg.GetDlgItem(1027))->GetLimitText(), 5u);
    // The limit set on the edit control holds for typing, not for text set by the program. All
    // seven characters get in, and the check on reading has to refuse them.
    m_dlg.SetDlgItemText(1027, "abcdefg");
    EXPECT_FALSE(m_dlg.UpdateData(TRUE));
    EXPECT_EQ(LastBox(), "Please enter no more than 5 characters.");
}

TEST_F(DataExchangeTest, ARadioGroupIsTheIndexOfItsCheckedButton)
{
    // Index 1 means the second button of the group that starts at 1030, which is 1031.
    int mode = 1;
    m_dlg.m_exchange = [&](CDataExchange* pDX) { DDX_Radio(pDX, 1030, mode); };
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(1031), BST_CHECKED);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(1030), BST_UNCHECKED);
    ::SendMessage(::GetDlgItem(m_dlg.m_hWnd, 1030), BM_CLICK);
    m_dlg.UpdateData(TRUE);
    EXPECT_EQ(mode, 0);
    // With 1030 cleared and 1031 already cleared by the click, no button is checked, and the index
    // becomes -1.
    m_dlg.CheckDlgButton(1030, BST_UNCHECKED);
    m_dlg.UpdateData(TRUE);
    EXPECT_EQ(mode, -1);
}

TEST_F(DataExchangeTest, ComboSelectionsAndTextsAndTheControlMember)
{
    CComboBox units;
    int index = 3;
    CString text;
    m_dlg.m_exchange = [&](CDataExchange* pDX) {
        DDX_Control(pDX, 1008, units);
        DDX_CBIndex(pDX, 1008, index);
    };
    // This pointer is good only until the first UpdateData, where DDX_Control puts units in place
    // of the object. The strings added through it stay, as they belong to the control, so index 3
    // finds "Kilometres".
    auto* combo = static_cast<CComboBox*>(m_dlg.GetDlgItem(1008));
    for (const char* unit : {"Millimetres", "Centimetres", "Metres", "Kilometres"})
        combo->AddString(unit);
    m_dlg.UpdateData(FALSE);
    // The member took the control over; the window layer's object is gone.
    EXPECT_EQ(m_dlg.GetDlgItem(1008), &units);
    EXPECT_EQ(units.GetCurSel(), 3);
    m_dlg.m_exchange = [&](CDataExchange* pDX) { DDX_CBString(pDX, 1008, text); };
    m_dlg.UpdateData(TRUE);
    EXPECT_STREQ(text.GetString(), "Kilometres");
    // "cent" selects "Centimetres" at index 1, so the match goes by the beginning of the item and
    // ignores case.
    text = "cent";
    m_dlg.UpdateData(FALSE);
    EXPECT_EQ(units.GetCurSel(), 1);
    // units is a local and would be destroyed before the fixture's m_dlg, so the dialog is ended
    // here while units still exists, and its handle must then be null.
    m_dlg.DestroyWindow();
    EXPECT_EQ(units.m_hWnd, nullptr);
}

} // namespace
