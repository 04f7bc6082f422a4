// A full redraw of a map view's back buffer (the in-view marks, the white
// fill and the four drawing passes) for a layer of 20,000 street lines with
// 120,000 vertices, against Qt drawing the same polylines, already in device
// coordinates, with one plain pen on the same image in the same run.
//
//   RedrawAtFitScale    the whole layer in view, as after Fit in Window (the
//                       goal: a ratio of at most 2)
//   RedrawAtStartScale  eight times the fit scale, as a map opens: most
//                       lines lie outside the window (for information)
//   RedrawGothenburg... the same two on the street layer of the delivered
//                       map of Gothenburg (47,000 lines, 164,000 vertices,
//                       its junction points not drawn), every line in the
//                       style of its street class (an override per line:
//                       widths of 1 to 6 pixels, dotted and dashed ways)
//   RedrawHanoi...      the same two on the styled street layer of the
//                       delivered map of Hanoi (12,000 lines, 34,000
//                       vertices); the goal with styles: a ratio of at most 4
//
// The counter "ratio" is the view's time over Qt's, except in
//
//   RedrawGridZoomedIn  the same corner of 1.6 by 1.2 km of the street grids
//                       of 1,000,000 and of 49,000 segments that the
//                       large-map benchmark builds and keeps (it is run to
//                       make them), one redraw of each in turn: "ratio" is
//                       the large grid's time over the small one's (goal: at
//                       most 1.5, a redraw costs what is in view).
//   RedrawGridAtFitScale  the street grids of 49,000, 200,000, 500,000 and
//                       1,000,000 segments, each fitted, drawn through its
//                       index against the same layer drawn without one (a
//                       walk over every record): "ratio" is the largest of
//                       the grids' index-over-walk times (goal: at most 1.1),
//                       "slope" how the indexed redraw grows with the
//                       segments, fitted over the four grids on logarithmic
//                       scales (goal: at most 1.0, no worse than linear);
//                       the "mark_" counters are the same of the marking
//                       alone (for information).

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CMapPrintView.h"
#include "engine/documents/LayerSpatialIndex.h"
#include "engine/views/renderers.h"

#include "bench/support/benchfiles.h"

#include "platform/base/CRect.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/qt/GdiBitmap.h"
#include "platform/gdi/winapi/GdiObject.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CWnd.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Lines = 20000;
constexpr int VerticesPerLine = 6;
constexpr int Width = 1600;
constexpr int Height = 1200;

using Clock = std::chrono::steady_clock;

// Street-like lines: short random walks over a 10 km square.
std::vector<std::vector<GRAPHIC_VERTEX>> MakeStreets()
{
    unsigned state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xffff) / 65536.0;
    };
    std::vector<std::vector<GRAPHIC_VERTEX>> streets(Lines);
    for (auto& street : streets) {
        double x = next() * 10000.0, y = next() * 10000.0;
        for (int k = 0; k < VerticesPerLine; ++k) {
            street.push_back(GRAPHIC_VERTEX{WORD(k == 0), x, y});
            x += next() * 60.0 - 30.0;
            y += next() * 60.0 - 30.0;
        }
    }
    return streets;
}

// The street layer of the map delivered with the program.
const std::string GothenburgStreets = std::string(TOVRIN_SOURCE_DIR) + "/maps/gothenburg/streets.GLB";
const std::string HanoiStreets = std::string(TOVRIN_SOURCE_DIR) + "/maps/hanoi/streets.GLB";

class BenchView : public CMapPrintView {
public:
    BenchView() = default;
};

// The vertex lists of a layer's lines, in table order.
std::vector<std::vector<GRAPHIC_VERTEX>> LinesOf(CLayerDoc& doc)
{
    std::vector<std::vector<GRAPHIC_VERTEX>> lines;
    CMemBlock* table = &doc.m_blocks[BLOCK_LINES];
    CMemBlock* vertices = &doc.m_blocks[BLOCK_LINE_VERTICES];
    CMemBlock::Lock(table);
    CMemBlock::Lock(vertices);
    const auto* records = CMemBlock::GetPointerAs<OBJECT_RECORD>(table);
    for (DWORD i = 0; i < doc.m_header.dwLineCount; ++i) {
        const auto* v = reinterpret_cast<const GRAPHIC_VERTEX*>(CMemBlock::GetPointer(vertices) + records[i].dwOffset);
        lines.emplace_back(v, v + records[i].dwCount);
    }
    CMemBlock::Unlock(vertices);
    CMemBlock::Unlock(table);
    return lines;
}

// A layer of streets shown in a view of Width x Height pixels, fitted: the
// made-up streets, or the layer file at `path`.
struct Scene {
    explicit Scene(const std::string& path = std::string())
    {
        if (path.empty()) {
            for (auto& street : MakeStreets()) {
                OBJECT_RECORD r{};
                r.wType = TYPE_POLYLINE;
                r.dwCount = VerticesPerLine;
                doc.AddIndexRecord(&r, street.data(), FALSE);
            }
            doc.m_header.lineStyle = LINE_STYLE{0, RGB(0, 0, 128), 0, 1, 1.0f};
        } else {
            opened = doc.OnOpenDocument(path.c_str()) != FALSE;
        }
        streets = LinesOf(doc);
        doc.m_bAutoDelete = FALSE;
        host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, Width, Height, nullptr, nullptr);
        view = new BenchView;
        CCreateContext context;
        context.m_pCurrentDoc = &doc;
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, Width, Height), &host, AFX_IDW_PANE_FIRST,
                     &context);
        view->OnInitialUpdate();
    }
    ~Scene()
    {
        view->DestroyWindow();
        host.DestroyWindow();
    }

    // The image behind the view's back buffer.
    QImage& Image() const
    {
        return static_cast<GdiBitmap*>(LookupGdiObject(view->m_pBackBuffer->m_hObject, OBJ_BITMAP))->m_image;
    }
    // The streets in the view's device coordinates.
    std::vector<std::vector<QPoint>> DevicePolylines() const
    {
        std::vector<std::vector<QPoint>> out;
        const double scale = view->GetScale();
        for (const auto& street : streets) {
            std::vector<QPoint> points;
            for (const GRAPHIC_VERTEX& v : street)
                points.emplace_back(WorldToDevice(v.x, view->m_rcWorld.left, scale),
                                    WorldToDevice(v.y, view->m_rcWorld.top, scale));
            out.push_back(std::move(points));
        }
        return out;
    }

    CEditLayerDoc doc;
    bool opened = true;
    std::vector<std::vector<GRAPHIC_VERTEX>> streets;
    CWnd host;
    BenchView* view = nullptr;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void RunRedraw(benchmark::State& state, int zoomIns, const std::string& path = std::string())
{
    Scene scene(path);
    if (!scene.opened) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    for (int i = 0; i < zoomIns; ++i)
        scene.view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
    const std::vector<std::vector<QPoint>> polylines = scene.DevicePolylines();
    QImage& image = scene.Image();
    double ours = 0.0;
    double qt = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.view->MarkVisibleObjects(nullptr);
        scene.view->RedrawBackBuffer();
        const double s = Seconds(Clock::now() - t0);
        ours += s;
        state.SetIterationTime(s);

        t0 = Clock::now();
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QPen(QColor(0, 0, 128), 0));
            for (const std::vector<QPoint>& line : polylines)
                p.drawPolyline(line.data(), static_cast<int>(line.size()));
        }
        qt += Seconds(Clock::now() - t0);
    }
    state.counters["ratio"] = qt > 0.0 ? ours / qt : 0.0;
    state.counters["view_ms"] = 1000.0 * ours / static_cast<double>(state.iterations());
    state.counters["qt_ms"] = 1000.0 * qt / static_cast<double>(state.iterations());
    std::size_t vertices = 0;
    for (const auto& street : scene.streets)
        vertices += street.size();
    state.counters["lines"] = static_cast<double>(scene.streets.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}

void BM_RedrawAtFitScale(benchmark::State& state) { RunRedraw(state, 0); }
void BM_RedrawAtStartScale(benchmark::State& state) { RunRedraw(state, 3); }

void BM_RedrawGothenburgAtFitScale(benchmark::State& state) { RunRedraw(state, 0, GothenburgStreets); }
void BM_RedrawGothenburgAtStartScale(benchmark::State& state) { RunRedraw(state, 3, GothenburgStreets); }
void BM_RedrawHanoiAtFitScale(benchmark::State& state) { RunRedraw(state, 0, HanoiStreets); }
void BM_RedrawHanoiAtStartScale(benchmark::State& state) { RunRedraw(state, 3, HanoiStreets); }

// The street layer of a grid map of the large-map benchmark's cache, made
// there by that benchmark when it is missing; empty when it cannot be had.
std::string GridStreets(const char* name)
{
    const std::string list = CachedBenchMap(name);
    return list.empty() ? list : (std::filesystem::path(list).parent_path() / "streets.GLB").string();
}

// Shows 1.6 by 1.2 km at one pixel a metre, 500 m in from the layer's corner.
void ShowGridCorner(Scene& scene)
{
    CMapPrintView& view = *scene.view;
    view.m_dScale = 1.0;
    const double left = scene.doc.GetMinX() + 500.0, top = scene.doc.GetMinY() + 500.0;
    view.m_rcWorld.SetRect(left, top, left + Width / view.m_dScale, top + Height / view.m_dScale);
}

void BM_RedrawGridZoomedIn(benchmark::State& state)
{
    const std::string smallPath = GridStreets("grid49k"), largePath = GridStreets("grid1m");
    Scene small(smallPath), large(largePath);
    if (smallPath.empty() || largePath.empty() || !small.opened || !large.opened) {
        state.SkipWithError("the grid maps cannot be had");
        return;
    }
    ShowGridCorner(small);
    ShowGridCorner(large);
    auto redraw = [](Scene& scene) {
        const auto t0 = Clock::now();
        scene.view->MarkVisibleObjects(nullptr);
        scene.view->RedrawBackBuffer();
        return Seconds(Clock::now() - t0);
    };
    // The first marking of each builds its index, as a map's first drawing does.
    redraw(small);
    redraw(large);
    double smallTime = 0.0, largeTime = 0.0;
    for (auto _ : state) {
        const double s = redraw(large);
        largeTime += s;
        state.SetIterationTime(s);
        smallTime += redraw(small);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = smallTime > 0.0 ? largeTime / smallTime : 0.0;
    state.counters["large_ms"] = 1000.0 * largeTime / n;
    state.counters["small_ms"] = 1000.0 * smallTime / n;
    state.counters["large_lines"] = static_cast<double>(large.doc.m_header.dwLineCount);
    state.counters["small_lines"] = static_cast<double>(small.doc.m_header.dwLineCount);
}

// One fitted redraw of a scene: the marks, the white fill and the passes;
// the marking's share of it is added to `marking`.
double Redraw(Scene& scene, double& marking)
{
    const auto t0 = Clock::now();
    scene.view->MarkVisibleObjects(nullptr);
    const auto t1 = Clock::now();
    scene.view->RedrawBackBuffer();
    marking += Seconds(t1 - t0);
    return Seconds(Clock::now() - t0);
}

// The slope of log(y) over log(x), least squares.
double LogLogSlope(const std::vector<double>& x, const std::vector<double>& y)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double lx = std::log(x[i]), ly = std::log(y[i]);
        sx += lx;
        sy += ly;
        sxx += lx * lx;
        sxy += lx * ly;
    }
    const double d = n * sxx - sx * sx;
    return d != 0.0 ? (n * sxy - sx * sy) / d : 0.0;
}

void BM_RedrawGridAtFitScale(benchmark::State& state)
{
    static const char* const grids[] = {"grid49k", "grid200k", "grid500k", "grid1m"};
    static const char* const names[] = {"49k", "200k", "500k", "1m"};
    std::vector<std::unique_ptr<Scene>> indexed, walked;
    for (const char* grid : grids) {
        const std::string path = GridStreets(grid);
        indexed.push_back(std::make_unique<Scene>(path));
        walked.push_back(std::make_unique<Scene>(path));
        if (path.empty() || !indexed.back()->opened || !walked.back()->opened) {
            state.SkipWithError("the grid maps cannot be had");
            return;
        }
        walked.back()->doc.m_pSpatialIndex.reset();
    }
    const std::size_t n = indexed.size();
    std::vector<double> indexTime(n, 0.0), walkTime(n, 0.0), indexMarking(n, 0.0), walkMarking(n, 0.0);
    for (auto _ : state) {
        double s = 0.0;
        for (std::size_t g = 0; g < n; ++g) {
            const double t = Redraw(*indexed[g], indexMarking[g]);
            indexTime[g] += t;
            s += t;
            walkTime[g] += Redraw(*walked[g], walkMarking[g]);
        }
        state.SetIterationTime(s);
    }
    const double iterations = static_cast<double>(state.iterations());
    std::vector<double> lines;
    double worst = 0.0;
    for (std::size_t g = 0; g < n; ++g) {
        const double ratio = walkTime[g] > 0.0 ? indexTime[g] / walkTime[g] : 0.0;
        worst = std::max(worst, ratio);
        state.counters[std::string("ratio_") + names[g]] = ratio;
        state.counters[std::string("index_ms_") + names[g]] = 1000.0 * indexTime[g] / iterations;
        state.counters[std::string("walk_ms_") + names[g]] = 1000.0 * walkTime[g] / iterations;
        state.counters[std::string("mark_ratio_") + names[g]] = walkMarking[g] > 0.0 ? indexMarking[g] / walkMarking[g] : 0.0;
        state.counters[std::string("mark_ms_") + names[g]] = 1000.0 * indexMarking[g] / iterations;
        lines.push_back(static_cast<double>(indexed[g]->doc.m_header.dwLineCount));
    }
    state.counters["ratio"] = worst;
    state.counters["slope"] = LogLogSlope(lines, indexTime);
    state.counters["slope_walk"] = LogLogSlope(lines, walkTime);
    state.counters["mark_slope"] = LogLogSlope(lines, indexMarking);
}

BENCHMARK(BM_RedrawAtFitScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawAtStartScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawGothenburgAtFitScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawGothenburgAtStartScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawHanoiAtFitScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawHanoiAtStartScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawGridZoomedIn)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawGridAtFitScale)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
