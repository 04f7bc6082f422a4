/*
 * Drives the property dialogs of line, rectangle, arc and text objects. Each test builds an
 * object, queues an answer under the dialog's id and calls EditProperties; the queued callback
 * then reads and fills the controls of the open dialog, and IDOK or IDCANCEL closes it. The
 * object's fields are checked after that: OK stores what was typed and works out the extent again,
 * Cancel keeps the old values. A font picked from the text dialog is the exception, as it is
 * stored at once.
 */
#include "JxFixture.h"

#include "jx/CArcEditDlg.h"
#include "jx/CJXArcObj.h"
#include "jx/CJXObj.h"
#include "jx/CJXTextObj.h"
#include "jx/CObjectsDlg.h"
#include "jx/CStringPropDlg.h"
#include "jx/jx.h"
#include "jx/jxresources.h"
#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CFontDialog.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/commdlg.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <cstring>
#include <string>

namespace {

// Returns a std::string so that EXPECT_EQ compares characters with a literal, not pointers.
std::string Text(CDialog& dlg, UINT id)
{
    CString text;
    dlg.GetDlgItemText(static_cast<int>(id), text);
    return text.GetString();
}

// `id` must name a control of the dialog, since the pointer from GetDlgItem is used directly.
bool Visible(CDialog& dlg, UINT id) { return dlg.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE; }

const LOGPEN kPen{PS_SOLID, {3, 3}, RGB(255, 0, 0)};
const LOGBRUSH kBrush{BS_SOLID, 0x00FF00, 0};

}  // namespace

using ShapeDialogsTest = JxFixture;

TEST_F(ShapeDialogsTest, ObjectsShowsTheShapeAndHidesTheBrushOfALine)
{
    CJXObj line(JX_OBJ_LINE, RECT{10, 20, 300, 400}, &kPen, nullptr);
    ModalHook::QueueDialogAnswer(IDD_JX_OBJECTS, IDCANCEL, [](CObject& dialog) {
        auto& dlg = static_cast<CObjectsDlg&>(dialog);
        EXPECT_EQ(Text(dlg, IDC_JX_OBJ_LEFT), "10");
        EXPECT_EQ(Text(dlg, IDC_JX_OBJ_TOP), "20");
        EXPECT_EQ(Text(dlg, IDC_JX_OBJ_RIGHT), "300");
        EXPECT_EQ(Text(dlg, IDC_JX_OBJ_BOTTOM), "400");
        EXPECT_EQ(Text(dlg, IDC_JX_OBJ_PEN_WIDTH), "3");
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_JX_OBJ_PEN));
        EXPECT_EQ(dlg.m_penColour.GetColour(), RGB(255, 0, 0));
        // A line has no inside to fill, so the brush controls are hidden while the pen's stay.
        EXPECT_FALSE(Visible(dlg, IDC_JX_OBJ_BRUSH));
        EXPECT_FALSE(Visible(dlg, IDC_JX_OBJ_BRUSH_COLOR));
        EXPECT_TRUE(Visible(dlg, IDC_JX_OBJ_PEN_COLOR));
        // Changes that Cancel throws away.
        dlg.SetDlgItemText(IDC_JX_OBJ_LEFT, "99");
        dlg.m_penColour.SetColour(0x123456);
    });
    line.EditProperties();
    // Everything is as constructed, the extent included: 300 - 10 = 290 across and 400 - 20 = 380
    // down.
    EXPECT_EQ(line.m_rect, CRect(10, 20, 300, 400));
    EXPECT_EQ(line.m_logPen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(line.m_size, CSize(290, 380));
}

TEST_F(ShapeDialogsTest, ObjectsOKStoresBoxPenAndBrush)
{
    CJXObj rect(JX_OBJ_RECT, RECT{10, 20, 300, 400}, &kPen, &kBrush);
    ModalHook::QueueDialogAnswer(IDD_JX_OBJECTS, IDOK, [](CObject& dialog) {
        auto& dlg = static_cast<CObjectsDlg&>(dialog);
        EXPECT_TRUE(Visible(dlg, IDC_JX_OBJ_BRUSH));
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_JX_OBJ_BRUSH));
        EXPECT_EQ(dlg.m_brushColour.GetColour(), 0x00FF00u);
        // Only two sides are typed in, so top and right must come back unchanged from the controls
        // that were not touched.
        dlg.SetDlgItemText(IDC_JX_OBJ_LEFT, "50");
        dlg.SetDlgItemText(IDC_JX_OBJ_BOTTOM, "600");
        dlg.SetDlgItemText(IDC_JX_OBJ_PEN_WIDTH, "7");
        // The pen and brush are switched off and recoloured in the same visit: the check boxes
        // clear only m_bHasPen and m_bHasBrush, and the width and colours are stored all the same.
        dlg.CheckDlgButton(IDC_JX_OBJ_PEN, BST_UNCHECKED);
        dlg.CheckDlgButton(IDC_JX_OBJ_BRUSH, BST_UNCHECKED);
        dlg.m_penColour.SetColour(0x0000FF);
        dlg.m_brushColour.SetColour(0xABCDEF);
    });
    rect.EditProperties();
    EXPECT_EQ(rect.m_rect, CRect(50, 20, 300, 600));
    EXPECT_EQ(rect.m_logPen.lopnWidth.x, 7);
    // GDI uses only the x of a pen's width, but the one number in the dialog goes into both.
    EXPECT_EQ(rect.m_logPen.lopnWidth.y, 7);
    EXPECT_EQ(rect.m_logPen.lopnColor, 0x0000FFu);
    EXPECT_EQ(rect.m_logBrush.lbColor, 0xABCDEFu);
    EXPECT_FALSE(rect.m_bHasPen);
    EXPECT_FALSE(rect.m_bHasBrush);
    EXPECT_EQ(rect.m_ptPosition, CPoint(50, 20)) << "the extent follows the new box";
    // 300 - 50 = 250 across and 600 - 20 = 580 down.
    EXPECT_EQ(rect.m_size, CSize(250, 580));
}

TEST_F(ShapeDialogsTest, TheSpinsStepCoordinatesAndWidths)
{
    CJXObj rect(JX_OBJ_RECT, RECT{10, 20, 300, 400}, &kPen, &kBrush);
    ModalHook::QueueDialogAnswer(IDD_JX_OBJECTS, IDCANCEL, [](CObject& dialog) {
        auto& dlg = static_cast<CObjectsDlg&>(dialog);
        struct Row {
            UINT spin;
            int lower;
            UINT step;
        };
        // Coordinates step by 25 from 0. The pen width steps by 1 and stops at 1, so the spin
        // cannot bring it down to zero.
        for (const Row& r : {Row{IDC_JX_OBJ_LEFT_SPIN, 0, 25}, Row{IDC_JX_OBJ_BOTTOM_SPIN, 0, 25},
                             Row{IDC_JX_OBJ_PEN_WIDTH_SPIN, 1, 1}}) {
            auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(static_cast<int>(r.spin)));
            // No row expects -1, so a range that is never written fails the test.
            int lower = -1;
            int upper = -1;
            spin->GetRange32(lower, upper);
            EXPECT_EQ(lower, r.lower) << r.spin;
            EXPECT_EQ(upper, 32767) << r.spin;
            UDACCEL accel{};
            EXPECT_EQ(spin->GetAccel(1, &accel), 1u);
            EXPECT_EQ(accel.nSec, 1u);
            EXPECT_EQ(accel.nInc, r.step);
        }
        EXPECT_EQ(Text(dlg, IDC_JX_OBJ_LEFT), "10") << "the spins leave the values shown";
    });
    rect.EditProperties();
}

TEST_F(ShapeDialogsTest, ArcEditStoresBoxPointsAndPen)
{
    CJXArcObj arc(RECT{0, 0, 100, 100}, &kPen, POINT{0, 0}, POINT{75, 75});
    ModalHook::QueueDialogAnswer(IDD_JX_ARC_EDIT, IDOK, [](CObject& dialog) {
        auto& dlg = static_cast<CArcEditDlg&>(dialog);
        EXPECT_EQ(Text(dlg, IDC_JX_ARC_RIGHT), "100");
        EXPECT_EQ(Text(dlg, IDC_JX_ARC_END_X), "75");
        EXPECT_EQ(Text(dlg, IDC_JX_ARC_END_Y), "75");
        EXPECT_EQ(Text(dlg, IDC_JX_ARC_WIDTH), "3");
        EXPECT_EQ(dlg.m_penColour.GetColour(), RGB(255, 0, 0));
        dlg.SetDlgItemText(IDC_JX_ARC_TOP, "10");
        dlg.SetDlgItemText(IDC_JX_ARC_START_X, "100");
        dlg.SetDlgItemText(IDC_JX_ARC_START_Y, "50");
        dlg.SetDlgItemText(IDC_JX_ARC_END_X, "0");
        dlg.SetDlgItemText(IDC_JX_ARC_WIDTH, "2");
        dlg.m_penColour.SetColour(0x00FF00);
    });
    arc.EditProperties();
    // Left, right and bottom were not typed in and keep their values, as does the end point's y of
    // 75. The height becomes 100 - 10 = 90.
    EXPECT_EQ(arc.m_rect, CRect(0, 10, 100, 100));
    EXPECT_EQ(arc.m_ptStart, CPoint(100, 50));
    EXPECT_EQ(arc.m_ptEnd, CPoint(0, 75));
    EXPECT_EQ(arc.m_logPen.lopnWidth, CPoint(2, 2));
    EXPECT_EQ(arc.m_logPen.lopnColor, 0x00FF00u);
    EXPECT_EQ(arc.m_size, CSize(100, 90));

    // A second visit to the same object: Cancel must fall back to the 10 stored by the OK before
    // it, not to the 0 the arc was built with.
    ModalHook::QueueDialogAnswer(IDD_JX_ARC_EDIT, IDCANCEL,
                                 [](CObject& dialog) { static_cast<CDialog&>(dialog).SetDlgItemText(IDC_JX_ARC_TOP, "0"); });
    arc.EditProperties();
    EXPECT_EQ(arc.m_rect.top, 10);
}

TEST_F(ShapeDialogsTest, StringPropertiesStoresTheAnchorAndTheText)
{
    CJXTextObj text("Hello", 100, 200, nullptr, nullptr, 0);
    const CSize before = text.m_size;
    ModalHook::QueueDialogAnswer(IDD_JX_STRING_PROP, IDOK, [](CObject& dialog) {
        auto& dlg = static_cast<CStringPropDlg&>(dialog);
        EXPECT_EQ(Text(dlg, IDC_JX_STR_TEXT), "Hello");
        EXPECT_EQ(Text(dlg, IDC_JX_STR_POS_X), "100");
        EXPECT_EQ(Text(dlg, IDC_JX_STR_POS_Y), "200");
        dlg.SetDlgItemText(IDC_JX_STR_TEXT, "Hello\r\nworld");
        dlg.SetDlgItemText(IDC_JX_STR_POS_X, "300");
    });
    text.EditProperties();
    EXPECT_STREQ(text.m_strText.GetString(), "Hello\r\nworld");
    // With flags of 0 the box starts at the position given, so the typed x becomes its left side
    // and the y stays 200.
    EXPECT_EQ(text.m_rect.TopLeft(), CPoint(300, 200));
    EXPECT_GT(text.m_size.cy, before.cy) << "the extent is measured again: two lines";
}

TEST_F(ShapeDialogsTest, OpeningTheStringPropertiesNeverMovesTheText)
{
    // Right-aligned, bottom-anchored and centred texts grow their box away
    // from the anchor; measuring them again must start from the anchor.
    for (UINT flags : {0x804u, 0x810u, 0x820u, 0x814u}) {
        CJXTextObj text("Placed", 500, 300, nullptr, nullptr, flags);
        const CRect placed = text.m_rect;
        // The OK in the middle stores and measures the text with nothing edited; the Cancel after
        // it shows that the box stays put on a further visit.
        for (int answer : {IDCANCEL, IDOK, IDCANCEL}) {
            ModalHook::QueueDialogAnswer(IDD_JX_STRING_PROP, answer, [](CObject&) {});
            text.EditProperties();
            EXPECT_EQ(text.m_rect, placed) << std::hex << flags << " after " << answer;
        }
        // A position typed in moves the box's corner there.
        ModalHook::QueueDialogAnswer(IDD_JX_STRING_PROP, IDOK, [](CObject& dialog) {
            static_cast<CDialog&>(dialog).SetDlgItemText(IDC_JX_STR_POS_X, "1000");
        });
        text.EditProperties();
        // The position field holds the box's top left corner, not the anchor, for all four
        // alignments. A box whose left side was at 420 would move by 1000 - 420 = 580, with its
        // size and y unchanged.
        EXPECT_EQ(text.m_rect, placed + CPoint(1000 - placed.left, 0)) << std::hex << flags;
    }
}

TEST_F(ShapeDialogsTest, TheFontIsReplacedAtOnceEvenWhenTheDialogIsCancelled)
{
    // No font is passed in, yet the object has one of its own: the font dialog below opens on
    // Arial.
    CJXTextObj text("Hello", 100, 200, nullptr, nullptr, 0);
    const CSize before = text.m_size;
    ModalHook::QueueDialogAnswer(IDD_JX_STRING_PROP, IDCANCEL, [](CObject& dialog) {
        auto& dlg = static_cast<CStringPropDlg&>(dialog);
        // The answer for the inner dialog is queued before the click that opens it. SendMessage
        // returns only once the click is handled, so the font dialog has closed by the next line.
        ModalHook::QueueDialogAnswer(FONTDLGORD, IDOK, [](CObject& fonts) {
            auto& font = static_cast<CFontDialog&>(fonts);
            EXPECT_STREQ(font.m_lf.lfFaceName, "Arial") << "it opens on the object's font";
            font.m_lf.lfHeight = -40;
            font.m_lf.lfWeight = FW_BOLD;
            font.m_cf.rgbColors = RGB(0, 0, 255);
        });
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_JX_STR_FONT, BN_CLICKED));
        // An answer still pending would mean that the click opened no font dialog.
        EXPECT_EQ(ModalHook::PendingAnswers(), 0u);
        CFont* shown = dlg.GetDlgItem(IDC_JX_STR_TEXT)->GetFont();
        // A failed ASSERT leaves only this callback, so the checks after EditProperties still run.
        ASSERT_NE(shown, nullptr);
        LOGFONT lf{};
        shown->GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, -40) << "the text box shows the new font";
        dlg.SetDlgItemText(IDC_JX_STR_TEXT, "thrown away");
    });
    text.EditProperties();
    EXPECT_EQ(text.m_logFont.lfHeight, -40);
    EXPECT_EQ(text.m_logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(text.m_crText, RGB(0, 0, 255));
    // The typed text goes with the Cancel, while the font and colour above stay.
    EXPECT_STREQ(text.m_strText.GetString(), "Hello");
    EXPECT_GT(text.m_size.cy, before.cy) << "measured in the bigger font";
}
