// The device context's block transfers: pattern fills and stretched copies
// from another DC or an image, under the ternary raster operations.

#include "platform/gdi/qt/DeviceContext.h"

#include "platform/gdi/qt/GdiBitmap.h"
#include "platform/gdi/qt/dcconversions.h"
#include "platform/gdi/winapi/rasterops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Block transfers

bool DeviceContext::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    // The index is the operation's truth table over pattern, source and destination: 0xF0 yields
    // the pattern, 0xCC the source, 0x33 the inverted source.
    const unsigned index = Rop3Index(rop);
    const POINT a = ToDevice(x, y);
    const POINT b = ToDevice(x + w, y + h);
    // Both corners are mapped and then sorted, so a negative extent or a flipped axis still gives
    // a normal rectangle. QRect's far corner is inclusive, hence the -1: at one device unit per
    // logical unit, x = 10 with w = -5 covers columns 5 to 9, and w = 0 gives an empty rectangle.
    const QRect d(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1));
    if (d.isEmpty())
        return true;
    const Paint pat = BrushPaint(m_st.brush, R2_COPYPEN, true);
    // A brush that paints nothing turns a pattern operation into a successful no-op; operations
    // that ignore the pattern still run.
    if (Rop3UsesPattern(index) && pat.type == Paint::None)
        return true;
    if (Raster()) {
        const QRect area = d.intersected(m_clipBounds);
        for (int yy = area.top(); yy <= area.bottom(); ++yy) {
            // m_bits points at 32-bit pixels, so m_stride counts pixels, not bytes.
            std::uint32_t* row = m_bits + std::size_t(yy) * std::size_t(m_stride);
            ForEachClipSpan(yy, area.left(), area.right() + 1, [&](int x0, int x1) {
                for (int xx = x0; xx < x1; ++xx) {
                    bool draw = true;
                    const std::uint32_t p = Rop3UsesPattern(index) ? PatternPixel(pat, xx, yy, &draw) : 0;
                    // The pixel is operand and result at once, so a second visit would apply the
                    // operation twice. The source operand is fixed at 0.
                    row[xx] = Rop3(index, p, 0, row[xx]);
                }
            });
        }
        return true;
    }
    QPainter* p = Painter();
    if (!p)
        return true;
    // These three results depend on neither source nor destination, so they need no pixels read
    // back.
    switch (index) {
    case 0x00: p->fillRect(d, Qt::black); break;
    case 0xFF: p->fillRect(d, Qt::white); break;
    case 0xF0: p->fillRect(d, QtBrush(m_st.brush, m_st.textColor, m_st.bkColor)); break;
    default: break;   // operations that read the page cannot be done on a printer
    }
    return true;
}

namespace {

// One source for a blit: pixels, their size, and how its monochrome or
// colour pixels turn into the destination's.
struct BlitSource {
    const std::uint32_t* bits = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    bool mono = false;
    std::uint32_t bkPixel = 0;
};

}  // namespace

bool DeviceContext::StretchBlt(int x, int y, int w, int h, DeviceContext* src, int sx, int sy, int sw, int sh,
                               DWORD rop, bool plainBlt)
{
    const unsigned index = Rop3Index(rop);
    // Operations without a source leave for PatBlt before src is looked at, so src may be null for
    // them.
    if (!Rop3UsesSource(index))
        return PatBlt(x, y, w, h, rop);
    if (!src || !src->Raster())
        return false;
    // The source size of a plain blit is the destination's logical size in
    // the source's logical units.
    if (plainBlt) {
        sw = w;
        sh = h;
    }
    // The source corners go through the source's own mapping. Their differences keep their sign,
    // from which StretchImage works out mirroring.
    const POINT s0 = src->ToDevice(sx, sy);
    const POINT s1 = src->ToDevice(sx + sw, sy + sh);
    const QImage& srcImage = *src->m_image;
    const int dw = s1.x - s0.x, dh = s1.y - s0.y;
    const bool srcMono = src->m_st.bitmap && src->m_st.bitmap->IsMono() && src->m_kind == Kind::Memory;
    // Copy the source rows we read when source and destination share pixels.
    if (src->m_image == m_image) {
        // Reading and writing the same pixels would smear: when scrolling down by one row, row 0
        // would overwrite row 1 before row 1 is read for row 2. The rectangle is clipped to the
        // image so the row copies stay inside it.
        const QRect need = QRect(QPoint(std::min(s0.x, s1.x), std::min(s0.y, s1.y)),
                                 QPoint(std::max(s0.x, s1.x) - 1, std::max(s0.y, s1.y) - 1))
                               .intersected(QRect(0, 0, srcImage.width(), srcImage.height()));
        // The copy has the full size of the source, though only the needed part is filled, so s0
        // stays valid as a position in it.
        QImage copy(srcImage.size(), QImage::Format_RGB32);
        copy.fill(0);
        if (!need.isEmpty()) {
            for (int yy = need.top(); yy <= need.bottom(); ++yy)
                std::memcpy(reinterpret_cast<std::uint32_t*>(copy.scanLine(yy)) + need.left(),
                            reinterpret_cast<const std::uint32_t*>(srcImage.constScanLine(yy)) + need.left(),
                            std::size_t(need.width()) * 4);
        }
        return StretchImage(x, y, w, h, copy, s0.x, s0.y, dw, dh, rop);
    }
    // Monochrome sources take the destination's text and background colours.
    if (srcMono) {
        // The whole source is converted, not just the part being read, so the coordinates pass on
        // unchanged. Black pixels take the text colour and any other value the background colour.
        QImage coloured(srcImage.size(), QImage::Format_RGB32);
        const std::uint32_t fore = ToPixel(m_st.textColor), back = ToPixel(m_st.bkColor);
        for (int yy = 0; yy < srcImage.height(); ++yy) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(srcImage.constScanLine(yy));
            auto* out = reinterpret_cast<std::uint32_t*>(coloured.scanLine(yy));
            for (int xx = 0; xx < srcImage.width(); ++xx)
                out[xx] = (in[xx] & 0xFFFFFF) == 0 ? fore : back;
        }
        return StretchImage(x, y, w, h, coloured, s0.x, s0.y, dw, dh, rop);
    }
    if (m_kind == Kind::Memory && m_st.bitmap && m_st.bitmap->IsMono()) {
        // Into a monochrome bitmap: the source's background colour becomes
        // white, everything else black.
        QImage mono(srcImage.size(), QImage::Format_RGB32);
        // Both sides of the comparison are cut to 24 bits, so the top byte cannot make equal
        // colours differ. With a white background, 0xFFFFFFFF becomes white and 0xFFC0C0C0 black.
        const std::uint32_t bk = ToPixel(src->m_st.bkColor) & 0xFFFFFF;
        for (int yy = 0; yy < srcImage.height(); ++yy) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(srcImage.constScanLine(yy));
            auto* out = reinterpret_cast<std::uint32_t*>(mono.scanLine(yy));
            for (int xx = 0; xx < srcImage.width(); ++xx)
                out[xx] = (in[xx] & 0xFFFFFF) == bk ? 0xFFFFFFFFu : 0xFF000000u;
        }
        return StretchImage(x, y, w, h, mono, s0.x, s0.y, dw, dh, rop);
    }
    return StretchImage(x, y, w, h, srcImage, s0.x, s0.y, dw, dh, rop);
}

// Takes the destination in logical units but the source in image pixels, with signed extents.
// Pixel surfaces are sampled point by point under the raster operation; otherwise the painter
// scales the image.
bool DeviceContext::StretchImage(int x, int y, int w, int h, const QImage& img, int sx, int sy, int sw, int sh,
                                 DWORD rop)
{
    const unsigned index = Rop3Index(rop);
    const POINT a = ToDevice(x, y);
    const POINT b = ToDevice(x + w, y + h);
    int dw = b.x - a.x, dh = b.y - a.y;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0 || img.isNull())
        return true;
    // Mirroring: a negative extent on one side only flips that axis.
    const bool flipX = (dw < 0) != (sw < 0);
    const bool flipY = (dh < 0) != (sh < 0);
    const int dl = std::min(a.x, b.x), dt = std::min(a.y, b.y);
    // A negative extent runs back from its start: sx = 20 with sw = -5 reads pixels 15 to 19, so
    // sl is 15.
    const int sl = std::min(sx, sx + sw), st = std::min(sy, sy + sh);
    dw = std::abs(dw);
    dh = std::abs(dh);
    sw = std::abs(sw);
    sh = std::abs(sh);
    const QImage* source = &img;
    // Declared outside the condition because source may point at it until the function returns.
    QImage converted;
    if (!Is32Bit(img)) {
        converted = img.convertToFormat(QImage::Format_RGB32);
        source = &converted;
    }
    const QRect dest(dl, dt, dw, dh);
    auto srcCol = [&](int i) {
        // Samples at the middle of each destination pixel. Stretching 2 columns to 4 gives 0, 0,
        // 1, 1; shrinking 4 to 2 picks 1 and 3. Equal sizes skip the division, and the product is
        // taken in 64 bits.
        const std::int64_t j = sw == dw ? i : (std::int64_t(2 * i + 1) * sw) / (2 * std::int64_t(dw));
        return sl + static_cast<int>(flipX ? sw - 1 - j : j);
    };
    auto srcRow = [&](int i) {
        const std::int64_t j = sh == dh ? i : (std::int64_t(2 * i + 1) * sh) / (2 * std::int64_t(dh));
        return st + static_cast<int>(flipY ? sh - 1 - j : j);
    };
    if (Raster()) {
        const Paint pat = BrushPaint(m_st.brush, R2_COPYPEN, true);
        if (Rop3UsesPattern(index) && pat.type == Paint::None)
            return true;
        const QRect area = dest.intersected(m_clipBounds);
        const int iw = source->width(), ih = source->height();
        for (int yy = area.top(); yy <= area.bottom(); ++yy) {
            const int syy = srcRow(yy - dt);
            // Rows and columns that fall outside the source leave the destination as it was.
            if (syy < 0 || syy >= ih)
                continue;
            const auto* srow = reinterpret_cast<const std::uint32_t*>(source->constScanLine(syy));
            std::uint32_t* row = m_bits + std::size_t(yy) * std::size_t(m_stride);
            ForEachClipSpan(yy, area.left(), area.right() + 1, [&](int x0, int x1) {
                for (int xx = x0; xx < x1; ++xx) {
                    const int sxx = srcCol(xx - dl);
                    if (sxx < 0 || sxx >= iw)
                        continue;
                    bool draw = true;
                    const std::uint32_t p = Rop3UsesPattern(index) ? PatternPixel(pat, xx, yy, &draw) : 0;
                    row[xx] = Rop3(index, p, srow[sxx] | kOpaque, row[xx]);
                }
            });
        }
        return true;
    }
    QPainter* p = Painter();
    if (!p)
        return true;
    // QImage::copy fills whatever lies beyond the image with zero pixels, so the part keeps its
    // size of sw by sh and the scale to dest stays right.
    QImage part = source->copy(QRect(sl, st, sw, sh));
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    // 0x33 is the inverted source, which can be prepared in the image itself before it is drawn.
    if (index == 0x33)
        part.invertPixels();
    p->drawImage(QRectF(dest), part);
    return true;
}
