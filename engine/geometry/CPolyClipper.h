#pragma once

// Clips device polygons (rings of POINTs) against a rectangle slightly larger
// than the window before they are filled. Each point is pushed through four
// stages, one per rectangle edge (0 left, 1 right, 2 top, 3 bottom), each
// remembering the first and last point it received; a closing step per ring
// adds the points where the ring's closing edge crosses the edges.
//
// One instance serves the whole program (thePolyClipper), used by drawing on
// the user-interface thread. The point and count arrays it hands out are its
// own storage: they stay valid until the next call on the clipper, which
// overwrites them. They never shrink, so once they have reached the largest
// size needed, clipping allocates nothing.

#include "platform/base/wintypes.h"

#include <vector>

class CPolyClipper {
public:
    CPolyClipper();
    virtual ~CPolyClipper();
    CPolyClipper(const CPolyClipper&) = delete;
    CPolyClipper& operator=(const CPolyClipper&) = delete;

    // Clips every ring: `counts` gives the number of points of each of the
    // `ringCount` rings, taken from `points` in sequence. A ring wholly outside
    // gives nothing, a ring reduced to one point is dropped, a ring of two
    // points stays. Hands out the clipped points ring after ring, the count of
    // each kept ring and the number of kept rings. Returns 1.
    int ClipPolyPolygon(const POINT* points, const int* counts, int ringCount, int left, int top, int right,
                        int bottom, POINT*& outPoints, int*& outCounts, int& outRingCount);

    // --- variants ------------------------------------------------------------

    CPolyClipper& SetClipRect(int left, int top, int right, int bottom);
    // ClipPolyPolygon with the first two rectangle arguments taken as top, left.
    int ClipPolyPolygonYX(const POINT* points, const int* counts, int ringCount, int top, int left, int right,
                          int bottom, POINT*& outPoints, int*& outCounts, int& outRingCount);
    // ClipPolyPolygon with the rectangle already set.
    int ClipPolyPolygonCurrent(const POINT* points, const int* counts, int ringCount, POINT*& outPoints,
                               int*& outCounts, int& outRingCount);
    // One ring with the rectangle already set.
    int ClipPolygon(const POINT* points, int count, POINT*& outPoints, int& outCount);
    // One ring with the given rectangle; only the count is handed out.
    int ClipPolygonCount(const POINT* points, int count, int left, int top, int right, int bottom, int unused,
                         int& outCount);
    int ClipPolygonCountYX(const POINT* points, int count, int top, int left, int right, int bottom, int unused,
                           int& outCount);
    // One open line: the stages without the closing step.
    int ClipPolylineCurrent(const POINT* points, int count, POINT*& outPoints, int& outCount);
    int ClipPolyline(const POINT* points, int count, int left, int top, int right, int bottom, POINT*& outPoints,
                     int& outCount);
    // Several open lines, as ClipPolyPolygon without the closing step.
    int ClipPolylinesCurrent(const POINT* points, const int* counts, int lineCount, POINT*& outPoints,
                             int*& outCounts, int& outLineCount);
    int ClipPolylines(const POINT* points, const int* counts, int lineCount, int left, int top, int right,
                      int bottom, POINT*& outPoints, int*& outCounts, int& outLineCount);

    // 1 when x < left, else 2 when x > right; plus 4 when y < top, else 8 when
    // y > bottom.
    int GetOutcode(int x, int y) const;
    // An integer segment against the rectangle: the parts outside are cut off
    // and the remaining ends handed out; 0 when nothing of it remains.
    int ClipSegment(int x1, int y1, int x2, int y2, POINT& end1, POINT& end2) const;
    int ClipSegmentToRect(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom, POINT& end1,
                          POINT& end2);

private:
    void BeginCall();
    void BeginRing();
    void Receive(int edge, POINT p);
    void PassOn(int edge, POINT p);
    void CloseRing();
    bool Inside(int edge, POINT p) const;
    POINT Intersect(int edge, POINT p, POINT q) const;
    // Runs the rings through the stages, with or without the closing step.
    int ClipRings(const POINT* points, const int* counts, int ringCount, bool close, POINT*& outPoints,
                  int*& outCounts, int& outRingCount);
    int ClipOne(const POINT* points, int count, bool close);

    std::vector<POINT> m_points; // clipped points of the current call
    std::vector<int> m_counts;   // point count of each kept ring
    int m_left = -5;
    int m_top = -5;
    int m_right = 645;
    int m_bottom = 485;
    int m_first[4] = {1, 1, 1, 1};
    POINT m_firstPoint[4] = {};
    POINT m_lastPoint[4] = {};
    int m_outCount = 0;
};

// The program's one clipper, made when the program starts.
extern CPolyClipper thePolyClipper;
