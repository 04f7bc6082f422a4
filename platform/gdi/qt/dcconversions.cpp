/*
 * Turns a GDI brush into a Qt brush and a logical rectangle into device pixels. Missing brushes,
 * unknown styles and null patterns all give a brush that paints nothing.
 */
#include "platform/gdi/qt/dcconversions.h"

#include "platform/gdi/qt/GdiBrush.h"

QBrush QtBrush(const GdiBrush* b, COLORREF text, COLORREF back)
{
    if (!b)
        return Qt::NoBrush;
    switch (b->m_style) {
    case BS_SOLID:
        return QBrush(ToQColor(PlainColor(b->m_color)));
    case BS_HATCHED: {
        static const Qt::BrushStyle styles[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const int h = b->m_hatch;
        // A hatch number outside the table paints solid instead of reading past its end.
        return QBrush(ToQColor(PlainColor(b->m_color)), h >= 0 && h < 6 ? styles[h] : Qt::SolidPattern);
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        if (b->m_pattern.isNull())
            return Qt::NoBrush;
        if (!b->m_monoPattern)
            return QBrush(b->m_pattern);
        // Recolouring works on a deep copy, so the brush keeps its black and white pattern for the
        // next pair of colours.
        QImage img = b->m_pattern.copy();
        const std::uint32_t fore = ToPixel(text), bk = ToPixel(back);
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                row[x] = (row[x] & 0xFFFFFF) == 0 ? fore : bk;
        }
        return QBrush(img);
    }
    default:
        return Qt::NoBrush;
    }
}

QRect DeviceRect(const DeviceContext& dc, const RECT& r)
{
    const POINT a = dc.ToDevice(r.left, r.top);
    const POINT b = dc.ToDevice(r.right, r.bottom);
    // QRect includes both corner points, hence the minus one: edges 10 and 20 cover pixels 10 to
    // 19.
    return QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                 QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
}
