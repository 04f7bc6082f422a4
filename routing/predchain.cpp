#include "routing/predchain.h"

bool FollowChain(const DWORD* preds, std::size_t stride, std::size_t offset, DWORD from, DWORD origin,
                 DWORD nodeCount, std::vector<DWORD>& chain)
{
    if (from >= nodeCount)
        return false;
    DWORD node = from;
    chain.push_back(node);
    for (DWORD steps = 0; node != origin; ++steps) {
        if (steps >= nodeCount)
            return false;
        node = preds[static_cast<std::size_t>(node) * stride + offset];
        if (node >= nodeCount)
            return false;
        chain.push_back(node);
    }
    return true;
}

void AppendJoinedRoute(const std::vector<DWORD>& toFirst, const std::vector<DWORD>& fromSecond, CDWordArray* path)
{
    for (auto it = toFirst.rbegin(); it != toFirst.rend(); ++it)
        path->Add(*it);
    for (DWORD node : fromSecond)
        path->Add(node);
}
