#pragma once

// Reads routes out of a route data file (".GLF", routing/routefilerecords.h).
// The file is untrusted: Open takes it only when its header's offsets are
// exactly those of its node and line counts, its sections lie inside the
// file and every node's link list lies inside the link lists; every later
// read is bounded by those sections, and a next-node matrix that leads
// outside the nodes or does not reach its target within n steps is refused.
// Nothing is read out of bounds, whatever the file holds.
//
// Results: 0 on success; -1 when the file cannot be opened; -7 when it is
// not a route data file that holds together (also found later, on reading).

#include "routing/routefilerecords.h"

#include "platform/base/CDWordArray.h"
#include "platform/base/CFile.h"
#include "platform/base/wintypes.h"

#include <vector>

class RouteFileReader {
public:
    // Reads and checks the header, the point ids and the link index.
    int Open(const char* path);
    void Close() { m_file.Abort(); }

    const ROUTE_FILE_HEADER& Header() const { return m_header; }
    DWORD NodeCount() const { return m_header.dwNodeCount; }
    // The node of a point object id (the first it stands at); -1 when the
    // file has no such point.
    int FindNode(DWORD pointId) const;
    // Distance (a, b); 0.0 means no route.
    int ReadDistance(DWORD a, DWORD b, double* distance);
    // The nodes from a to b (both included) along the next-node matrix.
    int ReadNodePath(DWORD a, DWORD b, CDWordArray* path);
    // The line of the first entry of the node's link list whose target is
    // the given node; -7 when the list has none.
    int FindLineTo(DWORD node, DWORD target, DWORD* lineId);

private:
    // Reads count bytes at a position; -7 when the file ends first or fails.
    int ReadAt(unsigned long long position, void* buffer, UINT count);

    CFile m_file;
    ROUTE_FILE_HEADER m_header{};
    std::vector<DWORD> m_pointIds;
    std::vector<ROUTE_LINK_INDEX> m_linkIndex;
};

// Walks a next-node matrix from a to b: nextOf(u) gives the node after u on
// the route to b, or a value of n or more when it cannot be read. 0 with the
// nodes a ... b; -7 when a step leaves the n nodes or b is not reached in n
// steps (a cycle).
template <class NextOf>
int WalkNextNodes(DWORD a, DWORD b, DWORD n, NextOf nextOf, CDWordArray* path)
{
    path->RemoveAll();
    path->Add(a);
    for (DWORD u = a, steps = 0; u != b; ++steps) {
        if (steps >= n)
            return -7;
        u = nextOf(u);
        if (u >= n)
            return -7;
        path->Add(u);
    }
    return 0;
}
