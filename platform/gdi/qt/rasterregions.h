#pragma once

// Pixel sets of filled shapes, shared by drawing and by region creation so
// that a region made from a shape holds exactly the pixels that filling the
// shape paints.

#include "platform/gdi/winapi/ScanConverter.h"

#include <QRegion>

#include <vector>

// The filled pixels of each row of the ellipse in the box [l, r) x [t, b):
// x0[k] <= x <= x1[k] for row t + k (the row is empty when x0 > x1). A pixel
// belongs when its centre lies inside the ellipse whose axes are the box's
// width and height, which keeps the ellipse symmetric and inside its box.
void EllipseRows(int l, int t, int r, int b, std::vector<int>& x0, std::vector<int>& x1);
// The same for the rows [from, to) only (cut to the box); returns the first
// row computed, so that x0[k] is the run of row first + k.
int EllipseRows(int l, int t, int r, int b, int from, int to, std::vector<int>& x0, std::vector<int>& x1);

QRegion EllipseRegion(int l, int t, int r, int b);

// The pixels that the converter's rings fill, as a region. Rows further than
// 2^16 from the origin are left out: no device reaches them.
QRegion RegionFromScan(ScanConverter& scan, bool winding);
