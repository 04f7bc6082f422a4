#include "engine/geometry/shapes.h"

#include "engine/blocks/CMemBlock.h"
#include "engine/geometry/geometry.h"

#include <cmath>

namespace {

// The angle step of generated ellipses: pi / 32 to 12 decimals, so 64 steps
// make 6.2831853072 rather than exactly 2 pi.
constexpr double EllipseStep = 0.098174770425;
// Pi as the angle conversions of these outlines write it.
constexpr double Pi = 3.1415926536;
constexpr int EllipseSteps = 64;

bool Append(CMemBlock* block, double x, double y, bool first)
{
    return CMemBlock::AppendVertex(block, GRAPHIC_VERTEX{first ? VERTEX_PART_START : WORD(0), x, y}) != 0;
}

// A point (x, y) of the unturned ellipse, turned by R about the centre.
void Turn(double& x, double& y, double cx, double cy, double cosR, double sinR)
{
    const double px = x;
    const double py = y;
    x = cx + px * cosR + py * sinR;
    y = cy - px * sinR + py * cosR;
}

// The closed ring of EllipseSteps points pointAt(t) at t = 0, step, 2 step ...,
// and the first point again; -1 when memory runs out.
template <class PointAt>
int AppendEllipse(CMemBlock* block, PointAt pointAt)
{
    double firstX = 0.0, firstY = 0.0;
    for (int k = 0; k < EllipseSteps; ++k) {
        double x, y;
        pointAt(k * EllipseStep, x, y);
        if (k == 0) {
            firstX = x;
            firstY = y;
        }
        if (!Append(block, x, y, k == 0))
            return -1;
    }
    return Append(block, firstX, firstY, false) ? EllipseSteps + 1 : -1;
}

} // namespace

int RectToPolyline(CMemBlock* block, double x1, double y1, double x2, double y2)
{
    const double corners[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int i = 0; i < 5; ++i)
        if (!Append(block, corners[i][0], corners[i][1], i == 0))
            return -1;
    return 5;
}

int EllipseToPolyline(CMemBlock* block, double x1, double y1, double x2, double y2)
{
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    const double a = std::fabs(x2 - x1) / 2.0;
    const double b = std::fabs(y2 - y1) / 2.0;
    return AppendEllipse(block, [&](double t, double& x, double& y) {
        x = cx + a * std::cos(t);
        y = cy + b * std::sin(t);
    });
}

int EllipseRotatedToPolyline(CMemBlock* block, double cx, double cy, double a, double b, double rotation)
{
    const double r = rotation * Pi / 180.0;
    const double cosR = std::cos(r);
    const double sinR = std::sin(r);
    return AppendEllipse(block, [&](double t, double& x, double& y) {
        x = a * std::cos(t);
        y = b * std::sin(t);
        Turn(x, y, cx, cy, cosR, sinR);
    });
}

int ArcToPolyline(CMemBlock* block, double cx, double cy, double a, double b, double rotation, double start,
                  double sweep)
{
    const double r = rotation * Pi / 180.0;
    const double cosR = std::cos(r);
    const double sinR = std::sin(r);
    const double t0 = (-start - sweep) * Pi / 180.0;
    const double step = sweep * Pi / 180.0 / EllipseSteps;
    for (int k = 0; k <= EllipseSteps; ++k) {
        const double t = t0 + k * step;
        double x = a * std::cos(t);
        double y = b * std::sin(t);
        Turn(x, y, cx, cy, cosR, sinR);
        if (!Append(block, x, y, k == 0))
            return -1;
    }
    return EllipseSteps + 1;
}

BOOL IsVertexRemovable(GRAPHIC_VERTEX a, GRAPHIC_VERTEX b, GRAPHIC_VERTEX c, double tolerance)
{
    const double d = VertexDistance(a, b);
    if (d < 0.1)
        return FALSE;
    // Twice the signed area of the triangle a, c, b by the trapezoid sums.
    const GRAPHIC_VERTEX ring[4] = {a, c, b, a};
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += (ring[i + 1].x - ring[i].x) * (ring[i + 1].y + ring[i].y);
    const double area = std::fabs(sum / 2.0);
    return 2.0 * area / d <= tolerance;
}

void GeneralizePolyline(GRAPHIC_VERTEX* vertices, int& count, double tolerance)
{
    if (count < 3)
        return;
    for (;;) {
        const int m = (count % 2 == 1) ? count : count - 1;
        int written = 1; // vertex 0 stays
        // Each step reads its three vertices before writing, and the write
        // position never passes the read position, so the list is rewritten
        // in place.
        for (int i = 0; i < m - 2; i += 2) {
            const GRAPHIC_VERTEX a = vertices[i];
            const GRAPHIC_VERTEX c = vertices[i + 1];
            const GRAPHIC_VERTEX b = vertices[i + 2];
            if (!IsVertexRemovable(a, b, c, tolerance) || (c.wFlags & VERTEX_PART_START)
                || (b.wFlags & VERTEX_PART_START))
                vertices[written++] = c;
            vertices[written++] = b;
        }
        if (count % 2 == 0)
            vertices[written++] = vertices[count - 1];
        const bool shortened = written < count;
        count = written;
        if (!shortened || count < 3)
            return;
    }
}

int PrepareFrames(double sx[3], double sy[3], double tx[3], double ty[3])
{
    if (DoublesEqual(sx[0], sx[1]) || DoublesEqual(tx[0], tx[1]) || DoublesEqual(sy[0], sy[1])
        || DoublesEqual(ty[0], ty[1]))
        return -1;
    sx[2] = sx[0];
    sy[2] = sy[1];
    tx[2] = tx[0];
    ty[2] = ty[1];
    return 0;
}

int MapPointBetweenFrames(double& x, double& y, double sx[3], double sy[3], double tx[3], double ty[3])
{
    if (PrepareFrames(sx, sy, tx, ty) != 0)
        return -1;
    // P - S0 = u (S1 - S0) + v (S2 - S0), by Cramer's rule.
    const double ux = sx[1] - sx[0], uy = sy[1] - sy[0];
    const double vx = sx[2] - sx[0], vy = sy[2] - sy[0];
    const double px = x - sx[0], py = y - sy[0];
    const double det = ux * vy - vx * uy;
    const double u = (px * vy - vx * py) / det;
    const double v = (ux * py - uy * px) / det;
    x = tx[0] + u * (tx[1] - tx[0]) + v * (tx[2] - tx[0]);
    y = ty[0] + u * (ty[1] - ty[0]) + v * (ty[2] - ty[0]);
    return 0;
}
