/*
 * Runs a nested message loop for a window until EndModalMessageLoop stores a result or the window
 * is destroyed. The map holds one entry per window in a loop, and through it the ending call
 * reaches the waiting one. Without a person to answer, a bounded number of event rounds takes the
 * place of the wait.
 */
#include "platform/ui/winapi/modalloop.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/winapi/windowapi.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <map>

namespace {

struct Loop {
    QEventLoop* loop = nullptr;
    bool ended = false;
    int result = 0;
};

std::map<HWND, Loop>& Loops()
{
    static std::map<HWND, Loop> loops;
    return loops;
}

// Rounds of queued messages run without a person to answer: each round
// delivers what the previous one posted.
constexpr int kScriptedRounds = 16;

} // namespace

int RunModalMessageLoop(HWND hWnd, int defaultResult)
{
    // A second run for a window already in a loop is refused, since it would overwrite the first
    // run's entry.
    if (!::IsWindow(hWnd) || Loops().count(hWnd))
        return defaultResult;
    Loops()[hWnd] = Loop{nullptr, false, defaultResult};
    auto ended = [hWnd] { return !::IsWindow(hWnd) || Loops()[hWnd].ended; };
    if (ModalHook::IsInteractive()) {
        QEventLoop loop;
        Loops()[hWnd].loop = &loop;
        // A window destroyed while its loop runs ends it too.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&loop, hWnd] {
            if (!::IsWindow(hWnd))
                loop.quit();
        });
        watch.start(50);
        while (!ended())
            loop.exec(QEventLoop::DialogExec);
    } else {
        for (int round = 0; round < kScriptedRounds && !ended(); ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    const Loop done = Loops()[hWnd];
    Loops().erase(hWnd);
    // When the window vanished or the rounds ran out without an ending call, the caller gets its
    // default.
    return done.ended ? done.result : defaultResult;
}

void EndModalMessageLoop(HWND hWnd, int result)
{
    auto it = Loops().find(hWnd);
    if (it == Loops().end() || it->second.ended)
        return;
    it->second.ended = true;
    it->second.result = result;
    if (it->second.loop)
        it->second.loop->quit();
}

bool IsInModalMessageLoop(HWND hWnd)
{
    auto it = Loops().find(hWnd);
    return it != Loops().end() && !it->second.ended;
}
