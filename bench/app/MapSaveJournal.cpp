// Save Map of the delivered Hanoi map, edited as a user edits it (a place
// with its attribute row, one street made one-way), against writing the same
// files plainly, side by side in one run.
//
//   SaveMap   the program's save: every file written and synced beside its
//             target, the journal written and synced, the rows committed
//             with the save's number, the files put in place, the folder
//             synced, the journal removed. The reference is written here:
//             each layer and road graph saved on its own (written and synced
//             beside its file, then renamed over it), the map list written
//             the same way, then the rows committed, with nothing to join
//             them.
//
// The counter "ratio" is the journalled save's time over the reference's
// (the goal: at most 1.3). Each iteration saves a fresh copy of the map, so
// both saves write the same bytes. The copies go to $TOVRIN_BENCH_DIR, or to
// /dev/shm when it exists; set TOVRIN_BENCH_DIR to a folder on a disk to
// price the syncs as a disk prices them.

#include "app/map/CTopoMapListDoc.h"

#include "bench/support/benchfiles.h"

#include "engine/records/records.h"

#include "platform/dao/CDaoException.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A fresh copy of the delivered map in a folder of its own; its map list.
std::string CopyOfHanoi(const char* name)
{
    const fs::path folder = BenchFile(name);
    fs::remove_all(folder);
    fs::copy(fs::path(TOVRIN_SOURCE_DIR) / "maps" / "hanoi", folder, fs::copy_options::recursive);
    return (folder / "hanoi.QLM").string();
}

// Opens the map and edits it; nullptr when that fails.
CTopoMapListDoc* OpenAndEdit(const std::string& mapList)
{
    auto* doc = new CTopoMapListDoc;
    if (!doc->OpenMap(mapList.c_str(), 0)) {
        delete doc;
        return nullptr;
    }
    bool placed = false;
    for (int i = 0; i < doc->GetLayerCount() && !placed; ++i) {
        if (doc->GetAttributeTableName(i).CompareNoCase("Places") == 0 && !doc->GetTopologyLayer(i)) {
            doc->SetCurrentLayer(static_cast<short>(i));
            GRAPHIC_OBJECT point;
            std::memset(&point, 0, sizeof point);
            point.record.wType = TYPE_POINT;
            point.record.x1 = doc->GetMinX() + 10;
            point.record.y1 = doc->GetMinY() + 10;
            placed = doc->AddObject(&point, FALSE) == 1 &&
                     doc->AddAttributeRecord(point.record.dwId, "Cho Hom", "Hai Ba Trung", "", "");
        }
    }
    if (!placed) {
        // Without its row the save would skip the database's commit.
        doc->OnCloseDocument();
        return nullptr;
    }
    for (int i = 0; i < doc->GetLayerCount(); ++i) {
        if (CTopoLayerProcessDoc* roads = doc->GetTopologyLayer(i)) {
            double cost = 0;
            DWORD line = 0;
            if (roads->FindCheapestLink(0, 1, &cost, &line))
                roads->SetLineDirection(0, 1, line, 1, 0);
            roads->SetModifiedFlag();
        }
    }
    doc->SetModifiedFlag();
    return doc;
}

// The map's files written one after the other, each replacing its file on
// its own, then the rows committed: what the save's journal joins into one
// step. True when everything was written.
bool SavePlainly(CTopoMapListDoc& doc)
{
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        CEditLayerDoc* layer = doc.GetVectorLayer(i);
        if (!layer || !(layer->IsModified() || doc.GetTopologyLayer(i)))
            continue;
        std::string path = layer->GetPathName().str();
        // A road graph is saved through its ".glt", which writes its layer
        // beside it.
        if (doc.GetTopologyLayer(i))
            path = fs::path(path).replace_extension(".glt").string();
        if (!layer->OnSaveDocument(path.c_str()))
            return false;
    }
    if (doc.WriteMapList(doc.GetPathName(), -1) != 1)
        return false;
    try {
        doc.GetWorkspace().CommitTrans();
        doc.GetWorkspace().BeginTrans();
    } catch (CDaoException&) {
        return false;
    }
    doc.SetModifiedFlag(FALSE);
    return true;
}

// One save of a fresh copy, by the program or plainly; its time.
double TimedSave(benchmark::State& state, bool journal)
{
    state.PauseTiming();
    const std::string mapList = CopyOfHanoi(journal ? "journal" : "plain");
    CTopoMapListDoc* doc = OpenAndEdit(mapList);
    if (!doc) {
        state.SkipWithError("the map did not open, or its place got no row");
        state.ResumeTiming();
        return 0;
    }
    state.ResumeTiming();
    const Clock::time_point t0 = Clock::now();
    const bool saved = journal ? doc->OnSaveDocument(nullptr) != FALSE : SavePlainly(*doc);
    const Clock::time_point t1 = Clock::now();
    state.PauseTiming();
    if (!saved)
        state.SkipWithError("the map was not saved");
    doc->OnCloseDocument();
    state.ResumeTiming();
    return Seconds(t1 - t0);
}

void BM_SaveMap(benchmark::State& state)
{
    double journalled = 0, plain = 0;
    for (auto _ : state) {
        plain += TimedSave(state, false);
        const double one = TimedSave(state, true);
        journalled += one;
        state.SetIterationTime(one);
    }
    state.counters["ratio"] = journalled / plain;
    state.counters["journal_ms"] = benchmark::Counter(journalled * 1000.0 / state.iterations());
    state.counters["reference_ms"] = benchmark::Counter(plain * 1000.0 / state.iterations());
    fs::remove_all(BenchFile("journal"));
    fs::remove_all(BenchFile("plain"));
}

BENCHMARK(BM_SaveMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
