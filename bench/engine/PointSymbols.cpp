// A layer of 1,000 points drawn into a view of 200 x 200 pixels with a font
// symbol of 16,470 pixels, turned by ten degrees, each point's character
// covering the whole view, against the same points with a symbol of 400
// pixels, which covers the view about as much: "ratio" is the huge
// symbols' time over the view-sized ones' (goal: near 1, a symbol costs
// what it shows). "unstamped_ms" is one huge symbol drawn the way text is
// drawn without the platform's stamps, for comparison.

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CLayerView.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/qt/TextStamp.h"
#include "platform/gdi/winapi/wingdi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

namespace {

constexpr int Points = 1000;
constexpr int Size = 200;

using Clock = std::chrono::steady_clock;

class BenchView : public CLayerView {
public:
    BenchView()
    {
        m_dScale = 1.0;
        m_rcWorld.SetRect(0, 0, Size, Size);
    }
};

// A layer of points spread over the view, drawn with a font character of
// `size` pixels turned by ten degrees.
struct SymbolLayer {
    explicit SymbolLayer(int size, int points = Points)
    {
        doc.m_bAutoDelete = FALSE;
        for (int i = 0; i < points; ++i) {
            GRAPHIC_OBJECT point{};
            point.record.wType = TYPE_POINT;
            point.record.x1 = (i * 37) % Size;
            point.record.y1 = (i * 91) % Size;
            doc.AddObject(&point, FALSE);
        }
        POINT_STYLE& style = doc.m_header.pointStyle;
        style.bKind = POINT_KIND_FONT;
        style.nSize = size;
        style.crColor = RGB(200, 0, 0);
        style.param.font.bChar = 'G';
        style.param.font.nEscapement = 100;
        std::strcpy(style.param.font.szFaceName, "Sorvad2000");
        view.MarkVisibleObjects(&doc);
    }
    double Draw(CDC& dc)
    {
        const auto t0 = Clock::now();
        view.DrawLayer(&dc, &doc);
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    CEditLayerDoc doc;
    BenchView view;
};

void BM_HugeFontSymbols(benchmark::State& state)
{
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(hdc, Size, Size);
    HGDIOBJ old = ::SelectObject(hdc, bitmap);
    CDC dc;
    dc.Attach(hdc);
    SymbolLayer huge(16470), viewSized(400), few(16470, 1);
    double hugeTime = 0.0, viewSizedTime = 0.0;
    for (auto _ : state) {
        const double t = huge.Draw(dc);
        hugeTime += t;
        state.SetIterationTime(t);
        viewSizedTime += viewSized.Draw(dc);
    }
    TextStamp::Use(false);
    const double unstamped = few.Draw(dc);
    TextStamp::Use(true);
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = viewSizedTime > 0.0 ? hugeTime / viewSizedTime : 0.0;
    state.counters["huge_ms"] = 1000.0 * hugeTime / n;
    state.counters["view_sized_ms"] = 1000.0 * viewSizedTime / n;
    state.counters["unstamped_ms"] = 1000.0 * unstamped;
    dc.Detach();
    ::SelectObject(hdc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(hdc);
}

BENCHMARK(BM_HugeFontSymbols)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
