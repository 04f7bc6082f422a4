#include "platform/ui/framework/CMDIFrameWnd.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/qt/MdiClientWindow.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/winapi/mdiclient.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/MdiTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <algorithm>

namespace {

bool Logged(const std::string& entry)
{
    return std::find(g_mdiLog.begin(), g_mdiLog.end(), entry) != g_mdiLog.end();
}

TEST_F(MdiAppTest, OpeningAMapMakesItsWindowWithTheViewSizedForTheFirstUpdate)
{
    MdiTestDoc* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    MdiTestView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    auto* child = static_cast<CMDIChildWnd*>(view->GetParentFrame());
    EXPECT_EQ(Main()->MDIGetActive(), child);
    EXPECT_TRUE(child->IsWindowVisible());
    EXPECT_TRUE(child->IsZoomed());
    EXPECT_EQ(child->GetActiveView(), view);
    EXPECT_EQ(::GetFocus(), view->m_hWnd) << "the active view has the keyboard";

    CRect area;
    CWnd::FromHandle(Main()->m_hWndMDIClient)->GetClientRect(&area);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(view->m_initialClient, client.Size()) << "the first update saw the final size";
    EXPECT_GT(client.Width(), area.Width() / 2);

    CString title;
    child->GetWindowText(title);
    EXPECT_STREQ(title, "Hue.QLM");
    Main()->GetWindowText(title);
    EXPECT_STREQ(title, "Tovrin - [Hue.QLM]") << "the maximised map shares the main caption";
    child->MDIRestore();
    Main()->GetWindowText(title);
    EXPECT_STREQ(title, "Hue.QLM - Tovrin");
    child->MDIMaximize();
    EXPECT_EQ(m_app.OpenDocumentFile(doc->GetPathName()), doc) << "an open map is shown again, not reopened";
    EXPECT_EQ(ChildCount(), 1);
}

TEST_F(MdiAppTest, AMapOpenedBeforeTheMainWindowShowsFollowsItsSize)
{
    // The command line opens a map before start-up shows the main window.
    Main()->ShowWindow(SW_HIDE);
    MdiTestDoc* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    MdiTestView* view = ViewOf(doc);
    Main()->MoveWindow(0, 0, 800, 600);
    Main()->ShowWindow(SW_SHOW);
    ProcessEvents();

    CRect area;
    CWnd::FromHandle(Main()->m_hWndMDIClient)->GetClientRect(&area);
    CRect client;
    view->GetClientRect(&client);
    CRect frameClient;
    view->GetParentFrame()->GetClientRect(&frameClient);
    EXPECT_TRUE(view->GetParentFrame()->IsZoomed());
    // The maximised map window fills the client area but for the Qt
    // sub-window's own caption and edges; its view fills the window.
    EXPECT_GT(frameClient.Width(), area.Width() - 20);
    EXPECT_GT(frameClient.Height(), area.Height() - 40);
    EXPECT_EQ(client.Size(), CSize(frameClient.Width() - 4, frameClient.Height() - 4))
        << "inside the view's sunken edge";
}

// The keyboard given to the main window (a click on a map activates it)
// goes on to the active view, in the window layer and in Qt alike, so that
// keys reach the view.
TEST_F(MdiAppTest, TheKeyboardGivenToTheFrameGoesOnToTheActiveView)
{
    MdiTestDoc* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    HWND view = ViewOf(doc)->m_hWnd;
    QWidget* viewWidget = LookupWindow(view)->m_widget;
    Main()->SetFocus();
    EXPECT_EQ(::GetFocus(), view);
    EXPECT_EQ(viewWidget->window()->focusWidget(), viewWidget) << "the widget Qt gives the main window's keys to";
}

// The active child frame's own route, which ends with the application, comes
// before the main frame's handlers; a child frame may take a command before
// its view.
TEST_F(MdiAppTest, CommandsGoToTheViewDocumentChildFrameApplicationAndMainFrameInTurn)
{
    ASSERT_NE(Open("Hue.QLM"), nullptr);
    g_mdiLog.clear();
    for (UINT id : {1001u, 1002u, 1003u, 1004u, 1005u, 1006u, 1007u, 1008u, 1009u})
        Main()->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(g_mdiLog, (std::vector<std::string>{"view Hue.QLM", "doc Hue.QLM", "child", "main", "app", "app",
                                                  "child before its view"}))
        << "1006 has no handler and 1007 is disabled by the document's update handler";

    // A command sent to the child frame directly takes the same route.
    g_mdiLog.clear();
    Main()->MDIGetActive()->SendMessage(WM_COMMAND, 1005, 0);
    EXPECT_EQ(g_mdiLog, (std::vector<std::string>{"app"}));
}

// A stand-in for a toolbar button: at idle time it asks the frame's route
// whether its command is checked.
class IdleProbe : public CWnd {
public:
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        struct Button : CCmdUI {
            void SetCheck(int nCheck) override { checked = nCheck; }
            int checked = -1;
        } button;
        button.m_nID = 1010;
        button.DoUpdate(GetTopLevelFrame(), TRUE);
        m_checked = button.checked;
        return 0;
    }
    int m_checked = -1;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(IdleProbe, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
END_MESSAGE_MAP()

TEST_F(MdiAppTest, IdleTimeUpdatesReachTheActiveViewsHandlers)
{
    IdleProbe probe;
    ASSERT_TRUE(probe.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), Main(), 0xE803));
    m_app.OnIdle(0);
    EXPECT_EQ(probe.m_checked, -1) << "no map open: nobody checks it";
    ASSERT_NE(Open("Hue.QLM"), nullptr);
    m_app.OnIdle(0);
    EXPECT_EQ(probe.m_checked, 1);
    EXPECT_TRUE(Logged("update view Hue.QLM"));
    EXPECT_FALSE(m_app.OnIdle(1)) << "idle work is done after the first round";
    probe.DestroyWindow();
}

TEST_F(MdiAppTest, ActivationMovesBetweenMapWindowsAndFallsBackWhenOneCloses)
{
    MdiTestDoc* hue = Open("Hue.QLM");
    MdiTestDoc* hanoi = Open("Hanoi.QLM");
    ASSERT_TRUE(hue && hanoi);
    CFrameWnd* hueFrame = ViewOf(hue)->GetParentFrame();
    CFrameWnd* hanoiFrame = ViewOf(hanoi)->GetParentFrame();
    EXPECT_EQ(Main()->MDIGetActive(), hanoiFrame);
    EXPECT_TRUE(Logged("deactivate Hue.QLM"));

    g_mdiLog.clear();
    Main()->MDIActivate(hueFrame);
    EXPECT_EQ(g_mdiLog, (std::vector<std::string>{"deactivate Hanoi.QLM", "activate Hue.QLM"}));
    EXPECT_EQ(::GetFocus(), ViewOf(hue)->m_hWnd);

    // Closing the active window: the other one becomes active before it goes.
    g_mdiLog.clear();
    hueFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(Main()->MDIGetActive(), hanoiFrame);
    ASSERT_GE(g_mdiLog.size(), 3u);
    EXPECT_EQ(g_mdiLog[0], "deactivate Hue.QLM");
    EXPECT_EQ(g_mdiLog[1], "activate Hanoi.QLM");
    EXPECT_TRUE(Logged("delete doc Hue.QLM"));
    EXPECT_EQ(ChildCount(), 1);
    EXPECT_TRUE(ModalHook::Shown().empty()) << "an unmodified map closes without a question";
}

TEST_F(MdiAppTest, NextActivatesTheWindowThatWaitedLongest)
{
    MdiTestDoc* hue = Open("Hue.QLM");
    MdiTestDoc* hanoi = Open("Hanoi.QLM");
    MdiTestDoc* saigon = Open("Saigon.QLM");
    ASSERT_TRUE(hue && hanoi && saigon);
    ASSERT_EQ(Main()->MDIGetActive(), ViewOf(saigon)->GetParentFrame());
    Main()->MDINext();
    EXPECT_EQ(Main()->MDIGetActive(), ViewOf(hue)->GetParentFrame());
    Main()->MDINext();
    EXPECT_EQ(Main()->MDIGetActive(), ViewOf(hanoi)->GetParentFrame());
}

// The entries of a popup after its owner brought it up to date, a check
// mark written as "*" in front.
std::vector<std::string> OpenedEntries(CWnd* owner, HMENU popup)
{
    owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    std::vector<std::string> entries;
    for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
        char text[64] = {};
        ::GetMenuString(popup, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const bool checked = ::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED;
        entries.push_back(::GetMenuItemID(popup, i) == 0 ? "-" : (checked ? "*" : "") + std::string(text));
    }
    return entries;
}

// The Window menu lists the map windows in the order they were opened, the
// active one checked; choosing one activates it, and Ctrl+F6 and
// Ctrl+Shift+F6 go to the next and back to the previous one.
TEST_F(MdiAppTest, TheWindowMenuListsTheWindowsAndCtrlF6GoesThroughThem)
{
    HMENU window = ::CreatePopupMenu();
    ::AppendMenu(window, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
    HMENU bar = ::CreateMenu();
    ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
    ::DestroyMenu(m_app.m_pTemplate->m_hMenuShared);
    m_app.m_pTemplate->m_hMenuShared = bar;
    EXPECT_EQ(CMDIFrameWnd::GetWindowMenuPopup(bar), window);

    MdiTestDoc* hue = Open("Hue.QLM");
    MdiTestDoc* hanoi = Open("Hanoi.QLM");
    MdiTestDoc* saigon = Open("Saigon.QLM");
    ASSERT_TRUE(hue && hanoi && saigon);
    using Entries = std::vector<std::string>;
    EXPECT_EQ(OpenedEntries(Main(), window), (Entries{"&Cascade", "-", "&1 Hue.QLM", "&2 Hanoi.QLM", "*&3 Saigon.QLM"}));

    Main()->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    EXPECT_EQ(Main()->MDIGetActive(), ViewOf(hue)->GetParentFrame());
    EXPECT_EQ(OpenedEntries(Main(), window), (Entries{"&Cascade", "-", "*&1 Hue.QLM", "&2 Hanoi.QLM", "&3 Saigon.QLM"}));

    auto pressCtrlF6 = [&](Qt::KeyboardModifiers modifiers) {
        SendKey(::GetFocus(), QEvent::KeyPress, Qt::Key_F6, modifiers);
        SendKey(::GetFocus(), QEvent::KeyRelease, Qt::Key_F6, modifiers);
        return Main()->MDIGetActive();
    };
    CWnd* first = pressCtrlF6(Qt::ControlModifier);
    CWnd* second = pressCtrlF6(Qt::ControlModifier);
    EXPECT_NE(first, ViewOf(hue)->GetParentFrame());
    EXPECT_NE(second, first);
    EXPECT_NE(second, ViewOf(hue)->GetParentFrame()) << "each window in turn";
    EXPECT_EQ(pressCtrlF6(Qt::ControlModifier | Qt::ShiftModifier), first);
    EXPECT_EQ(pressCtrlF6(Qt::ControlModifier | Qt::ShiftModifier), ViewOf(hue)->GetParentFrame());

    // A window that goes leaves the list numbered without a gap.
    ViewOf(hanoi)->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(OpenedEntries(Main(), window), (Entries{"&Cascade", "-", "*&1 Hue.QLM", "&2 Saigon.QLM"}));
}

// The Window menu's commands lay the windows out side by side or one over
// the other, in the MDI client.
TEST_F(MdiAppTest, TheWindowMenuArrangesTheMapWindows)
{
    MdiTestDoc* hue = Open("Hue.QLM");
    MdiTestDoc* hanoi = Open("Hanoi.QLM");
    ASSERT_TRUE(hue && hanoi);
    CWnd* hueFrame = ViewOf(hue)->GetParentFrame();
    CWnd* hanoiFrame = ViewOf(hanoi)->GetParentFrame();
    CRect client;
    CWnd::FromHandle(Main()->m_hWndMDIClient)->GetWindowRect(&client);

    Main()->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
    CRect first, second, overlap;
    hueFrame->GetWindowRect(&first);
    hanoiFrame->GetWindowRect(&second);
    EXPECT_FALSE(overlap.IntersectRect(&first, &second)) << "tiled windows lie side by side";
    CRect both;
    both.UnionRect(&first, &second);
    EXPECT_EQ(both, client) << "and fill the client";

    Main()->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    hueFrame->GetWindowRect(&first);
    hanoiFrame->GetWindowRect(&second);
    EXPECT_TRUE(overlap.IntersectRect(&first, &second)) << "cascaded windows lie one over the other";
    EXPECT_NE(first.TopLeft(), second.TopLeft());

    // A maximised window is restored by the cascade, to a size to work in.
    Main()->MDIMaximize(hanoiFrame);
    ASSERT_TRUE(hanoiFrame->IsZoomed());
    Main()->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    EXPECT_FALSE(hanoiFrame->IsZoomed());
    for (CWnd* frame : {hueFrame, hanoiFrame}) {
        CRect place;
        frame->GetWindowRect(&place);
        EXPECT_GE(place.Width(), client.Width() / 2);
        EXPECT_GE(place.Height(), client.Height() / 2);
        EXPECT_TRUE(CRect().IntersectRect(&place, &client) && place.right <= client.right &&
                    place.bottom <= client.bottom)
            << "inside the client";
    }
    EXPECT_EQ(Main()->MDIGetActive(), hanoiFrame) << "the active window stays in front";
}

TEST_F(MdiAppTest, DocumentChangesReachEveryViewButTheSender)
{
    MdiTestDoc* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    MdiTestView* view = ViewOf(doc);
    view->UpdateWindow();
    RECT invalid;
    ASSERT_FALSE(view->GetUpdateRect(&invalid));
    doc->UpdateAllViews(view);
    EXPECT_FALSE(view->GetUpdateRect(&invalid)) << "the sender knows already";
    doc->UpdateAllViews(nullptr);
    EXPECT_TRUE(view->GetUpdateRect(&invalid)) << "the view is invalidated for a new paint";
}

TEST_F(MdiAppTest, AMapThatFailsToOpenOrToStartLeavesNoWindowBehind)
{
    MdiTestDoc::s_refuseOpen = true;
    EXPECT_EQ(Open("Broken.QLM"), nullptr);
    EXPECT_EQ(ChildCount(), 0);
    EXPECT_TRUE(Logged("delete doc ")) << "the document went with its window";
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);

    g_mdiLog.clear();
    MdiTestDoc::s_refuseNew = true;
    Main()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    EXPECT_TRUE(Logged("new doc"));
    EXPECT_EQ(ChildCount(), 0) << "File New does nothing visible";
    EXPECT_FALSE(Logged("initial update Map List1"));
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);
}

// The window of a map that fails to open goes without making another map
// the active one, also once the area has let go of its sub-window.
TEST_F(MdiAppTest, AMapThatFailsToOpenKeepsTheActiveWindow)
{
    MdiTestDoc* hue = Open("Hue.QLM");
    MdiTestDoc* hanoi = Open("Hanoi.QLM");
    ASSERT_TRUE(hue && hanoi && Open("Saigon.QLM"));
    CFrameWnd* hanoiFrame = ViewOf(hanoi)->GetParentFrame();
    Main()->MDIActivate(hanoiFrame);
    MdiTestDoc::s_refuseOpen = true;
    EXPECT_EQ(Open("Broken.QLM"), nullptr);
    MdiTestDoc::s_refuseOpen = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(Main()->MDIGetActive(), hanoiFrame);
}

TEST_F(MdiAppTest, ClosingOffersModifiedMapsForSavingAndCancelKeepsThem)
{
    MdiTestDoc* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();
    CFrameWnd* frame = ViewOf(doc)->GetParentFrame();

    ModalHook::QueueMessageBoxAnswer(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(ChildCount(), 1) << "cancelled: the map stays";
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::Shown()[0].text, "Save changes to " + std::string(doc->GetPathName()) + "?");

    // The main window asks for every modified map before it closes them all.
    ModalHook::QueueMessageBoxAnswer(IDCANCEL);
    Main()->SendMessage(WM_CLOSE);
    ASSERT_NE(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(ChildCount(), 1);

    ModalHook::QueueMessageBoxAnswer(IDYES);
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(Logged("save doc Hue.QLM"));
    EXPECT_EQ(ChildCount(), 0);
}

TEST_F(MdiAppTest, TheMainWindowClosesEveryMapAndEndsTheProgram)
{
    ASSERT_NE(Open("Hue.QLM"), nullptr);
    ASSERT_NE(Open("Hanoi.QLM"), nullptr);
    Main()->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);
    EXPECT_TRUE(Logged("delete doc Hue.QLM"));
    EXPECT_TRUE(Logged("delete doc Hanoi.QLM"));
}

// The MDI client's Qt area outlives the client window until Qt deletes the
// frame's widget; what it does meanwhile reaches no client.
TEST_F(MdiAppTest, TheAreaLeftBehindByAClosedFrameNoLongerCallsItsClient)
{
    ASSERT_NE(Open("Hue.QLM"), nullptr);
    ASSERT_NE(Open("Hanoi.QLM"), nullptr);
    QPointer<QMdiArea> area = MdiClientOf(Main())->Area();
    Main()->SendMessage(WM_CLOSE);
    ASSERT_EQ(m_app.m_pMainWnd, nullptr);
    ASSERT_TRUE(area) << "the area is still there";
    auto* frame = new QMdiSubWindow;
    area->addSubWindow(frame);
    area->setActiveSubWindow(frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(area) << "the area went with the frame's widget";
}

} // namespace
