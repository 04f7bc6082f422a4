// Drawing polyline sets through the device context (Polyline, and MoveToEx
// with LineTo) against Qt's raster painter drawing the same points with one
// plain pen on the same kind of image. Each benchmark times both in the same
// iteration and reports gdi / qt as "ratio".
#include "platform/gdi/winapi/wingdi.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1200;

// Street-like polylines: 20,000 lines of 2 to 8 vertices, 100,000 vertices
// in all, short random-walk segments over the image and somewhat beyond it.
struct PolylineSet {
    // Both point vectors hold the same coordinates in the same order, and counts cuts them into
    // lines. There are no stored start offsets, so readers keep a running sum: counts of 3 and 5
    // mean the lines start at 0 and 3.
    std::vector<POINT> points;
    std::vector<int> counts;
    std::vector<QPoint> qpoints;

    PolylineSet()
    {
        // The constant seed makes each run draw the same lines, so timings of separate runs can be
        // compared.
        std::mt19937 rng(20161227);
        std::uniform_int_distribution<int> startX(-100, kWidth + 100), startY(-100, kHeight + 100);
        std::uniform_int_distribution<int> step(-30, 30), extra(0, 6);
        int total = 0;
        while (total < 100000) {
            // The last line is cut to what is left: with 99,996 placed, a draw of 7 becomes 4. A
            // remainder of 1 is raised to 2, since a line needs two ends, and the total then
            // finishes at 100,001.
            int n = std::min(2 + extra(rng), 100000 - total);
            if (n < 2)
                n = 2;
            POINT p{startX(rng), startY(rng)};
            for (int i = 0; i < n; ++i) {
                points.push_back(p);
                qpoints.emplace_back(p.x, p.y);
                // A line takes at most 7 such steps before its last vertex, so it strays no more
                // than 210 pixels from its start on either axis.
                p.x += step(rng);
                p.y += step(rng);
            }
            counts.push_back(n);
            total += n;
        }
    }
};

const PolylineSet& Lines()
{
    // Built on the first call and shared by both sides from then on, which guarantees that they
    // draw identical points.
    static const PolylineSet set;
    return set;
}

double QtSeconds(QImage& image, int width)
{
    // Fetched before the clock starts, so that building the set on first use is not counted as
    // drawing time.
    const PolylineSet& set = Lines();
    const auto t0 = std::chrono::steady_clock::now();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform. Wider pens get round
    // caps and joins, as GDI's CreatePen gives them.
    p.setPen(QPen(QColor(0, 0, 128), width <= 1 ? 0 : width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    std::size_t offset = 0;
    for (int n : set.counts) {
        p.drawPolyline(set.qpoints.data() + offset, n);
        offset += std::size_t(n);
    }
    // Ended inside the timed span, so finishing the painter counts towards Qt's time.
    p.end();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Calls draw with a device context that already has the bitmap and pen selected; draw must leave
// both selected.
template <class Draw>
void RunAgainstQt(benchmark::State& state, Draw draw, int width = 1)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 128));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double gdi = 0, qt = 0;
    for (auto _ : state) {
        // Both surfaces are cleared before either clock starts, so clearing stays out of both
        // times.
        image.fill(Qt::white);
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        qt += QtSeconds(image, width);
        const auto t0 = std::chrono::steady_clock::now();
        draw(dc);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gdi += s;
        // Only the device context's time is reported as the iteration's; Qt's time shows up solely
        // through the ratio.
        state.SetIterationTime(s);
    }
    state.counters["ratio"] = qt > 0 ? gdi / qt : 0;
    state.counters["vertices"] = double(Lines().points.size());
    // The old pen and bitmap go back first, because a GDI object should not be deleted while a
    // context has it selected.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

void DrawPolylines(HDC dc)
{
    const PolylineSet& set = Lines();
    std::size_t offset = 0;
    for (int n : set.counts) {
        Polyline(dc, set.points.data() + offset, n);
        offset += std::size_t(n);
    }
}

void BM_Polyline(benchmark::State& state) { RunAgainstQt(state, DrawPolylines); }

// Pens wider than a pixel, as styled map lines use.
void BM_WidePolyline(benchmark::State& state) { RunAgainstQt(state, DrawPolylines, 3); }

void BM_MoveToLineTo(benchmark::State& state)
{
    RunAgainstQt(state, [](HDC dc) {
        const PolylineSet& set = Lines();
        std::size_t offset = 0;
        for (int n : set.counts) {
            const POINT* p = set.points.data() + offset;
            MoveToEx(dc, p[0].x, p[0].y, nullptr);
            // LineTo starts from the current position and moves it to its end point, so n vertices
            // take n - 1 calls.
            for (int i = 1; i < n; ++i)
                LineTo(dc, p[i].x, p[i].y);
            offset += std::size_t(n);
        }
    });
}

// Map labels as the text pass draws them: a new font for every text, made,
// selected, drawn with and deleted; against Qt drawing the same strings
// with one prepared font.
void BM_TextRecords(benchmark::State& state)
{
    constexpr int kTexts = 2000;
    std::vector<std::string> texts;
    std::vector<QPoint> at;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, kWidth - 100), y(20, kHeight - 20);
    for (int i = 0; i < kTexts; ++i) {
        texts.push_back("Street " + std::to_string(i));
        at.emplace_back(x(rng), y(rng));
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(dc, kWidth, kHeight);
    HGDIOBJ oldBmp = SelectObject(dc, bmp);
    SetBkMode(dc, TRANSPARENT);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double gdi = 0, qt = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            // The inner scope destroys the painter before the clock is read, so its completion is
            // timed too.
            QPainter p(&image);
            QFont f("Liberation Sans");
            f.setPixelSize(13);
            f.setStyleStrategy(QFont::NoAntialias);
            p.setFont(f);
            for (int i = 0; i < kTexts; ++i)
                p.drawText(at[std::size_t(i)], QString::fromLatin1(texts[std::size_t(i)].c_str()));
        }
        qt += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kTexts; ++i) {
            LOGFONT lf{};
            // A negative height asks for the character height without internal leading, which
            // corresponds to the 13 pixel size set for Qt.
            lf.lfHeight = -13;
            // Escapement is in tenths of a degree: i = 0, 1, 2, 3 gives 0, 15, 30 and 45 degrees,
            // then repeats.
            lf.lfEscapement = (i % 4) * 150;   // most labels turned
            std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", i % 2 ? "Arial" : "VNI-times");
            HFONT font = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(dc, font);
            TextOut(dc, at[std::size_t(i)].x(), at[std::size_t(i)].y(), texts[std::size_t(i)].c_str(),
                    static_cast<int>(texts[std::size_t(i)].size()));
            // Deselected before deletion, and inside the timed loop, as the whole life of the font
            // is being measured.
            SelectObject(dc, old);
            DeleteObject(font);
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gdi += s;
        state.SetIterationTime(s);
    }
    state.counters["ratio"] = qt > 0 ? gdi / qt : 0;
    SelectObject(dc, oldBmp);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// UseManualTime makes the library use the values passed to SetIterationTime; otherwise Qt's
// drawing would be counted as well.
BENCHMARK(BM_Polyline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveToLineTo)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WidePolyline)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRecords)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
