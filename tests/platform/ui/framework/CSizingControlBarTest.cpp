/*
 * Checks how a resizable bar docks, drags, saves its state and floats inside a real main frame.
 * The fixture creates the bar with one child window and docks it at the left, so each test starts
 * from a bar 235 pixels wide. The tests then send mouse events or profile values and compare
 * window rectangles, converted to the frame's client coordinates, with the sizes held in m_szVert
 * and m_szFloat. Those two sizes are independent: the first applies while the bar is docked, the
 * second while it floats.
 */
#include "platform/ui/framework/CSizingControlBar.h"

#include "platform/base/AppProfile.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "tests/platform/ui/BarsTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

namespace {

class SizingBarTest : public BarsAppTest {
protected:
    void SetUp() override
    {
        // The base set-up and Start come first, because the bar needs the main frame as its
        // parent.
        BarsAppTest::SetUp();
        Start();
        // 235 by 235 becomes both the docked and the floating size, and 32793 later forms part of
        // the bar's profile section name.
        ASSERT_TRUE(m_bar.Create("Search", Main(), CSize(235, 235), TRUE, 32793));
        m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        m_bar.SetSCBStyle(SCBS_SIZECHILD);
        ASSERT_TRUE(m_child.Create(nullptr, "content", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_bar, 1));
        m_bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        Main()->EnableDocking(CBRS_ALIGN_ANY);
        Main()->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
    }
    // Window rectangles come in screen coordinates; converting them to the frame's client area
    // makes the expected numbers independent of where the frame stands.
    CRect WindowIn(CWnd* wnd) const
    {
        CRect r;
        wnd->GetWindowRect(&r);
        Main()->ScreenToClient(&r);
        return r;
    }
    // Declared before m_child, so the child object is destroyed first, while its parent bar still
    // exists.
    CSizingControlBar m_bar;
    CWnd m_child;
};

TEST_F(SizingBarTest, DockedAtTheLeftItFillsTheEdgeAndItsChildFillsTheClientArea)
{
    CRect client;
    Main()->GetClientRect(&client);
    CRect bar = WindowIn(&m_bar);
    EXPECT_EQ(bar, CRect(0, 0, 235, client.bottom));
    CRect mdi = WindowIn(CWnd::FromHandle(Main()->m_hWndMDIClient));
    EXPECT_EQ(mdi.left, 235);

    CRect inside;
    m_bar.GetClientRect(&inside);
    int k = CSizingControlBar::kMargin;
    // The margin comes off both sides of each dimension, the sizing edge once off the width and
    // the gripper once off the height.
    EXPECT_EQ(inside.Size(), CSize(235 - 2 * k - CSizingControlBar::kEdge, client.bottom - 2 * k - CSizingControlBar::kGripper))
        << "the gripper and the sizing edge stand around the client area";
    CRect child;
    m_child.GetClientRect(&child);
    EXPECT_EQ(child.Size(), inside.Size());
    EXPECT_FALSE(m_bar.GripperRect().IsRectEmpty());
    EXPECT_EQ(m_bar.EdgeRect().left, 235 - CSizingControlBar::kEdge);

    Main()->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(WindowIn(&m_bar).right, client.right);
    EXPECT_EQ(m_bar.EdgeRect().left, 0) << "the edge faces the inside of the frame";
    EXPECT_TRUE(m_bar.IsVertDocked());
}

TEST_F(SizingBarTest, DraggingTheEdgeResizesTheBarAndTheCloseBoxHidesIt)
{
    int middle = WindowIn(&m_bar).Height() / 2;
    // Two pixels inside the right border of the 235 pixel wide bar, so the press lands on the
    // sizing edge.
    QPoint edge(235 - 2, middle);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseMove, edge + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    // The edge moved by 40, so 235 becomes 275, and the documents' area must start at the same
    // place.
    EXPECT_EQ(m_bar.m_szVert.cx, 275);
    EXPECT_EQ(WindowIn(&m_bar).Width(), 275);
    EXPECT_EQ(WindowIn(CWnd::FromHandle(Main()->m_hWndMDIClient)).left, 275);

    // Far past the frame's width it stops short of it.
    edge = QPoint(275 - 2, middle);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseMove, edge + QPoint(5000, 0), Qt::NoButton, Qt::LeftButton);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
    CRect client;
    Main()->GetClientRect(&client);
    EXPECT_LT(m_bar.m_szVert.cx, client.Width());

    CPoint close = m_bar.CloseBoxRect().CenterPoint();
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseButtonPress, QPoint(close.x, close.y), Qt::LeftButton, Qt::LeftButton);
    SendMouseAtWidget(m_bar.m_hWnd, QEvent::MouseButtonRelease, QPoint(close.x, close.y), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(m_bar.IsVisible());
}

TEST_F(SizingBarTest, SizesAreKeptInTheProfileAndOutlandishValuesAreBounded)
{
    m_bar.m_szVert = CSize(300, 280);
    m_bar.m_szFloat = CSize(150, 400);
    CSizingControlBar::GlobalSaveState(Main(), "DockBarState1");
    // The section joins the state name, "-SCBar-" and the bar's id, which keeps several bars apart
    // under one state name.
    EXPECT_EQ(AppProfile::GetInt("DockBarState1-SCBar-32793", "sizeVertCX", 0), 300u);

    // Overwritten so that the 300 by 280 expected below can only come from the profile.
    m_bar.m_szVert = CSize(100, 100);
    CSizingControlBar::GlobalLoadState(Main(), "DockBarState1");
    EXPECT_EQ(m_bar.m_szVert, CSize(300, 280));
    EXPECT_EQ(m_bar.m_szFloat, CSize(150, 400));

    AppProfile::WriteInt("DockBarState1-SCBar-32793", "sizeVertCX", -5);
    AppProfile::WriteInt("DockBarState1-SCBar-32793", "sizeFloatCY", 1 << 30);
    m_bar.LoadState("DockBarState1");
    // The stored -5 is raised to the bar's own minimum, while the stored 1 << 30 below is cut to
    // 4096.
    EXPECT_EQ(m_bar.m_szVert.cx, m_bar.m_szMinVert.cx);
    EXPECT_EQ(m_bar.m_szFloat.cy, 4096);
}

TEST_F(SizingBarTest, FloatingItTakesItsFloatingSizeWhichItsFrameResizes)
{
    Main()->FloatControlBar(&m_bar, CPoint(100, 100), CBRS_ALIGN_LEFT);
    ASSERT_TRUE(m_bar.IsFloating());
    CRect inside;
    m_bar.GetClientRect(&inside);
    EXPECT_EQ(inside.Size(), CSize(235, 235)) << "no gripper or edge while floating";
    // Two levels up, because the floating bar sits in a dock bar that the mini frame holds. The
    // cast is unchecked and relies on the IsFloating assertion above.
    auto* mini = static_cast<CMiniDockFrameWnd*>(m_bar.GetParent()->GetParent());
    CRect window;
    mini->GetClientRect(&window);
    QPoint corner(window.right - 2, window.bottom - 2);
    SendMouseAtWidget(mini->m_hWnd, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
    SendMouseAtWidget(mini->m_hWnd, QEvent::MouseMove, corner + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
    SendMouseAtWidget(mini->m_hWnd, QEvent::MouseButtonRelease, corner + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
    // The drag of 30 by 20 is added to 235 by 235, and the bar's client area takes the same size.
    EXPECT_EQ(m_bar.m_szFloat, CSize(265, 255));
    m_bar.GetClientRect(&inside);
    EXPECT_EQ(inside.Size(), CSize(265, 255));
}

} // namespace
