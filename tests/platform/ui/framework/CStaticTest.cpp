/*
 * Checks three kinds of static control in a dialog built from a registered template: texts, an
 * icon, and a rectangle taken over by a class that paints itself. The fixture registers the icon
 * and the template before creating the dialog, which looks them up by id. The tests compare what
 * the framework reports with the state of the Qt widget behind each control.
 */
#include "platform/ui/framework/CStatic.h"

#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

constexpr UINT kAboutDialog = 4100;

// XPM data whose header gives 3 columns, 2 rows, 2 colours and 1 character per pixel; the icon
// test expects exactly this size.
const char* const kIcon[] = {"3 2 2 1", "  c None", "x c #FF0000", "xx ", " xx"};

void RegisterAboutTemplate()
{
    RegisterIconResources({{4171, kIcon}});
    DialogTemplate t;
    t.id = kAboutDialog;
    t.caption = "About Tovrin";
    t.cx = 200;
    t.cy = 120;
    // One text has a mnemonic mark, the other a doubled mark that stands for a literal ampersand.
    // Only the second has SS_NOTIFY, which decides whether it takes the mouse.
    t.controls = {
        dlg::Icon(4171, 1017, 5, 5),
        dlg::LText("&Horz :", 1086, 5, 30, 60, 8),
        dlg::LText("&&Co", 1087, 5, 40, 60, 8, SS_NOTIFY),
        dlg::Control("", 32796, WC_STATIC, SS_BLACKRECT | WS_VISIBLE, 70, 5, 120, 100),
    };
    RegisterDialogTemplate(t);
}

// A static of the program's that draws itself, as the scrolling credits do.
class Credits : public CStatic {
public:
    void OnPaint()
    {
        // Constructing the paint DC also validates the window's update region, without which paint
        // messages would keep coming.
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, 0));
        ::FillRect(dc.GetSafeHdc(), &r, brush);
        ::DeleteObject(brush);
        ++m_paints;
    }
    int m_paints = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Credits, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class StaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterAboutTemplate();
        ASSERT_TRUE(m_dlg.Create(kAboutDialog));
    }
    CDialog m_dlg;
};

TEST_F(StaticTest, TextsLoseTheirMnemonicMarksAndOnlyANotifyingStaticTakesTheMouse)
{
    auto* horz = static_cast<QLabel*>(ControlWidget(::GetDlgItem(m_dlg.m_hWnd, 1086)));
    auto* co = static_cast<QLabel*>(ControlWidget(::GetDlgItem(m_dlg.m_hWnd, 1087)));
    EXPECT_EQ(horz->text(), "Horz :");
    EXPECT_EQ(co->text(), "&Co");
    CString text;
    m_dlg.GetDlgItemText(1086, text);
    // The mark is removed only from what the label displays; the window text keeps it.
    EXPECT_STREQ(text.GetString(), "&Horz :");
    EXPECT_TRUE(horz->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(co->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(StaticTest, AnIconStaticShowsItsResourceAndTakesItsSize)
{
    auto* icon = static_cast<CStatic*>(m_dlg.GetDlgItem(1017));
    EXPECT_EQ(icon->GetIcon(), ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(4171)));
    RECT r;
    icon->GetClientRect(&r);
    // The size comes from the 3 by 2 icon, not from the template, which gives only a position.
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 2);
}

TEST_F(StaticTest, AClassThatPaintsItselfShowsItsPaintingInPlaceOfTheWidget)
{
    Credits credits;
    ASSERT_TRUE(credits.SubclassDlgItem(32796, &m_dlg));
    EXPECT_EQ(m_dlg.GetDlgItem(32796), &credits);
    // isVisibleTo asks whether the widget would show if its parent did, so the answer does not
    // depend on the dialog being on screen.
    EXPECT_FALSE(ControlWidget(credits.m_hWnd)->isVisibleTo(ControlWidget(credits.m_hWnd)->parentWidget()));
    // Paints at once instead of waiting for the event loop, so the counter and the pixel can be
    // checked next.
    credits.UpdateWindow();
    EXPECT_GE(credits.m_paints, 1);
    EXPECT_EQ(SurfacePixel(credits.m_hWnd, 3, 3), RGB(0, 0, 0));
    // Destroying the dialog while credits is still in scope shows that a subclassed control's
    // object loses its handle with the window.
    m_dlg.DestroyWindow();
    EXPECT_EQ(credits.m_hWnd, nullptr);
}

} // namespace
