/*
 * Answers the PBM_ messages of a progress bar from its own fields and copies them to a
 * QProgressBar for display. Proc decodes a message and saves the old value for the answer,
 * SetRange and SetPos clamp and store, and Show brings the Qt bar in line. Nothing is read back
 * from the bar, so a range or position changed without Show leaves the display behind.
 */
#include "platform/ui/qt/ProgressControl.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/qt/windowhandle.h"

#include <QProgressBar>

#include <algorithm>

ProgressControl::ProgressControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    m_bar = new QProgressBar(w->m_widget);
    m_bar->setTextVisible(false);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setOrientation((Style() & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    Host(m_bar);
    Show();
}

void ProgressControl::Show()
{
    // Qt shows a busy bar for an empty range; the platform shows an empty one.
    if (m_high > m_low)
        m_bar->setRange(m_low, m_high);
    else
        m_bar->setRange(0, 1);
    // The value comes after the range because QProgressBar ignores a value outside its current
    // range.
    m_bar->setValue(m_high > m_low ? m_pos : 0);
}

void ProgressControl::SetRange(int low, int high)
{
    m_low = low;
    m_high = high;
    // An inverted range is stored as given, so the bounds are ordered here: std::clamp needs the
    // lower one first. Shrinking the range to 0 to 50 moves a position of 80 to 50.
    m_pos = std::clamp(m_pos, std::min(low, high), std::max(low, high));
    Show();
}

void ProgressControl::SetPos(long long position)
{
    m_pos = static_cast<int>(std::clamp<long long>(position, std::min(m_low, m_high), std::max(m_low, m_high)));
    Show();
}

bool ProgressControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case PBM_SETRANGE: {
        LRESULT previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_low), static_cast<WORD>(m_high)));
        SetRange(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam))));
        *result = previous;
        return true;
    }
    case PBM_SETRANGE32: {
        LRESULT previous = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_low), static_cast<WORD>(m_high)));
        SetRange(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
        *result = previous;
        return true;
    }
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
            range->iLow = m_low;
            range->iHigh = m_high;
        }
        *result = wParam ? m_low : m_high;
        return true;
    case PBM_SETPOS: {
        int previous = m_pos;
        SetPos(static_cast<int>(static_cast<INT_PTR>(wParam)));
        *result = previous;
        return true;
    }
    case PBM_DELTAPOS: {
        int previous = m_pos;
        // Added as long long so that a large step cannot overflow int before SetPos clamps the
        // sum.
        SetPos(static_cast<long long>(m_pos) + static_cast<int>(static_cast<INT_PTR>(wParam)));
        *result = previous;
        return true;
    }
    case PBM_SETSTEP: {
        int previous = m_step;
        m_step = static_cast<int>(static_cast<INT_PTR>(wParam));
        *result = previous;
        return true;
    }
    case PBM_STEPIT: {
        int previous = m_pos;
        long long next = static_cast<long long>(m_pos) + m_step;
        // Landing exactly on the end is no wrap: in 0 to 100, 90 + 10 stays 100, while 95 + 10 =
        // 105 becomes 5. Adding span before the second remainder serves negative steps: 5 - 10 =
        // -5 becomes 95.
        long long span = static_cast<long long>(m_high) - m_low;
        // Past the end the bar starts over from the beginning.
        if (span > 0 && (next > m_high || next < m_low))
            next = m_low + (((next - m_low) % span) + span) % span;
        SetPos(next);
        *result = previous;
        return true;
    }
    case PBM_GETPOS:
        *result = m_pos;
        return true;
    default:
        return false;
    }
}
