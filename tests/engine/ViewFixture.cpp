/*
 * Puts views into real windows and feeds them input. ViewHost creates a popup with the view as its
 * child and takes both down again; LayerViewTest builds on it, bringing a layer view to a fixed
 * scale and origin before sending it window messages. Scroll bar drags take another path, as Qt
 * mouse events sent to the window's widget, with the mouse position kept per window between press
 * and release. Show must come before the other LayerViewTest helpers that use the view.
 */
#include "tests/engine/ViewFixture.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/scrollbars.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <map>

ViewHost::ViewHost(CView* view, CDocument* doc, int width, int height) : m_view(view)
{
    // A document that deletes itself with its last view would be destroyed under the caller who
    // owns it, so this is turned off before the view is attached.
    doc->m_bAutoDelete = FALSE;
    // A popup without a frame has a client area of the full width x height, which the child then
    // fills.
    EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 40, 40, width, height, nullptr, nullptr));
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &m_host,
                             AFX_IDW_PANE_FIRST, &context));
}

ViewHost::~ViewHost()
{
    // The view deletes itself along with its window, so m_view must not be touched after this. The
    // child goes before its parent.
    if (m_view->m_hWnd)
        m_view->DestroyWindow();
    m_host.DestroyWindow();
}

void ViewHost::Resize(int width, int height) { m_view->MoveWindow(0, 0, width, height); }

CRect ViewHost::Client() const
{
    CRect client;
    m_view->GetClientRect(&client);
    return client;
}

namespace {

// The place of the mouse on a bar's thumb while a test drags it.
std::map<HWND, QPoint> g_grab;

QPoint ThumbCentre(HWND hwnd, int bar)
{
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    ::GetScrollBarInfo(hwnd, bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &info);
    // The thumb's ends are measured from the start of the bar, while the bar's rectangle is in
    // screen coordinates. A thumb from 20 to 60 on a horizontal bar whose left is 100 has its
    // middle at 100 + 40 = 140.
    const int along = (info.xyThumbTop + info.xyThumbBottom) / 2;
    const RECT& r = info.rcScrollBar;
    const QPoint screen = bar == SB_HORZ ? QPoint(r.left + along, (r.top + r.bottom) / 2)
                                         : QPoint((r.left + r.right) / 2, r.top + along);
    HWND__* w = LookupWindow(hwnd);
    return w && w->m_widget ? w->m_widget->mapFromGlobal(screen) : QPoint();
}

void Send(HWND hwnd, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    HWND__* w = LookupWindow(hwnd);
    if (!w || !w->m_widget)
        return;
    QMouseEvent event(type, QPointF(at), QPointF(w->m_widget->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and has been handled on return.
    QCoreApplication::sendEvent(w->m_widget, &event);
}

} // namespace

void PressThumb(HWND hwnd, int bar)
{
    g_grab[hwnd] = ThumbCentre(hwnd, bar);
    Send(hwnd, QEvent::MouseButtonPress, g_grab[hwnd], Qt::LeftButton);
}

void MoveThumb(HWND hwnd, int bar, int pixels)
{
    // Moves add up from the last position instead of finding the thumb again: two moves of 10
    // leave the mouse 20 from the press. PressThumb must come first, or the entry starts at (0,
    // 0).
    QPoint& at = g_grab[hwnd];
    at += bar == SB_HORZ ? QPoint(pixels, 0) : QPoint(0, pixels);
    Send(hwnd, QEvent::MouseMove, at, Qt::LeftButton);
}

void ReleaseThumb(HWND hwnd, int bar)
{
    Send(hwnd, QEvent::MouseButtonRelease, g_grab[hwnd], Qt::NoButton);
    g_grab.erase(hwnd);
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// ---- a map view driven as a user does -----------------------------------------------------

namespace {

class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_state.enabled = bOn != FALSE;
        // As in MFC, this flag tells DoUpdate that a handler has decided the item's state.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_state.checked = nCheck; }
    CommandState m_state;
};

} // namespace

void LayerViewTest::SetUp() { ModalHook::Reset(); }

void LayerViewTest::TearDown()
{
    // Derived members, such as EditViewTest's layer, are destroyed before this class's own.
    // Closing the windows here lets the view go while its document still exists.
    m_host.reset();
    ModalHook::Reset();
}

void LayerViewTest::Show(CEditLayerView* view, CDocument* doc, int width, int height)
{
    m_shown = view;
    m_host = std::make_unique<ViewHost>(view, doc, width, height);
    view->OnInitialUpdate();
    // The fit depends on the scroll bars the first sizes showed; the tests
    // start from one known window instead.
    view->SetScale(1.0);
    // At scale 1, a world rectangle of the window's size makes one map unit one pixel, with the
    // map's origin at the top left.
    view->m_rcWorld.SetRect(0, 0, width, height);
    view->UpdateScrollState();
    view->Refresh();
    Paint();
}

void LayerViewTest::Mouse(UINT message, UINT flags, CPoint at)
{
    // Each coordinate is cut to 16 bits, so -5 travels as 0xFFFB and a receiver that reads the
    // word as signed gets -5 back.
    m_shown->SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

void LayerViewTest::Click(CPoint at, UINT flags)
{
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON | flags, at);
    Mouse(WM_LBUTTONUP, flags, at);
}

void LayerViewTest::RightClick(CPoint at)
{
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, at);
    Mouse(WM_RBUTTONUP, 0, at);
}

void LayerViewTest::Command(UINT id) { m_shown->SendMessage(WM_COMMAND, id, 0); }

CommandState LayerViewTest::Update(UINT id)
{
    RecordingCmdUI ui;
    ui.m_nID = id;
    // FALSE keeps DoUpdate from disabling an item that has no handler, so `enabled` is also true
    // when nothing handled the command.
    ui.DoUpdate(m_shown, FALSE);
    return ui.m_state;
}

void LayerViewTest::Paint()
{
    ProcessEvents();
    // Paints at once whatever is still invalid after the due events have run.
    m_shown->UpdateWindow();
}

CPoint LayerViewTest::DeviceOf(double x, double y) const
{
    const double scale = m_shown->GetScale();
    // The cast drops the fraction. With the left edge at 100 and scale 2, x = 130.3 gives 60.6 and
    // so pixel 60.
    return CPoint(static_cast<int>((x - m_shown->m_rcWorld.left) * scale),
                  static_cast<int>((y - m_shown->m_rcWorld.top) * scale));
}

COLORREF LayerViewTest::WindowPixel(CPoint at) const
{
    CClientDC dc(m_shown);
    return dc.GetPixel(at.x, at.y);
}

std::vector<std::string> LayerViewTest::Messages() const
{
    std::vector<std::string> texts;
    for (const ModalRecord& r : ModalHook::Shown())
        if (r.kind == ModalRecord::messageBox)
            texts.push_back(r.text);
    return texts;
}
