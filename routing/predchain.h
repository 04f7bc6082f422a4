#pragma once

// Reading a route off the predecessor entries that a search left: from a
// node back to the node its search started from.

#include "platform/base/CDWordArray.h"
#include "platform/base/wintypes.h"

#include <cstddef>
#include <vector>

// Appends from, pred(from), pred(pred(from)), ... up to and including origin,
// where pred(x) is preds[x * stride + offset]. FALSE when the chain leaves
// the graph or has not reached origin after nodeCount steps: labels of
// links of cost 0 or below can be set again and leave a chain that runs in a
// circle, and such a chain gives no route.
bool FollowChain(const DWORD* preds, std::size_t stride, std::size_t offset, DWORD from, DWORD origin,
                 DWORD nodeCount, std::vector<DWORD>& chain);

// The same with pred(x) given by a function.
template <class PredOf>
bool FollowChainOf(PredOf pred, DWORD from, DWORD origin, DWORD nodeCount, std::vector<DWORD>& chain)
{
    if (from >= nodeCount)
        return false;
    DWORD node = from;
    chain.push_back(node);
    for (DWORD steps = 0; node != origin; ++steps) {
        if (steps >= nodeCount)
            return false;
        node = pred(node);
        if (node >= nodeCount)
            return false;
        chain.push_back(node);
    }
    return true;
}

// The route origin ... first, then second ... end, from a chain read from
// first back to the origin and one read from second on to the end.
void AppendJoinedRoute(const std::vector<DWORD>& toFirst, const std::vector<DWORD>& fromSecond, CDWordArray* path);
