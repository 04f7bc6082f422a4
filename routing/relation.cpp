#include "routing/relation.h"

#include "routing/RouteGraph.h"
#include "routing/RouteWorkspace.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

bool Allowed(const RouteLink& link, bool goOut, bool comeIn)
{
    return (goOut && (link.bits & DIR_FORWARD)) || (comeIn && (link.bits & DIR_BACKWARD));
}

// The reached nodes and lines of one call; mark holds 1 + a node's place in
// the reached list, label its distance, lineFlag whether a line is listed.
struct Reach {
    const RouteGraph& graph;
    RouteWorkspace& work;
    DWORD origin;
    std::vector<DWORD>& reached;
    std::vector<DWORD>& lines;

    Reach(const RouteGraph& g, RouteWorkspace& w, DWORD from, std::vector<DWORD>& lineList)
        : graph(g), work(w), origin(from), reached(w.forwardFrontier), lines(lineList)
    {
        w.Prepare(g.NodeCount(), g.LineSlotCount());
        reached.clear();
        Append(origin, 0.0);
    }
    bool Seen(DWORD node) const { return work.mark[node] != 0; }
    DWORD Place(DWORD node) const { return work.mark[node] - 1; }
    void Append(DWORD node, double distance)
    {
        work.TouchNode(node);
        work.mark[node] = static_cast<DWORD>(reached.size() + 1);
        work.label[node] = distance;
        reached.push_back(node);
    }
    // TRUE when the line was not listed yet.
    bool List(DWORD line)
    {
        if (work.lineFlag[line])
            return false;
        work.TouchLine(line);
        work.lineFlag[line] = 1;
        lines.push_back(line);
        return true;
    }
};

// The round cap that only links of negative cost can reach.
DWORD RoundCap(const RouteGraph& graph, DWORD maxRounds)
{
    const unsigned long long cap = static_cast<unsigned long long>(graph.NodeCount()) + 2;
    return static_cast<DWORD>(std::min<unsigned long long>(maxRounds, cap));
}

// What processing node u in a round does to its links. onShorter is told of
// a seen node whose distance went down; the result says whether anything
// changed.
template <class OnShorter>
bool Process(Reach& r, DWORD u, bool goOut, bool comeIn, double maxLength, OnShorter onShorter)
{
    bool changed = false;
    const double du = r.work.label[u];
    if (!(du <= maxLength))
        return false;
    const RouteGraph::LinkSpan span = r.graph.Links(u);
    for (DWORD k = 0; k < span.count; ++k) {
        const RouteLink& link = span.links[k];
        if (!r.graph.Usable(link) || !Allowed(link, goOut, comeIn))
            continue;
        const double d = du + link.cost;
        if (!(d <= maxLength))
            continue;
        const DWORD t = link.target;
        if (!r.Seen(t)) {
            r.Append(t, d);
            changed = true;
        } else if (t != r.origin && r.work.label[t] > d) {
            r.work.label[t] = d;
            onShorter(t);
            changed = true;
        }
        if (r.List(link.line))
            changed = true;
    }
    return changed;
}

} // namespace

void ReachLinesBySteps(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin, bool goOut, bool comeIn,
                       DWORD maxLevel, std::vector<DWORD>& lines)
{
    WorkspaceScope scope(workspace);
    Reach r(graph, workspace, origin, lines);
    std::size_t levelStart = 0;
    std::size_t levelEnd = 1;
    for (DWORD level = 0; level < maxLevel && levelEnd > levelStart; ++level) {
        for (std::size_t i = levelStart; i < levelEnd; ++i) {
            const RouteGraph::LinkSpan span = graph.Links(r.reached[i]);
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (!graph.Usable(link) || !Allowed(link, goOut, comeIn))
                    continue;
                if (!r.Seen(link.target))
                    r.Append(link.target, 0.0);
                r.List(link.line);
            }
        }
        levelStart = levelEnd;
        levelEnd = r.reached.size();
    }
}

void ReachLinesByDistanceLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin, bool goOut,
                                 bool comeIn, DWORD maxRounds, double maxLength, std::vector<DWORD>& lines)
{
    WorkspaceScope scope(workspace);
    Reach r(graph, workspace, origin, lines);
    const DWORD cap = RoundCap(graph, maxRounds);
    for (DWORD round = 0; round < cap; ++round) {
        bool changed = false;
        const std::size_t end = r.reached.size();
        for (std::size_t i = 0; i < end; ++i)
            changed = Process(r, r.reached[i], goOut, comeIn, maxLength, [](DWORD) {}) || changed;
        if (!changed)
            return;
    }
}

void ReachLinesByDistanceFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin, bool goOut,
                              bool comeIn, DWORD maxRounds, double maxLength, std::vector<DWORD>& lines)
{
    enum : BYTE { Clean = 0, ThisRound = 1, NextRound = 2 };
    WorkspaceScope scope(workspace);
    Reach r(graph, workspace, origin, lines);
    BYTE* state = workspace.nodeFlag.data();
    // Places of the nodes to process, in place order: this round's as a
    // min-heap, the next round's as a list.
    std::vector<DWORD> now;
    std::vector<DWORD> next{0};
    state[origin] = NextRound;
    const DWORD cap = RoundCap(graph, maxRounds);
    for (DWORD round = 0; round < cap; ++round) {
        now.swap(next);
        next.clear();
        std::make_heap(now.begin(), now.end(), std::greater<DWORD>());
        for (DWORD place : now)
            state[r.reached[place]] = ThisRound;
        const std::size_t end = r.reached.size();
        bool changed = false;
        while (!now.empty()) {
            std::pop_heap(now.begin(), now.end(), std::greater<DWORD>());
            const DWORD place = now.back();
            now.pop_back();
            const DWORD u = r.reached[place];
            state[u] = Clean;
            const std::size_t before = r.reached.size();
            // A node that got shorter is processed again: later in this round
            // when its place is still to come, otherwise in the next round.
            auto shorter = [&](DWORD t) {
                if (state[t] != Clean)
                    return;
                const DWORD p = r.Place(t);
                if (p > place && p < end) {
                    state[t] = ThisRound;
                    now.push_back(p);
                    std::push_heap(now.begin(), now.end(), std::greater<DWORD>());
                } else {
                    state[t] = NextRound;
                    next.push_back(p);
                }
            };
            changed = Process(r, u, goOut, comeIn, maxLength, shorter) || changed;
            // Nodes reached just now are processed from the next round on.
            for (std::size_t p = before; p < r.reached.size(); ++p) {
                state[r.reached[p]] = NextRound;
                next.push_back(static_cast<DWORD>(p));
            }
        }
        if (!changed)
            return;
    }
}
