/*
 * Checks the helpers that read map-list records: sorting layer entries by file extension, moving
 * stored paths to another folder, finding the attribute database and validating fixed-size text
 * fields. Most checks run as tables of rows, with the path or row name in the failure message.
 * Only the database lookup touches the disk, because its result depends on whether the recorded
 * file exists.
 */
#include "app/map/maplist.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(MapListRecords, KindsOfLayerEntries)
{
    struct Row {
        const char* path;
        // An image also has kind None, so the kind alone can't tell a photo from an unknown file
        // such as notes.txt.
        MapLayerKind kind;
        BOOL image;
    } rows[] = {
        {"C:\\Maps\\streets.GLB", MapLayerKind::Vector, FALSE},
        {"C:\\Maps\\streets.glb", MapLayerKind::Vector, FALSE},
        {"C:\\Maps\\roads.GLT", MapLayerKind::Topology, FALSE},
        {"roads.gLt", MapLayerKind::Topology, FALSE},
        {"C:\\Maps\\photo.bmp", MapLayerKind::None, TRUE},
        {"C:\\Maps\\scan.TIF", MapLayerKind::None, TRUE},
        {"C:\\Maps\\cursor.cur", MapLayerKind::None, TRUE},
        {"C:\\Maps\\notes.txt", MapLayerKind::None, FALSE},
        // Only whole extensions of the list count, not letters across its commas.
        {"C:\\Maps\\x.G,P", MapLayerKind::None, FALSE},
        {"GB", MapLayerKind::None, FALSE},
        {"", MapLayerKind::None, FALSE},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(GetMapLayerKind(row.path), row.kind) << row.path;
        EXPECT_EQ(IsMapImagePath(row.path), row.image) << row.path;
    }
}

TEST(MapListRecords, RelocatedPathsKeepTheirFileName)
{
    // The file name starts after the last slash of either sort, but is always joined with a
    // backslash, even to "/srv/maps". An empty path gives the folder and a trailing backslash.
    struct Row {
        const char* path;
        const char* folder;
        const char* result;
    } rows[] = {
        {"C:\\Old\\Maps\\streets.GLB", "D:\\New", "D:\\New\\streets.GLB"},
        {"streets.GLB", "D:\\New", "D:\\New\\streets.GLB"},
        {"/home/u/maps/streets.GLB", "/srv/maps", "/srv/maps\\streets.GLB"},
        {"", "D:\\New", "D:\\New\\"},
    };
    for (const Row& row : rows) {
        char field[128];
        // Leaves no stray zero behind the path: "streets.GLB" grows from 11 to 18 characters,
        // overwriting its old NUL, so a result without its own would run on into the x's.
        std::memset(field, 'x', sizeof field);
        std::strcpy(field, row.path);
        EXPECT_TRUE(RelocateStoredPath(field, sizeof field, row.folder)) << row.path;
        EXPECT_STREQ(field, row.result) << row.path;
    }
    // A result must fit the field with its NUL; one that does not leaves it.
    char field[16] = "C:\\a\\name.GLB";
    // 7 for the folder, 1 for the backslash and 8 for "name.GLB" make 16, leaving no room for the
    // NUL.
    EXPECT_FALSE(RelocateStoredPath(field, sizeof field, "D:\\fold")); // 16 characters
    EXPECT_STREQ(field, "C:\\a\\name.GLB");
    EXPECT_TRUE(RelocateStoredPath(field, sizeof field, "D:\\fol")); // 15
    EXPECT_STREQ(field, "D:\\fol\\name.GLB");
}

TEST(MapListRecords, AttributeDatabasePath)
{
    TempDir dir;
    const std::string recorded = dir.Write("attributes.db", "x");
    // The city.v2 folder is never created: the fallback path is returned without a file there. Its
    // point must not be taken for the list's extension.
    const CString list = (dir.Path() + "/city.v2/hanoi.QLM").c_str();
    struct Row {
        const char* name;
        CString recorded;
        CString result;
    } rows[] = {
        {"the recorded file exists", recorded.c_str(), recorded.c_str()},
        {"missing: the list's stem with its extension", "C:\\Data\\hanoi.mdb",
         (dir.Path() + "/city.v2/hanoi.mdb").c_str()},
        {"missing without extension", "C:\\Data\\hanoi", (dir.Path() + "/city.v2/hanoi.mdb").c_str()},
        {"a point in a folder is no extension", "C:\\Data.old\\hanoi", (dir.Path() + "/city.v2/hanoi.mdb").c_str()},
        {"nothing recorded", "", (dir.Path() + "/city.v2/hanoi.mdb").c_str()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ResolveAttributeDatabasePath(list, row.recorded), row.result) << row.name;
    // A list without an extension keeps its whole name, and the recorded extension wins over the
    // default ".mdb".
    EXPECT_EQ(ResolveAttributeDatabasePath("C:\\Maps\\hanoi", "x.sqlite"), "C:\\Maps\\hanoi.sqlite");
}

TEST(MapListRecords, SignatureAndTextFields)
{
    MAP_LIST_HEADER header;
    InitMapListHeader(&header);
    EXPECT_TRUE(HasMapListSignature(header));
    EXPECT_STREQ(header.szFamily, "VEmORA TOPO");
    EXPECT_EQ(header.nMapCount, 0);
    std::memcpy(header.szSignature, "MIFLISTXYZ", 10); // no NUL in the field
    EXPECT_FALSE(HasMapListSignature(header));

    MAP_LAYER_ENTRY entry;
    std::memset(&entry, 0, sizeof entry);
    EXPECT_TRUE(MapEntryTextsHoldTogether(entry));
    std::memset(entry.szTable, 't', sizeof entry.szTable);
    EXPECT_FALSE(MapEntryTextsHoldTogether(entry));

    MAP_RECORD record;
    std::memset(&record, 0, sizeof record);
    std::memset(record.szFolder, 'f', sizeof record.szFolder); // a full folder field is allowed
    EXPECT_TRUE(MapRecordTextsHoldTogether(record));
    // The folder field is still full here, but it passed above, so the refusal comes from the
    // name.
    std::memset(record.szName, 'n', sizeof record.szName);
    EXPECT_FALSE(MapRecordTextsHoldTogether(record));
}

} // namespace
