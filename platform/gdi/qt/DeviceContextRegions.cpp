// The device context's clip region and the filling, inverting and framing of
// regions.

#include "platform/gdi/qt/DeviceContext.h"

#include "platform/gdi/qt/GdiBrush.h"
#include "platform/gdi/qt/GdiRegion.h"
#include "platform/gdi/qt/dcconversions.h"

#include <algorithm>
#include <span>

// ---------------------------------------------------------------------------
// Clipping

int DeviceContext::SelectClip(const QRegion* region, int mode)
{
    const QRegion full(Bounds());
    // With no clip set, the combining modes start from the whole surface: RGN_DIFF with the left
    // half leaves the right half.
    const QRegion current = m_st.hasClip ? m_st.clip : full;
    if (mode == RGN_COPY) {
        // A null region removes the clip under RGN_COPY; in the other modes it is an error.
        if (!region) {
            m_st.hasClip = false;
            m_st.clip = QRegion();
        } else {
            m_st.hasClip = true;
            m_st.clip = *region;
        }
    } else {
        if (!region)
            return ERROR;
        switch (mode) {
        case RGN_AND: m_st.clip = current.intersected(*region); break;
        case RGN_OR: m_st.clip = current.united(*region); break;
        case RGN_XOR: m_st.clip = current.xored(*region); break;
        case RGN_DIFF: m_st.clip = current.subtracted(*region); break;
        // An unknown mode returns before anything in the state has changed, so the old clip stays
        // in force.
        default: return ERROR;
        }
        m_st.hasClip = true;
    }
    ClipChanged();
    // The stored clip may reach beyond the surface, but the result describes only the part within
    // it.
    return GdiRegion::Complexity(m_st.hasClip ? m_st.clip.intersected(full) : full);
}

int DeviceContext::IntersectClip(int l, int t, int r, int b)
{
    const QRect d = DeviceRect(*this, RECT{l, t, r, b});
    // The rectangle is logical and is mapped to device units, in which the clip is kept. An unset
    // clip counts as the full surface.
    const QRegion current = m_st.hasClip ? m_st.clip : QRegion(Bounds());
    m_st.clip = current.intersected(d);
    m_st.hasClip = true;
    ClipChanged();
    return GdiRegion::Complexity(m_st.clip);
}

int DeviceContext::ExcludeClip(int l, int t, int r, int b)
{
    const QRect d = DeviceRect(*this, RECT{l, t, r, b});
    const QRegion current = m_st.hasClip ? m_st.clip : QRegion(Bounds());
    // Cutting a hole needs an area to cut from, so an unset clip is first replaced by the surface
    // bounds.
    m_st.clip = current.subtracted(d);
    m_st.hasClip = true;
    ClipChanged();
    return GdiRegion::Complexity(m_st.clip);
}

int DeviceContext::OffsetClip(int dx, int dy)
{
    if (m_st.hasClip) {
        // The distance is converted as a magnitude and the sign put back, so shifts by 7 and -7
        // move the clip equally far.
        const int ddx = dx < 0 ? -DeviceDistanceX(-dx) : DeviceDistanceX(dx);
        const int ddy = dy < 0 ? -DeviceDistanceY(-dy) : DeviceDistanceY(dy);
        m_st.clip.translate(ddx, ddy);
        ClipChanged();
        return GdiRegion::Complexity(m_st.clip);
    }
    return SIMPLEREGION;
}

int DeviceContext::ClipBox(RECT* r) const
{
    const QRegion full(Bounds());
    const QRegion visible = m_st.hasClip ? m_st.clip.intersected(full) : full;
    const int kind = GdiRegion::Complexity(visible);
    if (visible.isEmpty()) {
        *r = RECT{0, 0, 0, 0};
        return kind;
    }
    const QRect box = visible.boundingRect();
    // QRect's right and bottom are inclusive while a RECT's are exclusive: columns 0 to 99 give
    // the edges 0 and 100. The corners are sorted afterwards because a mapping may reverse an
    // axis.
    const POINT a = ToLogical(box.left(), box.top());
    const POINT b = ToLogical(box.right() + 1, box.bottom() + 1);
    *r = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return kind;
}

bool DeviceContext::PtVisible(int x, int y) const
{
    const POINT d = ToDevice(x, y);
    const QPoint p(d.x, d.y);
    // The bounds are tested separately because the clip may be unset or extend past the surface.
    if (!Bounds().contains(p))
        return false;
    return !m_st.hasClip || m_st.clip.contains(p);
}

bool DeviceContext::RectVisible(const RECT& r) const
{
    const QRect d = DeviceRect(*this, r).intersected(Bounds());
    if (d.isEmpty())
        return false;
    // Any overlap is enough; the rectangle need not be wholly visible.
    return !m_st.hasClip || m_st.clip.intersects(d);
}

bool DeviceContext::FillRegion(const QRegion& rgn, HBRUSH brush)
{
    // The span refers to the region's own rectangles, so rgn must stay unchanged during the call.
    // The handle must really be a GdiBrush, as the cast does not check it.
    FillBrushRects(std::span<const QRect>(rgn.begin(), rgn.end()), static_cast<const GdiBrush*>(brush));
    return true;
}

bool DeviceContext::InvertRegion(const QRegion& rgn)
{
    if (!Raster())
        return true;
    const Paint inv = InvertingPaint();
    // A QRegion's rectangles do not overlap, so no pixel is inverted twice and thereby restored.
    for (const QRect& r : rgn)
        FillDeviceRect(r, inv);
    return true;
}

bool DeviceContext::FrameRegion(const QRegion& rgn, HBRUSH brush, int w, int h)
{
    // The frame is at least one pixel thick, however small the mapped width or height.
    const int dw = std::max(1, DeviceDistanceX(w)), dh = std::max(1, DeviceDistanceY(h));
    // A pixel stays in inner if the pixels dw to either side and dh above and below it are also in
    // the region. For a 10 by 10 square and a thickness of 1, inner is 8 by 8 and the frame has 36
    // pixels.
    QRegion inner = rgn;
    inner &= rgn.translated(dw, 0);
    inner &= rgn.translated(-dw, 0);
    inner &= rgn.translated(0, dh);
    inner &= rgn.translated(0, -dh);
    return FillRegion(rgn.subtracted(inner), brush);
}
