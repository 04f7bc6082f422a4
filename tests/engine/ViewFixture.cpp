#include "tests/engine/ViewFixture.h"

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
    doc->m_bAutoDelete = FALSE;
    EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 40, 40, width, height, nullptr, nullptr));
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &m_host,
                             AFX_IDW_PANE_FIRST, &context));
}

ViewHost::~ViewHost()
{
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
