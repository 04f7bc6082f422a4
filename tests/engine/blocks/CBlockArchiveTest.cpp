/*
 * Checks archive round trips through real files, from raw blocks up to a layer's state and its
 * selection. Each test writes a file with WithArchive and opens it again for loading, either into
 * the same layer after changing it or into a different one. The layer tests cover both sides of
 * the contract: matching data is restored or added, while a stream that is foreign or too short
 * must leave the target as it was.
 */
#include "engine/blocks/CBlockArchive.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"

#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs `body` on an archive of the file in the given direction.
template <class Body>
void WithArchive(const std::string& path, UINT mode, Body body)
{
    // Storing starts a new file, while loading opens the existing one for reading only.
    CFile file(path.c_str(), mode == CArchive::store ? CFile::modeCreate | CFile::modeReadWrite : CFile::modeRead);
    CBlockArchive archive(&file, mode);
    body(archive);
    // The archive buffers its output and writes through the file, so it must be closed first; only
    // then does the file hold everything a later load or TempDir::Read expects.
    archive.Close();
    file.Close();
}

} // namespace

TEST(CBlockArchive, BlocksGoThroughInPieces)
{
    TempDir dir;
    // Longer than 65535, so the length does not fit a 16-bit count.
    std::vector<BYTE> bytes(100000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 31);
    const std::string path = dir.File("blocks.bin");
    WithArchive(path, CArchive::store, [&](CBlockArchive& a) { a.WriteBlock(bytes.data(), 100000); });
    // The size equals the data exactly: a block is written without a length or other framing, and
    // the reader has to know how much to ask for.
    EXPECT_EQ(TempDir::Read(path).size(), 100000u);
    std::vector<BYTE> back(100010);
    // Asking for 10 bytes more than the file holds is not an error; the count returned tells how
    // many arrived.
    WithArchive(path, CArchive::load, [&](CBlockArchive& a) { EXPECT_EQ(a.ReadBlock(back.data(), 100010), 100000u); });
    back.resize(100000);
    EXPECT_EQ(back, bytes);
}

TEST(CBlockArchive, TheLayerStateComesBack)
{
    TempDir dir;
    LayerFixture layer;
    const DWORD a = layer.AddPoint(1, 1);
    const DWORD line = layer.AddLine({{0, 0}, {5, 5}});
    LINE_STYLE style{0, 0x42, 1, 2, 1.0f};
    CEditLayerDoc& doc = layer.Doc();
    // Three kinds of state are set up for storing: a style override, a deleted object and a
    // selected one.
    doc.SetLineStyleOverride(&style, line);
    doc.DeleteObject(a, 0);
    doc.SelectObject(line, 0);
    const std::string path = dir.File("state.bin");
    WithArchive(path, CArchive::store,
                [&](CBlockArchive& ar) { EXPECT_EQ(doc.SerializeLayerState(&ar, "UPDATE"), 1); });

    // Changes after the state was stored are undone by loading it.
    doc.RemoveObjectStyle(line);
    OBJECT_RECORD r{};
    doc.GetRecordAt(&r, 0);
    // Clears the deleted flag to bring the point back, so the count of 0 below can only come from
    // the load setting the flag again.
    doc.SetRecordState(doc.GetTableBlock(TABLE_POINTS), 0, static_cast<WORD>(r.wType & ~OBJ_DELETED), 0);
    WithArchive(path, CArchive::load,
                [&](CBlockArchive& ar) { EXPECT_EQ(doc.SerializeLayerState(&ar, "UPDATE"), 1); });
    EXPECT_EQ(doc.FindLineStyle(line, nullptr), 0);
    EXPECT_EQ(doc.GetPointCount(), 0);
    // Record 1 is the line, which was selected when the state was stored.
    doc.GetRecordAt(&r, 1);
    EXPECT_FALSE(r.wType & OBJ_SELECTED) << "the stored state words leave the selection out";
}

TEST(CBlockArchive, AStateWithADeletedSelectedObjectComesBack)
{
    // Deleting the selection leaves the ids selected; the stream counts only
    // the objects it carries, so a reader knows how many follow.
    TempDir dir;
    LayerFixture layer;
    const DWORD point = layer.AddPoint(1, 1);
    const DWORD line = layer.AddLine({{0, 0}, {5, 5}});
    CEditLayerDoc& doc = layer.Doc();
    doc.SelectObject(point, 0);
    doc.SelectObject(line, 0);
    // Both objects are selected, but the class filter limits the deletion to the point. The
    // selection then names two ids, of which only the line is still live.
    doc.DeleteObject(ID_ALL_SELECTED, OBJ_CLASS_POINT);
    const std::string path = dir.File("state.bin");
    WithArchive(path, CArchive::store,
                [&](CBlockArchive& ar) { EXPECT_EQ(doc.SerializeLayerState(&ar, "UPDATE"), 1); });
    WithArchive(path, CArchive::load,
                [&](CBlockArchive& ar) { EXPECT_EQ(doc.SerializeLayerState(&ar, "UPDATE"), 1); });
    EXPECT_EQ(doc.GetPointCount(), 0);
    EXPECT_EQ(doc.GetLineCount(), 1);
}

TEST(CBlockArchive, AStateOfAnotherLayerIsRefused)
{
    TempDir dir;
    LayerFixture first;
    first.AddPoint(1, 1);
    const std::string path = dir.File("state.bin");
    WithArchive(path, CArchive::store, [&](CBlockArchive& ar) { first.Doc().SerializeLayerState(&ar, ""); });
    LayerFixture other;
    // Two points against the single one in the stored layer, so the state cannot belong here.
    other.AddPoint(1, 1);
    other.AddPoint(2, 2);
    WithArchive(path, CArchive::load,
                [&](CBlockArchive& ar) { EXPECT_EQ(other.Doc().SerializeLayerState(&ar, ""), -1); });
    EXPECT_EQ(other.Doc().GetPointCount(), 2);
    // A stream cut short changes nothing either.
    const std::string whole = TempDir::Read(path);
    // Only the last byte is missing, so nearly all of the stream reads well and the layer must
    // still not be changed by the part that does.
    const std::string cut = dir.Write("cut.bin", whole.substr(0, whole.size() - 1));
    // Loaded into the layer the state came from, so the refusal is due to the missing byte and not
    // to a mismatch.
    WithArchive(cut, CArchive::load,
                [&](CBlockArchive& ar) { EXPECT_EQ(first.Doc().SerializeLayerState(&ar, ""), -1); });
    EXPECT_EQ(first.Doc().GetPointCount(), 1);
}

TEST(CBlockArchive, ASelectionIsAddedToAMatchingLayer)
{
    TempDir dir;
    ModalHook::Reset();
    LayerFixture source("Roads");
    source.AddLine({{0, 0}, {5, 5}, {9, 1}});
    const DWORD gone = source.AddPoint(3, 3);
    source.AddText(1, 1, "Vasagatan");
    source.Doc().SelectAll();
    // Deleted after SelectAll, so that the point is still among the selected ids when the
    // selection is written and has to be skipped there.
    source.Doc().DeleteObject(gone, 0);
    const std::string path = dir.File("selection.bin");
    WithArchive(path, CArchive::store, [&](CBlockArchive& ar) { source.Doc().SerializeSelection(&ar); });

    CEditLayerDoc empty;
    WithArchive(path, CArchive::load, [&](CBlockArchive& ar) { empty.SerializeSelection(&ar); });
    EXPECT_EQ(empty.GetLayerName(), CString("Roads")) << "an empty layer takes the name over";
    EXPECT_EQ(empty.GetLineCount(), 1);
    EXPECT_EQ(empty.GetTextCount(), 1);
    EXPECT_EQ(empty.GetPointCount(), 0) << "the deleted point was not written";
    GRAPHIC_OBJECT o = empty.GetObject(0);
    EXPECT_EQ(ByValue(o.record.dwCount), 3u);
    // GetObject hands out data that the caller has to free.
    FreeGraphicObject(&o);
    OBJECT_RECORD text{};
    // With no point in the layer the line is record 0 and the text record 1. ASSERT stops the test
    // here, as the id below means nothing if the read failed.
    ASSERT_EQ(empty.GetRecordAt(&text, 1), 1);
    EXPECT_EQ(text.dwId, 11u) << "added with an id of this layer (it was 15 in its own)";

    // This layer already has a name and an object, so unlike the empty one it must match the
    // stored name to accept anything.
    LayerFixture rivers("Rivers");
    rivers.AddPoint(0, 0);
    WithArchive(path, CArchive::load, [&](CBlockArchive& ar) { rivers.Doc().SerializeSelection(&ar); });
    EXPECT_EQ(rivers.Doc().GetObjectCount(), 1) << "another layer takes nothing";
    // ASSERT because the next line dereferences the record. The Reset at the start ensures that it
    // was shown during this test.
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->text, "");
}
