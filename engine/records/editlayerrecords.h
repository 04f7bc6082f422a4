#pragma once

// Reading the edit document's object records, shared by the files that
// implement CEditLayerDoc: their size, their state, the nearest of them and
// the data they point to.

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include <cmath>

inline constexpr DWORD RecordSize = sizeof(OBJECT_RECORD);

inline bool IsDeleted(const OBJECT_RECORD& r) { return (r.wType & OBJ_DELETED) != 0; }
// Picking, snapping and selection by area see only live records that the
// last visibility pass of a view marked in view.
inline bool IsPickable(const OBJECT_RECORD& r) { return (r.wType & OBJ_IN_VIEW) && !(r.wType & OBJ_DELETED); }

inline double Manhattan(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) + std::fabs(ay - by); }

// The index of the pickable record nearest by `distance` (negative: not a
// candidate) that is nearer than `limit`, or -1. The search ends at the
// first record nearer than `stop`.
template <class Distance>
inline int NearestRecord(const OBJECT_RECORD* r, DWORD count, double limit, double stop, Distance distance)
{
    double best = limit;
    int hit = -1;
    for (DWORD i = 0; i < count; ++i) {
        if (!IsPickable(r[i]))
            continue;
        const double d = distance(r[i]);
        if (d >= 0.0 && d < best) {
            best = d;
            hit = static_cast<int>(i);
            if (best < stop)
                break;
        }
    }
    return hit;
}

// The data of a record inside its locked data block, or nullptr when the
// record has none or it would lie outside the block.
inline BYTE* DataOf(const BlockLock& data, const OBJECT_RECORD& r)
{
    const unsigned long long bytes = RecordDataBytes(r);
    if (bytes == 0 || r.dwCount == 0 || !data.Ok())
        return nullptr;
    if (static_cast<unsigned long long>(r.dwOffset) + bytes > data.Size())
        return nullptr;
    return data.Data() + r.dwOffset;
}
