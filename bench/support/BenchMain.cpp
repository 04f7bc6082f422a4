// Runs a benchmark program inside a Qt application on the offscreen
// platform, so drawing and fonts behave as in the program.
#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

namespace {

BenchStartHook g_start = nullptr;

} // namespace

void SetBenchStart(BenchStartHook hook)
{
    g_start = hook;
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (g_start) {
        const int status = g_start(argc, argv);
        if (status >= 0)
            return status;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
