/*
 * Keeps the range, page and position of a window's two standard scroll bars, answers the
 * scroll-bar calls from them, and draws and drives the bars through the Qt style. The setters
 * write m_bars and pull the values back into range; a new range or page may also show or hide the
 * bar through its style bit. Input runs through BeginTracking, TrackMove and EndTracking: the
 * gesture is kept in the window's m_tracking, g_tracking names the window being tracked, and the
 * window hears of it by WM_HSCROLL or WM_VSCROLL. A handler may destroy the window, so the handle
 * is looked up again after a send.
 */
#include "platform/ui/winapi/scrollbars.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowsystem.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>

namespace {

// Press-and-hold repeat of arrows and page areas.
constexpr int kFirstRepeatMs = 350;
// The first repeat waits 350 ms, so a short click scrolls once. Later ones start 50 ms after the
// previous message has been handled, at best about 20 a second.
constexpr int kRepeatMs = 50;

// The window whose bar is held down, or null. TrackingWindow looks it up before handing it out, as
// the window may have gone in the meantime.
HWND__* g_tracking = nullptr;

// SB_HORZ and SB_VERT double as indexes into m_bars, so a caller's nBar has to pass this test
// before it is used as one.
bool IsStandardBar(int nBar)
{
    return nBar == SB_HORZ || nBar == SB_VERT;
}

// Null without a QApplication, as only that has a widget style. The callers then find no parts and
// draw no bars.
QStyle* Style()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr;
}

// Brings the page and the position back in line with the range. The page is cut first, so that
// Limit() is asked of a state whose page already fits.
void Clamp(ScrollBarState& b)
{
    // 64 bits, since the number of positions can exceed an int: -2147483648 to 2147483647 holds
    // 4294967296. A range of 0 to 99 holds 100, so a page of 150 becomes 100.
    long long range = static_cast<long long>(b.nMax) - b.nMin + 1;
    if (range <= 0)
        b.nPage = 0;
    else if (static_cast<long long>(b.nPage) > range)
        b.nPage = static_cast<UINT>(range);
    // std::clamp requires a lower bound that is not above the upper one. Should Limit() fall below
    // nMin, the upper bound becomes nMin and so does the position.
    int limit = std::max(b.nMin, b.Limit());
    b.nPos = std::clamp(b.nPos, b.nMin, limit);
}

// Only schedules a repaint of the widget, so no window code runs from here and several calls in a
// row end in one paint.
void RedrawBars(HWND__* w)
{
    if (w->m_widget)
        w->m_widget->update();
}

// Shows or hides a bar through its style bit; the client area follows.
void SetBarShown(HWND__* w, int bar, bool show)
{
    DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    bool shown = (w->m_style & bit) != 0;
    // A bit that already matches stops here, so a size handler that sets the same range again does
    // not start another round of layout.
    if (shown == show)
        return;
    if (show)
        w->m_style |= bit;
    else
        w->m_style &= ~bit;
    windowsystem::NonClientChanged(w);
}

// After a range or page change: a bar that has nothing to scroll goes away
// (or is disabled with SIF_DISABLENOSCROLL), one that has comes back.
void UpdateBarVisibility(HWND__* w, int bar, bool disableNoScroll)
{
    ScrollBarState& b = w->m_bars[bar];
    bool needed = b.Scrollable();
    // The bar keeps its place and is only greyed, so the client area does not change its size as
    // the contents grow and shrink.
    if (disableNoScroll) {
        b.disabled = !needed;
        SetBarShown(w, bar, true);
    } else {
        // The disabled flag is cleared only when there is something to scroll again. This also
        // lifts an earlier EnableScrollBar that disabled the bar.
        if (needed)
            b.disabled = false;
        SetBarShown(w, bar, needed);
    }
}

// The style's description of a bar. The style lays a bar's parts out from
// the top left corner of its rectangle, so the rectangle starts at (0, 0)
// here and points and painting are moved to the bar's place.
QStyleOptionSlider Option(const HWND__* w, int bar)
{
    const ScrollBarState& b = w->m_bars[bar];
    QStyleOptionSlider opt;
    if (w->m_widget)
        opt.initFrom(w->m_widget);
    opt.rect = QRect(QPoint(0, 0), windowsystem::ScrollBarRect(w, bar).size());
    opt.orientation = bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical;
    opt.minimum = b.nMin;
    // Qt's maximum is the last position the thumb can take, whereas nMax also counts the positions
    // covered by the last page.
    opt.maximum = std::max(b.nMin, b.Limit());
    opt.pageStep = static_cast<int>(b.nPage);
    opt.singleStep = 1;
    // A dragged thumb is drawn at nTrackPos, so it follows the pointer even when the window leaves
    // nPos alone until the drag ends.
    bool thumbTracked = g_tracking == w && w->m_tracking.bar == bar && w->m_tracking.part == ScrollTracking::thumb;
    opt.sliderPosition = thumbTracked ? b.nTrackPos : b.nPos;
    opt.sliderValue = opt.sliderPosition;
    opt.upsideDown = false;
    opt.subControls = QStyle::SC_All;
    // initFrom has copied the state of the whole widget. These flags concern the bar alone and are
    // worked out anew below.
    opt.state &= ~(QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Sunken);
    if (!b.disabled && b.Scrollable() && !(w->m_style & WS_DISABLED))
        opt.state |= QStyle::State_Enabled;
    if (bar == SB_HORZ)
        opt.state |= QStyle::State_Horizontal;
    // The held part is named as the active one beside State_Sunken, so that the style can draw
    // that part pressed and not the entire bar.
    if (g_tracking == w && w->m_tracking.bar == bar) {
        switch (w->m_tracking.part) {
        case ScrollTracking::lineUp: opt.activeSubControls = QStyle::SC_ScrollBarSubLine; break;
        case ScrollTracking::lineDown: opt.activeSubControls = QStyle::SC_ScrollBarAddLine; break;
        case ScrollTracking::pageUp: opt.activeSubControls = QStyle::SC_ScrollBarSubPage; break;
        case ScrollTracking::pageDown: opt.activeSubControls = QStyle::SC_ScrollBarAddPage; break;
        case ScrollTracking::thumb: opt.activeSubControls = QStyle::SC_ScrollBarSlider; break;
        default: break;
        }
        opt.state |= QStyle::State_Sunken;
    }
    return opt;
}

// The rectangle of one part, counted from the bar's own top left corner; add the bar's place to
// get widget coordinates. Empty when there is no style.
QRect SubControl(const HWND__* w, int bar, QStyle::SubControl sc)
{
    QStyle* style = Style();
    if (!style)
        return QRect();
    QStyleOptionSlider opt = Option(w, bar);
    return style->subControlRect(QStyle::CC_ScrollBar, &opt, sc, w->m_widget);
}

// The part of a bar under a point of the window's widget.
ScrollTracking::Part PartAt(const HWND__* w, int bar, QPoint p)
{
    QStyle* style = Style();
    if (!style)
        return ScrollTracking::none;
    QStyleOptionSlider opt = Option(w, bar);
    // Option describes the bar at (0, 0), so the point is moved there too: for a bar starting at x
    // 300, a point at x 305 becomes 5.
    QPoint local = p - windowsystem::ScrollBarRect(w, bar).topLeft();
    switch (style->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, local, w->m_widget)) {
    case QStyle::SC_ScrollBarSubLine: return ScrollTracking::lineUp;
    case QStyle::SC_ScrollBarAddLine: return ScrollTracking::lineDown;
    case QStyle::SC_ScrollBarSubPage: return ScrollTracking::pageUp;
    case QStyle::SC_ScrollBarAddPage: return ScrollTracking::pageDown;
    case QStyle::SC_ScrollBarSlider: return ScrollTracking::thumb;
    default: return ScrollTracking::none;
    }
}

// A drag looks only at the coordinate along the bar, so the pointer may stray sideways without
// effect.
int Along(int bar, QPoint p)
{
    return bar == SB_HORZ ? p.x() : p.y();
}

// The position has just the high 16 bits of wParam, so 70000 arrives as 4464. A window with a
// longer range has to read nTrackPos through GetScrollInfo while it handles the message.
void SendScroll(HWND__* w, int bar, UINT code, int pos = 0)
{
    ::SendMessage(w, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL,
                  MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos & 0xFFFF)), 0);
}

// The horizontal codes (SB_LINELEFT and the like) have the same values as these vertical ones, so
// one table serves both bars.
UINT CodeOf(ScrollTracking::Part part)
{
    switch (part) {
    case ScrollTracking::lineUp: return SB_LINEUP;
    case ScrollTracking::lineDown: return SB_LINEDOWN;
    case ScrollTracking::pageUp: return SB_PAGEUP;
    case ScrollTracking::pageDown: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

// A held arrow or page area repeats while the pointer stays on it (for a
// page area: on the same side of the thumb).
void Repeat(HWND__* w)
{
    // The timeout may come after the tracking has ended or moved to another window; nothing of w
    // is read before this is ruled out.
    if (g_tracking != w || !LookupWindow(w))
        return;
    ScrollTracking& t = w->m_tracking;
    // The hit test uses the thumb's present place. Once paging has brought the thumb under the
    // pointer, the part there is no longer the page area and the messages stop; the timer keeps
    // running, so they resume if the pointer comes back onto the held part.
    if (PartAt(w, t.bar, t.lastPoint) == t.part)
        SendScroll(w, t.bar, CodeOf(t.part));
    // The handler may have ended the tracking or destroyed the window. The timer is single-shot
    // and restarted only now, so slow scrolling cannot pile up ticks.
    if (g_tracking == w && LookupWindow(w) && t.repeat)
        t.repeat->start(kRepeatMs);
}

} // namespace

// ---- The bars' values -------------------------------------------------------------

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw)
{
    // A scroll-bar control keeps its own state (ScrollBarControl).
    if (nBar == SB_CTL)
        return static_cast<int>(::SendMessage(hWnd, SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpsi)));
    HWND__* w = LookupWindow(hWnd);
    if (!w || !lpsi || !IsStandardBar(nBar))
        return 0;
    ScrollBarState& b = w->m_bars[nBar];
    // The fields named in fMask are all stored before anything is clamped, so a new position is
    // judged by the new range: going from 0 to 10 to 0 to 100 with position 50 in one call keeps
    // 50, where clamping in between would give 10.
    if (lpsi->fMask & SIF_RANGE) {
        b.nMin = lpsi->nMin;
        b.nMax = lpsi->nMax;
    }
    if (lpsi->fMask & SIF_PAGE)
        b.nPage = lpsi->nPage;
    if (lpsi->fMask & SIF_POS)
        b.nPos = lpsi->nPos;
    Clamp(b);
    // Read before the bar is shown or hidden, since the resulting size change can run window code
    // that scrolls again or destroys the window.
    int pos = b.nPos;
    // A change of position alone leaves the bar's visibility as it is, so SIF_DISABLENOSCROLL
    // counts only together with a range or a page.
    if (lpsi->fMask & (SIF_RANGE | SIF_PAGE))
        UpdateBarVisibility(w, nBar, (lpsi->fMask & SIF_DISABLENOSCROLL) != 0);
    if (bRedraw && LookupWindow(hWnd))
        RedrawBars(w);
    return pos;
}

// Fills only the fields asked for in fMask and leaves the others untouched; a mask that asks for
// none of them fails.
BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    if (nBar == SB_CTL)
        return static_cast<BOOL>(::SendMessage(hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
    HWND__* w = LookupWindow(hWnd);
    if (!w || !lpsi || !IsStandardBar(nBar) || !(lpsi->fMask & SIF_ALL))
        return FALSE;
    const ScrollBarState& b = w->m_bars[nBar];
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = b.nMin;
        lpsi->nMax = b.nMax;
    }
    if (lpsi->fMask & SIF_PAGE)
        lpsi->nPage = b.nPage;
    if (lpsi->fMask & SIF_POS)
        lpsi->nPos = b.nPos;
    if (lpsi->fMask & SIF_TRACKPOS) {
        // Outside a thumb drag nTrackPos is left over from an earlier one, so the ordinary
        // position is reported instead.
        bool tracking = g_tracking == w && w->m_tracking.bar == nBar && w->m_tracking.part == ScrollTracking::thumb;
        lpsi->nTrackPos = tracking ? b.nTrackPos : b.nPos;
    }
    return TRUE;
}

// Returns the position held before the call, while the new one is clamped: 120 on a bar whose
// limit is 90 stores 90. For a standard bar no message goes to the window, so a scroll handler can
// call this without being entered again.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (nBar == SB_CTL)
        return static_cast<int>(::SendMessage(hWnd, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
    HWND__* w = LookupWindow(hWnd);
    if (!w || !IsStandardBar(nBar))
        return 0;
    ScrollBarState& b = w->m_bars[nBar];
    int old = b.nPos;
    b.nPos = nPos;
    Clamp(b);
    if (bRedraw)
        RedrawBars(w);
    return old;
}

// During a thumb drag this is still the position last set, not where the thumb is drawn. A 0 can
// also mean that there is no such window or bar.
int GetScrollPos(HWND hWnd, int nBar)
{
    if (nBar == SB_CTL)
        return static_cast<int>(::SendMessage(hWnd, SBM_GETPOS));
    HWND__* w = LookupWindow(hWnd);
    if (!w || !IsStandardBar(nBar))
        return 0;
    return w->m_bars[nBar].nPos;
}

// Goes through SetScrollInfo with the range alone: page and position are kept but clamped to it,
// and the bar goes away when nothing is left to scroll.
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (nBar == SB_CTL) {
        ::SendMessage(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
        // The control answers with a position, and 0 is a valid one, so success is judged by
        // whether the window exists.
        return LookupWindow(hWnd) ? TRUE : FALSE;
    }
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    // Checked here because SetScrollInfo returns a position, from which a failure could not be
    // told.
    if (!LookupWindow(hWnd) || !IsStandardBar(nBar))
        return FALSE;
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

// For a standard bar either pointer may be null; that end of the range is then not written.
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    if (nBar == SB_CTL) {
        ::SendMessage(hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
        return LookupWindow(hWnd) ? TRUE : FALSE;
    }
    HWND__* w = LookupWindow(hWnd);
    if (!w || !IsStandardBar(nBar))
        return FALSE;
    if (lpMinPos)
        *lpMinPos = w->m_bars[nBar].nMin;
    if (lpMaxPos)
        *lpMaxPos = w->m_bars[nBar].nMax;
    return TRUE;
}

// Changes the style bits alone. Range, page and position stay, and a later change of range or page
// through SetScrollInfo decides anew whether the bar is shown.
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (wBar == SB_CTL) {
        ::ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return LookupWindow(hWnd) ? TRUE : FALSE;
    }
    HWND__* w = LookupWindow(hWnd);
    if (!w || (wBar != SB_HORZ && wBar != SB_VERT && wBar != SB_BOTH))
        return FALSE;
    // SB_BOTH changes the two bits together, so the frame is laid out once and not once for each
    // bar.
    DWORD bits = wBar == SB_HORZ ? WS_HSCROLL : wBar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    DWORD before = w->m_style;
    if (bShow)
        w->m_style |= bits;
    else
        w->m_style &= ~bits;
    if (before != w->m_style)
        windowsystem::NonClientChanged(w);
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (static_cast<int>(wSBflags) == SB_CTL)
        return static_cast<BOOL>(::SendMessage(hWnd, SBM_ENABLE_ARROWS, wArrows));
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // One flag stands for the whole bar: ESB_DISABLE_BOTH sets it, and other values clear it.
    bool disable = wArrows == ESB_DISABLE_BOTH;
    BOOL changed = FALSE;
    // Relies on SB_HORZ and SB_VERT being neighbouring values. The result is TRUE only if a flag
    // really changed.
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        if (static_cast<int>(wSBflags) != bar && static_cast<int>(wSBflags) != SB_BOTH)
            continue;
        if (w->m_bars[bar].disabled != disable) {
            w->m_bars[bar].disabled = disable;
            changed = TRUE;
        }
    }
    RedrawBars(w);
    return changed;
}

BOOL GetScrollBarInfo(HWND hWnd, LONG idObject, SCROLLBARINFO* psbi)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || !psbi || (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL))
        return FALSE;
    int bar = idObject == OBJID_HSCROLL ? SB_HORZ : SB_VERT;
    *psbi = SCROLLBARINFO{};
    psbi->cbSize = sizeof(SCROLLBARINFO);
    QRect r = windowsystem::ScrollBarRect(w, bar);
    // A bar that is not shown has an empty rectangle. That is an answer and not a failure: the
    // call succeeds and the other measures stay zero.
    if (r.isEmpty()) {
        psbi->rgstate[0] = STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    QPoint origin = w->m_widget->mapToGlobal(r.topLeft());
    ::SetRect(&psbi->rcScrollBar, origin.x(), origin.y(), origin.x() + r.width(), origin.y() + r.height());
    QRect thumb = SubControl(w, bar, QStyle::SC_ScrollBarSlider);
    QRect line = SubControl(w, bar, QStyle::SC_ScrollBarSubLine);
    // These lengths run along the bar from its own start, while rcScrollBar is in screen
    // coordinates: a thumb at 20 that is 30 long gives 20 and 50.
    psbi->dxyLineButton = bar == SB_HORZ ? line.width() : line.height();
    psbi->xyThumbTop = bar == SB_HORZ ? thumb.left() : thumb.top();
    psbi->xyThumbBottom = psbi->xyThumbTop + (bar == SB_HORZ ? thumb.width() : thumb.height());
    if (w->m_bars[bar].disabled || !w->m_bars[bar].Scrollable())
        psbi->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
    return TRUE;
}

// ---- Input and painting -----------------------------------------------------------

bool scrollbarinput::BeginTracking(HWND__* w, int bar, QPoint widgetPoint)
{
    // Returns whether the press was taken. A bar that cannot scroll, or a point on no part, leaves
    // the tracking state as it was.
    const ScrollBarState& b = w->m_bars[bar];
    if (b.disabled || !b.Scrollable() || (w->m_style & WS_DISABLED))
        return false;
    ScrollTracking::Part part = PartAt(w, bar, widgetPoint);
    if (part == ScrollTracking::none)
        return false;

    // The state is complete before the first message goes out, since its handler may ask for the
    // scroll info or end the tracking.
    ScrollTracking& t = w->m_tracking;
    t.bar = bar;
    t.part = part;
    t.lastPoint = widgetPoint;
    g_tracking = w;

    if (part == ScrollTracking::thumb) {
        // The drag starts where the thumb is now.
        w->m_bars[bar].nTrackPos = w->m_bars[bar].nPos;
        // How far into the thumb it was gripped. TrackMove takes this off again, or the thumb
        // would jump to the pointer: a thumb starting at 40 and pressed at 46 gives 6.
        QRect thumb = SubControl(w, bar, QStyle::SC_ScrollBarSlider);
        QPoint local = widgetPoint - windowsystem::ScrollBarRect(w, bar).topLeft();
        t.grabOffset = Along(bar, local) - (bar == SB_HORZ ? thumb.left() : thumb.top());
        RedrawBars(w);
        return true;
    }

    // Made at the first press on an arrow or page area and kept for later ones. It belongs to the
    // widget, and the connection ends with it.
    if (!t.repeat) {
        t.repeat = new QTimer(w->m_widget);
        t.repeat->setSingleShot(true);
        QObject::connect(t.repeat, &QTimer::timeout, t.repeat, [w] { Repeat(w); });
    }
    RedrawBars(w);
    // The first step comes at once and not after the delay. Its handler may destroy the window or
    // end the tracking, hence the checks before the timer starts.
    SendScroll(w, bar, CodeOf(part));
    if (g_tracking == w && LookupWindow(w) && t.repeat)
        t.repeat->start(kFirstRepeatMs);
    return true;
}

// Null when nothing is tracked or the tracked window has gone.
HWND__* scrollbarinput::TrackingWindow()
{
    return LookupWindow(g_tracking);
}

void scrollbarinput::TrackMove(HWND__* w, QPoint widgetPoint)
{
    ScrollTracking& t = w->m_tracking;
    // For an arrow or page area noting the point is enough: Repeat tests it at its next tick.
    t.lastPoint = widgetPoint;
    if (t.part != ScrollTracking::thumb) {
        RedrawBars(w);
        return;
    }
    QStyle* style = Style();
    if (!style)
        return;
    QRect groove = SubControl(w, t.bar, QStyle::SC_ScrollBarGroove);
    QRect thumb = SubControl(w, t.bar, QStyle::SC_ScrollBarSlider);
    bool horizontal = t.bar == SB_HORZ;
    // The thumb can travel the groove less its own length: a groove of 200 and a thumb of 50 leave
    // 150 pixels.
    int span = horizontal ? groove.width() - thumb.width() : groove.height() - thumb.height();
    QPoint local = widgetPoint - windowsystem::ScrollBarRect(w, t.bar).topLeft();
    // Where the thumb would start within the groove: a pointer at 96, a grip of 6 and a groove
    // starting at 15 give 75. Over 150 pixels and positions 0 to 90 that is position 45. Clamping
    // below lets the pointer run past either end of the bar.
    int pixel = Along(t.bar, local) - t.grabOffset - (horizontal ? groove.left() : groove.top());
    ScrollBarState& b = w->m_bars[t.bar];
    int limit = std::max(b.nMin, b.Limit());
    int value = QStyle::sliderValueFromPosition(b.nMin, limit, std::clamp(pixel, 0, std::max(span, 0)),
                                                std::max(span, 0), false);
    // Several pixels can mean the same position; the window hears only of a change.
    if (value == b.nTrackPos)
        return;
    b.nTrackPos = value;
    RedrawBars(w);
    SendScroll(w, t.bar, SB_THUMBTRACK, value);
}

void scrollbarinput::EndTracking(HWND__* w)
{
    // Makes a second call, or one for a window that is not tracked, harmless.
    if (g_tracking != w)
        return;
    ScrollTracking& t = w->m_tracking;
    if (t.repeat)
        t.repeat->stop();
    // Copied because the tracking fields are reset before SB_ENDSCROLL goes out, which still needs
    // the bar.
    int bar = t.bar;
    ScrollTracking::Part part = t.part;
    int trackPos = w->m_bars[bar].nTrackPos;
    // A window being destroyed gets no more messages, but its tracking is still ended.
    bool notify = LookupWindow(w) && w->m_pWnd && !w->m_destroying;

    // The thumb reports its place while it is still the tracked one (the
    // track position), then the tracking ends.
    if (notify && part == ScrollTracking::thumb)
        SendScroll(w, bar, SB_THUMBPOSITION, trackPos);
    if (!LookupWindow(w))
        return;
    // Cleared before SB_ENDSCROLL, so a handler that asks for the track position finds no drag in
    // progress.
    g_tracking = nullptr;
    t.bar = -1;
    t.part = ScrollTracking::none;
    RedrawBars(w);
    if (notify && LookupWindow(w))
        SendScroll(w, bar, SB_ENDSCROLL);
}

void scrollbarinput::Paint(HWND__* w, QPainter& painter)
{
    QStyle* style = Style();
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        if (!windowsystem::HasScrollBar(w, bar))
            continue;
        QStyleOptionSlider opt = Option(w, bar);
        if (style) {
            painter.save();
            painter.translate(windowsystem::ScrollBarRect(w, bar).topLeft());
            style->drawComplexControl(QStyle::CC_ScrollBar, &opt, &painter, w->m_widget);
            painter.restore();
        }
    }
    // The corner square belongs to neither bar, so it is filled here or old pixels would remain in
    // it.
    QRect box = windowsystem::SizeBoxRect(w);
    if (!box.isEmpty())
        painter.fillRect(box, w->m_widget ? w->m_widget->palette().window() : QBrush(Qt::lightGray));
}
