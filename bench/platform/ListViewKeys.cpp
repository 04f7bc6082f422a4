// A key, a click and a Shift-key in a report list view of 1,000,000 rows,
// against the same in a list of 1,000 rows, side by side in one run: the
// user's input changes the states of the rows it touches, and the time it
// takes must not grow with the list.
//
//   KeyDown       Down and Up in turn, on a row in the middle with the
//                 selection and the focus (goal: "large_ms" under 1, and
//                 "ratio", the large list's time over the small one's, near 1)
//   ShiftKeyDown  Shift+Down and Shift+Up in turn, growing and shrinking a
//                 run of selected rows
//   Click         a click on one row and then on the next, in turn

#include "platform/base/CRect.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/qt/ControlWindow.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct List {
    explicit List(int rows)
    {
        host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        list.Create(LVS_REPORT | LVS_SHOWSELALWAYS | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1001);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 300);
        list.SetRedraw(FALSE);
        for (int i = 0; i < rows; ++i)
            list.InsertItem(i, ("Nguyen Trai " + std::to_string(i)).c_str());
        list.SetRedraw(TRUE);
        list.SetFocus();
        middle = rows / 2;
        list.SetItemState(middle, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.EnsureVisible(middle, FALSE);
        QApplication::processEvents();
        table = static_cast<QTableView*>(ControlWindow::Of(list.m_hWnd)->Widget());
    }
    ~List()
    {
        list.DestroyWindow();
        host.DestroyWindow();
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = table->focusWidget() ? table->focusWidget() : table;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
    }
    void Click(int row)
    {
        const QPointF at = table->visualRect(table->model()->index(row, 0)).center();
        QWidget* viewport = table->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    CWnd host;
    CListCtrl list;
    QTableView* table = nullptr;
    int middle = 0;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `input` (given the step number) on both lists in turn.
void RunInput(benchmark::State& state, const std::function<void(List&, int)>& input)
{
    List large(1000000), small(1000);
    double largeTime = 0.0, smallTime = 0.0;
    int step = 0;
    for (auto _ : state) {
        // The input goes to the list that has the focus, as the user's does.
        large.list.SetFocus();
        auto t0 = Clock::now();
        input(large, step);
        const double s = Seconds(Clock::now() - t0);
        largeTime += s;
        state.SetIterationTime(s);
        small.list.SetFocus();
        t0 = Clock::now();
        input(small, step);
        smallTime += Seconds(Clock::now() - t0);
        ++step;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = smallTime > 0.0 ? largeTime / smallTime : 0.0;
    state.counters["large_ms"] = 1000.0 * largeTime / n;
    state.counters["small_ms"] = 1000.0 * smallTime / n;
    state.counters["large_selected"] = static_cast<double>(large.list.GetSelectedCount());
    state.counters["large_focus"] = large.list.GetNextItem(-1, LVNI_FOCUSED);
}

void BM_KeyDown(benchmark::State& state)
{
    RunInput(state, [](List& list, int step) { list.Key(step % 2 ? Qt::Key_Up : Qt::Key_Down); });
}

void BM_ShiftKeyDown(benchmark::State& state)
{
    RunInput(state, [](List& list, int step) {
        list.Key(step % 8 < 4 ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
    });
}

void BM_Click(benchmark::State& state)
{
    RunInput(state, [](List& list, int step) { list.Click(list.middle + step % 2); });
}

BENCHMARK(BM_KeyDown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ShiftKeyDown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Click)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace
