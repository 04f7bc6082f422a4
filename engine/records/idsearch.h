#pragma once

// The one search by id of the map engine, used for object tables and style
// overrides alike: halving over records kept in ascending id order.
//
// With lo = 0 and hi = count - 1: while hi - lo >= 2, mid = (lo + hi) / 2; an
// id at mid equal to the one sought ends the search; a larger one sets
// hi = mid, a smaller one lo = mid. Then lo matches, or hi, or nothing does.
// Ids compare as unsigned 32-bit numbers; with two equal ids either may be
// found.

#include "engine/blocks/BlockLock.h"

#include "platform/base/wintypes.h"

// Index of the record whose id (given by idOf) is `id`, or -1.
template <class Record, class IdOf>
int FindIndexOfId(const Record* records, int count, DWORD id, IdOf idOf)
{
    if (!records || count <= 0)
        return -1;
    int lo = 0;
    int hi = count - 1;
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        const DWORD found = idOf(records[mid]);
        if (found == id)
            return mid;
        if (found > id)
            hi = mid;
        else
            lo = mid;
    }
    if (idOf(records[lo]) == id)
        return lo;
    if (idOf(records[hi]) == id)
        return hi;
    return -1;
}

// Index of the style override with id `id` in a block of them, or -1; the
// style is copied to `out` when one is found and `out` is not NULL.
template <class Style>
int FindStyleInBlock(CMemBlock* block, DWORD id, Style* out)
{
    BlockLock lock(block);
    const Style* styles = lock.As<Style>();
    const int i = FindIndexOfId(styles, static_cast<int>(lock.Size() / sizeof(Style)), id,
                                [](const Style& s) { return s.dwId; });
    if (i >= 0 && out)
        *out = styles[i];
    return i;
}
