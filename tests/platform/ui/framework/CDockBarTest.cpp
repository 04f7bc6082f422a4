/*
 * Drives control bars through docking, hiding, floating, saving and dragging inside a running main
 * frame, and judges the outcome by where the windows end up. The fixture starts the application,
 * creates three bars of known size and docks them, so each test begins with two rows at the top
 * and one bar at the bottom. Expected rectangles are then plain sums of the bar sizes, in the main
 * frame's client coordinates. What the dock bars take from the frame is read off the MDI client
 * window, whose top and left edges move as bars come and go.
 */
#include "platform/ui/framework/CDockBar.h"

#include "platform/base/AppProfile.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/framework/DockTracker.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/BarsTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <ostream>

namespace {

// A bar of fixed sizes that counts its idle updates.
class TestBar : public CControlBar {
public:
    TestBar(CSize horz, CSize vert) : m_horz(horz), m_vert(vert) {}
    BOOL Create(CWnd* parent, LPCSTR title, UINT id)
    {
        // The style is set by hand because the call goes straight to CWnd::Create. CBRS_GRIPPER
        // gives the bar the grip that the drag test takes hold of.
        m_dwStyle = CBRS_TOP | CBRS_GRIPPER;
        return CWnd::Create(nullptr, title, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
    }
    // The stretch flag is ignored and the direction alone picks the size: m_a is 200 x 26 lying
    // and 26 x 120 standing.
    CSize CalcFixedLayout(BOOL, BOOL bHorz) override { return bHorz ? m_horz : m_vert; }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) override
    {
        ++m_updates;
        // Kept so that a test can tell which frame a floating bar is updated for.
        m_target = pTarget;
    }
    // Converting to the frame's client coordinates makes the result independent of where the frame
    // lies on the screen.
    CRect RectIn(CWnd* frame) const
    {
        CRect r;
        GetWindowRect(&r);
        frame->ScreenToClient(&r);
        return r;
    }
    CSize m_horz;
    CSize m_vert;
    int m_updates = 0;
    CFrameWnd* m_target = nullptr;
};

class DockingTest : public BarsAppTest {
protected:
    // The base set-up and Start() come first because Main() is the parent of the bars. Docking is
    // enabled on the bars and on the frame before a bar is docked.
    void SetUp() override
    {
        BarsAppTest::SetUp();
        Start();
        for (TestBar* bar : {&m_a, &m_b, &m_c}) {
            ASSERT_TRUE(bar->Create(Main(), "Bar", 0xE800));
            bar->EnableDocking(CBRS_ALIGN_ANY);
        }
        Main()->EnableDocking(CBRS_ALIGN_ANY);
        Main()->DockControlBar(&m_a);
        Main()->DockControlBar(&m_b);
        // At the bottom m_c stays out of the top rows, so these hold just m_a and m_b: 26 + 26 =
        // 52 pixels.
        Main()->DockControlBar(&m_c, AFX_IDW_DOCKBAR_BOTTOM);
    }
    // Docks a bar to the right of another one, as the main frame does.
    void DockBarNextTo(CControlBar* bar, CControlBar* neighbour)
    {
        // The neighbour's place is read from its window, so outstanding layout has to be done
        // first.
        Main()->RecalcLayout();
        CRect rect;
        neighbour->GetWindowRect(&rect);
        // With the neighbour at 0 to 200 the rectangle becomes 1 to 201: same row, just past the
        // neighbour's left edge. The bar therefore lands behind the neighbour but before a bar
        // that already starts at 200.
        rect.OffsetRect(1, 0);
        Main()->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &rect);
    }
    // The room the dock bars leave to the MDI client; its top equals the thickness of the visible
    // top rows.
    CRect ClientArea() const
    {
        CRect r;
        CWnd::FromHandle(Main()->m_hWndMDIClient)->GetWindowRect(&r);
        Main()->ScreenToClient(&r);
        return r;
    }
    // The cast holds only for the ids of dock bars, not for those of ordinary control bars.
    CDockBar* DockBar(UINT id) const { return static_cast<CDockBar*>(Main()->GetControlBar(id)); }

    // The first size is for lying, the second for standing. The sizes differ from bar to bar, so a
    // mix-up shows in the rectangles.
    TestBar m_a{CSize(200, 26), CSize(26, 120)};
    TestBar m_b{CSize(150, 26), CSize(26, 90)};
    TestBar m_c{CSize(100, 30), CSize(30, 60)};
};

TEST_F(DockingTest, BarsDockInRowsAndNextToEachOtherAndHiddenBarsTakeNoRoom)
{
    EXPECT_EQ(m_a.RectIn(Main()), CRect(0, 0, 200, 26));
    EXPECT_EQ(m_b.RectIn(Main()), CRect(0, 26, 150, 52)) << "each bar docked alone starts a row";
    EXPECT_EQ(ClientArea().top, 52);

    DockBarNextTo(&m_b, &m_a);
    EXPECT_EQ(m_b.RectIn(Main()), CRect(200, 0, 350, 26));
    EXPECT_EQ(ClientArea().top, 26);
    // The next one docked next to the first comes before the one already there.
    DockBarNextTo(&m_c, &m_a);
    EXPECT_EQ(m_c.RectIn(Main()), CRect(200, 0, 300, 30));
    // m_c is put in at 200 and is 100 wide, which pushes m_b from 200 to 300.
    EXPECT_EQ(m_b.RectIn(Main()).left, 300);
    EXPECT_EQ(ClientArea().top, 30) << "the row is as thick as its thickest bar";

    Main()->ShowControlBar(&m_c, FALSE, FALSE);
    EXPECT_EQ(ClientArea().top, 26);
    EXPECT_EQ(m_b.RectIn(Main()).left, 300) << "a bar stays where it lay when the one before it hides";
    Main()->ShowControlBar(&m_a, FALSE, FALSE);
    Main()->ShowControlBar(&m_b, FALSE, FALSE);
    EXPECT_EQ(ClientArea().top, 0);
    Main()->ShowControlBar(&m_c, TRUE, TRUE);
    EXPECT_EQ(ClientArea().top, 0) << "a delayed show lays the frame out at idle time";
    m_app.OnIdle(0);
    // Only m_c is visible in the row now, so its thickness of 30 counts alone.
    EXPECT_EQ(ClientArea().top, 30);
}

TEST_F(DockingTest, ASideDockBarStandsBarsUpAndAFloatingBarHasAFrameOfItsOwn)
{
    Main()->DockControlBar(&m_c, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_FALSE(m_c.IsHorz());
    // The left dock bar begins below the two top rows at 52, and the standing m_c is 30 x 60, so
    // it ends at 52 + 60 = 112.
    EXPECT_EQ(m_c.RectIn(Main()), CRect(0, 52, 30, 112));
    EXPECT_EQ(ClientArea().left, 30);

    Main()->FloatControlBar(&m_a, CPoint(300, 200));
    EXPECT_TRUE(m_a.IsFloating());
    // A floating bar sits in a dock bar of its own, and that one sits in the mini frame, hence two
    // steps up.
    CWnd* mini = m_a.GetParent()->GetParent();
    ASSERT_TRUE(mini && mini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_FALSE(mini->GetStyle() & WS_CHILD);
    CRect window;
    mini->GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(300, 200));
    // The frame wraps the lying size of 200 x 26 with a border on both sides and one caption
    // height on top.
    EXPECT_EQ(window.Size(), CSize(200 + 2 * CMiniDockFrameWnd::kBorder,
                                   26 + 2 * CMiniDockFrameWnd::kBorder + CMiniDockFrameWnd::kCaptionHeight));
    EXPECT_EQ(m_b.RectIn(Main()).top, 0) << "the row it left is gone";
    EXPECT_EQ(ClientArea().top, 26);

    m_app.OnIdle(0);
    EXPECT_GT(m_a.m_updates, 0) << "a floating bar is brought up to date too";
    // The target is the main frame although the bar's window lives in the mini frame.
    EXPECT_EQ(m_a.m_target, Main());

    Main()->ShowControlBar(&m_a, FALSE, FALSE);
    EXPECT_FALSE(mini->IsWindowVisible());
    Main()->ShowControlBar(&m_a, TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_a.IsVisible()) << "closing the floating frame hides the bar";

    // The handle is copied while the frame exists. Docking its only bar elsewhere makes the frame
    // go, and after that the mini pointer must not be used.
    HWND miniHandle = mini->m_hWnd;
    Main()->DockControlBar(&m_a, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(m_a.IsFloating());
    // Pending events run before the check, so the frame may go later than the docking call.
    ProcessEvents();
    EXPECT_FALSE(::IsWindow(miniHandle)) << "the empty floating frame went";
}

TEST_F(DockingTest, BarStatesAreSavedAndRestoredByBarIdAndBadValuesKeepBarsInReach)
{
    // SetUp created the three bars with one id, 0xE800, but states are matched by id. These become
    // 0xE821 and 0xE822, the values looked for in the profile below; m_a keeps 0xE800.
    m_b.SetDlgCtrlID(0xE801 + 0x20);
    m_c.SetDlgCtrlID(0xE802 + 0x20);
    DockBarNextTo(&m_b, &m_a);
    Main()->DockControlBar(&m_c, AFX_IDW_DOCKBAR_RIGHT);
    Main()->ShowControlBar(&m_a, FALSE, FALSE);
    Main()->SaveBarState("Test");
    EXPECT_EQ(AppProfile::GetInt("Test-Summary", "Bars", 0), 3u);

    // Each bar is moved away from its saved state, so that loading has something to put back.
    Main()->FloatControlBar(&m_b, CPoint(50, 60));
    Main()->DockControlBar(&m_c, AFX_IDW_DOCKBAR_TOP);
    Main()->ShowControlBar(&m_a, TRUE, FALSE);
    Main()->LoadBarState("Test");
    EXPECT_FALSE(m_a.IsVisible());
    EXPECT_FALSE(m_b.IsFloating());
    EXPECT_EQ(m_b.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_TOP));
    // m_b starts at 200 although m_a, the 200 wide bar before it, is hidden again.
    EXPECT_EQ(m_b.RectIn(Main()).left, 200) << "in its row at its place";
    EXPECT_EQ(m_c.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_RIGHT));

    // A float point off the screen and an unknown dock bar.
    Main()->FloatControlBar(&m_b, CPoint(50, 60));
    Main()->SaveBarState("Test");
    // The three sections are searched by BarID, so the test does not depend on the order in which
    // bars are saved.
    for (int i = 0; i < 3; ++i) {
        CString section;
        section.Format("Test-Bar%d", i);
        if (AppProfile::GetInt(section, "BarID", 0) == 0xE821) {
            AppProfile::WriteInt(section, "FloatX", -100000);
            AppProfile::WriteInt(section, "FloatY", 900000);
        }
        if (AppProfile::GetInt(section, "BarID", 0) == 0xE822) {
            AppProfile::WriteInt(section, "DockBarID", 4711);
            AppProfile::WriteInt(section, "Row", 99999);
        }
    }
    AppProfile::WriteInt("Test-Bar7", "BarID", 0x1234); // no such bar; not counted anyway
    Main()->LoadBarState("Test");
    EXPECT_TRUE(m_b.IsFloating());
    CRect window;
    m_b.GetParent()->GetParent()->GetWindowRect(&window);
    // The saved -100000 is pulled in to 0. The saved 900000 may end no lower than 20 pixels above
    // the screen's bottom, 1060 on a screen 1080 high, so the caption can still be reached.
    EXPECT_EQ(window.left, 0);
    EXPECT_LE(window.top, ::GetSystemMetrics(SM_CYSCREEN) - 20);
    EXPECT_EQ(m_c.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_RIGHT)) << "an unknown dock bar leaves the bar where it is";
}

TEST_F(DockingTest, DraggingTheGripperDocksAtAnotherEdgeOrFloatsAndCtrlOrEscapeSayOtherwise)
{
    // Takes the start in the bar's client coordinates and the goal in screen coordinates; the goal
    // is converted because the mouse events go to the bar's window. Modifiers count for the move
    // and the release, not for the press.
    auto drag = [&](TestBar& bar, POINT from, CPoint toScreen, Qt::KeyboardModifiers modifiers) {
        SendMouse(bar.m_hWnd, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(DockTracker::IsTracking(&bar));
        CPoint client = toScreen;
        bar.ScreenToClient(&client);
        SendMouse(bar.m_hWnd, QEvent::MouseMove, client, Qt::NoButton, Qt::LeftButton, modifiers);
        SendMouse(bar.m_hWnd, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton, modifiers);
        EXPECT_FALSE(DockTracker::IsTracking(&bar));
    };
    CRect gripper = m_b.GetGripperRect();
    ASSERT_FALSE(gripper.IsRectEmpty());
    CPoint grip = gripper.CenterPoint();

    // To the left edge of the frame's client area.
    CPoint left(4, 200);
    Main()->ClientToScreen(&left);
    drag(m_b, grip, left, Qt::NoModifier);
    EXPECT_EQ(m_b.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(m_b.IsHorz());
    EXPECT_EQ(ClientArea().left, 26);

    // The same drop with Ctrl floats it.
    grip = m_b.GetGripperRect().CenterPoint();
    CPoint middle(400, 300);
    Main()->ClientToScreen(&middle);
    drag(m_b, grip, middle, Qt::ControlModifier);
    EXPECT_TRUE(m_b.IsFloating());

    // A press and release without moving changes nothing; Escape cancels.
    grip = m_a.GetGripperRect().CenterPoint();
    CPoint same = grip;
    m_a.ClientToScreen(&same);
    drag(m_a, grip, same, Qt::NoModifier);
    EXPECT_EQ(m_a.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_TOP));
    SendMouse(m_a.m_hWnd, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    SendKey(m_a.m_hWnd, QEvent::KeyPress, Qt::Key_Escape);
    // Escape arrives both as a key event and as a window message, and tracking is checked after
    // the two.
    m_a.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(DockTracker::IsTracking(&m_a));
    EXPECT_EQ(m_a.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_TOP));
    SendMouse(m_a.m_hWnd, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);

    // A double click on the floating frame's caption docks the bar where it
    // was docked last.
    CWnd* mini = m_b.GetParent()->GetParent();
    // Just under the top border, so the point falls in the caption. The message carries it in
    // client coordinates.
    CPoint caption(20, CMiniDockFrameWnd::kBorder + 4);
    mini->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
    EXPECT_EQ(m_b.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_LEFT));
}

} // namespace
