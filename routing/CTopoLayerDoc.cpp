/*
 * Holds a road graph of nodes and directed links beside an editable line layer, loads and saves it
 * with the layer, and lets route positions in the middle of lines take part in searches.
 * ReadTopology checks the records and fills the base blocks; Compact derives from them the form
 * used for searching, which is dropped or refreshed when links change. InsertRoutePositions splits
 * lines into temporary pieces and nodes, numbered after the base ones, and redirects base links to
 * them; the path methods turn a path into lines and points while these exist; RemoveRoutePositions
 * puts the saved records back.
 */
#include "routing/CTopoLayerDoc.h"

#include "routing/RouteGraph.h"
#include "routing/RouteWorkspace.h"

#include "engine/blocks/BlockLock.h"
#include "engine/records/editlayerrecords.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/stringutil.h"
#include "engine/documents/unreadablefile.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/winpath.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CTopoLayerDoc, CEditLayerDoc)

namespace {

// The path cut at its last '.' and given another extension.
CString WithExtension(LPCTSTR path, const char* extension)
{
    std::string text = path ? path : "";
    // RemoveFileExtension cuts the text in place, so it gets a writable, terminated copy. A null
    // path counts as an empty one.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    RemoveFileExtension(buffer.data());
    return CString(buffer.data()) + extension;
}

// A cost that is not a number fails the comparison too and so counts as not positive.
bool CostPositive(double cost) { return cost > 0.0; }

// Turns the direction bits of a link into those of the link the other way over the same line. The
// shifts rely on DIR_BACKWARD being the bit directly above DIR_FORWARD. A link with both bits or
// neither comes out unchanged, and the remaining bits are kept.
WORD ExchangeDirectionBits(WORD bits)
{
    return static_cast<WORD>((bits & ~WORD(DIR_FORWARD | DIR_BACKWARD)) | ((bits & DIR_FORWARD) << 1)
                             | ((bits & DIR_BACKWARD) >> 1));
}

// The vertices of a line record of the layer, when it is a vertex list whose
// data lies in the vertex block; nullptr otherwise.
const GRAPHIC_VERTEX* LineVertices(const OBJECT_RECORD& record, const BlockLock& vertices)
{
    if (!IsVertexList(record.wType) || record.dwCount == 0 || !vertices.Ok())
        return nullptr;
    // Added up in 64 bits, so a huge dwCount cannot wrap round to a small end that seems to fit
    // the block.
    const unsigned long long end =
        record.dwOffset + static_cast<unsigned long long>(record.dwCount) * sizeof(GRAPHIC_VERTEX);
    if (end > vertices.Size())
        return nullptr;
    // dwOffset of a layer record counts bytes. The temporary pieces made in InsertRoutePositions
    // use the same field to count vertices, so this function must not be given one of them.
    return reinterpret_cast<const GRAPHIC_VERTEX*>(vertices.Data() + record.dwOffset);
}

// Where a position splits a line: on vertex k + 1 when it falls on it,
// otherwise after vertex k on whose segment it lies (end points included),
// for the first k from 0 where either holds; none when it lies on no segment.
struct SplitPlace {
    std::size_t k = 0;
    bool onVertex = false;
};

std::optional<SplitPlace> FindSplitPlace(const GRAPHIC_VERTEX* v, std::size_t count, double x, double y)
{
    const GRAPHIC_VERTEX at{VERTEX_SPLIT, x, y};
    // With vertices (0,0), (10,0), (20,0): (10,0) gives k = 0 on the vertex, (15,0) gives k = 1
    // between vertices. The vertex test comes first because a segment's end also lies on the
    // segment. Vertex 0 is not tested as a vertex, so (0,0) gives k = 0 between vertices, and the
    // split there leaves a first piece of length 0. Lists of 0 or 1 vertices do not enter the
    // loop.
    for (std::size_t k = 0; k + 1 < count; ++k) {
        if (VerticesEqual(at, v[k + 1]))
            return SplitPlace{k, true};
        if (IsPointOnSegment(x, y, v[k].x, v[k].y, v[k + 1].x, v[k + 1].y))
            return SplitPlace{k, false};
    }
    return std::nullopt;
}

// A line of the layer that holds positions, on its way to being split.
struct SplitLine {
    DWORD index = 0;                       // line record index
    DWORD lineId = 0;
    DWORD from = 0;                        // from-node F
    DWORD to = 0;                          // to-node T
    DWORD fromLink = 0;                    // F's link over the line (base link index)
    DWORD toLink = 0;                      // T's link over the line
    std::vector<GRAPHIC_VERTEX> vertices;  // the working list
    std::vector<char> split;               // per working vertex: a split vertex
    DWORD splitCount = 0;
    DWORD firstNode = 0;  // number of its first temporary node
    DWORD firstPiece = 0; // number of its first piece
};

// The first link of node u over line `line`, other than `except`; false when
// there is none.
bool FindLinkOverLine(const TOPO_NODE* nodes, const TOPO_LINK* links, DWORD linkCount, DWORD u, DWORD line,
                      DWORD except, DWORD* found)
{
    const TOPO_NODE& node = nodes[u];
    // The end is formed in 64 bits so that it cannot wrap, and the loop also stops at linkCount,
    // the number of links the block really holds.
    const unsigned long long end = static_cast<unsigned long long>(node.dwFirstLink) + node.dwLinkCount;
    for (unsigned long long k = node.dwFirstLink; k < end && k < linkCount; ++k) {
        if (links[k].dwLineIndex == line && k != except) {
            *found = static_cast<DWORD>(k);
            return true;
        }
    }
    return false;
}

// Copies a list into a block allocated at exactly its size.
template <class T>
void FillBlock(CMemBlock* block, const std::vector<T>& items)
{
    // The block is emptied and zeroed before its size is set, and the size is set before Alloc,
    // which takes it from there. When this throws, the block stays with the caller, who has to
    // free it.
    CMemBlock::Free(block);
    std::memset(block, 0, sizeof *block);
    CMemBlock::SetUsedSize(block, static_cast<DWORD>(items.size() * sizeof(T)));
    CMemBlock::Alloc(block);
    // Nothing to copy, and an empty block need not be locked; its used size of 0 already says that
    // it holds no records.
    if (items.empty())
        return;
    BlockLock lock(block);
    if (!lock.Ok())
        AfxThrowMemoryException();
    std::memcpy(lock.Data(), items.data(), items.size() * sizeof(T));
}

} // namespace

CTopoLayerDoc::CTopoLayerDoc()
{
    // The descriptors are zeroed before anything that can throw, so that the handler below and the
    // destructor find them in a defined state. The temporary blocks stay empty until positions are
    // inserted.
    std::memset(&m_topoHeader, 0, sizeof m_topoHeader);
    std::memset(&m_nodeBlock, 0, sizeof m_nodeBlock);
    std::memset(&m_linkBlock, 0, sizeof m_linkBlock);
    std::memset(&m_tempLineBlock, 0, sizeof m_tempLineBlock);
    std::memset(&m_tempVertexBlock, 0, sizeof m_tempVertexBlock);
    std::memset(&m_tempNodeBlock, 0, sizeof m_tempNodeBlock);
    std::memset(&m_tempLinkBlock, 0, sizeof m_tempLinkBlock);
    try {
        CMemBlock::Reset(&m_nodeBlock);
        CMemBlock::Reset(&m_linkBlock);
        CTopoLayerDoc::InitHeader();
    } catch (CMemoryException&) {
        // The destructor does not run for an object whose constructor throws, so the two blocks
        // are freed here.
        CMemBlock::Free(&m_nodeBlock);
        CMemBlock::Free(&m_linkBlock);
        throw;
    }
}

CTopoLayerDoc::~CTopoLayerDoc()
{
    FreeTemporaryBlocks();
    CMemBlock::Free(&m_nodeBlock);
    CMemBlock::Free(&m_linkBlock);
}

CString CTopoLayerDoc::GetAttributeTableName(int) { return CString(); }

BOOL CTopoLayerDoc::PickObjectsInLayers(double*, double*, double, CDWordArray*, PickHitLists*) { return FALSE; }

void CTopoLayerDoc::InitHeader()
{
    CLayerDoc::InitHeader();
    static_assert(sizeof(TOPO_HEADER) == sizeof(LAYER_HEADER));
    // The graph file starts with a copy of the layer's header in which some fields are replaced;
    // the assertion above keeps this copy of raw bytes within both structures.
    std::memcpy(&m_topoHeader, &m_header, sizeof m_topoHeader);
    SetFieldText(m_topoHeader.szSignature, "GLT");
    SetFieldText(m_topoHeader.szVersion, "5.5");
    SetFieldText(m_topoHeader.szFamily, "VEMORA TOPO");
    // Has to follow the copy, which overwrites the node count and link size with whatever the
    // layer header holds at those places.
    EmptyGraph();
}

void CTopoLayerDoc::EmptyGraph()
{
    m_topoHeader.dwNodeCount = 0;
    m_topoHeader.dwLinkBytes = 0;
    // The blocks are unlocked before their size changes, as a failed read can arrive here with one
    // of them in use.
    CMemBlock::Unlock(&m_nodeBlock);
    CMemBlock::Unlock(&m_linkBlock);
    CMemBlock::SetUsedSize(&m_nodeBlock, 0);
    CMemBlock::SetUsedSize(&m_linkBlock, 0);
    // A graph without links has no cost that is not positive, so the flag starts as true and
    // LinksChanged lowers it on the first counterexample.
    m_bBaseCostsPositive = true;
    m_dwBaseLineBound = 0;
    m_bTopologyUnread = false;
    m_compact.built = false;
}

void CTopoLayerDoc::FreeTemporaryBlocks()
{
    CMemBlock::Free(&m_tempLineBlock);
    CMemBlock::Free(&m_tempVertexBlock);
    CMemBlock::Free(&m_tempNodeBlock);
    CMemBlock::Free(&m_tempLinkBlock);
    // With no pieces left, nothing speaks against positive costs or mirrored links. The base links
    // that a splice redirected are not put back here; RemoveRoutePositions does that from the
    // saved records.
    m_bTempCostsPositive = true;
    m_bSpliceMirrored = true;
}

// ---- files ------------------------------------------------------------------------

BOOL CTopoLayerDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // Empties the graph of a document opened before. The layer is then read ahead of the graph,
    // because ReadTopology checks the graph's counts and line numbers against the layer's header.
    InitHeader();
    if (!CEditLayerDoc::OnOpenDocument(WithExtension(lpszPathName, ".glb")))
        return FALSE;
    BeginWaitCursor();
    // A layer without a graph file opens with an empty graph. One whose graph is refused opens as
    // well, since ReadTopology reports the reason itself and its result does not decide the
    // outcome here.
    if (FileExists(lpszPathName))
        ReadTopology(lpszPathName);
    EndWaitCursor();
    return TRUE;
}

BOOL CTopoLayerDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    BeginWaitCursor();
    // A write that failed has been reported; the caller hears of it too, so
    // that a map does not take the layer for saved. Once the road graph has
    // failed the layer is not written: the save has failed already, and its
    // cause (a full disk) would only be told a second time.
    BOOL written = WriteTopology(lpszPathName) == 0;
    if (written) {
        // The flag is 1 just while the base class saves, and the document gets its own value back
        // when that returns, whether or not the save succeeded.
        const WORD writable = m_header.wWritable;
        m_header.wWritable = 1;
        written = CEditLayerDoc::OnSaveDocument(WithExtension(lpszPathName, ".GLB"));
        m_header.wWritable = writable;
    }
    EndWaitCursor();
    return written;
}

int CTopoLayerDoc::ReadTopology(LPCTSTR lpszPathName)
{
    EmptyGraph();
    // Whatever goes wrong below, the graph stays empty and is not written
    // back over this file.
    m_bTopologyUnread = true;
    m_strUnreadPath = lpszPathName;

    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return -2;
    }
    BeginWaitCursor();
    // The common way out for a read that went wrong. EmptyGraph clears m_bTopologyUnread, so the
    // flag is set again after it; without that a later save would overwrite the file that could
    // not be read. The wait cursor ends before anything is reported to the user.
    auto refuse = [&](CException* e, const char* why = nullptr) {
        CMemBlock::Unlock(&m_nodeBlock);
        CMemBlock::Unlock(&m_linkBlock);
        file.Abort();
        EmptyGraph();
        m_bTopologyUnread = true;
        EndWaitCursor();
        if (e)
            ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        if (why)
            ReportUnreadableFile(lpszPathName, "road graph", why);
        return -2;
    };
    try {
        TOPO_HEADER header;
        // Zeroed first, so that bytes a short file does not supply have a defined value.
        std::memset(&header, 0, sizeof header);
        file.Read(&header, sizeof header);
        const DWORD nodes = header.dwNodeCount;
        const DWORD linkBytes = header.dwLinkBytes;
        m_topoHeader = header;
        // The counts stay 0 in the member until both blocks are filled, so an exception on the way
        // cannot leave a header that promises records the blocks lack.
        m_topoHeader.dwNodeCount = 0;
        m_topoHeader.dwLinkBytes = 0;
        // Node i is point record i, and links are whole records: counts that
        // break this are refused before anything is allocated for them. The
        // node block is bounded by the layer's point table; the link block
        // has no such bound, so its bytes must lie within the file, and a few
        // bytes on disk can never claim gigabytes of links.
        const unsigned long long linkEnd
            = sizeof header + static_cast<unsigned long long>(nodes) * TOPO_RECORD_SIZE + linkBytes;
        // The division keeps nodes * TOPO_RECORD_SIZE below from wrapping in 32 bits, which would
        // allocate a small block for a large count.
        if (nodes > m_header.dwPointCount || nodes > 0xffffffffu / TOPO_RECORD_SIZE
            || linkBytes % TOPO_RECORD_SIZE != 0 || (linkBytes != 0 && linkEnd > file.GetLength()))
            return refuse(nullptr, "its counts of nodes and links do not fit the file or the layer beside it");
        for (auto [block, bytes] : {std::pair{&m_nodeBlock, nodes * TOPO_RECORD_SIZE}, std::pair{&m_linkBlock, linkBytes}}) {
            if (bytes == 0)
                continue;
            // Fresh zeroed memory, so a file shorter than its header claims
            // leaves the remaining bytes zero.
            CMemBlock::Free(block);
            CMemBlock::SetUsedSize(block, bytes);
            CMemBlock::Alloc(block);
            BlockLock lock(block);
            if (!lock.Ok())
                AfxThrowMemoryException();
            file.Read(lock.Data(), bytes);
        }
        m_topoHeader.dwNodeCount = nodes;
        m_topoHeader.dwLinkBytes = linkBytes;
    } catch (CFileException& e) {
        return refuse(&e);
    } catch (CMemoryException&) {
        return refuse(nullptr);
    }
    // Abort closes the file without throwing; nothing was written, so nothing can be lost by it.
    file.Abort();
    // Runs after the counts are in the header, since it takes the numbers of nodes and links from
    // there.
    if (!GraphHoldsTogether())
        return refuse(nullptr, "its nodes and links do not hold together, so the file is damaged");
    // From here on the graph in memory stands for the file, and saving may replace it.
    m_bTopologyUnread = false;
    LinksChanged();
    EndWaitCursor();
    return 0;
}

// Checks the indexes that later code uses without asking again: a node's links lie within the link
// table, a link's target is a node and its line is a line of the layer. Sizes are compared first,
// so that the loops stay inside the blocks.
bool CTopoLayerDoc::GraphHoldsTogether()
{
    const DWORD nodes = GetNodeCount();
    const DWORD links = GetLinkCount();
    const DWORD lines = m_header.dwLineCount;
    BlockLock nodeLock(&m_nodeBlock);
    BlockLock linkLock(&m_linkBlock);
    if ((nodes && (!nodeLock.Ok() || nodeLock.Size() < nodes * TOPO_RECORD_SIZE))
        || (links && (!linkLock.Ok() || linkLock.Size() < links * TOPO_RECORD_SIZE)))
        return false;
    const TOPO_NODE* node = nodeLock.As<TOPO_NODE>();
    // With 5 links, a node with first link 4 and count 2 ends at 6 and is refused. The sum is
    // taken in 64 bits, so a first link near the 32-bit limit cannot wrap below the link count.
    for (DWORD i = 0; i < nodes; ++i)
        if (static_cast<unsigned long long>(node[i].dwFirstLink) + node[i].dwLinkCount > links)
            return false;
    const TOPO_LINK* link = linkLock.As<TOPO_LINK>();
    for (DWORD k = 0; k < links; ++k)
        if (link[k].dwTarget >= nodes || link[k].dwLineIndex >= lines)
            return false;
    return true;
}

// Brings what is derived from the base links up to date after they were replaced: the compact
// graph is marked for rebuilding, and the cost flag and line bound are worked out in one pass.
void CTopoLayerDoc::LinksChanged()
{
    m_compact.built = false;
    m_bBaseCostsPositive = true;
    m_dwBaseLineBound = 0;
    BlockLock lock(&m_linkBlock);
    const DWORD links = std::min(GetLinkCount(), lock.Size() / TOPO_RECORD_SIZE);
    const TOPO_LINK* link = lock.As<TOPO_LINK>();
    for (DWORD k = 0; k < links; ++k) {
        if (!CostPositive(link[k].dCost))
            m_bBaseCostsPositive = false;
        m_dwBaseLineBound = std::max(m_dwBaseLineBound, link[k].dwLineIndex + 1);
    }
}

bool CTopoLayerDoc::LinksPaired(bool withTemporary)
{
    // Pieces are numbered from the layer's line count on; they cannot share
    // a number with a base line unless the layer lost lines since the graph
    // was read.
    const bool piecesApart = m_tempLineBlock.m_dwUsedSize == 0 || m_header.dwLineCount >= m_dwBaseLineBound;
    const CompactGraph& compact = Compact();
    // m_bSpliceMirrored counts even when the temporary graph is not asked about, because a splice
    // rewrites links of the base block itself. The numbering of the pieces matters just when they
    // take part.
    return compact.linesPaired && compact.linksMirrored && m_bSpliceMirrored && (!withTemporary || piecesApart);
}

bool CTopoLayerDoc::LinkCostsPositive(bool withTemporary) const
{
    return m_bBaseCostsPositive && (!withTemporary || m_bTempCostsPositive);
}

DWORD CTopoLayerDoc::GetLineSlotCount() const
{
    const DWORD pieces = m_tempLineBlock.m_dwUsedSize / sizeof(OBJECT_RECORD);
    return std::max(m_dwBaseLineBound, m_header.dwLineCount + pieces);
}

const CTopoLayerDoc::CompactGraph& CTopoLayerDoc::Compact()
{
    // Built on first need and kept until something clears the flag, so repeated searches share one
    // copy.
    if (m_compact.built)
        return m_compact;
    BlockLock nodeLock(&m_nodeBlock);
    BlockLock linkLock(&m_linkBlock);
    // The counts come from the header and are held down to what the locked blocks contain; a block
    // that cannot be filled out thus yields fewer records instead of a read past its end.
    const DWORD nodes = std::min(GetNodeCount(), nodeLock.Size() / TOPO_RECORD_SIZE);
    const DWORD links = std::min(GetLinkCount(), linkLock.Size() / TOPO_RECORD_SIZE);
    try {
        m_compact.links.resize(links);
        m_compact.spans.resize(nodes);
        for (DWORD k = 0; k < links; ++k)
            m_compact.links[k] = MakeRouteLink(linkLock.As<TOPO_LINK>()[k]);
        // Spans are cut to the link table here, so the tests below and the searches can walk first
        // to first + count without checking it again.
        for (DWORD i = 0; i < nodes; ++i)
            m_compact.spans[i] = ClampSpan(nodeLock.As<TOPO_NODE>()[i], links);
        m_compact.travel.Build(m_compact.links, m_compact.spans, 0);
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    // These tests read the links and spans just filled in, so they have to follow the loops above.
    m_compact.linesPaired = LinesArePaired();
    m_compact.linksMirrored = LinksAreMirrored();
    // Built spliced, the test cannot see the redirected links: it counts as
    // failed until the graph is built again without the splice.
    m_compact.directionsMirrored = m_savedLinks.GetSize() == 0 && DirectionsAreMirrored();
    m_compact.largestCost = 0.0;
    for (const RouteLink& link : m_compact.links)
        m_compact.largestCost = std::max(m_compact.largestCost, link.cost);
    // Set after everything that can throw, so a build that ran out of memory is not taken for
    // complete and the next call starts it over.
    m_compact.built = true;
    m_compact.builtSpliced = m_savedLinks.GetSize() != 0;
    return m_compact;
}

bool CTopoLayerDoc::LinesArePaired() const
{
    // Marks a line no link has been seen on. It cannot equal a real pair, which would need both
    // node numbers to be 0xffffffff.
    constexpr unsigned long long None = ~0ull;
    DWORD lines = 0;
    for (const RouteLink& link : m_compact.links)
        lines = std::max<DWORD>(lines, link.line + 1);
    std::vector<unsigned long long> pair;
    try {
        pair.assign(lines, None);
    } catch (std::bad_alloc&) {
        // Without memory for the table the answer is no, which claims less than might be true.
        return false;
    }
    for (DWORD u = 0; u < m_compact.spans.size(); ++u) {
        const RouteSpan& span = m_compact.spans[u];
        for (DWORD k = span.first; k < span.first + span.count; ++k) {
            const RouteLink& link = m_compact.links[k];
            // The smaller node goes in the high half and the larger in the low half, so links 7 to
            // 3 and 3 to 7 over a line give the same value, (3 << 32) | 7. A further link 3 to 9
            // over that line gives another value, and the line no longer stands for one pair of
            // nodes.
            const unsigned long long ends = (static_cast<unsigned long long>(std::min(u, link.target)) << 32)
                                            | std::max(u, link.target);
            if (pair[link.line] == None)
                pair[link.line] = ends;
            else if (pair[link.line] != ends)
                return false;
        }
    }
    return true;
}

// Tests whether a node can be reached back from each neighbour its links lead to. The link back
// may run over another line and have other directions; DirectionsAreMirrored asks for more.
bool CTopoLayerDoc::LinksAreMirrored() const
{
    const std::vector<RouteSpan>& spans = m_compact.spans;
    const std::vector<RouteLink>& links = m_compact.links;
    const DWORD nodes = static_cast<DWORD>(spans.size());
    for (DWORD u = 0; u < nodes; ++u) {
        for (DWORD k = spans[u].first; k < spans[u].first + spans[u].count; ++k) {
            const DWORD t = links[k].target;
            // A link from a node to itself is its own way back.
            if (t == u || t >= nodes)
                continue;
            bool back = false;
            for (DWORD j = spans[t].first; j < spans[t].first + spans[t].count && !back; ++j)
                back = links[j].target == u;
            if (!back)
                return false;
        }
    }
    return true;
}

bool CTopoLayerDoc::DirectionsAreMirrored() const
{
    const std::vector<RouteSpan>& spans = m_compact.spans;
    const std::vector<RouteLink>& links = m_compact.links;
    const DWORD nodes = static_cast<DWORD>(spans.size());
    for (DWORD u = 0; u < nodes; ++u) {
        for (DWORD k = spans[u].first; k < spans[u].first + spans[u].count; ++k) {
            const RouteLink& link = links[k];
            if (link.target == u || link.target >= nodes)
                continue;
            // The link back must carry exactly this value over the same line: a link marked
            // forward alone needs one marked backward alone, and a link marked both ways needs one
            // that is marked both ways too.
            const DWORD exchanged = ((link.bits & DIR_FORWARD) << 1) | ((link.bits & DIR_BACKWARD) >> 1);
            const RouteSpan& back = spans[link.target];
            bool found = false;
            for (DWORD j = back.first; j < back.first + back.count && !found; ++j)
                found = links[j].target == u && links[j].line == link.line && links[j].bits == exchanged;
            if (!found)
                return false;
        }
    }
    return true;
}

void CTopoLayerDoc::RefreshCompactLinks(const std::vector<DWORD>& changed)
{
    // A graph that is not built reads the changed records from the block when it is built.
    if (!m_compact.built)
        return;
    BlockLock linkLock(&m_linkBlock);
    const DWORD records = linkLock.Size() / TOPO_RECORD_SIZE;
    std::vector<std::pair<DWORD, RouteLink>> before;
    try {
        for (DWORD k : changed) {
            if (k >= m_compact.links.size() || k >= records)
                continue;
            // The old form is kept beside the new one, because the travel structure is updated
            // from the difference instead of being built again from every link.
            before.emplace_back(k, m_compact.links[k]);
            m_compact.links[k] = MakeRouteLink(linkLock.As<TOPO_LINK>()[k]);
            // This value grows but does not shrink: replacing a cost of 50 by 20 leaves 50. It
            // remains an upper bound for the compact links, though it need not be one of their
            // costs.
            m_compact.largestCost = std::max(m_compact.largestCost, m_compact.links[k].cost);
        }
        m_compact.travel.Refresh(before, m_compact.links, m_compact.spans);
    } catch (std::bad_alloc&) {
        // Built again, and its memory asked for again, by the next search.
        m_compact.built = false;
    }
}

void CTopoLayerDoc::RefreshCompactDirections()
{
    // A graph built during a splice keeps its negative answer until it is built anew, since its
    // links are not those of the plain graph.
    if (m_compact.built && !m_compact.builtSpliced)
        m_compact.directionsMirrored = DirectionsAreMirrored();
}

RouteWorkspace& CTopoLayerDoc::Workspace()
{
    // Made on the first request and then kept with the document, so later callers get the same
    // workspace.
    if (!m_workspace)
        m_workspace = std::make_unique<RouteWorkspace>();
    return *m_workspace;
}

int CTopoLayerDoc::WriteTopology(LPCTSTR lpszPathName)
{
    // The file that could not be read is left as it is, and the result is success so that
    // OnSaveDocument goes on to save the layer. The paths are resolved first, so two spellings of
    // one file compare equal; under another path the graph is written as usual.
    if (m_bTopologyUnread && ResolvePath(lpszPathName) == ResolvePath(m_strUnreadPath))
        return 0;
    SafeFileWriter file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary,
                   &error)) {
        ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return -2;
    }
    try {
        file.Write(&m_topoHeader, sizeof m_topoHeader);
        for (auto [block, bytes] : {std::pair{&m_nodeBlock, GetNodeCount() * TOPO_RECORD_SIZE},
                                    std::pair{&m_linkBlock, m_topoHeader.dwLinkBytes}}) {
            if (bytes == 0)
                continue;
            BlockLock lock(block);
            if (!lock.Ok() || lock.Size() < bytes)
                AfxThrowFileException(CFileException::generic, -1, lpszPathName);
            // A failed write keeps its cause: a full disk is told as one.
            WriteChunks(file, lock.Data(), bytes);
        }
        // The old file is replaced only here, once every byte is written.
        file.Close();
    } catch (CFileException& e) {
        // Gives up the unfinished output, so the file under the old name stays as it was.
        file.Abort();
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return -2;
    }
    return 0;
}

// ---- the temporary graph -------------------------------------------------------------

void CTopoLayerDoc::InsertRoutePositions(RoutePositionArray* positions)
{
    // Temporary nodes are numbered from n and pieces from L, directly after the base ones. With n
    // = 100 and L = 50, a line from node 3 to node 8 split at two points gets nodes 100 and 101
    // and pieces 50, 51 and 52. The way over it is then 3, 100, 101, 8, with links in both senses.
    const DWORD n = GetNodeCount();
    const DWORD L = m_header.dwLineCount;
    // Set before anything else, so the early return without split lines leaves the counts of the
    // plain graph.
    m_dwLineCountWithTemp = L;
    m_dwNodeCountWithTemp = n;

    std::vector<SplitLine> splits;
    std::vector<int> splitOf;      // per position: its split line, or -1
    std::vector<TOPO_NODE> tempNodes;
    std::vector<TOPO_LINK> tempLinks;
    std::vector<OBJECT_RECORD> pieces;
    std::vector<GRAPHIC_VERTEX> pieceVertices;
    std::vector<double> pieceLengths;
    std::vector<SAVED_TOPO_RECORD> savedNodes;
    std::vector<SAVED_TOPO_RECORD> savedLinks;
    std::vector<std::pair<DWORD, TOPO_LINK>> redirected; // base link index, new record
    std::vector<LONG> numbers;                           // per position: temporary node number or -1
    bool spliceMirrored = true;

    try {
        // The locks last for this try block. In it the base records are just read and the results
        // gathered in local lists; the link block is locked again further down for the change
        // itself.
        BlockLock lineLock(&m_blocks[BLOCK_LINES]);
        BlockLock vertexLock(&m_blocks[BLOCK_LINE_VERTICES]);
        BlockLock nodeLock(&m_nodeBlock);
        BlockLock linkLock(&m_linkBlock);
        const DWORD lineCount = std::min(L, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
        const DWORD linkCount = std::min(GetLinkCount(), linkLock.Size() / TOPO_RECORD_SIZE);
        const OBJECT_RECORD* lines = lineLock.As<OBJECT_RECORD>();
        const TOPO_NODE* nodes = nodeLock.As<TOPO_NODE>();
        const TOPO_LINK* links = linkLock.As<TOPO_LINK>();
        const int count = positions->GetSize();
        splitOf.assign(static_cast<std::size_t>(count), -1);
        numbers.assign(static_cast<std::size_t>(count), -1);

        // The split lines in order of their first position. A line that
        // cannot be spliced (no vertices, end nodes that are not nodes or
        // lack their link over it) takes no position.
        for (int i = 0; i < count; ++i) {
            const ROUTE_POSITION& p = positions->ElementAt(i);
            // Positions that already stand on a node need no split and are left out, as are those
            // whose line number is outside the layer.
            if (p.nNode != -1 || p.nLine < 0 || static_cast<DWORD>(p.nLine) >= lineCount || n == 0)
                continue;
            const DWORD index = static_cast<DWORD>(p.nLine);
            // Several positions on one line share one entry, so the line is cut once at all of its
            // points together.
            auto known = std::find_if(splits.begin(), splits.end(), [&](const SplitLine& s) { return s.index == index; });
            if (known != splits.end()) {
                splitOf[i] = static_cast<int>(known - splits.begin());
                continue;
            }
            const OBJECT_RECORD& record = lines[index];
            const GRAPHIC_VERTEX* v = LineVertices(record, vertexLock);
            SplitLine s;
            s.index = index;
            s.lineId = record.dwId;
            s.from = record.dwFromNode;
            s.to = record.dwToNode;
            // The search at the to-node leaves out the link found at the from-node. That matters
            // for a line that starts and ends at one node: with links 10 and 11 over it, the first
            // search finds 10 and the second has to find 11.
            if (!v || record.dwCount < 2 || s.from >= n || s.to >= n
                || !FindLinkOverLine(nodes, links, linkCount, s.from, index, ~DWORD(0), &s.fromLink)
                || !FindLinkOverLine(nodes, links, linkCount, s.to, index, s.fromLink, &s.toLink))
                continue;
            // A line with links beyond its two would leave one of them
            // without its link back once the two are redirected.
            DWORD extra = 0;
            if (FindLinkOverLine(nodes, links, linkCount, s.from, index, s.fromLink, &extra) && extra != s.toLink)
                spliceMirrored = false;
            // For a line that returns to its own node the check above has already looked through
            // these links.
            if (s.to != s.from && FindLinkOverLine(nodes, links, linkCount, s.to, index, s.toLink, &extra))
                spliceMirrored = false;
            s.vertices.assign(v, v + record.dwCount);
            s.split.assign(record.dwCount, 0);
            splitOf[i] = static_cast<int>(splits.size());
            splits.push_back(std::move(s));
        }
        if (splits.empty())
            return;

        // Each position leaves one split vertex on its line: an existing
        // vertex it falls on, or a new one on the segment it lies on.
        for (int i = 0; i < count; ++i) {
            if (splitOf[i] < 0)
                continue;
            const ROUTE_POSITION& p = positions->ElementAt(i);
            SplitLine& s = splits[static_cast<std::size_t>(splitOf[i])];
            // The search runs over the working list, which contains the cuts of earlier positions.
            // A second position at the same point therefore falls on the vertex the first one left
            // and adds no other.
            const std::optional<SplitPlace> place = FindSplitPlace(s.vertices.data(), s.vertices.size(), p.x, p.y);
            if (!place)
                continue;
            const std::size_t k = place->k + 1;
            if (place->onVertex) {
                s.vertices[k].wFlags = VERTEX_SPLIT;
                s.split[k] = 1;
            } else {
                s.vertices.insert(s.vertices.begin() + static_cast<std::ptrdiff_t>(k),
                                  GRAPHIC_VERTEX{VERTEX_SPLIT, p.x, p.y});
                // The flags are inserted at the same place as the vertex, because both lists are
                // read with one index from here on.
                s.split.insert(s.split.begin() + static_cast<std::ptrdiff_t>(k), 1);
            }
        }

        // Numbers: the ordinal of the first split vertex of all split lines
        // at the position's point. A position whose point has no split vertex,
        // or whose split vertex an earlier position took, gets none.
        std::vector<char> taken;
        // The ordinals count through the split lines in list order and along the vertices of each.
        // The loop that makes the temporary nodes goes through them in the same order, so ordinal
        // i becomes temporary node i; changing one order without the other would put positions on
        // the wrong nodes. Lines with 2 and 1 split vertices give 0, 1 and 2.
        for (SplitLine& s : splits)
            for (char isSplit : s.split)
                if (isSplit) {
                    ++s.splitCount;
                    taken.push_back(0);
                }
        for (int i = 0; i < count; ++i) {
            if (splitOf[i] < 0)
                continue;
            const ROUTE_POSITION& p = positions->ElementAt(i);
            const GRAPHIC_VERTEX at{0, p.x, p.y};
            LONG ordinal = 0;
            LONG found = -1;
            for (const SplitLine& s : splits) {
                for (std::size_t k = 0; k < s.vertices.size() && found < 0; ++k) {
                    if (!s.split[k])
                        continue;
                    if (VerticesEqual(at, s.vertices[k]))
                        found = ordinal;
                    ++ordinal;
                }
                if (found >= 0)
                    break;
            }
            if (found >= 0 && !taken[static_cast<std::size_t>(found)]) {
                taken[static_cast<std::size_t>(found)] = 1;
                numbers[static_cast<std::size_t>(i)] = found;
            }
        }

        // Pieces and temporary nodes, line by line in vertex order; a split
        // vertex ends one piece and starts the next.
        for (SplitLine& s : splits) {
            // The positions of this line lay on none of its segments, so it stays whole; the
            // splice below passes over it for the same reason.
            if (s.splitCount == 0)
                continue;
            s.firstNode = static_cast<DWORD>(tempNodes.size());
            s.firstPiece = static_cast<DWORD>(pieces.size());
            DWORD pieceStart = static_cast<DWORD>(pieceVertices.size());
            // Closes the piece that reaches from pieceStart to the last vertex added. Its dwOffset
            // counts vertices within the temporary vertex block, as BuildPathPolyline expects, and
            // its length is the sum of the distances between its vertices, which becomes the cost
            // of its links.
            auto emitPiece = [&]() {
                OBJECT_RECORD piece;
                std::memset(&piece, 0, sizeof piece);
                piece.dwOffset = pieceStart;
                piece.dwCount = static_cast<DWORD>(pieceVertices.size()) - pieceStart;
                double length = 0.0;
                for (DWORD k = pieceStart + 1; k < pieceVertices.size(); ++k)
                    length += PointDistance(pieceVertices[k - 1].x, pieceVertices[k - 1].y, pieceVertices[k].x,
                                            pieceVertices[k].y);
                pieces.push_back(piece);
                pieceLengths.push_back(length);
            };
            for (std::size_t k = 0; k < s.vertices.size(); ++k) {
                pieceVertices.push_back(s.vertices[k]);
                if (!s.split[k])
                    continue;
                emitPiece();
                TOPO_NODE node;
                std::memset(&node, 0, sizeof node);
                node.x = s.vertices[k].x;
                node.y = s.vertices[k].y;
                node.dwLinkCount = 2;
                // Temporary nodes have two links each, so node i owns links 2i and 2i + 1 of the
                // temporary link block. The splice below has to emit them in this order.
                node.dwFirstLink = static_cast<DWORD>(2 * tempNodes.size());
                tempNodes.push_back(node);
                pieceStart = static_cast<DWORD>(pieceVertices.size());
                // The split vertex is stored twice, at the end of one piece and the start of the
                // next. Vertices A, X, B with X split become A, X, X, B, with pieces at offsets 0
                // and 2 of two vertices each.
                pieceVertices.push_back(s.vertices[k]);
            }
            // The rest after the last split vertex, so m split vertices give m + 1 pieces. If the
            // last vertex itself was split, this piece has one vertex and length 0.
            emitPiece();
        }

        // The splice of each line: F's link leads to the first temporary
        // node, T's to the last, and the temporary nodes are chained along
        // the pieces with the line's directions.
        for (const SplitLine& s : splits) {
            if (s.splitCount == 0)
                continue;
            const DWORD m = s.splitCount;
            const DWORD c = s.firstNode;
            const DWORD p = s.firstPiece;
            for (DWORD node : {s.from, s.to}) {
                SAVED_TOPO_RECORD saved;
                saved.dwIndex = node;
                std::memcpy(saved.record, &nodes[node], sizeof saved.record);
                savedNodes.push_back(saved);
            }
            TOPO_LINK fromLink = links[s.fromLink];
            TOPO_LINK toLink = links[s.toLink];
            // The copies are saved before the lines below change them, so that the records hold
            // the original links.
            for (auto [index, link] : {std::pair{s.fromLink, &fromLink}, std::pair{s.toLink, &toLink}}) {
                SAVED_TOPO_RECORD saved;
                saved.dwIndex = index;
                std::memcpy(saved.record, link, sizeof saved.record);
                savedLinks.push_back(saved);
            }
            fromLink.dwTarget = n + c;
            fromLink.dwLineIndex = L + p;
            fromLink.dCost = pieceLengths[p];
            // The directions of F's link, seen along the line from F to T, hold for the pieces in
            // that sense; the links against it get them exchanged. F's and T's own links keep
            // their direction bits.
            const WORD forwardBits = fromLink.wDirection;
            const WORD backwardBits = ExchangeDirectionBits(forwardBits);
            // The model supplies the fields of a link that are not set here; target, line, cost
            // and directions are replaced for the piece.
            auto emit = [&](const TOPO_LINK& model, DWORD target, DWORD piece, WORD bits) {
                TOPO_LINK link = model;
                link.dwTarget = target;
                link.dwLineIndex = L + piece;
                link.dCost = pieceLengths[piece];
                link.wDirection = bits;
                tempLinks.push_back(link);
            };
            // For m = 2 the links come out as: first node to F over piece 0, first to second over
            // piece 1, second to first over piece 1, second to T over piece 2. That is two in a
            // row for each node, as dwFirstLink assumes.
            emit(fromLink, s.from, p, backwardBits);
            for (DWORD a = 1; a < m; ++a) {
                emit(fromLink, n + c + a, p + a, forwardBits);
                emit(fromLink, n + c + a - 1, p + a, backwardBits);
            }
            // T's link now leads back to the last temporary node over the last piece. For m = 1
            // this is the same node that F's link leads to.
            toLink.dwTarget = n + c + m - 1;
            toLink.dwLineIndex = L + p + m;
            toLink.dCost = pieceLengths[p + m];
            emit(toLink, s.to, p + m, forwardBits);
            redirected.emplace_back(s.fromLink, fromLink);
            redirected.emplace_back(s.toLink, toLink);
        }
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }

    // Everything that can fail is had before the base graph changes.
    CMemBlock lineBlock{}, vertexBlock{}, nodeBlock{}, linkBlock{};
    // The new records are appended to those already saved; the old sizes are kept so that a
    // failure can take exactly the new ones off again.
    const int nodesBefore = m_savedNodes.GetSize();
    const int linksBefore = m_savedLinks.GetSize();
    try {
        FillBlock(&lineBlock, pieces);
        FillBlock(&vertexBlock, pieceVertices);
        FillBlock(&nodeBlock, tempNodes);
        FillBlock(&linkBlock, tempLinks);
        m_savedNodes.SetSize(nodesBefore + static_cast<int>(savedNodes.size()));
        m_savedLinks.SetSize(linksBefore + static_cast<int>(savedLinks.size()));
        std::copy(savedNodes.begin(), savedNodes.end(), m_savedNodes.GetData() + nodesBefore);
        std::copy(savedLinks.begin(), savedLinks.end(), m_savedLinks.GetData() + linksBefore);
    } catch (CMemoryException&) {
        // Shrinking keeps the memory, so it cannot fail.
        m_savedNodes.SetSize(nodesBefore);
        m_savedLinks.SetSize(linksBefore);
        for (CMemBlock* b : {&lineBlock, &vertexBlock, &nodeBlock, &linkBlock})
            CMemBlock::Free(b);
        throw;
    }
    // The earlier temporary blocks go now that the new ones are complete. The assignments copy the
    // descriptors and pass ownership of the memory to the members, so the local ones must not be
    // freed.
    FreeTemporaryBlocks();
    m_tempLineBlock = lineBlock;
    m_tempVertexBlock = vertexBlock;
    m_tempNodeBlock = nodeBlock;
    m_tempLinkBlock = linkBlock;
    {
        // The first change to the base graph: the links of F and T are overwritten in place. Their
        // originals are in m_savedLinks by now.
        BlockLock linkLock(&m_linkBlock);
        TOPO_LINK* links = linkLock.As<TOPO_LINK>();
        for (const auto& [index, link] : redirected)
            links[index] = link;
    }
    std::vector<DWORD> redirectedLinks;
    for (const auto& redirect : redirected)
        redirectedLinks.push_back(redirect.first);
    // The compact copy is corrected at these few links, which spares a complete rebuild for each
    // set of positions.
    RefreshCompactLinks(redirectedLinks);
    m_bTempCostsPositive = std::all_of(pieceLengths.begin(), pieceLengths.end(), CostPositive);
    m_bSpliceMirrored = spliceMirrored;
    // Temporary number 1 with 100 base nodes becomes node 101. Positions without a number keep the
    // nNode they came with.
    for (int i = 0; i < positions->GetSize(); ++i)
        if (numbers[static_cast<std::size_t>(i)] >= 0)
            positions->ElementAt(i).nNode = static_cast<LONG>(n) + numbers[static_cast<std::size_t>(i)];
    m_dwLineCountWithTemp = L + static_cast<DWORD>(pieces.size());
    m_dwNodeCountWithTemp = n + static_cast<DWORD>(tempNodes.size());
    m_dwTempLinkCount = 2 * static_cast<DWORD>(tempNodes.size());
}

// Tells whether a position still fits the layer, and writes the reason to why just when it does
// not. A position on a node must have the coordinates of the point record with that number; one on
// a line must lie on a segment of a line that is not deleted.
BOOL CTopoLayerDoc::HoldsRoutePosition(const ROUTE_POSITION& p, CString* why)
{
    if (p.nNode >= 0) {
        BlockLock pointLock(&m_blocks[BLOCK_POINTS]);
        const DWORD points = std::min(m_header.dwPointCount, pointLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
        const DWORD node = static_cast<DWORD>(p.nNode);
        if (node >= GetNodeCount() || node >= points) {
            why->Format("a route position on node %lu of a road graph of %lu nodes", static_cast<unsigned long>(node),
                        static_cast<unsigned long>(GetNodeCount()));
            return FALSE;
        }
        const OBJECT_RECORD& record = pointLock.As<OBJECT_RECORD>()[node];
        if (!DoublesEqual(record.x1, p.x) || !DoublesEqual(record.y1, p.y)) {
            why->Format("a route position at (%.3f, %.3f) on node %lu, which lies at (%.3f, %.3f)", p.x, p.y,
                        static_cast<unsigned long>(node), record.x1, record.y1);
            return FALSE;
        }
        return TRUE;
    }
    BlockLock lineLock(&m_blocks[BLOCK_LINES]);
    BlockLock vertexLock(&m_blocks[BLOCK_LINE_VERTICES]);
    const DWORD lines = std::min(m_header.dwLineCount, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    const DWORD line = static_cast<DWORD>(p.nLine);
    // The sign is tested first, because a negative line number becomes a large unsigned one in the
    // cast above. The deleted test comes last, as it reads the record.
    if (p.nLine < 0 || line >= lines || IsDeleted(lineLock.As<OBJECT_RECORD>()[line])) {
        why->Format("a route position on line %ld, which the layer of %lu lines does not hold",
                    static_cast<long>(p.nLine), static_cast<unsigned long>(lines));
        return FALSE;
    }
    const OBJECT_RECORD& record = lineLock.As<OBJECT_RECORD>()[line];
    const GRAPHIC_VERTEX* v = LineVertices(record, vertexLock);
    // Uses the same search as InsertRoutePositions, so a position accepted here also finds its
    // place when the line is split. The links over the line are not looked at.
    if (!v || !FindSplitPlace(v, record.dwCount, p.x, p.y)) {
        why->Format("a route position at (%.3f, %.3f) off its line %lu", p.x, p.y, static_cast<unsigned long>(line));
        return FALSE;
    }
    return TRUE;
}

void CTopoLayerDoc::RemoveRoutePositions(RoutePositionArray* positions)
{
    {
        // Puts the saved records back over the spliced ones. The indexes are compared with what
        // the blocks hold, so a record that has no place any more is skipped.
        BlockLock nodeLock(&m_nodeBlock);
        BlockLock linkLock(&m_linkBlock);
        const DWORD nodes = nodeLock.Size() / TOPO_RECORD_SIZE;
        const DWORD links = linkLock.Size() / TOPO_RECORD_SIZE;
        for (const SAVED_TOPO_RECORD& saved : m_savedNodes)
            if (saved.dwIndex < nodes)
                std::memcpy(nodeLock.As<TOPO_NODE>() + saved.dwIndex, saved.record, sizeof saved.record);
        for (const SAVED_TOPO_RECORD& saved : m_savedLinks)
            if (saved.dwIndex < links)
                std::memcpy(linkLock.As<TOPO_LINK>() + saved.dwIndex, saved.record, sizeof saved.record);
    }
    // The indexes are collected before the saved list is cleared below, and the compact copy is
    // refreshed after the block holds the old links again, since it reads them from there.
    std::vector<DWORD> restored;
    for (const SAVED_TOPO_RECORD& saved : m_savedLinks)
        restored.push_back(saved.dwIndex);
    RefreshCompactLinks(restored);
    // A graph first built during the splice has not had its directions tested, so it is dropped
    // and built from the restored links on the next call.
    if (m_compact.builtSpliced)
        m_compact.built = false;
    m_savedNodes.RemoveAll();
    m_savedLinks.RemoveAll();
    FreeTemporaryBlocks();
    const LONG n = static_cast<LONG>(GetNodeCount());
    // Numbers from the base node count on belonged to temporary nodes, which no longer exist. Such
    // positions fall back to the line in nLine; those on base nodes are not touched.
    for (ROUTE_POSITION& p : *positions)
        if (p.nNode >= n)
            p.nNode = -1;
}

// Finds the cheapest link that may be travelled from a to b. Without one the cost is 0 and the
// line index keeps its old value; for a equal to b neither output is written.
BOOL CTopoLayerDoc::FindCheapestLinkEx(DWORD a, DWORD b, double* cost, DWORD* lineIndex)
{
    if (a == b)
        return FALSE;
    *cost = 0.0;
    const RouteGraph graph(*this, true);
    // The result points to a link record reached through graph, so its values are copied out while
    // graph still exists.
    const TOPO_LINK* best = graph.CheapestForwardLink(a, b);
    if (!best)
        return FALSE;
    *cost = best->dCost;
    *lineIndex = best->dwLineIndex;
    return TRUE;
}

void CTopoLayerDoc::PathToLineIndexes(const CDWordArray& path, CDWordArray* indexes)
{
    indexes->RemoveAll();
    // The path 3, 100, 101, 8 gives three indexes, one per step. A step without a link adds none
    // and moves the later ones forward, while BuildPathPolyline pairs index i with path node i;
    // the path should therefore come from the graph as it stands now, with the same temporary
    // nodes.
    for (int i = 0; i + 1 < path.GetSize(); ++i) {
        double cost = 0.0;
        DWORD index = 0;
        if (FindCheapestLinkEx(path[i], path[i + 1], &cost, &index))
            indexes->Add(index);
    }
}

void CTopoLayerDoc::BuildPathPolyline(const CDWordArray& path, const CDWordArray& indexes, DoublePointArray* points)
{
    RouteGraph graph(*this, true);
    BlockLock lineLock(&m_blocks[BLOCK_LINES]);
    BlockLock vertexLock(&m_blocks[BLOCK_LINE_VERTICES]);
    BlockLock pieceLock(&m_tempLineBlock);
    BlockLock pieceVertexLock(&m_tempVertexBlock);
    // Pieces are numbered from the header's line count, whereas L is held down to the records the
    // block contains. An index between the two belongs to neither and adds no points.
    const DWORD base = m_header.dwLineCount;
    const DWORD L = std::min(base, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    const DWORD pieceCount = pieceLock.Size() / DWORD(sizeof(OBJECT_RECORD));
    const DWORD pieceVertexCount = pieceVertexLock.Size() / DWORD(sizeof(GRAPHIC_VERTEX));
    for (int i = 0; i < indexes.GetSize() && i < path.GetSize(); ++i) {
        const DWORD index = indexes[i];
        const GRAPHIC_VERTEX* v = nullptr;
        DWORD count = 0;
        if (index < L) {
            const OBJECT_RECORD& record = lineLock.As<OBJECT_RECORD>()[index];
            v = LineVertices(record, vertexLock);
            count = v ? record.dwCount : 0;
        } else if (index >= base && index - base < pieceCount) {
            const OBJECT_RECORD& piece = pieceLock.As<OBJECT_RECORD>()[index - base];
            // The count is compared with what is left after the offset; adding offset and count
            // could wrap in 32 bits and pass.
            if (piece.dwOffset <= pieceVertexCount && piece.dwCount <= pieceVertexCount - piece.dwOffset) {
                v = pieceVertexLock.As<GRAPHIC_VERTEX>() + piece.dwOffset;
                count = piece.dwCount;
            }
        }
        const DWORD node = path[i];
        if (!v || count == 0 || node >= graph.NodeCount())
            continue;
        const TOPO_NODE& at = graph.Node(node);
        // A line is stored in one sense but may be travelled in either. If the path node of this
        // step lies on the first vertex, the vertices are taken in order, otherwise from the last
        // to the first, so the points follow the path. A closed line matches at its first vertex
        // and is taken in stored order.
        const bool forward = DoublesEqual(at.x, v[0].x) && DoublesEqual(at.y, v[0].y);
        // The line is added with both of its ends, so the point where two steps meet appears twice
        // in a row: A, X followed by X, B gives A, X, X, B.
        for (DWORD k = 0; k < count; ++k) {
            const GRAPHIC_VERTEX& vertex = v[forward ? k : count - 1 - k];
            CDoublePoint point(vertex.x, vertex.y);
            points->Add(point);
        }
    }
}
