/*
 * Tests the basics of a window: creation and destruction order, sent and posted messages, timers,
 * coordinates, null pointers, notifications and taking over existing windows. The test classes
 * record what their message handlers receive, in logs, counters and flags, and the tests compare
 * those records with the expected sequence. Objects that delete themselves write to variables
 * owned by the test, because their own members can't be read afterwards. Posted messages and
 * timers arrive only while events are processed, so those tests pump the queue or wait for a
 * condition.
 */
#include "platform/ui/framework/CWnd.h"

#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/timers.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registered during static initialisation, before any test runs, so the message map below can
// refer to a valid number.
const UINT g_registeredPing = ::RegisterWindowMessage("Tovrin.Ping");

// A window whose handlers log what they were given.
class LoggingWnd : public CWnd {
public:
    // Reports the deletion through a flag owned by the test, since the object itself can't be
    // asked any more.
    ~LoggingWnd() override
    {
        if (m_destroyed)
            *m_destroyed = true;
    }
    int OnCreate(LPCREATESTRUCT cs)
    {
        m_log.push_back("create");
        // Returning -1 makes the creation fail after the handler has been logged; otherwise the
        // base class decides.
        return m_failCreate ? -1 : CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy)
    {
        m_log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnDestroy()
    {
        m_log.push_back("destroy " + m_name);
        // The shared log shows the order between several windows, and it survives a window that
        // deletes itself.
        if (m_shared)
            m_shared->push_back("destroy " + m_name);
    }
    void OnNcDestroy()
    {
        // Logged before the base call, because that call leads to PostNcDestroy, which may delete
        // this object; no member may be touched after it.
        if (m_shared)
            m_shared->push_back("ncdestroy " + m_name);
        CWnd::OnNcDestroy();
    }
    void OnTimer(UINT_PTR id) { m_timers.push_back(id); }
    // Answers 17, a value that the default handling does not give, so a test can tell that this
    // handler ran.
    LRESULT OnUserPlusOne(WPARAM w, LPARAM l)
    {
        m_log.push_back("user+1 " + std::to_string(w) + " " + std::to_string(l));
        return 17;
    }
    LRESULT OnPing(WPARAM w, LPARAM)
    {
        m_log.push_back("ping " + std::to_string(w));
        return 5;
    }
    void PostNcDestroy() override
    {
        if (m_shared)
            m_shared->push_back("post " + m_name);
        // Must stay the last action, and is allowed only for objects made with new.
        if (m_deleteSelf)
            delete this;
    }

    std::vector<std::string> m_log;
    std::vector<UINT_PTR> m_timers;
    std::vector<std::string>* m_shared = nullptr;
    std::string m_name;
    bool m_failCreate = false;
    bool m_deleteSelf = false;
    bool* m_destroyed = nullptr;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoggingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER + 1, OnUserPlusOne)
    ON_REGISTERED_MESSAGE(g_registeredPing, OnPing)
END_MESSAGE_MAP()

TEST(WindowTest, CreationSendsCreateThenTheFirstSizeAndAFailedCreateDestroysTheWindow)
{
    LoggingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 200, 120));
    ASSERT_GE(wnd.m_log.size(), 2u);
    EXPECT_EQ(wnd.m_log[0], "create");
    // Type 0 is SIZE_RESTORED, and 200 by 120 is the client size that was asked for.
    EXPECT_EQ(wnd.m_log[1], "size 0 200x120");
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 120));
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);

    LoggingWnd refused;
    refused.m_failCreate = true;
    EXPECT_FALSE(CreateTestWindow(refused, 50, 50));
    EXPECT_EQ(refused.m_hWnd, nullptr);
    // The name is empty here, which leaves the trailing space. Even a window refused in its create
    // handler gets its destroy message.
    EXPECT_EQ(refused.m_log.back(), "destroy ");
}

TEST(WindowTest, DestructionTellsParentsFirstAndFinishesWithChildren)
{
    std::vector<std::string> order;
    LoggingWnd parent;
    parent.m_name = "parent";
    parent.m_shared = &order;
    ASSERT_TRUE(CreateTestWindow(parent, 100, 100));
    // On the heap, since m_deleteSelf makes the object delete itself when its window ends.
    auto* child = new LoggingWnd;
    child->m_name = "child";
    child->m_shared = &order;
    child->m_deleteSelf = true;
    bool childDeleted = false;
    child->m_destroyed = &childDeleted;
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &parent, 7));
    EXPECT_EQ(parent.GetDlgItem(7), child);
    // Kept aside because the child pointer is dangling after the parent is destroyed.
    HWND childHandle = child->m_hWnd;

    parent.DestroyWindow();
    // WM_DESTROY goes from parent to child, while WM_NCDESTROY comes after it and finishes the
    // child completely before the parent. A parent's destroy handler can therefore still reach its
    // children.
    EXPECT_EQ(order, (std::vector<std::string>{"destroy parent", "destroy child", "ncdestroy child", "post child",
                                                "ncdestroy parent", "post parent"}));
    EXPECT_TRUE(childDeleted) << "a window that deletes itself in PostNcDestroy is gone";
    EXPECT_FALSE(::IsWindow(childHandle));
}

TEST(WindowTest, AHandleLooksUpNoWindowOnceItsWindowIsGoneHoweverOftenItWasUsed)
{
    LoggingWnd kept, gone;
    ASSERT_TRUE(CreateTestWindow(kept, 50, 50));
    ASSERT_TRUE(CreateTestWindow(gone, 50, 50));
    HWND goneHandle = gone.m_hWnd;
    // Using both handles in turn, several times over, makes sure that repeated use does not keep
    // the first one resolving after its window is gone.
    for (int i = 0; i < 3; ++i) {
        gone.SendMessage(WM_USER + 1, 0, 0);
        kept.SendMessage(WM_USER + 1, 0, 0);
    }
    gone.DestroyWindow();
    EXPECT_FALSE(::IsWindow(goneHandle));
    EXPECT_TRUE(::IsWindow(kept.m_hWnd));
}

TEST(WindowTest, UserAndRegisteredMessagesAreSentAtOnceOrPostedThroughTheQueue)
{
    LoggingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 50, 50));
    // Drops the create and size entries, so that only the messages sent below are compared.
    wnd.m_log.clear();
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1, 3, 4), 17);
    // The global function reaches the same message map as the member, here through a registered
    // number.
    EXPECT_EQ(::SendMessage(wnd.m_hWnd, g_registeredPing, 9, 0), 5);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 2), 0) << "no handler: the default answer";
    EXPECT_EQ(wnd.m_log, (std::vector<std::string>{"user+1 3 4", "ping 9"}));

    wnd.m_log.clear();
    EXPECT_TRUE(wnd.PostMessage(WM_USER + 1, 1, 2));
    EXPECT_TRUE(wnd.m_log.empty()) << "a posted message waits for the queue";
    // Runs the queue, and only now does the handler see the posted message.
    ProcessEvents();
    EXPECT_EQ(wnd.m_log, (std::vector<std::string>{"user+1 1 2"}));

    // A message posted to a window that is gone before it arrives is dropped.
    auto* doomed = new LoggingWnd;
    doomed->m_deleteSelf = true;
    ASSERT_TRUE(CreateTestWindow(*doomed, 10, 10));
    bool deleted = false;
    doomed->m_destroyed = &deleted;
    // Posted and then overtaken by the destruction: when the queue runs, the object is already
    // deleted, so delivering the message would touch freed memory.
    doomed->PostMessage(WM_USER + 1);
    doomed->DestroyWindow();
    EXPECT_TRUE(deleted);
    ProcessEvents();
    EXPECT_EQ(::RegisterWindowMessage("TOVRIN.PING"), g_registeredPing) << "names match without regard to case";
    // Registered messages are numbered from 0xC000 up, clear of the WM_USER range used by the
    // other messages here.
    EXPECT_GE(g_registeredPing, 0xC000u);
}

// A registered message whose number is known only once the program has run
// a while (it is registered late).
UINT g_lateRegistered = 0;

// Its map entry refers to the variable g_lateRegistered, which is still 0 when the map is set up.
class LateRegisteredWnd : public CWnd {
public:
    LRESULT OnLate(WPARAM, LPARAM) { return 11; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LateRegisteredWnd, CWnd)
    ON_REGISTERED_MESSAGE(g_lateRegistered, OnLate)
END_MESSAGE_MAP()

TEST(WindowTest, ARegisteredMessageIsFoundByTheNumberItHasWhenTheMessageArrives)
{
    LateRegisteredWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 50, 50));
    const UINT message = ::RegisterWindowMessage("Tovrin.LateMessage");
    // Missing twice before the number is set checks that an earlier failure to find a handler is
    // not remembered.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(wnd.SendMessage(message), 0) << "not registered yet";
    g_lateRegistered = message;
    EXPECT_EQ(wnd.SendMessage(message), 11);
    // Clearing the number makes the handler unreachable again, so an earlier hit is not remembered
    // either. It also leaves the global as the test found it.
    g_lateRegistered = 0;
    EXPECT_EQ(wnd.SendMessage(message), 0);
}

TEST(WindowTest, TimersTickWithTheirIdUntilKilledAndEndWithTheWindow)
{
    LoggingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 50, 50));
    EXPECT_EQ(wnd.SetTimer(1, 10, nullptr), 1u);
    EXPECT_EQ(wnd.SetTimer(2, 15, nullptr), 2u);
    // Waits for at least two ticks of each timer, which shows that they repeat and do not displace
    // one another.
    ASSERT_TRUE(WaitUntil([&] {
        int ones = 0, twos = 0;
        for (UINT_PTR id : wnd.m_timers)
            (id == 1 ? ones : twos) += 1;
        return ones >= 2 && twos >= 2;
    }));
    EXPECT_TRUE(wnd.KillTimer(1));
    EXPECT_FALSE(wnd.KillTimer(1)) << "already gone";
    // Emptied after the kill, so that each id recorded from here on must be 2.
    wnd.m_timers.clear();
    ASSERT_TRUE(WaitUntil([&] { return wnd.m_timers.size() >= 3; }));
    for (UINT_PTR id : wnd.m_timers)
        EXPECT_EQ(id, 2u);

    // Static, because a lambda that captures nothing can still use them, and only such a lambda
    // converts to the plain function pointer a timer takes.
    static int procTicks;
    static HWND procWindow;
    // Set again on each run, since static variables keep their values if the test is repeated in
    // the same process.
    procTicks = 0;
    procWindow = nullptr;
    wnd.SetTimer(3, 5, [](HWND h, UINT message, UINT_PTR id, DWORD) {
        if (message == WM_TIMER && id == 3) {
            ++procTicks;
            procWindow = h;
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return procTicks >= 2; }));
    EXPECT_EQ(procWindow, wnd.m_hWnd);

    wnd.DestroyWindow();
    int ticks = procTicks;
    // The condition is never true, so this only lets time pass with events running. A timer with
    // an interval of 5 would tick within the 40 if it were still alive.
    WaitUntil([] { return false; }, 40);
    EXPECT_EQ(procTicks, ticks) << "a window's timers end with it";
}

TEST(WindowTest, ClientAndScreenCoordinatesFollowBordersAndChildPositions)
{
    CWnd parent;
    // The size given is that of the whole window: 202 by 152 less one pixel of border on each side
    // leaves a client area of 200 by 150.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 80, 202, 152, nullptr,
                                nullptr));
    CRect client;
    parent.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 150)) << "a one-pixel border on each side";
    CPoint p(0, 0);
    parent.ClientToScreen(&p);
    CRect window;
    parent.GetWindowRect(&window);
    // The client origin lies one border pixel right of and below the window's corner.
    EXPECT_EQ(p, CPoint(window.left + 1, window.top + 1));

    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(30, 20, 80, 60), &parent, 1));
    CPoint q(5, 6);
    child.ClientToScreen(&q);
    parent.ScreenToClient(&q);
    // Through the screen and back, the point moves by the child's position: 5 + 30 = 35 and 6 + 20
    // = 26.
    EXPECT_EQ(q, CPoint(35, 26));
    CRect r(0, 0, 10, 10);
    child.MapWindowPoints(&parent, &r);
    // MapWindowPoints does the same in one step and shifts both corners by (30, 20), keeping the
    // size.
    EXPECT_EQ(r, CRect(30, 20, 40, 30));
    child.DestroyWindow();
    parent.DestroyWindow();
}

// The framework's calls that take a window take a null pointer for none: the
// screen, no parent, no owner, no window to tell.
TEST(WindowTest, ANullWindowPointerMeansNoWindow)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 80, 60, nullptr, nullptr));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(120, 90, 170, 130), nullptr, 0));
    popup.SetOwner(&owner);
    EXPECT_EQ(popup.GetOwner(), &owner);
    // Null removes the owner set above; it does not leave the old one in place.
    popup.SetOwner(nullptr);
    EXPECT_EQ(popup.GetOwner(), nullptr);

    CRect onScreen(0, 0, 10, 10);
    // A null target stands for the screen, so the result must agree with ClientToScreen for the
    // same origin.
    popup.MapWindowPoints(nullptr, &onScreen);
    CPoint origin(0, 0);
    popup.ClientToScreen(&origin);
    EXPECT_EQ(onScreen, CRect(origin.x, origin.y, origin.x + 10, origin.y + 10));

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 5, "Item");
    EXPECT_FALSE(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr)) << "a menu needs a window to tell";
    popup.DestroyWindow();
    owner.DestroyWindow();
}

// A list control that handles its own item changes (reflected to it) and
// leaves clicks to its parent.
class ReflectingControl : public CWnd {
public:
    // Setting the result is part of handling the notification, and the parent's own handler for
    // the same code then does not run.
    void OnItemChanged(NMHDR*, LRESULT* result)
    {
        m_changes++;
        *result = 0;
    }
    int m_changes = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingControl, CWnd)
    ON_NOTIFY_REFLECT(-101, OnItemChanged)
END_MESSAGE_MAP()

class NotifiedParent : public CWnd {
public:
    // Answers 1 through the result pointer, which becomes the return value of the WM_NOTIFY
    // message.
    void OnClick(NMHDR* hdr, LRESULT* result)
    {
        m_clicks.push_back(static_cast<UINT>(hdr->idFrom));
        *result = 1;
    }
    void OnChanged(NMHDR*, LRESULT*) { m_parentChanges++; }
    // Only counts the question and leaves the answer to the base class, so mouse handling goes on
    // as usual.
    UINT OnNcHitTest(CPoint point)
    {
        ++m_hitTests;
        return CWnd::OnNcHitTest(point);
    }
    std::vector<UINT> m_clicks;
    int m_parentChanges = 0;
    int m_hitTests = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
    ON_NOTIFY(-2, 1200, OnClick)
    ON_NOTIFY(-101, 1200, OnChanged)
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

TEST(WindowTest, NotificationsReachTheControlThatSentThemFirstThenItsParent)
{
    NotifiedParent parent;
    ASSERT_TRUE(CreateTestWindow(parent, 100, 100));
    ReflectingControl control;
    ASSERT_TRUE(control.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1200));

    // hwndFrom names the control to which the notification is reflected. The negative code needs
    // the cast because the field is unsigned.
    NMHDR changed{control.m_hWnd, 1200, static_cast<UINT>(-101)};
    parent.SendMessage(WM_NOTIFY, 1200, reinterpret_cast<LPARAM>(&changed));
    EXPECT_EQ(control.m_changes, 1);
    EXPECT_EQ(parent.m_parentChanges, 0) << "the control took it";

    NMHDR click{control.m_hWnd, 1200, static_cast<UINT>(-2)};
    // The control has no entry for -2, so this one passes on to the parent, whose answer of 1
    // comes back.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 1200, reinterpret_cast<LPARAM>(&click)), 1);
    EXPECT_EQ(parent.m_clicks, (std::vector<UINT>{1200}));

    // Mouse input asks the window where the pointer is before anything else.
    SendMouse(parent.m_hWnd, QEvent::MouseMove, POINT{70, 70}, Qt::NoButton, Qt::NoButton);
    // The point (70, 70) lies outside the control's 50 by 50, so the question goes to the parent,
    // once for the one move.
    EXPECT_EQ(parent.m_hitTests, 1);
    control.DestroyWindow();
    parent.DestroyWindow();
}

// A window of the program that sets itself up as it takes its window over,
// and notes what it could see and reach at that moment.
class SettingUpWnd : public CWnd {
public:
    // Records everything at the moment of takeover, because the same questions asked later would
    // be answered by a fully set up object.
    void PreSubclassWindow() override
    {
        ++m_calls;
        // Both halves count: the handle must be set, and the permanent map must already lead from
        // it to this very object.
        m_attached = m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this;
        m_createdBefore = m_created;
        m_idSeen = GetDlgCtrlID();
        GetWindowText(m_textSeen);
        // The class has a handler for this message, but at this moment the message must go past it
        // to the window class.
        m_pokeAnswer = SendMessage(kPoke);
        CWnd::PreSubclassWindow();
    }
    int OnCreate(LPCREATESTRUCT cs)
    {
        m_created = true;
        return CWnd::OnCreate(cs);
    }
    LRESULT OnPoke(WPARAM, LPARAM)
    {
        ++m_pokes;
        return 7;
    }

    static constexpr UINT kPoke = WM_USER + 40;
    int m_calls = 0;
    bool m_attached = false;
    bool m_created = false;
    // Starts as true, so a later false proves that PreSubclassWindow ran and found no WM_CREATE
    // before it.
    bool m_createdBefore = true;
    int m_idSeen = 0;
    CString m_textSeen;
    // Neither the 0 of an unhandled message nor the 7 of OnPoke, so a value that was never written
    // is recognisable.
    LRESULT m_pokeAnswer = -1;
    int m_pokes = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SettingUpWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(SettingUpWnd::kPoke, OnPoke)
END_MESSAGE_MAP()

constexpr UINT kPreviewBarDialog = 4210;

// The ways for an object to get its window: creating a new one, or taking over an existing one by
// handle, by dialog id or through data exchange.
enum class TakeOver { createEx, subclassWindow, subclassDlgItem, ddxControl };

class PreSubclassTest : public ::testing::TestWithParam<TakeOver> {};

// However the object gets its window, it hears of it once, attached to it
// and before its message map gets any message: what it sends then is the
// window class's to answer.
TEST_P(PreSubclassTest, TheObjectSeesItsWindowOnceBeforeItsMessageMapHandlesIt)
{
    DialogTemplate t;
    t.id = kPreviewBarDialog;
    t.caption = "Marbek Print Preview";
    t.cx = 120;
    t.cy = 60;
    t.controls = {dlg::PushButton("Prn", 1021, 2, 2, 16, 14)};
    RegisterDialogTemplate(t);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kPreviewBarDialog));

    // Declared after the dialog, so the object is destroyed before the dialog object that holds
    // its window.
    SettingUpWnd wnd;
    switch (GetParam()) {
    case TakeOver::createEx:
        // Uses 1022, because the template's own button already has 1021.
        ASSERT_TRUE(wnd.CreateEx(0, WC_BUTTON, "Prn", WS_CHILD | WS_VISIBLE, CRect(40, 2, 70, 26), &dlg, 1021 + 1));
        break;
    case TakeOver::subclassWindow:
        ASSERT_TRUE(wnd.SubclassWindow(::GetDlgItem(dlg.m_hWnd, 1021)));
        break;
    case TakeOver::subclassDlgItem:
        ASSERT_TRUE(wnd.SubclassDlgItem(1021, &dlg));
        break;
    case TakeOver::ddxControl: {
        // FALSE means that data goes from the variables to the controls.
        CDataExchange dx(&dlg, FALSE);
        DDX_Control(&dx, 1021, wnd);
        // A dialog's exchange runs more than once in its life, so a second call for a control
        // already attached must not take it over again; the count below stays at 1.
        DDX_Control(&dx, 1021, wnd);
        break;
    }
    }
    EXPECT_EQ(wnd.m_calls, 1);
    EXPECT_TRUE(wnd.m_attached);
    EXPECT_EQ(wnd.m_idSeen, GetParam() == TakeOver::createEx ? 1022 : 1021);
    // The text is compared only for a button that existed before the takeover.
    if (GetParam() != TakeOver::createEx) {
        EXPECT_STREQ(wnd.m_textSeen.GetString(), "Prn") << "the button's class answers";
    }
    EXPECT_EQ(wnd.m_pokes, 0) << "the message map was not in place yet";
    EXPECT_EQ(wnd.m_pokeAnswer, 0);
    if (GetParam() == TakeOver::createEx) {
        EXPECT_FALSE(wnd.m_createdBefore) << "before WM_CREATE";
        EXPECT_TRUE(wnd.m_created);
    }
    // With the takeover finished the same message does reach the map: the answer is 7 and the
    // count goes from 0 to 1.
    EXPECT_EQ(wnd.SendMessage(SettingUpWnd::kPoke), 7);
    EXPECT_EQ(wnd.m_pokes, 1);
    // The button goes with its dialog, and the object's handle is cleared although the object
    // itself lives on.
    dlg.DestroyWindow();
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

// Runs the test once for each way listed in TakeOver; a way added to the enum needs an entry here
// and a case in the switch.
INSTANTIATE_TEST_SUITE_P(Ways, PreSubclassTest,
                         ::testing::Values(TakeOver::createEx, TakeOver::subclassWindow, TakeOver::subclassDlgItem,
                                           TakeOver::ddxControl));

} // namespace
