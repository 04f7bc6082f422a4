/*
 * Adds, changes, deletes, transforms and reads the points, lines, regions and texts of a map layer
 * held in growable memory blocks. An object is a fixed-size record in the table of its class;
 * vertex lists and texts also have bytes in a data block, which the record finds by offset. Adding
 * stores the data first and the record second, and takes the data back when the record fails.
 * Deleting marks the record and leaves it in place, so marked records are counted apart from the
 * header's counts. Record changes are passed on to the spatial index when there is one.
 */
#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/LayerSpatialIndex.h"
#include "engine/records/editlayerrecords.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

// Lets the framework create the document from its run-time class, which is why the class needs a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CEditLayerDoc, CLayerDoc)

namespace {

// Both limits are screen distances; FindNearestPoint divides them by the scale to get layer
// distances.
constexpr double NearestPointLimitPixels = 40.0;
constexpr double NearestPointStopPixels = 20.0;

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

// The text of a working object's data, bounded by its block: its NUL
// terminated copy when the block lacks the NUL.
bool TextOfObject(GRAPHIC_OBJECT* object, std::vector<BYTE>& bytes)
{
    BlockLock lock(&object->data);
    // A block shorter than the header must stop here: the sizes are unsigned, so the subtraction
    // below would wrap to a huge length and memchr would run past the block.
    if (!lock.Ok() || lock.Size() < sizeof(TEXT_HEADER))
        return false;
    const DWORD available = lock.Size() - sizeof(TEXT_HEADER);
    const BYTE* text = lock.Data() + sizeof(TEXT_HEADER);
    const void* nul = std::memchr(text, '\0', available);
    // For the bytes "AB", NUL, "xyz" behind the header the length is 2 and the rest is dropped;
    // without a NUL the length is everything available, and the NUL pushed below ends it.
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

// Owns a block for one scope, so that each return of AddTextObject frees it. The descriptor starts
// as zero bytes, which makes the Free harmless when the allocation itself failed.
struct TempBlock {
    CMemBlock block{};
    ~TempBlock() { CMemBlock::Free(&block); }
};

// A changed object's type word with the run-time state of the stored record,
// less the drawn-in-its-own-style mark.
WORD KeepStoredState(WORD type, WORD stored)
{
    // A working object may have been loaded before the stored state bits last changed, so its own
    // state bits are dropped and the stored ones used. The drawn mark is left out because it
    // belongs to the look the object had before the change.
    return static_cast<WORD>((type & ~OBJ_STATE_MASK) | (stored & OBJ_STATE_MASK & ~OBJ_DRAWN_STYLED));
}

} // namespace

CEditLayerDoc::CEditLayerDoc() = default;

CEditLayerDoc::~CEditLayerDoc() { m_selectedIds.RemoveAll(); }

// ---- internal helpers --------------------------------------------------------

int CEditLayerDoc::FindInTable(int table, DWORD id, OBJECT_RECORD* out)
{
    CMemBlock* block = GetTableBlock(table);
    return block ? FindIndexById(block, out, id) : -1;
}

// Replaces one record and keeps the deleted count and the spatial index in step with it. Record
// changes made elsewhere must send the same two notes, as SetRecordState and AppendIndexRecord do.
void CEditLayerDoc::WriteRecord(int table, int index, const OBJECT_RECORD& record)
{
    CMemBlock* block = GetTableBlock(table);
    // The old type word has to be read before the write, since the deleted count follows from the
    // difference of old and new. When it cannot be read, old equals new and the count stays as it
    // is.
    WORD before = record.wType;
    {
        BlockLock lock(block);
        if (lock.Ok() && static_cast<DWORD>(index) < lock.Size() / RecordSize)
            before = lock.As<OBJECT_RECORD>()[index].wType;
    }
    // Write refuses an index beyond the used size; then neither the count nor the index hears of a
    // change that did not happen.
    if (CMemBlock::Write(block, static_cast<DWORD>(index) * RecordSize, &record, RecordSize)) {
        NoteStateChange(table, before, record.wType);
        NoteRecordChanged(table, static_cast<DWORD>(index), record);
    }
}

void CEditLayerDoc::NoteRecordChanged(int table, DWORD index, const OBJECT_RECORD& record)
{
    if (m_pSpatialIndex && table >= 0)
        m_pSpatialIndex->NoteRecordChanged(table, index, record);
}

// Drops what the spatial index knows of one table, or of every table for a negative number. It is
// for changes that touch many records at once, where a note per record would not do.
void CEditLayerDoc::TablesChanged(int table)
{
    if (!m_pSpatialIndex)
        return;
    if (table < 0)
        m_pSpatialIndex->InvalidateAll();
    else
        m_pSpatialIndex->Invalidate(table);
}

// Undoes a data append whose record could not be stored. The memory keeps its grown size; the used
// size and the header's byte count go back together, because the two must stay equal.
void CEditLayerDoc::TruncateData(int table, DWORD usedSize)
{
    CMemBlock::SetUsedSize(GetDataBlock(table), usedSize);
    *GetDataBytesField(table) = usedSize;
}

// Global indexes run through the tables one after another and count deleted records too. With 3
// records in the first table and 2 in the second, index 4 passes the first (4 - 3 = 1) and finds
// record 1 of the second.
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
            // The header's count may promise more records than the block holds. Record 1 needs 2 x
            // 64 = 128 used bytes; with fewer the result is false, though table and index have
            // been set by then, so callers must test the result before using them.
            return static_cast<unsigned long long>(rest + 1) * RecordSize <= GetTableBlock(t)->m_dwUsedSize;
        }
        rest -= count;
    }
    return false;
}

// Fills a working object from a stored record: the layer's default styles if asked for, then the
// object's own override if it has one, then a private copy of its data. It gives 1 also when there
// is no data to copy, and -2 when memory runs out. The caller owns the copied block and has to
// free it.
int CEditLayerDoc::LoadObject(int table, const OBJECT_RECORD& record, GRAPHIC_OBJECT* out, bool withDefaults)
{
    // The old contents are overwritten without being freed, so out must not be the last holder of
    // a block when it comes in.
    std::memset(out, 0, sizeof *out);
    out->record = record;
    if (withDefaults) {
        out->wStyleSource = STYLE_SOURCE_LAYER;
        out->pointStyle = m_header.pointStyle;
        out->lineStyle = m_header.lineStyle;
        out->regionStyle = m_header.regionStyle;
    }
    // A lookup that succeeds writes the override over the default set above, and the style source
    // then says that the style is the object's own. Texts have no override table, so they keep the
    // source set before.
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
        // Alloc takes its size from the used size, so this must be set first.
        out->data.m_dwUsedSize = static_cast<DWORD>(bytes);
        CMemBlock::Alloc(&out->data);
        if (!CMemBlock::Write(&out->data, 0, source, static_cast<DWORD>(bytes)))
            AfxThrowMemoryException();
    } catch (CMemoryException&) {
        CMemBlock::Free(&out->data);
        // Free does nothing for a block that never got memory, and it leaves the capacity field
        // standing. Clearing the descriptor removes the used size set above, which would otherwise
        // claim bytes that are not there.
        std::memset(&out->data, 0, sizeof out->data);
        return -2;
    }
    return 1;
}

// ---- 1-5: nearest point and live counts ----------------------------------------

int CEditLayerDoc::FindNearestPoint(GRAPHIC_OBJECT* out, double* x, double* y, double scale)
{
    // Looks for a point near (x, y) and fills in the record alone; the styles and data of out stay
    // as they were. The table stays locked until the record is copied, because the hit is an index
    // into the pinned memory.
    BlockLock lock(GetTableBlock(TABLE_POINTS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    // At scale 2 the 40 and 20 pixels become 20 and 10 layer units, so the reach on the screen is
    // the same at every zoom.
    const double limit = NearestPointLimitPixels / scale;
    const double stop = NearestPointStopPixels / scale;
    const int hit = NearestRecord(r, count, limit, stop,
                                  [&](const OBJECT_RECORD& rec) { return Manhattan(rec.x1, rec.y1, *x, *y); });
    if (hit < 0)
        return 0;
    out->record = r[hit];
    return 1;
}

int CEditLayerDoc::LiveCount(int table)
{
    // The smaller of the header's count and the records the block can hold is used. With a count
    // of 10, 512 used bytes and 3 deleted records this gives min(10, 512 / 64) - 3 = 5. The inner
    // min keeps the unsigned subtraction from wrapping when the deleted count is larger than the
    // records.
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

// Counts a change only when the delete bit differs between the two type words, so marking a
// deleted record again does not count it twice. Tables below 0 are ignored, which lets callers
// pass the result of TableOfBlock unchecked.
void CEditLayerDoc::NoteStateChange(int table, WORD before, WORD after)
{
    if (table < 0 || ((before ^ after) & OBJ_DELETED) == 0)
        return;
    if (after & OBJ_DELETED)
        ++m_deletedRecords[table];
    else if (m_deletedRecords[table] > 0)
        --m_deletedRecords[table];
}

// Rebuilds the deleted count by reading the records, for the times when a whole table was replaced
// or emptied and there were no single changes to follow. A table that cannot be locked gives 0.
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
    // Puts one record at the end of a table, giving it a new id unless keepId is set, and brings
    // the count, highest id, deleted count and spatial index up to date. On failure the used size
    // is as before and the header's count has not moved, so the assert below holds for the next
    // call.
    DWORD* count = GetRecordCountField(t);
    const DWORD used = table->m_dwUsedSize;
    assert(used == *count * RecordSize && "a table's used size is its record count x 64");
    if (static_cast<unsigned long long>(used) + RecordSize > 0xffff0000ull)
        return 0;
    // SetSize leaves the table locked when it had to grow and untouched when it did not. The state
    // is noted here so that both ways out can put it back.
    const bool wasLocked = table->m_nState == CMemBlock::Locked;
    try {
        CMemBlock::SetSize(table, used + RecordSize);
    } catch (CMemoryException&) {
        CMemBlock::SetUsedSize(table, used);
        return 0;
    }
    if (!keepId)
        record->dwId = MakeObjectId(t, m_header.dwHighestId);
    // A kept id can lie above the highest so far. Raising the mark here stops a later new id from
    // being made from an older, lower one.
    if (m_header.dwHighestId < record->dwId) // by value: both records are packed
        m_header.dwHighestId = record->dwId;
    record->wType |= OBJ_IN_VIEW;
    // The caller's record gets the id and the in-view bit, while the stored copy also loses the
    // selected and drawn marks: a new record is not in the list of selected ids and has not been
    // drawn yet.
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
    // Compared with 0, a record that arrives already marked deleted is counted as deleted at once.
    NoteStateChange(t, 0, stored.wType);
    NoteRecordChanged(t, used / RecordSize, stored);
    return 1;
}

int CEditLayerDoc::AppendData(CMemBlock* data, CMemBlock* objectData)
{
    return CMemBlock::AppendBlock(data, objectData);
}

// Builds header and text in a temporary block, works out the extent from it, and appends the data
// before the record. The text must end with a NUL. Returns 1, or -2 with the layer's tables and
// byte counts as they were.
int CEditLayerDoc::AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId)
{
    const std::size_t length = std::strlen(text);
    // Leaves room for the header and the NUL, so that their sum with the length still fits in 32
    // bits.
    if (length >= 0xfff00000u)
        return -2;
    // The count includes the NUL: "Road" is stored with a count of 5.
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
    // The offset is the used size before the append, which is where the new bytes will begin. It
    // has to be set before the record is stored, since the table receives a copy.
    record->dwOffset = oldUsed;
    if (!AppendData(textData, &data.block))
        return -2;
    m_header.dwTextBytes = textData->m_dwUsedSize;
    if (!AppendIndexRecord(GetTableBlock(TABLE_TEXTS), record, TABLE_TEXTS, keepId)) {
        // Without this the data block would keep bytes that no record refers to, after a call that
        // reported failure.
        TruncateData(TABLE_TEXTS, oldUsed);
        return -2;
    }
    UpdateExtent(record->x1, record->y1, record->x1, record->y1, 0);
    SetModifiedFlag();
    return 1;
}

// Adds an object given as a record and plain bytes. Returns 1 when stored, -1 when the type has no
// table or needed data is missing, and -2 when there is no room. The caller's record is changed on
// the way: extent, id and, where there is data, offset.
int CEditLayerDoc::AddIndexRecord(OBJECT_RECORD* record, const void* data, BOOL keepId)
{
    const int t = TableOfClass(record->wType);
    if (t < 0)
        return -1;
    if (t == TABLE_TEXTS) {
        if (!data)
            return -1;
        const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
        return AddTextObject(record, header, static_cast<const char*>(data) + sizeof(TEXT_HEADER), keepId);
    }
    // A vertex list without vertices would point at nothing; the store keeps
    // none of them.
    if (IsVertexList(record->wType) && (!data || record->dwCount == 0))
        return -1;
    // The extent is part of the record, so it must be worked out before the record is copied into
    // the table.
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
        // For a shape without a vertex list nothing was appended, and this sets the size the block
        // already has.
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
        RemoveDuplicateVertices(data);
        // The count is taken from the bytes left after each step, because dropping duplicates
        // shortens the list and closing rings may lengthen it. A region with fewer than 3 vertices
        // left is not closed; TooFewVertices turns it away afterwards.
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

// Adds a working object, cleaning its vertex list in place first, so the caller's object may come
// back with fewer vertices. A line or region left with too few is not stored and still gives 1;
// its record then gets no new id. Other results are those of AddIndexRecord.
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
        // The text is copied out with a certain NUL, because the adding code measures it with
        // strlen and would run past a block that lacks one.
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
    // The override is filed under the object's id, which is known only once the record has been
    // added. Texts have no style table.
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
    const unsigned long long bytes = RecordDataBytes(r);
    if (bytes == 0 || !lock.Ok() || lock.Size() < bytes || r.dwCount == 0)
        return nullptr;
    if (IsText(r.wType) && !TextDataHoldsNul(lock.Data(), r.dwCount))
        return nullptr;
    return lock.Data();
}
} // namespace

// Brings the style tables in line after a change. An object whose style source is not its own
// loses its override, so setting the source back to the layer is how a caller removes one.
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

// Changes a stored object found by its id. Points, shapes and objects whose count has not grown
// are handed to UpdateObjectInPlace; a longer one moves to the end of the data block. Returns 1
// when done or when too few vertices are left to keep, 0 when the data could not be stored, and -1
// when the object or its data is missing.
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
    // A line stored with 5 vertices is overwritten where it lies when it now has 4 or 5; with 7 it
    // takes the way below and its record gets a new offset.
    if (r.dwCount <= stored.dwCount)
        return UpdateObjectInPlace(object);

    // The data no longer fits in its old place: it goes to the end of the
    // block, and the old bytes stay unreferenced until the save packs them.
    ComputeObjectExtent(object);
    SetModifiedFlag();
    CMemBlock* data = GetDataBlock(t);
    const DWORD oldUsed = data->m_dwUsedSize;
    {
        // Locking works on a copy of the descriptor, so the caller's own keeps its lock state. The
        // copy shares the memory and must not free it.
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
    // The record is rewritten after the new data is in place. Had the append failed, the stored
    // record would still point to its old, unharmed bytes.
    OBJECT_RECORD updated = r;
    updated.wType = KeepStoredState(r.wType, stored.wType);
    updated.dwOffset = oldUsed;
    WriteRecord(t, index, updated);
    UpdateExtentForObject(object, 2);
    RestyleChangedObject(object);
    return 1;
}

// Rewrites record and data at their present places. An object without a table or without a stored
// record gives 1 with nothing done; data that is missing or does not fit gives 0, and the stored
// record is then left alone.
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
    // The stored offset counts, not the caller's: the working object may have been built elsewhere
    // or loaded before its data moved.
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

// Marks one object deleted, or passes the whole selection to DeleteObjects for the special id.
// Record and data stay where they are, so the indexes of other records and the header's counts do
// not change. An unknown id and a filter that does not match also give 1.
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
    UpdateSelectionKinds(0);
    // Mode 1 measures the layer anew and ignores the four zeros; the object may have formed the
    // edge of the extent, and widening could not draw it in.
    UpdateExtent(0.0, 0.0, 0.0, 0.0, 1);
    return 1;
}

// Deletes the selected objects that match the filter, or gives -1 when nothing is selected. The
// extent is measured once after the loop, since each measuring goes through the tables of all four
// classes.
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
    // A block and its count are emptied as a pair: when Reset raises, the old memory stays and so
    // does the count that describes it. The other blocks are still emptied, and the call reports
    // -2 at the end.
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
    // A table that could not be emptied, or was not in the mask, still has its records, so the
    // deleted counts are read anew and not simply set to 0.
    RecountAllDeleted();
    TablesChanged(-1);
    SetModifiedFlag();
    return failed ? -2 : 1;
}

// ---- 13, 14: moving and rotating ----------------------------------------------------

bool CEditLayerDoc::CopyObjectTransformed(int table, const OBJECT_RECORD& record, BYTE* data, DWORD* newId)
{
    // Adding changes the id, offset and extent of the record it is given, so it works on a copy.
    // newId is filled in even when adding fails; the result says whether it is in use.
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
    // The data pointer is null for an object without data, and the function must accept that. When
    // moving in place it points into the pinned data block, when copying to a separate buffer, so
    // it must not be kept after the call.
    std::function<void(OBJECT_RECORD& record, BYTE* data)> apply;
    std::function<bool(POINT_STYLE& style)> adjustPointStyle;
};

// Runs one transformation over the selected objects, either on the stored objects or on new copies
// of them. Ids that are no longer found are passed over, and so is a copy that could not be added;
// the result is 1 all the same. The copies do not join the selection.
int CEditLayerDoc::TransformSelection(BOOL copy, const SelectionTransform& transform)
{
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        const DWORD id = m_selectedIds[k];
        const int t = GetIdTable(id);
        OBJECT_RECORD record;
        const int index = FindInTable(t, id, &record);
        if (index < 0)
            continue;
        // The point's override is read and adjusted on a local copy, which is filed later under
        // the old id or, for a copy, under the new one.
        POINT_STYLE pointStyle;
        const bool hasPointStyle = t == TABLE_POINTS && FindPointStyle(id, &pointStyle) >= 0;
        const bool pointStyleChanged = hasPointStyle && transform.adjustPointStyle(pointStyle);
        if (!copy) {
            {
                BlockLock data(GetDataBlock(t));
                // The lock must last as long as the transformation, which writes through the
                // pointer. It ends before the record is written and the extent measured.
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
        // A copied point takes its override along even when the transformation left the style
        // alone; otherwise the copy would fall back to the layer's style. Lines and regions do the
        // same below.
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
    // Moved objects may have left the old edge of the layer, so the extent is measured anew and
    // not just widened.
    UpdateExtent(0.0, 0.0, 0.0, 0.0, 1);
    SetModifiedFlag();
    return 1;
}

int CEditLayerDoc::MoveSelection(double dx, double dy, BOOL copy)
{
    SelectionTransform move;
    move.apply = [dx, dy](OBJECT_RECORD& record, BYTE* data) {
        // Text data begins with a TEXT_HEADER and would be changed as if it were coordinates, so
        // only vertex lists are passed on; a text moves by its record alone.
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
        // The font orientation is in tenths of a degree: 450 with a textAngle of 30 gives 45 + 30
        // = 75.
        if (IsText(record.wType) && data)
            newTextAngle = reinterpret_cast<TEXT_HEADER*>(data)->lf.lfOrientation / 10.0 + textAngle;
        RotateRecord(&record, data, cx, cy, angle, newTextAngle);
    };
    rotate.adjustPointStyle = [angle](POINT_STYLE& style) {
        if (style.bKind == POINT_KIND_SYMBOL) {
            // The symbol's rotation is kept in steps of 3 degrees, cut to a whole number: an angle
            // of 90 is stored as 30.
            style.param.symbol.bRotation = static_cast<BYTE>(static_cast<int>(angle / 3.0));
            return true;
        }
        if (style.bKind == POINT_KIND_FONT) {
            // The font escapement is kept in tenths of a degree with the sign turned: 45 becomes
            // -450.
            style.param.font.nEscapement = static_cast<SHORT>(-static_cast<int>(angle * 10.0));
            return true;
        }
        return false;
    };
    return TransformSelection(copy, rotate);
}

// ---- 18-24: access by id and by global index -----------------------------------------

int CEditLayerDoc::FindIndexRecordById(OBJECT_RECORD* out, DWORD id) { return FindInTable(GetIdTable(id), id, out); }

// Returns the record's index within its table and a copy of its data made with malloc, which the
// caller releases with free. The pointer is null when the object has no data, which is no failure.
// -1 means an unknown id, -2 that the copy could not be made.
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

// Gives a full working object with the layer's styles as defaults. Its data block belongs to the
// caller, who frees it with CMemBlock::Free.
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
    // A deleted record is still copied to out, so the result and not the contents tells whether
    // the index holds a live object.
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

// Returns a working object whose data block the caller must free. An index past the end, a deleted
// record or lack of memory gives an object of zero bytes, and a negative index is read as 0. The
// layer's default styles are not filled in here, unlike in GetObjectById.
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
        // The record is copied and the lock ended before LoadObject runs, so nothing there depends
        // on the table's address.
        record = lock.As<OBJECT_RECORD>()[index];
    }
    if (IsDeleted(record))
        return object;
    if (LoadObject(t, record, &object, false) < 0)
        std::memset(&object, 0, sizeof object);
    return object;
}

// ---- 50-52: extent and layer properties ------------------------------------------------

void CEditLayerDoc::UpdateExtentForObject(GRAPHIC_OBJECT* object, int mode)
{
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
        // For a text x2 and y2 are a size and not a corner: an anchor at x1 = 10 with x2 = 4
        // reaches to 14.
        UpdateExtent(r.x1, r.y1, r.x1 + r.x2, r.y1 + r.y2, mode);
        break;
    default:
        break;
    }
}

// Widens the layer's extent to take in a box, or measures it anew in mode 1. Other modes never
// shrink it, so after an object is edited to a smaller size the old edge stays until the next full
// measuring.
void CEditLayerDoc::UpdateExtent(double minX, double minY, double maxX, double maxY, int mode)
{
    LAYER_HEADER& h = m_header;
    const unsigned long long records =
        static_cast<unsigned long long>(h.dwPointCount) + h.dwLineCount + h.dwRegionCount + h.dwTextCount;
    // The counts already include a record just added. With fewer than 2 records the extent is
    // measured from the tables, so the first object sets it and does not merge with values left in
    // the header.
    if (records < 2 || mode == 1) {
        // The limits start turned inside out, so that the first coordinate compared with them
        // replaces them.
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
    // No record keeps a state bit after the loop, the delete mark included, so the deleted count
    // is 0 without counting. So many records have changed that the index drops the whole table.
    if (lock.Ok() && TableOfBlock(table) >= 0) {
        m_deletedRecords[TableOfBlock(table)] = 0;
        TablesChanged(TableOfBlock(table));
    }
}

// Changes the type word of one record: op 0 replaces it, 1 sets the bits of value, and any other
// op keeps only those bits. DeleteRecord uses op 1 with OBJ_DELETED; to clear a bit, pass its
// complement with op 2. An index outside the table is ignored.
void CEditLayerDoc::SetRecordState(CMemBlock* table, int index, WORD value, int op)
{
    BlockLock lock(table);
    if (!lock.Ok() || index < 0 || static_cast<DWORD>(index) >= lock.Size() / RecordSize)
        return;
    WORD& type = lock.As<OBJECT_RECORD>()[index].wType;
    // type refers to the record in pinned memory, so its old value has to be saved before the
    // change for the deleted count.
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
    // The highest id may rise but not fall: with 80 here and 50 in the new header it stays 80. A
    // lower mark could lead to new ids that objects of this layer already have.
    if (copy.dwHighestId < h.dwHighestId)
        copy.dwHighestId = h.dwHighestId;
    m_header = copy;
    SetModifiedFlag();
}

// Deleted records still count here, because deleting does not lower the header's counts. A layer
// whose objects are all marked deleted is therefore not empty; the live numbers come from
// LiveCount.
BOOL CEditLayerDoc::IsEmpty()
{
    const LAYER_HEADER& h = m_header;
    return h.dwPointCount == 0 && h.dwLineCount == 0 && h.dwRegionCount == 0 && h.dwTextCount == 0;
}

