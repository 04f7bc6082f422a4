// Drawing a street map's worth of polylines (12,000 lines, 120,000 vertices)
// through QLPolyline, with a plain pen and with a library style, each timed
// side by side with Qt drawing the same points on the same image, in every
// iteration. Two Qt references: a painter as it comes (kavel/qt), and one
// with a clip rectangle set to the image (kavel/qt_clip), which Qt's raster
// engine draws much faster when lines run off the image.

#include "kavel/kavel.h"
#include "kavel/tools/linestyles.h"

#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/winapi/wingdi.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kImageSize = 2048;
constexpr int kLines = 12000;
constexpr int kVerticesPerLine = 10;

// Streets at a working zoom: short wandering polylines over the image, some
// running off its edges so that clipping takes part.
struct Scene {
    std::vector<POINT> points;
    std::vector<QPoint> qpoints;

    Scene()
    {
        std::uint32_t seed = 12345;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / static_cast<double>(1 << 24);
        };
        for (int line = 0; line < kLines; ++line) {
            double x = -100 + next() * (kImageSize + 200);
            double y = -100 + next() * (kImageSize + 200);
            double heading = next() * 6.283185307179586;
            for (int v = 0; v < kVerticesPerLine; ++v) {
                points.push_back({static_cast<LONG>(x), static_cast<LONG>(y)});
                qpoints.emplace_back(static_cast<int>(x), static_cast<int>(y));
                heading += (next() - 0.5) * 1.0;
                double step = 3 + next() * 22;
                x += step * std::cos(heading);
                y += step * std::sin(heading);
            }
        }
    }
};

const Scene& TheScene()
{
    static Scene scene;
    return scene;
}

class Canvas {
public:
    Canvas()
    {
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateCompatibleBitmap(m_dc, kImageSize, kImageSize);
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
        ::PatBlt(m_dc, 0, 0, kImageSize, kImageSize, WHITENESS);
    }
    ~Canvas()
    {
        ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }

    // Qt's own drawing of the scene on the DC's image, as a Qt program would
    // draw it: one polyline per line, aliased, one pixel wide.
    void DrawWithQt(const Scene& scene, bool clip)
    {
        DeviceContext* dc = DeviceContext::From(m_dc);
        dc->EndOwnPainter();
        QPainter painter(dc->TargetImage());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 0));
        if (clip)
            painter.setClipRect(0, 0, kImageSize, kImageSize);
        for (int line = 0; line < kLines; ++line)
            painter.drawPolyline(&scene.qpoints[line * kVerticesPerLine], kVerticesPerLine);
    }

    void DrawWithKavel(const Scene& scene, int style)
    {
        HPEN pen = QLCreatePen(style, 1, 0, 1.0f);
        HGDIOBJ old = QLSelectObject(m_dc, pen);
        for (int line = 0; line < kLines; ++line)
            QLPolyline(m_dc, &scene.points[line * kVerticesPerLine], kVerticesPerLine);
        QLSelectObject(m_dc, old);
        QLDeleteObject(pen);
        // Draw everything out before the clock stops.
        DeviceContext::From(m_dc)->EndOwnPainter();
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
};

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void RunRatio(benchmark::State& state, int style)
{
    const Scene& scene = TheScene();
    std::vector<STYLE_RECORD> styles = linestyles::DeliveredStyles();
    QLSetStyleLib(styles.data(), static_cast<int>(styles.size()));
    Canvas canvas;
    double qt = 0, qtClip = 0, kavel = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        canvas.DrawWithQt(scene, false);
        auto t1 = std::chrono::steady_clock::now();
        canvas.DrawWithQt(scene, true);
        auto t2 = std::chrono::steady_clock::now();
        canvas.DrawWithKavel(scene, style);
        auto t3 = std::chrono::steady_clock::now();
        qt += Seconds(t1 - t0);
        qtClip += Seconds(t2 - t1);
        kavel += Seconds(t3 - t2);
        state.SetIterationTime(Seconds(t3 - t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["qt_ms"] = 1000 * qt / n;
    state.counters["qt_clip_ms"] = 1000 * qtClip / n;
    state.counters["kavel_ms"] = 1000 * kavel / n;
    state.counters["kavel/qt"] = kavel / qt;
    state.counters["kavel/qt_clip"] = kavel / qtClip;
    state.counters["vertices"] = static_cast<double>(scene.points.size());
    QLFreeStyleLib();
}

// A solid platform pen.
void BM_PolylinePlain(benchmark::State& state)
{
    RunRatio(state, 0);
}

// Library style 4 of the delivered library: dashes of 6 with gaps of 3.
void BM_PolylineStyled(benchmark::State& state)
{
    RunRatio(state, -5);
}

BENCHMARK(BM_PolylinePlain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PolylineStyled)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
