/*
 * Checks dialog templates from three sides: the conversion of dialog units to pixels, the styles
 * the dlg builders give their controls, and a real dialog made from a registered template.
 * RegisterDialogTemplate puts a template where FindDialogTemplate and CDialog::Create look it up
 * by number or name, so registration has to come before creation. The tests here register under
 * different keys, since a second template under the same key takes the place of the first.
 */
#include "platform/ui/winapi/dialogtemplates.h"

#include "platform/ui/framework/CButton.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CStatic.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/windowapi.h"

#include <gtest/gtest.h>

namespace {

struct UnitCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits and underscores.
    const char* name;
    RECT units;
    // Width and height of the font's base unit: x values are scaled by cx / 4 and y values by cy /
    // 8.
    SIZE base;
    RECT pixels;
};

class DialogUnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DialogUnitTest, ConvertsWithTheFontsBaseUnits)
{
    const UnitCase& c = GetParam();
    // The first row gives left 15 * 6 / 4 = 22.5, so 23, and top 35 * 13 / 8 = 56.875, so 57. A
    // negative value rounds by its magnitude: -1 * 6 / 4 = -1.5 becomes -2.
    RECT r = DialogUnitsToPixels(c.units, c.base);
    EXPECT_EQ(r.left, c.pixels.left);
    EXPECT_EQ(r.top, c.pixels.top);
    EXPECT_EQ(r.right, c.pixels.right);
    EXPECT_EQ(r.bottom, c.pixels.bottom);
}

// MS Sans Serif 8 has base units of 6 by 13 on a 96-dpi display: a
// horizontal unit is 1.5 pixels, a vertical one 1.625, rounded to nearest.
INSTANTIATE_TEST_SUITE_P(
    Rows, DialogUnitTest,
    ::testing::Values(UnitCase{"ProgressBarOfTheProgressDialog", {15, 35, 169, 48}, {6, 13}, {23, 57, 254, 78}},
                      UnitCase{"OddUnitsRoundHalfUp", {1, 1, 3, 3}, {6, 13}, {2, 2, 5, 5}},
                      UnitCase{"LargerFont", {0, 0, 195, 98}, {8, 16}, {0, 0, 390, 196}},
                      UnitCase{"NegativeRoundsAwayFromZero", {-1, -1, 0, 0}, {6, 13}, {-2, -2, 0, 0}}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return info.param.name; });

TEST(DialogTemplateTest, TheBuildersGiveTheResourceCompilersStyles)
{
    EXPECT_EQ(dlg::DefPushButton("OK", IDOK, 0, 0, 50, 14).style,
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    EXPECT_EQ(dlg::LText("Name", IDC_STATIC, 0, 0, 50, 8).style, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT);
    EXPECT_EQ(dlg::EditText(1037, 0, 0, 50, 12, ES_AUTOHSCROLL).style,
              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);
    // CBS_DROPDOWNLIST is the number 3 in the two lowest bits and not a flag, so the mask compares
    // just the kind of combo box.
    EXPECT_EQ(dlg::ComboBox(1008, 0, 0, 50, 80, CBS_DROPDOWNLIST).style & 0x3, CBS_DROPDOWNLIST);
    // The button's type is a number too; BS_TYPEMASK cuts it out, and WS_GROUP shows that the
    // caller's extra style is merged in.
    EXPECT_EQ(dlg::AutoRadioButton("A", 1030, 0, 0, 50, 10, WS_GROUP).style & (WS_GROUP | BS_TYPEMASK),
              WS_GROUP | BS_AUTORADIOBUTTON);
    // The general builder adds WS_CHILD alone: neither WS_VISIBLE nor WS_TABSTOP is in the result
    // unless the caller passes it.
    DialogControl spin = dlg::Control("", 158, UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 126, 9, 11, 14);
    EXPECT_EQ(spin.style, WS_CHILD | UDS_SETBUDDYINT | UDS_ALIGNRIGHT);
    EXPECT_EQ(spin.className, "msctls_updown32");
}

TEST(DialogTemplateTest, TemplatesAreFoundByNumberAndNameAndALaterOneReplaces)
{
    DialogTemplate first;
    first.id = 4500;
    first.caption = "First";
    RegisterDialogTemplate(first);
    // The copy keeps id 4500, which makes the second registration a replacement.
    DialogTemplate second = first;
    second.caption = "Second";
    RegisterDialogTemplate(second);
    DialogTemplate named;
    named.name = "SearchForm";
    named.caption = "Named";
    RegisterDialogTemplate(named);

    ASSERT_NE(FindDialogTemplate(4500u), nullptr);
    EXPECT_EQ(FindDialogTemplate(4500u)->caption, "Second");
    // MAKEINTRESOURCE hides the number in a pointer that must not be read as text; the "#4500"
    // form below is real text that means the same number.
    EXPECT_EQ(FindDialogTemplate(MAKEINTRESOURCE(4500))->caption, "Second");
    EXPECT_EQ(FindDialogTemplate("#4500")->caption, "Second");
    // Registered as "SearchForm": the lookup by name ignores letter case.
    ASSERT_NE(FindDialogTemplate("searchform"), nullptr);
    EXPECT_EQ(FindDialogTemplate("searchform")->caption, "Named");
    EXPECT_EQ(FindDialogTemplate(4501u), nullptr);
}

// A dialog made from a template: its controls are objects of their own
// classes, placed in dialog units of the dialog's font.
class PointDataDlg : public CDialog {
public:
    // Has to be the id under which the test registers its template.
    PointDataDlg() : CDialog(4192) {}
};

TEST(DialogTemplateTest, AMadeDialogPlacesItsControlsInItsFontsUnits)
{
    DialogTemplate t;
    t.id = 4192;
    t.caption = "Input data for point";
    t.cx = 284;
    t.cy = 117;
    t.controls = {dlg::CText("Active Layer Name", 1039, 7, 7, 270, 12),
                  dlg::EditText(1037, 44, 19, 233, 12, ES_AUTOHSCROLL),
                  dlg::DefPushButton("OK", IDOK, 80, 96, 50, 14),
                  dlg::PushButton("Cancel", IDCANCEL, 161, 96, 50, 14)};
    RegisterDialogTemplate(t);

    PointDataDlg dlg;
    ASSERT_TRUE(dlg.Create(4192u));
    // The OK button's place as edges: 80 + 50 = 130 and 96 + 14 = 110, since the builders take a
    // width and height but a RECT holds right and bottom.
    RECT units{80, 96, 130, 110};
    RECT expected = units;
    // Going through the dialog's own mapping keeps the test independent of the font's actual size
    // on the machine.
    dlg.MapDialogRect(&expected);
    RECT ok;
    dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
    // GetWindowRect answers in screen coordinates, while the template places controls relative to
    // the client area.
    dlg.ScreenToClient(&ok);
    EXPECT_EQ(ok.left, expected.left);
    EXPECT_EQ(ok.top, expected.top);
    EXPECT_EQ(ok.right, expected.right);
    EXPECT_EQ(ok.bottom, expected.bottom);

    // The template's size is that of the client area; a caption or frame comes on top of it.
    SIZE size = TemplateSizeInPixels(t);
    RECT client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.right, size.cx);
    EXPECT_EQ(client.bottom, size.cy);

    // GetDlgItem has to return an object of the control's own class; a plain CWnd wrapper would
    // make these casts null.
    EXPECT_NE(dynamic_cast<CEdit*>(dlg.GetDlgItem(1037)), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(dlg.GetDlgItem(IDOK)), nullptr);
    EXPECT_NE(dynamic_cast<CStatic*>(dlg.GetDlgItem(1039)), nullptr);
    // GetDefID packs two answers: the default button's id in the low word and DC_HASDEFID in the
    // high word.
    EXPECT_EQ(LOWORD(dlg.GetDefID()), static_cast<WORD>(IDOK));
    EXPECT_EQ(HIWORD(dlg.GetDefID()), DC_HASDEFID);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption.GetString(), "Input data for point");
    dlg.DestroyWindow();
}

} // namespace
