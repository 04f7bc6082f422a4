// Building route data files: the format, the Floyd-Warshall results, both
// builds writing the same bytes, Cancel and resuming, and what a failed or
// refused build leaves.

#include "routing/RouteFileBuilder.h"

#include "tests/routing/RouteFileTest.h"

#include "engine/blocks/BlockLock.h"

#include "platform/base/CFile.h"
#include "platform/base/PrivateFile.h"

#include <sys/stat.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

// Little-endian pieces of an expected file.
struct Bytes {
    // Each method returns the object, so that a chain of calls reads in the order of the bytes in
    // the file.
    Bytes& U8(BYTE v)
    {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Copies the value as it lies in memory, which gives little-endian bytes on a little-endian
    // machine only.
    Bytes& U32(DWORD v)
    {
        s.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    Bytes& F64(double v)
    {
        s.append(reinterpret_cast<const char*>(&v), 8);
        return *this;
    }
    // The length is given apart from the text so that the closing zero can be written too:
    // Text("1.0", 4) adds three characters and the zero.
    Bytes& Text(const char* t, std::size_t n)
    {
        s.append(t, n);
        return *this;
    }
    Bytes& Zeros(std::size_t n)
    {
        s.append(n, '\0');
        return *this;
    }
    std::string s;
};

// Gives the id of the i-th point record. The block stays locked until the id has been read, and
// the caller gets the number, not a pointer into the block.
DWORD PointId(CTopoLayerProcessDoc& doc, int i)
{
    BlockLock lock(&doc.m_blocks[BLOCK_POINTS]);
    return lock.As<OBJECT_RECORD>()[i].dwId;
}

using RouteFileBuild = RouteFileTest;

} // namespace

TEST_F(RouteFileBuild, ATinyGraphIsWrittenByteForByte)
{
    roads.AddNode(0, 0);
    roads.AddNode(7, 0);
    // A single one-way street, so each table shows both a filled entry and one for a route that
    // does not exist.
    roads.AddStreet(0, 1, DIR_FORWARD, 7.0);
    Open();
    const DWORD p0 = PointId(*doc, 0), p1 = PointId(*doc, 1), line = roads.links[0].dwLineId;

    Bytes expected;
    expected.U8(1).Text("1.0", 4).U32(256).U32(2).U32(1);
    // The offsets follow from the sizes: 256 for the header and 2 ids of 4 bytes give 264, 4
    // distances of 8 give 296, 4 next nodes of 4 give 312, 2 lists of 8 give 328, and 1 link of 8
    // gives 336, where the lines begin. The zeros fill the header from byte 38 to 256.
    expected.U32(264).U32(296).U32(312).U32(328).U32(336).U8(4).Zeros(218);
    expected.U32(p0).U32(p1);
    // Row by row, from 0 and then from 1. There is no way from 1 to 0, and that is stored as 0,
    // the same as the distance of a node to itself.
    expected.F64(0.0).F64(7.0).F64(0.0).F64(0.0);
    expected.U32(0).U32(1).U32(0).U32(0);
    // A count and an offset for each node. Node 1 has no links, and its offset is the place where
    // they would begin, 336, which is also the end of the link table.
    expected.U32(1).U32(328).U32(0).U32(336);
    expected.U32(1).U32(line);
    expected.U32(line).U32(p0).U32(p1);
    // The last part is one line of 12 bytes, so 336 + 12 = 348.
    ASSERT_EQ(expected.s.size(), 348u);

    for (bool resumable : {false, true}) {
        SCOPED_TRACE(resumable ? "with work files" : "in memory");
        const std::string path = dir.File(resumable ? "work.GLF" : "memory.GLF");
        ASSERT_EQ(Build(resumable, path), 0);
        EXPECT_EQ(TempDir::Read(path), expected.s);
    }
    // Both builds report to the same progress object, so the two texts appear twice.
    EXPECT_EQ(progress.statuses,
              (std::vector<std::string>{"Preparing...", "Creating Map data file...", "Preparing...",
                                        "Creating Map data file..."}));
    EXPECT_EQ(progress.ended, progress.begun);
}

TEST_F(RouteFileBuild, ATargetIsListedOnceWithItsCheapestLineAndOnlyForBitZero)
{
    roads.AddNode(0, 0);
    roads.AddNode(4, 0);
    roads.AddNode(0, 4);
    // Three parallel streets join 0 and 1, at costs of 5, 3 and 3, so one target has three
    // candidates.
    roads.AddStreet(0, 1, DIR_FORWARD | DIR_BACKWARD, 5.0, {{2, 1}});
    roads.AddStreet(0, 1, DIR_FORWARD | DIR_BACKWARD, 3.0, {{2, -1}});
    roads.AddStreet(0, 1, DIR_FORWARD | DIR_BACKWARD, 3.0);
    roads.AddStreet(2, 0, DIR_FORWARD, 2.0); // node 0 may not travel to 2
    Open();
    const std::string path = dir.File("out.GLF");
    ASSERT_EQ(Build(false, path), 0);
    const RouteFileImage file(TempDir::Read(path));

    ASSERT_EQ(file.List(0).dwCount, 1u);
    EXPECT_EQ(file.At<ROUTE_LINK_ENTRY>(file.List(0).dwOffset).dwTarget, 1u);
    // The two streets at 3.0 tie, and the one added first is listed.
    EXPECT_EQ(file.At<ROUTE_LINK_ENTRY>(file.List(0).dwOffset).dwLineId, roads.links[1].dwLineId);
    EXPECT_EQ(file.List(1).dwCount, 1u); // to 0, once
    EXPECT_EQ(file.List(2).dwCount, 1u);
    EXPECT_EQ(file.Distance(0, 1), 3.0);
    // From 2 to 0 costs 2 and from 0 to 1 costs 3; the next node on the way is therefore 0.
    EXPECT_EQ(file.Distance(2, 1), 5.0);
    EXPECT_EQ(file.Next(2, 1), 0u);
    // No route leads to 2, which is stored as 0.
    EXPECT_EQ(file.Distance(0, 2), 0.0);
    // The line table holds all four streets, including the parallel ones that no list names.
    EXPECT_EQ(DWORD(file.header.dwLineCount), 4u);
    EXPECT_EQ(file.bytes.size(), file.header.dwLineTableOffset + 4 * sizeof(ROUTE_LINE_ENTRY));
}

// Checks the tables against the document's own search, which works out each pair separately, and
// then walks the next nodes to see that they lead along a route of the same cost.
TEST_F(RouteFileBuild, DistancesAreThoseOfTheShortestPathSearchAndTheNextNodesFollowThem)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // A new fixture and a layer file of its own for each seed, so no street of the earlier
        // graph remains.
        roads = TopologyFixture();
        AddRandomGraph(14, 26, seed);
        Open(("roads" + std::to_string(seed) + ".glt").c_str());
        const std::string memory = dir.File("memory.GLF"), work = dir.File("work.GLF");
        ASSERT_EQ(Build(false, memory), 0);
        ASSERT_EQ(Build(true, work), 0);
        const RouteFileImage file(TempDir::Read(memory));
        EXPECT_EQ(TempDir::Read(work), file.bytes);

        const DWORD n = file.N();
        ASSERT_EQ(n, 14u);
        for (DWORD i = 0; i < n; ++i)
            for (DWORD j = 0; j < n; ++j) {
                CDWordArray path;
                double cost = 0.0;
                // The search is skipped for a node to itself, so the diagonal is expected to be 0
                // like a pair without a route.
                const BOOL found = i != j && doc->FindShortestPath(i, j, &path, &cost);
                ASSERT_EQ(file.Distance(i, j), found ? cost : 0.0) << i << " to " << j;
                if (!found)
                    continue;
                // The next nodes lead from i to j over links whose costs add up to the distance.
                double walked = 0.0;
                for (DWORD u = i, steps = 0; u != j; ++steps) {
                    // A cheapest route need not pass a node twice, so it has fewer than n steps.
                    // The limit ends the test if the next nodes run in a circle.
                    ASSERT_LT(steps, n);
                    const DWORD v = file.Next(u, j);
                    double link = 0.0;
                    DWORD line = 0;
                    ASSERT_TRUE(doc->FindCheapestLink(u, v, &link, &line));
                    walked += link;
                    u = v;
                }
                // Compared without a tolerance, so the link costs have to add up alike in either
                // order of adding.
                EXPECT_EQ(walked, cost);
            }
    }
}

TEST_F(RouteFileBuild, AGraphWithoutNodesGivesAHeaderAndItsLines)
{
    Open();
    const std::string path = dir.File("empty.GLF");
    ASSERT_EQ(Build(true, path), 0);
    const RouteFileImage file(TempDir::Read(path));
    EXPECT_EQ(file.bytes.size(), 256u);
    // Each table before the lines is empty, so all the offsets fall on the end of the header.
    EXPECT_EQ(DWORD(file.header.dwLineTableOffset), 256u);
    EXPECT_EQ(DWORD(file.header.dwDistanceOffset), 256u);
}

TEST_F(RouteFileBuild, TheFileSizeIsWorkedOutIn64BitsAndMustFitItsOffsets)
{
    // 18918 nodes fit below 4 GiB with room for some links and lines; 18919 do not.
    EXPECT_TRUE(MakeRouteFileLayout(18918, 3000, 2000).Fits());
    // 18918 nodes take 256 + 12n + 12n² = 4,294,915,960 bytes, which leaves 51,336 below 4 GiB.
    // 3000 links of 8 and 2000 lines of 12 need 48,000 and fit; with 3000 lines they need 60,000
    // and do not.
    EXPECT_FALSE(MakeRouteFileLayout(18918, 3000, 3000).Fits());
    EXPECT_FALSE(MakeRouteFileLayout(18919, 0, 0).Fits());
    // Per node there are 4 bytes of id and 8 of list, per pair 8 of distance and 4 of next node.
    // This makes 12 and 12, and the sum is already over 4 GiB without a link.
    EXPECT_EQ(MakeRouteFileLayout(18919, 0, 0).fileSize, 256 + 12ull * 18919 + 12ull * 18919 * 18919);
    // Here 12n² is close to 12 times 2 to the 64th, more than 64 bits hold. A size that wrapped
    // round could look small, so the count has to be refused all the same.
    EXPECT_FALSE(MakeRouteFileLayout(0xFFFFFFFF, 0, 0).Fits());
}

TEST_F(RouteFileBuild, AGraphTooLargeForTheFormatIsRefusedBeforeAnythingIsAllocated)
{
    for (int i = 0; i < 18919; ++i)
        roads.AddNode(i, 0);
    Open();
    const std::string path = dir.File("big.GLF");
    for (bool resumable : {false, true}) {
        // Forgets the message of the first pass, so that each kind of build has to show its own.
        ModalHook::Reset();
        EXPECT_EQ(Build(resumable, path), -6);
        ASSERT_NE(ModalHook::LastShown(), nullptr);
        EXPECT_EQ(ModalHook::LastShown()->text, "Error in writing file " + path);
        EXPECT_FALSE(Exists(path));
        EXPECT_FALSE(Exists(Work(".~mx")));
        // The refusal comes before the progress display is opened, so there is nothing to close
        // either.
        EXPECT_EQ(progress.begun, 0);
    }
}

TEST_F(RouteFileBuild, AGraphTooLargeForTheFileIsRefusedBeforeItsMatrices)
{
    // 18,919 nodes would need 4.3 GB of matrices, beyond what the file's
    // offsets reach; nodes without links are enough to show it.
    doc = std::make_unique<CTopoLayerProcessDoc>();
    const DWORD nodes = 18919;
    CMemBlock::Free(&doc->m_nodeBlock);
    // The size has to be set between Free and Alloc, since Alloc takes no size of its own.
    CMemBlock::SetUsedSize(&doc->m_nodeBlock, nodes * TOPO_RECORD_SIZE);
    CMemBlock::Alloc(&doc->m_nodeBlock);
    // The count in the header must agree with the new block, which holds this many records.
    doc->m_topoHeader.dwNodeCount = nodes;
    doc->LinksChanged();
    const std::string path = dir.File("city.GLF");
    EXPECT_EQ(Build(false, path), -6);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(progress.begun, 0);
}

TEST_F(RouteFileBuild, CancelInMemoryLeavesTheEarlierFileWhole)
{
    AddRandomGraph(6, 8, 9);
    Open();
    const std::string path = dir.File("out.GLF");
    dir.Write("out.GLF", "earlier");
    // With 6 nodes this build asks 6 times in each stage, so 1 and 6 are the ends of the first
    // stage and 7 and 12 those of the second.
    for (int poll : {1, 6, 7, 12}) { // first and last rows of either stage
        progress = ScriptedProgress();
        progress.cancelAtPoll = poll;
        EXPECT_EQ(Build(false, path), -1) << poll;
        // Even at the last poll the old content is untouched, so nothing may reach the output
        // while the build can still be cancelled.
        EXPECT_EQ(TempDir::Read(path), "earlier");
        EXPECT_EQ(progress.ended, 1);
    }
    EXPECT_TRUE(ModalHook::Shown().empty());
}

TEST_F(RouteFileBuild, AFailedWriteLeavesTheEarlierFileWholeAndIsReported)
{
    AddRandomGraph(6, 8, 5);
    Open();
    const std::string path = dir.File("out.GLF");
    dir.Write("out.GLF", "earlier");
    const std::string good = dir.File("good.GLF");
    ASSERT_EQ(Build(false, good), 0);
    // Each round lets one more write through before one fails, so every write of the build fails
    // once in turn. The loop ends when skip passes the last write and the build succeeds.
    for (int skip = 0;; ++skip) {
        ModalHook::Reset();
        SetFileWriteFailures(1, skip);
        const int result = Build(false, path);
        // Switched off before anything is checked, so that a failure left over cannot hit a later
        // write of the test.
        SetFileWriteFailures(0);
        if (result == 0)
            break;
        ASSERT_EQ(result, -6) << skip;
        EXPECT_EQ(TempDir::Read(path), "earlier");
        ASSERT_NE(ModalHook::LastShown(), nullptr);
        EXPECT_EQ(ModalHook::LastShown()->text, "Error in writing file " + path);
    }
    // The round that succeeded replaces the earlier file completely.
    EXPECT_EQ(TempDir::Read(path), TempDir::Read(good));
}

TEST_F(RouteFileBuild, AnOutputThatCannotBeCreatedEndsTheBuildSilently)
{
    AddRandomGraph(4, 4, 1);
    Open();
    for (bool resumable : {false, true}) {
        // The directory does not exist. This has a result of its own, -4, and unlike a failed
        // write it shows no message.
        EXPECT_EQ(Build(resumable, dir.File("missing/out.GLF")), -4);
        EXPECT_TRUE(ModalHook::Shown().empty());
    }
}

// ---- the resumable build --------------------------------------------------------------

namespace {

// 10 nodes: 10 polls in the first stage, 100 in the second; with the clock
// 30 seconds on at each reading, a checkpoint falls on every fourth poll of
// the second stage.
class ResumeAfterCancel : public RouteFileTest, public ::testing::WithParamInterface<int> {
protected:
    // Builds the reference in memory, which the resumed builds are then compared with byte for
    // byte.
    void SetUp() override
    {
        RouteFileTest::SetUp();
        // A chain, whose long routes each need every step, with random streets over it.
        AddRandomGraph(10, 6, 77);
        for (int i = 0; i + 1 < 10; ++i)
            roads.AddStreet(i, i + 1, DIR_FORWARD | DIR_BACKWARD, 1.0 + i % 3);
        Open();
        ASSERT_EQ(Build(false, reference), 0);
        // The reference build used up polls and left status texts, so the test starts with a new
        // progress object.
        progress = ScriptedProgress();
    }
    // These use dir while the object is being built, which works because the base class and its
    // members are constructed first.
    std::string reference = dir.File("reference.GLF");
    std::string path = dir.File("roads.GLF");
};

} // namespace

TEST_P(ResumeAfterCancel, SavingAtCancelAndResumingGivesTheUninterruptedFile)
{
    // The first stage takes 10 polls, so the parameter counts polls of the second stage, 10 to a
    // step: 23 is the third row of the third step, and 60 the last row of the sixth.
    progress.cancelAtPoll = 10 + GetParam();
    ModalHook::QueueMessageBoxAnswer(IDYES); // "save"
    ASSERT_EQ(Build(true, path), -1);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->text, "save");
    EXPECT_EQ(ModalHook::LastShown()->caption, "save hay khong");
    EXPECT_FALSE(ModalHook::LastShown()->hasOwner);
    EXPECT_FALSE(Exists(path));
    for (const char* extension : {".~st", ".~mx", ".~pa"}) {
        struct stat st;
        // lstat looks at the entry itself and not at what a link points to. The files must be open
        // to their owner only.
        ASSERT_EQ(::lstat(Work(extension).c_str(), &st), 0) << extension;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << extension;
    }

    ModalHook::Reset();
    progress = ScriptedProgress();
    ModalHook::QueueMessageBoxAnswer(IDYES); // "Do you want to resume from last result ???"
    ASSERT_EQ(Build(true, path), 0);
    // Exactly one box: the resumed build asks its question and then finishes without another.
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::Shown()[0].text, "Do you want to resume from last result ???");
    EXPECT_EQ(ModalHook::Shown()[0].caption, "Resume ???");
    EXPECT_EQ(TempDir::Read(path), TempDir::Read(reference));
    EXPECT_EQ(progress.statuses.back(), "Creating Map data file...");
    for (const char* extension : {".~st", ".~mx", ".~pa"})
        EXPECT_FALSE(Exists(Work(extension))) << extension;
}

// The first poll of the second stage, one after a checkpoint, rows of
// later steps, the last row of a step and the last poll of all.
INSTANTIATE_TEST_SUITE_P(CancelAt, ResumeAfterCancel, ::testing::Values(1, 5, 23, 47, 60, 100));

TEST_F(RouteFileBuild, CancelWithoutSavingBeforeACheckpointStartsOverOnResume)
{
    AddRandomGraph(8, 14, 78);
    Open();
    const std::string reference = dir.File("reference.GLF"), path = dir.File("roads.GLF");
    ASSERT_EQ(Build(false, reference), 0);
    progress = ScriptedProgress();
    // The second poll of the second stage. The first checkpoint would come at the fourth, so
    // nothing has been saved yet.
    progress.cancelAtPoll = 8 + 2;
    ModalHook::QueueMessageBoxAnswer(IDNO); // "save"
    ASSERT_EQ(Build(true, path), -1);
    // The state file exists but is empty, and that is how the next build can tell that there is no
    // step to go on from.
    EXPECT_EQ(TempDir::Read(Work(".~st")), "");

    progress = ScriptedProgress();
    ModalHook::QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Build(true, path), 0);
    EXPECT_EQ(TempDir::Read(path), TempDir::Read(reference));
    // The answer was to resume, yet the first stage runs again.
    EXPECT_EQ(progress.statuses.front(), "Preparing...");
}

TEST_F(RouteFileBuild, CancelInTheFirstStageDeletesTheWorkFiles)
{
    AddRandomGraph(8, 14, 3);
    Open();
    const std::string path = dir.File("roads.GLF");
    // One of the first 8 polls, where there is no result worth keeping, so the build does not ask
    // whether to save.
    progress.cancelAtPoll = 3;
    ASSERT_EQ(Build(true, path), -1);
    for (const char* extension : {".~st", ".~mx", ".~pa"})
        EXPECT_FALSE(Exists(Work(extension))) << extension;
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(ModalHook::Shown().empty());
}

TEST_F(RouteFileBuild, NoToTheResumeQuestionDeletesTheWorkFilesAndTheEarlierOutputFirst)
{
    AddRandomGraph(8, 14, 4);
    Open();
    const std::string path = dir.File("roads.GLF");
    progress.cancelAtPoll = 8 + 5;
    ModalHook::QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Build(true, path), -1);
    // Written after the cancelled build, to stand for an output that the user already has.
    dir.Write("roads.GLF", "earlier");

    progress = ScriptedProgress();
    progress.cancelAtPoll = 1; // the fresh run stops at its first row
    ModalHook::QueueMessageBoxAnswer(IDNO);
    ASSERT_EQ(Build(true, path), -1);
    // A build stopped at its first row writes no output, so the earlier file can only have been
    // deleted at the start.
    EXPECT_FALSE(Exists(path));
    for (const char* extension : {".~st", ".~mx", ".~pa"})
        EXPECT_FALSE(Exists(Work(extension))) << extension;
}

TEST_F(RouteFileBuild, WorkFilesOfAnotherGraphAreNotResumed)
{
    AddRandomGraph(8, 14, 5);
    Open();
    const std::string path = dir.File("roads.GLF");
    progress.cancelAtPoll = 8 + 9;
    ModalHook::QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Build(true, path), -1);
    // Kept to show below that the refusal leaves the saved work as it was, ready for the graph it
    // belongs to.
    const std::string state = TempDir::Read(Work(".~st")), matrix = TempDir::Read(Work(".~mx"));
    ASSERT_EQ(state.size(), sizeof(ROUTE_RESUME_STATE));

    // The same layer with every street closed: its initial matrices differ.
    for (TOPO_LINK& link : roads.links)
        link.wDirection = 0;
    // The node count stays at 8, so comparing counts would not notice the change; the contents
    // have to be compared.
    ASSERT_TRUE(roads.WriteTopology(dir.File("roads.glt")));
    doc = std::make_unique<CTopoLayerProcessDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(dir.File("roads.glt").c_str()));

    ModalHook::Reset();
    progress = ScriptedProgress();
    ModalHook::QueueMessageBoxAnswer(IDYES);
    // The user said yes, but the build refuses and does not fall back to a fresh start, which
    // would overwrite the other graph's work.
    EXPECT_EQ(Build(true, path), -7);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->text, "Error in opening file " + Work(".~st"));
    EXPECT_EQ(TempDir::Read(Work(".~st")), state);
    EXPECT_EQ(TempDir::Read(Work(".~mx")), matrix);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(progress.ended, progress.begun);
}

TEST_F(RouteFileBuild, WorkFilesThatDoNotHoldTogetherAreNotResumed)
{
    AddRandomGraph(8, 14, 6);
    Open();
    const std::string path = dir.File("roads.GLF");
    progress.cancelAtPoll = 8 + 9;
    ModalHook::QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Build(true, path), -1);
    const std::string state = TempDir::Read(Work(".~st"));
    const std::string matrix = TempDir::Read(Work(".~mx"));

    // One damaged work file: which one, and the bytes to put in it.
    struct Spoil {
        const char* name;
        const char* file;
        std::string bytes;
    };
    ROUTE_RESUME_STATE saved{};
    std::memcpy(&saved, state.data(), sizeof saved);
    // Starts from the saved state each time, so an entry differs from a good file in one field
    // only.
    auto withState = [&](auto change) {
        ROUTE_RESUME_STATE s = saved;
        change(s);
        return std::string(reinterpret_cast<const char*>(&s), sizeof s);
    };
    // There are 8 nodes, so rows run from 0 to 7 and row 8 is the first one outside. The matrix is
    // cut by 8 bytes, a single distance.
    const std::vector<Spoil> spoils = {
        {"a step beyond the graph", ".~st", withState([](ROUTE_RESUME_STATE& s) { s.dwStep = 9; })},
        {"a row beyond the graph", ".~st", withState([](ROUTE_RESUME_STATE& s) { s.dwRow = 8; })},
        {"another node count", ".~st", withState([](ROUTE_RESUME_STATE& s) { s.dwNodeCount = 7; })},
        {"a short distance matrix", ".~mx", matrix.substr(0, matrix.size() - 8)},
    };
    for (const Spoil& spoil : spoils) {
        SCOPED_TRACE(spoil.name);
        dir.Write(std::string("roads") + spoil.file, spoil.bytes);
        ModalHook::Reset();
        ModalHook::QueueMessageBoxAnswer(IDYES);
        EXPECT_EQ(Build(true, path), -7);
        ASSERT_NE(ModalHook::LastShown(), nullptr);
        EXPECT_EQ(ModalHook::LastShown()->text, "Error in opening file " + Work(".~st"));
        // Both files are put back after each pass, with the mode the build gives them, so the next
        // pass is refused for its own damage alone.
        dir.Write("roads.~st", state);
        dir.Write("roads.~mx", matrix);
        ::chmod(Work(".~st").c_str(), 0600);
        ::chmod(Work(".~mx").c_str(), 0600);
    }
}

TEST_F(RouteFileBuild, WorkFilesAreNeverWrittenThroughALinkAndALinkIsNotResumed)
{
    AddRandomGraph(6, 8, 8);
    Open();
    const std::string path = dir.File("roads.GLF");
    const std::string victim = dir.Write("victim", "keep me");
    // The link lies under a work file's name before the first build, which must put a file of its
    // own there and not write into the target.
    ASSERT_EQ(::symlink(victim.c_str(), Work(".~mx").c_str()), 0);
    progress.cancelAtPoll = 6 + 3;
    ModalHook::QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Build(true, path), -1);
    EXPECT_EQ(TempDir::Read(victim), "keep me");
    struct stat st;
    ASSERT_EQ(::lstat(Work(".~mx").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    // Now a saved work file is exchanged for a link, to see what resuming does with it.
    ASSERT_EQ(::unlink(Work(".~pa").c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), Work(".~pa").c_str()), 0);
    ModalHook::Reset();
    ModalHook::QueueMessageBoxAnswer(IDYES);
    EXPECT_EQ(Build(true, path), -7);
    // The build ends with -7 but without the error message that damaged work files bring.
    EXPECT_TRUE(ModalHook::Shown().size() == 1u); // the question only
    EXPECT_EQ(TempDir::Read(victim), "keep me");
}

TEST_F(RouteFileBuild, WorkFilesInUseByAnotherBuildAreLeftToIt)
{
    AddRandomGraph(6, 8, 10);
    Open();
    const std::string path = dir.File("roads.GLF");
    progress.cancelAtPoll = 6 + 3;
    ModalHook::QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(Build(true, path), -1);
    const std::string state = TempDir::Read(Work(".~st"));

    // Stands for the other build: it keeps the state file open until the end of the test.
    PrivateFile held;
    ASSERT_TRUE(held.OpenExisting(Work(".~st").c_str()));
    // Yes would go on from the files and No would delete them; while they are in use, both answers
    // end in -7 and leave them as they are.
    for (int answer : {IDYES, IDNO}) {
        ModalHook::Reset();
        ModalHook::QueueMessageBoxAnswer(answer);
        EXPECT_EQ(Build(true, path), -7);
        EXPECT_EQ(TempDir::Read(Work(".~st")), state);
        EXPECT_TRUE(Exists(Work(".~mx")));
    }
}

TEST_F(RouteFileBuild, AProgressDisplayThatCannotBeShownStartsNothing)
{
    AddRandomGraph(4, 4, 2);
    Open();
    progress.canBegin = FALSE;
    for (bool resumable : {false, true}) {
        // The result is the same as for Cancel, though no question or output comes of it.
        EXPECT_EQ(Build(resumable, dir.File("roads.GLF")), -1);
        EXPECT_FALSE(Exists(dir.File("roads.GLF")));
        // A display that did not begin must not be ended, so the count stays at zero.
        EXPECT_EQ(progress.ended, 0);
    }
}
