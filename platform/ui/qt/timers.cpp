/*
 * Gives windows, and the thread without a window, timers by id on top of QTimer. SetTimer finds or
 * makes the entry in the window's list (or in ThreadTimers) and connects its QTimer to Tick, which
 * calls the timer's procedure or sends WM_TIMER; KillTimer takes the entry out. The connection
 * carries the window's serial, so a late tick cannot reach a newer window with the same handle.
 */
#include "platform/ui/winapi/timers.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// Timers that belong to no window, by id.
std::vector<std::unique_ptr<WindowTimer>>& ThreadTimers()
{
    static std::vector<std::unique_ptr<WindowTimer>> timers;
    return timers;
}

// Milliseconds since the first call, not since the system started; as a DWORD it wraps after about
// 49.7 days.
DWORD Ticks()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<DWORD>(clock.elapsed());
}

// A tick: the timer's procedure when it has one (the window's procedure is
// not asked then, as on the platform), otherwise WM_TIMER to the window.
void Tick(HWND hwnd, std::uint64_t serial, UINT_PTR id, TIMERPROC proc)
{
    if (hwnd && WindowSerial(hwnd) != serial)
        return;
    if (proc)
        proc(hwnd, WM_TIMER, id, Ticks());
    else if (hwnd)
        ::SendMessage(hwnd, WM_TIMER, static_cast<WPARAM>(id), 0);
}

std::vector<std::unique_ptr<WindowTimer>>::iterator Find(std::vector<std::unique_ptr<WindowTimer>>& timers,
                                                         UINT_PTR id)
{
    return std::find_if(timers.begin(), timers.end(), [id](const auto& t) { return t->id == id; });
}

} // namespace

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (!QCoreApplication::instance())
        return 0;
    HWND__* w = nullptr;
    if (hWnd) {
        w = LookupWindow(hWnd);
        if (!w)
            return 0;
    }
    auto& timers = w ? w->m_timers : ThreadTimers();

    UINT_PTR id = nIDEvent;
    if (!w) {
        // Without a window the platform chooses the id unless an existing
        // timer's id is given.
        if (Find(timers, id) == timers.end()) {
            // Counts up from 1, passing over 0 (which means failure) and ids in use. An id given
            // without a window that no timer has is replaced: asking for 7 first yields 1.
            static UINT_PTR next = 1;
            do {
                id = next++;
            } while (Find(timers, id) != timers.end() || id == 0);
        }
    }

    auto it = Find(timers, id);
    WindowTimer* timer;
    if (it == timers.end()) {
        timers.push_back(std::make_unique<WindowTimer>());
        timer = timers.back().get();
        timer->id = id;
        timer->timer = new QTimer(w && w->m_widget ? static_cast<QObject*>(w->m_widget) : QCoreApplication::instance());
    } else {
        // A known id restarts its timer with the new interval and procedure. The old connection
        // has to go, or each timeout would tick twice.
        timer = it->get();
        timer->timer->stop();
        QObject::disconnect(timer->timer, nullptr, nullptr, nullptr);
    }
    timer->proc = lpTimerFunc;
    std::uint64_t serial = WindowSerial(hWnd);
    QObject::connect(timer->timer, &QTimer::timeout, timer->timer,
                     [hWnd, serial, id, lpTimerFunc] { Tick(hWnd, serial, id, lpTimerFunc); });
    // QTimer takes an int, so longer intervals are cut to 2147483647 ms.
    timer->timer->start(static_cast<int>(std::min<UINT>(uElapse, 0x7FFFFFFF)));
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    HWND__* w = nullptr;
    if (hWnd) {
        w = LookupWindow(hWnd);
        if (!w)
            return FALSE;
    }
    auto& timers = w ? w->m_timers : ThreadTimers();
    auto it = Find(timers, uIDEvent);
    if (it == timers.end())
        return FALSE;
    (*it)->timer->stop();
    (*it)->timer->deleteLater();
    // The id is free at once; only the QTimer's deletion waits, since this may be called from its
    // own tick.
    timers.erase(it);
    return TRUE;
}
