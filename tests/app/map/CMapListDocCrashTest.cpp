// A map's save interrupted at every file and database call in turn, by a
// crash (the saving process is killed there) and by a failing call: the map
// opened afterwards by another process is whole, in its old state or in its
// new one, and nothing the save wrote is left behind.
#include "app/map/CTopoMapListDoc.h"

#include "tests/app/MapListFixture.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/faultpoint.h"
#include "platform/base/fileapi.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The map as another process finds it: the bytes of its files and the ids of
// its place rows.
struct MapState {
    std::vector<std::string> files;
    std::vector<long> places;
    bool operator==(const MapState&) const = default;
};

class InterruptedSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalHook::Reset();
        LayerFixture places("places");
        places.AddPoint(10, 20);
        ASSERT_TRUE(places.Save(File("places.GLB")));
        TopologyFixture roads;
        const int a = roads.AddNode(0, 0), b = roads.AddNode(100, 0), c = roads.AddNode(200, 0);
        roads.AddStreet(a, b);
        roads.AddStreet(b, c);
        ASSERT_TRUE(roads.Save(File("roads.glt")));
        CreateAttributeDatabase(File("city.db"),
                                {AttributeTable("Places", {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}})
                                     .Row({4, "nha hat", "Nha Hat", "Q1", nullptr, nullptr}),
                                 AttributeTable("Roads")});
        FixtureMap map = NewFixtureMap("city", File("city.db").c_str());
        map.record.nCurrentLayer = 0;
        map.entries.push_back(NewLayerEntry(File("places.GLB"), "Places"));
        map.entries.push_back(NewLayerEntry(File("roads.glt"), "Roads"));
        m_dir.Write("city.QLM", MapListBytes({map}));
        for (const char* name : kFiles)
            m_original.push_back(TempDir::Read(File(name)));
    }

    std::string File(const char* name) const { return m_dir.File(name); }

    // Puts the map's files back as they were before any save.
    void RestoreOriginal()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            std::filesystem::remove(entry.path());
        for (std::size_t i = 0; i < std::size(kFiles); ++i)
            m_dir.Write(kFiles[i], m_original[i]);
    }

    // In a child process: opens the map, edits it as a user would (a place
    // with its row, a street made one-way), arms the seam and saves. Exits
    // 0 when the save succeeded, 1 when it failed, 2 when an edit failed;
    // with `count`, writes the number of calls the save made into it.
    pid_t SaveInChild(int faultAt, FaultAction action, const std::string& count = "")
    {
        return SaveInChild([=] { ArmFaultPoint(faultAt, action); }, "", count);
    }

    // The same with `arm` run before the save, into `saveAs` when given.
    pid_t SaveInChild(const std::function<void()>& arm, const std::string& saveAs, const std::string& count = "")
    {
        const pid_t child = fork();
        if (child != 0)
            return child;
        int code = 2;
        auto* doc = new CTopoMapListDoc; // the process ends with it
        if (doc->OpenMap(File("city.QLM").c_str(), 0) && EditAsAUser(*doc)) {
            arm();
            code = doc->OnSaveDocument(saveAs.empty() ? nullptr : saveAs.c_str()) ? 0 : 1;
            DisarmFaultPoint();
            WatchFolderOperations({});
            if (!count.empty())
                m_dir.Write(count, std::to_string(FaultPointsPassed()));
        }
        _exit(code);
    }

    // A save ended by a crash after its commit, as it puts its first file in
    // place.
    pid_t SaveKilledAfterItsCommit(const std::string& saveAs = "")
    {
        return SaveInChild(
            [] {
                WatchFolderOperations([](FolderOperation operation, const std::string&) {
                    if (operation == FolderOperation::Rename)
                        std::raise(SIGKILL);
                });
            },
            saveAs);
    }

    // The calls a whole save makes, and the map after it.
    int SaveCalls(MapState& after)
    {
        EXPECT_EQ(Wait(SaveInChild(0, FaultAction::Fail, "calls")), 0);
        const int calls = std::stoi(TempDir::Read(File("calls")));
        std::filesystem::remove(File("calls"));
        after = OpenAndRead();
        return calls;
    }

    static bool EditAsAUser(CTopoMapListDoc& doc)
    {
        GRAPHIC_OBJECT point;
        std::memset(&point, 0, sizeof point);
        point.record.wType = TYPE_POINT;
        point.record.x1 = 50;
        point.record.y1 = 60;
        if (doc.AddObject(&point, FALSE) != 1)
            return false;
        if (!doc.AddAttributeRecord(point.record.dwId, "Cho Hom", "Q2", "", ""))
            return false;
        doc.SetCurrentLayer(1);
        double cost = 0;
        DWORD line = 0;
        if (!doc.FindCheapestLink(1, 2, &cost, &line))
            return false;
        doc.SetLineDirection(1, 2, line, 1, 0);
        doc.GetTopologyLayer(1)->SetModifiedFlag();
        doc.SetModifiedFlag();
        return true;
    }

    static int Wait(pid_t child)
    {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    // Opens the map here, as the next program would, and reads it.
    MapState OpenAndRead(const char* mapList = "city.QLM")
    {
        MapState state;
        {
            auto* doc = new CMapListDoc;
            EXPECT_TRUE(doc->OpenMap(File(mapList).c_str(), 0)) << mapList;
            try {
                CDaoDatabase db(&doc->GetWorkspace());
                db.Open(File("city.db").c_str());
                CDaoRecordset rs(&db);
                rs.Open(dbOpenDynaset, "SELECT * FROM [Places] ORDER BY [VemOra_GraphicID]");
                for (; !rs.IsEOF(); rs.MoveNext())
                    state.places.push_back(rs.GetFieldValue(0).lVal);
            } catch (...) {
                ADD_FAILURE() << "the rows cannot be read";
            }
            doc->OnCloseDocument();
        }
        for (const char* name : kFiles)
            if (std::string(name) != "city.db")
                state.files.push_back(TempDir::Read(File(name)));
        return state;
    }

    // What lies in the folder besides the map's own files. The database
    // engine's rollback journal is its own: a crash before the engine began
    // its commit leaves it unused, and the engine takes it over on its next
    // write.
    std::vector<std::string> LeftBehind(const std::set<std::string>& others = {}) const
    {
        std::set<std::string> own(std::begin(kFiles), std::end(kFiles));
        own.insert(others.begin(), others.end());
        own.insert("city.db-journal");
        std::vector<std::string> stray;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            if (!own.count(entry.path().filename().string()))
                stray.push_back(entry.path().filename().string());
        return stray;
    }

    static constexpr const char* kFiles[] = {"city.QLM", "places.GLB", "roads.glt", "roads.glb", "city.db"};
    TempDir m_dir;
    std::vector<std::string> m_original;
};

TEST_F(InterruptedSave, TheMapOpensWholeInItsOldOrItsNewState)
{
    const MapState before = OpenAndRead();
    ASSERT_EQ(Wait(SaveInChild(0, FaultAction::Fail, "calls")), 0);
    const int calls = std::stoi(TempDir::Read(File("calls")));
    std::filesystem::remove(File("calls"));
    const MapState after = OpenAndRead();
    ASSERT_NE(after, before);
    ASSERT_EQ(after.places.size(), before.places.size() + 1);
    ASSERT_GT(calls, 10);

    for (FaultAction action : {FaultAction::Kill, FaultAction::Fail}) {
        for (int at = 1; at <= calls; ++at) {
            const char* how = action == FaultAction::Kill ? "killed at call " : "failed at call ";
            RestoreOriginal();
            const int result = Wait(SaveInChild(at, action));
            EXPECT_TRUE(action == FaultAction::Kill ? result == -SIGKILL : result == 0 || result == 1)
                << how << at << ": " << result;
            const MapState found = OpenAndRead();
            EXPECT_TRUE(found == before || found == after) << how << at;
            if (action == FaultAction::Fail && result == 1) {
                EXPECT_TRUE(found == before) << "a save reported as failed changed the map: " << how << at;
            }
            EXPECT_EQ(LeftBehind(), std::vector<std::string>()) << how << at;
        }
    }
}

// Two map lists in one folder: a copy of the map, sharing its layers, and a
// map of layers of its own. The save of the first is ended by a crash after
// its commit; opening the other map first neither deletes the new files the
// journal names nor leaves the save half done, and the first map then opens
// whole in its new state.
TEST_F(InterruptedSave, AnotherMapListOfTheFolderLeavesTheSaveWhole)
{
    MapState after;
    SaveCalls(after);
    LayerFixture own("own");
    own.AddPoint(1, 1);
    for (const bool sharesLayers : {true, false}) {
        RestoreOriginal();
        ASSERT_TRUE(own.Save(File("own.GLB")));
        FixtureMap other = NewFixtureMap("other", File("city.db").c_str());
        other.entries.push_back(NewLayerEntry(File("own.GLB")));
        m_dir.Write("other.QLM", sharesLayers ? TempDir::Read(File("city.QLM")) : MapListBytes({other}));
        ASSERT_EQ(Wait(SaveKilledAfterItsCommit()), -SIGKILL);

        OpenAndRead("other.QLM");
        EXPECT_TRUE(OpenAndRead() == after) << sharesLayers;
        EXPECT_EQ(LeftBehind({"other.QLM", "own.GLB"}), std::vector<std::string>()) << sharesLayers;
    }
}

// A copy of the map list, open here with the same layers, is saved after a
// save of the map list was ended by a crash after its commit: the save here
// finishes that one first, so no journal is left to put older layers over
// the ones saved here at the next open.
TEST_F(InterruptedSave, ASaveFinishesTheInterruptedSaveOfAnotherMapListFirst)
{
    m_dir.Write("other.QLM", TempDir::Read(File("city.QLM")));
    auto* doc = new CTopoMapListDoc;
    ASSERT_TRUE(doc->OpenMap(File("other.QLM").c_str(), 0));
    ASSERT_EQ(Wait(SaveKilledAfterItsCommit()), -SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(File("city.QLM-journal")));

    ASSERT_TRUE(EditAsAUser(*doc));
    EXPECT_TRUE(doc->OnSaveDocument(nullptr)); // over the layers the other save changed
    EXPECT_FALSE(std::filesystem::exists(File("city.QLM-journal")));
    const std::string saved = TempDir::Read(File("places.GLB"));
    doc->OnCloseDocument();
    OpenAndRead("city.QLM");
    EXPECT_EQ(TempDir::Read(File("places.GLB")), saved);
    EXPECT_EQ(LeftBehind({"other.QLM"}), std::vector<std::string>());
}

// A Save As into the same folder ended by a crash after its commit has
// replaced some of the layers that both map lists share: opening either map
// list finishes it.
TEST_F(InterruptedSave, ASaveAsEndedMidWayIsFinishedByEitherMapList)
{
    MapState after;
    SaveCalls(after);
    for (const char* first : {"city.QLM", "copy.QLM"}) {
        RestoreOriginal();
        ASSERT_EQ(Wait(SaveKilledAfterItsCommit(File("copy.QLM"))), -SIGKILL);
        const MapState found = OpenAndRead(first);
        EXPECT_TRUE(std::equal(found.files.begin() + 1, found.files.end(), after.files.begin() + 1)) << first;
        EXPECT_EQ(found.places, after.places) << first;
        EXPECT_TRUE(std::filesystem::exists(File("copy.QLM"))) << first;
        // The ended program's locks are the next opener's to take over.
        EXPECT_EQ(LeftBehind({"copy.QLM", "city.QLM-lock", "copy.QLM-lock"}), std::vector<std::string>()) << first;
    }
}

// Another program removes what the save wrote (its clean-up, or a recovery
// that took the save for a crashed one) at each call of the save in turn:
// the save either ends whole or says it failed and keeps the map modified,
// and then saving again saves it whole.
TEST_F(InterruptedSave, ASaveWhoseFilesVanishIsNeverReportedAsSaved)
{
    MapState after;
    const int calls = SaveCalls(after);
    for (const bool journalToo : {false, true}) {
        for (int at = 1; at <= calls; ++at) {
            RestoreOriginal();
            const pid_t child = fork();
            if (child == 0) {
                auto* doc = new CTopoMapListDoc;
                if (!doc->OpenMap(File("city.QLM").c_str(), 0) || !EditAsAUser(*doc))
                    _exit(2);
                ArmFaultPoint(at, [&] {
                    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path())) {
                        const std::string name = entry.path().filename().string();
                        if (name.rfind(".tovrin-", 0) == 0 || (journalToo && name == "city.QLM-journal"))
                            std::filesystem::remove(entry.path());
                    }
                });
                if (doc->OnSaveDocument(nullptr))
                    _exit(0);
                DisarmFaultPoint();
                if (!doc->IsModified())
                    _exit(3);
                _exit(doc->OnSaveDocument(nullptr) ? 1 : 4);
            }
            const int result = Wait(child);
            EXPECT_TRUE(result == 0 || result == 1) << "removed at call " << at << ": " << result;
            const MapState found = OpenAndRead();
            EXPECT_TRUE(found == after)
                << "removed at call " << at << (journalToo ? " with the journal" : "");
            EXPECT_EQ(LeftBehind(), std::vector<std::string>()) << "removed at call " << at;
        }
    }
}

// A power loss keeps or loses each folder operation until its folder is
// synced: the database's commit (its engine removes its own journal in the
// database's folder) must be durable before the first file is put in place,
// wherever the database lies.
TEST_F(InterruptedSave, TheCommitIsDurableBeforeAnyFileIsReplaced)
{
    for (const bool elsewhere : {false, true}) {
        RestoreOriginal();
        TempDir other;
        std::string database = File("city.db");
        if (elsewhere) {
            database = other.File("city.db");
            std::filesystem::rename(File("city.db"), database);
            std::string list = TempDir::Read(File("city.QLM"));
            MAP_RECORD record = RecordOf(list, 0);
            std::memset(record.szDatabase, 0, sizeof record.szDatabase);
            std::memcpy(record.szDatabase, database.data(), database.size());
            std::memcpy(&list[MAP_LIST_HEADER_SIZE], &record, sizeof record);
            m_dir.Write("city.QLM", list);
        }
        const auto number = [&] { return ReadStoredRows(database, "PRAGMA user_version"); };
        struct Event {
            FolderOperation operation;
            std::string path;
            bool committed;
        };
        std::vector<Event> events;
        auto* doc = new CTopoMapListDoc;
        ASSERT_TRUE(doc->OpenMap(File("city.QLM").c_str(), 0));
        ASSERT_TRUE(EditAsAUser(*doc));
        const auto before = number();
        WatchFolderOperations([&](FolderOperation operation, const std::string& path) {
            events.push_back({operation, path, number() != before});
        });
        EXPECT_TRUE(doc->OnSaveDocument(nullptr)) << elsewhere;
        WatchFolderOperations({});
        doc->OnCloseDocument();

        const auto rename = std::find_if(events.begin(), events.end(),
                                         [](const Event& e) { return e.operation == FolderOperation::Rename; });
        ASSERT_NE(rename, events.end()) << elsewhere;
        const std::filesystem::path folder = std::filesystem::path(database).parent_path();
        EXPECT_TRUE(std::any_of(events.begin(), rename, [&](const Event& e) {
            return e.operation == FolderOperation::Sync && e.committed &&
                   std::filesystem::equivalent(std::filesystem::path(e.path), folder);
        })) << (elsewhere ? "the database in another folder" : "the database beside the map");
        if (elsewhere)
            std::filesystem::rename(database, File("city.db"));
    }
}

// On a file system without hard links (vfat and exFAT sticks, some network
// shares) the save works all the same.
TEST_F(InterruptedSave, ASaveWorksWithoutHardLinks)
{
    MapState after;
    SaveCalls(after);
    for (const int error : {EPERM, EOPNOTSUPP}) {
        RestoreOriginal();
        EXPECT_EQ(Wait(SaveInChild([=] { SimulateNoHardLinks(error); }, "")), 0) << error;
        EXPECT_TRUE(OpenAndRead() == after) << error;
        EXPECT_EQ(LeftBehind(), std::vector<std::string>()) << error;
    }
}

// Whoever may open the map may finish its interrupted save: the journal
// takes the map list's permissions.
TEST_F(InterruptedSave, TheJournalHasTheMapListsPermissions)
{
    for (const auto mode : {std::filesystem::perms(0664), std::filesystem::perms(0640)}) {
        RestoreOriginal();
        std::filesystem::permissions(File("city.QLM"), mode);
        auto* doc = new CTopoMapListDoc;
        ASSERT_TRUE(doc->OpenMap(File("city.QLM").c_str(), 0));
        ASSERT_TRUE(EditAsAUser(*doc));
        std::filesystem::perms journal = std::filesystem::perms::unknown;
        WatchFolderOperations([&](FolderOperation operation, const std::string&) {
            if (operation == FolderOperation::Rename && journal == std::filesystem::perms::unknown)
                journal = std::filesystem::status(File("city.QLM-journal")).permissions();
        });
        EXPECT_TRUE(doc->OnSaveDocument(nullptr));
        WatchFolderOperations({});
        doc->OnCloseDocument();
        EXPECT_EQ(journal, mode);
    }
}

// Each failure of a save is told once, naming the file and the cause as
// the system gave it.
TEST_F(InterruptedSave, EachFailureIsToldOnceWithItsFileAndCause)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& journal)> spoil;
        const char* file;
        const char* said;
    };
    const std::vector<Case> cases{
        {"a full disk while the road graph is written", [](const std::string&) { SetFileWriteFailures(1000); },
         "roads.glt", "Disk full"},
        {"a folder in the journal's place",
         [](const std::string& journal) { std::filesystem::create_directory(journal); },
         "city.QLM-journal", "The map is not saved"},
    };
    for (const Case& c : cases) {
        RestoreOriginal();
        auto* doc = new CTopoMapListDoc;
        ASSERT_TRUE(doc->OpenMap(File("city.QLM").c_str(), 0));
        // Only the road graph changes.
        double cost = 0;
        DWORD line = 0;
        ASSERT_TRUE(doc->GetTopologyLayer(1)->FindCheapestLink(1, 2, &cost, &line));
        doc->GetTopologyLayer(1)->SetLineDirection(1, 2, line, 1, 0);
        doc->GetTopologyLayer(1)->SetModifiedFlag();
        doc->SetModifiedFlag();
        c.spoil(File("city.QLM-journal"));
        ModalHook::Reset();
        EXPECT_FALSE(doc->OnSaveDocument(nullptr)) << c.name;
        SetFileWriteFailures(0);
        ASSERT_EQ(ModalHook::Shown().size(), 1u) << c.name;
        const std::string said = ModalHook::Shown()[0].text;
        EXPECT_NE(said.find(File(c.file)), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
        EXPECT_TRUE(doc->IsModified()) << c.name;
        std::filesystem::remove_all(File("city.QLM-journal"));
        doc->OnCloseDocument();
    }
}

// A save ended after its commit whose layer cannot be put in place when the
// map is opened again (a folder took the layer's name): the open is refused,
// saying that the save is still pending and what keeps it.
TEST_F(InterruptedSave, AReopenRefusedWhileItsSaveIsPendingSaysSo)
{
    ASSERT_EQ(Wait(SaveKilledAfterItsCommit()), -SIGKILL);
    std::filesystem::remove(File("places.GLB"));
    std::filesystem::create_directories(File("places.GLB") + "/in the way");
    ModalHook::Reset();
    auto* doc = new CMapListDoc;
    EXPECT_FALSE(doc->OpenMap(File("city.QLM").c_str(), 0));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    const std::string said = ModalHook::Shown()[0].text;
    EXPECT_NE(said.find(File("places.GLB")), std::string::npos) << said;
    EXPECT_NE(said.find("still pending"), std::string::npos) << said;
    EXPECT_NE(said.find("not opened"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(File("city.QLM-journal")));
    doc->OnCloseDocument();
    std::filesystem::remove_all(File("places.GLB"));
}

} // namespace
