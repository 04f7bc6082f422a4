/*
 * Tests the layer documents by writing layer files, opening and saving them, and comparing bytes,
 * counts and messages. LayerBytes assembles files by hand, so that a test can spoil one count or
 * value, while LayerFixture builds layers through a document and saves them. DocumentBytes turns
 * an opened document back into file order for comparison with what was on disk. The fixture
 * CLayerDocFile gives each of its tests a directory and resets the process-wide hooks for
 * messages, failing writes and failing allocations. One parameterized test opens every broken file
 * under both forms of the record check.
 */
#include "engine/documents/CLayerDoc.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/records/layerheader.h"
#include "engine/records/recordcheck.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"

#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A layer file put together byte by byte: a header and the ten blocks in
// file order, with counts that a test may then spoil.
struct LayerBytes {
    // The header's counts do not follow the tables below by themselves. Call Count() after the
    // last object is added, and spoil counts only after that, since another Count() overwrites the
    // spoilt values.
    LAYER_HEADER header;
    std::vector<OBJECT_RECORD> points, lines, regions, texts;
    std::string lineVertices, regionVertices, textData;

    LayerBytes() { InitLayerHeader(&header); }

    // Everything not passed in, such as dwCount and dwOffset, is zero. A point therefore has no
    // data in the later blocks, and the bytes are the same on every run, which the byte
    // comparisons need.
    static OBJECT_RECORD Record(WORD type, DWORD id, double x1, double y1, double x2, double y2)
    {
        OBJECT_RECORD r;
        std::memset(&r, 0, sizeof r);
        r.wType = type;
        r.dwId = id;
        r.x1 = x1;
        r.y1 = y1;
        r.x2 = x2;
        r.y2 = y2;
        return r;
    }
    void AddLine(DWORD id, std::vector<GRAPHIC_VERTEX> v)
    {
        // The box stays all zero even when the vertices lie elsewhere. Such files open, as the
        // tests below show, so opening does not demand that a box encloses its vertices.
        OBJECT_RECORD r = Record(TYPE_POLYLINE, id, 0, 0, 0, 0);
        r.dwCount = static_cast<DWORD>(v.size());
        // The offset is in bytes, not vertices, and must be taken before the append. After a first
        // line of 3 vertices the second line gets 3 * 18 = 54.
        r.dwOffset = static_cast<DWORD>(lineVertices.size());
        lineVertices.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(GRAPHIC_VERTEX));
        lines.push_back(r);
    }
    // Lays out a text as a TEXT_HEADER, the characters and a NUL. The offset points at the header,
    // but dwCount covers only the characters and the NUL, so "Hello" has a count of 6 and takes 76
    // + 6 = 82 bytes.
    void AddText(DWORD id, const std::string& text)
    {
        OBJECT_RECORD r = Record(TYPE_TEXT, id, 1, 1, 0, 0);
        r.dwCount = static_cast<DWORD>(text.size() + 1);
        r.dwOffset = static_cast<DWORD>(textData.size());
        TEXT_HEADER h;
        std::memset(&h, 0, sizeof h);
        textData.append(reinterpret_cast<const char*>(&h), sizeof h);
        textData.append(text);
        textData.push_back('\0');
        texts.push_back(r);
    }
    // The counts as the blocks give them.
    void Count()
    {
        // Record tables are counted in records, the vertex and text blocks in bytes. Style counts
        // are not touched here, because Bytes() writes no style blocks.
        header.dwPointCount = static_cast<DWORD>(points.size());
        header.dwLineCount = static_cast<DWORD>(lines.size());
        header.dwRegionCount = static_cast<DWORD>(regions.size());
        header.dwTextCount = static_cast<DWORD>(texts.size());
        header.dwLineVertexBytes = static_cast<DWORD>(lineVertices.size());
        header.dwRegionVertexBytes = static_cast<DWORD>(regionVertices.size());
        header.dwTextBytes = static_cast<DWORD>(textData.size());
    }
    std::string Bytes() const
    {
        std::string out(reinterpret_cast<const char*>(&header), sizeof header);
        // The tables go out in this fixed order whatever order a test filled them in, so a point
        // added last still comes first in the file.
        for (const auto* table : {&points, &lines, &regions, &texts})
            out.append(reinterpret_cast<const char*>(table->data()), table->size() * sizeof(OBJECT_RECORD));
        out += lineVertices;
        out += regionVertices;
        out += textData;
        return out;
    }
};

// A vertex takes 18 bytes: 2 for the flags, then 8 each for x and y. Tests that patch raw bytes
// rely on this, with x at byte 2 of a vertex and y at byte 10.
GRAPHIC_VERTEX V(double x, double y, WORD flags = 0) { return GRAPHIC_VERTEX{flags, x, y}; }

// Overwrites eight bytes in place through memcpy, because a vertex's doubles do not start on
// multiples of eight. The caller must keep at + 8 within the string, as nothing is appended.
void PutDouble(std::string& bytes, std::size_t at, double value) { std::memcpy(&bytes[at], &value, sizeof value); }

// The bytes of a layer as the document holds them, in file order.
std::string DocumentBytes(CLayerDoc& doc)
{
    // The file order is spelled out here, so that the comparison does not depend on the numeric
    // values of the block indices.
    static const int order[] = {BLOCK_POINTS,         BLOCK_LINES,     BLOCK_REGIONS,      BLOCK_TEXTS,
                                BLOCK_LINE_VERTICES,  BLOCK_REGION_VERTICES, BLOCK_TEXT_DATA, BLOCK_POINT_STYLES,
                                BLOCK_LINE_STYLES,    BLOCK_REGION_STYLES};
    std::string out(reinterpret_cast<const char*>(&doc.m_header), sizeof doc.m_header);
    for (int b : order) {
        // Lock, GetPointer and Unlock are handed this local copy of the block's descriptor rather
        // than the document's member.
        CMemBlock view = doc.m_blocks[b];
        // An empty block adds nothing to the file and may have no memory behind it to lock.
        if (view.m_dwUsedSize == 0)
            continue;
        CMemBlock::Lock(&view);
        out.append(reinterpret_cast<const char*>(CMemBlock::GetPointer(&view)), view.m_dwUsedSize);
        CMemBlock::Unlock(&view);
    }
    return out;
}

// Where two byte strings first differ; npos when they are equal.
std::size_t FirstDifference(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i;
    // When one string is the start of the other, the difference is at the shorter one's length:
    // "ab" against "abc" gives 2.
    return a.size() == b.size() ? std::string::npos : n;
}

// The layer of the example: 3 points, lines of 5 and 7 vertices, the text "AB".
void BuildExample(LayerFixture& layer)
{
    layer.AddPoint(1, 1);
    layer.AddPoint(2, 2);
    layer.AddPoint(3, 3);
    layer.AddLine({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    layer.AddLine({{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}});
    layer.AddText(10, 10, "AB");
}

class CLayerDocFile : public ::testing::Test {
protected:
    // Messages recorded by an earlier test would spoil the counts of Shown(), so each test starts
    // with none.
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override
    {
        // The failure settings outlive a test. Clearing them here also covers a test that a failed
        // ASSERT ended early, since TearDown still runs then.
        SetFileWriteFailures(0);
        SetGlobalMemoryFailures(0);
    }
    TempDir dir;
};

} // namespace

TEST(CScrollMapDoc, DefaultsOfABareDocument)
{
    CScrollMapDoc doc;
    const CDoubleRect extent = doc.GetExtent();
    EXPECT_EQ(extent.left, 0.0);
    EXPECT_EQ(extent.top, 0.0);
    EXPECT_EQ(extent.right, 1000.0);
    EXPECT_EQ(extent.bottom, 1000.0);
    EXPECT_EQ(doc.GetExtentWidth(), 1000.0);
    EXPECT_EQ(doc.GetUnitCode(), 0);
    EXPECT_TRUE(doc.GetLayerName().IsEmpty());
    // On the bare base document this call does not move the extent: the right edge is still 1000,
    // not 3.
    doc.SetExtent(1, 2, 3, 4);
    EXPECT_EQ(doc.GetMaxX(), 1000.0);
}

TEST(CLayerDoc, NewLayerHasTheDefaultHeaderAndEmptyBlocks)
{
    CLayerDoc doc;
    EXPECT_STREQ(doc.m_header.szSignature, "GLB");
    EXPECT_STREQ(doc.m_header.szVersion, "5.5");
    EXPECT_STREQ(doc.m_header.szFamily, "VemORA");
    EXPECT_EQ(doc.m_header.bCoordSys, 1);
    EXPECT_EQ(doc.GetUnitCode(), 1);
    EXPECT_EQ(doc.m_header.wDisplayFlags, 0x3ff);
    EXPECT_EQ(doc.m_header.wWritable, 1);
    EXPECT_EQ(doc.m_header.lineStyle.nWidth, 1);
    EXPECT_EQ(doc.m_header.regionStyle.crFill, 0x00ffffu);
    // A layer's memory follows what it holds: an empty one keeps none for
    // records, and its first record grows the block by one step.
    for (const CMemBlock& block : doc.m_blocks) {
        EXPECT_EQ(ByValue(block.m_dwCapacity), 0u);
        EXPECT_EQ(ByValue(block.m_dwUsedSize), 0u);
        EXPECT_EQ(ByValue(block.m_nState), 1);
    }
    const OBJECT_RECORD record{};
    // One record of 64 bytes is enough to take the whole first step of 32768 bytes, which is room
    // for 512 records.
    ASSERT_EQ(CMemBlock::Append(&doc.m_blocks[BLOCK_POINTS], &record, sizeof record), 1);
    EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_POINTS].m_dwCapacity), 32768u);
}

TEST(CLayerDoc, SettersMarkTheLayerModified)
{
    CLayerDoc doc;
    doc.SetLayerName(CString(std::string(90, 'n')));
    // A name of 90 characters is cut to 82 rather than refused.
    EXPECT_EQ(doc.GetLayerName().GetLength(), 82);
    EXPECT_TRUE(doc.IsModified());
    // The flag is cleared between the setters, so each check proves that the setter just before it
    // raised the flag.
    doc.SetModifiedFlag(FALSE);
    doc.SetUnitCode(4);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    doc.SetExtentRect(CDoubleRect(1, 2, 3, 4));
    EXPECT_TRUE(doc.IsModified());
    // The rectangle is given as left, top, right, bottom, so 2 is the smallest y and 3 the largest
    // x.
    EXPECT_EQ(doc.GetMinY(), 2.0);
    EXPECT_EQ(doc.GetMaxX(), 3.0);
}

TEST(CLayerDoc, FindLineStyleSearchesByHalving)
{
    CEditLayerDoc doc;
    LINE_STYLE style{};
    // The ids go in out of order, 13 before 9, yet 9 is then found at index 0 and 13 at index 1.
    // The table must be kept sorted by id, or a search by halving would miss entries.
    doc.SetLineStyleOverride(&style, 13);
    doc.SetLineStyleOverride(&style, 9);
    LINE_STYLE found{};
    EXPECT_EQ(doc.FindLineStyle(13, &found), 1);
    EXPECT_EQ(found.dwId, 13u);
    // The caller may pass no output and ask for the index alone.
    EXPECT_EQ(doc.FindLineStyle(9, nullptr), 0);
    // 11 falls between the two ids held, so the search has to end with -1 instead of the nearest
    // entry.
    EXPECT_EQ(doc.FindLineStyle(11, &found), -1);
}

TEST(CLayerDoc, FindRecordByIdSkipsDeletedRecords)
{
    std::vector<OBJECT_RECORD> records;
    // Ten records with ids 4, 8 and so on up to 40. The search needs them ascending, and the steps
    // of 4 leave gaps to look for.
    for (DWORD id = 4; id <= 40; id += 4)
        records.push_back(LayerBytes::Record(TYPE_POINT, id, 0, 0, 0, 0));
    // This is the record with id 16. The deleted bit is added to its type while its id stays, so
    // the table remains sorted and only this lookup changes, from 3 to -1.
    records[3].wType |= OBJ_DELETED;
    const int n = static_cast<int>(records.size());
    OBJECT_RECORD out{};
    // Every id of the table is found, first and last included; a gap is not.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(CLayerDoc::FindRecordById(records.data(), n, records[i].dwId, &out), i == 3 ? -1 : i);
    // 22 lies in the gap between 20 and 24. The next two checks cover an empty table and an id
    // above the last one.
    EXPECT_EQ(CLayerDoc::FindRecordById(records.data(), n, 22, &out), -1);
    EXPECT_EQ(CLayerDoc::FindRecordById(records.data(), 0, 4, &out), -1);
    EXPECT_EQ(CLayerDoc::FindRecordById(records.data(), n, 0xfffffff0u, &out), -1);
}

TEST_F(CLayerDocFile, TheExampleLayerIs1703Bytes)
{
    LayerFixture layer;
    BuildExample(layer);
    const std::string path = dir.File("example.glb");
    ASSERT_TRUE(layer.Save(path));
    const std::string bytes = TempDir::Read(path);
    // The size adds up as 1024 for the header, 6 records * 64 = 384, 12 vertices * 18 = 216, and
    // 79 for the text (76 of header, 2 letters and a NUL): 1703 in all.
    ASSERT_EQ(bytes.size(), 1703u);
    LAYER_HEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.dwPointCount, 3u);
    EXPECT_EQ(header.dwLineCount, 2u);
    EXPECT_EQ(header.dwTextCount, 1u);
    EXPECT_EQ(header.dwLineVertexBytes, 12u * 18u);
    EXPECT_EQ(header.dwTextBytes, 79u);
    // The text's bytes end the file: its header, "AB" and the NUL.
    EXPECT_EQ(bytes.substr(1703 - 3), std::string("AB\0", 3));
    // The second line's vertices follow the first's.
    OBJECT_RECORD second;
    // Three points and the first line come before it, so the second line is the fifth record, at
    // 1024 + 256 = 1280.
    std::memcpy(&second, bytes.data() + 1024 + 4 * 64, sizeof second);
    EXPECT_EQ(second.dwCount, 7u);
    // The first line's 5 vertices take 90 bytes, and the second list starts right after them.
    EXPECT_EQ(second.dwOffset, 5u * 18u);
}

TEST_F(CLayerDocFile, ALayerReadBackHoldsTheBytesThatWereWritten)
{
    LayerFixture layer;
    BuildExample(layer);
    LINE_STYLE style{0, 0x123456, 2, 3, 1.5f};
    // The override puts a style into the layer, so the comparison also covers a style block, which
    // files made with LayerBytes do not have.
    layer.Doc().SetLineStyleOverride(&style, layer.Doc().m_header.dwHighestId - 2);
    // With a reference scale of its own the open has nothing to fill in.
    layer.Doc().m_header.pointStyle.dRefScale = 1.0;
    const std::string first = dir.File("first.glb");
    ASSERT_TRUE(layer.Save(first));

    CLayerDoc read;
    ASSERT_TRUE(read.OnOpenDocument(first.c_str()));
    // The header is part of this comparison, so anything that opening changed in it would show up
    // here.
    EXPECT_EQ(FirstDifference(DocumentBytes(read), TempDir::Read(first)), std::string::npos);

    // Opened for editing, the records lose their run-time bits; from then on
    // saving and reading again changes nothing.
    CEditLayerDoc edit;
    ASSERT_TRUE(edit.OnOpenDocument(first.c_str()));
    const std::string second = dir.File("second.glb");
    ASSERT_TRUE(edit.OnSaveDocument(second.c_str()));
    CEditLayerDoc again;
    ASSERT_TRUE(again.OnOpenDocument(second.c_str()));
    const std::string third = dir.File("third.glb");
    ASSERT_TRUE(again.OnSaveDocument(third.c_str()));
    // The second file is compared with the third, not with the first, because opening for editing
    // may already have changed bits in the records. Against the first file only the size has to
    // agree.
    EXPECT_EQ(FirstDifference(TempDir::Read(second), TempDir::Read(third)), std::string::npos);
    EXPECT_EQ(TempDir::Read(second).size(), TempDir::Read(first).size());
}

// Run-time state bits in a file's records: the plain document keeps them as
// the file holds them; opened for editing, every record of every table is
// live, unselected and not in view.
TEST_F(CLayerDocFile, OpenedForEditingTheFilesStateBitsAreDropped)
{
    LayerBytes file;
    // The point, the line and the text are each marked deleted, so the three objects counted below
    // show that the bit is dropped in every table used here.
    file.points.push_back(LayerBytes::Record(TYPE_POINT | OBJ_DELETED | OBJ_IN_VIEW, 4, 1, 1, 0, 0));
    file.AddLine(5, {V(0, 0, 1), V(1, 1)});
    file.lines[0].wType |= OBJ_DELETED | OBJ_SELECTED;
    file.AddText(7, "Hi");
    file.texts[0].wType |= OBJ_DRAWN_STYLED | OBJ_DELETED;
    file.Count();
    const std::string path = dir.Write("state.glb", file.Bytes());

    CLayerDoc plain;
    ASSERT_TRUE(plain.OnOpenDocument(path.c_str()));
    // The header is left out, because opening fills in the missing reference scale and so changes
    // it. The records and data after it must match byte for byte.
    EXPECT_EQ(FirstDifference(DocumentBytes(plain).substr(LAYER_HEADER_SIZE), file.Bytes().substr(LAYER_HEADER_SIZE)),
              std::string::npos);

    CEditLayerDoc edit;
    ASSERT_TRUE(edit.OnOpenDocument(path.c_str()));
    EXPECT_EQ(edit.GetObjectCount(), 3);
    EXPECT_EQ(edit.GetSelectedCount(), 0);
    for (int i = 0; i < 3; ++i) {
        OBJECT_RECORD record{};
        ASSERT_NE(edit.GetRecordAt(&record, i), 0);
        EXPECT_EQ(record.wType & OBJ_STATE_MASK, 0) << "record " << i;
    }
}

// Vertex lists need not follow each other from the start of their block,
// and bytes that no list covers are not part of any object.
TEST_F(CLayerDocFile, VertexListsInAnotherOrderOpen)
{
    for (const bool reordered : {false, true}) {
        LayerBytes file;
        file.AddLine(5, {V(0, 0, 1), V(1, 1), V(2, 2)});
        file.AddLine(9, {V(5, 5, 1), V(6, 6)});
        // This vertex would be refused if a line used it. It sits at bytes 90 to 107, past both
        // lists, so the check must follow the records' lists and not sweep the whole block.
        const GRAPHIC_VERTEX stray = V(NAN, INFINITY);
        file.lineVertices.append(reinterpret_cast<const char*>(&stray), sizeof stray);
        if (reordered) {
            // The second line's list at the start of the block, the first
            // line's from its third vertex on, over the second's old place.
            file.lines[0].dwOffset = 2 * 18;
            // The second line now covers bytes 0 to 35 and the first 36 to 89. The lists still
            // fill the same 90 bytes, but no longer in record order.
            file.lines[1].dwOffset = 0;
        }
        file.Count();
        CLayerDoc doc;
        EXPECT_TRUE(doc.OnOpenDocument(dir.Write("lists.glb", file.Bytes()).c_str())) << "reordered " << reordered;
    }
}

TEST_F(CLayerDocFile, SignatureAndVersionIgnoreCase)
{
    LayerBytes file;
    std::strcpy(file.header.szSignature, "glb");
    file.Count();
    CLayerDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(dir.Write("lower.glb", file.Bytes()).c_str()));

    std::strcpy(file.header.szVersion, "5.4");
    CLayerDoc other;
    EXPECT_FALSE(other.OnOpenDocument(dir.Write("old.glb", file.Bytes()).c_str()));
    // A wrong version is treated differently from a damaged file, which does bring up a message.
    EXPECT_EQ(ModalHook::Shown().size(), 0u) << "a file of another kind is refused without a message";
    EXPECT_STREQ(other.m_header.szVersion, "5.5") << "the document keeps its own header";
}

TEST_F(CLayerDocFile, AMissingReferenceScaleIsFittedToTheExtent)
{
    LayerBytes file;
    // The header from InitLayerHeader has no reference scale, so the open derives one from this
    // extent of 4000 by 3000.
    file.header.dMaxX = 4000;
    file.header.dMaxY = 3000;
    file.Count();
    CLayerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.Write("fit.glb", file.Bytes()).c_str()));
    EXPECT_DOUBLE_EQ(doc.m_header.pointStyle.dRefScale, 0.2);

    file.header.pointStyle.dRefScale = 3.0;
    CLayerDoc kept;
    ASSERT_TRUE(kept.OnOpenDocument(dir.Write("kept.glb", file.Bytes()).c_str()));
    // The extent is the same as before, so only the scale stored in the file explains why 3.0
    // stays and 0.2 is not put in its place.
    EXPECT_EQ(kept.m_header.pointStyle.dRefScale, 3.0);
}

TEST_F(CLayerDocFile, AFileThatCannotBeOpenedIsReported)
{
    CLayerDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("missing.glb").c_str()));
    // Unlike a file of another kind, a path that cannot be opened gives exactly one message.
    EXPECT_EQ(ModalHook::Shown().size(), 1u);
}

// Files that do not hold together are refused with a message that names
// the file and what is wrong with it, and leave nothing behind that could be
// read outside a block.
struct BrokenFile {
    const char* name;
    // Runs after Count(), so a spoilt count stands. A plain function pointer is enough because the
    // lambdas in the table capture nothing.
    void (*spoil)(LayerBytes&);
    // For damage that no field can express: the byte is taken off after the file has been put
    // together.
    bool trimLastByte;
    // What the message says is wrong; the objects, unless told.
    const char* why = "its objects do not hold together, so the file is damaged";
};
constexpr const char* kCutShort = "it is cut short, ending before the objects its header counts";
constexpr const char* kHeaderNotNumbers = "its header holds values that are not numbers";

// Each file is checked in both forms of the record check: the one this
// processor uses and the plain one used where it has no vector instructions.
class CLayerDocBrokenFile : public CLayerDocFile,
                            public ::testing::WithParamInterface<std::tuple<BrokenFile, RecordCheckForm>> {
protected:
    void SetUp() override
    {
        CLayerDocFile::SetUp();
        // The form is a global setting, so it must be in place before the test opens its first
        // file, and TearDown has to set it back for the tests that follow.
        SetRecordCheckForm(std::get<1>(GetParam()));
    }
    void TearDown() override
    {
        SetRecordCheckForm(RecordCheckForm::Vector);
        CLayerDocFile::TearDown();
    }

    // The sizes here are what the broken cases count on: the first line's vertices at bytes 0 to
    // 53, the second's at 54 to 89, and a text block of 76 + 6 = 82 bytes.
    static LayerBytes WholeLayer()
    {
        LayerBytes file;
        file.AddLine(5, {V(0, 0, 1), V(1, 1), V(2, 2)});
        file.AddLine(9, {V(5, 5, 1), V(6, 6)});
        file.AddText(7, "Hello");
        file.points.push_back(LayerBytes::Record(TYPE_POINT, 4, 3, 4, 0, 0));
        file.Count();
        return file;
    }
};

TEST_P(CLayerDocBrokenFile, IsRefused)
{
    const BrokenFile& broken = std::get<0>(GetParam());
    LayerBytes file = WholeLayer();
    {
        // Proves that the refusal below comes from the damage alone. This open must also show no
        // message, since exactly one is expected at the end.
        CEditLayerDoc whole;
        ASSERT_TRUE(whole.OnOpenDocument(dir.Write("whole.glb", file.Bytes()).c_str()))
            << "the layer opens before it is spoilt";
    }
    broken.spoil(file);
    std::string bytes = file.Bytes();
    if (broken.trimLastByte)
        bytes.pop_back();

    CEditLayerDoc doc;
    const std::string path = dir.Write("broken.glb", bytes);
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(ModalHook::Shown().size(), 1u) << "the user hears that the layer could not be opened";
    EXPECT_EQ(ModalHook::Shown()[0].text,
              path + "\nThis file cannot be opened as a layer: " + broken.why + ".");
    // The document describes no records it does not hold.
    EXPECT_EQ(doc.GetObjectCount(), 0);
    for (const CMemBlock& block : doc.m_blocks)
        EXPECT_EQ(ByValue(block.m_dwUsedSize), 0u);
    OBJECT_RECORD out{};
    EXPECT_EQ(doc.GetRecordAt(&out, 0), 0);
}

// Several values sit right at a limit. 0x04000000 points * 64 bytes is 2^32, which is 0 in 32
// bits. Offset 0xfffffff0 plus 54 bytes wraps to 38, inside the block of 90. Three vertices from
// byte 54 end at 108. The text with count 7 ends one byte past its 82, and with count 5 it stops
// before the NUL. ShorterCountsThanTheFile leaves 72 vertex bytes, while the second line needs 90;
// the file is longer than counted, so it is not reported as cut short.
const BrokenFile kBrokenFiles[] = {
        BrokenFile{"Truncated", [](LayerBytes&) {}, true, kCutShort},
        BrokenFile{"CountBeyondTheFile", [](LayerBytes& f) { f.header.dwLineCount = 3; }, false, kCutShort},
        BrokenFile{"BytesBeyondTheFile", [](LayerBytes& f) { f.header.dwTextBytes += 10; }, false, kCutShort},
        BrokenFile{"ShorterCountsThanTheFile", [](LayerBytes& f) { f.header.dwLineVertexBytes -= 18; }, false},
        BrokenFile{"StylesNotInTheFile", [](LayerBytes& f) { f.header.dwRegionStyleCount = 1; }, false, kCutShort},
        BrokenFile{"CountsThatOverflow", [](LayerBytes& f) { f.header.dwPointCount = 0x04000000; }, false, kCutShort},
        BrokenFile{"VerticesPastTheirBlock", [](LayerBytes& f) { f.lines[1].dwCount = 3; }, false},
        BrokenFile{"OffsetPastTheBlock", [](LayerBytes& f) { f.lines[0].dwOffset = 0xfffffff0u; }, false},
        BrokenFile{"VertexListWithoutVertices", [](LayerBytes& f) { f.lines[1].dwCount = 0; }, false},
        BrokenFile{"TextPastItsBlock", [](LayerBytes& f) { f.texts[0].dwCount = 7; }, false},
        BrokenFile{"TextWithoutItsNul", [](LayerBytes& f) { f.texts[0].dwCount = 5; }, false},
        BrokenFile{"TextWithoutAnyBytes", [](LayerBytes& f) { f.texts[0].dwCount = 0; }, false},
        // NaN and infinities that would reach device coordinates and font heights.
        BrokenFile{"ExtentNotANumber", [](LayerBytes& f) { f.header.dMaxX = NAN; }, false, kHeaderNotNumbers},
        BrokenFile{"ReferenceScaleInfinite", [](LayerBytes& f) { f.header.pointStyle.dRefScale = -INFINITY; }, false,
                   kHeaderNotNumbers},
        BrokenFile{"PenScaleNotANumber", [](LayerBytes& f) { f.header.oneWayRoadStyle.fScale = NAN; }, false,
                   kHeaderNotNumbers},
        BrokenFile{"AnchorInfinite", [](LayerBytes& f) { f.texts[0].y1 = INFINITY; }, false},
        // x1 and y1, x2 and y2 are each tested together.
        BrokenFile{"BoxMinimumXInfinite", [](LayerBytes& f) { f.lines[0].x1 = INFINITY; }, false},
        BrokenFile{"BoxMinimumYNotANumber", [](LayerBytes& f) { f.lines[1].y1 = -NAN; }, false},
        BrokenFile{"BoxNotANumber", [](LayerBytes& f) { f.lines[1].x2 = NAN; }, false},
        BrokenFile{"BoxMaximumYInfinite", [](LayerBytes& f) { f.lines[0].y2 = -INFINITY; }, false},
        BrokenFile{"PointXInfinite",
                   [](LayerBytes& f) {
                       f.points.push_back(LayerBytes::Record(TYPE_POINT, 4, INFINITY, 0, 0, 0));
                       // Without the new count the file would hold one record more than its header
                       // says, and the following blocks would be read from the wrong place.
                       f.Count();
                   },
                   false},
        BrokenFile{"PointYNotANumber",
                   [](LayerBytes& f) {
                       f.points.push_back(LayerBytes::Record(TYPE_POINT, 4, 0, NAN, 0, 0));
                       f.Count();
                   },
                   false},
        // Vertices are tested two at a time, an odd last one on its own.
        BrokenFile{"FirstVertexInfinite", [](LayerBytes& f) { PutDouble(f.lineVertices, 2, INFINITY); }, false},
        BrokenFile{"VertexNotANumber", [](LayerBytes& f) { PutDouble(f.lineVertices, 18 + 2, NAN); }, false},
        BrokenFile{"VertexYInfinite", [](LayerBytes& f) { PutDouble(f.lineVertices, 2 * 18 + 10, -INFINITY); }, false},
        BrokenFile{"VertexOfListsInAnotherOrderInfinite",
                   [](LayerBytes& f) {
                       f.lines[0].dwOffset = 2 * 18;
                       f.lines[1].dwOffset = 0;
                       // Byte 82 is the y of the block's fifth vertex. After the swap it is the
                       // third and last of the first line's list, the odd one that is tested on
                       // its own.
                       PutDouble(f.lineVertices, 4 * 18 + 10, INFINITY);
                   },
                   false},
        BrokenFile{"TextReferenceScaleInfinite", [](LayerBytes& f) { PutDouble(f.textData, 0, INFINITY); }, false},
};

INSTANTIATE_TEST_SUITE_P(Layers, CLayerDocBrokenFile,
                         ::testing::Combine(::testing::ValuesIn(kBrokenFiles),
                                            ::testing::Values(RecordCheckForm::Vector, RecordCheckForm::Plain)),
                         [](const auto& info) {
                             // Test names must be unique within the suite, so the plain form gets
                             // a suffix, as in Truncated and Truncated_Plain.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == RecordCheckForm::Plain ? "_Plain" : "");
                         });

// Another writer's bytes after the last block: the layer opens with its
// counted objects, and opening leaves the file as it was.
TEST_F(CLayerDocFile, BytesAfterTheBlocksAreIgnored)
{
    LayerBytes file;
    file.AddLine(5, {V(0, 0, 1), V(1, 1), V(2, 2)});
    file.AddText(7, "Hello");
    file.Count();
    // The length is given because the trailer contains a NUL: 7 letters, the NUL and one more
    // byte. Without it the string would end after the letters.
    const std::string bytes = file.Bytes() + std::string("trailer\0\x01", 9);
    const std::string path = dir.Write("padded.glb", bytes);

    CEditLayerDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_TRUE(ModalHook::Shown().empty());
    EXPECT_EQ(doc.GetLineCount(), 1);
    EXPECT_EQ(doc.GetTextCount(), 1);
    // The last block is where trailing bytes would end up if the rest of the file were read into
    // it. It must hold the 82 counted bytes and no more.
    EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_TEXT_DATA].m_dwUsedSize), ByValue(file.header.dwTextBytes));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(TempDir::Read(path) == bytes);
}

TEST_F(CLayerDocFile, SavingRecomputesTheExtentOverDeletedRecordsAndTextAnchors)
{
    LayerFixture layer;
    layer.AddPoint(10, 20);
    const DWORD far = layer.AddPoint(500, -40);
    layer.AddText(-30, 5, "a long text that reaches far", -100);
    CEditLayerDoc& doc = layer.Doc();
    doc.DeleteObject(far, 0);
    // Absurd minimums make sure that the values checked below were computed by the save and not
    // left over from adding the objects.
    doc.m_header.dMinX = doc.m_header.dMinY = 1e9;
    CLayerDoc& asLayer = doc;
    // The qualified call bypasses virtual dispatch, so CLayerDoc's own save runs although the
    // object is an edit document.
    ASSERT_TRUE(asLayer.CLayerDoc::OnSaveDocument(dir.File("extent.glb").c_str()));
    // The text's anchor gives -30, the deleted point gives -40 and 500, and the live point gives
    // 20.
    EXPECT_EQ(doc.GetMinX(), -30.0);
    EXPECT_EQ(doc.GetMinY(), -40.0);
    EXPECT_EQ(doc.GetMaxX(), 500.0);
    EXPECT_EQ(doc.GetMaxY(), 20.0) << "a text counts with its anchor only";
}

TEST_F(CLayerDocFile, SavingALayerWithoutObjectsKeepsItsExtent)
{
    CEditLayerDoc doc;
    // These are written straight into the header, past the setters, so the modified flag is raised
    // by hand below. With no objects to measure, the save has to leave them alone.
    doc.m_header.dMinX = -5;
    doc.m_header.dMaxX = 7;
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(dir.File("empty.glb").c_str()));
    CLayerDoc read;
    ASSERT_TRUE(read.OnOpenDocument(dir.File("empty.glb").c_str()));
    EXPECT_EQ(read.GetMinX(), -5.0);
    EXPECT_EQ(read.GetMaxX(), 7.0);
}

TEST_F(CLayerDocFile, AFailedWriteLeavesTheOldFileWhole)
{
    LayerFixture layer;
    BuildExample(layer);
    const std::string path = dir.File("whole.glb");
    ASSERT_TRUE(layer.Save(path));
    const std::string before = TempDir::Read(path);

    layer.AddPoint(99, 99);
    ASSERT_TRUE(layer.Doc().IsModified());
    // Every write from the first to the last fails in turn.
    for (int skip = 0;; ++skip) {
        ModalHook::Reset();
        // One write fails after the first skip writes have gone through. The setting is cleared
        // right after the save, before the checks.
        SetFileWriteFailures(1, skip);
        const BOOL saved = layer.Save(path);
        SetFileWriteFailures(0);
        // A save succeeds once skip reaches the number of writes it makes, which means each of
        // them has failed once. The bound of 50 below stops the loop if that never happens.
        if (saved)
            break;
        EXPECT_EQ(TempDir::Read(path), before) << "write " << skip;
        EXPECT_TRUE(layer.Doc().IsModified());
        EXPECT_EQ(ModalHook::Shown().size(), 1u);
        ASSERT_LT(skip, 50);
    }
    // The save that succeeds adds just the new point, one record of 64 bytes: 1703 becomes 1767.
    EXPECT_EQ(TempDir::Read(path).size(), before.size() + 64);
    EXPECT_FALSE(layer.Doc().IsModified());
    // No temporary file of the failed attempts is left beside the layer.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(CLayerDocFile, OutOfMemoryWhileSizingTheBlocksEmptiesTheLayer)
{
    LayerFixture layer;
    std::vector<CDoublePoint> many;
    // 3000 vertices take 54000 bytes, more than the first step of 32768 that a block grows by.
    for (int i = 0; i < 3000; ++i)
        many.push_back({double(i), double(i % 7)});
    layer.AddLine(many);
    const std::string path = dir.File("big.glb");
    ASSERT_TRUE(layer.Save(path));

    CLayerDoc doc;
    SetGlobalMemoryFailures(1);
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
    SetGlobalMemoryFailures(0);
    // The header's counts must go back to zero along with the blocks, or the document would
    // describe a line it has no bytes for.
    EXPECT_EQ(doc.m_header.dwLineCount, 0u);
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, 0u);
    for (const CMemBlock& block : doc.m_blocks)
        EXPECT_EQ(ByValue(block.m_dwUsedSize), 0u);
    // The same document is used again, which shows that a failed open leaves it fit for another
    // try.
    EXPECT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.m_header.dwLineCount, 1u);
}

TEST_F(CLayerDocFile, ReadHeaderOnlyTakesTheHeaderAndEmptiesTheBlocks)
{
    LayerFixture layer("Named");
    BuildExample(layer);
    ASSERT_TRUE(layer.Save(dir.File("named.glb")));
    CEditLayerDoc doc;
    // A different name is set first, so that "Named" can only have come from the file.
    doc.SetLayerProperties("Other", 1, 1, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(doc.ReadHeaderOnly(dir.File("named.glb").c_str()));
    EXPECT_EQ(doc.GetLayerName(), CString("Named"));
    // The file's header counts six objects, but their records were not read, so those counts must
    // not remain in the document.
    EXPECT_EQ(doc.GetObjectCount(), 0);
    EXPECT_FALSE(doc.ReadHeaderOnly(dir.File("none.glb").c_str()));
}
