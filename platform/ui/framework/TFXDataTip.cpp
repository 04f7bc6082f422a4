/*
 * Runs a tip window through two timers: Set stores the text and starts the delay timer, whose tick
 * calls ShowNow, which sizes and shows the window and starts the follow timer. Each follow tick
 * then moves the tip with the pointer or hides it. Hide stops both timers and can be called in any
 * state. The parent is held as a plain pointer, so the timer handler checks its window before
 * using it.
 */
#include "platform/ui/framework/TFXDataTip.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(TFXDataTip, CWnd)

BEGIN_MESSAGE_MAP(TFXDataTip, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kDelayTimer = 1;
constexpr UINT_PTR kFollowTimer = 2;
constexpr int kMargin = 3;

} // namespace

TFXDataTip::TFXDataTip() = default;

TFXDataTip::~TFXDataTip()
{
    DestroyWindow();
}

BOOL TFXDataTip::Create(CWnd* pParentWnd)
{
    // The parent needs a live window already, as its handle becomes the owner of the tip.
    if (!pParentWnd || !::IsWindow(pParentWnd->m_hWnd))
        return FALSE;
    m_pParent = pParentWnd;
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, nullptr, WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                    pParentWnd->m_hWnd, nullptr);
}

BOOL TFXDataTip::IsShown() const
{
    return ::IsWindow(m_hWnd) && IsWindowVisible();
}

void TFXDataTip::Set(CPoint point, LPCSTR lpszText)
{
    if (!::IsWindow(m_hWnd) || !m_pParent || !lpszText || !*lpszText) {
        Hide();
        return;
    }
    m_strText = lpszText;
    m_setPoint = point;
    // Kept in screen coordinates so that Follow can compare it directly with the cursor position.
    m_pParent->ClientToScreen(&m_setPoint);
    // A visible tip takes the new text and place at once, without a second delay.
    if (IsShown()) {
        ShowNow();
        return;
    }
    m_waiting = true;
    // Setting a timer under an id already running replaces it, so repeated calls restart the delay
    // and only the last text appears.
    SetTimer(kDelayTimer, m_nDelay, nullptr);
}

void TFXDataTip::Hide()
{
    m_waiting = false;
    if (!::IsWindow(m_hWnd))
        return;
    KillTimer(kDelayTimer);
    KillTimer(kFollowTimer);
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

CSize TFXDataTip::TextSize()
{
    CSize size(0, 0);
    if (CDC* dc = GetDC()) {
        // Must be the font OnPaint draws with, or the measured size would not fit the text.
        HGDIOBJ old = ::SelectObject(dc->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        CRect rect(0, 0, 0, 0);
        dc->DrawText(m_strText, &rect, DT_CALCRECT | DT_NOPREFIX | DT_LEFT);
        ::SelectObject(dc->m_hDC, old);
        ReleaseDC(dc);
        size = rect.Size();
    }
    return size;
}

void TFXDataTip::ShowNow()
{
    m_waiting = false;
    KillTimer(kDelayTimer);
    CPoint pointer;
    ::GetCursorPos(&pointer);
    CSize text = TextSize();
    // The window's border takes a pixel on each side.
    int width = text.cx + 2 * kMargin + 2;
    // A text of 100 by 13 pixels gives a window of 108 by 21.
    int height = text.cy + 2 * kMargin + 2;
    SetWindowPos(nullptr, pointer.x + m_offset.x, pointer.y + m_offset.y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Invalidate();
    SetTimer(kFollowTimer, 50, nullptr);
}

void TFXDataTip::Follow()
{
    CPoint pointer;
    ::GetCursorPos(&pointer);
    CRect parent;
    m_pParent->GetWindowRect(&parent);
    // With the default tolerance of 24, a tip set at x 200 stays while the pointer is at 224 and
    // hides at 225.
    if (!parent.PtInRect(pointer) || std::abs(pointer.x - m_setPoint.x) > m_nTolerance ||
        std::abs(pointer.y - m_setPoint.y) > m_nTolerance) {
        Hide();
        return;
    }
    CRect window;
    GetWindowRect(&window);
    if (window.TopLeft() != CPoint(pointer.x + m_offset.x, pointer.y + m_offset.y))
        SetWindowPos(nullptr, pointer.x + m_offset.x, pointer.y + m_offset.y, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void TFXDataTip::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kDelayTimer) {
        // KillTimer does not remove a WM_TIMER already queued, so a late tick after Hide is
        // stopped by the m_waiting test.
        if (m_waiting && m_pParent && ::IsWindow(m_pParent->m_hWnd))
            ShowNow();
        else
            KillTimer(kDelayTimer);
        return;
    }
    if (nIDEvent == kFollowTimer) {
        if (m_pParent && ::IsWindow(m_pParent->m_hWnd))
            Follow();
        else
            Hide();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void TFXDataTip::OnPaint()
{
    // CPaintDC validates the update region; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_INFOBK));
    HGDIOBJ old = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    CRect text = client;
    text.DeflateRect(kMargin, kMargin);
    dc.DrawText(m_strText, &text, DT_NOPREFIX | DT_LEFT);
    ::SelectObject(dc.m_hDC, old);
}
