#pragma once

// A topology layer: a vector layer of the street network together with the
// ready-made road graph over it, read from the topology file (".glt") that
// lies beside the layer file (".glb") of the same name. The graph is never
// derived from geometry; the routing engine reads it, changes the direction
// bits of its links and writes it back.
//
// Node i is point record i of the layer; every link runs along one line
// record. The header's node count and link block size always describe the
// node and link blocks: opening refuses a graph whose counts and indexes do
// not hold together (nodes beyond the point table, a node's links beyond the
// link block, targets beyond the nodes, lines beyond the line table), so no
// index read from a file can make the searches read outside a block.
//
// Route positions that lie on lines are spliced into the graph for the
// length of one route command (InsertRoutePositions, RemoveRoutePositions):
// each such line is split at its positions into temporary line pieces joined
// by temporary nodes and links, held in four blocks of their own. A node
// index below the node count n selects the base blocks, n or more the
// temporary node n - index; a line record index below the layer's line count
// L selects the layer's line table, L or more the piece index - L. Removing
// the positions copies back every base record the splice changed, so the
// base graph is byte for byte what it was.

#include "routing/TravelLinks.h"
#include "routing/routelinks.h"
#include "routing/toporecords.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/blocks/CMemBlock.h"

#include "platform/base/CArray.h"
#include "platform/base/CDWordArray.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

class RouteWorkspace;

// The objects picked in several layers: one list of object ids per layer asked.
using PickHitLists = std::vector<std::vector<DWORD>>;

using SavedTopoRecordArray = CArray<SAVED_TOPO_RECORD, SAVED_TOPO_RECORD&>;

// Which form of the route searches runs. Every search has a literal form,
// which scans every frontier link at every step, and a fast form with the
// same results (paths, costs, chosen targets) that runs wherever it applies;
// Literal keeps to the first, for comparisons.
enum class RouteSearchForm {
    Automatic, // the fast form wherever it applies, otherwise the literal one
    Literal,
};

class CTopoLayerDoc : public CEditLayerDoc {
    DECLARE_DYNCREATE(CTopoLayerDoc)
public:
    CTopoLayerDoc();
    ~CTopoLayerDoc() override;

    // ---- the operations this level adds, in slot order ----------------------

    // The name of the attribute table of a layer of the map: empty here (the
    // map list answers with the layer entry's table name).
    virtual CString GetAttributeTableName(int layer);
    // Picks in several layers of a map: FALSE here, with nothing found (the
    // map list picks in each of the layers given).
    virtual BOOL PickObjectsInLayers(double* x, double* y, double scale, CDWordArray* layers, PickHitLists* hits);

    // ---- framework and layer overrides --------------------------------------

    // The layer's own defaults and blocks, then the topology header as a copy
    // of the layer header with "GLT", "5.5" and "VEMORA TOPO", and an empty
    // graph.
    void InitHeader() override;
    // Opens the ".glt" path: the layer from the same path ending in ".glb"
    // (FALSE when it cannot be opened), then the graph from the ".glt" when
    // that file exists. A missing topology file gives an empty graph without
    // a message; one that cannot be read or does not hold together is
    // reported and gives an empty graph. The open succeeds either way.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Writes the ".glt" path, then the layer to the path ending in ".GLB"
    // (saved even when the layer's writable word is 0). Each file that cannot
    // be written is reported and left as it was; the result is then FALSE.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

    // Reads the header, node block and link block of a topology file. 0, or
    // -2 with an empty graph when the file cannot be opened or read (the
    // framework's failed-to-open report), does not hold together (the same
    // report) or memory runs out (no message). A file shorter than its header
    // claims leaves the remaining bytes zero.
    int ReadTopology(LPCTSTR lpszPathName);
    // Writes the header and the graph through a new file renamed over the
    // old one. 0, or -2 after the framework's failed-to-save report, with the
    // old file whole. A graph that could not be read is not written over the
    // file it came from (0, nothing written). Temporary route elements are
    // never written.
    int WriteTopology(LPCTSTR lpszPathName);

    // ---- the temporary graph of route positions -----------------------------

    // Splits every line that holds a position into pieces joined by temporary
    // nodes and links, and gives each position on a line its temporary node
    // (node count or more). A position whose line cannot be split (no such
    // line, a line without vertices or whose end nodes lack their links over
    // it), that lies on no segment of its line, or that falls on the point of
    // an earlier position keeps node -1, so the searches refuse it. Raises the
    // memory exception when the temporary lists cannot be had; the base graph
    // is then unchanged.
    void InsertRoutePositions(RoutePositionArray* positions);
    // Copies back every base record the insertion changed, frees the
    // temporary blocks and gives positions on temporary nodes node -1 again.
    void RemoveRoutePositions(RoutePositionArray* positions);
    // TRUE when a position read from a file lies on this road graph: on a
    // node, at that node's point; on a line, on a segment of a line that the
    // layer holds (not deleted), where an insertion would split it. FALSE
    // otherwise, with *why saying how it misses the graph.
    BOOL HoldsRoutePosition(const ROUTE_POSITION& position, CString* why);
    // The cheapest link a to b with bit 0 over the base and temporary graph:
    // TRUE with its cost and line record index, FALSE with cost 0; a equal
    // to b gives FALSE and leaves the outputs alone.
    BOOL FindCheapestLinkEx(DWORD a, DWORD b, double* cost, DWORD* lineIndex);
    // The line record index between each consecutive pair of path nodes;
    // pairs without a link add nothing.
    void PathToLineIndexes(const CDWordArray& path, CDWordArray* indexes);
    // Appends the route's points: for each line index the line's vertices,
    // first to last when the path node it leaves lies on its first vertex,
    // otherwise last to first.
    void BuildPathPolyline(const CDWordArray& path, const CDWordArray& indexes, DoublePointArray* points);

    // ---- search plumbing ----------------------------------------------------

    // The base node count (the header's).
    DWORD GetNodeCount() const { return m_topoHeader.dwNodeCount; }
    // Base links in the link block.
    DWORD GetLinkCount() const { return m_topoHeader.dwLinkBytes / TOPO_RECORD_SIZE; }
    void SetSearchForm(RouteSearchForm form) { m_searchForm = form; }
    RouteSearchForm GetSearchForm() const { return m_searchForm; }
    // The form that the last search ran: Automatic for the fast one, Literal
    // for the literal one or for a search refused before it ran.
    RouteSearchForm GetLastSearchForm() const { return m_lastSearchForm; }
    // Must follow any change to the node or link block made outside this
    // class: the searches then read the links afresh and learn again whether
    // every base cost is positive.
    void LinksChanged();
    // TRUE when every link cost of the graph a search sees is positive and not
    // a NaN (temporary links included when withTemporary).
    bool LinkCostsPositive(bool withTemporary) const;
    // TRUE when every line's links join one pair of nodes in the graph a
    // search sees, as the two links of each street do, and every link has a
    // link back.
    bool LinksPaired(bool withTemporary);
    // The number of line slots that the line flags of a search need: every
    // base link's line index and every temporary piece lies below it.
    DWORD GetLineSlotCount() const;
    // Scratch arrays of the searches, kept between calls.
    RouteWorkspace& Workspace();
    // The base links and node spans in the form the searches read, built
    // when first asked for and kept in step with every change this class
    // makes to the link block.
    struct CompactGraph {
        std::vector<RouteLink> links;
        std::vector<RouteSpan> spans;
        // Every line's links join one and the same pair of nodes, as the
        // two links of a street do; temporary pieces keep this.
        bool linesPaired = true;
        // Every link from u to t has a link back from t to u.
        bool linksMirrored = true;
        // Every link's link back over the same line carries the exchanged
        // direction bits, so a route found forward can also be found
        // backward (pieces of spliced lines keep this).
        bool directionsMirrored = true;
        // The largest link cost (never below a link's cost, even after
        // links were refreshed).
        double largestCost = 0.0;
        // The links as each side of a shortest path travels them.
        TravelLinks travel;
        bool built = false;
        // Built while route positions were spliced in: the two tests above
        // then did not see the links the splice had redirected.
        bool builtSpliced = false;
    };
    const CompactGraph& Compact();

    // ---- data ------------------------------------------------------------------

    TOPO_HEADER m_topoHeader;
    CMemBlock m_nodeBlock; // node count x TOPO_NODE
    CMemBlock m_linkBlock; // link block size bytes of TOPO_LINK
    DWORD m_dwLineCountWithTemp = 0; // layer line records plus temporary pieces
    DWORD m_dwNodeCountWithTemp = 0; // node count plus temporary nodes
    DWORD m_dwTempLinkCount = 0;     // two per temporary node
    CMemBlock m_tempLineBlock;   // OBJECT_RECORD of each temporary line piece
    CMemBlock m_tempVertexBlock; // GRAPHIC_VERTEX of the pieces, one after the other
    CMemBlock m_tempNodeBlock;   // TOPO_NODE of each temporary node
    CMemBlock m_tempLinkBlock;   // TOPO_LINK, two per temporary node
    SavedTopoRecordArray m_savedNodes; // base node records changed by route positions
    SavedTopoRecordArray m_savedLinks; // base link records changed by route positions

protected:
    // The graph becomes empty: no nodes, no links, counts 0.
    void EmptyGraph();

private:
    // TRUE when every node's links lie in the link block, every target is a
    // node and every line index a record of the layer's line table.
    bool GraphHoldsTogether();
    void FreeTemporaryBlocks();
    // The compact copies of base links follow their records again.
    void RefreshCompactLinks(const std::vector<DWORD>& changed);
    // After direction bits changed: CompactGraph::directionsMirrored is
    // tested again, so no search takes the graph for mirrored when a change
    // left it otherwise (or the other way round).
    void RefreshCompactDirections();
    // The line pairing of the compact links (CompactGraph::linesPaired).
    bool LinesArePaired() const;
    // CompactGraph::linksMirrored of the compact links.
    bool LinksAreMirrored() const;
    // CompactGraph::directionsMirrored of the compact links.
    bool DirectionsAreMirrored() const;

    RouteSearchForm m_searchForm = RouteSearchForm::Automatic;
    RouteSearchForm m_lastSearchForm = RouteSearchForm::Automatic;
    // The last read found a file it could not take; the graph is then not
    // written back over that file.
    bool m_bTopologyUnread = false;
    CString m_strUnreadPath;
    // Every base link cost is positive and not a NaN.
    bool m_bBaseCostsPositive = true;
    // Every temporary link cost (and every base link the splice redirected) is.
    bool m_bTempCostsPositive = true;
    // Every split line had exactly its two links, so the splice keeps every
    // link mirrored.
    bool m_bSpliceMirrored = true;
    // One past the highest line index of a base link.
    DWORD m_dwBaseLineBound = 0;
    std::unique_ptr<RouteWorkspace> m_workspace;
    CompactGraph m_compact;

    friend class RouteGraph;
    friend class CTopoLayerProcessDoc;
};
