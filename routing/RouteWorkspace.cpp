/*
 * Sizes the searches' working arrays before a run and zeroes the noted entries after one. The
 * Prepare methods all grow their arrays through GrowZeroed, which leaves existing entries as they
 * are, so the zero state at the start of a search rests on the cleanup after the last one, not on
 * Prepare.
 */
#include "routing/RouteWorkspace.h"

#include "platform/base/CException.h"

#include <new>
#include <stdexcept>

template <class T>
void GrowZeroed(std::vector<T>& values, std::size_t n)
{
    if (values.size() >= n)
        return;
    // resize reports a failed allocation and an impossible length by different exceptions; callers
    // get the same memory exception for both.
    try {
        values.resize(n, T{});
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (std::length_error&) {
        AfxThrowMemoryException();
    }
}

// The template's body is in this file, so a vector of a further element type needs its own line
// here to link.
template void GrowZeroed<double>(std::vector<double>&, std::size_t);
template void GrowZeroed<DWORD>(std::vector<DWORD>&, std::size_t);
template void GrowZeroed<BYTE>(std::vector<BYTE>&, std::size_t);
template void GrowZeroed<WORD>(std::vector<WORD>&, std::size_t);
template void GrowZeroed<FastNode>(std::vector<FastNode>&, std::size_t);
template void GrowZeroed<FastSource>(std::vector<FastSource>&, std::size_t);

void RouteWorkspace::Prepare(DWORD nodes, DWORD lineSlots)
{
    GrowZeroed(label, nodes);
    GrowZeroed(pred, nodes);
    GrowZeroed(mark, nodes);
    GrowZeroed(nodeFlag, nodes);
    GrowZeroed(lineFlag, lineSlots);
}

void RouteWorkspace::PrepareFast(DWORD nodes)
{
    GrowZeroed(fastNodes, nodes);
    GrowZeroed(fastSources[0], nodes);
    GrowZeroed(fastSources[1], nodes);
}

void RouteWorkspace::PrepareSearchSlots(DWORD nodes, int searches)
{
    // Both factors are widened before the product, which would otherwise be computed in 32 bits.
    GrowZeroed(searchSlots, static_cast<std::size_t>(nodes) * static_cast<std::size_t>(searches));
}

void RouteWorkspace::PrepareStopMasks(DWORD nodes)
{
    GrowZeroed(stopMasks[0], nodes);
    GrowZeroed(stopMasks[1], nodes);
    GrowZeroed(stopNodeBits, nodes);
}

void RouteWorkspace::PrepareStops(DWORD nodes, int stops)
{
    const std::size_t n = static_cast<std::size_t>(nodes) * static_cast<std::size_t>(stops);
    GrowZeroed(forwardLabels, n);
    GrowZeroed(backwardLabels, n);
    GrowZeroed(forwardPreds, n);
    GrowZeroed(backwardPreds, n);
    GrowZeroed(forwardTaken, n);
    GrowZeroed(backwardTaken, n);
}

void RouteWorkspace::Clean()
{
    // A node noted twice is just zeroed twice, so searches need not check before noting it.
    for (DWORD node : touchedNodes) {
        label[node] = 0.0;
        mark[node] = 0;
        nodeFlag[node] = 0;
    }
    for (DWORD line : touchedLines)
        lineFlag[line] = 0;
    touchedNodes.clear();
    touchedLines.clear();
}
