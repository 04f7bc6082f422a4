/*
 * Walks predecessors back to a search's origin and joins two node lists into one route, the first
 * list reversed.
 */
#include "routing/predchain.h"

bool FollowChain(const DWORD* preds, std::size_t stride, std::size_t offset, DWORD from, DWORD origin,
                 DWORD nodeCount, std::vector<DWORD>& chain)
{
    // The index is computed in size_t, as x times stride may exceed a DWORD.
    return FollowChainOf([&](DWORD x) { return preds[static_cast<std::size_t>(x) * stride + offset]; }, from, origin,
                         nodeCount, chain);
}

void AppendJoinedRoute(const std::vector<DWORD>& toFirst, const std::vector<DWORD>& fromSecond, CDWordArray* path)
{
    for (auto it = toFirst.rbegin(); it != toFirst.rend(); ++it)
        path->Add(*it);
    for (DWORD node : fromSecond)
        path->Add(node);
}
