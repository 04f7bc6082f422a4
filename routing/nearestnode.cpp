/*
 * Grows a tree of labelled nodes from the origin, one cheapest link at a time, until a step leads
 * into a target, then reads the route off the predecessors. Both forms share Search for the
 * arrays, Choice for the step picked and Finish for the result; they differ in how they find the
 * next step. A WorkspaceScope in each puts the touched entries back on every way out.
 */
#include "routing/nearestnode.h"

#include "routing/RouteGraph.h"
#include "routing/RouteHeap.h"
#include "routing/RouteWorkspace.h"
#include "routing/predchain.h"

#include <cfloat>
#include <vector>

namespace {

struct Choice {
    bool found = false;
    double value = 0.0;
    DWORD u = 0;
    DWORD t = 0;
    DWORD line = 0;
};

struct Search {
    const RouteGraph& graph;
    RouteWorkspace& work;
    DWORD origin;
    WORD travelBit;
    double* label;
    DWORD* pred;
    BYTE* used;

    Search(const RouteGraph& g, RouteWorkspace& w, DWORD from, WORD bit) : graph(g), work(w), origin(from), travelBit(bit)
    {
        // Prepare may move the arrays as it grows them, so the raw pointers are taken only
        // afterwards.
        w.Prepare(g.NodeCount(), g.LineSlotCount());
        label = w.label.data();
        pred = w.pred.data();
        used = w.lineFlag.data();
        pred[origin] = origin;
    }
    // Notes the node and the line before setting their entries, so that Clean finds them. The line
    // flag bars every other link over the same line from later steps.
    void Settle(const Choice& c)
    {
        work.TouchNode(c.t);
        label[c.t] = c.value;
        pred[c.t] = c.u;
        work.TouchLine(c.line);
        used[c.line] = 1;
    }
};

// The route to the target reached over (u, t), in travel order.
BOOL Finish(const Search& s, const Choice& c, DWORD index, DWORD* chosen, CDWordArray* path, double* cost)
{
    // The chain runs from u back to the origin and lacks the target, which was never settled. With
    // origin 2, u 5 and target 9 it is 5, 2: forward gives 2, 5, 9 and backward 9, 5, 2. A broken
    // chain returns before any result is written.
    std::vector<DWORD> toOrigin;
    if (!FollowChain(s.pred, 1, 0, c.u, s.origin, s.graph.NodeCount(), toOrigin))
        return FALSE;
    if (s.travelBit == DIR_FORWARD) {
        AppendJoinedRoute(toOrigin, {c.t}, path);
    } else {
        path->Add(c.t);
        for (DWORD node : toOrigin)
            path->Add(node);
    }
    *chosen = index;
    *cost = c.value;
    return TRUE;
}

} // namespace

BOOL FindNearestNodeLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin,
                            const std::vector<DWORD>& targets, WORD travelBit, DWORD* chosen, CDWordArray* path,
                            double* cost)
{
    *cost = 0.0;
    WorkspaceScope scope(workspace);
    Search s(graph, workspace, origin, travelBit);
    std::vector<DWORD>& frontier = workspace.forwardFrontier;
    frontier.assign(1, origin);
    for (;;) {
        Choice c;
        // A candidate must be strictly below this to be chosen, so an infinite or NaN value never
        // is.
        double best = DBL_MAX;
        for (DWORD u : frontier) {
            const RouteGraph::LinkSpan span = graph.Links(u);
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (!graph.Usable(link))
                    continue;
                const DWORD t = link.target;
                // The origin's label stays 0.0, which reads as unlabelled, so it needs a test of
                // its own.
                if (!s.used[link.line] && s.label[t] <= 0.0 && t != origin && (link.bits & travelBit)) {
                    const double value = s.label[u] + link.cost;
                    // Strictly less keeps the first of equals: values 5, 3, 3 choose the second
                    // candidate.
                    if (value < best) {
                        best = value;
                        c = Choice{true, value, u, t, link.line};
                    }
                }
            }
        }
        if (!c.found)
            return FALSE;
        // Going up from 0 gives the first index when a node is listed twice. An origin among the
        // targets is not matched, as no choice leads into it.
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (targets[i] == c.t)
                return Finish(s, c, static_cast<DWORD>(i), chosen, path, cost);
        s.Settle(c);
        frontier.push_back(c.t);
    }
}

BOOL FindNearestNodeFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin,
                         const std::vector<DWORD>& targets, WORD travelBit, DWORD* chosen, CDWordArray* path,
                         double* cost)
{
    *cost = 0.0;
    WorkspaceScope scope(workspace);
    Search s(graph, workspace, origin, travelBit);
    // mark: 1 + the index of the first target entry on the node.
    DWORD* mark = workspace.mark.data();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const DWORD node = targets[i];
        // The range test keeps mark from being indexed past the graph, and the zero test lets the
        // first entry win: targets 7, 4, 7 leave mark[7] at 1, which is returned as index 0.
        if (node < graph.NodeCount() && mark[node] == 0) {
            workspace.TouchNode(node);
            mark[node] = static_cast<DWORD>(i + 1);
        }
    }
    std::vector<DWORD>& ranked = workspace.forwardFrontier;
    RouteHeap<> heap(workspace.candidates);
    ranked.assign(1, origin);
    // Offers the links of a newly labelled node. It reads the node's label, so Settle must come
    // first; the rank is the node's place in ranked, which settles ties as the literal scan order
    // does.
    auto queue = [&](DWORD u, DWORD rank) {
        const RouteGraph::LinkSpan span = graph.Links(u);
        const double base = s.label[u];
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!graph.Usable(link) || !(link.bits & travelBit))
                continue;
            const DWORD t = link.target;
            if (t == origin || s.used[link.line] || s.label[t] > 0.0)
                continue;
            const double value = base + link.cost;
            // The same bound as the literal form's starting best, so both refuse the same values.
            if (value < DBL_MAX)
                heap.Offer(value, u, rank, span.position + k, t);
        }
    };
    queue(origin, 0);
    while (!heap.Empty()) {
        // A copy, since Pop overwrites the entry that Top refers to.
        const RouteHeapEntry top = heap.Top();
        heap.Pop();
        const RouteLink& link = graph.LinkAt(top.Position());
        // A step settled after this candidate was queued may have used its line or labelled its
        // target. Neither is undone during a search, so a dropped candidate can never qualify
        // again.
        if (s.used[link.line] || s.label[link.target] > 0.0)
            continue;
        const Choice c{true, top.Value(), top.owner, link.target, link.line};
        if (mark[c.t] != 0)
            return Finish(s, c, mark[c.t] - 1, chosen, path, cost);
        s.Settle(c);
        ranked.push_back(c.t);
        queue(c.t, static_cast<DWORD>(ranked.size() - 1));
    }
    return FALSE;
}
