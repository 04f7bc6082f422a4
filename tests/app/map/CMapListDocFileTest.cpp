// Reading and writing map-list files, and relocating their paths.
#include "app/map/CMapListDoc.h"

#include "tests/app/MapListFixture.h"

#include "engine/blocks/BlockLock.h"
#include "engine/stringutil.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the entries out of the document's memory block, so a test can keep and compare them after
// the block is unlocked. The number of entries comes from the size of the block and not from the
// record's layer count, so a test can check one against the other.
std::vector<MAP_LAYER_ENTRY> DocEntries(const CMapListDoc& doc)
{
    CMemBlock block = doc.GetLayerEntryBlock();
    // Declared after the block it points to, so it is destroyed first. The vector below is built
    // before either goes away.
    BlockLock lock(&block);
    const MAP_LAYER_ENTRY* e = lock.As<MAP_LAYER_ENTRY>();
    return std::vector<MAP_LAYER_ENTRY>(e, e + lock.Size() / sizeof(MAP_LAYER_ENTRY));
}

// Returns the record by value: a record taken before a later write or relocation does not follow
// the document's changes.
MAP_RECORD DocRecord(const CMapListDoc& doc)
{
    MAP_RECORD record;
    doc.GetMapRecord(&record);
    return record;
}

// Compares raw memory, so it also covers what a text comparison skips, such as the bytes behind a
// field's terminating NUL.
bool SameBytes(const void* a, const void* b, std::size_t n)
{
    return std::memcmp(a, b, n) == 0;
}

// Base of the tests here. A map list is built in memory by the fixture helpers, written to the
// test's own folder, and then read by a CMapListDoc. The calls answer 1 for success, -7 for a
// refusal and -5 for a failed write.
class MapListFile : public ::testing::Test {
protected:
    // The shown messages are kept in shared state, so they are cleared before a test that counts
    // them.
    void SetUp() override { ModalHook::Reset(); }

    // Three maps of 1, 2 and 3 layers.
    std::vector<FixtureMap> ThreeMaps()
    {
        std::vector<FixtureMap> maps;
        for (int m = 0; m < 3; ++m) {
            maps.push_back(NewFixtureMap(("map " + std::to_string(m)).c_str(), "C:\\Data\\city.mdb"));
            // Map m gets m + 1 layers, so the file holds 1 + 2 + 3 = 6 entries, and the runs begin
            // at entries 0, 1 and 3. The differing lengths make a mix-up of two maps show. The
            // tests below rely on these positions.
            for (int l = 0; l <= m; ++l)
                maps.back().entries.push_back(
                    NewLayerEntry("C:\\Maps\\m" + std::to_string(m) + "l" + std::to_string(l) + ".GLB", "T"));
        }
        return maps;
    }

    // GoogleTest builds a new fixture object for each test, so the folder starts without files of
    // another test.
    TempDir m_dir;
};

TEST_F(MapListFile, ReadsTheRecordAndEntriesOfOneMap)
{
    const std::vector<FixtureMap> maps = ThreeMaps();
    const std::string path = m_dir.Write("city.qlm", MapListBytes(maps));
    CMapListDoc doc;
    // The index is passed by reference: it asks for a map and comes back as the map that was
    // really read. Here it stays 2.
    int index = 2;
    ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    EXPECT_EQ(index, 2);
    const MAP_RECORD record = DocRecord(doc);
    EXPECT_STREQ(record.szName, "map 2");
    EXPECT_EQ(record.nLayerCount, 3);
    const std::vector<MAP_LAYER_ENTRY> entries = DocEntries(doc);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_STREQ(entries[2].szPath, "C:\\Maps\\m2l2.GLB");
    EXPECT_TRUE(SameBytes(&entries[0], &maps[2].entries[0], sizeof entries[0]));
}

TEST_F(MapListFile, AnIndexOutsideTheMapsReadsMapZero)
{
    // Two maps are kept, so 2 is the first index past the end, and 5 lies well beyond it. The
    // negative values test the other side. Each is answered with success and an index set to 0,
    // not with a refusal.
    std::vector<FixtureMap> maps = ThreeMaps();
    maps.resize(2);
    const std::string path = m_dir.Write("two.qlm", MapListBytes(maps));
    for (int asked : {5, 2, -1, -30000}) {
        CMapListDoc doc;
        int index = asked;
        ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1) << asked;
        EXPECT_EQ(index, 0) << asked;
        EXPECT_STREQ(DocRecord(doc).szName, "map 0") << asked;
    }
}

TEST_F(MapListFile, SignatureAndVersionAreComparedWithoutCase)
{
    // The signature is written at byte 0 and the version at byte 10. Only the case of letters may
    // differ: a longer signature, or "5.50" in place of "5.5", is refused with -7.
    struct Row {
        const char* signature;
        const char* version;
        int result;
    } rows[] = {
        {"MIFLIST", "5.5", 1},  {"miflist", "5.5", 1}, {"MifList", "5.5", 1}, {"MIFLIST", "5.4", -7},
        {"MIFLIST", "5.50", -7}, {"MIFLISTS", "5.5", -7}, {"GLB", "5.5", -7},   {"MIFLIST", "", -7},
    };
    for (const Row& row : rows) {
        std::string bytes = MapListBytes(ThreeMaps());
        // Clears both fields first, so nothing of the old text stays behind a shorter one: "GLB"
        // written over "MIFLIST" would otherwise read "GLBLIST".
        std::memset(&bytes[0], 0, 14);
        std::memcpy(&bytes[0], row.signature, std::strlen(row.signature));
        std::memcpy(&bytes[10], row.version, std::strlen(row.version));
        const std::string path = m_dir.Write("sig.qlm", bytes);
        CMapListDoc doc;
        int index = 0;
        // Cleared for each row, because the count below is of this row's messages alone.
        ModalHook::Reset();
        EXPECT_EQ(doc.ReadMapList(path.c_str(), index), row.result) << row.signature << " " << row.version;
        // A refused file is named, with what is wrong with it.
        ASSERT_EQ(ModalHook::Shown().size(), row.result < 0 ? 1u : 0u) << row.signature << " " << row.version;
        if (row.result < 0) {
            EXPECT_EQ(ModalHook::Shown()[0].text,
                      path + "\nThis file cannot be opened as a map list: it does not begin as a map list does.")
                << row.signature;
        }
    }
}

// Counts, offsets and text fields that do not fit the file: the file is
// refused and the document keeps what it had.
TEST_F(MapListFile, AFileThatDoesNotHoldTogetherIsRefused)
{
    const std::string good = MapListBytes(ThreeMaps());
    // Start of map 2's record. The rows damage it by offset: the layer count is at 560, the top
    // byte of the entry offset at 567, the name at 640 and the database path at 768.
    const std::size_t record2 = MAP_LIST_HEADER_SIZE + 2 * MAP_RECORD_SIZE;
    // Start of map 2's run: behind the header, the three records and the 1 + 2 entries of maps 0
    // and 1. In an entry the path begins at byte 4 and the table name at 132; the row adding 512
    // reaches into the second entry.
    const std::size_t run2 = MAP_LIST_HEADER_SIZE + 3 * MAP_RECORD_SIZE + 3 * MAP_LAYER_ENTRY_SIZE;
    const char* const cutShort = "it is cut short, ending before the maps and layers it counts";
    const char* const badRecord = "the record of its map does not hold together, so the file is damaged";
    const char* const badEntry = "the entry of a layer does not hold together, so the file is damaged";
    // Each row damages a copy of the good file in one way and names the reason the message must
    // give. Counts are signed 16-bit values, low byte first: 0x80 in byte 129 makes the map count
    // -32768, and 0xff in byte 561 turns map 2's layer count of 3 into -253. Text fields are
    // filled to their last byte, which leaves no room for a NUL.
    struct Row {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* why;
    } rows[] = {
        {"empty file", [](std::string& b) { b.clear(); }, "it does not begin as a map list does"},
        {"header cut short", [](std::string& b) { b.resize(200); }, cutShort},
        {"no maps", [](std::string& b) { b[128] = 0, b[129] = 0; }, "it holds no map"},
        {"negative map count", [](std::string& b) { b[128] = 0, b[129] = char(0x80); }, "it holds no map"},
        {"record table past the end", [](std::string& b) { b[128] = 40; }, cutShort},
        {"record cut short", [&](std::string& b) { b.resize(record2 + 500); }, cutShort},
        {"negative layer count", [&](std::string& b) { b[record2 + 561] = char(0xff); }, badRecord},
        {"run past the end", [&](std::string& b) { b[record2 + 560] = 40; }, cutShort},
        {"entry offset past the end", [&](std::string& b) { b[record2 + 567] = 0x10; }, cutShort},
        {"entries cut short", [](std::string& b) { b.resize(b.size() - 100); }, cutShort},
        {"map name without its end", [&](std::string& b) { std::memset(&b[record2 + 640], 'n', 128); }, badRecord},
        {"database path without its end", [&](std::string& b) { std::memset(&b[record2 + 768], 'd', 256); },
         badRecord},
        {"layer path without its end", [&](std::string& b) { std::memset(&b[run2 + 4], 'p', 128); }, badEntry},
        {"table name without its end", [&](std::string& b) { std::memset(&b[run2 + 512 + 132], 't', 128); },
         badEntry},
    };
    const std::string goodPath = m_dir.Write("good.qlm", good);
    for (const Row& row : rows) {
        std::string bytes = good;
        row.damage(bytes);
        const std::string path = m_dir.Write("bad.qlm", bytes);
        CMapListDoc doc;
        int index = 0;
        // The document first holds map 0 of the good file. The checks after the refused read can
        // then tell a document left alone from one that was cleared or half filled.
        ASSERT_EQ(doc.ReadMapList(goodPath.c_str(), index), 1);
        ModalHook::Reset();
        // Asks for map 2, whose record and run carry most of the damage. A refused read leaves the
        // index at 2, unlike an index out of range, which becomes 0.
        index = 2;
        EXPECT_EQ(doc.ReadMapList(path.c_str(), index), -7) << row.name;
        ASSERT_EQ(ModalHook::Shown().size(), 1u) << row.name;
        EXPECT_EQ(ModalHook::Shown()[0].text, path + "\nThis file cannot be opened as a map list: " + row.why + ".")
            << row.name;
        EXPECT_EQ(index, 2) << row.name;
        EXPECT_STREQ(DocRecord(doc).szName, "map 0") << row.name;
        EXPECT_EQ(DocEntries(doc).size(), 1u) << row.name;
    }
    // The damage above is the only thing wrong with those files.
    CMapListDoc doc;
    int index = 2;
    EXPECT_EQ(doc.ReadMapList(goodPath.c_str(), index), 1);
}

TEST_F(MapListFile, AMissingFileIsReportedAndRefused)
{
    CMapListDoc doc;
    int index = 0;
    EXPECT_EQ(doc.ReadMapList(m_dir.File("none.qlm").c_str(), index), -7);
    EXPECT_EQ(ModalHook::Shown().size(), 1u);
    // A write needs the existing file, since it replaces one map within it. It does not create a
    // missing one.
    EXPECT_EQ(doc.WriteMapList(m_dir.File("none.qlm").c_str(), 0), -7);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("none.qlm")));
}

TEST_F(MapListFile, WritingWithoutAMapIndexIsRefused)
{
    // The file itself is whole, so the negative index is the only ground for the refusal.
    const std::string path = m_dir.Write("city.qlm", MapListBytes(ThreeMaps()));
    CMapListDoc doc;
    EXPECT_EQ(doc.WriteMapList(path.c_str(), -1), -7);
}

TEST_F(MapListFile, TheSameLayerCountIsWrittenInPlace)
{
    const std::string before = MapListBytes(ThreeMaps());
    const std::string path = m_dir.Write("city.qlm", before);
    CMapListDoc doc;
    int index = 1;
    ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    doc.SetCurrentLayer(1);
    // The block is returned by value but still refers to the document's memory: the table name
    // changed through it below is the one that WriteMapList puts in the file.
    CMemBlock block = doc.GetLayerEntryBlock();
    {
        BlockLock lock(&block);
        ASSERT_TRUE(lock.Ok());
        SetFieldText(lock.As<MAP_LAYER_ENTRY>()[1].szTable, "Renamed");
    }

    ASSERT_EQ(doc.WriteMapList(path.c_str(), 1), 1);
    const std::string after = TempDir::Read(path);
    ASSERT_EQ(after.size(), before.size());
    const MAP_RECORD record = RecordOf(after, 1);
    EXPECT_EQ(record.nCurrentLayer, 1);
    EXPECT_STREQ(EntriesOf(after, 1)[1].szTable, "Renamed");
    // Only map 1's record and run differ.
    std::string expected = before;
    // Takes the old file and puts in just the new record and the new run of map 1. If the result
    // equals the file written, no byte outside those two areas changed.
    std::memcpy(&expected[MAP_LIST_HEADER_SIZE + MAP_RECORD_SIZE], &record, sizeof record);
    // Entry offsets count from the end of the record table, not from the start of the file.
    const std::size_t run = MAP_LIST_HEADER_SIZE + 3 * MAP_RECORD_SIZE + record.dwEntryOffset;
    std::memcpy(&expected[run], &after[run], 2 * MAP_LAYER_ENTRY_SIZE);
    EXPECT_TRUE(after == expected);
    // Within the run only the second entry was edited, so the first must have kept its bytes. The
    // comparison above cannot show this, as it took the whole run from the new file.
    EXPECT_EQ(std::memcmp(&before[run], &after[run], MAP_LAYER_ENTRY_SIZE), 0);
}

TEST_F(MapListFile, AChangedLayerCountRebuildsTheFile)
{
    const std::vector<FixtureMap> maps = ThreeMaps();
    const std::string before = MapListBytes(maps);
    const std::string path = m_dir.Write("city.qlm", before);
    CMapListDoc doc;
    int index = 1;
    ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    // Map 1 goes from two layers to three. Its run no longer fits its old place between the runs
    // of maps 0 and 2, so the file has to be laid out anew.
    ASSERT_EQ(doc.AddLayerEntry(NewLayerEntry("C:\\Maps\\new.GLB", "New")), 1);
    EXPECT_TRUE(doc.IsModified());

    // Reading alone settles no open map: a negative index has nothing to stand for.
    ASSERT_EQ(doc.WriteMapList(path.c_str(), -1), -7);
    ASSERT_EQ(doc.WriteMapList(path.c_str(), 1), 1);
    const std::string after = TempDir::Read(path);
    ASSERT_EQ(after.size(), before.size() + MAP_LAYER_ENTRY_SIZE);
    EXPECT_TRUE(SameBytes(after.data(), before.data(), MAP_LIST_HEADER_SIZE));

    // Map 1's run of three entries now ends the entry area; map 2's run,
    // which lay behind map 1's old one, moved down by two entries.
    const MAP_RECORD r0 = RecordOf(after, 0), r1 = RecordOf(after, 1), r2 = RecordOf(after, 2);
    // The runs were at entries 0, 1 and 3. Map 1's old run is taken out, which moves map 2 from 3
    // to 1, and the new run follows map 2's three entries at 1 + 3 = 4.
    EXPECT_EQ(r0.dwEntryOffset, 0u);
    EXPECT_EQ(r2.dwEntryOffset, 1u * MAP_LAYER_ENTRY_SIZE);
    EXPECT_EQ(r1.dwEntryOffset, 4u * MAP_LAYER_ENTRY_SIZE);
    EXPECT_EQ(r1.nLayerCount, 3);
    // The document takes over the new offset as well, so its record agrees with the file after the
    // write.
    EXPECT_EQ(DocRecord(doc).dwEntryOffset, r1.dwEntryOffset);
    const std::vector<MAP_LAYER_ENTRY> e1 = EntriesOf(after, 1);
    ASSERT_EQ(e1.size(), 3u);
    EXPECT_TRUE(SameBytes(&e1[0], &maps[1].entries[0], 2 * MAP_LAYER_ENTRY_SIZE));
    EXPECT_STREQ(e1[2].szPath, "C:\\Maps\\new.GLB");

    // Maps 0 and 2 read back as they were, every byte of record and run.
    for (int m : {0, 2}) {
        CMapListDoc other;
        int i = m;
        ASSERT_EQ(other.ReadMapList(path.c_str(), i), 1);
        MAP_RECORD expected = RecordOf(before, m);
        // The offset is the one field a rebuild may change in another map's record, so it is taken
        // from the new file before the bytes are compared.
        expected.dwEntryOffset = RecordOf(after, m).dwEntryOffset;
        const MAP_RECORD got = DocRecord(other);
        EXPECT_TRUE(SameBytes(&got, &expected, sizeof got)) << m;
        const std::vector<MAP_LAYER_ENTRY> entries = DocEntries(other);
        ASSERT_EQ(entries.size(), maps[m].entries.size());
        EXPECT_TRUE(SameBytes(entries.data(), maps[m].entries.data(), entries.size() * MAP_LAYER_ENTRY_SIZE)) << m;
    }
}

TEST_F(MapListFile, AMapThatLosesItsLayersLeavesNoRun)
{
    const std::string path = m_dir.Write("city.qlm", MapListBytes(ThreeMaps()));
    CMapListDoc doc;
    int index = 2;
    ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    MAP_RECORD record = DocRecord(doc);
    record.nLayerCount = 0;
    // The record and the block are set separately, so both must be changed for the layer count to
    // agree with the entries.
    doc.SetMapRecord(&record);
    CMemBlock empty;
    // A block of zero bytes stands for no entries at all.
    std::memset(&empty, 0, sizeof empty);
    ASSERT_EQ(doc.SetLayerEntryBlock(&empty), 1);
    ASSERT_EQ(doc.WriteMapList(path.c_str(), 2), 1);
    const std::string after = TempDir::Read(path);
    // Of the six entries the three of maps 0 and 1 remain. The record of map 2 stays in the table
    // with a count of 0, so the indexes of the maps do not shift.
    EXPECT_EQ(after.size(), MAP_LIST_HEADER_SIZE + 3 * MAP_RECORD_SIZE + 3 * MAP_LAYER_ENTRY_SIZE);
    EXPECT_EQ(RecordOf(after, 2).nLayerCount, 0);
    EXPECT_EQ(EntriesOf(after, 1).size(), 2u);
}

TEST_F(MapListFile, UnknownBytesSurviveARoundTrip)
{
    const std::string before = MapListBytes(ThreeMaps());
    const std::string path = m_dir.Write("city.qlm", before);
    // The three writes go to the same file one after another, so a byte lost by any of them would
    // show in the comparison at the end.
    for (int m = 0; m < 3; ++m) {
        CMapListDoc doc;
        int index = m;
        ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
        ASSERT_EQ(doc.WriteMapList(path.c_str(), m), 1);
    }
    EXPECT_TRUE(TempDir::Read(path) == before);
}

TEST_F(MapListFile, AWriteOnlyReplacesTheFileOnceItIsComplete)
{
    const std::string before = MapListBytes(ThreeMaps());
    const std::string path = m_dir.Write("city.qlm", before);
    CMapListDoc doc;
    int index = 0;
    ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    // The added layer changes the count and so forces a rebuild of the file, the case where a
    // write broken off halfway would do the most harm.
    ASSERT_EQ(doc.AddLayerEntry(NewLayerEntry("C:\\Maps\\x.GLB")), 1);
    SetFileWriteFailures(1);
    EXPECT_EQ(doc.WriteMapList(path.c_str(), 0), -5);
    SetFileWriteFailures(0);
    EXPECT_TRUE(TempDir::Read(path) == before);
    // The map list is the only file in the folder, so the failed write left no partial file beside
    // it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);
}

TEST_F(MapListFile, AFileThatNoLongerHoldsTogetherIsNotWritten)
{
    const std::string path = m_dir.Write("city.qlm", MapListBytes(ThreeMaps()));
    CMapListDoc doc;
    int index = 2;
    ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    ASSERT_EQ(doc.AddLayerEntry(NewLayerEntry("C:\\Maps\\x.GLB")), 1);

    // The document was read from a good file, which is then changed behind its back. WriteMapList
    // has to check the file as it is now, and not only the map it is about to write.
    struct Row {
        const char* name;
        std::function<void(std::string&)> change;
    } rows[] = {
        {"fewer maps now", [](std::string& b) { b[128] = 2; }},
        {"not a map list", [](std::string& b) { b[0] = 'X'; }},
        {"another run past the end", [](std::string& b) { b[MAP_LIST_HEADER_SIZE + 560] = 90; }},
        {"another run across this map's", [](std::string& b) {
             MAP_RECORD r = RecordOf(b, 1);
             // Map 1's two entries now lie at 4 and 5, inside the file but within map 2's run at 3
             // to 5. Rebuilding from such a file would mix the entries of both maps.
             r.dwEntryOffset = 4 * MAP_LAYER_ENTRY_SIZE;
             std::memcpy(&b[MAP_LIST_HEADER_SIZE + MAP_RECORD_SIZE], &r, sizeof r);
         }},
    };
    for (const Row& row : rows) {
        // Starts from the good bytes again, so that each row has just its own damage.
        std::string bytes = MapListBytes(ThreeMaps());
        row.change(bytes);
        m_dir.Write("city.qlm", bytes);
        EXPECT_EQ(doc.WriteMapList(path.c_str(), 2), -7) << row.name;
        EXPECT_TRUE(TempDir::Read(path) == bytes) << row.name;
    }
}

// ---- relocation ------------------------------------------------------------

class Relocation : public MapListFile {
protected:
    // Puts the maps in a file and reads map 0 of it. A failed ASSERT leaves only this function;
    // the calling test goes on.
    void Read(const std::vector<FixtureMap>& maps, CMapListDoc& doc)
    {
        const std::string path = m_dir.Write("city.qlm", MapListBytes(maps));
        int index = 0;
        ASSERT_EQ(doc.ReadMapList(path.c_str(), index), 1);
    }
};

TEST_F(Relocation, MissingFilesMoveIntoTheFolder)
{
    m_dir.Write("streets.GLB", "x");
    m_dir.Write("photo.bmp", "x");
    m_dir.Write("city.mdb", "x");
    // None of the stored paths exists, neither the database's nor a layer's. Only the file name is
    // carried over to the new folder: "Pictures\photo.bmp" loses its subfolder.
    FixtureMap map = NewFixtureMap("city", "D:\\Old\\Data\\city.mdb");
    map.entries.push_back(NewLayerEntry("C:\\Elsewhere\\streets.GLB", "Streets"));
    map.entries.push_back(NewLayerEntry("C:\\Elsewhere\\Pictures\\photo.bmp", "C:\\Elsewhere\\photo2.BMP"));
    map.entries.push_back(NewLayerEntry("C:\\Elsewhere\\lost.GLB", "Lost"));
    CMapListDoc doc;
    Read({map}, doc);

    const std::string folder = m_dir.Path();
    doc.RelocateLayerPaths(folder.c_str());
    const std::vector<MAP_LAYER_ENTRY> entries = DocEntries(doc);
    EXPECT_EQ(std::string(entries[0].szPath), folder + "\\streets.GLB");
    EXPECT_STREQ(entries[0].szTable, "Streets"); // a table name is no path
    EXPECT_EQ(std::string(entries[1].szPath), folder + "\\photo.bmp");
    // The table field of this layer holds a path, so it is relocated like one, even though no
    // photo2.BMP lies in the folder.
    EXPECT_EQ(std::string(entries[1].szTable), folder + "\\photo2.BMP");
    // A file found nowhere still gets the folder: the loader then reports it.
    EXPECT_EQ(std::string(entries[2].szPath), folder + "\\lost.GLB");
    const MAP_RECORD record = DocRecord(doc);
    EXPECT_EQ(std::string(record.szDatabase), folder + "\\city.mdb");
    // The length is bounded by the field's 128 bytes, because a folder that fills the field has no
    // NUL to stop at.
    EXPECT_EQ(std::string(record.szFolder, strnlen(record.szFolder, 128)), folder);
    // The relocated paths open.
    EXPECT_TRUE(CFile().Open(entries[0].szPath, CFile::modeRead));
}

TEST_F(Relocation, OneFileFoundKeepsTheFolderField)
{
    const std::string existing = m_dir.Write("here.GLB", "x");
    FixtureMap map = NewFixtureMap("city", "");
    map.entries.push_back(NewLayerEntry("C:\\Elsewhere\\gone.GLB"));
    map.entries.push_back(NewLayerEntry(existing));
    // Nine characters and the NUL make the ten bytes copied.
    std::memcpy(map.record.szFolder, "C:\\Before", 10);
    CMapListDoc doc;
    Read({map}, doc);
    // The first layer is missing and moves to the new folder, while the second is found where it
    // is and keeps its path. That one find is enough to leave the record's folder field at its old
    // value.
    doc.RelocateLayerPaths("C:\\After");
    const std::vector<MAP_LAYER_ENTRY> entries = DocEntries(doc);
    EXPECT_STREQ(entries[0].szPath, "C:\\After\\gone.GLB");
    EXPECT_EQ(std::string(entries[1].szPath), existing);
    EXPECT_STREQ(DocRecord(doc).szFolder, "C:\\Before");
    EXPECT_STREQ(DocRecord(doc).szDatabase, ""); // an empty path stays empty
}

TEST_F(Relocation, PathsThatWouldNotFitStayAsTheyWere)
{
    FixtureMap map = NewFixtureMap("city", "C:\\db\\city.mdb");
    map.entries.push_back(NewLayerEntry("C:\\x\\" + std::string(100, 'n') + ".GLB"));
    CMapListDoc doc;
    Read({map}, doc);
    // With this folder the layer's path would need 127 + 1 + 104 = 232 characters, too many for
    // its 128-byte field, so it is left whole and not cut. The database path needs 127 + 1 + 8 =
    // 136 and fits its 256 bytes.
    const std::string folder = "C:\\" + std::string(124, 'f'); // 127 characters: a full folder field
    doc.RelocateLayerPaths(folder.c_str());
    EXPECT_EQ(std::string(DocEntries(doc)[0].szPath), "C:\\x\\" + std::string(100, 'n') + ".GLB");
    const MAP_RECORD record = DocRecord(doc);
    EXPECT_EQ(std::string(record.szDatabase), folder + "\\city.mdb");
    EXPECT_EQ(std::string(record.szFolder, strnlen(record.szFolder, 128)), folder);

    const std::string longest(128, 'g'); // fills the folder field with no NUL
    doc.RelocateLayerPaths(longest.c_str());
    // Read with an explicit length of 128, since a plain string read would run on past the field.
    EXPECT_EQ(std::string(DocRecord(doc).szFolder, 128), longest);
}

} // namespace
