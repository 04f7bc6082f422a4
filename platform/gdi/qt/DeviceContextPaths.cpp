// The device context's paths: recording figures, then filling, stroking or
// clipping with them.

#include "platform/gdi/qt/DeviceContext.h"

#include "platform/gdi/qt/dcconversions.h"
#include "platform/gdi/qt/rasterregions.h"

#include <vector>

// ---------------------------------------------------------------------------
// Paths

bool DeviceContext::BeginPath()
{
    // Starting again while a path is open or closed discards the figures recorded so far. The
    // state runs from None to Open to Closed, and using the path returns it to None.
    m_path = QPainterPath();
    m_pathState = PathState::Open;
    return true;
}

bool DeviceContext::EndPath()
{
    if (m_pathState != PathState::Open)
        return false;
    m_pathState = PathState::Closed;
    return true;
}

bool DeviceContext::AbortPath()
{
    // Works in any state; DrawClosedPath and PathToRegion also use it to consume the path.
    m_path = QPainterPath();
    m_pathState = PathState::None;
    return true;
}

bool DeviceContext::CloseFigure()
{
    if (m_pathState != PathState::Open)
        return false;
    m_path.closeSubpath();
    return true;
}

void DeviceContext::FillPathArea(const QPainterPath& path)
{
    const bool winding = m_st.polyFillMode == WINDING;
    if (Raster()) {
        // ScanPath leaves its result in the shared m_scan, which FillScan then reads, so nothing
        // may use m_scan between the two calls.
        ScanPath(path);
        FillScan(winding, BrushPaint(m_st.brush, m_st.rop2, false));
        return;
    }
    if (QPainter* p = Painter()) {
        // The fill rule belongs to the path object, so it is set on a copy.
        QPainterPath filled = path;
        filled.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
        p->fillPath(filled, QtBrush(m_st.brush, m_st.textColor, m_st.bkColor));
    }
}

void DeviceContext::DrawPathOutline(const QPainterPath& path)
{
    // Each figure flattened into points; a figure that returns to its start
    // is drawn closed.
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        std::vector<POINT> pts;
        for (const QPointF& p : poly) {
            const POINT d{RoundCoord(p.x()), RoundCoord(p.y())};
            // Points that round to the same pixel as their predecessor are dropped, so curves
            // flattened into tiny steps add no zero-length segments.
            if (pts.empty() || pts.back().x != d.x || pts.back().y != d.y)
                pts.push_back(d);
        }
        // The points (0,0), (10,0), (10,10), (0,0) count as closed; the repeated last one is
        // removed and DrawPolylineDev is told to close the figure instead.
        const bool closed = pts.size() > 2 && pts.front().x == pts.back().x && pts.front().y == pts.back().y;
        if (closed)
            pts.pop_back();
        // Each figure starts the pen's style afresh instead of continuing from the one before.
        m_stylePos = 0;
        DrawPolylineDev(pts.data(), static_cast<int>(pts.size()), closed);
    }
}

// Drawing a closed path ends it: the area is filled before the outline is drawn.
bool DeviceContext::DrawClosedPath(bool fill, bool stroke)
{
    if (m_pathState != PathState::Closed)
        return false;
    // AbortPath empties m_path, so the figures are copied out first. A second call for the same
    // path returns false.
    const QPainterPath path = m_path;
    AbortPath();
    if (fill)
        FillPathArea(path);
    if (stroke)
        DrawPathOutline(path);
    return true;
}

bool DeviceContext::FillPath() { return DrawClosedPath(true, false); }

bool DeviceContext::StrokePath() { return DrawClosedPath(false, true); }

bool DeviceContext::StrokeAndFillPath() { return DrawClosedPath(true, true); }

bool DeviceContext::PathToRegion(QRegion* out)
{
    if (m_pathState != PathState::Closed)
        return false;
    // The scan must come before AbortPath clears m_path; the region is then built from m_scan,
    // which no longer needs the path.
    ScanPath(m_path);
    AbortPath();
    *out = RegionFromScan(m_scan, m_st.polyFillMode == WINDING);
    return true;
}

bool DeviceContext::SelectClipPath(int mode)
{
    QRegion region;
    // Without a closed path the clip stays untouched. Once the region is made the path is used up,
    // even if SelectClip then rejects the mode.
    if (!PathToRegion(&region))
        return false;
    return SelectClip(&region, mode) != ERROR;
}
