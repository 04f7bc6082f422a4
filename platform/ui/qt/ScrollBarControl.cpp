/*
 * Turns the user's actions on a QScrollBar into scroll messages to the parent, and leaves the
 * position to the program. The parent answers with SBM_ messages, Proc stores and clamps their
 * values in m_state, and Show copies m_state to the bar. m_quiet mutes the bar's signals while
 * Show runs, and m_dragging keeps new ranges and positions from moving the thumb under the user's
 * mouse. The parent may destroy the control while it handles a message, so code that goes on after
 * Scroll has to look the window up first.
 */
#include "platform/ui/qt/ScrollBarControl.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace {

// The window scroll bars' rules: the page no larger than the range, the
// position from the minimum to the limit.
void Clamp(ScrollBarState& b)
{
    // Counted in long long because the difference of two int bounds can overflow int.
    long long range = static_cast<long long>(b.nMax) - b.nMin + 1;
    if (range <= 0)
        b.nPage = 0;
    else if (static_cast<long long>(b.nPage) > range)
        b.nPage = static_cast<UINT>(range);
    // The outer max keeps the upper bound from falling below nMin, which std::clamp requires. With
    // a range of 0 to 99 and a page of 10, a position of 200 becomes 90.
    b.nPos = std::clamp(b.nPos, b.nMin, std::max(b.nMin, b.Limit()));
}

// Sees a mouse release before the bar does; returning false lets the bar handle it too. It is
// needed because sliderReleased tells of the thumb, not of the arrows or the trough.
class ReleaseWatch : public QObject {
public:
    explicit ReleaseWatch(std::function<void()> released) : m_released(std::move(released)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_released();
        return false;
    }

private:
    std::function<void()> m_released;
};

} // namespace

ScrollBarControl::ScrollBarControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    // A scroll-bar control starts with an empty range.
    m_state.nMin = 0;
    m_state.nMax = 0;
    m_bar = new QScrollBar(Vertical() ? Qt::Vertical : Qt::Horizontal, w->m_widget);
    // Without tracking, a drag moves the thumb but leaves the bar's value alone until the release.
    m_bar->setTracking(false);
    m_bar->setFocusPolicy(Qt::NoFocus);
    Host(m_bar);
    Show();
    QObject::connect(m_bar, &QAbstractSlider::actionTriggered, Context(), [this](int action) { Action(action); });
    QObject::connect(m_bar, &QAbstractSlider::sliderMoved, Context(), [this](int position) {
        if (m_quiet)
            return;
        // The thumb moves alone; the parent hears of where it is.
        m_dragging = true;
        // Stored before the message goes out, so a parent that asks for SIF_TRACKPOS while
        // handling SB_THUMBTRACK gets the full 32-bit position.
        m_state.nTrackPos = position;
        Scroll(SB_THUMBTRACK, position);
    });
    QObject::connect(m_bar, &QAbstractSlider::sliderReleased, Context(), [this] {
        if (!m_dragging)
            return;
        // Cleared before the messages so that a position the parent sets in answer reaches the
        // bar. The final Show moves the thumb to m_state.nPos, which puts it back where the drag
        // began if the parent set nothing.
        m_dragging = false;
        HWND hwnd = Handle();
        Scroll(SB_THUMBPOSITION, m_state.nTrackPos);
        if (LookupWindow(hwnd))
            Scroll(SB_ENDSCROLL, 0);
        if (LookupWindow(hwnd))
            Show();
    });
    auto* watch = new ReleaseWatch([this] {
        // A drag is left out because sliderReleased sends its own SB_ENDSCROLL. Clearing m_acted
        // before the message makes one press end once.
        if (m_acted && !m_dragging) {
            m_acted = false;
            Scroll(SB_ENDSCROLL, 0);
        }
    });
    watch->setParent(Context());
    m_bar->installEventFilter(watch);
}

bool ScrollBarControl::Vertical() const
{
    return (Style() & SBS_VERT) != 0;
}

UINT ScrollBarControl::DialogCode() const
{
    return DLGC_WANTARROWS;
}

void ScrollBarControl::Show()
{
    // The setters below can emit the same signals as the user's actions, and m_quiet keeps those
    // from reaching the parent. The range goes first because Qt bounds the value to it.
    m_quiet = true;
    m_bar->setRange(m_state.nMin, std::max(m_state.nMin, m_state.Limit()));
    m_bar->setPageStep(std::max<int>(1, static_cast<int>(m_state.nPage)));
    m_bar->setSingleStep(1);
    m_bar->setValue(m_state.nPos);
    m_bar->setSliderPosition(m_state.nPos);
    m_bar->setEnabled(m_state.Scrollable() && !m_state.disabled);
    m_quiet = false;
}

// The position travels in 16 bits, so 70000 arrives as 4464; a parent with a larger range has to
// ask for the track position during a drag.
void ScrollBarControl::Scroll(UINT code, int position)
{
    if (HWND parent = Parent())
        ::SendMessage(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                      MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(static_cast<SHORT>(position))),
                      reinterpret_cast<LPARAM>(Handle()));
}

// Qt emits actionTriggered after moving the slider position but before taking it over as the
// value, so putting the position back in here cancels the bar's own move.
void ScrollBarControl::Action(int action)
{
    if (m_quiet)
        return;
    UINT code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove:
        // A dragged thumb is told by sliderMoved; the bar keeps its position.
        if (!m_bar->isSliderDown())
            m_bar->setSliderPosition(m_state.nPos);
        return;
    default:
        return;
    }
    // The bar itself does not move: the parent sets the new position.
    m_bar->setSliderPosition(m_state.nPos);
    // Set before Scroll, since this object may be gone when it returns; the mouse release then
    // sends SB_ENDSCROLL.
    m_acted = true;
    Scroll(code, 0);
}

bool ScrollBarControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info) {
            *result = 0;
            return true;
        }
        if (info->fMask & SIF_RANGE) {
            m_state.nMin = info->nMin;
            m_state.nMax = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            m_state.nPage = info->nPage;
        if (info->fMask & SIF_POS)
            m_state.nPos = info->nPos;
        Clamp(m_state);
        // During a drag the new values wait in m_state and are shown at the release.
        if (!m_dragging)
            Show();
        *result = m_state.nPos;
        return true;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info || !(info->fMask & SIF_ALL)) {
            *result = FALSE;
            return true;
        }
        if (info->fMask & SIF_RANGE) {
            info->nMin = m_state.nMin;
            info->nMax = m_state.nMax;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = m_state.nPage;
        if (info->fMask & SIF_POS)
            info->nPos = m_state.nPos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = m_dragging ? m_state.nTrackPos : m_state.nPos;
        *result = TRUE;
        return true;
    }
    case SBM_SETPOS: {
        int previous = m_state.nPos;
        m_state.nPos = static_cast<int>(static_cast<INT_PTR>(wParam));
        Clamp(m_state);
        if (!m_dragging)
            Show();
        *result = previous;
        return true;
    }
    case SBM_GETPOS:
        *result = m_state.nPos;
        return true;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int previous = m_state.nPos;
        m_state.nMin = static_cast<int>(static_cast<INT_PTR>(wParam));
        m_state.nMax = static_cast<int>(lParam);
        Clamp(m_state);
        if (!m_dragging)
            Show();
        *result = previous;
        return true;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = m_state.nMin;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = m_state.nMax;
        *result = 0;
        return true;
    case SBM_ENABLE_ARROWS: {
        // Values other than ESB_DISABLE_BOTH enable the bar. The answer tells whether the state
        // changed.
        bool disable = wParam == ESB_DISABLE_BOTH;
        BOOL changed = disable != m_state.disabled;
        m_state.disabled = disable;
        Show();
        *result = changed;
        return true;
    }
    default:
        return false;
    }
}
