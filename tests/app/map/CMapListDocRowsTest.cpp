// Attribute rows of points and the transaction of each open map, on real
// database files.
#include "app/map/CMapListDoc.h"

#include "tests/app/MapListFixture.h"

#include "app/outbar/MapFavorites.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/ModalHook.h"
#include "platform/base/faultpoint.h"
#include "platform/base/msgbox.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoWorkspace.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/LimitedChild.h"
#include "tests/support/OutsideWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/UnwritableFile.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

class RecordingFavorites : public MapFavorites {
public:
    void RemoveFavoritesWithText(const CString& itemText) override { removed.push_back(itemText.str()); }
    std::vector<std::string> removed;
};

class AttributeRows : public ::testing::Test {
protected:
    void SetUp() override { ModalHook::Reset(); }

    // A map of one point layer whose entry names `table`, in a folder of its
    // own, with its database holding `tables`.
    std::string MakeMap(const std::string& name, const char* table, const std::vector<FixtureTable>& tables,
                        const std::string& database = "")
    {
        const std::string folder = m_dir.Path() + "/" + name;
        const std::string db = database.empty() ? folder + "/" + name + ".db" : database;
        m_dir.Write(name + "/.keep", "");
        EXPECT_TRUE(WriteLayerFile(folder + "/points.GLB", {{1, 1}}, {}, {}, {}));
        if (database.empty())
            CreateAttributeDatabase(db, tables);
        FixtureMap map = NewFixtureMap(name.c_str(), db.c_str());
        map.record.nCurrentLayer = 0;
        map.entries.push_back(NewLayerEntry(folder + "/points.GLB", table));
        return m_dir.Write(name + "/" + name + ".QLM", MapListBytes({map}));
    }

    static FixtureTable Banks(const char* name = "Banks")
    {
        return AttributeTable(name, {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}})
            .Row({4, "acb", "ACB", "Q1", "acb.bmp", "acb.avi"});
    }

    static CMapListDoc* Open(const std::string& path)
    {
        auto* doc = new CMapListDoc;
        EXPECT_TRUE(doc->OpenMap(path.c_str(), 0));
        return doc;
    }

    // An edit, so the map has unsaved changes.
    static void Edit(CMapListDoc& doc)
    {
        GRAPHIC_OBJECT point;
        std::memset(&point, 0, sizeof point);
        point.record.wType = TYPE_POINT;
        ASSERT_EQ(doc.AddObject(&point, FALSE), 1);
    }

    // The ids as another program sees the file: only what is committed.
    static Rows Committed(const CMapListDoc& doc, const char* table = "Banks")
    {
        return ReadStoredRows(doc.GetAttributeDatabasePath().str(),
                              std::string("SELECT \"VemOra_GraphicID\" FROM \"") + table + "\" ORDER BY 1");
    }

    // The ids a long-lived database object of the default workspace sees,
    // as the search bar's does.
    static std::vector<std::string> Seen(CDaoDatabase& db, const char* table = "[Banks]")
    {
        CDaoRecordset rs(&db);
        rs.Open(dbOpenDynaset, (std::string("SELECT * FROM ") + table + " ORDER BY [VemOra_GraphicID]").c_str());
        std::vector<std::string> ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids.push_back(std::to_string(rs.GetFieldValue(0).lVal));
        return ids;
    }

    TempDir m_dir;
};

TEST_F(AttributeRows, ANewRowHoldsTheFoldedKeyAndTheTypedName)
{
    CMapListDoc* doc = Open(MakeMap("hanoi", "Banks", {Banks()}));
    ASSERT_TRUE(doc->AddAttributeRecord(8, "A", "B", "C", "D"));
    ASSERT_TRUE(doc->AddAttributeRecord(12, "\xD1\xF6\xF4\xF8ng L\xF4\xEFi", "Q3", "p.bmp", "m.avi"));

    CDaoDatabase db;
    db.Open(doc->GetAttributeDatabasePath());
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Banks] WHERE [VemOra_GraphicID] >= 8 ORDER BY [VemOra_GraphicID]");
    std::vector<std::vector<std::string>> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        rows.emplace_back();
        for (int i = 0; i < rs.GetFieldCount(); ++i) {
            const COleVariant v = rs.GetFieldValue(i);
            rows.back().push_back(v.vt == VT_BSTR ? std::string(v.bstrVal) : std::to_string(v.lVal));
        }
    }
    const Rows expected = {{"8", "A", "A", "B", "C", "D"},
                           {"12", "Duong Loi", "\xD1\xF6\xF4\xF8ng L\xF4\xEFi", "Q3", "p.bmp", "m.avi"}};
    EXPECT_EQ(rows, expected);
    doc->OnCloseDocument();
}

TEST_F(AttributeRows, RowsLiveInTheMapsTransaction)
{
    CMapListDoc* doc = Open(MakeMap("hanoi", "Banks", {Banks()}));
    CDaoDatabase searchBar;
    searchBar.Open(doc->GetAttributeDatabasePath());
    Edit(*doc);
    ASSERT_TRUE(doc->AddAttributeRecord(8, "Vietcombank", "Q1", "", ""));
    ASSERT_TRUE(doc->DeleteAttributeRecord(4));
    // Another database object sees the changes at once; the file does not
    // hold them yet.
    EXPECT_EQ(Seen(searchBar), std::vector<std::string>({"8"}));
    EXPECT_EQ(Committed(*doc), Rows({{"4"}}));

    ASSERT_TRUE(doc->OnSaveDocument(nullptr));
    EXPECT_EQ(Committed(*doc), Rows({{"8"}}));

    // After the save a new transaction runs: closing with unsaved changes
    // undoes only what came after it.
    Edit(*doc);
    ASSERT_TRUE(doc->AddAttributeRecord(16, "Techcombank", "Q2", "", ""));
    EXPECT_EQ(Seen(searchBar), std::vector<std::string>({"8", "16"}));
    doc->OnCloseDocument();
    EXPECT_EQ(Seen(searchBar), std::vector<std::string>({"8"}));
}

// Rows that the engine cannot commit (here another program keeps the file
// locked) are not reported as saved, and no file of the map is replaced; they
// wait for the next save.
TEST_F(AttributeRows, ACommitThatFailsFailsTheSave)
{
    CMapListDoc* doc = Open(MakeMap("hanoi", "Banks", {Banks()}));
    Edit(*doc);
    ASSERT_TRUE(doc->AddAttributeRecord(8, "x", "", "", ""));
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(doc->GetAttributeDatabasePath(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM \"Banks\";", nullptr, nullptr, nullptr), SQLITE_OK);

    const std::string layer = TempDir::Read(m_dir.Path() + "/hanoi/points.GLB");
    ModalHook::Reset();
    EXPECT_FALSE(doc->OnSaveDocument(nullptr));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->IsSavedSinceOpen());
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("hanoi.db"), std::string::npos);
    EXPECT_EQ(TempDir::Read(m_dir.Path() + "/hanoi/points.GLB"), layer);
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path() + "/hanoi"))
        EXPECT_EQ(entry.path().filename().string().rfind(".tovrin-", 0), std::string::npos) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() + "/hanoi/hanoi.QLM-journal"));

    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    ASSERT_TRUE(doc->AddAttributeRecord(12, "y", "", "", ""));
    EXPECT_TRUE(doc->OnSaveDocument(nullptr));
    EXPECT_EQ(Committed(*doc), Rows({{"4"}, {"8"}, {"12"}}));
    doc->OnCloseDocument();
}

// The engine undoes the rows when their commit fails (as on a full disk):
// the save says so and that nothing was lost, and the next save, once the
// commit can be made, commits the rows together with the layers.
TEST_F(AttributeRows, RowsUndoneByAFailedCommitAreCommittedByTheNextSave)
{
    for (int at = 1; at < 200; ++at) {
        const std::string name = "m" + std::to_string(at);
        CMapListDoc* doc = Open(MakeMap(name, "Banks", {Banks()}));
        Edit(*doc);
        ASSERT_TRUE(doc->AddAttributeRecord(8, "Vietcombank", "Q1", "", ""));
        ASSERT_TRUE(doc->DeleteAttributeRecord(4));
        ModalHook::Reset();
        ArmFaultPoint(at, FaultAction::Fail);
        const BOOL saved = doc->OnSaveDocument(nullptr);
        DisarmFaultPoint();
        const auto shown = ModalHook::Shown();
        if (saved || shown.size() != 1 || shown[0].text.find("could not be saved") == std::string::npos) {
            doc->OnCloseDocument();
            continue;
        }
        EXPECT_NE(shown[0].text.find("Nothing was lost"), std::string::npos) << shown[0].text;
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(Committed(*doc), Rows({{"4"}}));

        ModalHook::Reset();
        EXPECT_TRUE(doc->OnSaveDocument(nullptr));
        EXPECT_TRUE(ModalHook::Shown().empty());
        EXPECT_EQ(Committed(*doc), Rows({{"8"}}));
        CEditLayerDoc layer;
        ASSERT_TRUE(layer.OnOpenDocument(m_dir.File(name + "/points.GLB").c_str()));
        EXPECT_EQ(layer.GetPointCount(), 2);
        doc->OnCloseDocument();
        return;
    }
    FAIL() << "no call of the save is its commit";
}

// A full disk on a small file system of its own (mounted where the machine
// lets the tests mount one): the layers fit, the database's commit does not.
// The save says so, naming the database as this machine names it, and keeps
// every change; once space is freed the next save commits the rows with the
// layers.
TEST_F(AttributeRows, AFullDiskAtTheCommitLosesNothing)
{
    const std::string disk = m_dir.Path() + "/disk";
    std::filesystem::create_directory(disk);
    if (::mount("tovrin-test", disk.c_str(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "no file system of its own can be mounted here";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    struct Session {
        const char* name;
        std::function<void(CMapListDoc&)> edit;
        std::size_t rowsSaved;
    };
    const Session sessions[] = {
        {"rows added",
         [](CMapListDoc& doc) {
             for (DWORD id = 8; id < 408; id += 4)
                 ASSERT_TRUE(doc.AddAttributeRecord(id, CString(std::string(200, 'x').c_str()), "Q1", "", ""));
         },
         101},
        {"a row deleted", [](CMapListDoc& doc) { ASSERT_TRUE(doc.DeleteAttributeRecord(4)); }, 0},
    };
    int made = 0;
    for (const Session& session : sessions) {
        bool found = false;
        for (int at = 1; at < 200 && !found; ++at) {
            for (const auto& entry : std::filesystem::directory_iterator(disk))
                std::filesystem::remove_all(entry.path());
            const std::string filler = disk + "/filler";
            const std::string name = "disk/m" + std::to_string(++made);
            std::filesystem::create_directory(m_dir.File(name));
            ASSERT_TRUE(WriteLayerFile(m_dir.File(name + "/points.GLB"), {{1, 1}}, {}, {}, {}));
            CreateAttributeDatabase(m_dir.File(name + "/city.db"), {Banks()});
            // Found beside the map list, as the delivered maps' databases are.
            FixtureMap map = NewFixtureMap("city", "C:\\Gone\\city.db");
            map.record.nCurrentLayer = 0;
            map.entries.push_back(NewLayerEntry(m_dir.File(name + "/points.GLB"), "Banks"));
            CMapListDoc* doc = Open(m_dir.Write(name + "/city.QLM", MapListBytes({map})));
            Edit(*doc);
            session.edit(*doc);
            ModalHook::Reset();
            ArmFaultPoint(at, [&] {
                // Everything that is left, as another program's download takes it.
                FILE* f = std::fopen(filler.c_str(), "wb");
                const std::string block(4096, 'f');
                while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
                }
                if (f)
                    std::fclose(f);
            });
            const BOOL saved = doc->OnSaveDocument(nullptr);
            DisarmFaultPoint();
            const auto shown = ModalHook::Shown();
            std::filesystem::remove(filler);
            // A fill that came before the commit is told as the full disk of
            // the file being written.
            if (saved || shown.size() != 1 || shown[0].text.find("Disk full") != std::string::npos) {
                doc->OnCloseDocument();
                continue;
            }
            found = true;
            const std::string& said = shown[0].text;
            EXPECT_NE(said.find(m_dir.File(name + "/city.db")), std::string::npos) << session.name << ": " << said;
            EXPECT_EQ(said.find('\\'), std::string::npos) << session.name << ": " << said;
            EXPECT_NE(said.find("Nothing was lost"), std::string::npos) << session.name << ": " << said;
            EXPECT_TRUE(doc->IsModified()) << session.name;
            ModalHook::Reset();
            EXPECT_TRUE(doc->OnSaveDocument(nullptr)) << session.name;
            EXPECT_TRUE(ModalHook::Shown().empty()) << session.name;
            EXPECT_EQ(ReadStoredRows(m_dir.File(name + "/city.db"), "SELECT 1 FROM \"Banks\"").size(), session.rowsSaved)
                << session.name;
            CEditLayerDoc layer;
            ASSERT_TRUE(layer.OnOpenDocument(m_dir.File(name + "/points.GLB").c_str()));
            EXPECT_EQ(layer.GetPointCount(), 2) << session.name;
            doc->OnCloseDocument();
        }
        EXPECT_TRUE(found) << session.name << ": the disk never filled at the database's commit";
    }
}

TEST_F(AttributeRows, ClosingEndsTheTransactionEitherWay)
{
    const std::string path = MakeMap("hanoi", "Banks", {Banks()});
    const std::string database = m_dir.File("hanoi/hanoi.db");
    const Rows one = ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1");

    // Modified and never saved: rolled back.
    CMapListDoc* doc = Open(path);
    Edit(*doc);
    ASSERT_TRUE(doc->AddAttributeRecord(8, "x", "", "", ""));
    doc->OnCloseDocument();
    EXPECT_EQ(ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"), one);

    // Unmodified (nothing to save): committed, not left open.
    doc = Open(path);
    ASSERT_TRUE(doc->AddAttributeRecord(8, "x", "", "", ""));
    EXPECT_FALSE(doc->IsModified());
    doc->OnCloseDocument();
    EXPECT_EQ(ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"), Rows({{"4"}, {"8"}}));

    // Saved, then modified again: what was saved stays.
    doc = Open(path);
    Edit(*doc);
    ASSERT_TRUE(doc->DeleteAttributeRecord(8));
    ASSERT_TRUE(doc->OnSaveDocument(nullptr));
    Edit(*doc);
    ASSERT_TRUE(doc->DeleteAttributeRecord(4));
    doc->OnCloseDocument();
    EXPECT_EQ(ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"), one);

    // A map destroyed without closing settles the same way.
    doc = Open(path);
    Edit(*doc);
    ASSERT_TRUE(doc->DeleteAttributeRecord(4));
    delete doc;
    EXPECT_EQ(ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"), one);
}

// Maps opened one after the other nest no transactions into each other: each
// map's save and close acts on its own rows only.
TEST_F(AttributeRows, OneMapsTransactionNeverTakesAnothersRows)
{
    for (bool firstSaves : {false, true}) {
        CMapListDoc* first = Open(MakeMap(firstSaves ? "a1" : "a2", "Banks", {Banks()}));
        CMapListDoc* second = Open(MakeMap(firstSaves ? "b1" : "b2", "Banks", {Banks()}));
        Edit(*first);
        Edit(*second);
        ASSERT_TRUE(first->AddAttributeRecord(100, "first", "", "", ""));
        ASSERT_TRUE(second->AddAttributeRecord(200, "second", "", "", ""));
        CMapListDoc* saver = firstSaves ? first : second;
        CMapListDoc* closer = firstSaves ? second : first;

        ASSERT_TRUE(saver->OnSaveDocument(nullptr));
        const Rows saved = Committed(*saver);
        EXPECT_EQ(saved, Rows({{"4"}, {firstSaves ? "100" : "200"}})) << firstSaves;
        closer->OnCloseDocument();
        EXPECT_EQ(Committed(*saver), saved) << firstSaves;
        // The saver's next changes are still its own to keep or undo.
        Edit(*saver);
        ASSERT_TRUE(saver->AddAttributeRecord(300, "later", "", "", ""));
        saver->OnCloseDocument();
    }
    // Every file holds exactly what its own map saved.
    EXPECT_EQ(ReadStoredRows(m_dir.File("a1/a1.db"), "SELECT \"VemOra_GraphicID\" FROM \"Banks\""),
              Rows({{"4"}, {"100"}}));
    EXPECT_EQ(ReadStoredRows(m_dir.File("b1/b1.db"), "SELECT \"VemOra_GraphicID\" FROM \"Banks\""), Rows({{"4"}}));
    EXPECT_EQ(ReadStoredRows(m_dir.File("a2/a2.db"), "SELECT \"VemOra_GraphicID\" FROM \"Banks\""), Rows({{"4"}}));
    EXPECT_EQ(ReadStoredRows(m_dir.File("b2/b2.db"), "SELECT \"VemOra_GraphicID\" FROM \"Banks\""),
              Rows({{"4"}, {"200"}}));
}

// Two open maps on one database file would share its transaction levels; a
// map waits with its rows until the other has saved or closed its own.
TEST_F(AttributeRows, TwoMapsOnOneFileTakeTurns)
{
    CreateAttributeDatabase(m_dir.File("shared.db"), {Banks()});
    CMapListDoc* a = Open(MakeMap("a", "Banks", {}, m_dir.File("shared.db")));
    CMapListDoc* b = Open(MakeMap("b", "Banks", {}, m_dir.File("shared.db")));
    Edit(*a);
    Edit(*b);
    ASSERT_TRUE(a->AddAttributeRecord(100, "a", "", "", ""));
    EXPECT_FALSE(b->AddAttributeRecord(200, "b", "", "", ""));
    EXPECT_FALSE(b->DeleteAttributeRecord(4));
    ASSERT_TRUE(a->AddAttributeRecord(101, "a", "", "", ""));
    ASSERT_TRUE(a->OnSaveDocument(nullptr));
    ASSERT_TRUE(b->AddAttributeRecord(200, "b", "", "", ""));
    EXPECT_FALSE(a->AddAttributeRecord(102, "a", "", "", ""));
    // b closes with unsaved changes: its row goes, a's saved rows stay.
    b->OnCloseDocument();
    EXPECT_EQ(ReadStoredRows(m_dir.File("shared.db"), "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"),
              Rows({{"4"}, {"100"}, {"101"}}));
    ASSERT_TRUE(a->AddAttributeRecord(102, "a", "", "", ""));
    Edit(*a);
    a->OnCloseDocument();
    EXPECT_EQ(ReadStoredRows(m_dir.File("shared.db"), "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"),
              Rows({{"4"}, {"100"}, {"101"}}));
}

TEST_F(AttributeRows, DeletingARowTakesItsFavouritesAlong)
{
    CMapListDoc* doc = Open(MakeMap("hanoi", "Banks", {Banks()}));
    RecordingFavorites favorites;
    doc->SetFavorites(&favorites);
    EXPECT_FALSE(doc->DeleteAttributeRecord(99));
    EXPECT_TRUE(favorites.removed.empty());
    ASSERT_TRUE(doc->DeleteAttributeRecord(4));
    EXPECT_EQ(favorites.removed, std::vector<std::string>({"ACB [Q1]"}));
    EXPECT_FALSE(doc->DeleteAttributeRecord(4));
    doc->SetFavorites(nullptr);
    doc->OnCloseDocument();
}

// Table names come from the map list: they reach the database only as names
// of tables that exist, whatever characters they hold.
TEST_F(AttributeRows, TableNamesAreNamesNotStatements)
{
    struct Row {
        const char* entryTable;
        const char* tableInFile;
        bool works;
    } rows[] = {
        {"Banks", "Banks", true},
        {"banks", "Banks", true}, // names compare without regard to case
        {"Ng\xE2n] h\xE0ng", "Ng\xE2n] h\xE0ng", true},
        {"Say \"hi\"", "Say \"hi\"", true},
        {"[Banks]", "Banks", false},
        {"Banks] WHERE [Key] = 'acb", "Banks", false},
        {"Banks\"; DROP TABLE \"Banks", "Banks", false},
        {"Other", "Banks", false},
        {"", "Banks", false},
    };
    int n = 0;
    for (const Row& row : rows) {
        const std::string name = "m" + std::to_string(n++);
        CMapListDoc* doc = Open(MakeMap(name, row.entryTable, {Banks(row.tableInFile)}));
        EXPECT_EQ(doc->AddAttributeRecord(8, "x", "", "", "") == TRUE, row.works) << row.entryTable;
        EXPECT_EQ(doc->DeleteAttributeRecord(4) == TRUE, row.works) << row.entryTable;
        doc->OnCloseDocument();
        std::string sql = "SELECT \"VemOra_GraphicID\" FROM \"";
        for (char c : std::string(row.tableInFile))
            sql += c == '"' ? std::string("\"\"") : std::string(1, c);
        sql += "\" ORDER BY 1";
        // The stored form of 8-bit names: each byte as its own character.
        std::string stored;
        for (unsigned char c : sql)
            stored += c < 0x80 ? std::string(1, char(c)) : std::string{char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        EXPECT_EQ(ReadStoredRows(m_dir.File(name + "/" + name + ".db"), stored),
                  row.works ? Rows({{"8"}}) : Rows({{"4"}}))
            << row.entryTable;
    }
}

// The database lists its tables in case-insensitive order, as the layer list
// shows them; each layer's entry reaches its own table whatever the order and
// the case of the names.
TEST_F(AttributeRows, TablesInTheirOrderAndTheLayersThatNameThem)
{
    const std::string folder = m_dir.Path() + "/order";
    m_dir.Write("order/.keep", "");
    FixtureMap map = NewFixtureMap("order", (folder + "/order.db").c_str());
    const char* names[] = {"roads", "Buildings", "areas"};
    for (const char* name : names) {
        ASSERT_TRUE(WriteLayerFile(folder + "/" + name + ".GLB", {{1, 1}}, {}, {}, {}));
        map.entries.push_back(NewLayerEntry(folder + "/" + name + ".GLB", name));
    }
    FixtureTable hidden = AttributeTable("Archive");
    hidden.attributes = 0x1;
    CreateAttributeDatabase(folder + "/order.db", {Banks("ROADS"), Banks("buildings"), Banks("Areas"), hidden});
    CMapListDoc* doc = Open(m_dir.Write("order/order.QLM", MapListBytes({map})));

    CDaoDatabase db;
    db.Open(doc->GetAttributeDatabasePath());
    std::vector<std::string> listed;
    for (int i = 0; i < db.GetTableDefCount(); ++i) {
        CDaoTableDefInfo info;
        db.GetTableDefInfo(i, info);
        if (!(info.m_lAttributes & (dbSystemObject | dbHiddenObject)))
            listed.push_back(info.m_strName.str());
    }
    EXPECT_EQ(listed, std::vector<std::string>({"Areas", "buildings", "ROADS"}));

    for (short layer = 0; layer < 3; ++layer) {
        doc->SetCurrentLayer(layer);
        ASSERT_TRUE(doc->AddAttributeRecord(static_cast<DWORD>(100 + layer), names[layer], "", "", ""));
    }
    EXPECT_EQ(Seen(db, "[ROADS]"), std::vector<std::string>({"4", "100"}));
    EXPECT_EQ(Seen(db, "[buildings]"), std::vector<std::string>({"4", "101"}));
    EXPECT_EQ(Seen(db, "[Areas]"), std::vector<std::string>({"4", "102"}));
    db.Close();
    doc->OnCloseDocument();
}

TEST_F(AttributeRows, AMissingDatabaseOrLayerGivesFalse)
{
    CMapListDoc* doc = Open(MakeMap("hanoi", "Banks", {Banks()}));
    doc->SetCurrentLayer(3);
    EXPECT_FALSE(doc->AddAttributeRecord(8, "x", "", "", ""));
    doc->SetCurrentLayer(0);
    std::remove(doc->GetAttributeDatabasePath());
    EXPECT_FALSE(doc->AddAttributeRecord(8, "x", "", "", ""));
    EXPECT_FALSE(doc->DeleteAttributeRecord(4));
    doc->OnCloseDocument();
}

// A point added with its row to the first of two layers, and an edit of the
// second: when the second layer cannot be written, the save keeps nothing,
// and closing without saving leaves files and rows as they were.
// Another program inside a transaction on the database while Save Map runs:
// the save says so and that nothing was lost, changes nothing on disk, and
// the next save once that program let go commits the files and rows together.
TEST_F(AttributeRows, ADatabaseHeldByAnotherProgramDelaysTheWholeSave)
{
    const std::string path = MakeMap("hanoi", "Banks", {Banks()});
    const std::string folder = m_dir.Path() + "/hanoi";
    CMapListDoc* doc = Open(path);
    Edit(*doc);
    ASSERT_TRUE(doc->AddAttributeRecord(8, "Vietcombank", "Q1", "", ""));
    const std::string layer = TempDir::Read(folder + "/points.GLB");
    const std::string mapList = TempDir::Read(path);
    {
        HeldDatabase other(folder + "/hanoi.db", "BEGIN; SELECT count(*) FROM \"Banks\";");
        ASSERT_TRUE(other.Holds());
        ModalHook::Reset();
        EXPECT_FALSE(doc->OnSaveDocument(nullptr));
        ASSERT_EQ(ModalHook::Shown().size(), 1u);
        const std::string& told = ModalHook::Shown()[0].text;
        EXPECT_NE(told.find("hanoi.db"), std::string::npos) << told;
        EXPECT_NE(told.find("another program is using the database"), std::string::npos) << told;
        EXPECT_NE(told.find("Nothing was lost"), std::string::npos) << told;
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(TempDir::Read(folder + "/points.GLB"), layer);
        EXPECT_EQ(TempDir::Read(path), mapList);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().rfind(".tovrin-", 0), std::string::npos) << entry.path();
        EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
        EXPECT_EQ(other.Release(), 0);
    }
    ModalHook::Reset();
    EXPECT_TRUE(doc->OnSaveDocument(nullptr));
    EXPECT_EQ(ModalHook::Shown().size(), 0u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Committed(*doc), Rows({{"4"}, {"8"}}));
    CEditLayerDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument((folder + "/points.GLB").c_str()));
    EXPECT_EQ(saved.GetPointCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
    doc->OnCloseDocument();
}

// Two maps whose map lists share the first one's database, the first edited
// with a row of its own.
struct MapsOnOneDatabase {
    std::string folder, journal, database;
    CMapListDoc* first = nullptr;
    CMapListDoc* second = nullptr;
};

class MapsSharingADatabase : public AttributeRows {
protected:
    MapsOnOneDatabase Make(const std::string& name)
    {
        MapsOnOneDatabase maps;
        maps.folder = m_dir.Path() + "/" + name;
        maps.journal = maps.folder + "/" + name + ".QLM-journal";
        maps.database = maps.folder + "/" + name + ".db";
        maps.first = Open(MakeMap(name, "Banks", {Banks()}));
        maps.second = Open(MakeMap(name + "-other", "Banks", {}, maps.database));
        Edit(*maps.first);
        EXPECT_TRUE(maps.first->AddAttributeRecord(8, "Vietcombank", "Q1", "", ""));
        return maps;
    }

    static void Close(MapsOnOneDatabase& maps)
    {
        maps.first->OnCloseDocument();
        maps.second->OnCloseDocument();
    }

    // The call of the first map's save that puts its layer in place: found
    // from the save's end, the first whose failure leaves a map told it was
    // saved, with its journal, and the layer named. 0 when none does.
    int CallThatPutsTheLayerInPlace()
    {
        MapsOnOneDatabase probe = Make("probe");
        ArmFaultPoint(1 << 30, FaultAction::Fail);
        EXPECT_TRUE(probe.first->OnSaveDocument(nullptr));
        const int calls = FaultPointsPassed();
        DisarmFaultPoint();
        Close(probe);
        for (int back = 1; back < 8; ++back) {
            MapsOnOneDatabase maps = Make("probe" + std::to_string(back));
            ModalHook::Reset();
            ArmFaultPoint(calls + 1 - back, FaultAction::Fail);
            const BOOL saved = maps.first->OnSaveDocument(nullptr);
            DisarmFaultPoint();
            const bool found = saved && std::filesystem::exists(maps.journal) && ModalHook::Shown().size() == 1 &&
                               ModalHook::Shown()[0].text.find("points.GLB") != std::string::npos &&
                               ModalHook::Shown()[0].text.find("The map was saved") != std::string::npos;
            Close(maps);
            if (found)
                return calls + 1 - back;
        }
        return 0;
    }

    static int PointsIn(const std::string& layer)
    {
        CEditLayerDoc saved;
        return saved.OnOpenDocument(layer.c_str()) ? saved.GetPointCount() : -1;
    }
};

// A save committed whose layer could not be put in place is finished by its
// map's next save or its close, even after another map's save on the same
// database file changed the number the database holds.
TEST_F(MapsSharingADatabase, ASaveCommittedButNotInPlaceIsFinishedAfterTheOthersSave)
{
    const int putInPlace = CallThatPutsTheLayerInPlace();
    ASSERT_GT(putInPlace, 0);
    for (const bool byClose : {false, true}) {
        const std::string name = byClose ? "closed" : "saved";
        MapsOnOneDatabase maps = Make(name);
        ArmFaultPoint(putInPlace, FaultAction::Fail);
        EXPECT_TRUE(maps.first->OnSaveDocument(nullptr)) << name;
        DisarmFaultPoint();
        ASSERT_TRUE(std::filesystem::exists(maps.journal)) << name;

        Edit(*maps.second);
        ASSERT_TRUE(maps.second->AddAttributeRecord(9, "Techcombank", "Q2", "", ""));
        EXPECT_TRUE(maps.second->OnSaveDocument(nullptr)) << name;

        ModalHook::Reset();
        if (byClose)
            maps.first->OnCloseDocument();
        else
            EXPECT_TRUE(maps.first->OnSaveDocument(nullptr)) << name;
        EXPECT_EQ(ModalHook::Shown().size(), 0u) << name;
        EXPECT_EQ(PointsIn(maps.folder + "/points.GLB"), 2) << name;
        EXPECT_FALSE(std::filesystem::exists(maps.journal)) << name;
        EXPECT_EQ(ReadStoredRows(maps.database, "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"),
                  Rows({{"4"}, {"8"}, {"9"}}))
            << name;
        if (!byClose)
            maps.first->OnCloseDocument();
        maps.second->OnCloseDocument();
    }
}

// The program saving the first map ends after the save's commit, before its
// layer is in place; the second map is saved into the database before the
// first is opened again. The database's number then tells nothing of the
// first save: its open says so and changes nothing, neither finishing nor
// undoing it on the other's number.
TEST_F(MapsSharingADatabase, ACrashedSaveIsNotDecidedByTheOthersNumber)
{
    const int putInPlace = CallThatPutsTheLayerInPlace();
    ASSERT_GT(putInPlace, 0);
    const std::string folder = m_dir.Path() + "/crashed";
    const std::string first = MakeMap("crashed", "Banks", {Banks()});
    const std::string second = MakeMap("crashed-other", "Banks", {}, folder + "/crashed.db");
    const std::string layer = TempDir::Read(folder + "/points.GLB");
    const pid_t child = fork();
    if (child == 0) {
        auto* doc = new CMapListDoc; // the process ends with it, as by a crash
        bool saved = false;
        if (doc->OpenMap(first.c_str(), 0)) {
            Edit(*doc);
            if (doc->AddAttributeRecord(8, "Vietcombank", "Q1", "", "")) {
                ArmFaultPoint(putInPlace, FaultAction::Fail);
                saved = doc->OnSaveDocument(nullptr);
            }
        }
        _exit(saved && std::filesystem::exists(first + "-journal") ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    CMapListDoc* other = Open(second);
    Edit(*other);
    ASSERT_TRUE(other->AddAttributeRecord(9, "Techcombank", "Q2", "", ""));
    EXPECT_TRUE(other->OnSaveDocument(nullptr));

    const std::string journal = TempDir::Read(first + "-journal");
    ModalHook::Reset();
    auto* reopened = new CMapListDoc;
    EXPECT_FALSE(reopened->OpenMap(first.c_str(), 0));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("can be neither finished nor undone"), std::string::npos)
        << ModalHook::Shown()[0].text;
    EXPECT_EQ(TempDir::Read(first + "-journal"), journal);
    EXPECT_EQ(TempDir::Read(folder + "/points.GLB"), layer);
    reopened->OnCloseDocument();
    other->OnCloseDocument();
}

TEST_F(AttributeRows, ASaveIsAllOrNothingForLayersAndRows)
{
    const std::string path = MakeMap("hanoi", "Banks", {Banks()});
    const std::string folder = m_dir.Path() + "/hanoi";
    ASSERT_TRUE(WriteLayerFile(folder + "/second.GLB", {{2, 2}}, {}, {}, {}));
    FixtureMap map = NewFixtureMap("hanoi", (folder + "/hanoi.db").c_str());
    map.record.nCurrentLayer = 0;
    map.entries.push_back(NewLayerEntry(folder + "/points.GLB", "Banks"));
    map.entries.push_back(NewLayerEntry(folder + "/second.GLB"));
    m_dir.Write("hanoi/hanoi.QLM", MapListBytes({map}));
    const std::vector<std::string> files{path, folder + "/points.GLB", folder + "/second.GLB"};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(TempDir::Read(file));
    auto pointsIn = [](const std::string& file) {
        CEditLayerDoc layer;
        return layer.OnOpenDocument(file.c_str()) ? layer.GetPointCount() : -1;
    };

    for (bool writable : {false, true}) {
        CMapListDoc* doc = Open(path);
        Edit(*doc);
        ASSERT_TRUE(doc->AddAttributeRecord(8, "Vietcombank", "Q1", "", ""));
        doc->SetCurrentLayer(1);
        Edit(*doc);
        doc->GetVectorLayer(1)->m_header.wWritable = writable ? 1 : 0;
        ModalHook::Reset();
        EXPECT_EQ(doc->OnSaveDocument(nullptr), writable ? TRUE : FALSE);
        if (!writable) {
            ASSERT_EQ(ModalHook::Shown().size(), 1u);
            EXPECT_NE(ModalHook::Shown()[0].text.find("second.GLB"), std::string::npos);
            EXPECT_TRUE(doc->IsModified());
        }
        doc->OnCloseDocument();
        if (!writable) {
            for (std::size_t i = 0; i < files.size(); ++i)
                EXPECT_TRUE(TempDir::Read(files[i]) == before[i]) << files[i];
            EXPECT_EQ(ReadStoredRows(folder + "/hanoi.db", "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"),
                      Rows({{"4"}}));
        }
    }
    EXPECT_EQ(pointsIn(folder + "/points.GLB"), 2);
    EXPECT_EQ(pointsIn(folder + "/second.GLB"), 2);
    EXPECT_EQ(ReadStoredRows(folder + "/hanoi.db", "SELECT \"VemOra_GraphicID\" FROM \"Banks\" ORDER BY 1"),
              Rows({{"4"}, {"8"}}));
}

// A database that cannot hold the rows is named once when the map opens; the
// map opens without it and takes no row, giving the reason instead.
TEST_F(AttributeRows, ADamagedDatabaseIsNamedAndTakesNoRows)
{
    const std::string path = MakeMap("hanoi", "Banks", {Banks("Other")});
    ModalHook::Reset();
    auto* doc = new CMapListDoc;
    ASSERT_TRUE(doc->OpenMap(path.c_str(), 0));
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    const std::string said = ModalHook::Shown()[0].text;
    EXPECT_NE(said.find("hanoi.db"), std::string::npos) << said;
    EXPECT_NE(said.find("\"Banks\" is missing"), std::string::npos) << said;
    EXPECT_EQ(doc->AttributeRowsRefusal().str().rfind(doc->GetAttributeDatabasePath().str(), 0), 0u);
    EXPECT_FALSE(doc->AddAttributeRecord(8, "x", "", "", ""));
    EXPECT_FALSE(doc->DeleteAttributeRecord(4));
    doc->OnCloseDocument();
}

// A database the program cannot use as it stands, made from the map's own
// database file; what it returns lives while the map is open (a lock held by
// another program, permissions taken away).
// What a case's fixture gives where this machine cannot make its database.
const std::shared_ptr<void> kNotHere = std::make_shared<int>(0);

struct HostileCase {
    const char* name;
    std::function<std::shared_ptr<void>(const std::string& database)> make;
    const char* said; // part of the one message at open; nullptr: the open says nothing
    bool takesRows;
};

// What the program's own open of a map did, in a process of its own under
// the limits of a user's session.
struct OpenedMap {
    LimitedRun run;
    std::vector<std::string> said; // the messages shown, in order
    bool rowAdded = false;
    bool saved = false;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileDatabase : public AttributeRows, public ::testing::WithParamInterface<HostileCase> {
protected:
    // Opens the map, then adds a place with its row and saves, as a user
    // does; the messages go to a file the test reads.
    OpenedMap OpenAndAddAPlace(const std::string& path)
    {
        const std::string said = m_dir.File("said.txt");
        OpenedMap opened;
        opened.run = RunLimited(
            [&] {
                ModalHook::Reset();
                auto* doc = new CMapListDoc;
                const bool open = doc->OpenMap(path.c_str(), 0);
                GRAPHIC_OBJECT point;
                std::memset(&point, 0, sizeof point);
                point.record.wType = TYPE_POINT;
                const bool row = open && doc->AddObject(&point, FALSE) == 1 &&
                                 doc->AddAttributeRecord(point.record.dwId, "Kiosk", "Q1", "", "");
                const bool saved = row && doc->OnSaveDocument(nullptr);
                std::ofstream out(said);
                for (const ModalRecord& shown : ModalHook::Shown())
                    out << shown.text << '\x1e';
                return (open ? 1 : 0) | (row ? 2 : 0) | (saved ? 4 : 0);
            },
            10, 1024u << 20);
        const std::string text = TempDir::Read(said);
        for (std::size_t at = 0, end; (end = text.find('\x1e', at)) != std::string::npos; at = end + 1)
            opened.said.push_back(text.substr(at, end - at));
        opened.rowAdded = opened.run.finished && (opened.run.status & 2);
        opened.saved = opened.run.finished && (opened.run.status & 4);
        return opened;
    }
};

TEST_P(HostileDatabase, IsNamedOnceAtOpenAndPlacesGetRowsOrNone)
{
    const HostileCase& c = GetParam();
    const std::string path = MakeMap("map", "Places", {Banks("Places"), AttributeTable("Streets")
                                                                            .Row({1, "a", "A", "Q1"})
                                                                            .Row({2, "b", "B", "Q1"})});
    const std::string database = m_dir.File("map/map.db");
    const std::shared_ptr<void> kept = c.make(database);
    if (kept == kNotHere)
        GTEST_SKIP() << "this machine cannot make the database";
    const OpenedMap opened = OpenAndAddAPlace(path);
    ASSERT_TRUE(opened.run.finished) << "the open did not end in time";
    ASSERT_EQ(opened.run.status & 1, 1) << "the map did not open: status " << opened.run.status;
    if (c.said) {
        ASSERT_EQ(opened.said.size(), 1u);
        EXPECT_NE(opened.said[0].find(database), std::string::npos) << opened.said[0];
        EXPECT_NE(opened.said[0].find(c.said), std::string::npos) << opened.said[0];
    } else {
        EXPECT_TRUE(opened.said.empty()) << opened.said[0];
    }
    EXPECT_EQ(opened.rowAdded, c.takesRows);
    if (c.takesRows) {
        EXPECT_TRUE(opened.saved);
        EXPECT_EQ(ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Places\" ORDER BY 1").size(), 2u);
        EXPECT_EQ(ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"Streets\""),
                  Rows({{"1"}, {"2"}}));
    }
}

// Permissions taken away from the database file, or kNotHere where they
// cannot be.
std::shared_ptr<void> Unwritable(const std::string& path)
{
    auto unwritable = std::make_shared<UnwritableFile>(path);
    return unwritable->Refuses() ? unwritable : kNotHere;
}

// What the open says of a schema whose rules the program does not run.
const char* const kNotRun = "does not run them for the places it adds and deletes";

// Statements run on the database before the map opens.
std::function<std::shared_ptr<void>(const std::string&)> SchemaChange(std::string sql)
{
    return [sql](const std::string& db) {
        ExecuteOnFile(db, sql);
        return std::shared_ptr<void>();
    };
}

// The places' table made again with a constraint after its fields and the
// table's options, with its index and its row.
std::string PlacesTable(const std::string& constraint, const std::string& options = "")
{
    return "DROP TABLE Places; CREATE TABLE Places (\"VemOra_GraphicID\" LONG, \"Key\" TEXT(255), "
           "\"Name\" TEXT(255), \"District\" TEXT(255), \"Picture\" TEXT(255), \"Media\" TEXT(255), " +
           constraint + ") " + options +
           "; CREATE INDEX \"VemORA_GraphicID_Places\" ON Places (\"VemOra_GraphicID\");"
           "INSERT INTO Places VALUES (4, 'acb', 'ACB', 'Q1', NULL, NULL);";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileDatabase,
    ::testing::Values(
        HostileCase{"Usable", [](const std::string&) { return std::shared_ptr<void>(); }, nullptr, true},
        HostileCase{"Missing",
                    [](const std::string& db) {
                        std::filesystem::remove(db);
                        return std::shared_ptr<void>();
                    },
                    "is missing", false},
        HostileCase{"NamedPipe",
                    [](const std::string& db) {
                        std::filesystem::remove(db);
                        mkfifo(db.c_str(), 0600);
                        return std::shared_ptr<void>();
                    },
                    "is not an attribute database", false},
        HostileCase{"ReadOnly", Unwritable, "cannot be written", false},
        HostileCase{"LockedByAnotherProgram",
                    [](const std::string& db) -> std::shared_ptr<void> {
                        auto other = std::make_shared<HeldDatabase>(db, "BEGIN EXCLUSIVE;");
                        return other->Holds() ? other : kNotHere;
                    },
                    "in use by another program", false},
        // The file's schema does not act on the program's rows, and the open
        // says so.
        HostileCase{"TriggerThatEmptiesAnotherTable",
                    SchemaChange("CREATE TRIGGER t AFTER INSERT ON Places BEGIN DELETE FROM Streets; END"),
                    kNotRun, true},
        HostileCase{"TriggerThatRefusesRows",
                    SchemaChange("CREATE TRIGGER t BEFORE INSERT ON Places BEGIN SELECT RAISE(ABORT, 'no'); END"),
                    kNotRun, true},
        HostileCase{"TriggerThatDoublesRows",
                    SchemaChange("CREATE TRIGGER t AFTER INSERT ON Places BEGIN "
                                 "INSERT INTO Places SELECT * FROM Places; END"),
                    kNotRun, true},
        HostileCase{"CheckThatNewRowsFail", SchemaChange(PlacesTable("CHECK (\"Name\" = 'ACB')")), kNotRun, true},
        HostileCase{"WithoutRowIds",
                    SchemaChange(PlacesTable("PRIMARY KEY (\"VemOra_GraphicID\")", "WITHOUT ROWID")),
                    "has no row ids", false}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A database another program holds locked at open is in use, not damaged:
// the next place tries it again.
TEST_F(AttributeRows, ADatabaseInUseAtOpenTakesRowsOnceItIsFree)
{
    const std::string path = MakeMap("hanoi", "Banks", {Banks()});
    auto* doc = new CMapListDoc;
    {
        HeldDatabase other(m_dir.File("hanoi/hanoi.db"), "BEGIN EXCLUSIVE;");
        ASSERT_TRUE(other.Holds());
        ModalHook::Reset();
        ASSERT_TRUE(doc->OpenMap(path.c_str(), 0));
        ASSERT_EQ(ModalHook::Shown().size(), 1u);
        EXPECT_NE(ModalHook::Shown()[0].text.find("in use by another program"), std::string::npos)
            << ModalHook::Shown()[0].text;
        EXPECT_FALSE(doc->AddAttributeRecord(8, "x", "", "", ""));
        EXPECT_NE(doc->AttributeRowsRefusal().str().find("in use by another program"), std::string::npos);
        EXPECT_EQ(other.Release(), 0);
    }
    EXPECT_TRUE(doc->AttributeRowsRefusal().IsEmpty());
    EXPECT_TRUE(doc->AddAttributeRecord(8, "x", "", "", ""));
    EXPECT_TRUE(doc->DeleteAttributeRecord(4));
    doc->OnCloseDocument();
}

TEST_F(AttributeRows, TheRecordedDatabaseIsFoundBesideTheMapList)
{
    const std::string path = MakeMap("hanoi", "Banks", {Banks()});
    // The record names a file that is gone: the map list's stem with its
    // extension serves, for the writer and the deleter alike.
    std::rename(m_dir.File("hanoi/hanoi.db").c_str(), m_dir.File("hanoi/hanoi.sqlite").c_str());
    std::string bytes = TempDir::Read(path);
    MAP_RECORD record = RecordOf(bytes, 0);
    std::strcpy(record.szDatabase, "C:\\Gone\\attributes.sqlite");
    std::memcpy(&bytes[MAP_LIST_HEADER_SIZE], &record, sizeof record);
    m_dir.Write("hanoi/hanoi.QLM", bytes);
    CMapListDoc* doc = Open(path);
    EXPECT_EQ(doc->GetAttributeDatabasePath(), m_dir.File("hanoi/hanoi.sqlite").c_str());
    EXPECT_TRUE(doc->AddAttributeRecord(8, "x", "", "", ""));
    EXPECT_TRUE(doc->DeleteAttributeRecord(4));
    doc->OnCloseDocument();
}

TEST_F(AttributeRows, TheSelectedPointId)
{
    CMapListDoc* doc = Open(MakeMap("hanoi", "Banks", {Banks()}));
    DWORD id = 77;
    EXPECT_FALSE(doc->GetSelectedPointId(id));
    ASSERT_EQ(doc->SelectAll(), 1);
    EXPECT_TRUE(doc->GetSelectedPointId(id));
    EXPECT_EQ(id % 4, 0u);
    EXPECT_NE(id, 77u);
    doc->SetCurrentLayer(-1);
    EXPECT_FALSE(doc->GetSelectedPointId(id));
    doc->OnCloseDocument();
}

} // namespace
