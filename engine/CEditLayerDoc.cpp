/*
 * Edits a map layer held in memory blocks: four tables of fixed-size records (points, lines,
 * regions, texts), data blocks for vertices and text that records reach by offset, and blocks of
 * style overrides keyed by object id. An addition appends the data first and then the record.
 * WriteRecord and SetRecordState keep the deleted counts and the spatial index in step with a
 * changed record. Deleting just marks a record, and packing before a save drops it. The selection
 * is kept twice, as an id list and as a bit in the records, with a mask of selected kinds beside
 * them.
 */
#include "engine/CEditLayerDoc.h"

#include "engine/BlockLock.h"
#include "engine/CBlockArchive.h"
#include "engine/geometry.h"
#include "engine/hittest.h"
#include "engine/idsearch.h"
#include "engine/LayerSpatialIndex.h"
#include "engine/stringutil.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/msgbox.h"
#include "platform/base/fileapi.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CEditLayerDoc, CLayerDoc)

namespace {

// Pixel distances become map distances by dividing by the view's scale: at a scale of 2, the 5
// pixels here are 2.5 map units and the 8 below are 4.
constexpr double PickTolerancePixels = 5.0;  // a hit that stops the scan
constexpr double PickLimitPixels = 8.0;      // the farthest a point may be picked
constexpr double NearestPointLimitPixels = 40.0;
constexpr double NearestPointStopPixels = 20.0;
constexpr double SnapStopPixels = 5.0;
// A text record keeps its width and height in x2 and y2. The larger of them times this factor
// bounds a cheap test made before the label box is worked out: a text 100 wide and 20 high is
// tried up to 140 from its anchor along either axis.
constexpr double TextPickReach = 1.4;   // texts farther than this x their size are not tried
constexpr double TextSelectReach = 2.0; // the same for rectangle selection
constexpr int LabelBoxVertices = 5;
constexpr DWORD RecordSize = sizeof(OBJECT_RECORD);

bool IsDeleted(const OBJECT_RECORD& r) { return (r.wType & OBJ_DELETED) != 0; }
// Picking, snapping and selection by area see only live records that the
// last visibility pass of a view marked in view.
bool IsPickable(const OBJECT_RECORD& r) { return (r.wType & OBJ_IN_VIEW) && !(r.wType & OBJ_DELETED); }

// The table of an object's class; -1 for a record of no class.
int TableOfClass(WORD type)
{
    switch (GetObjectClass(type)) {
    case OBJ_CLASS_POINT:
        return TABLE_POINTS;
    case OBJ_CLASS_LINE:
        return TABLE_LINES;
    case OBJ_CLASS_REGION:
        return TABLE_REGIONS;
    case OBJ_CLASS_TEXT:
        return TABLE_TEXTS;
    default:
        return -1;
    }
}

// The delete filter: 0, the type byte, its class or its shape.
bool FilterMatches(WORD filter, WORD type)
{
    return filter == 0 || filter == GetObjectType(type) || filter == GetObjectClass(type)
           || filter == GetObjectShape(type);
}

// The sum of both axis distances, not the straight line: from (0,0) to (3,4) it is 7, not 5. Pixel
// limits compared with it reach less far along a diagonal than along an axis.
double Manhattan(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) + std::fabs(ay - by); }

double NearestManhattan(const GRAPHIC_VERTEX* v, int count, double x, double y)
{
    double best = DBL_MAX;
    for (int i = 0; i < count; ++i)
        best = std::min(best, Manhattan(v[i].x, v[i].y, x, y));
    return best;
}

// The index of the pickable record nearest by `distance` (negative: not a
// candidate) that is nearer than `limit`, or -1. The search ends at the
// first record nearer than `stop`.
template <class Distance>
int NearestRecord(const OBJECT_RECORD* r, DWORD count, double limit, double stop, Distance distance)
{
    // Starting from the limit lets one comparison serve for both the reach and the best so far.
    // The comparison is strict, so a record exactly at the limit is no hit, and of two records at
    // equal distance the earlier in the table stays.
    double best = limit;
    int hit = -1;
    for (DWORD i = 0; i < count; ++i) {
        if (!IsPickable(r[i]))
            continue;
        const double d = distance(r[i]);
        if (d >= 0.0 && d < best) {
            best = d;
            hit = static_cast<int>(i);
            // A record this near is good enough, so a later one that is nearer still is not looked
            // for. With a limit of 8, a stop of 5 and distances of 7, 4 and 1, the second record
            // is the answer.
            if (best < stop)
                break;
        }
    }
    return hit;
}

// The data of a record inside its locked data block, or nullptr when the
// record has none or it would lie outside the block.
BYTE* DataOf(const BlockLock& data, const OBJECT_RECORD& r)
{
    // The sum below is done in 64 bits, so that an offset near the top of 32 bits cannot wrap
    // round and pass the test. In a block of 180 bytes, 4 vertices of 18 bytes at offset 108 end
    // at 180 and are accepted; 5 vertices are not.
    const unsigned long long bytes = RecordDataBytes(r);
    if (bytes == 0 || r.dwCount == 0 || !data.Ok())
        return nullptr;
    if (static_cast<unsigned long long>(r.dwOffset) + bytes > data.Size())
        return nullptr;
    return data.Data() + r.dwOffset;
}

const GRAPHIC_VERTEX* VerticesOf(const BlockLock& data, const OBJECT_RECORD& r)
{
    return IsVertexList(r.wType) ? reinterpret_cast<const GRAPHIC_VERTEX*>(DataOf(data, r)) : nullptr;
}

// A working object that stands for a record without data: rectangles and
// ellipses, whose outline the geometry generates from the box.
GRAPHIC_OBJECT ShapeObject(const OBJECT_RECORD& r)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    object.record = r;
    return object;
}

bool BoxMeetsRect(const OBJECT_RECORD& r, double minX, double minY, double maxX, double maxY)
{
    // Touching counts as meeting, since the comparisons include the edges. Both corners are
    // expected in the record; a text keeps its size in x2 and y2 and cannot be tested this way.
    return r.x1 <= maxX && r.x2 >= minX && r.y1 <= maxY && r.y2 >= minY;
}

// The text of a working object's data, bounded by its block: its NUL
// terminated copy when the block lacks the NUL.
bool TextOfObject(GRAPHIC_OBJECT* object, std::vector<BYTE>& bytes)
{
    BlockLock lock(&object->data);
    if (!lock.Ok() || lock.Size() < sizeof(TEXT_HEADER))
        return false;
    // Whatever lies behind the header counts as text, and the search for the NUL stops at the
    // block's end. A header with 10 bytes of text and no NUL among them gives 76 + 10 + 1 bytes.
    const DWORD available = lock.Size() - sizeof(TEXT_HEADER);
    const BYTE* text = lock.Data() + sizeof(TEXT_HEADER);
    const void* nul = std::memchr(text, '\0', available);
    const DWORD length = nul ? static_cast<DWORD>(static_cast<const BYTE*>(nul) - text) : available;
    bytes.assign(lock.Data(), lock.Data() + sizeof(TEXT_HEADER) + length);
    bytes.push_back(0);
    return true;
}

// The store keeps only texts whose count bytes hold their NUL.
bool TextDataHoldsNul(const BYTE* data, DWORD count)
{
    return count > 0 && std::memchr(data + sizeof(TEXT_HEADER), '\0', count) != nullptr;
}

struct TempBlock {
    CMemBlock block{};
    ~TempBlock() { CMemBlock::Free(&block); }
};

// A changed object's type word with the run-time state of the stored record,
// less the drawn-in-its-own-style mark.
WORD KeepStoredState(WORD type, WORD stored)
{
    // The object's own state bits are dropped, because it may be older than the stored record: one
    // loaded before its object was selected must not deselect it when written back. Leaving out
    // OBJ_DRAWN_STYLED clears that mark with the change.
    return static_cast<WORD>((type & ~OBJ_STATE_MASK) | (stored & OBJ_STATE_MASK & ~OBJ_DRAWN_STYLED));
}

} // namespace

DWORD SelectionKindOf(BYTE type)
{
    switch (type) {
    case TYPE_POINT:
        return KIND_POINT;
    case TYPE_RECT_LINE:
        return KIND_RECT_LINE;
    case TYPE_ELLIPSE_LINE:
        return KIND_ELLIPSE_LINE;
    case TYPE_POLYLINE:
        return KIND_POLYLINE;
    case TYPE_RECT_REGION:
        return KIND_RECT_REGION;
    case TYPE_ELLIPSE_REGION:
        return KIND_ELLIPSE_REGION;
    case TYPE_POLYGON:
        return KIND_POLYGON;
    case TYPE_TEXT:
        return KIND_TEXT;
    default:
        return 0;
    }
}

CEditLayerDoc::CEditLayerDoc() = default;

CEditLayerDoc::~CEditLayerDoc() { m_selectedIds.RemoveAll(); }

// ---- internal helpers --------------------------------------------------------

int CEditLayerDoc::FindInTable(int table, DWORD id, OBJECT_RECORD* out)
{
    // Gives the record's index in the table, or -1 when the table number has no block or the id is
    // not found. An index of 0 is a hit, so callers compare with 0 rather than test for truth. The
    // output may be null when the index is enough.
    CMemBlock* block = GetTableBlock(table);
    return block ? FindIndexById(block, out, id) : -1;
}

// Replaces one stored record and passes the change on to the deleted count and the spatial index.
// Code that changes a deleted mark or a position by another way has to send both notes itself, or
// live counts and views drift from the table.
void CEditLayerDoc::WriteRecord(int table, int index, const OBJECT_RECORD& record)
{
    CMemBlock* block = GetTableBlock(table);
    WORD before = record.wType;
    {
        BlockLock lock(block);
        if (lock.Ok() && static_cast<DWORD>(index) < lock.Size() / RecordSize)
            before = lock.As<OBJECT_RECORD>()[index].wType;
    }
    if (CMemBlock::Write(block, static_cast<DWORD>(index) * RecordSize, &record, RecordSize)) {
        NoteStateChange(table, before, record.wType);
        NoteRecordChanged(table, static_cast<DWORD>(index), record);
    }
}

// OnOpenDocument makes the index when a layer has been read from a file; until there is one, there
// is nothing to tell.
void CEditLayerDoc::NoteRecordChanged(int table, DWORD index, const OBJECT_RECORD& record)
{
    if (m_pSpatialIndex && table >= 0)
        m_pSpatialIndex->NoteRecordChanged(table, index, record);
}

void CEditLayerDoc::TablesChanged(int table)
{
    if (!m_pSpatialIndex)
        return;
    if (table < 0)
        m_pSpatialIndex->InvalidateAll();
    else
        m_pSpatialIndex->Invalidate(table);
}

// Takes back data that was appended for a record that could then not be added. The block's used
// size and the byte count in the header move together, as the header has to describe the bytes the
// block holds.
void CEditLayerDoc::TruncateData(int table, DWORD usedSize)
{
    CMemBlock::SetUsedSize(GetDataBlock(table), usedSize);
    *GetDataBytesField(table) = usedSize;
}

// Turns an index that runs through points, lines, regions and texts in that order into a table and
// an index in it. Deleted records count too. With 3 points and 2 lines, index 4 leaves 1 after the
// points and so means the second line.
bool CEditLayerDoc::LocateGlobalIndex(int globalIndex, int* table, int* index)
{
    if (globalIndex < 0)
        return false;
    long long rest = globalIndex;
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        const long long count = *GetRecordCountField(t);
        if (rest < count) {
            *table = t;
            *index = static_cast<int>(rest);
            // The header's count alone does not prove that the record is there: it must also end
            // within the block's used bytes. Table and index are set even when this fails, so
            // callers look at the result first.
            return static_cast<unsigned long long>(rest + 1) * RecordSize <= GetTableBlock(t)->m_dwUsedSize;
        }
        rest -= count;
    }
    return false;
}

// Builds a working object from a stored record: styles first, then a private copy of its vertices
// or text. The result is 1 also when the record has no data or its data lies outside the block,
// and -2 when memory ran out. Whatever the object held before is overwritten without being freed.
int CEditLayerDoc::LoadObject(int table, const OBJECT_RECORD& record, GRAPHIC_OBJECT* out, bool withDefaults)
{
    std::memset(out, 0, sizeof *out);
    out->record = record;
    if (withDefaults) {
        out->wStyleSource = STYLE_SOURCE_LAYER;
        out->pointStyle = m_header.pointStyle;
        out->lineStyle = m_header.lineStyle;
        out->regionStyle = m_header.regionStyle;
    }
    if (table == TABLE_POINTS && FindPointStyle(record.dwId, &out->pointStyle) >= 0)
        out->wStyleSource = STYLE_SOURCE_OBJECT;
    else if (table == TABLE_LINES && FindLineStyle(record.dwId, &out->lineStyle) >= 0)
        out->wStyleSource = STYLE_SOURCE_OBJECT;
    else if (table == TABLE_REGIONS && FindRegionStyle(record.dwId, &out->regionStyle) >= 0)
        out->wStyleSource = STYLE_SOURCE_OBJECT;

    const unsigned long long bytes = RecordDataBytes(record);
    if (bytes == 0 || record.dwCount == 0)
        return 1;
    BlockLock data(GetDataBlock(table));
    const BYTE* source = DataOf(data, record);
    if (!source)
        return 1;
    try {
        out->data.m_dwUsedSize = static_cast<DWORD>(bytes);
        CMemBlock::Alloc(&out->data);
        if (!CMemBlock::Write(&out->data, 0, source, static_cast<DWORD>(bytes)))
            AfxThrowMemoryException();
    } catch (CMemoryException&) {
        CMemBlock::Free(&out->data);
        std::memset(&out->data, 0, sizeof out->data);
        return -2;
    }
    return 1;
}

// ---- 1-5: nearest point and live counts ----------------------------------------

int CEditLayerDoc::FindNearestPoint(GRAPHIC_OBJECT* out, double* x, double* y, double scale)
{
    // Finds the nearest point in view within 40 pixels, ending early at one nearer than 20; at a
    // scale of 2 these are 20 and 10 map units. Just the record is filled in: data and styles of
    // the object stay as the caller left them, and on 0 nothing is touched.
    BlockLock lock(GetTableBlock(TABLE_POINTS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double limit = NearestPointLimitPixels / scale;
    const double stop = NearestPointStopPixels / scale;
    const int hit = NearestRecord(r, count, limit, stop,
                                  [&](const OBJECT_RECORD& rec) { return Manhattan(rec.x1, rec.y1, *x, *y); });
    if (hit < 0)
        return 0;
    out->record = r[hit];
    return 1;
}

// Counts records less those marked deleted, without a pass through the table. The record count is
// held to what the block can contain and the subtraction to the records there are, so a mismatch
// cannot wrap round to a huge number. With 5 records and 2 deleted it gives 3.
int CEditLayerDoc::LiveCount(int table)
{
    const DWORD records = std::min<DWORD>(*GetRecordCountField(table), GetTableBlock(table)->m_dwUsedSize / RecordSize);
    return static_cast<int>(records - std::min(records, m_deletedRecords[table]));
}

int CEditLayerDoc::GetPointCount() { return LiveCount(TABLE_POINTS); }
int CEditLayerDoc::GetLineCount() { return LiveCount(TABLE_LINES); }
int CEditLayerDoc::GetRegionCount() { return LiveCount(TABLE_REGIONS); }
int CEditLayerDoc::GetTextCount() { return LiveCount(TABLE_TEXTS); }

int CEditLayerDoc::TableOfBlock(const CMemBlock* block)
{
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t)
        if (block == GetTableBlock(t))
            return t;
    return -1;
}

// The exclusive or keeps the deleted bit just where it changed, so deleting a record twice counts
// once. A new record is reported with a state of 0 before it.
void CEditLayerDoc::NoteStateChange(int table, WORD before, WORD after)
{
    if (table < 0 || ((before ^ after) & OBJ_DELETED) == 0)
        return;
    if (after & OBJ_DELETED)
        ++m_deletedRecords[table];
    else if (m_deletedRecords[table] > 0)
        --m_deletedRecords[table];
}

void CEditLayerDoc::RecountDeleted(int table)
{
    BlockLock lock(GetTableBlock(table));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = std::min<DWORD>(*GetRecordCountField(table), lock.Size() / RecordSize);
    DWORD deleted = 0;
    for (DWORD i = 0; i < count; ++i)
        if (IsDeleted(r[i]))
            ++deleted;
    m_deletedRecords[table] = deleted;
}

void CEditLayerDoc::RecountAllDeleted()
{
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t)
        RecountDeleted(t);
}

// ---- 6-8: adding -----------------------------------------------------------------

int CEditLayerDoc::AppendIndexRecord(CMemBlock* table, OBJECT_RECORD* record, int t, BOOL keepId)
{
    // Adding the record is the last step of an addition. The result is 1 when it is stored and 0
    // when not; the table's used size is then as before, and the caller can cut back the data it
    // appended. The new id and the in-view mark also go into the caller's record.
    DWORD* count = GetRecordCountField(t);
    const DWORD used = table->m_dwUsedSize;
    assert(used == *count * RecordSize && "a table's used size is its record count x 64");
    // The sum is taken in 64 bits, as two 32-bit sizes could wrap. Used bytes may reach 0xffff0000
    // but not pass it; the same ceiling holds for vertex data and for packing.
    if (static_cast<unsigned long long>(used) + RecordSize > 0xffff0000ull)
        return 0;
    const bool wasLocked = table->m_nState == CMemBlock::Locked;
    try {
        CMemBlock::SetSize(table, used + RecordSize);
    } catch (CMemoryException&) {
        CMemBlock::SetUsedSize(table, used);
        return 0;
    }
    if (!keepId)
        record->dwId = MakeObjectId(t, m_header.dwHighestId);
    // A kept id can be higher than those made here. The mark has to rise to it, because new ids
    // are derived from that mark.
    if (m_header.dwHighestId < record->dwId) // by value: both records are packed
        m_header.dwHighestId = record->dwId;
    record->wType |= OBJ_IN_VIEW;
    // The selected and styled marks are cleared in the stored copy alone: the new id is not in the
    // selection list, and bit and list must agree.
    OBJECT_RECORD stored = *record;
    stored.wType &= static_cast<WORD>(~(OBJ_SELECTED | OBJ_DRAWN_STYLED));
    if (!CMemBlock::Write(table, used, &stored, RecordSize)) {
        CMemBlock::SetUsedSize(table, used);
        if (!wasLocked)
            CMemBlock::Unlock(table);
        return 0;
    }
    if (!wasLocked)
        CMemBlock::Unlock(table);
    ++*count;
    NoteStateChange(t, 0, stored.wType);
    NoteRecordChanged(t, used / RecordSize, stored);
    return 1;
}

int CEditLayerDoc::AppendData(CMemBlock* data, CMemBlock* objectData)
{
    return CMemBlock::AppendBlock(data, objectData);
}

// Stores a text as a header followed by its characters and NUL. The parts are put together in a
// temporary block first, because the extent is worked out from both. For "abc" the count is 4 and
// the data takes 76 + 4 = 80 bytes.
int CEditLayerDoc::AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId)
{
    const std::size_t length = std::strlen(text);
    // The bound leaves room in 32 bits for the NUL and the 76 header bytes that are added below.
    if (length >= 0xfff00000u)
        return -2;
    const DWORD count = static_cast<DWORD>(length + 1);
    TempBlock data;
    try {
        data.block.m_dwUsedSize = sizeof(TEXT_HEADER) + count;
        CMemBlock::Alloc(&data.block);
    } catch (CMemoryException&) {
        return -2;
    }
    CMemBlock::Write(&data.block, 0, header, sizeof(TEXT_HEADER));
    CMemBlock::Write(&data.block, sizeof(TEXT_HEADER), text, count);
    record->dwCount = count;
    {
        BlockLock lock(&data.block);
        ComputeGraphicExtent(record, lock.Data());
    }

    CMemBlock* textData = GetDataBlock(TABLE_TEXTS);
    const DWORD oldUsed = textData->m_dwUsedSize;
    record->dwOffset = oldUsed;
    if (!AppendData(textData, &data.block))
        return -2;
    m_header.dwTextBytes = textData->m_dwUsedSize;
    if (!AppendIndexRecord(GetTableBlock(TABLE_TEXTS), record, TABLE_TEXTS, keepId)) {
        TruncateData(TABLE_TEXTS, oldUsed);
        return -2;
    }
    // Just the anchor goes into the extent here, as x2 and y2 of a text are a width and a height,
    // not a corner.
    UpdateExtent(record->x1, record->y1, record->x1, record->y1, 0);
    SetModifiedFlag();
    return 1;
}

// Adds a record with raw data given by pointer: vertices, or a text header with its characters
// behind it. The result is 1, -1 for a record or data it cannot take, and -2 when memory or block
// size ran out. Vertex data must hold as many vertices as the record's count says, and a text must
// end in a NUL.
int CEditLayerDoc::AddIndexRecord(OBJECT_RECORD* record, const void* data, BOOL keepId)
{
    const int t = TableOfClass(record->wType);
    if (t < 0)
        return -1;
    if (t == TABLE_TEXTS) {
        if (!data)
            return -1;
        const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
        // The record's count is not used for texts: AddTextObject measures the characters up to
        // the NUL and sets it.
        return AddTextObject(record, header, static_cast<const char*>(data) + sizeof(TEXT_HEADER), keepId);
    }
    // A vertex list without vertices would point at nothing; the store keeps
    // none of them.
    if (IsVertexList(record->wType) && (!data || record->dwCount == 0))
        return -1;
    ComputeGraphicExtent(record, data);

    CMemBlock* table = GetTableBlock(t);
    if (t == TABLE_POINTS) {
        if (!AppendIndexRecord(table, record, t, keepId))
            return -2;
        UpdateExtent(record->x1, record->y1, record->x1, record->y1, 0);
        SetModifiedFlag();
        return 1;
    }
    CMemBlock* vertices = GetDataBlock(t);
    const DWORD oldUsed = vertices->m_dwUsedSize;
    if (IsVertexList(record->wType)) {
        const unsigned long long bytes = RecordDataBytes(*record);
        if (bytes + oldUsed > 0xffff0000ull)
            return -2;
        record->dwOffset = oldUsed;
        if (!CMemBlock::AppendBytes(vertices, data, static_cast<DWORD>(bytes)))
            return -2;
        *GetDataBytesField(t) = vertices->m_dwUsedSize;
    }
    if (!AppendIndexRecord(table, record, t, keepId)) {
        TruncateData(t, oldUsed);
        return -2;
    }
    UpdateExtent(record->x1, record->y1, record->x2, record->y2, 0);
    SetModifiedFlag();
    return 1;
}

namespace {
// Drops duplicate vertices (and closes the rings of a region) of a working
// object's vertex list; the vertex count afterwards, or -2 when memory ran
// out (the list as it was).
int CleanVertexList(GRAPHIC_OBJECT* object)
{
    CMemBlock* data = &object->data;
    if (data->m_hMemory == 0 || data->m_nState == CMemBlock::Empty || data->m_dwUsedSize < sizeof(GRAPHIC_VERTEX)) {
        object->record.dwCount = 0;
        return 0;
    }
    try {
        // The count is taken from the block's size again after both steps, since either may change
        // it: 90 bytes are 5 vertices. Rings are closed after the duplicates are gone, and for a
        // region of fewer than 3 vertices not at all.
        RemoveDuplicateVertices(data);
        object->record.dwCount = data->m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
        if (GetObjectClass(object->record.wType) == OBJ_CLASS_REGION && object->record.dwCount >= 3) {
            ClosePolygonRings(data);
            object->record.dwCount = data->m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
        }
    } catch (CMemoryException&) {
        object->record.dwCount = data->m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
        return -2;
    }
    return static_cast<int>(object->record.dwCount);
}

// Too few vertices to store: a line needs 2, a region 3.
bool TooFewVertices(const OBJECT_RECORD& r)
{
    return GetObjectClass(r.wType) == OBJ_CLASS_LINE ? r.dwCount < 2 : r.dwCount < 3;
}
} // namespace

// Adds a working object and tidies it on the way, so its vertex list, count, extent and id may
// have changed when this returns. Lines and regions left with too few vertices give 1 without
// being stored. Otherwise 1 means stored, -1 an object it cannot take, and -2 no memory.
int CEditLayerDoc::AddObject(GRAPHIC_OBJECT* object, BOOL keepId)
{
    OBJECT_RECORD& r = object->record;
    const int t = TableOfClass(r.wType);
    if (t < 0)
        return -1;
    if (IsVertexList(r.wType)) {
        if (CleanVertexList(object) < 0)
            return -2;
        if (TooFewVertices(r))
            return 1;
    }
    ComputeObjectExtent(object);

    if (t == TABLE_POINTS) {
        if (!AppendIndexRecord(GetTableBlock(t), &r, t, keepId))
            return -2;
    } else if (t == TABLE_TEXTS) {
        std::vector<BYTE> text;
        if (!TextOfObject(object, text))
            return -1;
        const int added = AddIndexRecord(&r, text.data(), keepId);
        if (added != 1)
            return added;
    } else {
        CMemBlock* vertices = GetDataBlock(t);
        const DWORD oldUsed = vertices->m_dwUsedSize;
        if (IsVertexList(r.wType)) {
            r.dwOffset = oldUsed;
            if (!AppendData(vertices, &object->data))
                return -2;
            *GetDataBytesField(t) = vertices->m_dwUsedSize;
        }
        if (!AppendIndexRecord(GetTableBlock(t), &r, t, keepId)) {
            TruncateData(t, oldUsed);
            return -2;
        }
    }
    UpdateExtentForObject(object, 0);
    SetModifiedFlag();
    // The append has settled the id, so the style comes after it. The three styles go in together,
    // and an override table takes ids of its own class alone; texts have no such table.
    if (object->wStyleSource == STYLE_SOURCE_OBJECT && t != TABLE_TEXTS) {
        OBJECT_STYLE style{object->lineStyle, object->regionStyle, object->pointStyle};
        SetObjectStyle(&style, r.dwId);
    }
    return 1;
}

// ---- 9, 10: changing ---------------------------------------------------------------

namespace {
// The data a working object brings for its record: its block's bytes when
// they hold what the record's count says (a text with its NUL), else none.
const BYTE* ObjectDataFor(const BlockLock& lock, const OBJECT_RECORD& r)
{
    // A block longer than the count needs is accepted, a shorter one is not. A text must have its
    // NUL within the count, or a reader that stops at the NUL would run on into the next text.
    const unsigned long long bytes = RecordDataBytes(r);
    if (bytes == 0 || !lock.Ok() || lock.Size() < bytes || r.dwCount == 0)
        return nullptr;
    if (IsText(r.wType) && !TextDataHoldsNul(lock.Data(), r.dwCount))
        return nullptr;
    return lock.Data();
}
} // namespace

// Brings the override table in line with the object's style source: an object that does not bring
// a style of its own loses its override, and one that does updates the override it has.
void CEditLayerDoc::RestyleChangedObject(GRAPHIC_OBJECT* object)
{
    const DWORD id = object->record.dwId;
    if (object->wStyleSource != STYLE_SOURCE_OBJECT) {
        RemoveObjectStyle(id);
        return;
    }
    // An object's own style replaces an override it has; it makes none.
    bool hasOverride = false;
    switch (GetIdTable(id)) {
    case TABLE_POINTS:
        hasOverride = FindPointStyle(id, nullptr) >= 0;
        break;
    case TABLE_LINES:
        hasOverride = FindLineStyle(id, nullptr) >= 0;
        break;
    case TABLE_REGIONS:
        hasOverride = FindRegionStyle(id, nullptr) >= 0;
        break;
    default:
        break;
    }
    if (hasOverride) {
        OBJECT_STYLE own{object->lineStyle, object->regionStyle, object->pointStyle};
        SetObjectStyle(&own, id);
    }
}

// Chooses between writing over the old data and moving it to the end. Points, rectangles and
// ellipses have just a record; the others stay in place while their count does not grow. A line
// going from 5 vertices to 4 keeps its place, from 5 to 6 it moves. With too few vertices left the
// result is 1 and the stored object stays as it was.
int CEditLayerDoc::ModifyObject(GRAPHIC_OBJECT* object)
{
    OBJECT_RECORD& r = object->record;
    if (GetObjectClass(r.wType) == OBJ_CLASS_POINT || IsShapeObject(r.wType))
        return UpdateObjectInPlace(object);
    const int t = TableOfClass(r.wType);
    if (t < 0)
        return -1;
    if (IsVertexList(r.wType)) {
        if (CleanVertexList(object) < 0)
            return 0;
        if (TooFewVertices(r))
            return 1;
    }
    OBJECT_RECORD stored;
    const int index = FindInTable(t, r.dwId, &stored);
    if (index < 0)
        return -1;
    if (r.dwCount <= stored.dwCount)
        return UpdateObjectInPlace(object);

    // The data no longer fits in its old place: it goes to the end of the
    // block, and the old bytes stay unreferenced until the save packs them.
    ComputeObjectExtent(object);
    SetModifiedFlag();
    CMemBlock* data = GetDataBlock(t);
    const DWORD oldUsed = data->m_dwUsedSize;
    {
        CMemBlock view = object->data;
        BlockLock lock(&view);
        const BYTE* bytes = ObjectDataFor(lock, r);
        if (!bytes)
            return -1;
        const unsigned long long n = RecordDataBytes(r);
        if (n + oldUsed > 0xffff0000ull || !CMemBlock::AppendBytes(data, bytes, static_cast<DWORD>(n)))
            return 0;
    }
    *GetDataBytesField(t) = data->m_dwUsedSize;
    // The record is repointed after the append succeeded. Until then it leads to the old data, so
    // a failure leaves the stored object whole.
    OBJECT_RECORD updated = r;
    updated.wType = KeepStoredState(r.wType, stored.wType);
    updated.dwOffset = oldUsed;
    WriteRecord(t, index, updated);
    UpdateExtentForObject(object, 2);
    RestyleChangedObject(object);
    return 1;
}

// Overwrites record and data where they are. Type, extent and count come from the object; the
// offset and the state marks stay those of the store. 0 means that the data did not fit or was not
// usable, and the record was left alone; an object that is not in the table gives 1.
int CEditLayerDoc::UpdateObjectInPlace(GRAPHIC_OBJECT* object)
{
    OBJECT_RECORD& r = object->record;
    const int t = TableOfClass(r.wType);
    if (t < 0)
        return 1;
    OBJECT_RECORD stored;
    const int index = FindInTable(t, r.dwId, &stored);
    if (index < 0)
        return 1;
    ComputeObjectExtent(object);
    SetModifiedFlag();

    OBJECT_RECORD updated = r;
    updated.wType = KeepStoredState(r.wType, stored.wType);
    updated.dwOffset = stored.dwOffset;
    const unsigned long long bytes = RecordDataBytes(updated);
    if (bytes > 0) {
        // Written over the old data only when it fits there: more bytes
        // would run into the data of the objects behind it.
        if (bytes > RecordDataBytes(stored) || stored.dwCount == 0)
            return 0;
        CMemBlock view = object->data;
        BlockLock lock(&view);
        const BYTE* source = ObjectDataFor(lock, updated);
        if (!source || !CMemBlock::Write(GetDataBlock(t), stored.dwOffset, source, static_cast<DWORD>(bytes)))
            return 0;
    } else if (IsVertexList(updated.wType)) {
        return 0; // a vertex list of no vertices is not kept
    }
    WriteRecord(t, index, updated);
    UpdateExtentForObject(object, 2);
    RestyleChangedObject(object);
    return 1;
}

// ---- 11, 12: deleting and emptying -------------------------------------------------

void CEditLayerDoc::DeleteRecord(CMemBlock* table, int index) { SetRecordState(table, index, OBJ_DELETED, 1); }

// Marks an object deleted. Its bytes and its place stay until the table is packed, so the indexes
// of other records do not shift. An id not found and a type the filter rejects both give 1. The id
// remains in the selection list, where lookups no longer find a record for it.
int CEditLayerDoc::DeleteObject(DWORD id, WORD typeFilter)
{
    if (id == ID_ALL_SELECTED)
        return DeleteObjects(typeFilter);
    const int t = GetIdTable(id);
    OBJECT_RECORD record;
    const int index = FindInTable(t, id, &record);
    if (index < 0)
        return 1;
    if (FilterMatches(typeFilter, record.wType)) {
        RemoveObjectStyle(id);
        DeleteRecord(GetTableBlock(t), index);
        SetModifiedFlag();
    }
    // Kinds and extent are worked out anew, because the object gone may have been the last of its
    // kind or the one on the edge.
    UpdateSelectionKinds(0);
    UpdateExtent(0.0, 0.0, 0.0, 0.0, 1);
    return 1;
}

// Goes through the selection without changing the list, so the loop index stays right. -1 means
// that nothing was selected; objects the filter turned away do not change the result.
int CEditLayerDoc::DeleteObjects(WORD typeFilter)
{
    if (m_selectedIds.GetSize() == 0)
        return -1;
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        const DWORD id = m_selectedIds[k];
        const int t = GetIdTable(id);
        OBJECT_RECORD record;
        const int index = FindInTable(t, id, &record);
        if (index < 0 || !FilterMatches(typeFilter, record.wType))
            continue;
        RemoveObjectStyle(id);
        DeleteRecord(GetTableBlock(t), index);
    }
    SetModifiedFlag();
    UpdateExtent(0.0, 0.0, 0.0, 0.0, 1);
    return 1;
}

int CEditLayerDoc::FreeObjectTables(DWORD mask)
{
    bool failed = false;
    // One block that cannot be reset does not stop the others. Its count is then left as it was,
    // and the result becomes -2.
    auto reset = [&](int block, DWORD* count) {
        try {
            CMemBlock::Reset(&m_blocks[block]);
            *count = 0;
        } catch (CMemoryException&) {
            failed = true;
        }
    };
    if (mask & FREE_POINTS) {
        reset(BLOCK_POINTS, &m_header.dwPointCount);
        reset(BLOCK_POINT_STYLES, &m_header.dwPointStyleCount);
    }
    if (mask & FREE_LINES) {
        reset(BLOCK_LINES, &m_header.dwLineCount);
        reset(BLOCK_LINE_VERTICES, &m_header.dwLineVertexBytes);
        reset(BLOCK_LINE_STYLES, &m_header.dwLineStyleCount);
    }
    if (mask & FREE_REGIONS) {
        reset(BLOCK_REGIONS, &m_header.dwRegionCount);
        reset(BLOCK_REGION_VERTICES, &m_header.dwRegionVertexBytes);
        reset(BLOCK_REGION_STYLES, &m_header.dwRegionStyleCount);
    }
    if (mask & FREE_TEXTS) {
        reset(BLOCK_TEXTS, &m_header.dwTextCount);
        reset(BLOCK_TEXT_DATA, &m_header.dwTextBytes);
    }
    RecountAllDeleted();
    TablesChanged(-1);
    SetModifiedFlag();
    return failed ? -2 : 1;
}

// ---- 13, 14: moving and rotating ----------------------------------------------------

bool CEditLayerDoc::CopyObjectTransformed(int table, const OBJECT_RECORD& record, BYTE* data, DWORD* newId)
{
    // The changed copy becomes a new object with an id of its own. The data must be a private
    // buffer and not a pointer into the store, as the append can move the block it would point to.
    OBJECT_RECORD copy = record;
    // A text ends within its count, as the reader found it: the records of a
    // file may share bytes, and moving one can overwrite another's NUL.
    if (data && IsText(copy.wType))
        data[sizeof(TEXT_HEADER) + copy.dwCount - 1] = 0;
    int added = -1;
    if (table == TABLE_TEXTS) {
        // Only a text record has a text behind its header; another record a
        // file put in the text table has none to copy.
        if (data && IsText(copy.wType))
            added = AddTextObject(&copy, reinterpret_cast<const TEXT_HEADER*>(data),
                                  reinterpret_cast<const char*>(data) + sizeof(TEXT_HEADER), FALSE);
    } else {
        added = AddIndexRecord(&copy, data, FALSE);
    }
    *newId = copy.dwId;
    return added == 1;
}

// What moving or rotating does to one object: its record and data, and the
// point-style override of a point (TRUE when the override changed).
struct SelectionTransform {
    std::function<void(OBJECT_RECORD& record, BYTE* data)> apply;
    std::function<bool(POINT_STYLE& style)> adjustPointStyle;
};

// Applies one change to the selected objects or to copies of them. In place, the record is changed
// in a local copy and its data directly in the block, and WriteRecord then stores the record.
// Copies are not added to the selection, so the list does not grow under the loop.
int CEditLayerDoc::TransformSelection(BOOL copy, const SelectionTransform& transform)
{
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        const DWORD id = m_selectedIds[k];
        const int t = GetIdTable(id);
        OBJECT_RECORD record;
        const int index = FindInTable(t, id, &record);
        if (index < 0)
            continue;
        POINT_STYLE pointStyle;
        const bool hasPointStyle = t == TABLE_POINTS && FindPointStyle(id, &pointStyle) >= 0;
        const bool pointStyleChanged = hasPointStyle && transform.adjustPointStyle(pointStyle);
        if (!copy) {
            {
                BlockLock data(GetDataBlock(t));
                transform.apply(record, DataOf(data, record));
            }
            WriteRecord(t, index, record);
            if (pointStyleChanged)
                SetPointStyleOverride(&pointStyle, id);
            continue;
        }
        // The tables grow while the copy is added, so its data is taken out
        // of the block first.
        std::vector<BYTE> bytes;
        {
            BlockLock data(GetDataBlock(t));
            const BYTE* source = DataOf(data, record);
            if (source)
                bytes.assign(source, source + RecordDataBytes(record));
        }
        BYTE* data = bytes.empty() ? nullptr : bytes.data();
        transform.apply(record, data);
        DWORD newId = 0;
        if (!CopyObjectTransformed(t, record, data, &newId))
            continue;
        if (hasPointStyle) {
            SetPointStyleOverride(&pointStyle, newId);
        } else if (t == TABLE_LINES) {
            LINE_STYLE style;
            if (FindLineStyle(id, &style) >= 0)
                SetLineStyleOverride(&style, newId);
        } else if (t == TABLE_REGIONS) {
            REGION_STYLE style;
            if (FindRegionStyle(id, &style) >= 0)
                SetRegionStyleOverride(&style, newId);
        }
    }
    UpdateExtent(0.0, 0.0, 0.0, 0.0, 1);
    SetModifiedFlag();
    return 1;
}

int CEditLayerDoc::MoveSelection(double dx, double dy, BOOL copy)
{
    SelectionTransform move;
    move.apply = [dx, dy](OBJECT_RECORD& record, BYTE* data) {
        MoveRecord(&record, IsVertexList(record.wType) ? reinterpret_cast<GRAPHIC_VERTEX*>(data) : nullptr, dx, dy);
    };
    move.adjustPointStyle = [](POINT_STYLE&) { return false; };
    return TransformSelection(copy, move);
}

int CEditLayerDoc::RotateSelection(double angle, double textAngle, double cx, double cy, BOOL copy)
{
    SelectionTransform rotate;
    rotate.apply = [=](OBJECT_RECORD& record, BYTE* data) {
        double newTextAngle = textAngle;
        // The font keeps its orientation in tenths of a degree. A text at 450 turned by 30 gets 45
        // + 30 = 75 degrees; without a header the given angle is used as it is.
        if (IsText(record.wType) && data)
            newTextAngle = reinterpret_cast<TEXT_HEADER*>(data)->lf.lfOrientation / 10.0 + textAngle;
        RotateRecord(&record, data, cx, cy, angle, newTextAngle);
    };
    rotate.adjustPointStyle = [angle](POINT_STYLE& style) {
        if (style.bKind == POINT_KIND_SYMBOL) {
            // Symbol styles count in steps of 3 degrees, so 90 becomes 30, with fractions cut off.
            // Font styles below count in tenths with the sign turned, so 45 becomes -450.
            style.param.symbol.bRotation = static_cast<BYTE>(static_cast<int>(angle / 3.0));
            return true;
        }
        if (style.bKind == POINT_KIND_FONT) {
            style.param.font.nEscapement = static_cast<SHORT>(-static_cast<int>(angle * 10.0));
            return true;
        }
        return false;
    };
    return TransformSelection(copy, rotate);
}

// ---- 15-17: snapping, picking, selecting by area --------------------------------------

double CEditLayerDoc::FindNearestObject(double* x, double* y, double scale)
{
    // Moves the position to the nearest point, vertex or text anchor and gives the distance. There
    // is no upper limit, so a caller that wants to snap within some distance has to compare the
    // result itself. DBL_MAX means that nothing in view offered a place, and the position is
    // unchanged.
    const double stop = SnapStopPixels / scale;
    const double px = *x;
    const double py = *y;
    double best = DBL_MAX;
    double bx = px, by = py;
    // Set by the first candidate nearer than 5 pixels, this ends the vertex, record and table
    // loops together. When several are that near, points come before vertices, and those before
    // texts.
    bool done = false;
    auto consider = [&](double cx, double cy) {
        const double d = Manhattan(cx, cy, px, py);
        if (d < best) {
            best = d;
            bx = cx;
            by = cy;
        }
        if (d < stop)
            done = true;
    };
    {
        BlockLock points(GetTableBlock(TABLE_POINTS));
        const OBJECT_RECORD* r = points.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = points.Size() / RecordSize; i < n && !done; ++i)
            if (IsPickable(r[i]))
                consider(r[i].x1, r[i].y1);
    }
    for (int t : {TABLE_LINES, TABLE_REGIONS}) {
        BlockLock table(GetTableBlock(t));
        BlockLock data(GetDataBlock(t));
        const OBJECT_RECORD* r = table.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = table.Size() / RecordSize; i < n && !done; ++i) {
            if (!IsPickable(r[i]))
                continue;
            const GRAPHIC_VERTEX* v = VerticesOf(data, r[i]);
            for (DWORD j = 0; v && j < r[i].dwCount && !done; ++j)
                consider(v[j].x, v[j].y);
        }
    }
    {
        BlockLock texts(GetTableBlock(TABLE_TEXTS));
        const OBJECT_RECORD* r = texts.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = texts.Size() / RecordSize; i < n && !done; ++i)
            if (IsPickable(r[i]))
                consider(r[i].x1, r[i].y1);
    }
    *x = bx;
    *y = by;
    return best;
}

// A pick's end: the record found (none when `hit` is negative) is selected
// and its index given back.
int CEditLayerDoc::SelectPicked(CMemBlock* table, int hit, int* index)
{
    if (hit < 0)
        return -1;
    *index = hit;
    return SelectRecord(table, hit);
}

// Selection lives in two places that must agree: the id list and the bit in the record. The id is
// added first, so a memory failure leaves the bit unset as well. 1 is newly selected, 2 was
// selected already, and its id is not listed twice.
int CEditLayerDoc::SelectRecord(CMemBlock* table, int index)
{
    BlockLock lock(table);
    if (!lock.Ok() || index < 0 || static_cast<DWORD>(index) >= lock.Size() / RecordSize)
        return -1;
    OBJECT_RECORD& record = lock.As<OBJECT_RECORD>()[index];
    if (record.wType & OBJ_SELECTED)
        return 2;
    try {
        m_selectedIds.Add(record.dwId);
    } catch (CMemoryException&) {
        return -1;
    }
    record.wType |= OBJ_SELECTED;
    return 1;
}

void CEditLayerDoc::AddSelectionKind(const OBJECT_RECORD* record)
{
    m_dwSelectionKinds |= SelectionKindOf(GetObjectType(record->wType));
}

// Has two uses: flags other than 0 are added to the mask, while 0 works the mask out anew from the
// selection. The pass ends early once the mask is full, and ids of deleted objects, which are not
// found, add nothing.
DWORD CEditLayerDoc::UpdateSelectionKinds(DWORD flags)
{
    if (flags) {
        m_dwSelectionKinds |= flags;
        return m_dwSelectionKinds;
    }
    m_dwSelectionKinds = 0;
    for (int k = m_selectedIds.GetSize() - 1; k >= 0 && m_dwSelectionKinds != KIND_ALL; --k) {
        const DWORD id = m_selectedIds[k];
        OBJECT_RECORD record;
        if (FindInTable(GetIdTable(id), id, &record) >= 0)
            AddSelectionKind(&record);
    }
    return m_dwSelectionKinds;
}

// A click takes a point less than 8 pixels away, and the first one nearer than 5 ends the search.
// The result is that of SelectRecord, so 2 means a point that was selected before; -1 means none
// near.
int CEditLayerDoc::PickPoint(double x, double y, double scale, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_POINTS);
    BlockLock lock(table);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    if (count == 0)
        return -1;
    const double tol = PickTolerancePixels / scale;
    const int hit = NearestRecord(r, count, PickLimitPixels / scale, tol,
                                  [&](const OBJECT_RECORD& rec) { return Manhattan(rec.x1, rec.y1, x, y); });
    return SelectPicked(table, hit, index);
}

// Takes the first line in table order that meets a square reaching 5 pixels to each side, not the
// nearest one. The box test comes first, as it spares distant lines the walk along their vertices.
int CEditLayerDoc::PickLine(double x, double y, double scale, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_LINES);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_LINES));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double tol = PickTolerancePixels / scale;
    const CDoubleRect pick(x - tol, y - tol, x + tol, y + tol);
    for (DWORD i = 0; i < count; ++i) {
        if (!IsPickable(r[i]) || !BoxMeetsRect(r[i], pick.left, pick.top, pick.right, pick.bottom))
            continue;
        bool hit = false;
        if (IsVertexList(r[i].wType)) {
            const GRAPHIC_VERTEX* v = VerticesOf(data, r[i]);
            hit = v && PolylineIntersectsRect(pick, v, static_cast<int>(r[i].dwCount), nullptr, nullptr);
        } else if (IsShapeObject(r[i].wType)) {
            GRAPHIC_OBJECT shape = ShapeObject(r[i]);
            hit = GraphicObjectDistance(&shape, x, y, scale) >= 0.0;
        }
        if (hit) {
            *index = static_cast<int>(i);
            return SelectRecord(table, static_cast<int>(i));
        }
    }
    return -1;
}

int CEditLayerDoc::PickRegion(double x, double y, double scale, BOOL regionEdge, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_REGIONS);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_REGIONS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double tol = PickTolerancePixels / scale;
    const CDoubleRect pick(x - tol, y - tol, x + tol, y + tol);
    const int hit = NearestRecord(r, count, DBL_MAX, tol, [&](const OBJECT_RECORD& rec) {
        if (!(rec.x1 <= x && x <= rec.x2 && rec.y1 <= y && y <= rec.y2))
            return -1.0;
        double d = -1.0;
        if (IsVertexList(rec.wType)) {
            const GRAPHIC_VERTEX* v = VerticesOf(data, rec);
            const int n = static_cast<int>(rec.dwCount);
            if (!v)
                return -1.0;
            // Inside mode measures to the nearest vertex, so where regions overlap, the one with a
            // vertex closer to the click tends to win. Edge mode gives 0 for an outline that meets
            // the pick square, which is below the stop value and ends the search at once.
            if (!regionEdge) {
                if (PointInPolygon(x, y, v, n) == POLY_INSIDE)
                    d = NearestManhattan(v, n, x, y);
            } else if (PolylineIntersectsRect(pick, v, n, nullptr, nullptr)) {
                d = 0.0;
            }
        } else if (IsShapeObject(rec.wType)) {
            GRAPHIC_OBJECT shape = ShapeObject(rec);
            d = GraphicObjectDistance(&shape, x, y, scale);
        }
        return d;
    });
    return SelectPicked(table, hit, index);
}

int CEditLayerDoc::PickText(double x, double y, double scale, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_TEXTS);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_TEXTS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double tol = PickTolerancePixels / scale;
    double bestCorner = DBL_MAX;
    int hit = -1;
    for (DWORD i = 0; i < count; ++i) {
        const OBJECT_RECORD& rec = r[i];
        if (!IsPickable(rec))
            continue;
        // The reach is a cheap first test around the anchor. The label box, which needs the scale
        // and the header from the data block, is worked out for the texts that remain.
        const double width = rec.x2, height = rec.y2;
        const double reach = TextPickReach * std::max(width, height);
        if (std::fabs(rec.x1 - x) > reach || std::fabs(rec.y1 - y) > reach)
            continue;
        const BYTE* text = DataOf(data, rec);
        if (!text)
            continue;
        GRAPHIC_VERTEX box[LabelBoxVertices];
        GetTextLabelBox(&rec, text, scale, box, LabelBoxVertices, nullptr);
        if (PointInPolygon(x, y, box, LabelBoxVertices) != POLY_INSIDE)
            continue;
        hit = static_cast<int>(i);
        bestCorner = std::min(bestCorner, NearestManhattan(box, LabelBoxVertices, x, y));
        if (bestCorner < tol)
            break;
    }
    return SelectPicked(table, hit, index);
}

// Tries the shown classes in the order points, lines, texts, regions and stops at the first hit,
// so a point or line wins over the area it lies on. The object found is selected, its kind noted
// and a loaded copy handed out, which the caller has to free.
int CEditLayerDoc::PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge)
{
    const WORD flags = m_header.wDisplayFlags;
    int table = -1;
    int index = -1;
    int result = -1;
    if (flags & LAYER_SHOW_POINTS) {
        table = TABLE_POINTS;
        result = PickPoint(*x, *y, scale, &index);
    }
    if (result < 0 && (flags & LAYER_SHOW_LINES)) {
        table = TABLE_LINES;
        result = PickLine(*x, *y, scale, &index);
    }
    if (result < 0 && (flags & LAYER_SHOW_TEXTS)) {
        table = TABLE_TEXTS;
        result = PickText(*x, *y, scale, &index);
    }
    if (result < 0 && (flags & LAYER_SHOW_REGIONS) == LAYER_SHOW_REGIONS) {
        table = TABLE_REGIONS;
        result = PickRegion(*x, *y, scale, regionEdge, &index);
    }
    if (result < 0)
        return -1;

    // The record is copied out after the selection, so the object handed out carries the selected
    // mark, and the lock ends before the data is loaded.
    OBJECT_RECORD record;
    {
        BlockLock lock(GetTableBlock(table));
        record = lock.As<OBJECT_RECORD>()[index];
    }
    AddSelectionKind(&record);
    // A memory failure leaves the picked object without its data.
    LoadObject(table, record, out, true);
    SnapToGraphicObject(out, *x, *y);
    return result;
}

// Counts the points that become selected; those selected earlier stay so and are not counted.
// Points exactly on the edge belong to the rectangle.
int CEditLayerDoc::SelectPointsInRect(double minX, double minY, double maxX, double maxY)
{
    CMemBlock* table = GetTableBlock(TABLE_POINTS);
    BlockLock lock(table);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    int selected = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        if (!IsPickable(r[i]) || r[i].x1 < minX || r[i].x1 > maxX || r[i].y1 < minY || r[i].y1 > maxY)
            continue;
        if (SelectRecord(table, static_cast<int>(i)) == 1) {
            AddSelectionKind(&r[i]);
            ++selected;
        }
    }
    return selected;
}

namespace {
// Lines and regions that meet a rectangle: a vertex list whose outline meets
// it, a rectangle or ellipse that crosses it; boxes rule out the rest first.
template <class Select>
int SelectOutlinesInRect(CMemBlock* table, CMemBlock* dataBlock, const CDoubleRect& rect, Select select)
{
    BlockLock lock(table);
    BlockLock data(dataBlock);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    int selected = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        const OBJECT_RECORD& rec = r[i];
        if (!IsPickable(rec) || !BoxMeetsRect(rec, rect.left, rect.top, rect.right, rect.bottom))
            continue;
        bool meets = false;
        if (IsVertexList(rec.wType)) {
            const GRAPHIC_VERTEX* v = VerticesOf(data, rec);
            meets = v && PolylineIntersectsRect(rect, v, static_cast<int>(rec.dwCount), nullptr, nullptr);
        } else if (IsShapeObject(rec.wType)) {
            GRAPHIC_OBJECT shape = ShapeObject(rec);
            meets = GraphicObjectCrossesRect(&shape, rect.left, rect.top, rect.right, rect.bottom);
        }
        if (meets && select(static_cast<int>(i), rec))
            ++selected;
    }
    return selected;
}
} // namespace

int CEditLayerDoc::SelectLinesInRect(double minX, double minY, double maxX, double maxY)
{
    CMemBlock* table = GetTableBlock(TABLE_LINES);
    return SelectOutlinesInRect(table, GetDataBlock(TABLE_LINES), CDoubleRect(minX, minY, maxX, maxY),
                                [&](int i, const OBJECT_RECORD& rec) {
                                    if (SelectRecord(table, i) != 1)
                                        return false;
                                    AddSelectionKind(&rec);
                                    return true;
                                });
}

int CEditLayerDoc::SelectRegionsInRect(double minX, double minY, double maxX, double maxY)
{
    CMemBlock* table = GetTableBlock(TABLE_REGIONS);
    return SelectOutlinesInRect(table, GetDataBlock(TABLE_REGIONS), CDoubleRect(minX, minY, maxX, maxY),
                                [&](int i, const OBJECT_RECORD& rec) {
                                    if (SelectRecord(table, i) != 1)
                                        return false;
                                    AddSelectionKind(&rec);
                                    return true;
                                });
}

int CEditLayerDoc::SelectTextsInRect(double minX, double minY, double maxX, double maxY, double scale)
{
    CMemBlock* table = GetTableBlock(TABLE_TEXTS);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_TEXTS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    int selected = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        const OBJECT_RECORD& rec = r[i];
        if (!IsPickable(rec))
            continue;
        const double width = rec.x2, height = rec.y2;
        // Twice the larger of width and height widens the rectangle on every side: a text 50 wide
        // and 10 high is tried up to 100 outside it. The crossing test then decides with the label
        // itself.
        const double reach = TextSelectReach * std::max(width, height);
        if (rec.x1 < minX - reach || rec.x1 > maxX + reach || rec.y1 < minY - reach || rec.y1 > maxY + reach)
            continue;
        const BYTE* text = DataOf(data, rec);
        if (!text || !TextLabelCrossesRect(&rec, text, minX, minY, maxX, maxY, scale))
            continue;
        if (SelectRecord(table, static_cast<int>(i)) == 1) {
            AddSelectionKind(&rec);
            ++selected;
        }
    }
    return selected;
}

// Adds to the selection what the rectangle meets in the classes that are shown. It gives 1 when at
// least one object became selected and -1 otherwise, so a rectangle over objects that were
// selected already also gives -1.
int CEditLayerDoc::SelectInRect(double minX, double minY, double maxX, double maxY, double scale)
{
    const WORD flags = m_header.wDisplayFlags;
    int selected = 0;
    if (flags & LAYER_SHOW_POINTS)
        selected += SelectPointsInRect(minX, minY, maxX, maxY);
    if (flags & LAYER_SHOW_LINES)
        selected += SelectLinesInRect(minX, minY, maxX, maxY);
    if ((flags & LAYER_SHOW_REGIONS) == LAYER_SHOW_REGIONS)
        selected += SelectRegionsInRect(minX, minY, maxX, maxY);
    if (flags & LAYER_SHOW_TEXTS)
        selected += SelectTextsInRect(minX, minY, maxX, maxY, scale);
    return selected > 0 ? 1 : -1;
}

// ---- 18-24: access by id and by global index -----------------------------------------

int CEditLayerDoc::FindIndexRecordById(OBJECT_RECORD* out, DWORD id) { return FindInTable(GetIdTable(id), id, out); }

// The data comes back as a malloc copy that the caller has to free, so it outlives the lock on the
// block. The result is the index, which can be 0; -1 is an id not found and -2 no memory. The data
// pointer is null when the record has none.
int CEditLayerDoc::GetRecordAndDataById(OBJECT_RECORD* out, void** data, DWORD id)
{
    *data = nullptr;
    const int t = GetIdTable(id);
    const int index = FindInTable(t, id, out);
    if (index < 0)
        return -1;
    BlockLock block(GetDataBlock(t));
    const BYTE* source = DataOf(block, *out);
    if (!source)
        return index;
    const std::size_t bytes = static_cast<std::size_t>(RecordDataBytes(*out));
    void* copy = std::malloc(bytes);
    if (!copy)
        return -2;
    std::memcpy(copy, source, bytes);
    *data = copy;
    return index;
}

// Loads with the layer's styles as defaults. The index in the table comes back, so 0 is success;
// the object owns its data and has to be freed.
int CEditLayerDoc::GetObjectById(GRAPHIC_OBJECT* out, DWORD id)
{
    const int t = GetIdTable(id);
    OBJECT_RECORD record;
    const int index = FindInTable(t, id, &record);
    if (index < 0)
        return -1;
    if (LoadObject(t, record, out, true) < 0)
        return -2;
    return index;
}

GRAPHIC_OBJECT CEditLayerDoc::GetObjectAt(int globalIndex) { return GetObject(globalIndex); }

int CEditLayerDoc::GetRecordAt(OBJECT_RECORD* out, int globalIndex)
{
    int t = 0, index = 0;
    if (!LocateGlobalIndex(globalIndex, &t, &index))
        return 0;
    BlockLock lock(GetTableBlock(t));
    if (!lock.Ok())
        return 0;
    *out = lock.As<OBJECT_RECORD>()[index];
    return IsDeleted(*out) ? 0 : 1;
}

int CEditLayerDoc::GetIndexRecord(OBJECT_RECORD* out, void** data, int globalIndex)
{
    *data = nullptr;
    int t = 0, index = 0;
    if (!LocateGlobalIndex(globalIndex, &t, &index))
        return 0;
    BlockLock lock(GetTableBlock(t));
    if (!lock.Ok())
        return 0;
    *out = lock.As<OBJECT_RECORD>()[index];
    BlockLock block(GetDataBlock(t));
    *data = DataOf(block, *out);
    return IsDeleted(*out) ? 0 : 1;
}

// An object full of zeros stands for failure here, as there is no result code: an index past the
// end, a deleted record or no memory. A negative index is taken as 0. Styles that no override
// gives stay zero, because the layer's are not filled in.
GRAPHIC_OBJECT CEditLayerDoc::GetObject(int globalIndex)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    int t = 0, index = 0;
    if (!LocateGlobalIndex(std::max(globalIndex, 0), &t, &index))
        return object;
    OBJECT_RECORD record;
    {
        BlockLock lock(GetTableBlock(t));
        if (!lock.Ok())
            return object;
        record = lock.As<OBJECT_RECORD>()[index];
    }
    if (IsDeleted(record))
        return object;
    if (LoadObject(t, record, &object, false) < 0)
        std::memset(&object, 0, sizeof object);
    return object;
}

// ---- 25-30: selecting and deselecting by id --------------------------------------------

int CEditLayerDoc::SelectObjects(CDWordArray* ids, BOOL add)
{
    if (!add)
        DeselectObject(ID_ALL_SELECTED);
    for (int k = 0; k < ids->GetSize(); ++k)
        SelectObject(ids->GetAt(k), 0);
    return 1;
}

int CEditLayerDoc::SelectObject(DWORD id, int)
{
    const int t = GetIdTable(id);
    OBJECT_RECORD record;
    const int index = FindInTable(t, id, &record);
    if (index < 0)
        return -1;
    SelectRecord(GetTableBlock(t), index);
    AddSelectionKind(&record);
    return 1;
}

// Takes live records of the four tables whether in view or not, unlike selection by area. Emptying
// the list first keeps ids from being listed twice, as the bits are not tested here.
int CEditLayerDoc::SelectAll()
{
    m_selectedIds.RemoveAll();
    int result = 1;
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS && result == 1; ++t) {
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
            if (IsDeleted(r[i]))
                continue;
            try {
                m_selectedIds.Add(r[i].dwId);
            } catch (CMemoryException&) {
                result = -2;
                break;
            }
            r[i].wType |= OBJ_SELECTED;
        }
    }
    UpdateSelectionKinds(0);
    return result;
}

// The list is built again from the bits, so the two agree after the pass whatever the list held
// before. Of three records, one selected, one not and one deleted, just the second ends up
// selected.
int CEditLayerDoc::InvertSelection()
{
    m_selectedIds.RemoveAll();
    int result = 1;
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
            const bool select = !(r[i].wType & (OBJ_SELECTED | OBJ_DELETED));
            r[i].wType &= static_cast<WORD>(~OBJ_SELECTED);
            // After a memory failure the pass goes on to the end, as the bits of the records still
            // to come have to be cleared: the list no longer has their ids.
            if (!select || result != 1)
                continue;
            try {
                m_selectedIds.Add(r[i].dwId);
                r[i].wType |= OBJ_SELECTED;
            } catch (CMemoryException&) {
                result = -2;
            }
        }
    }
    UpdateSelectionKinds(0);
    return result;
}

// Clears the bit in the record alone. Callers take the id from the list with RemoveSelectedId, or
// the two would disagree.
int CEditLayerDoc::DeselectRecord(DWORD id)
{
    const int t = GetIdTable(id);
    const int index = FindInTable(t, id, nullptr);
    if (index >= 0)
        SetRecordState(GetTableBlock(t), index, static_cast<WORD>(~OBJ_SELECTED), 2);
    return index;
}

int CEditLayerDoc::RemoveSelectedId(DWORD id)
{
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        if (m_selectedIds[k] == id) {
            m_selectedIds.RemoveAt(k);
            return k;
        }
    }
    return -1;
}

// Takes an object out of the selection and refills the working object with the one selected last
// among those that remain, or with zeros when none does. An id that is not found gives -1 and
// leaves the working object as it was.
int CEditLayerDoc::DeselectGraphicObject(GRAPHIC_OBJECT* object)
{
    m_dwSelectionKinds = 0;
    const DWORD id = object->record.dwId;
    const int index = DeselectRecord(id);
    if (index < 0) {
        // The other selected objects keep their kinds.
        UpdateSelectionKinds(0);
        return -1;
    }
    RemoveSelectedId(id);
    FreeGraphicObject(object);
    UpdateSelectionKinds(0);
    GetLastSelectedObject(object);
    return index;
}

void CEditLayerDoc::DeselectObjects(CDWordArray* ids)
{
    for (int k = 0; k < ids->GetSize(); ++k)
        DeselectObject(ids->GetAt(k));
}

void CEditLayerDoc::DeselectObject(DWORD id)
{
    const DWORD before = m_dwSelectionKinds;
    m_dwSelectionKinds = 0;
    if (id != ID_ALL_SELECTED) {
        if (DeselectRecord(id) >= 0)
            RemoveSelectedId(id);
        // Recomputed also when the id was not found: the other selected
        // objects keep their kinds.
        UpdateSelectionKinds(0);
        return;
    }
    // Tables without a selected kind are skipped, which spares a pass through large ones. This
    // relies on the mask naming at least the kinds that are selected, so code that selects a
    // record has to add its kind too. The array is in the order of the table numbers.
    static constexpr DWORD TableKinds[4] = {KIND_POINTS, KIND_LINES, KIND_REGIONS, KIND_TEXTS};
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        if (!(before & TableKinds[t]))
            continue;
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i)
            r[i].wType &= static_cast<WORD>(~OBJ_SELECTED);
    }
    m_selectedIds.RemoveAll();
}

// ---- 31-49: counts and reading the selection -----------------------------------------

int CEditLayerDoc::GetObjectCount()
{
    // Deleted records are included, which makes this the upper end of the global indexes;
    // LiveCount leaves them out.
    return static_cast<int>(m_header.dwPointCount + m_header.dwLineCount + m_header.dwRegionCount
                            + m_header.dwTextCount);
}
int CEditLayerDoc::GetPointRecordCount() { return static_cast<int>(m_header.dwPointCount); }
int CEditLayerDoc::GetLineRecordCount() { return static_cast<int>(m_header.dwLineCount); }
int CEditLayerDoc::GetRegionRecordCount() { return static_cast<int>(m_header.dwRegionCount); }
int CEditLayerDoc::GetTextRecordCount() { return static_cast<int>(m_header.dwTextCount); }

int CEditLayerDoc::GetSelectedCount() { return m_selectedIds.GetSize(); }

namespace {
int CountIdsOfTable(const CDWordArray& ids, int table)
{
    int n = 0;
    for (int k = 0; k < ids.GetSize(); ++k)
        if (GetIdTable(ids[k]) == table)
            ++n;
    return n;
}
} // namespace

int CEditLayerDoc::GetSelectedPointCount() { return CountIdsOfTable(m_selectedIds, TABLE_POINTS); }
int CEditLayerDoc::GetSelectedLineCount() { return CountIdsOfTable(m_selectedIds, TABLE_LINES); }
int CEditLayerDoc::GetSelectedRegionCount() { return CountIdsOfTable(m_selectedIds, TABLE_REGIONS); }
int CEditLayerDoc::GetSelectedTextCount() { return CountIdsOfTable(m_selectedIds, TABLE_TEXTS); }
DWORD CEditLayerDoc::GetSelectionKinds() { return m_dwSelectionKinds; }

// Hands out copies of the selected objects, the latest selected first, up to the given number. An
// empty selection gives -1 and leaves the array alone; otherwise what the array held is freed
// before it is filled.
int CEditLayerDoc::GetSelectedObjects(GraphicObjectArray* out, int max)
{
    if (m_selectedIds.GetSize() == 0)
        return -1;
    FreeGraphicObjectArray(out);
    int delivered = 0;
    for (int k = m_selectedIds.GetSize() - 1; k >= 0 && delivered < max; --k) {
        GRAPHIC_OBJECT object;
        std::memset(&object, 0, sizeof object);
        if (GetObjectById(&object, m_selectedIds[k]) < 0)
            break;
        try {
            out->Add(object);
        } catch (CMemoryException&) {
            FreeGraphicObject(&object);
            break;
        }
        ++delivered;
    }
    return delivered > 0 ? 1 : -1;
}

// The object passed in must be valid or zeroed, as its data is freed first. Ids of deleted objects
// are passed over until one can be loaded; with none left the object is zeroed and the result is
// -1.
int CEditLayerDoc::GetLastSelectedObject(GRAPHIC_OBJECT* out)
{
    FreeGraphicObject(out);
    for (int k = m_selectedIds.GetSize() - 1; k >= 0; --k)
        if (GetObjectById(out, m_selectedIds[k]) >= 0)
            return 1;
    std::memset(out, 0, sizeof *out);
    return -1;
}

int CEditLayerDoc::GetLastSelectedRecord(OBJECT_RECORD* out)
{
    std::memset(out, 0, sizeof *out);
    for (int k = m_selectedIds.GetSize() - 1; k >= 0; --k)
        if (FindIndexRecordById(out, m_selectedIds[k]) >= 0)
            return 1;
    std::memset(out, 0, sizeof *out);
    return -1;
}

int CEditLayerDoc::FindIndexById(CMemBlock* table, OBJECT_RECORD* out, DWORD id)
{
    BlockLock lock(table);
    if (!lock.Ok() || lock.Size() == 0)
        return -1;
    return FindRecordById(lock.As<OBJECT_RECORD>(), static_cast<int>(lock.Size() / RecordSize), id, out);
}

// Writes new font settings into the header of one text or, when the id names no single text, of
// the selected ones. Headers have a fixed size, so the change is made in the block without moving
// data. -1 means that no text was changed.
int CEditLayerDoc::SetTextAttributes(LOGFONT font, double referenceScale, COLORREF colour, DWORD mask, DWORD id)
{
    std::vector<OBJECT_RECORD> targets;
    OBJECT_RECORD record;
    if (id != ID_ALL_SELECTED && FindInTable(TABLE_TEXTS, id, &record) >= 0) {
        targets.push_back(record);
    } else {
        for (int k = 0; k < m_selectedIds.GetSize(); ++k)
            if (GetIdTable(m_selectedIds[k]) == TABLE_TEXTS && FindInTable(TABLE_TEXTS, m_selectedIds[k], &record) >= 0)
                targets.push_back(record);
    }
    BlockLock data(GetDataBlock(TABLE_TEXTS));
    int changed = 0;
    for (const OBJECT_RECORD& target : targets) {
        TEXT_HEADER* header = reinterpret_cast<TEXT_HEADER*>(DataOf(data, target));
        if (!header)
            continue;
        // The whole font goes in, and the parts whose mask bit is missing are then put back from
        // this copy. With a mask of TEXT_SET_WEIGHT alone, weight and italic change while height,
        // underline, strikeout, face and colour stay.
        const TEXT_HEADER old = *header;
        header->lf = font;
        header->dRefScale = referenceScale;
        if (!(mask & TEXT_SET_SIZE)) {
            header->dRefScale = old.dRefScale;
            header->lf.lfHeight = old.lf.lfHeight;
        }
        if (!(mask & TEXT_SET_WEIGHT)) {
            header->lf.lfWeight = old.lf.lfWeight;
            header->lf.lfItalic = old.lf.lfItalic;
        }
        if (!(mask & TEXT_SET_LINES)) {
            header->lf.lfUnderline = old.lf.lfUnderline;
            header->lf.lfStrikeOut = old.lf.lfStrikeOut;
        }
        if (!(mask & TEXT_SET_FACE))
            std::memcpy(header->lf.lfFaceName, old.lf.lfFaceName, sizeof header->lf.lfFaceName);
        if (mask & TEXT_SET_COLOR)
            header->crColor = colour;
        header->lf.lfOrientation = old.lf.lfOrientation;
        ++changed;
    }
    if (changed == 0)
        return -1;
    SetModifiedFlag();
    return 1;
}

DWORD CEditLayerDoc::GetSelectedId(int i)
{
    return i >= 0 && i < m_selectedIds.GetSize() ? m_selectedIds[i] : 0xffffffffu;
}

// Starts from an inside-out rectangle, so the first corner sets both ends. With nothing found it
// comes back that way, minimum DBL_MAX and maximum -DBL_MAX, and a caller has to test for it.
CDoubleRect CEditLayerDoc::GetSelectionExtent(double scale)
{
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        const DWORD id = m_selectedIds[k];
        const int t = GetIdTable(id);
        OBJECT_RECORD r;
        if (FindInTable(t, id, &r) < 0)
            continue;
        if (t == TABLE_POINTS) {
            ExtendBounds(minX, minY, maxX, maxY, r.x1, r.y1);
        } else if (t == TABLE_TEXTS) {
            BlockLock data(GetDataBlock(t));
            const BYTE* text = DataOf(data, r);
            if (!text)
                continue;
            GRAPHIC_VERTEX box[LabelBoxVertices];
            GetTextLabelBox(&r, text, scale, box, LabelBoxVertices, nullptr);
            for (const GRAPHIC_VERTEX& v : box)
                ExtendBounds(minX, minY, maxX, maxY, v.x, v.y);
        } else {
            ExtendBounds(minX, minY, maxX, maxY, r.x1, r.y1);
            ExtendBounds(minX, minY, maxX, maxY, r.x2, r.y2);
        }
    }
    return CDoubleRect(minX, minY, maxX, maxY);
}

// ---- 50-52: extent and layer properties ------------------------------------------------

void CEditLayerDoc::UpdateExtentForObject(GRAPHIC_OBJECT* object, int mode)
{
    // A point has just a position and a text keeps its size in x2 and y2, so a text at 10 with a
    // width of 30 reaches to 40. Lines and regions have both corners in the record.
    const OBJECT_RECORD& r = object->record;
    switch (GetObjectClass(r.wType)) {
    case OBJ_CLASS_POINT:
        UpdateExtent(r.x1, r.y1, r.x1, r.y1, mode);
        break;
    case OBJ_CLASS_LINE:
    case OBJ_CLASS_REGION:
        UpdateExtent(r.x1, r.y1, r.x2, r.y2, mode);
        break;
    case OBJ_CLASS_TEXT:
        UpdateExtent(r.x1, r.y1, r.x1 + r.x2, r.y1 + r.y2, mode);
        break;
    default:
        break;
    }
}

// Mode 1 works the extent out anew from the four tables, and so does a layer of fewer than two
// records, whatever the mode. Other modes just widen it: an extent from 0 to 10 and a new span of
// 5 to 20 give 0 to 20. As widening does not take out an old position, deleting and moving ask for
// mode 1.
void CEditLayerDoc::UpdateExtent(double minX, double minY, double maxX, double maxY, int mode)
{
    LAYER_HEADER& h = m_header;
    const unsigned long long records =
        static_cast<unsigned long long>(h.dwPointCount) + h.dwLineCount + h.dwRegionCount + h.dwTextCount;
    if (records < 2 || mode == 1) {
        h.dMinX = h.dMinY = DBL_MAX;
        h.dMaxX = h.dMaxY = -DBL_MAX;
        RecalcExtent(&m_blocks[BLOCK_POINTS], EXTENT_POSITIONS);
        RecalcExtent(&m_blocks[BLOCK_LINES], EXTENT_BOXES);
        RecalcExtent(&m_blocks[BLOCK_REGIONS], EXTENT_BOXES);
        RecalcExtent(&m_blocks[BLOCK_TEXTS], EXTENT_ANCHORS);
        return;
    }
    // Compared by value: the header is packed.
    if (minX < h.dMinX)
        h.dMinX = minX;
    if (minY < h.dMinY)
        h.dMinY = minY;
    if (h.dMaxX < maxX)
        h.dMaxX = maxX;
    if (h.dMaxY < maxY)
        h.dMaxY = maxY;
}

void CEditLayerDoc::SetLayerProperties(const char* name, BYTE coordSys, BYTE unit, BYTE a, BYTE b, DWORD wordA,
                                       DWORD wordB, WORD halfA, WORD halfB, DWORD wordC)
{
    LAYER_HEADER& h = m_header;
    h.bCoordSys = coordSys;
    h.bUnit = unit;
    h.bPropertyA = a;
    h.bPropertyB = b;
    h.dwPropertyA = wordA;
    h.dwPropertyB = wordB;
    h.wPropertyA = halfA;
    h.wPropertyB = halfB;
    h.dwPropertyC = wordC;
    // All 83 bytes may hold characters; the reserved byte behind the field
    // then ends the name.
    std::memset(h.szName, 0, sizeof h.szName);
    if (name)
        std::memcpy(h.szName, name, std::min(std::strlen(name), sizeof h.szName));
    h.reserved16b[0] = 0;
    SetModifiedFlag();
}

// ---- state bits, header -----------------------------------------------------------------

void CEditLayerDoc::ClearStateBits(CMemBlock* table)
{
    BlockLock lock(table);
    OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i)
        r[i].wType &= static_cast<WORD>(~OBJ_STATE_MASK);
    if (lock.Ok() && TableOfBlock(table) >= 0) {
        m_deletedRecords[TableOfBlock(table)] = 0;
        TablesChanged(TableOfBlock(table));
    }
}

// Changes one type word by index: op 0 replaces it, 1 sets bits, and other values keep just the
// bits given. Clearing a mark therefore passes its complement, as in ~OBJ_SELECTED with 2.
void CEditLayerDoc::SetRecordState(CMemBlock* table, int index, WORD value, int op)
{
    BlockLock lock(table);
    if (!lock.Ok() || index < 0 || static_cast<DWORD>(index) >= lock.Size() / RecordSize)
        return;
    WORD& type = lock.As<OBJECT_RECORD>()[index].wType;
    const WORD before = type;
    if (op == 0)
        type = value;
    else if (op == 1)
        type |= value;
    else
        type &= value;
    NoteStateChange(TableOfBlock(table), before, type);
    NoteRecordChanged(TableOfBlock(table), static_cast<DWORD>(index), lock.As<OBJECT_RECORD>()[index]);
}

void CEditLayerDoc::SetHeader(const LAYER_HEADER* header)
{
    // The counts describe the blocks this document holds; a header taken
    // from elsewhere brings its other fields only.
    LAYER_HEADER copy = *header;
    const LAYER_HEADER& h = m_header;
    copy.dwPointCount = h.dwPointCount;
    copy.dwLineCount = h.dwLineCount;
    copy.dwRegionCount = h.dwRegionCount;
    copy.dwTextCount = h.dwTextCount;
    copy.dwPointStyleCount = h.dwPointStyleCount;
    copy.dwLineStyleCount = h.dwLineStyleCount;
    copy.dwRegionStyleCount = h.dwRegionStyleCount;
    copy.dwLineVertexBytes = h.dwLineVertexBytes;
    copy.dwRegionVertexBytes = h.dwRegionVertexBytes;
    copy.dwTextBytes = h.dwTextBytes;
    // The highest id does not fall, or ids still in use here could be handed out again.
    if (copy.dwHighestId < h.dwHighestId)
        copy.dwHighestId = h.dwHighestId;
    m_header = copy;
    SetModifiedFlag();
}

// Deleted records still count, so a layer whose objects were all deleted is empty after the next
// pack and not before.
BOOL CEditLayerDoc::IsEmpty()
{
    const LAYER_HEADER& h = m_header;
    return h.dwPointCount == 0 && h.dwLineCount == 0 && h.dwRegionCount == 0 && h.dwTextCount == 0;
}

// ---- 53-55 and members: style overrides ------------------------------------------------

namespace {

// One of the three override tables: its block, its count in the header and
// the table of the objects it belongs to.
template <class Style>
struct OverrideTable {
    // These are references into the document, so the wrapper is made for one call and must not
    // outlive it. The count lies in the header and has to change together with the block.
    CEditLayerDoc& doc;
    int block;
    DWORD& count;
    int objectTable;

    CMemBlock* Block() const { return &doc.m_blocks[block]; }

    int Find(DWORD id) const { return FindStyleInBlock<Style>(Block(), id, nullptr); }

    // Keeps the table in rising order of id by opening a gap in front of the first higher id. With
    // ids 3, 7 and 9, a new 8 gets place 2 and 9 moves to 3. An id already present would be listed
    // twice, so SetOne searches first.
    int Insert(const Style* style) const
    {
        CMemBlock* b = Block();
        const DWORD used = b->m_dwUsedSize;
        try {
            CMemBlock::SetSize(b, used + sizeof(Style));
            CMemBlock::Lock(b);
        } catch (CMemoryException&) {
            CMemBlock::Unlock(b);
            CMemBlock::SetUsedSize(b, used);
            return -2;
        }
        Style* s = CMemBlock::GetPointerAs<Style>(b);
        const DWORD n = used / sizeof(Style);
        DWORD place = n;
        for (DWORD i = 0; i < n; ++i) {
            if (s[i].dwId > style->dwId) {
                place = i;
                break;
            }
        }
        std::memmove(s + place + 1, s + place, (n - place) * sizeof(Style));
        s[place] = *style;
        ++count;
        CMemBlock::Unlock(b);
        if (doc.m_pSpatialIndex)
            doc.m_pSpatialIndex->NoteOverridesChanged();
        doc.SetModifiedFlag();
        return 1;
    }

    void RemoveAt(int index) const
    {
        if (count == 0 || index < 0 || static_cast<DWORD>(index) >= count)
            return;
        CMemBlock* b = Block();
        CMemBlock::DeleteRange(b, static_cast<DWORD>(index) * sizeof(Style), sizeof(Style));
        --count;
        if (doc.m_pSpatialIndex)
            doc.m_pSpatialIndex->NoteOverridesChanged();
        doc.SetModifiedFlag();
    }

    // An id of another class gives 1 and does nothing, which lets SetObjectStyle offer the same id
    // to the three tables. An override found is written over in place, as its id and so its place
    // in the order stay the same.
    int SetOne(const Style* style, DWORD id) const
    {
        if (GetIdTable(id) != objectTable)
            return 1;
        Style record = *style;
        record.dwId = id;
        const int i = Find(id);
        if (i >= 0) {
            CMemBlock::Write(Block(), static_cast<DWORD>(i) * sizeof(Style), &record, sizeof(Style));
            return 1;
        }
        return Insert(&record);
    }

    // For the selection, -1 means that it is empty and -2 that at least one override could not be
    // added; the others are still set.
    int Set(const Style* style, DWORD id) const
    {
        int result = 1;
        if (id == ID_ALL_SELECTED) {
            if (doc.m_selectedIds.GetSize() == 0)
                return -1;
            for (int k = 0; k < doc.m_selectedIds.GetSize(); ++k)
                if (SetOne(style, doc.m_selectedIds[k]) == -2)
                    result = -2;
        } else {
            result = SetOne(style, id);
        }
        doc.SetModifiedFlag();
        return result;
    }

    // Besides the override, the mark of an object drawn in its own style is cleared, also when no
    // override was found. For a single id the result is 1 either way.
    int Remove(DWORD id) const
    {
        CMemBlock* table = doc.GetTableBlock(objectTable);
        if (id != ID_ALL_SELECTED) {
            const int i = Find(id);
            if (i >= 0)
                RemoveAt(i);
            const int index = doc.FindIndexById(table, nullptr, id);
            if (index >= 0)
                doc.SetRecordState(table, index, static_cast<WORD>(~OBJ_DRAWN_STYLED), 2);
            return 1;
        }
        if (doc.m_selectedIds.GetSize() == 0)
            return -1;
        BlockLock lock(table);
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        const DWORD n = std::min<DWORD>(*doc.GetRecordCountField(objectTable), lock.Size() / RecordSize);
        for (DWORD i = 0; i < n; ++i) {
            if (!(r[i].wType & OBJ_SELECTED) || (r[i].wType & OBJ_DELETED))
                continue;
            const int s = Find(r[i].dwId);
            if (s >= 0)
                RemoveAt(s);
            r[i].wType &= static_cast<WORD>(~OBJ_DRAWN_STYLED);
        }
        return 1;
    }
};

} // namespace

namespace {
OverrideTable<POINT_STYLE> PointStyles(CEditLayerDoc& doc)
{
    return {doc, BLOCK_POINT_STYLES, doc.m_header.dwPointStyleCount, TABLE_POINTS};
}
OverrideTable<LINE_STYLE> LineStyles(CEditLayerDoc& doc)
{
    return {doc, BLOCK_LINE_STYLES, doc.m_header.dwLineStyleCount, TABLE_LINES};
}
OverrideTable<REGION_STYLE> RegionStyles(CEditLayerDoc& doc)
{
    return {doc, BLOCK_REGION_STYLES, doc.m_header.dwRegionStyleCount, TABLE_REGIONS};
}
} // namespace

int CEditLayerDoc::SetPointStyleOverride(const POINT_STYLE* style, DWORD id)
{
    return PointStyles(*this).Set(style, id);
}
int CEditLayerDoc::SetLineStyleOverride(const LINE_STYLE* style, DWORD id) { return LineStyles(*this).Set(style, id); }
int CEditLayerDoc::SetRegionStyleOverride(const REGION_STYLE* style, DWORD id)
{
    return RegionStyles(*this).Set(style, id);
}
int CEditLayerDoc::RemovePointStyleOverride(DWORD id) { return PointStyles(*this).Remove(id); }
int CEditLayerDoc::RemoveLineStyleOverride(DWORD id) { return LineStyles(*this).Remove(id); }
int CEditLayerDoc::RemoveRegionStyleOverride(DWORD id) { return RegionStyles(*this).Remove(id); }
int CEditLayerDoc::RemovePointStyleOverride(const DWORD* id) { return RemovePointStyleOverride(*id); }
int CEditLayerDoc::RemoveLineStyleOverride(const DWORD* id) { return RemoveLineStyleOverride(*id); }
int CEditLayerDoc::RemoveRegionStyleOverride(const DWORD* id) { return RemoveRegionStyleOverride(*id); }
int CEditLayerDoc::InsertPointStyle(const POINT_STYLE* style) { return PointStyles(*this).Insert(style); }
int CEditLayerDoc::InsertLineStyle(const LINE_STYLE* style) { return LineStyles(*this).Insert(style); }
int CEditLayerDoc::InsertRegionStyle(const REGION_STYLE* style) { return RegionStyles(*this).Insert(style); }
void CEditLayerDoc::RemovePointStyleAt(int index) { PointStyles(*this).RemoveAt(index); }
void CEditLayerDoc::RemoveLineStyleAt(int index) { LineStyles(*this).RemoveAt(index); }
void CEditLayerDoc::RemoveRegionStyleAt(int index) { RegionStyles(*this).RemoveAt(index); }

namespace {
// -1 when all three gave -1, -2 when one ran out of memory, else 1.
int Combine(int point, int line, int region)
{
    // A memory failure outranks the rest: -1, 1, -2 give -2, and -1, 1, 1 give 1.
    if (point == -2 || line == -2 || region == -2)
        return -2;
    return point == -1 && line == -1 && region == -1 ? -1 : 1;
}
} // namespace

// The three calls run even when an earlier one fails. For a single id at least two of them do
// nothing, and for the selection each takes the objects of its own class.
int CEditLayerDoc::SetObjectStyle(const OBJECT_STYLE* style, DWORD id)
{
    const int point = SetPointStyleOverride(&style->point, id);
    const int line = SetLineStyleOverride(&style->line, id);
    const int region = SetRegionStyleOverride(&style->region, id);
    return Combine(point, line, region);
}

int CEditLayerDoc::RemoveObjectStyle(DWORD id)
{
    const int point = RemovePointStyleOverride(id);
    const int line = RemoveLineStyleOverride(id);
    const int region = RemoveRegionStyleOverride(id);
    return Combine(point, line, region);
}

int CEditLayerDoc::GetObjectStyle(OBJECT_STYLE* out, DWORD id)
{
    if (id != ID_ALL_SELECTED) {
        switch (GetIdTable(id)) {
        case TABLE_POINTS:
            return FindPointStyle(id, &out->point);
        case TABLE_LINES:
            return FindLineStyle(id, &out->line);
        case TABLE_REGIONS:
            return FindRegionStyle(id, &out->region);
        default:
            return -1;
        }
    }
    // The first selected object of each class that has an override fills
    // that class's part; the result is that of the last class looked at.
    int result = -1;
    for (int t = TABLE_POINTS; t <= TABLE_REGIONS; ++t) {
        bool selected = false;
        int found = -1;
        for (int k = 0; k < m_selectedIds.GetSize() && found < 0; ++k) {
            const DWORD one = m_selectedIds[k];
            if (GetIdTable(one) != t)
                continue;
            selected = true;
            found = t == TABLE_POINTS ? FindPointStyle(one, &out->point)
                    : t == TABLE_LINES ? FindLineStyle(one, &out->line)
                                       : FindRegionStyle(one, &out->region);
        }
        if (selected)
            result = found;
    }
    return result;
}

// ---- 56, 57: the layer state archive -------------------------------------------------------
//
// Layer state stream:
//   u32        selected objects that are found (deleted ones are not)
//   1024       LAYER_HEADER
//   for the point-, line- and region-style blocks: the 17-byte CMemBlock
//              descriptor as held in memory (only its used size means
//              anything), then the block's used bytes
//   for the point, line, region and text tables: the descriptor, then per
//              record its u16 type and state word with 0x400 cleared
//   with "UPDATE" in the options, per selected object found: the 236-byte
//              GRAPHIC_OBJECT (its data descriptor meaningless), then its data
//              bytes (count x 18, or count + 76 for a text)
//
// Selection stream:
//   1024       LAYER_HEADER with the four record counts replaced by the
//              numbers of selected points, lines, regions and texts written
//   per object: the GRAPHIC_OBJECT with its styles, then its data bytes
//
// A stream is read whole and checked before anything is taken from it; one
// that does not belong to this layer or ends early changes nothing.

namespace {

constexpr int StyleBlocks[3] = {BLOCK_POINT_STYLES, BLOCK_LINE_STYLES, BLOCK_REGION_STYLES};
constexpr UINT ReadPiece = 65536;

// Reads n bytes that a stream says follow, growing the buffer only as they
// arrive, so a stream that claims more than it holds costs no more memory
// than it brings. FALSE when it ends early.
bool ReadCounted(CBlockArchive* archive, unsigned long long n, std::vector<BYTE>& bytes)
{
    bytes.clear();
    while (bytes.size() < n) {
        const UINT piece = static_cast<UINT>(std::min<unsigned long long>(ReadPiece, n - bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        if (archive->ReadBlock(bytes.data() + at, piece) != piece)
            return false;
    }
    return true;
}

template <class T>
bool ReadValue(CBlockArchive* archive, T* value)
{
    return archive->ReadBlock(value, sizeof(T)) == sizeof(T);
}

// A working object read from a stream: its data gets fresh memory of the
// size its record gives. FALSE when the stream ends early.
bool ReadObject(CBlockArchive* archive, GRAPHIC_OBJECT* object)
{
    if (!ReadValue(archive, object))
        return false;
    // The descriptor in the stream names memory of the program that wrote it. It is cleared at
    // once, so that a later free does not act on a handle from there.
    std::memset(&object->data, 0, sizeof object->data);
    const unsigned long long bytes = IsVertexList(object->record.wType) || IsText(object->record.wType)
                                         ? RecordDataBytes(object->record)
                                         : 0;
    if (bytes == 0)
        return true;
    std::vector<BYTE> data;
    if (bytes > 0xffff0000ull || !ReadCounted(archive, bytes, data))
        return false;
    // The block is allocated after the bytes have arrived, so a stream that ends early leaves
    // nothing to free.
    object->data.m_dwUsedSize = static_cast<DWORD>(bytes);
    CMemBlock::Alloc(&object->data);
    CMemBlock::Write(&object->data, 0, data.data(), static_cast<DWORD>(bytes));
    return true;
}

// The whole object goes out first, as ReadObject needs the record's type and count to know how
// many bytes follow.
void WriteObject(CBlockArchive* archive, GRAPHIC_OBJECT* object)
{
    archive->WriteBlock(object, sizeof *object);
    BlockLock lock(&object->data);
    if (lock.Ok() && lock.Size())
        archive->WriteBlock(lock.Data(), lock.Size());
}

// Writes the objects of `ids` with their data; an object that cannot be
// loaded is a memory failure.
void WriteObjectsById(CEditLayerDoc* doc, CBlockArchive* archive, const std::vector<DWORD>& ids)
{
    for (DWORD id : ids) {
        GRAPHIC_OBJECT object;
        std::memset(&object, 0, sizeof object);
        if (doc->GetObjectById(&object, id) < 0)
            AfxThrowMemoryException();
        try {
            WriteObject(archive, &object);
        } catch (...) {
            FreeGraphicObject(&object);
            throw;
        }
        FreeGraphicObject(&object);
    }
}

} // namespace

// Turns the exceptions of both directions into codes: 1 for done, -1 for a stream or file that
// failed, -2 for no memory.
int CEditLayerDoc::SerializeLayerState(CBlockArchive* archive, const CString& options)
{
    try {
        if (archive->IsStoring())
            StoreLayerState(archive, options);
        else
            LoadLayerState(archive, options);
    } catch (CArchiveException&) {
        return -1;
    } catch (CFileException&) {
        return -1;
    } catch (CMemoryException&) {
        return -2;
    }
    return 1;
}

// Writes in the order in which LoadLayerState reads: count, header, style blocks, record states,
// then the objects if asked for. A changed order here needs the same change there.
void CEditLayerDoc::StoreLayerState(CBlockArchive* archive, const CString& options)
{
    // Deleted objects keep their ids in the selection but are not written:
    // the count is that of the objects that follow, so a reader knows how
    // many to read.
    std::vector<DWORD> found;
    for (int k = 0; k < m_selectedIds.GetSize(); ++k)
        if (FindIndexRecordById(nullptr, m_selectedIds[k]) >= 0)
            found.push_back(m_selectedIds[k]);
    const DWORD selected = static_cast<DWORD>(found.size());
    archive->WriteBlock(&selected, sizeof selected);
    archive->WriteBlock(&m_header, sizeof m_header);
    for (int b : StyleBlocks) {
        CMemBlock* block = &m_blocks[b];
        archive->WriteBlock(block, sizeof *block);
        BlockLock lock(block);
        if (lock.Ok() && lock.Size())
            archive->WriteBlock(lock.Data(), lock.Size());
    }
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        CMemBlock* table = GetTableBlock(t);
        archive->WriteBlock(table, sizeof *table);
        BlockLock lock(table);
        const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
            // The selected mark is left out, because the ids of the selection are not written
            // along with the states. The deleted mark stays in, which lets a reader bring back
            // which records were deleted.
            const WORD state = static_cast<WORD>(r[i].wType & ~OBJ_SELECTED);
            archive->WriteBlock(&state, sizeof state);
        }
    }
    if (options.Find("UPDATE") >= 0)
        WriteObjectsById(this, archive, found);
}

// Works in two halves: up to the list of objects, everything goes into local buffers and is
// checked; after that the layer is changed. A new check belongs in the first half, where throwing
// still leaves the layer as it was.
void CEditLayerDoc::LoadLayerState(CBlockArchive* archive, const CString& options)
{
    auto ended = []() { AfxThrowArchiveException(CArchiveException::endOfFile); };
    DWORD selected = 0;
    LAYER_HEADER header;
    if (!ReadValue(archive, &selected) || !ReadValue(archive, &header))
        ended();
    std::vector<BYTE> styles[3];
    for (int s = 0; s < 3; ++s) {
        CMemBlock descriptor;
        if (!ReadValue(archive, &descriptor) || !ReadCounted(archive, descriptor.m_dwUsedSize, styles[s]))
            ended();
    }
    std::vector<WORD> states[4];
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        CMemBlock descriptor;
        if (!ReadValue(archive, &descriptor))
            ended();
        // The state belongs to these very records: the tables must be the
        // ones the stream was written from.
        if (descriptor.m_dwUsedSize != GetTableBlock(t)->m_dwUsedSize)
            AfxThrowArchiveException(CArchiveException::badIndex);
        std::vector<BYTE> bytes;
        if (!ReadCounted(archive, descriptor.m_dwUsedSize / RecordSize * sizeof(WORD), bytes))
            ended();
        states[t].resize(bytes.size() / sizeof(WORD));
        if (!bytes.empty())
            std::memcpy(states[t].data(), bytes.data(), bytes.size());
    }
    // The header must describe the blocks it comes with: the tables and data
    // of this layer and the style blocks of the stream.
    const LAYER_HEADER& now = m_header;
    if (header.dwPointCount != now.dwPointCount || header.dwLineCount != now.dwLineCount
        || header.dwRegionCount != now.dwRegionCount || header.dwTextCount != now.dwTextCount
        || header.dwLineVertexBytes != now.dwLineVertexBytes || header.dwRegionVertexBytes != now.dwRegionVertexBytes
        || header.dwTextBytes != now.dwTextBytes
        || static_cast<unsigned long long>(header.dwPointStyleCount) * sizeof(POINT_STYLE) != styles[0].size()
        || static_cast<unsigned long long>(header.dwLineStyleCount) * sizeof(LINE_STYLE) != styles[1].size()
        || static_cast<unsigned long long>(header.dwRegionStyleCount) * sizeof(REGION_STYLE) != styles[2].size())
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The type byte is compared because the words read replace the stored ones whole. A record
    // whose type changed would have its data read in another layout.
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        BlockLock lock(GetTableBlock(t));
        const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (std::size_t i = 0; i < states[t].size(); ++i)
            if (GetObjectType(states[t][i]) != GetObjectType(r[i].wType))
                AfxThrowArchiveException(CArchiveException::badIndex);
    }
    std::vector<GRAPHIC_OBJECT> objects;
    // Frees the data of the objects read, whether the function returns or throws. ModifyObject
    // copies the bytes it stores.
    struct FreeAll {
        std::vector<GRAPHIC_OBJECT>& list;
        ~FreeAll()
        {
            for (GRAPHIC_OBJECT& o : list)
                FreeGraphicObject(&o);
        }
    } freeAll{objects};
    // A count larger than the stream holds ends at the first object that cannot be read, before
    // the layer is touched.
    if (options.Find("UPDATE") >= 0) {
        for (DWORD k = 0; k < selected; ++k) {
            GRAPHIC_OBJECT object;
            std::memset(&object, 0, sizeof object);
            if (!ReadObject(archive, &object))
                ended();
            objects.push_back(object);
        }
    }

    // Room for the style blocks first, so that running out of memory takes
    // nothing over; then everything read is.
    for (int s = 0; s < 3; ++s) {
        CMemBlock* block = &m_blocks[StyleBlocks[s]];
        const DWORD used = block->m_dwUsedSize;
        // The larger of both sizes is asked for, so that the old styles stay whole if a later
        // block cannot grow. The used size is put back until the three have room.
        CMemBlock::SetSize(block, std::max<DWORD>(used, static_cast<DWORD>(styles[s].size())));
        CMemBlock::Unlock(block);
        CMemBlock::SetUsedSize(block, used);
    }
    for (int s = 0; s < 3; ++s) {
        CMemBlock* block = &m_blocks[StyleBlocks[s]];
        CMemBlock::SetUsedSize(block, static_cast<DWORD>(styles[s].size()));
        CMemBlock::Write(block, 0, styles[s].data(), static_cast<DWORD>(styles[s].size()));
    }
    m_header = header;
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (std::size_t i = 0; i < states[t].size(); ++i)
            r[i].wType = states[t][i];
    }
    // The states were written past WriteRecord, so the deleted counts and the index are renewed in
    // bulk.
    RecountAllDeleted();
    TablesChanged(-1);
    // The states are in place by now, which matters because ModifyObject keeps the stored marks
    // rather than those in the object read.
    for (GRAPHIC_OBJECT& object : objects)
        ModifyObject(&object);
}

// Stores the selected objects, or reads such a stream and adds its objects to this layer. The
// exceptions named at the end stop here and are not passed on.
void CEditLayerDoc::SerializeSelection(CBlockArchive* archive)
{
    try {
        if (archive->IsStoring()) {
            // The counts are those of the objects written, so that a reader
            // knows how many follow.
            std::vector<DWORD> found;
            LAYER_HEADER header = m_header;
            header.dwPointCount = header.dwLineCount = header.dwRegionCount = header.dwTextCount = 0;
            for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
                const DWORD id = m_selectedIds[k];
                if (FindIndexRecordById(nullptr, id) < 0)
                    continue;
                found.push_back(id);
                DWORD* counts[4] = {&header.dwPointCount, &header.dwLineCount, &header.dwRegionCount,
                                    &header.dwTextCount};
                ++*counts[GetIdTable(id)];
            }
            archive->WriteBlock(&header, sizeof header);
            WriteObjectsById(this, archive, found);
            return;
        }

        LAYER_HEADER header;
        if (!ReadValue(archive, &header))
            return;
        // An empty layer takes the stream's name and properties before the headers are compared; a
        // layer with records keeps its own.
        if (IsEmpty()) {
            const CString name = GetFieldText(header.szName);
            SetLayerProperties(name, header.bCoordSys, header.bUnit, header.bPropertyA, header.bPropertyB,
                               header.dwPropertyA, header.dwPropertyB, header.wPropertyA, header.wPropertyB,
                               header.dwPropertyC);
        }
        if (!CompareLayerHeaders(&header, &m_header)) {
            AfxMessageBox("");
            return;
        }
        const unsigned long long count = static_cast<unsigned long long>(header.dwPointCount) + header.dwLineCount
                                         + header.dwRegionCount + header.dwTextCount;
        for (unsigned long long k = 0; k < count; ++k) {
            GRAPHIC_OBJECT object;
            std::memset(&object, 0, sizeof object);
            if (!ReadObject(archive, &object)) {
                FreeGraphicObject(&object);
                return;
            }
            // New ids are given, as those in the stream may belong to other objects here. The
            // object read is freed after each round, whatever AddObject answers.
            AddObject(&object, FALSE);
            FreeGraphicObject(&object);
        }
    } catch (CArchiveException&) {
    } catch (CFileException&) {
    } catch (CMemoryException&) {
    }
}

// ---- opening, packing and saving --------------------------------------------------------

BOOL CEditLayerDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // A failed load may have changed the tables, so counts and index are renewed on that way out
    // too.
    if (!CLayerDoc::OnOpenDocument(lpszPathName)) {
        RecountAllDeleted();
        TablesChanged(-1);
        return FALSE;
    }
    // A layer read from a file may be large: the views find its records
    // through an index, made when a view first needs it.
    m_pSpatialIndex = std::make_unique<LayerSpatialIndex>();
    // State marks are run-time state, so those that came with the file are dropped. This also sets
    // the counts of deleted records to 0 and tells the new index that its tables changed.
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t)
        ClearStateBits(GetTableBlock(t));
    return TRUE;
}

namespace {
// Two paths name the same layer when they agree up to their last '.',
// letter case aside.
bool SameLayerPath(const CString& a, const CString& b)
{
    // Roads.abc and roads.xyz name the same layer, and a name without a dot is compared whole.
    auto stem = [](const CString& path) {
        const int dot = path.ReverseFind('.');
        return dot >= 0 ? path.Left(dot) : path;
    };
    return stem(a).CompareNoCase(stem(b)) == 0;
}
} // namespace

BOOL CEditLayerDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (m_header.wWritable == 0)
        return FALSE;
    const CString own = GetFilePath();
    const CString target = lpszPathName && *lpszPathName ? CString(lpszPathName) : own;
    // An unchanged layer going to its own path counts as saved without being written; under
    // another path it is written even when unchanged.
    if (SameLayerPath(target, own) && !IsModified())
        return TRUE;
    // A pack that fails leaves its table as it was; the layer is then not
    // written at all, so the file on disk stays what it was.
    if (PackObjectTables() != PACK_DONE)
        return FALSE;
    return CLayerDoc::OnSaveDocument(target);
}

BOOL CEditLayerDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    if (CDocument::DoSave(lpszPathName, bReplace))
        return TRUE;
    if (lpszPathName && *lpszPathName)
        AfxMessageBox(lpszPathName, MB_ICONEXCLAMATION);
    return FALSE;
}

// Packs one table after the other and stops at the first failure, whose code it gives back. Tables
// done before it stay in their packed form.
int CEditLayerDoc::PackObjectTables()
{
    const struct {
        int table;
        int kind;
    } packs[4] = {{TABLE_POINTS, 0}, {TABLE_LINES, 1}, {TABLE_REGIONS, 2}, {TABLE_TEXTS, 3}};
    for (const auto& pack : packs) {
        const int result = PackObjectTable(GetTableBlock(pack.table), GetDataBlock(pack.table), pack.kind);
        if (result != PACK_DONE)
            return result;
    }
    return PACK_DONE;
}

namespace {

// Records and data of a pack on their way to a temporary file, written in
// large pieces rather than one call per record.
class PackStream {
public:
    explicit PackStream(CFile& file) : m_file(file) { m_buffer.reserve(Capacity); }
    // Flushing first keeps the order when a piece does not fit. A piece of 262144 bytes or more
    // goes straight to the file, by then with the buffer empty.
    void Put(const void* bytes, std::size_t n)
    {
        if (m_buffer.size() + n > Capacity)
            Flush();
        if (n >= Capacity) {
            m_file.Write(bytes, static_cast<UINT>(n));
        } else {
            const BYTE* p = static_cast<const BYTE*>(bytes);
            m_buffer.insert(m_buffer.end(), p, p + n);
        }
        // Buffered bytes count as written, so the total is the offset at which the next piece will
        // lie in the file.
        m_written += n;
    }
    // Has to be called after the last Put: there is no destructor that would write the rest.
    void Flush()
    {
        if (!m_buffer.empty())
            m_file.Write(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        m_buffer.clear();
    }
    unsigned long long Written() const { return m_written; }

private:
    static constexpr std::size_t Capacity = 1 << 18;
    CFile& m_file;
    std::vector<BYTE> m_buffer;
    unsigned long long m_written = 0;
};

// A new block holding n bytes read from the start of a file.
void ReadBack(CFile& file, DWORD n, CMemBlock* block)
{
    CMemBlock::Init(block);
    CMemBlock::SetSize(block, n);
    CMemBlock::Unlock(block);
    if (n == 0)
        return;
    BlockLock lock(block);
    if (!lock.Ok())
        AfxThrowMemoryException();
    file.SeekToBegin();
    if (file.Read(lock.Data(), n) != n)
        AfxThrowFileException(CFileException::endOfFile, -1, file.GetFilePath());
}

// A private temporary file of the pack, removed again when it goes.
struct PackFile {
    CFile file;
    CString name;
    ~PackFile()
    {
        // Abort closes the file without throwing, as a destructor needs, and the file is closed
        // before it is deleted.
        file.Abort();
        if (!name.IsEmpty())
            ::DeleteFile(name);
    }
};

} // namespace

// Follows the offsets that a pack would give out: with lines of 3 and 2 vertices they are 0 and
// 54, and the data ends at 90. A deleted record, a gap or bytes left over at the end each mean
// that a pack is due.
bool CEditLayerDoc::IsTablePacked(CMemBlock* table, CMemBlock* data, int kind)
{
    BlockLock lock(table);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    unsigned long long running = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        if (IsDeleted(r[i]) || GetObjectClass(r[i].wType) == 0 || r[i].dwId == 0)
            return false;
        const bool hasData = data && kind != 0 && (IsVertexList(r[i].wType) || IsText(r[i].wType)) && r[i].dwCount != 0;
        if (hasData) {
            if (r[i].dwOffset != running)
                return false;
            running += RecordDataBytes(r[i]);
        } else if (r[i].dwCount != 0 || r[i].dwOffset != 0) {
            // The pack writes 0 for count and offset of a record without data, so another value
            // shows a record that has not been through it.
            return false;
        }
    }
    return !data || data->m_dwUsedSize == running;
}

// Rewrites a table without its deleted records and with the data back to back, by way of two
// temporary files. The document's blocks are just read until both new ones are complete. Record
// order is kept, but indexes shift down behind a dropped record, so an index found before a pack
// does not hold after it.
int CEditLayerDoc::PackObjectTable(CMemBlock* table, CMemBlock* data, int kind)
{
    const int t = kind >= 0 && kind <= 2 ? kind : TABLE_TEXTS;
    DWORD* count = GetRecordCountField(t);
    if (*count < 1)
        return PACK_DONE;
    // A table that holds only live records with their data back to back
    // would come out of the pack unchanged.
    if (IsTablePacked(table, data, kind))
        return PACK_DONE;

    PackFile records, payload;
    for (PackFile* pack : {&records, &payload}) {
        // A name nobody else has, in the temporary folder of this process.
        char folder[MAX_PATH] = {};
        char name[MAX_PATH] = {};
        CFileException error;
        const DWORD length = GetTempPath(sizeof folder, folder);
        if (length == 0 || length >= sizeof folder || GetTempFileName(folder, "$$$", 0, name) == 0) {
            error = CFileException(CFileException::badPath, -1, folder);
        } else {
            pack->name = name;
            // Success goes on to the second file. Falling out of this branch means that the open
            // failed, and error then says why.
            if (pack->file.Open(name, CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, &error))
                continue;
        }
        ReportSaveLoadException(error.m_strFileName.c_str(), &error, TRUE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return PACK_CANNOT_CREATE;
    }

    CMemBlock freshTable{};
    CMemBlock freshData{};
    DWORD kept = 0;
    DWORD dataSize = 0;
    try {
        {
            BlockLock records_(table);
            BlockLock bytes(data);
            PackStream recordStream(records.file);
            PackStream dataStream(payload.file);
            const OBJECT_RECORD* r = records_.As<OBJECT_RECORD>();
            for (DWORD i = 0, n = std::min<DWORD>(*count, records_.Size() / RecordSize); i < n; ++i) {
                OBJECT_RECORD record = r[i];
                // IsTablePacked tests the same three conditions, and the two have to stay alike,
                // or a table with such a record would be taken for packed.
                if (IsDeleted(record) || GetObjectClass(record.wType) == 0 || record.dwId == 0)
                    continue;
                const BYTE* source = data && kind != 0 ? DataOf(bytes, record) : nullptr;
                if (source) {
                    const unsigned long long length = RecordDataBytes(record);
                    if (dataStream.Written() + length > 0xffff0000ull)
                        AfxThrowMemoryException();
                    // Where two records shared bytes in the old block, each gets a copy of its own
                    // here.
                    record.dwOffset = static_cast<DWORD>(dataStream.Written());
                    dataStream.Put(source, static_cast<std::size_t>(length));
                } else {
                    // A record whose data lies outside the block is kept, with a count of 0,
                    // rather than dropped.
                    record.dwCount = 0;
                    record.dwOffset = 0;
                }
                recordStream.Put(&record, RecordSize);
                ++kept;
            }
            recordStream.Flush();
            dataStream.Flush();
            dataSize = static_cast<DWORD>(dataStream.Written());
        }
        ReadBack(records.file, kept * RecordSize, &freshTable);
        if (data)
            ReadBack(payload.file, dataSize, &freshData);
    } catch (CFileException&) {
        CMemBlock::Free(&freshTable);
        CMemBlock::Free(&freshData);
        return PACK_CANNOT_WRITE;
    } catch (CMemoryException&) {
        CMemBlock::Free(&freshTable);
        CMemBlock::Free(&freshData);
        return PACK_NO_MEMORY;
    }

    // Taking over the new blocks is just a copy of their descriptors, so the old memory has to be
    // freed first or its handle would be lost.
    CMemBlock::Free(table);
    *table = freshTable;
    *count = kept;
    if (data) {
        CMemBlock::Free(data);
        *data = freshData;
        *GetDataBytesField(t) = dataSize;
    }
    // Records may have moved to other indexes, so what the spatial index knows of this table no
    // longer holds.
    RecountDeleted(t);
    TablesChanged(t);
    return PACK_DONE;
}
