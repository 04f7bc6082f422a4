/*
 * Checks how a layer document keeps the styles that single objects have of their own. The tests
 * insert, replace, look up and remove overrides, at first by id or index for lines, then through
 * the calls that choose the class from an id or work on the whole selection. A helper reads the
 * raw line-style block back, so that its order and size can be compared with the count in the
 * header.
 */
#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/globalmem.h"

#include "tests/support/LayerFixture.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CEditLayerDocStyles : public ::testing::Test {
protected:
    // Runs even when a fatal assertion ends a test early, so simulated allocation failures cannot
    // reach the next test.
    void TearDown() override { SetGlobalMemoryFailures(0); }

    // Reads the records through a copy of the block descriptor, so locking and unlocking leave the
    // document's own descriptor alone. As the method returns a value, the size check has to be an
    // EXPECT_: the ASSERT_ macros need a void function.
    std::vector<DWORD> LineStyleIds()
    {
        std::vector<DWORD> ids;
        CMemBlock view = doc.m_blocks[BLOCK_LINE_STYLES];
        CMemBlock::Lock(&view);
        const LINE_STYLE* s = CMemBlock::GetPointerAs<LINE_STYLE>(&view);
        for (DWORD i = 0; i < doc.m_header.dwLineStyleCount; ++i)
            ids.push_back(s[i].dwId);
        CMemBlock::Unlock(&view);
        EXPECT_EQ(ByValue(view.m_dwUsedSize), doc.m_header.dwLineStyleCount * sizeof(LINE_STYLE));
        return ids;
    }

    LayerFixture layer;
    // Bound to a part of layer, so it must be declared after it: members are initialised in order
    // of declaration.
    CEditLayerDoc& doc = layer.Doc();
};

} // namespace

TEST_F(CEditLayerDocStyles, OverridesStayInIdOrderAndAreReplacedInPlace)
{
    LINE_STYLE style{};
    style.crColor = 1;
    // Line ids have 1 in their two low bits: 9, 5 and 13 qualify, while the 8 further down is a
    // point id.
    doc.SetLineStyleOverride(&style, 9);
    doc.SetLineStyleOverride(&style, 5);
    doc.SetLineStyleOverride(&style, 13);
    EXPECT_EQ(LineStyleIds(), (std::vector<DWORD>{5, 9, 13}));
    style.crColor = 2;
    doc.SetLineStyleOverride(&style, 9);
    EXPECT_EQ(doc.m_header.dwLineStyleCount, 3u);
    LINE_STYLE found{};
    doc.FindLineStyle(9, &found);
    EXPECT_EQ(found.crColor, 2u);
    // An id of another class is ignored, and still succeeds.
    EXPECT_EQ(doc.SetLineStyleOverride(&style, 8), 1);
    EXPECT_EQ(doc.m_header.dwLineStyleCount, 3u);
}

TEST_F(CEditLayerDocStyles, RemovingAtAnIndexMovesTheRestDown)
{
    LINE_STYLE style{};
    for (DWORD id : {5u, 9u, 13u})
        doc.SetLineStyleOverride(&style, id);
    // Three records have the indexes 0 to 2, so 3 is the first one out of range and, like -1
    // below, must change nothing.
    doc.RemoveLineStyleAt(3);
    EXPECT_EQ(LineStyleIds(), (std::vector<DWORD>{5, 9, 13}));
    doc.RemoveLineStyleAt(0);
    EXPECT_EQ(LineStyleIds(), (std::vector<DWORD>{9, 13}));
    doc.RemoveLineStyleAt(-1);
    EXPECT_EQ(doc.m_header.dwLineStyleCount, 2u);
}

TEST_F(CEditLayerDocStyles, AnInsertThatRunsOutOfMemoryChangesNothing)
{
    LINE_STYLE style{};
    // The block is full at 2048 records of 16 bytes: the next must grow it.
    for (DWORD i = 0; i < 2048; ++i)
        doc.SetLineStyleOverride(&style, 4 * i + 1);
    SetGlobalMemoryFailures(1);
    // The shift binds first, which gives 1048577: a line id above the 2048 present, whose highest
    // is 4 * 2047 + 1 = 8189. The result -2 stands for lack of memory.
    EXPECT_EQ(doc.SetLineStyleOverride(&style, 1u << 20 | 1), -2);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(doc.m_header.dwLineStyleCount, 2048u);
    EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_LINE_STYLES].m_dwUsedSize), 2048u * 16u);
}

TEST_F(CEditLayerDocStyles, SetObjectStyleTakesThePartOfTheIdsClass)
{
    const DWORD point = layer.AddPoint(1, 1);
    OBJECT_STYLE style{};
    style.point.crColor = 7;
    ASSERT_EQ(doc.SetObjectStyle(&style, point), 1);
    EXPECT_EQ(doc.m_header.dwPointStyleCount, 1u);
    EXPECT_EQ(doc.m_header.dwLineStyleCount + doc.m_header.dwRegionStyleCount, 0u);
    EXPECT_EQ(doc.SetObjectStyle(&style, layer.AddText(0, 0, "t")), 1) << "a text changes nothing";
    EXPECT_EQ(doc.m_header.dwPointStyleCount, 1u);
    EXPECT_EQ(doc.SetObjectStyle(&style, ID_ALL_SELECTED), -1) << "an empty selection";
}

TEST_F(CEditLayerDocStyles, GetObjectStyleFillsOnlyTheClassOfTheId)
{
    const DWORD region = layer.AddRegion({{0, 0}, {4, 0}, {4, 4}});
    OBJECT_STYLE out{};
    // Marker values show which parts get written: nothing while the region has no override, only
    // the region part once it has one.
    out.region.crFill = 0x77;
    out.line.crColor = 0x88;
    EXPECT_EQ(doc.GetObjectStyle(&out, region), -1);
    EXPECT_EQ(out.region.crFill, 0x77u) << "left as it was";
    REGION_STYLE own{};
    own.crFill = 0x99;
    doc.SetRegionStyleOverride(&own, region);
    EXPECT_EQ(doc.GetObjectStyle(&out, region), 0);
    EXPECT_EQ(out.region.crFill, 0x99u);
    EXPECT_EQ(out.line.crColor, 0x88u);
}

TEST_F(CEditLayerDocStyles, GetObjectStyleOfTheSelectionGivesTheLastClassLookedAt)
{
    const DWORD point = layer.AddPoint(1, 1);
    const DWORD plainPoint = layer.AddPoint(2, 2);
    const DWORD line = layer.AddLine({{0, 0}, {1, 1}});
    POINT_STYLE ps{};
    ps.nSize = 9;
    doc.SetPointStyleOverride(&ps, point);
    doc.SelectObject(plainPoint, 0);
    doc.SelectObject(point, 0);
    OBJECT_STYLE out{};
    EXPECT_EQ(doc.GetObjectStyle(&out, ID_ALL_SELECTED), 0) << "only points selected: the point result";
    EXPECT_EQ(out.point.nSize, 9);
    // Lines are looked at after points, so the missing override of this line replaces the success
    // of the point.
    doc.SelectObject(line, 0);
    EXPECT_EQ(doc.GetObjectStyle(&out, ID_ALL_SELECTED), -1) << "the selected line has no override";
    doc.DeselectObject(ID_ALL_SELECTED);
    EXPECT_EQ(doc.GetObjectStyle(&out, ID_ALL_SELECTED), -1);
}

TEST_F(CEditLayerDocStyles, RemovingStylesOfTheSelection)
{
    EXPECT_EQ(doc.RemoveObjectStyle(ID_ALL_SELECTED), -1) << "an empty selection";
    const DWORD a = layer.AddPoint(1, 1);
    const DWORD b = layer.AddPoint(2, 2);
    doc.SelectObject(a, 0);
    EXPECT_EQ(doc.RemoveObjectStyle(ID_ALL_SELECTED), 1) << "points without overrides";
    POINT_STYLE ps{};
    doc.SetPointStyleOverride(&ps, a);
    doc.SetPointStyleOverride(&ps, b);
    // Mode 1 sets the given bits in record 0, which is a; removing the override must clear them
    // again.
    doc.SetRecordState(doc.GetTableBlock(TABLE_POINTS), 0, OBJ_DRAWN_STYLED, 1);
    EXPECT_EQ(doc.RemoveObjectStyle(ID_ALL_SELECTED), 1);
    EXPECT_EQ(doc.FindPointStyle(a, nullptr), -1);
    EXPECT_EQ(doc.FindPointStyle(b, nullptr), 0) << "not selected";
    OBJECT_RECORD r{};
    doc.FindIndexRecordById(&r, a);
    EXPECT_FALSE(r.wType & OBJ_DRAWN_STYLED);
}
