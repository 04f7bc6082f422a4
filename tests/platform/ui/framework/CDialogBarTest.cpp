/*
 * Creates a dialog bar from a template registered in code, floats it, toggles it, sends a button
 * command through it and lets idle processing set its buttons' state. The steps build on one
 * another: the template must exist before Create, docking is enabled on bar and frame before the
 * bar is floated, and each OnBarCheck call for the bar flips the visibility the previous one left.
 */
#include "platform/ui/framework/CDialogBar.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/BarsTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

namespace {

void RegisterQuickViewTemplate()
{
    RegisterDialogTemplate({990, "", 0, 0, 100, 120, WS_CHILD | WS_VISIBLE, "MS Sans Serif", 8,
                            {dlg::PushButton("+", 2010, 4, 4, 20, 14), dlg::PushButton("-", 2011, 28, 4, 20, 14),
                             dlg::LText("", 1017, 4, 22, 92, 94)}});
}

TEST_F(BarsAppTest, ADialogBarIsAsLargeAsItsTemplateFloatsAndSendsItsButtonsCommandsToTheFrame)
{
    RegisterQuickViewTemplate();
    Start();
    CDialogBar bar;
    EXPECT_FALSE(CDialogBar().Create(Main(), 991, 0, 104)) << "no such template";
    ASSERT_TRUE(bar.Create(Main(), 990, 0, 103));
    EXPECT_FALSE(bar.IsVisible()) << "style 0 makes it hidden";
    EXPECT_EQ(Main()->GetControlBar(103), &bar);
    ASSERT_NE(bar.GetDlgItem(2010), nullptr);
    ASSERT_NE(bar.GetDlgItem(1017), nullptr);
    CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(size, bar.m_sizeDefault);
    EXPECT_GT(size.cx, 100) << "dialog units become pixels";
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE).cx, 32767);

    bar.EnableDocking(0);
    Main()->EnableDocking(CBRS_ALIGN_ANY);
    Main()->FloatControlBar(&bar, CPoint(500, 300), CBRS_ALIGN_TOP);
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_TRUE(Main()->OnBarCheck(103));
    EXPECT_TRUE(bar.IsVisible());
    // The bar sits in a dock bar, whose parent is the floating frame, hence two steps up.
    EXPECT_TRUE(bar.GetParent()->GetParent()->IsWindowVisible()) << "its floating frame shows with it";

    // A button's click: its command along the frame's route.
    HWND plus = bar.GetDlgItem(2010)->m_hWnd;
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(2010, BN_CLICKED), reinterpret_cast<LPARAM>(plus));
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"main"});

    // Idle processing is what refreshes the buttons: 2010 has a command handler and stays enabled,
    // 2011 has none and goes grey.
    m_app.OnIdle(0);
    EXPECT_TRUE(bar.GetDlgItem(2010)->IsWindowEnabled());
    EXPECT_FALSE(bar.GetDlgItem(2011)->IsWindowEnabled()) << "a push button without a handler";
    EXPECT_TRUE(bar.GetDlgItem(1017)->IsWindowEnabled()) << "other controls are left alone";

    // The bar was visible, so the second call hides it. TRUE says only that a bar with the id was
    // found.
    EXPECT_TRUE(Main()->OnBarCheck(103));
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(Main()->OnBarCheck(4711)) << "no bar with the id: the command goes on";
}

} // namespace
