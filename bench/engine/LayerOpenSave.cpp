// Opening and saving a vector layer of 20,000 street lines (120,000
// vertices) and 2,000 points, each measured against plain file calls that
// move the same number of bytes in the same run, and a rectangle selection
// over the opened layer.
//
//   OpenLayer   a new layer document opens the file; the reference opens the
//               file, reads all its bytes into fresh memory and closes it.
//   SaveLayer   the opened layer is saved to another file (pack check,
//               extent, a new file renamed over the old one); the reference
//               creates a file, writes the same bytes, flushes it to the
//               disk and closes it.
//   SaveLayerWithDeletions  the same save with 1 record in 10 deleted, so
//               that the pack has work to do (no goal, for information).
//   SelectInRect  a rectangle over a quarter of the extent; the reference
//               tests the boxes of the same records in a plain array.
//
// The counter "ratio" is the layer's time over the reference's (the goals:
// open at most 1.5, save at most 2). Files go to $TOVRIN_BENCH_DIR, or to
// /dev/shm when it exists, so that the disk does not drown the code's cost.

#include "engine/documents/CEditLayerDoc.h"
#include "engine/records/records.h"

#include "bench/support/benchfiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Lines = 20000;
constexpr int VerticesPerLine = 6;
constexpr int Points = 2000;

using Clock = std::chrono::steady_clock;

// A street network of short random walks over a 10 km square.
void BuildLayer(CEditLayerDoc& doc)
{
    unsigned state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65536.0;
    };
    GRAPHIC_VERTEX v[VerticesPerLine];
    for (int i = 0; i < Lines; ++i) {
        double x = next() * 10000.0, y = next() * 10000.0;
        for (int k = 0; k < VerticesPerLine; ++k) {
            v[k] = GRAPHIC_VERTEX{WORD(k == 0), x, y};
            x += next() * 60.0 - 30.0;
            y += next() * 60.0 - 30.0;
        }
        OBJECT_RECORD r{};
        r.wType = TYPE_POLYLINE;
        r.wDirection = DIR_FORWARD | DIR_BACKWARD;
        r.dwCount = VerticesPerLine;
        doc.AddIndexRecord(&r, v, FALSE);
    }
    for (int i = 0; i < Points; ++i) {
        OBJECT_RECORD r{};
        r.wType = TYPE_POINT;
        r.x1 = next() * 10000.0;
        r.y1 = next() * 10000.0;
        doc.AddIndexRecord(&r, nullptr, FALSE);
    }
    doc.m_header.pointStyle.dRefScale = 0.1;
}

// The layer file of the run, written once.
const std::string& LayerFile()
{
    static const std::string path = [] {
        const std::string file = BenchFile("layer.glb");
        CEditLayerDoc doc;
        BuildLayer(doc);
        if (!doc.OnSaveDocument(file.c_str()))
            std::abort();
        return file;
    }();
    return path;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ReadWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> bytes(new char[size]);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes.get() + done, size - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.get()[size / 2]);
}

void WriteWholeFile(const std::string& path, const std::vector<char>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0)
            break;
        done += static_cast<std::size_t>(put);
    }
    ::fsync(fd);
    ::close(fd);
}

void Report(benchmark::State& state, double layer, double reference)
{
    state.counters["ratio"] = layer / reference;
    state.counters["layer_ms"] = benchmark::Counter(layer * 1000.0 / state.iterations());
    state.counters["reference_ms"] = benchmark::Counter(reference * 1000.0 / state.iterations());
}

void BM_OpenLayer(benchmark::State& state)
{
    const std::string& path = LayerFile();
    double layer = 0, reference = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        ReadWholeFile(path);
        Clock::time_point t1 = Clock::now();
        {
            CEditLayerDoc doc;
            if (!doc.OnOpenDocument(path.c_str()))
                state.SkipWithError("the layer did not open");
            benchmark::DoNotOptimize(doc.m_header.dwLineCount);
        }
        Clock::time_point t2 = Clock::now();
        reference += Seconds(t1 - t0);
        layer += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    Report(state, layer, reference);
}

void SaveBenchmark(benchmark::State& state, bool withDeletions)
{
    const std::string& path = LayerFile();
    const std::string target = BenchFile(withDeletions ? "saved-deletions.glb" : "saved.glb");
    const std::string plain = BenchFile("plain.glb");
    double layer = 0, reference = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CEditLayerDoc doc;
        doc.OnOpenDocument(path.c_str());
        if (withDeletions) {
            for (DWORD id = 5; id < doc.m_header.dwHighestId; id += 40)
                doc.SelectObject(id, 0);
            doc.DeleteObject(ID_ALL_SELECTED, 0);
        }
        std::vector<char> bytes(std::filesystem::file_size(path), 'x');
        state.ResumeTiming();
        Clock::time_point t0 = Clock::now();
        WriteWholeFile(plain, bytes);
        Clock::time_point t1 = Clock::now();
        if (!doc.OnSaveDocument(target.c_str()))
            state.SkipWithError("the layer was not saved");
        Clock::time_point t2 = Clock::now();
        reference += Seconds(t1 - t0);
        layer += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    Report(state, layer, reference);
    std::filesystem::remove(target);
    std::filesystem::remove(plain);
}

void BM_SaveLayer(benchmark::State& state) { SaveBenchmark(state, false); }
void BM_SaveLayerWithDeletions(benchmark::State& state) { SaveBenchmark(state, true); }

void BM_SelectInRect(benchmark::State& state)
{
    CEditLayerDoc doc;
    doc.OnOpenDocument(LayerFile().c_str());
    // As after a view's visibility pass over the whole layer.
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t)
        for (DWORD i = 0; i < *doc.GetRecordCountField(t); ++i)
            doc.SetRecordState(doc.GetTableBlock(t), static_cast<int>(i), OBJ_IN_VIEW, 1);
    std::vector<OBJECT_RECORD> records(*doc.GetRecordCountField(TABLE_LINES));
    CMemBlock view = *doc.GetTableBlock(TABLE_LINES);
    CMemBlock::Lock(&view);
    std::memcpy(records.data(), CMemBlock::GetPointer(&view), records.size() * sizeof(OBJECT_RECORD));
    CMemBlock::Unlock(&view);

    double layer = 0, reference = 0;
    int selected = 0;
    for (auto _ : state) {
        doc.DeselectObject(ID_ALL_SELECTED);
        Clock::time_point t0 = Clock::now();
        int boxes = 0;
        for (const OBJECT_RECORD& r : records)
            if (r.x1 <= 5000 && r.x2 >= 2500 && r.y1 <= 5000 && r.y2 >= 2500)
                ++boxes;
        benchmark::DoNotOptimize(boxes);
        Clock::time_point t1 = Clock::now();
        doc.SelectInRect(2500, 2500, 5000, 5000, 1.0);
        Clock::time_point t2 = Clock::now();
        selected = doc.GetSelectedCount();
        reference += Seconds(t1 - t0);
        layer += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    Report(state, layer, reference);
    state.counters["selected"] = selected;
}

struct RemoveLayerFile {
    ~RemoveLayerFile()
    {
        std::error_code ignored;
        std::filesystem::remove(BenchFile("layer.glb"), ignored);
    }
} removeLayerFile;

} // namespace

BENCHMARK(BM_OpenLayer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLayer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLayerWithDeletions)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectInRect)->UseManualTime()->Unit(benchmark::kMillisecond);
