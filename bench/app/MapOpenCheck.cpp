// Opening a map as the program opens it, with the check of its attribute
// database that names a database the map cannot use, against the same open
// without that check, side by side in one run, on the delivered map of Hanoi
// and on the grid of 1,000,000 street segments of the large-map benchmark's
// cache.
//
//   OpenMap   the map's document opened (the map list, every layer and road
//             graph, the ".ini" and, with the check, the database's check),
//             then its attribute database opened in the default workspace as
//             the map window's search bar opens it next. The counter "ratio"
//             is that open's time with the check over its time without (the
//             goal: at most 1.1); "check_ms" is what the check adds to it.
//             "document_ratio" is the same for the document's open alone,
//             which pays for reading the database file that the check opens
//             and the search bar then shares.
//
// Both opens read the same files, warm in the page cache after a first open
// that is not counted; which of the two comes first alternates. The times
// are the medians of the opens.

#include "app/map/CTovrinDoc.h"
#include "app/mapfiles/MapDatabaseCheck.h"

#include "bench/support/benchfiles.h"
#include "bench/support/median.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kMaps[] = {"hanoi", "grid1m"};

struct OpenTimes {
    double document = 0; // the document's open
    double window = 0;   // and then the search bar's database
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One open and close of the map; negative times when it did not open.
OpenTimes TimedOpen(const std::string& mapList, bool check)
{
    MapDatabaseCheck::Use(check);
    auto* doc = new CTovrinDoc;
    OpenTimes times;
    const Clock::time_point start = Clock::now();
    bool opened = doc->OnOpenDocument(mapList.c_str());
    times.document = Since(start);
    {
        CDaoDatabase database;
        try {
            if (opened)
                database.Open(doc->GetAttributeDatabasePath());
        } catch (CDaoException&) {
            opened = false;
        }
        times.window = Since(start);
    }
    MapDatabaseCheck::Use(true);
    // Closing deletes the document.
    doc->OnCloseDocument();
    return opened ? times : OpenTimes{-1, -1};
}

void BM_OpenMap(benchmark::State& state)
{
    const char* name = kMaps[state.range(0)];
    state.SetLabel(name);
    const std::string mapList = CachedBenchMap(name);
    if (mapList.empty() || TimedOpen(mapList, true).window < 0) {
        state.SkipWithError("the map cannot be had or does not open");
        return;
    }
    std::vector<double> checkedDocument, checkedWindow, plainDocument, plainWindow;
    bool checkFirst = false;
    for (auto _ : state) {
        checkFirst = !checkFirst;
        const OpenTimes first = TimedOpen(mapList, checkFirst);
        const OpenTimes second = TimedOpen(mapList, !checkFirst);
        if (first.window < 0 || second.window < 0) {
            state.SkipWithError("the map did not open");
            return;
        }
        const OpenTimes& with = checkFirst ? first : second;
        const OpenTimes& without = checkFirst ? second : first;
        checkedDocument.push_back(with.document);
        checkedWindow.push_back(with.window);
        plainDocument.push_back(without.document);
        plainWindow.push_back(without.window);
        state.SetIterationTime(with.window);
    }
    const double checked = Median(checkedWindow), plain = Median(plainWindow);
    state.counters["ratio"] = checked / plain;
    state.counters["document_ratio"] = Median(checkedDocument) / Median(plainDocument);
    state.counters["open_ms"] = checked * 1000.0;
    state.counters["reference_ms"] = plain * 1000.0;
    state.counters["check_ms"] = (checked - plain) * 1000.0;
}

BENCHMARK(BM_OpenMap)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace
