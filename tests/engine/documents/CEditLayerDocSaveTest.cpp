/*
 * Checks how an edited layer gets to disk. A save first packs the object tables, writing the live
 * records to temporary files so that deleted records and their vertex data drop out, and then
 * writes the layer file. The tests follow that path with good folders, with a temporary folder
 * that does not exist and with injected write failures, and check that a failure leaves both the
 * old file and the tables in memory as they were. File sizes serve as evidence: 1024 bytes, plus
 * 64 for each point record.
 */
#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "platform/base/globalmem.h"

#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

// The recorded message boxes, the temporary folder and the failure counts are set through global
// calls and outlive a test. They are therefore reset around each one, even when an ASSERT ends it
// early.
class CEditLayerDocSave : public ::testing::Test {
protected:
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override
    {
        SetTempFolder("");
        SetFileWriteFailures(0);
        SetGlobalMemoryFailures(0);
    }
    static std::size_t FilesIn(const std::string& folder)
    {
        // A default-constructed directory_iterator is the end position, so the distance is the
        // number of entries in the folder.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }

    TempDir dir;
    // Kept apart from the folder for saved layers, so that anything a pack leaves behind can be
    // counted alone.
    TempDir temp;
    LayerFixture layer;
    // Refers into layer, which must stay declared above it because members are initialised in that
    // order.
    CEditLayerDoc& doc = layer.Doc();
};

} // namespace

TEST_F(CEditLayerDocSave, AReadOnlyLayerIsNeverSaved)
{
    layer.AddPoint(1, 1);
    const std::string path = dir.Write("locked.glb", "old bytes");
    doc.m_header.wWritable = 0;
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(TempDir::Read(path), "old bytes");
    // The refusal is silent: the caller learns of it only from the return value.
    EXPECT_EQ(ModalHook::Shown().size(), 0u);
}

TEST_F(CEditLayerDocSave, AnUnchangedLayerIsNotWrittenToItsOwnFile)
{
    layer.AddPoint(1, 1);
    const std::string path = dir.File("own.glb");
    ASSERT_TRUE(layer.Save(path));
    CEditLayerDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path.c_str()));
    // Replaces the file behind the document's back. If the marker is still there after a save,
    // nothing was written, although the save returns TRUE.
    dir.Write("own.glb", "marker");
    // The same file, under another extension or letter case, is skipped.
    EXPECT_TRUE(opened.OnSaveDocument(nullptr));
    // Differs from the own path in both the extension and its letter case.
    EXPECT_TRUE(opened.OnSaveDocument(dir.File("own.GLT").c_str()));
    EXPECT_EQ(TempDir::Read(path), "marker");
    // Another file is always written.
    EXPECT_TRUE(opened.OnSaveDocument(dir.File("other.glb").c_str()));
    EXPECT_EQ(TempDir::Read(dir.File("other.glb")).size(), 1024u + 64u);
    // A change is written to the own file.
    opened.SetLayerName("changed");
    EXPECT_TRUE(opened.OnSaveDocument(nullptr));
    EXPECT_EQ(TempDir::Read(path).size(), 1024u + 64u);
    EXPECT_FALSE(opened.IsModified());
}

TEST_F(CEditLayerDocSave, PackingKeepsTheLiveRecordsInOrder)
{
    DWORD ids[5];
    for (int i = 0; i < 5; ++i)
        ids[i] = layer.AddPoint(i, i);
    // Deleting only marks a record: the live count falls to 3 while all 5 records stay in the
    // table until the pack.
    doc.DeleteObject(ids[1], 0);
    doc.DeleteObject(ids[3], 0);
    doc.SelectObject(ids[4], 0);
    EXPECT_EQ(doc.GetPointCount(), 3);
    EXPECT_EQ(doc.GetPointRecordCount(), 5);
    SetTempFolder(temp.Path());
    ASSERT_TRUE(layer.Save(dir.File("packed.glb")));
    EXPECT_EQ(doc.GetPointCount(), 3);
    EXPECT_EQ(doc.GetPointRecordCount(), 3);
    const DWORD expected[3] = {ids[0], ids[2], ids[4]};
    for (int i = 0; i < 3; ++i) {
        OBJECT_RECORD r{};
        EXPECT_EQ(doc.GetRecordAt(&r, i), 1);
        // Packing changes positions but not ids: the object at index 4 is now at index 2. Anything
        // that keeps an index across a save would point at the wrong record.
        EXPECT_EQ(r.dwId, expected[i]);
    }
    OBJECT_RECORD last{};
    doc.GetRecordAt(&last, 2);
    EXPECT_TRUE(last.wType & OBJ_SELECTED) << "state bits are kept";
    EXPECT_EQ(FilesIn(temp.Path()), 0u) << "the pack's temporary files are gone";
    EXPECT_EQ(TempDir::Read(dir.File("packed.glb")).size(), 1024u + 3u * 64u);
}

TEST_F(CEditLayerDocSave, PackingDropsUnreferencedDataAndShapeCounts)
{
    const DWORD rect = layer.AddShape(TYPE_RECT_LINE, 0, 0, 5, 5, [](OBJECT_RECORD& r) {
        r.dwCount = 4; // a count that a shape does not use
    });
    const DWORD a = layer.AddLine({{0, 0}, {1, 0}, {2, 0}});
    const DWORD b = layer.AddLine({{0, 5}, {1, 5}});
    doc.DeleteObject(a, 0);
    ASSERT_TRUE(layer.Save(dir.File("shapes.glb")));
    OBJECT_RECORD r{};
    doc.FindIndexRecordById(&r, rect);
    EXPECT_EQ(r.dwCount, 0u);
    EXPECT_EQ(r.dwOffset, 0u);
    doc.FindIndexRecordById(&r, b);
    // Line a held 3 vertices of 18 bytes, so b's data began at 54. With a gone it moves to 0, and
    // its offset has to be rewritten to match.
    EXPECT_EQ(r.dwOffset, 0u);
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, 2u * 18u);
    EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_LINE_VERTICES].m_dwUsedSize), 2u * 18u);
    CEditLayerDoc read;
    ASSERT_TRUE(read.OnOpenDocument(dir.File("shapes.glb").c_str()));
    // The rectangle line and line b, since shapes of this type share the table with polylines.
    EXPECT_EQ(read.GetLineRecordCount(), 2);
}

TEST_F(CEditLayerDocSave, AnEmptyTableMakesNoTemporaryFile)
{
    layer.AddPoint(1, 1);
    const DWORD gone = layer.AddPoint(2, 2);
    doc.DeleteObject(gone, 0);
    // A temporary folder that takes no files: only the point table needs one.
    SetTempFolder(dir.File("no-such-folder"));
    // Succeeds although no file can be created in the temporary folder, which shows that a table
    // without records is finished before a file is needed.
    EXPECT_EQ(doc.PackObjectTable(doc.GetTableBlock(TABLE_LINES), doc.GetDataBlock(TABLE_LINES), 1), PACK_DONE);
    EXPECT_EQ(ModalHook::Shown().size(), 0u);
    EXPECT_EQ(doc.PackObjectTable(doc.GetTableBlock(TABLE_POINTS), nullptr, 0), PACK_CANNOT_CREATE);
    EXPECT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(doc.GetPointRecordCount(), 2);
}

TEST_F(CEditLayerDocSave, AFailedPackAbortsTheSave)
{
    layer.AddPoint(1, 1);
    const std::string path = dir.File("kept.glb");
    ASSERT_TRUE(layer.Save(path));
    const std::string before = TempDir::Read(path);
    const DWORD gone = layer.AddPoint(2, 2);
    doc.DeleteObject(gone, 0);

    // The deleted point makes the pack need a temporary file, which cannot be created here. The
    // save has to stop before it opens the target, or the good file would already be cut short.
    SetTempFolder(dir.File("no-such-folder"));
    EXPECT_FALSE(layer.Save(path));
    EXPECT_EQ(TempDir::Read(path), before);
    // Still marked as changed, so a later save will not be skipped as unnecessary.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPointRecordCount(), 2) << "the table is as it was";
}

TEST_F(CEditLayerDocSave, AWriteThatFailsInThePackLeavesTheTableWhole)
{
    for (int i = 0; i < 10; ++i)
        layer.AddLine({{double(i), 0}, {double(i), 1}, {double(i), 2}});
    const DWORD gone = layer.AddLine({{50, 0}, {60, 0}});
    doc.DeleteObject(gone, 0);
    // A copy of the header, because a pack that succeeds updates these counts in place.
    const LAYER_HEADER before = doc.m_header;
    SetFileWriteFailures(1);
    EXPECT_EQ(doc.PackObjectTable(doc.GetTableBlock(TABLE_LINES), doc.GetDataBlock(TABLE_LINES), 1),
              PACK_CANNOT_WRITE);
    SetFileWriteFailures(0);
    EXPECT_EQ(doc.m_header.dwLineCount, before.dwLineCount);
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, before.dwLineVertexBytes);
    EXPECT_EQ(doc.GetLineCount(), 10);
    // Packing the same table again with writes working shows that the failed attempt lost no
    // record: all 10 live lines come through.
    EXPECT_EQ(doc.PackObjectTable(doc.GetTableBlock(TABLE_LINES), doc.GetDataBlock(TABLE_LINES), 1), PACK_DONE);
    EXPECT_EQ(doc.GetLineRecordCount(), 10);
}

TEST_F(CEditLayerDocSave, DoSaveReportsAFailureWithThePath)
{
    layer.AddPoint(1, 1);
    const std::string path = dir.File("missing-folder/layer.glb");
    EXPECT_FALSE(doc.DoSave(path.c_str(), TRUE));
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    // The message carries the full path that could not be written.
    EXPECT_EQ(ModalHook::LastShown()->text, path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.DoSave(dir.File("layer.glb").c_str(), TRUE));
}

TEST_F(CEditLayerDocSave, OpeningClearsTheRunTimeBitsButNotTheSelectionList)
{
    const DWORD a = layer.AddPoint(1, 1);
    doc.SelectObject(a, 0);
    const std::string path = dir.File("bits.glb");
    CLayerDoc& plain = doc;
    // Written without packing, deleted and selected bits go into the file.
    const DWORD gone = layer.AddPoint(2, 2);
    doc.DeleteObject(gone, 0);
    // The qualified call goes past the override in CEditLayerDoc, and with it past the packing.
    ASSERT_TRUE(plain.CLayerDoc::OnSaveDocument(path.c_str()));
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.GetPointCount(), 2) << "a record stored deleted opens live";
    OBJECT_RECORD r{};
    doc.GetRecordAt(&r, 0);
    // Opening clears the state bits of every record, so the selected point no longer carries its
    // mark.
    EXPECT_EQ(r.wType & OBJ_STATE_MASK, 0);
    // The list of selected ids is kept apart from those bits and still holds the one from before
    // the open.
    EXPECT_EQ(doc.GetSelectedCount(), 1);
}
