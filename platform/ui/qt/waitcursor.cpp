/*
 * Counts nested requests for the wait cursor and keeps at most one override cursor of its own on
 * Qt's stack. A positive code adds a request, a negative one takes one back, and 0 shows the
 * cursor again while requests are open.
 */
#include "platform/ui/winapi/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int g_waitCount = 0;
bool g_overrideShown = false;

bool HaveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void ShowHourglass(bool show)
{
    if (!HaveGuiApplication())
        return;
    if (show && !g_overrideShown) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_overrideShown = true;
    } else if (show) {
        // Changes the top cursor instead of pushing another, so one restore is enough.
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (g_overrideShown) {
        QGuiApplication::restoreOverrideCursor();
        g_overrideShown = false;
    }
}

} // namespace

void ApplyWaitCursor(int nCode)
{
    if (nCode > 0) {
        ++g_waitCount;
        ShowHourglass(true);
    } else if (nCode < 0) {
        if (g_waitCount > 0)
            --g_waitCount;
        if (g_waitCount == 0)
            ShowHourglass(false);
    } else if (g_waitCount > 0) {
        ShowHourglass(true);
    }
}

int GetWaitCursorCount()
{
    return g_waitCount;
}
