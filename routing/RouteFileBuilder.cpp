#include "routing/RouteFileBuilder.h"

#include "routing/CTopoLayerProcessDoc.h"
#include "routing/RouteBuildProgress.h"
#include "routing/RouteGraph.h"
#include "routing/routefileio.h"
#include "routing/routefilerecords.h"

#include "engine/blocks/BlockLock.h"
#include "engine/errors.h"
#include "engine/stringutil.h"

#include "platform/base/CException.h"
#include "platform/base/PrivateFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstring>
#include <new>
#include <vector>

namespace {

// A distance that holds no route. Sums that involve it are never formed, so
// no cost read from a file can make one smaller.
constexpr double NoRoute = DBL_MAX;

constexpr const char* ResumeQuestion = "Do you want to resume from last result ???";
constexpr const char* ResumeCaption = "Resume ???";
constexpr const char* SaveQuestion = "save";
constexpr const char* SaveCaption = "save hay khong";

// The resumable build shows progress and polls Cancel after this many
// seconds, and checkpoints after this many.
constexpr long long ProgressSeconds = 30;
constexpr long long CheckpointSeconds = 120;

// A failure on the way out of a build: its result, and the file its message
// names when it is reported.
struct BuildFailure {
    int code;
    CString file;
    bool report;
};

[[noreturn]] void Fail(int code, const CString& file, bool report = true)
{
    throw BuildFailure{code, file, report};
}

int Report(const BuildFailure& failure)
{
    if (failure.report)
        ShowErrorMessage(failure.code, failure.file, nullptr, MB_OK | MB_ICONSTOP);
    return failure.code;
}

// Runs a build; what it throws becomes its result, reported once: its own
// failure, or a lack of memory (-2).
template <class Build>
int Reported(Build build)
{
    try {
        return build();
    } catch (BuildFailure& failure) {
        return Report(failure);
    } catch (std::bad_alloc&) {
        return Report(BuildFailure{-2, "", true});
    } catch (CMemoryException&) {
        return Report(BuildFailure{-2, "", true});
    }
}

int Percent(DWORD done, DWORD total)
{
    return total == 0 ? 0 : static_cast<int>(static_cast<unsigned long long>(done) * 100 / total);
}

// FNV-1a, 64 bits.
class Fingerprint {
public:
    void Add(const void* data, std::size_t size)
    {
        const BYTE* p = static_cast<const BYTE*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_hash ^= p[i];
            m_hash *= 1099511628211ull;
        }
    }
    unsigned long long Value() const { return m_hash; }

private:
    unsigned long long m_hash = 14695981039346656037ull;
};

// The progress display for the length of a scope.
class ProgressSession {
public:
    explicit ProgressSession(RouteBuildProgress& progress) : m_progress(progress), m_begun(progress.Begin() != FALSE)
    {
    }
    ~ProgressSession()
    {
        if (m_begun)
            m_progress.End();
    }
    ProgressSession(const ProgressSession&) = delete;
    ProgressSession& operator=(const ProgressSession&) = delete;
    bool Begun() const { return m_begun; }

private:
    RouteBuildProgress& m_progress;
    bool m_begun;
};

// Everything of the file besides the two matrices.
struct RouteFileContents {
    BYTE unit = 0;
    std::vector<DWORD> pointIds;
    std::vector<ROUTE_LINK_INDEX> linkIndex;
    std::vector<ROUTE_LINK_ENTRY> linkEntries;
    std::vector<ROUTE_LINE_ENTRY> lines;
    RouteFileLayout layout{};

    DWORD NodeCount() const { return static_cast<DWORD>(pointIds.size()); }
};

// A node's list: its bit-0 links in order, each target once with the line of
// its cheapest link (the earliest of equal costs).
void CollectLinkList(const RouteGraph& graph, DWORD node, DWORD n, RouteFileContents& c)
{
    const std::size_t first = c.linkEntries.size();
    std::vector<double> costs;
    const RouteGraph::RecordSpan span = graph.RecordLinks(node);
    for (DWORD k = 0; k < span.count; ++k) {
        const TOPO_LINK& link = span.links[k];
        if (!(link.wDirection & DIR_FORWARD) || link.dwTarget >= n)
            continue;
        const double cost = link.dCost; // a copy: the packed field is not aligned
        std::size_t e = first;
        while (e < c.linkEntries.size() && c.linkEntries[e].dwTarget != link.dwTarget)
            ++e;
        if (e == c.linkEntries.size()) {
            c.linkEntries.push_back(ROUTE_LINK_ENTRY{link.dwTarget, link.dwLineId});
            costs.push_back(cost);
        } else if (cost < costs[e - first]) {
            c.linkEntries[e].dwLineId = link.dwLineId;
            costs[e - first] = cost;
        }
    }
    c.linkIndex[node].dwCount = static_cast<DWORD>(c.linkEntries.size() - first);
}

RouteFileContents CollectContents(CTopoLayerProcessDoc& doc)
{
    RouteFileContents c;
    const DWORD n = doc.GetNodeCount();
    c.unit = doc.m_header.bUnit;
    c.pointIds.assign(n, 0);
    {
        BlockLock points(&doc.m_blocks[BLOCK_POINTS]);
        const DWORD have = std::min<DWORD>(n, points.Size() / DWORD(sizeof(OBJECT_RECORD)));
        for (DWORD i = 0; i < have; ++i)
            c.pointIds[i] = points.As<OBJECT_RECORD>()[i].dwId;
    }
    c.linkIndex.assign(n, ROUTE_LINK_INDEX{});
    {
        RouteGraph graph(doc, false);
        for (DWORD u = 0; u < std::min(n, graph.NodeCount()); ++u)
            CollectLinkList(graph, u, n, c);
    }
    {
        BlockLock lines(&doc.m_blocks[BLOCK_LINES]);
        const DWORD m = std::min<DWORD>(doc.m_header.dwLineCount, lines.Size() / DWORD(sizeof(OBJECT_RECORD)));
        const OBJECT_RECORD* line = lines.As<OBJECT_RECORD>();
        for (DWORD i = 0; i < m; ++i)
            c.lines.push_back(ROUTE_LINE_ENTRY{line[i].dwId, line[i].dwFromPointId, line[i].dwToPointId});
    }
    c.layout = MakeRouteFileLayout(n, c.linkEntries.size(), c.lines.size());
    if (c.layout.Fits()) {
        unsigned long long offset = c.layout.linkLists;
        for (ROUTE_LINK_INDEX& entry : c.linkIndex) {
            entry.dwOffset = static_cast<DWORD>(offset);
            offset += sizeof(ROUTE_LINK_ENTRY) * static_cast<unsigned long long>(entry.dwCount);
        }
    }
    return c;
}

// Row i of the initial matrices: the cheapest link i to j where there is one.
// The next node of a pair without a route is never read; it is 0.
void InitialRow(CTopoLayerProcessDoc& doc, DWORD i, DWORD n, double* distance, DWORD* next)
{
    for (DWORD j = 0; j < n; ++j) {
        double cost = 0.0;
        DWORD lineId = 0;
        if (doc.FindCheapestLink(i, j, &cost, &lineId)) {
            distance[j] = cost;
            next[j] = j;
        } else {
            distance[j] = NoRoute;
            next[j] = 0;
        }
    }
}

// One row of a Floyd-Warshall step: routes from i through k, over columns
// other than i and k. TRUE when the row changed.
bool RelaxRow(DWORD i, DWORD k, DWORD n, const double* rowK, double* rowI, DWORD* nextI)
{
    const double throughK = rowI[k];
    if (i == k || throughK == NoRoute)
        return false;
    const DWORD nextK = nextI[k];
    bool changed = false;
    for (DWORD j = 0; j < n; ++j) {
        if (j == i || j == k || rowK[j] == NoRoute)
            continue;
        const double sum = throughK + rowK[j];
        if (sum < rowI[j]) {
            rowI[j] = sum;
            nextI[j] = nextK;
            changed = true;
        }
    }
    return changed;
}

void ClearNoRoute(double* distances, std::size_t count)
{
    for (std::size_t j = 0; j < count; ++j)
        if (distances[j] == NoRoute)
            distances[j] = 0.0;
}

void WriteBytes(CFile& file, const void* data, unsigned long long size)
{
    constexpr unsigned long long Chunk = 1u << 20;
    const BYTE* p = static_cast<const BYTE*>(data);
    while (size > 0) {
        const UINT take = static_cast<UINT>(std::min(size, Chunk));
        file.Write(p, take);
        p += take;
        size -= take;
    }
}

template <class T>
void WriteVector(CFile& file, const std::vector<T>& items)
{
    WriteBytes(file, items.data(), items.size() * sizeof(T));
}

// Writes the whole file front to back (every offset is known beforehand) and
// replaces the target with it. The rows come from the callbacks, distances
// with 0.0 for no route. Throws BuildFailure(-6) when a write fails; the
// target is then as it was.
template <class DistanceRow, class NextRow>
void WriteRouteFile(SafeFileWriter& out, const char* path, const RouteFileContents& c, DistanceRow distanceRow,
                    NextRow nextRow)
{
    const DWORD n = c.NodeCount();
    ROUTE_FILE_HEADER header{};
    header.bKind = ROUTE_FILE_KIND;
    std::memcpy(header.szVersion, ROUTE_FILE_VERSION, sizeof header.szVersion);
    header.dwPointIdOffset = static_cast<DWORD>(c.layout.pointIds);
    header.dwNodeCount = n;
    header.dwLineCount = static_cast<DWORD>(c.lines.size());
    header.dwDistanceOffset = static_cast<DWORD>(c.layout.distances);
    header.dwNextNodeOffset = static_cast<DWORD>(c.layout.nextNodes);
    header.dwLinkIndexOffset = static_cast<DWORD>(c.layout.linkIndex);
    header.dwLinkListOffset = static_cast<DWORD>(c.layout.linkLists);
    header.dwLineTableOffset = static_cast<DWORD>(c.layout.lineTable);
    header.bUnit = c.unit;
    try {
        WriteBytes(out, &header, sizeof header);
        WriteVector(out, c.pointIds);
        std::vector<double> distances(n);
        for (DWORD i = 0; i < n; ++i) {
            distanceRow(i, distances.data());
            WriteVector(out, distances);
        }
        std::vector<DWORD> next(n);
        for (DWORD i = 0; i < n; ++i) {
            nextRow(i, next.data());
            WriteVector(out, next);
        }
        WriteVector(out, c.linkIndex);
        WriteVector(out, c.linkEntries);
        WriteVector(out, c.lines);
        out.Close();
    } catch (CFileException&) {
        out.Abort();
        Fail(-6, path);
    }
}

// ---- work files of the resumable build ---------------------------------------------

enum WorkFile { StateFile, DistanceFile, NextNodeFile, WorkFileCount };

class WorkFiles {
public:
    explicit WorkFiles(const char* output)
    {
        m_paths[StateFile] = CompanionFilePath(output, ".~st");
        m_paths[DistanceFile] = CompanionFilePath(output, ".~mx");
        m_paths[NextNodeFile] = CompanionFilePath(output, ".~pa");
    }

    const CString& Path(WorkFile f) const { return m_paths[f]; }
    PrivateFile& File(WorkFile f) { return m_files[f]; }

    // Each made anew (empty) or opened as it is; FALSE when any cannot be.
    bool Create()
    {
        for (int f = 0; f < WorkFileCount; ++f)
            if (!m_files[f].Create(m_paths[f]))
                return false;
        return true;
    }
    bool OpenExisting()
    {
        for (int f = 0; f < WorkFileCount; ++f)
            if (!m_files[f].OpenExisting(m_paths[f]))
                return false;
        return true;
    }
    void CloseAndDelete()
    {
        for (int f = 0; f < WorkFileCount; ++f) {
            m_files[f].Abort();
            DeleteFile(m_paths[f]);
        }
    }

    void ReadRow(WorkFile f, DWORD row, void* buffer, UINT rowBytes)
    {
        try {
            SeekFromStart(m_files[f], static_cast<unsigned long long>(row) * rowBytes);
            ReadExact(m_files[f], buffer, rowBytes);
        } catch (CFileException&) {
            Fail(-7, m_paths[f]);
        }
    }
    void WriteRow(WorkFile f, DWORD row, const void* buffer, UINT rowBytes)
    {
        try {
            SeekFromStart(m_files[f], static_cast<unsigned long long>(row) * rowBytes);
            m_files[f].Write(buffer, rowBytes);
        } catch (CFileException&) {
            Fail(-6, m_paths[f]);
        }
    }

    // The saved state; FALSE when the state file holds none (a run that
    // stopped before its first checkpoint).
    bool ReadState(ROUTE_RESUME_STATE* state)
    {
        try {
            if (m_files[StateFile].GetLength() < sizeof *state)
                return false;
            m_files[StateFile].SeekToBegin();
            ReadExact(m_files[StateFile], state, sizeof *state);
            return true;
        } catch (CFileException&) {
            Fail(-7, m_paths[StateFile]);
        }
    }
    // The matrices reach the disk before the state that says how far they are.
    void SaveState(const ROUTE_RESUME_STATE& state)
    {
        WorkFile current = DistanceFile;
        try {
            m_files[DistanceFile].Flush();
            current = NextNodeFile;
            m_files[NextNodeFile].Flush();
            current = StateFile;
            m_files[StateFile].SeekToBegin();
            m_files[StateFile].Write(&state, sizeof state);
            m_files[StateFile].Flush();
        } catch (CFileException&) {
            Fail(-6, m_paths[current]);
        }
    }
    unsigned long long Length(WorkFile f)
    {
        try {
            return m_files[f].GetLength();
        } catch (CFileException&) {
            Fail(-7, m_paths[f]);
        }
    }

private:
    CString m_paths[WorkFileCount];
    PrivateFile m_files[WorkFileCount];
};

// TRUE when a build under way holds the work files of this output.
bool HeldByAnotherBuild(const CString& statePath)
{
    PrivateFile probe;
    CFileException error;
    return !probe.OpenExisting(statePath, &error) && error.m_cause == CFileException::sharingViolation;
}

void DeleteWhenPresent(const char* path)
{
    if (FileExists(path))
        DeleteFile(path);
}

long long SteadySeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

// The stages of one resumable build over its work files. Failures on the
// way throw BuildFailure.
class ResumableRun {
public:
    ResumableRun(CTopoLayerProcessDoc& doc, RouteBuildProgress& progress, const RouteFileBuilder::Clock& clock,
                 WorkFiles& work, DWORD n)
        : m_doc(doc), m_progress(progress), m_clock(clock), m_work(work), m_n(n), m_rowK(n), m_rowI(n), m_nextI(n),
          m_distanceRowBytes(static_cast<UINT>(sizeof(double) * n)),
          m_nextRowBytes(static_cast<UINT>(sizeof(DWORD) * n))
    {
        m_state.dwColumn = m_state.dwNodeCount = n;
    }

    ROUTE_RESUME_STATE& State() { return m_state; }

    // The initial matrices row by row into the work files, with the
    // fingerprint they give. FALSE when the user cancelled.
    bool WriteInitialMatrices()
    {
        Fingerprint fingerprint = StartFingerprint();
        for (DWORD i = 0; i < m_n; ++i) {
            ComputeInitialRow(i, fingerprint);
            m_work.WriteRow(DistanceFile, i, m_rowI.data(), m_distanceRowBytes);
            m_work.WriteRow(NextNodeFile, i, m_nextI.data(), m_nextRowBytes);
            m_progress.SetProgressPos(Percent(i, m_n));
            if (m_progress.IsCancelRequested())
                return false;
        }
        m_state = ROUTE_RESUME_STATE{0, 0, m_n, m_n, fingerprint.Value()};
        return true;
    }

    // Only work files computed from these very initial matrices, whose saved
    // place lies in the graph, are taken up again; others are refused (-7).
    void CheckSavedState()
    {
        Fingerprint fingerprint = StartFingerprint();
        for (DWORD i = 0; i < m_n; ++i) {
            ComputeInitialRow(i, fingerprint);
            m_progress.SetProgressPos(Percent(i, m_n));
        }
        const unsigned long long cells = static_cast<unsigned long long>(m_n) * m_n;
        const bool belongs = m_state.dwNodeCount == m_n && m_state.dwColumn == m_n
            && m_state.qwFingerprint == fingerprint.Value() && m_state.dwStep <= m_n
            && m_state.dwRow < std::max(m_n, 1u) && m_work.Length(DistanceFile) == cells * sizeof(double)
            && m_work.Length(NextNodeFile) == cells * sizeof(DWORD);
        if (!belongs)
            Fail(-7, m_work.Path(StateFile));
    }

    // The Floyd-Warshall steps, from the start or from the row after the
    // saved one. FALSE when the user cancelled (the state saved when asked).
    bool RunSteps(bool resumed)
    {
        DWORD startStep = 0, startRow = 0;
        if (resumed) {
            startStep = m_state.dwStep;
            startRow = m_state.dwRow + 1;
            if (startRow >= m_n) {
                startRow = 0;
                startStep = std::min(startStep + 1, m_n);
            }
        }
        m_progress.SetProgressPos(Percent(startStep, m_n));
        m_lastProgress = m_lastCheckpoint = m_clock();
        for (DWORD k = startStep; k < m_n; ++k) {
            m_work.ReadRow(DistanceFile, k, m_rowK.data(), m_distanceRowBytes);
            for (DWORD i = k == startStep ? startRow : 0; i < m_n; ++i) {
                if (i != k)
                    RelaxStoredRow(i, k);
                if (!AfterRow(k, i))
                    return false;
            }
        }
        // Every step is done: should writing the output fail, a resume goes
        // straight to writing it.
        if (m_n > 0)
            SaveState(m_n, m_n - 1);
        return true;
    }

    void WriteOutput(SafeFileWriter& out, const char* path, const RouteFileContents& contents)
    {
        WriteRouteFile(
            out, path, contents,
            [&](DWORD i, double* row) {
                m_work.ReadRow(DistanceFile, i, row, m_distanceRowBytes);
                ClearNoRoute(row, m_n);
            },
            [&](DWORD i, DWORD* row) { m_work.ReadRow(NextNodeFile, i, row, m_nextRowBytes); });
    }

private:
    Fingerprint StartFingerprint() const
    {
        Fingerprint fingerprint;
        fingerprint.Add(&m_n, sizeof m_n);
        return fingerprint;
    }
    void ComputeInitialRow(DWORD i, Fingerprint& fingerprint)
    {
        InitialRow(m_doc, i, m_n, m_rowI.data(), m_nextI.data());
        fingerprint.Add(m_rowI.data(), m_distanceRowBytes);
        fingerprint.Add(m_nextI.data(), m_nextRowBytes);
    }
    void RelaxStoredRow(DWORD i, DWORD k)
    {
        m_work.ReadRow(DistanceFile, i, m_rowI.data(), m_distanceRowBytes);
        m_work.ReadRow(NextNodeFile, i, m_nextI.data(), m_nextRowBytes);
        if (RelaxRow(i, k, m_n, m_rowK.data(), m_rowI.data(), m_nextI.data())) {
            m_work.WriteRow(DistanceFile, i, m_rowI.data(), m_distanceRowBytes);
            m_work.WriteRow(NextNodeFile, i, m_nextI.data(), m_nextRowBytes);
        }
    }
    // The clock after each row: progress and Cancel about every 30 seconds,
    // a checkpoint about every 2 minutes. FALSE when the user cancelled.
    bool AfterRow(DWORD k, DWORD i)
    {
        const long long now = m_clock();
        if (now - m_lastProgress < ProgressSeconds)
            return true;
        m_progress.SetProgressPos(Percent(k, m_n));
        if (m_progress.IsCancelRequested()) {
            if (MessageBox(nullptr, SaveQuestion, SaveCaption, MB_YESNO) == IDYES)
                SaveState(k, i);
            return false;
        }
        if (now - m_lastCheckpoint >= CheckpointSeconds) {
            SaveState(k, i);
            m_lastCheckpoint = now;
        }
        m_lastProgress = now;
        return true;
    }
    void SaveState(DWORD k, DWORD i)
    {
        m_state.dwStep = k;
        m_state.dwRow = i;
        m_state.dwColumn = m_n;
        m_work.SaveState(m_state);
    }

    CTopoLayerProcessDoc& m_doc;
    RouteBuildProgress& m_progress;
    const RouteFileBuilder::Clock& m_clock;
    WorkFiles& m_work;
    const DWORD m_n;
    std::vector<double> m_rowK, m_rowI;
    std::vector<DWORD> m_nextI;
    const UINT m_distanceRowBytes;
    const UINT m_nextRowBytes;
    ROUTE_RESUME_STATE m_state{};
    long long m_lastProgress = 0;
    long long m_lastCheckpoint = 0;
};

} // namespace

RouteFileBuilder::RouteFileBuilder(CTopoLayerProcessDoc& doc, RouteBuildProgress& progress)
    : m_doc(doc), m_progress(progress), m_clock(SteadySeconds)
{
}

int RouteFileBuilder::BuildInMemory(const char* path)
{
    return Reported([&] {
        const RouteFileContents contents = CollectContents(m_doc);
        if (!contents.layout.Fits())
            Fail(-6, path);
        const DWORD n = contents.NodeCount();
        const std::size_t cells = static_cast<std::size_t>(n) * n;
        std::vector<double> distance;
        std::vector<DWORD> next;
        try {
            distance.assign(cells, NoRoute);
            next.assign(cells, 0);
        } catch (std::bad_alloc&) {
            Fail(-2, "");
        }

        ProgressSession session(m_progress);
        if (!session.Begun())
            return -1;
        m_progress.SetProgressRange(0, 100);
        m_progress.SetStatusText(PreparingText);
        for (DWORD i = 0; i < n; ++i) {
            InitialRow(m_doc, i, n, &distance[std::size_t(i) * n], &next[std::size_t(i) * n]);
            m_progress.SetProgressPos(Percent(i, n));
            if (m_progress.IsCancelRequested())
                return -1;
        }

        m_progress.SetProgressRange(0, 100);
        m_progress.SetStatusText(CreatingText);
        for (DWORD k = 0; k < n; ++k) {
            const double* rowK = &distance[std::size_t(k) * n];
            for (DWORD i = 0; i < n; ++i)
                RelaxRow(i, k, n, rowK, &distance[std::size_t(i) * n], &next[std::size_t(i) * n]);
            m_progress.SetProgressPos(Percent(k, n));
            if (m_progress.IsCancelRequested())
                return -1;
        }
        ClearNoRoute(distance.data(), cells);

        SafeFileWriter out;
        if (!out.Open(path, CFile::modeCreate | CFile::modeReadWrite))
            return -4;
        WriteRouteFile(
            out, path, contents,
            [&](DWORD i, double* row) { std::memcpy(row, &distance[std::size_t(i) * n], sizeof(double) * n); },
            [&](DWORD i, DWORD* row) { std::memcpy(row, &next[std::size_t(i) * n], sizeof(DWORD) * n); });
        return 0;
    });
}

int RouteFileBuilder::BuildResumable(const char* path)
{
    return Reported([&] {
        const RouteFileContents contents = CollectContents(m_doc);
        if (!contents.layout.Fits())
            Fail(-6, path);
        WorkFiles work(path);
        bool resume = false;
        if (FileExists(work.Path(StateFile))) {
            resume = MessageBox(nullptr, ResumeQuestion, ResumeCaption, MB_YESNO) == IDYES;
            if (!resume) {
                if (HeldByAnotherBuild(work.Path(StateFile)))
                    return -7;
                DeleteWhenPresent(path);
                DeleteWhenPresent(work.Path(DistanceFile));
                DeleteWhenPresent(work.Path(NextNodeFile));
                DeleteFile(work.Path(StateFile));
            }
        }

        SafeFileWriter out;
        if (!out.Open(path, CFile::modeCreate | CFile::modeReadWrite))
            return -4;
        if (!(resume ? work.OpenExisting() : work.Create()))
            return -7;
        ResumableRun run(m_doc, m_progress, m_clock, work, contents.NodeCount());
        const bool saved = resume && work.ReadState(&run.State());

        ProgressSession session(m_progress);
        if (!session.Begun())
            return -1;
        m_progress.SetProgressRange(0, 100);
        m_progress.SetStatusText(PreparingText);
        if (saved) {
            run.CheckSavedState();
        } else {
            // A resume with nothing saved to go on from starts over too.
            if (resume && !work.Create())
                return -7;
            if (!run.WriteInitialMatrices()) {
                work.CloseAndDelete();
                return -1;
            }
        }
        m_progress.SetStatusText(CreatingText);
        if (!run.RunSteps(saved))
            return -1;
        run.WriteOutput(out, path, contents);
        work.CloseAndDelete();
        return 0;
    });
}
