// Opening a map with its layers, and saving it.
#include "app/map/CMapListDoc.h"

#include "tests/app/MapListFixture.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/blocks/CMemBlock.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class MapListDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalHook::Reset();
        // Two layers: points in 0..100 and a line out to (300, -50).
        ASSERT_TRUE(WriteLayerFile(m_dir.File("places.GLB"), {{10, 20}, {100, 80}}, {}, {}, {}));
        ASSERT_TRUE(WriteLayerFile(m_dir.File("roads.GLB"), {}, {{{0, 0}, {300, -50}}}, {}, {}));
        CreateAttributeDatabase(m_dir.File("city.db"),
                                {AttributeTable("Places"), AttributeTable("Roads"), AttributeTable("Third")});
        m_map = NewFixtureMap("Gothenburg", "C:\\Data\\city.db");
        m_map.record.bUnit = 5;
        m_map.record.bCoordSys = 2;
        m_map.record.dwSharedA = 0x11223344;
        m_map.record.nCurrentLayer = 1;
        m_map.entries.push_back(NewLayerEntry("C:\\Moved\\places.GLB", "Places"));
        m_map.entries.push_back(NewLayerEntry("C:\\Moved\\roads.GLB", "Roads", false));
    }

    std::string WriteList(const FixtureMap& map, const char* name = "city.QLM")
    {
        return m_dir.Write(name, MapListBytes({map}));
    }

    TempDir m_dir;
    FixtureMap m_map;
};

TEST_F(MapListDocument, OpensEveryLayerOfItsMap)
{
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    EXPECT_TRUE(ModalHook::Shown().empty());
    ASSERT_EQ(doc.GetLayerArray()->GetSize(), 2);
    EXPECT_TRUE(doc.GetVectorLayer(0) && doc.GetVectorLayer(1));
    EXPECT_EQ(doc.GetMapIndex(), 0);
    EXPECT_EQ(doc.GetCurrentLayer(), 1);
    EXPECT_FALSE(doc.IsModified());

    // The map answers with its record's values and the union of the layers.
    EXPECT_EQ(doc.GetUnitCode(), 5);
    EXPECT_EQ(doc.m_header.bCoordSys, 2);
    EXPECT_EQ(doc.m_header.dwPropertyA, 0x11223344u);
    EXPECT_EQ(doc.GetLayerName(), "Gothenburg");
    EXPECT_EQ(doc.GetMinX(), 0.0);
    EXPECT_EQ(doc.GetMinY(), -50.0);
    EXPECT_EQ(doc.GetMaxX(), 300.0);
    EXPECT_EQ(doc.GetMaxY(), 80.0);
    MAP_RECORD record;
    doc.GetMapRecord(&record);
    EXPECT_EQ(record.dMaxX, 300.0);

    EXPECT_TRUE(doc.IsLayerVisible(0));
    EXPECT_FALSE(doc.IsLayerVisible(1));
    EXPECT_FALSE(doc.IsLayerVisible(2));
    EXPECT_EQ(doc.GetAttributeTableName(1), "Roads");
    EXPECT_EQ(doc.GetAttributeTableName(2), "");
    EXPECT_EQ(doc.GetAttributeTableName(-1), "");
    CStringArray keys;
    EXPECT_EQ(doc.GetLayerKeys(keys), 1);
    ASSERT_EQ(keys.GetSize(), 2);
    EXPECT_EQ(keys[0], "VemORA");
    EXPECT_EQ(doc.GetVectorLayerIndex(1), 1);
    EXPECT_EQ(doc.GetVectorLayerIndex(2), -1);
}

TEST_F(MapListDocument, VisibilityIsKeptInTheEntries)
{
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(WriteList(m_map).c_str(), 0));
    doc.SetLayerVisible(1, TRUE);
    doc.SetLayerVisible(0, FALSE);
    doc.SetLayerVisible(5, TRUE); // no such layer: nothing
    EXPECT_TRUE(doc.IsLayerVisible(1));
    EXPECT_FALSE(doc.IsLayerVisible(0));
    CMemBlock block = doc.GetLayerEntryBlock();
    CMemBlock::Lock(&block);
    const MAP_LAYER_ENTRY* e = CMemBlock::GetPointerAs<MAP_LAYER_ENTRY>(&block);
    EXPECT_EQ(e[0].wFlags, 0x0005); // the other bits stay
    EXPECT_EQ(e[1].wFlags, 0x0105);
    CMemBlock::Unlock(&block);
}

TEST_F(MapListDocument, AMissingLayerStopsTheOpening)
{
    m_map.entries.insert(m_map.entries.begin() + 1, NewLayerEntry("C:\\Moved\\gone.GLB", "Gone"));
    CMapListDoc doc;
    EXPECT_FALSE(doc.OpenMap(WriteList(m_map).c_str(), 0));
    // The layer reports its own file, then the map shows error -90 once,
    // with no owner window and the stop icon.
    ASSERT_EQ(ModalHook::Shown().size(), 2u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("gone.GLB"), std::string::npos);
    const ModalRecord& box = ModalHook::Shown().back();
    EXPECT_EQ(box.text,
              "Error in loading a layer in information map ! Using LayerList Dialog to locate invalid layers.");
    EXPECT_FALSE(box.hasOwner);
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONSTOP);
    // The layer before it was loaded, the one after it was not.
    EXPECT_EQ(doc.GetLayerArray()->GetSize(), 1);
}

TEST_F(MapListDocument, AFileThatIsNoMapListDoesNotOpen)
{
    CMapListDoc doc;
    EXPECT_FALSE(doc.OpenMap(m_dir.File("places.GLB").c_str(), 0));
    EXPECT_EQ(doc.GetLayerArray()->GetSize(), 0);
    EXPECT_FALSE(doc.OpenMap(m_dir.File("nothing.QLM").c_str(), 0));
}

TEST_F(MapListDocument, AMapWithoutEntriesHasNoLayers)
{
    FixtureMap empty = NewFixtureMap("empty");
    empty.record.nCurrentLayer = 0;
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(WriteList(empty).c_str(), 0));
    EXPECT_EQ(doc.GetLayerArray()->GetSize(), 0);
    EXPECT_EQ(doc.GetCurrentLayer(), 0);
    EXPECT_EQ(doc.GetMinX(), 0.0);
    EXPECT_EQ(doc.GetMaxY(), 0.0);
}

// An entry that names no layer keeps its place in the layer array, so every
// later layer still reads its own entry.
TEST_F(MapListDocument, EntriesWithoutLayersKeepThePairing)
{
    m_dir.Write("photo.bmp", "BM");
    m_map.entries.insert(m_map.entries.begin(), NewLayerEntry("C:\\Moved\\photo.bmp", "C:\\Moved\\photo2.bmp"));
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(WriteList(m_map).c_str(), 0));
    ASSERT_EQ(doc.GetLayerArray()->GetSize(), 3);
    EXPECT_EQ(doc.GetLayerArray()->GetAt(0), nullptr);
    EXPECT_EQ(doc.GetVectorLayer(0), nullptr);
    EXPECT_FALSE(doc.IsLayerVisible(0));
    EXPECT_TRUE(doc.IsLayerVisible(1));
    EXPECT_FALSE(doc.IsLayerVisible(2));
    EXPECT_EQ(doc.GetAttributeTableName(2), "Roads");
    EXPECT_EQ(doc.GetVectorLayerIndex(0), 1);
    CStringArray keys;
    doc.GetLayerKeys(keys);
    ASSERT_EQ(keys.GetSize(), 3);
    EXPECT_EQ(keys[0], "");
    EXPECT_EQ(doc.GetMaxX(), 300.0);
}

class MapListSave : public MapListDocument {
protected:
    // Adds a point to the current layer through the map.
    int AddPoint(CMapListDoc& doc, double x, double y)
    {
        GRAPHIC_OBJECT point;
        std::memset(&point, 0, sizeof point);
        point.record.wType = TYPE_POINT;
        point.record.x1 = x;
        point.record.y1 = y;
        return doc.AddObject(&point, FALSE);
    }

    int PointsIn(const std::string& layerFile)
    {
        CEditLayerDoc layer;
        return layer.OnOpenDocument(layerFile.c_str()) ? layer.GetPointCount() : -1;
    }
};

TEST_F(MapListSave, SavesTheLayersAndTheRecord)
{
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    doc.SetCurrentLayer(0);
    ASSERT_EQ(AddPoint(doc, 500, 500), 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetMaxX(), 500.0);

    ASSERT_TRUE(doc.OnSaveDocument(nullptr));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.IsSavedSinceOpen());
    EXPECT_EQ(PointsIn(m_dir.File("places.GLB")), 3);
    const std::string bytes = TempDir::Read(path);
    const MAP_RECORD record = RecordOf(bytes, 0);
    EXPECT_EQ(record.nCurrentLayer, 0);
    EXPECT_EQ(record.dMaxX, 500.0);
    // The paths were moved into the map's folder for this session only: the
    // file keeps them, and the database path and folder field, as read.
    EXPECT_STREQ(EntriesOf(bytes, 0)[0].szPath, "C:\\Moved\\places.GLB");
    EXPECT_STREQ(EntriesOf(bytes, 0)[1].szPath, "C:\\Moved\\roads.GLB");
    EXPECT_STREQ(record.szDatabase, "C:\\Data\\city.db");
    EXPECT_EQ(std::memcmp(record.szFolder, m_map.record.szFolder, sizeof record.szFolder), 0);
}

// The delivered map names its files relative to its folder. Saved once and
// then copied, the copy still names them so, and saving the copy writes
// only into the copy's folder.
TEST_F(MapListSave, ACopiedMapWritesOnlyIntoItsOwnFolder)
{
    namespace fs = std::filesystem;
    const std::string original = m_dir.File("original");
    const std::string copy = m_dir.File("copy");
    fs::copy(TOVRIN_SOURCE_DIR "/maps/gothenburg", original, fs::copy_options::recursive);
    const std::string delivered = TempDir::Read(original + "/gothenburg.QLM");
    auto editAndSave = [&](const std::string& list) {
        CMapListDoc doc;
        ASSERT_TRUE(doc.OpenMap(list.c_str(), 0));
        // A place, added to the current layer: the places.
        ASSERT_EQ(AddPoint(doc, doc.GetMinX() + 1.0, doc.GetMinY() + 1.0), 1);
        ASSERT_TRUE(doc.OnSaveDocument(nullptr));
    };
    auto snapshot = [](const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = TempDir::Read(entry.path().string());
        return files;
    };

    editAndSave(original + "/gothenburg.QLM");
    // Nothing but a layer changed: the map list is as delivered.
    EXPECT_TRUE(TempDir::Read(original + "/gothenburg.QLM") == delivered);
    fs::copy(original, copy, fs::copy_options::recursive);
    const auto before = snapshot(original);
    editAndSave(copy + "/gothenburg.QLM");
    EXPECT_TRUE(snapshot(original) == before);
    EXPECT_TRUE(TempDir::Read(copy + "/gothenburg.QLM") == delivered);
    EXPECT_FALSE(TempDir::Read(copy + "/places.GLB") == before.at("places.GLB"));
}

// An entry the user points elsewhere is stored as changed; the others keep
// the form they were read in.
TEST_F(MapListSave, AChangedEntryIsStoredAsChanged)
{
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    const std::string moved = m_dir.File("elsewhere.GLB");
    CMemBlock entries = doc.GetLayerEntryBlock();
    CMemBlock::Lock(&entries);
    MAP_LAYER_ENTRY* e = CMemBlock::GetPointerAs<MAP_LAYER_ENTRY>(&entries);
    ASSERT_NE(e, nullptr);
    std::memset(e[1].szPath, 0, sizeof e[1].szPath);
    std::memcpy(e[1].szPath, moved.c_str(), moved.size());
    CMemBlock::Unlock(&entries);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(nullptr));
    const std::string bytes = TempDir::Read(path);
    EXPECT_STREQ(EntriesOf(bytes, 0)[0].szPath, "C:\\Moved\\places.GLB");
    EXPECT_EQ(std::string(EntriesOf(bytes, 0)[1].szPath), moved);
}

TEST_F(MapListSave, SavingUnderAnotherNameCopiesTheMapListFirst)
{
    FixtureMap second = NewFixtureMap("second");
    const std::string path = m_dir.Write("city.QLM", MapListBytes({m_map, second}));
    const std::string copy = m_dir.File("copy.QLM");
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    doc.SetCurrentLayer(0);
    ASSERT_EQ(AddPoint(doc, 5, 5), 1);
    const std::string before = TempDir::Read(path);

    ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
    EXPECT_EQ(doc.GetPathName(), copy.c_str());
    EXPECT_TRUE(TempDir::Read(path) == before);
    const std::string copied = TempDir::Read(copy);
    EXPECT_EQ(RecordOf(copied, 0).nCurrentLayer, 0);
    EXPECT_STREQ(RecordOf(copied, 1).szName, "second");
    // The layers are saved at their own paths.
    EXPECT_EQ(PointsIn(m_dir.File("places.GLB")), 3);
}

// Saved into another folder, the map list names the layers where they are,
// so that it opens them from there.
TEST_F(MapListSave, SavingIntoAnotherFolderKeepsThePathsThatReachTheLayers)
{
    const std::string path = WriteList(m_map);
    m_dir.Write("elsewhere/.keep", "");
    const std::string copy = m_dir.File("elsewhere/copy.QLM");
    {
        CMapListDoc doc;
        ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
        ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
    }
    EXPECT_EQ(std::string(EntriesOf(TempDir::Read(copy), 0)[0].szPath), m_dir.Path() + "\\places.GLB");
    CMapListDoc reopened;
    EXPECT_TRUE(reopened.OpenMap(copy.c_str(), 0));
    EXPECT_TRUE(ModalHook::Shown().empty());
}

// Each failure of a save is told in one box that names the file as this
// machine names it and the cause as the system gave it; nothing is replaced.
TEST_F(MapListSave, EachFailureIsToldOnceWithItsFileAndCause)
{
    struct Case {
        const char* name;
        bool editLayer;
        std::function<void(TempDir&)> spoil;
        const char* file;
        const char* said;
    };
    const std::vector<Case> cases{
        {"disk full on a layer", true, [](TempDir&) { SetFileWriteFailures(1); }, "places.GLB", "Disk full"},
        {"disk full on the map list", false, [](TempDir&) { SetFileWriteFailures(1); }, "city.QLM", "Disk full"},
        {"read-only layer file", true,
         [](TempDir& dir) { std::filesystem::permissions(dir.File("places.GLB"), std::filesystem::perms::owner_read |
                                                                                    std::filesystem::perms::group_read |
                                                                                    std::filesystem::perms::others_read); },
         "places.GLB", "Access to"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteList(m_map);
        std::filesystem::permissions(m_dir.File("places.GLB"), std::filesystem::perms::owner_all);
        const std::string layerBefore = TempDir::Read(m_dir.File("places.GLB"));
        const std::string listBefore = TempDir::Read(path);
        CMapListDoc doc;
        ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
        doc.SetCurrentLayer(0);
        if (c.editLayer) {
            ASSERT_EQ(AddPoint(doc, 7, 7), 1);
        }
        doc.SetModifiedFlag();
        c.spoil(m_dir);
        ModalHook::Reset();
        EXPECT_FALSE(doc.OnSaveDocument(nullptr)) << c.name;
        SetFileWriteFailures(0);
        ASSERT_EQ(ModalHook::Shown().size(), 1u) << c.name;
        const std::string said = ModalHook::Shown()[0].text;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find(m_dir.File(c.file)), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(said.find('\\'), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(TempDir::Read(m_dir.File("places.GLB")), layerBefore) << c.name;
        EXPECT_EQ(TempDir::Read(path), listBefore) << c.name;
        EXPECT_TRUE(doc.IsModified()) << c.name;
    }
    std::filesystem::permissions(m_dir.File("places.GLB"), std::filesystem::perms::owner_all);
}

// The save the framework runs when the user answers Yes to "Save changes"
// tells a failure in the map's own box alone, with no box of the path after it.
TEST_F(MapListSave, TheFrameworksSaveTellsAFailureOnce)
{
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    doc.SetCurrentLayer(0);
    ASSERT_EQ(AddPoint(doc, 7, 7), 1);
    ModalHook::Reset();
    SetFileWriteFailures(1);
    EXPECT_FALSE(doc.DoSave(path.c_str()));
    SetFileWriteFailures(0);
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("Disk full"), std::string::npos) << ModalHook::Shown()[0].text;
}

TEST_F(MapListSave, ALayerThatCannotBeSavedLeavesEveryFileAsItWas)
{
    ASSERT_TRUE(WriteLayerFile(m_dir.File("third.GLB"), {{1, 1}}, {}, {}, {}));
    m_map.entries.push_back(NewLayerEntry("C:\\Moved\\third.GLB", "Third"));
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    for (short layer = 0; layer < 3; ++layer) {
        doc.SetCurrentLayer(layer);
        ASSERT_EQ(AddPoint(doc, 7, 7), 1);
    }
    const std::vector<std::string> files{path, m_dir.File("places.GLB"), m_dir.File("roads.GLB"),
                                         m_dir.File("third.GLB")};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(TempDir::Read(file));
    doc.GetVectorLayer(1)->m_header.wWritable = 0;

    EXPECT_FALSE(doc.OnSaveDocument(nullptr));
    // One message, naming the layer that failed; no question.
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::Shown()[0].text.rfind(m_dir.File("roads.GLB"), 0), 0u) << ModalHook::Shown()[0].text;
    EXPECT_EQ(ModalHook::Shown()[0].type & MB_TYPEMASK, MB_OK);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_TRUE(TempDir::Read(files[i]) == before[i]) << files[i];
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.IsSavedSinceOpen());
    EXPECT_TRUE(doc.GetVectorLayer(0)->IsModified());

    // Once the layer can be written the save succeeds, with every layer.
    doc.GetVectorLayer(1)->m_header.wWritable = 1;
    ModalHook::Reset();
    EXPECT_TRUE(doc.OnSaveDocument(nullptr));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(ModalHook::Shown().empty());
    EXPECT_EQ(PointsIn(m_dir.File("places.GLB")), 3);
    EXPECT_EQ(PointsIn(m_dir.File("roads.GLB")), 1);
    EXPECT_EQ(PointsIn(m_dir.File("third.GLB")), 2);
    EXPECT_EQ(RecordOf(TempDir::Read(path), 0).nCurrentLayer, 2);
}

// A layer marked read-only in its header is not written, so it stops no save
// of the map while it is unchanged.
TEST_F(MapListSave, AnUnchangedReadOnlyLayerStopsNoSave)
{
    const std::string path = WriteList(m_map);
    const std::string roads = TempDir::Read(m_dir.File("roads.GLB"));
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    doc.GetVectorLayer(1)->m_header.wWritable = 0;
    doc.SetCurrentLayer(0);
    ASSERT_EQ(AddPoint(doc, 7, 7), 1);
    EXPECT_TRUE(doc.OnSaveDocument(nullptr));
    EXPECT_TRUE(ModalHook::Shown().empty());
    EXPECT_EQ(PointsIn(m_dir.File("places.GLB")), 3);
    EXPECT_TRUE(TempDir::Read(m_dir.File("roads.GLB")) == roads);
}

// Every write of the save fails in turn: until the save succeeds, each
// failure leaves every file as it was and nothing written beside them.
TEST_F(MapListSave, AWriteThatFailsAnywhereLeavesEveryFileAsItWas)
{
    const std::string path = WriteList(m_map);
    const std::vector<std::string> files{path, m_dir.File("places.GLB"), m_dir.File("roads.GLB")};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(TempDir::Read(file));
    bool saved = false;
    for (int skip = 0; !saved && skip < 100; ++skip) {
        CMapListDoc doc;
        ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
        for (short layer = 0; layer < 2; ++layer) {
            doc.SetCurrentLayer(layer);
            ASSERT_EQ(AddPoint(doc, 7, 7), 1);
        }
        ModalHook::Reset();
        SetFileWriteFailures(1, skip);
        saved = doc.OnSaveDocument(nullptr);
        SetFileWriteFailures(0);
        if (saved)
            break;
        EXPECT_TRUE(doc.IsModified()) << skip;
        EXPECT_FALSE(ModalHook::Shown().empty()) << skip;
        for (std::size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(TempDir::Read(files[i]) == before[i]) << files[i] << " after failure " << skip;
        // And the attribute database and the lock file of the open map.
        EXPECT_EQ(TempDir::EntryCount(m_dir.Path()), static_cast<int>(files.size()) + 2) << skip;
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(PointsIn(m_dir.File("places.GLB")), 3);
    EXPECT_EQ(PointsIn(m_dir.File("roads.GLB")), 1);
}

TEST_F(MapListSave, AMapListThatCannotBeWrittenFailsTheSave)
{
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    doc.SetCurrentLayer(0);
    ASSERT_EQ(doc.AddLayerEntry(NewLayerEntry("C:\\Moved\\extra.GLB")), 1);
    const std::string before = TempDir::Read(path);

    std::filesystem::remove(path);
    EXPECT_FALSE(doc.OnSaveDocument(nullptr));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(ModalHook::Shown().empty());

    // Written again as another program would: the save asks first.
    m_dir.Write("city.QLM", before);
    ModalHook::Reset();
    ModalHook::QueueMessageBoxAnswer(IDYES);
    SetFileWriteFailures(1);
    EXPECT_FALSE(doc.OnSaveDocument(nullptr));
    SetFileWriteFailures(0);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(ModalHook::Shown().size(), 2u);
    EXPECT_NE(ModalHook::Shown()[0].text.find("changed by another program"), std::string::npos);
    EXPECT_TRUE(TempDir::Read(path) == before);

    EXPECT_TRUE(doc.OnSaveDocument(nullptr));
    EXPECT_EQ(RecordOf(TempDir::Read(path), 0).nLayerCount, 3);
}

TEST_F(MapListSave, ACopyThatFailsLeavesTheMapWhereItWas)
{
    const std::string path = WriteList(m_map);
    CMapListDoc doc;
    ASSERT_TRUE(doc.OpenMap(path.c_str(), 0));
    const std::string elsewhere = m_dir.File("no-such-folder/copy.QLM");
    EXPECT_FALSE(doc.OnSaveDocument(elsewhere.c_str()));
    EXPECT_EQ(doc.GetPathName(), path.c_str());
    EXPECT_EQ(ModalHook::Shown().size(), 1u);
}

} // namespace
