#pragma once

// Outlines of the shapes that lines and regions may be stored as without
// vertices (axis-parallel rectangles and ellipses), appended as vertex lists
// to a locked block; besides them a rotated ellipse, an elliptic arc,
// polyline generalisation and the mapping of a point between two
// axis-parallel frames.
//
// Generated outlines are one part: the first vertex has flags 1, the others 0.
// Rectangles and ellipses are closed rings (the last vertex repeats the
// first); the arc is open. A generator returns -1 as soon as an append
// reports failure (the vertices appended until then stay); an append that
// cannot grow the block raises the memory exception.

#include "engine/records/records.h"

#include "platform/base/wintypes.h"

class CMemBlock;

// (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1), corners not reordered; 5.
int RectToPolyline(CMemBlock* block, double x1, double y1, double x2, double y2);
// 64 points of the ellipse inscribed in the box, from the right end of the
// horizontal axis towards increasing y, then the first again; 65.
int EllipseToPolyline(CMemBlock* block, double x1, double y1, double x2, double y2);
// An ellipse with semi-axes a and b turned by `rotation` degrees; 65.
int EllipseRotatedToPolyline(CMemBlock* block, double cx, double cy, double a, double b, double rotation);
// 65 points of an elliptic arc (angles in degrees, negated because world y
// grows downward); not closed, no centre vertex.
int ArcToPolyline(CMemBlock* block, double cx, double cy, double a, double b, double rotation, double start,
                  double sweep);

// TRUE when c may be dropped between a and b: a and b are at least 0.1 apart
// and c lies within the tolerance of the line through them.
BOOL IsVertexRemovable(GRAPHIC_VERTEX a, GRAPHIC_VERTEX b, GRAPHIC_VERTEX c, double tolerance);
// Thins the list in place, pass after pass, testing every second vertex
// against its neighbours; vertices that start parts are kept.
void GeneralizePolyline(GRAPHIC_VERTEX* vertices, int& count, double tolerance);

// Completes the third corner of both frames (each given by two corners in
// entries 0 and 1); -1 for a frame of zero width or height.
int PrepareFrames(double sx[3], double sy[3], double tx[3], double ty[3]);
// Maps the point from the source frame to the target frame in place; -1, and
// the point unchanged, for a degenerate frame.
int MapPointBetweenFrames(double& x, double& y, double sx[3], double sy[3], double tx[3], double ty[3]);
