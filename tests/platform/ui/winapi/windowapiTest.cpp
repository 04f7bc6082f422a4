/*
 * Exercises the window layer that turns Qt events into Windows messages and keeps each window's
 * picture in a persistent surface. The input tests send Qt events to widgets and read what the
 * recording windows received, with capture, focus and pointer place deciding the receiver. The
 * surface tests draw through client and paint DCs, read pixels straight from the surface, and grab
 * the widget to see what reaches the screen. Capture, focus, cursor clipping and caret are shared
 * by all windows, so the tests give them back.
 */
#include "platform/ui/winapi/windowapi.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/caret.h"
#include "platform/ui/qt/windowhandle.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>
#include <vector>

namespace {

std::vector<UINT> MouseMessages(const RecordingWnd& wnd)
{
    // Keeps the order of arrival across the listed messages, which separate Of() lists could not
    // show.
    return wnd.Sequence({WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                         WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CAPTURECHANGED});
}

class InputTest : public testing::Test {
protected:
    // The border sets the client area's corner apart from the window's, so a mix-up of the two
    // coordinate systems would show in the points.
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_wnd, 200, 100, WS_POPUP | WS_BORDER)); }
    // The capture is given back before the window is destroyed, also when a test stopped halfway
    // with the mouse captured.
    void TearDown() override
    {
        ::ReleaseCapture();
        m_wnd.DestroyWindow();
    }
    RecordingWnd m_wnd;
};

TEST_F(InputTest, MouseMessagesCarryKeyFlagsAndClientPointsAfterTheirCursorMessage)
{
    m_wnd.Clear();
    SendMouse(m_wnd.m_hWnd, QEvent::MouseButtonPress, POINT{10, 20}, Qt::LeftButton, Qt::LeftButton,
              Qt::ShiftModifier);
    SendMouse(m_wnd.m_hWnd, QEvent::MouseMove, POINT{12, 25}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    SendMouse(m_wnd.m_hWnd, QEvent::MouseButtonRelease, POINT{12, 25}, Qt::LeftButton, Qt::NoButton);
    SendMouse(m_wnd.m_hWnd, QEvent::MouseButtonDblClick, POINT{3, 4}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(m_wnd.m_hWnd, QEvent::MouseButtonPress, POINT{5, 6}, Qt::RightButton, Qt::RightButton);

    // One WM_SETCURSOR comes ahead of each mouse message, so five events give ten entries.
    EXPECT_EQ(MouseMessages(m_wnd),
              (std::vector<UINT>{WM_SETCURSOR, WM_LBUTTONDOWN, WM_SETCURSOR, WM_MOUSEMOVE, WM_SETCURSOR,
                                 WM_LBUTTONUP, WM_SETCURSOR, WM_LBUTTONDBLCLK, WM_SETCURSOR, WM_RBUTTONDOWN}));
    // Reading with at() throws if the message is missing, instead of reaching past the end of the
    // list.
    auto down = m_wnd.Of(WM_LBUTTONDOWN).at(0);
    EXPECT_EQ(down.wParam, MK_LBUTTON | MK_SHIFT);
    // lParam packs the client point: x in the low word, y in the high word.
    EXPECT_EQ(CPoint(down.lParam), CPoint(10, 20));
    // The flags tell what is held during the move: the left button and Ctrl, no longer Shift.
    auto move = m_wnd.Of(WM_MOUSEMOVE).at(0);
    EXPECT_EQ(move.wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(CPoint(move.lParam), CPoint(12, 25));
    EXPECT_EQ(m_wnd.Of(WM_LBUTTONUP).at(0).wParam, 0u) << "the released button is no longer down";
    EXPECT_EQ(m_wnd.Of(WM_RBUTTONDOWN).at(0).wParam, MK_RBUTTON);

    auto cursor = m_wnd.Of(WM_SETCURSOR).at(0);
    // For WM_SETCURSOR, wParam is the window under the pointer, and lParam has the hit-test code
    // in its low word and the mouse message that caused it in the high word.
    EXPECT_EQ(reinterpret_cast<HWND>(cursor.wParam), m_wnd.m_hWnd);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(cursor.lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(cursor.lParam)), WM_LBUTTONDOWN);
}

TEST_F(InputTest, ACapturedMouseTalksToTheCaptureWindowOnlyWhereverThePointerIs)
{
    RecordingWnd other;
    ASSERT_TRUE(CreateTestWindow(other, 50, 50));
    m_wnd.SetCapture();
    EXPECT_EQ(::GetCapture(), m_wnd.m_hWnd);
    m_wnd.Clear();

    // The pointer is over the other window, 20 pixels left of this one's client area.
    CPoint overOther(5, 5);
    other.ClientToScreen(&overOther);
    CPoint expected = overOther;
    // The same screen point as seen from the capturing window; it may be negative or beyond the
    // client area, and it has to arrive unclipped.
    m_wnd.ScreenToClient(&expected);
    // Sent to the other window's widget on purpose: the capture has to redirect it.
    SendMouse(other.m_hWnd, QEvent::MouseMove, POINT{5, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(other.Of(WM_MOUSEMOVE).empty());
    ASSERT_EQ(m_wnd.Of(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(CPoint(m_wnd.Of(WM_MOUSEMOVE)[0].lParam), expected);
    EXPECT_TRUE(m_wnd.Of(WM_SETCURSOR).empty()) << "no cursor message while the mouse is captured";

    // A pointer confined to the window's client area is seen at its edge.
    CRect client;
    m_wnd.GetClientRect(&client);
    // ClipCursor takes a rectangle in screen coordinates.
    m_wnd.ClientToScreen(&client);
    ::ClipCursor(&client);
    SendMouse(other.m_hWnd, QEvent::MouseMove, POINT{5, 5}, Qt::NoButton, Qt::LeftButton);
    ::ClipCursor(nullptr);
    ASSERT_EQ(m_wnd.Of(WM_MOUSEMOVE).size(), 2u);
    CPoint confined(m_wnd.Of(WM_MOUSEMOVE)[1].lParam);
    // Right and bottom of the clip rectangle are exclusive, so in a client area 100 wide the
    // largest x is 99; a point left of it or above it becomes 0.
    EXPECT_EQ(confined.x, expected.x < 0 ? 0 : std::min<LONG>(expected.x, client.Width() - 1));
    EXPECT_EQ(confined.y, expected.y < 0 ? 0 : std::min<LONG>(expected.y, client.Height() - 1));

    ::ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr);
    // One message for the whole capture, sent at its release; moves and clipping in between send
    // none.
    EXPECT_EQ(m_wnd.Of(WM_CAPTURECHANGED).size(), 1u);
    other.DestroyWindow();
}

TEST_F(InputTest, KeysGoToTheFocusWindowAsKeyDownCharAndKeyUp)
{
    RecordingWnd other;
    ASSERT_TRUE(CreateTestWindow(other, 50, 50));
    m_wnd.SetFocus();
    EXPECT_EQ(::GetFocus(), m_wnd.m_hWnd);
    m_wnd.Clear();

    // Delivered to the widget without the focus, to show that the focus window gets the keys
    // whichever widget Qt sends them to.
    SendKey(other.m_hWnd, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    SendKey(other.m_hWnd, QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier);
    SendKey(other.m_hWnd, QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");

    // The Backspace is not released, so the sequence ends with its WM_CHAR.
    EXPECT_EQ(m_wnd.Sequence({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR}));
    // The virtual key code of a letter equals its capital's character code, so both messages carry
    // 65 here, one as a key and the other as text.
    EXPECT_EQ(m_wnd.Of(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(m_wnd.Of(WM_CHAR)[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(m_wnd.Of(WM_KEYDOWN)[1].wParam, VK_BACK);
    EXPECT_EQ(m_wnd.Of(WM_CHAR)[1].wParam, 8u);
    // The key state follows the modifiers of the latest key event and not the real keyboard.
    EXPECT_TRUE(::GetKeyState(VK_SHIFT) == 0) << "the last key came without Shift";
    EXPECT_TRUE(other.Of(WM_KEYDOWN).empty());

    other.SetFocus();
    EXPECT_EQ(m_wnd.Of(WM_KILLFOCUS).size(), 1u);
    // WM_KILLFOCUS names the window that gets the focus.
    EXPECT_EQ(reinterpret_cast<HWND>(m_wnd.Of(WM_KILLFOCUS)[0].wParam), other.m_hWnd);
    other.DestroyWindow();
}

// The wheel turns the window under the pointer, whoever has the keyboard,
// with the keys held in its flags and the pointer on the screen; a child
// that does not take it hands it to its parent.
TEST_F(InputTest, TheWheelGoesToTheWindowUnderThePointerNotToTheFocus)
{
    RecordingWnd other;
    ASSERT_TRUE(CreateTestWindow(other, 50, 50));
    other.SetFocus();
    m_wnd.Clear();

    SendWheel(m_wnd.m_hWnd, POINT{30, 40}, -120, Qt::ControlModifier);
    EXPECT_TRUE(other.Of(WM_MOUSEWHEEL).empty());
    ASSERT_EQ(m_wnd.Of(WM_MOUSEWHEEL).size(), 1u);
    const RecordedMessage wheel = m_wnd.Of(WM_MOUSEWHEEL)[0];
    EXPECT_EQ(LOWORD(wheel.wParam), MK_CONTROL);
    // The distance is signed: without the cast to short, -120 would read as 65416.
    EXPECT_EQ(static_cast<short>(HIWORD(wheel.wParam)), -120);
    CPoint screen(30, 40);
    m_wnd.ClientToScreen(&screen);
    // Unlike the other mouse messages, the wheel carries a screen point.
    EXPECT_EQ(CPoint(wheel.lParam), screen);

    RecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &m_wnd, 1));
    m_wnd.Clear();
    SendWheel(child.m_hWnd, POINT{5, 5}, 120);
    // Recording the message does not count as taking it, so the parent gets it as well.
    EXPECT_EQ(child.Of(WM_MOUSEWHEEL).size(), 1u);
    EXPECT_EQ(m_wnd.Of(WM_MOUSEWHEEL).size(), 1u);
    EXPECT_TRUE(other.Of(WM_MOUSEWHEEL).empty());
    other.DestroyWindow();
}

// A window shown without activation (a floating bar) leaves the activation,
// and with it the keyboard, with the window that had it.
TEST_F(InputTest, AWindowShownWithoutActivationLeavesTheActivationWhereItWas)
{
    QWidget* active = LookupWindow(m_wnd.m_hWnd)->m_widget;
    active->activateWindow();
    // The window system may activate a window with a delay; without the wait the later comparison
    // could start from the wrong active window.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == active; }));
    RecordingWnd bar;
    ASSERT_TRUE(bar.CreateEx(WS_EX_TOOLWINDOW, nullptr, "bar", WS_POPUP, 10, 10, 40, 40, m_wnd.m_hWnd, nullptr));
    bar.ShowWindow(SW_SHOWNOACTIVATE);
    // A wrong activation could also arrive late, so several rounds of events pass before the
    // check.
    for (int round = 0; round < 5; ++round)
        ProcessEvents();
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(QApplication::activeWindow(), active);
    bar.DestroyWindow();
}

// Enter gives a carriage return, Ctrl+Enter a line feed, as on Windows,
// whatever character the keyboard layout puts in the key event.
TEST_F(InputTest, EnterTypesACarriageReturnAndCtrlEnterALineFeed)
{
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        WPARAM character;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, 13},
        {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, 13},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, 10},
        {"Ctrl+Enter on the keypad", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 10},
    };
    m_wnd.SetFocus();
    for (const auto& c : cases) {
        m_wnd.Clear();
        // The text is the same in all rows, so a line feed can only come from the Ctrl modifier.
        SendKey(m_wnd.m_hWnd, QEvent::KeyPress, c.key, c.modifiers, "\r");
        SendKey(m_wnd.m_hWnd, QEvent::KeyRelease, c.key, c.modifiers);
        ASSERT_EQ(m_wnd.Of(WM_CHAR).size(), 1u) << c.name;
        EXPECT_EQ(m_wnd.Of(WM_CHAR)[0].wParam, c.character) << c.name;
    }
}

// ---- The persistent surface ------------------------------------------------------

// A window that paints a blue square in OnPaint and counts its paints.
class PaintingWnd : public CWnd {
public:
    void OnPaint()
    {
        ++m_paints;
        // Its constructor begins the paint, which erases if asked to and limits drawing to the
        // invalid area; its destructor ends it. Without it the window would stay invalid.
        CPaintDC dc(this);
        // The rectangle around the area that needed painting, kept for comparison with what the
        // test invalidated.
        m_lastPaint = dc.m_ps.rcPaint;
        // Drawn at each paint, but it reaches the surface only where the invalid area covers it.
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
    }
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        // Counts the erase requests and leaves the filling to the base class, which supplies the
        // white ground the tests expect.
        ++m_erases;
        return CWnd::OnEraseBkgnd(pDC);
    }
    int m_paints = 0;
    int m_erases = 0;
    RECT m_lastPaint{};
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintingWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST(SurfaceTest, ClientDrawingIsInTheSurfaceAtOnceAndXorTwiceRestoresIt)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 60));
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->SetPixel(5, 5, RGB(255, 0, 0));
    wnd.ReleaseDC(dc);
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 5, 5), RGB(255, 0, 0)) << "read back with no paint in between";

    // A rubber band drawn twice with R2_NOT leaves the surface as it was.
    COLORREF before[3] = {SurfacePixel(wnd.m_hWnd, 5, 5), SurfacePixel(wnd.m_hWnd, 20, 5),
                          SurfacePixel(wnd.m_hWnd, 20, 20)};
    // R2_NOT inverts what is there, so the second pass undoes the first. Rectangle leaves out its
    // right and bottom edge: the outline of 5 to 21 lies on pixels 5 and 20.
    for (int pass = 0; pass < 2; ++pass) {
        HDC band = ::GetDC(wnd.m_hWnd);
        ::SetROP2(band, R2_NOT);
        ::SelectObject(band, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(band, 5, 5, 21, 21);
        ::ReleaseDC(wnd.m_hWnd, band);
        if (pass == 0) {
            // The inverse of the red pixel (255, 0, 0), and below it that of white.
            EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 5, 5), RGB(0, 255, 255));
            EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 20, 5), RGB(0, 0, 0));
        }
    }
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 5, 5), before[0]);
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 20, 5), before[1]);
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 20, 20), before[2]) << "inside the band nothing changed";
    wnd.DestroyWindow();
}

TEST(SurfaceTest, PaintsDrawIntoTheSurfaceOncePerInvalidationAndQtOnlyShowsIt)
{
    PaintingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 60));
    wnd.UpdateWindow();
    // The number of paints so far is not fixed, so later checks compare with this value.
    int paints = wnd.m_paints;
    EXPECT_GE(paints, 1) << "a new window is invalid and painted";
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.m_paints, paints) << "nothing invalid: no paint";

    CRect part(40, 20, 60, 30);
    wnd.InvalidateRect(&part, FALSE);
    int erases = wnd.m_erases;
    // UpdateWindow paints at once if something is invalid, so no event loop is needed before the
    // counts are read.
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.m_paints, paints + 1);
    EXPECT_EQ(CRect(wnd.m_lastPaint), part);
    EXPECT_EQ(wnd.m_erases, erases) << "invalidated without erasing";
    // (2, 2) lies outside the part, so this blue comes from the first paint and not from the
    // latest one.
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 2, 2), RGB(0, 0, 255)) << "the paint before was kept";

    // Erasing paints the background over the invalid part only.
    HDC dc = ::GetDC(wnd.m_hWnd);
    ::SetPixel(dc, 50, 25, RGB(0, 128, 0));
    ::SetPixel(dc, 80, 50, RGB(0, 128, 0));
    ::ReleaseDC(wnd.m_hWnd, dc);
    wnd.InvalidateRect(&part, TRUE);
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.m_erases, erases + 1);
    // (50, 25) lies inside the part, which spans 40 to 60 by 20 to 30, and is white again; (80,
    // 50) lies outside and keeps its green.
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 50, 25), RGB(255, 255, 255));
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 80, 50), RGB(0, 128, 0));

    // Qt's paint event copies the surface to the screen and draws nothing of its own.
    paints = wnd.m_paints;
    // grab() makes Qt render the widget, which must not send the window a WM_PAINT.
    QImage shown = LookupWindow(wnd.m_hWnd)->m_widget->grab().toImage();
    EXPECT_EQ(wnd.m_paints, paints) << "showing the window is no paint of its own";
    EXPECT_EQ(shown.pixelColor(80, 50), QColor(0, 128, 0));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(0, 0, 255));
    wnd.DestroyWindow();
}

// The areas Qt is asked to paint on a window's widget.
class PaintedAreas : public QObject {
public:
    QRegion m_painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Regions are added up, so several small paints count as one area.
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent*>(event)->region();
        // Only watches: the event goes on to the widget, which still paints.
        return false;
    }
};

TEST(SurfaceTest, AClientDCPutsOnTheScreenAgainOnlyWhatItsClipLetItDraw)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 60));
    // The first paint and the events it leaves behind are finished before the filter goes in;
    // otherwise they would count as the DC's work.
    wnd.UpdateWindow();
    ProcessEvents();
    PaintedAreas watch;
    LookupWindow(wnd.m_hWnd)->m_widget->installEventFilter(&watch);

    HDC dc = ::GetDC(wnd.m_hWnd);
    ::ReleaseDC(wnd.m_hWnd, dc);
    ProcessEvents();
    EXPECT_TRUE(watch.m_painted.isEmpty()) << "a DC that drew nothing";

    // The fill is asked for the whole 100 by 60 client area, so the clip alone decides what
    // changes: a frame 2 pixels thick, from which both the drawing and the repaint follow.
    dc = ::GetDC(wnd.m_hWnd);
    ::IntersectClipRect(dc, 10, 10, 30, 20);
    ::ExcludeClipRect(dc, 12, 12, 28, 18);
    ::PatBlt(dc, 0, 0, 100, 60, BLACKNESS);
    ::ReleaseDC(wnd.m_hWnd, dc);
    ProcessEvents();
    // QRegion takes a width and height: 30 - 10 = 20 by 20 - 10 = 10, less the hole of 28 - 12 =
    // 16 by 18 - 12 = 6.
    EXPECT_EQ(watch.m_painted, QRegion(10, 10, 20, 10) - QRegion(12, 12, 16, 6));
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 10, 10), RGB(0, 0, 0));
    // (15, 15) lies in the hole, so the fill did not reach it.
    EXPECT_NE(SurfacePixel(wnd.m_hWnd, 15, 15), RGB(0, 0, 0));
    wnd.DestroyWindow();
}

TEST(SurfaceTest, TheCaretIsShownOverTheSurfaceButNeverInIt)
{
    CWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 60));
    wnd.CreateSolidCaret(2, 12);
    CWnd::SetCaretPos(CPoint(30, 10));
    EXPECT_FALSE(::IsCaretShown()) << "a new caret is hidden";
    wnd.ShowCaret();
    wnd.ShowCaret();
    EXPECT_TRUE(::IsCaretShown()) << "a second ShowCaret while shown changes nothing";
    // Shows do not add up: after two ShowCaret calls a single HideCaret is enough.
    wnd.HideCaret();
    EXPECT_FALSE(::IsCaretShown());
    wnd.ShowCaret();
    EXPECT_TRUE(::IsCaretShown());
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(30, 10));

    // The caret covers x 30 to 31 and y 10 to 21, so (30, 15) is under it.
    EXPECT_EQ(SurfacePixel(wnd.m_hWnd, 30, 15), RGB(255, 255, 255)) << "the surface under the caret is untouched";
    // The grabbed picture has the caret laid over the surface, which is why the same point differs
    // here.
    QImage shown = LookupWindow(wnd.m_hWnd)->m_widget->grab().toImage();
    EXPECT_EQ(shown.pixelColor(30, 15), QColor(0, 0, 0)) << "on the screen the caret inverts the white";

    // Copied because the handle is still needed for the comparison after the window is gone.
    HWND handle = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_NE(::GetCaretOwner(), handle) << "the caret goes with its window";
    EXPECT_FALSE(::IsCaretShown());
}

} // namespace
