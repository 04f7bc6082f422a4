// The edit document's style overrides: the point, line and region styles
// that objects carry in place of their layer's.

#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/LayerSpatialIndex.h"
#include "engine/records/editlayerrecords.h"
#include "engine/records/idsearch.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>

namespace {

// One of the three override tables: its block, its count in the header and
// the table of the objects it belongs to.
template <class Style>
struct OverrideTable {
    // The table works on the document it refers to and owns nothing, so its methods can be const
    // and still change the document. It must not outlive that document.
    CEditLayerDoc& doc;
    int block;
    // Bound to the field in the document's header, so ++count and --count change the header
    // itself. It has to move in step with the block's used size, because Insert derives its record
    // count from that size while RemoveAt checks against this field.
    DWORD& count;
    int objectTable;

    CMemBlock* Block() const { return &doc.m_blocks[block]; }

    // Gives the record's index in the block, or a negative value when the id has no override.
    // Callers multiply the index by the style size to get a byte offset.
    int Find(DWORD id) const { return FindStyleInBlock<Style>(Block(), id, nullptr); }

    // Keeps the block in ascending id order by opening a gap at the first larger id. It does not
    // look for an existing record with the same id; SetOne does that first. Returns 1, or -2 when
    // memory runs out.
    int Insert(const Style* style) const
    {
        CMemBlock* b = Block();
        // Read before the block grows, since the number of old records is worked out from it
        // below.
        const DWORD used = b->m_dwUsedSize;
        try {
            CMemBlock::SetSize(b, used + sizeof(Style));
            CMemBlock::Lock(b);
        } catch (CMemoryException&) {
            CMemBlock::Unlock(b);
            // Puts the old used size back so that the block does not claim a record that was never
            // written; the count has not been touched yet.
            CMemBlock::SetUsedSize(b, used);
            return -2;
        }
        Style* s = CMemBlock::GetPointerAs<Style>(b);
        const DWORD n = used / sizeof(Style);
        // Stays at n when no id is larger, which appends the record and makes the move below zero
        // bytes long.
        DWORD place = n;
        for (DWORD i = 0; i < n; ++i) {
            if (s[i].dwId > style->dwId) {
                place = i;
                break;
            }
        }
        // The ranges overlap, so this must be memmove. With ids 3, 7, 9 and a new 8, place is 2,
        // one record moves from slot 2 to 3, and 8 goes into slot 2.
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
        // With a count of 3, indexes 0 to 2 pass; anything else is ignored and leaves the document
        // unmodified.
        if (count == 0 || index < 0 || static_cast<DWORD>(index) >= count)
            return;
        CMemBlock* b = Block();
        CMemBlock::DeleteRange(b, static_cast<DWORD>(index) * sizeof(Style), sizeof(Style));
        --count;
        if (doc.m_pSpatialIndex)
            doc.m_pSpatialIndex->NoteOverridesChanged();
        doc.SetModifiedFlag();
    }

    int SetOne(const Style* style, DWORD id) const
    {
        // An id of another class counts as success with nothing written. SetObjectStyle relies on
        // this when it offers one id to all three tables.
        if (GetIdTable(id) != objectTable)
            return 1;
        // Works on a copy because the caller's style is const and, for a selection, is reused with
        // a different id each time.
        Style record = *style;
        record.dwId = id;
        const int i = Find(id);
        if (i >= 0) {
            // Overwriting in place keeps the same id, so neither the order nor the count changes.
            CMemBlock::Write(Block(), static_cast<DWORD>(i) * sizeof(Style), &record, sizeof(Style));
            return 1;
        }
        return Insert(&record);
    }

    int Set(const Style* style, DWORD id) const
    {
        int result = 1;
        if (id == ID_ALL_SELECTED) {
            if (doc.m_selectedIds.GetSize() == 0)
                return -1;
            // One failed insert does not stop the loop: the remaining objects are still tried, and
            // the -2 is kept for the result.
            for (int k = 0; k < doc.m_selectedIds.GetSize(); ++k)
                if (SetOne(style, doc.m_selectedIds[k]) == -2)
                    result = -2;
        } else {
            result = SetOne(style, id);
        }
        doc.SetModifiedFlag();
        return result;
    }

    int Remove(DWORD id) const
    {
        CMemBlock* table = doc.GetTableBlock(objectTable);
        if (id != ID_ALL_SELECTED) {
            const int i = Find(id);
            if (i >= 0)
                RemoveAt(i);
            // Done even when no override was found, so the object's OBJ_DRAWN_STYLED bit is
            // cleared either way.
            const int index = doc.FindIndexById(table, nullptr, id);
            if (index >= 0)
                doc.SetRecordState(table, index, static_cast<WORD>(~OBJ_DRAWN_STYLED), 2);
            return 1;
        }
        if (doc.m_selectedIds.GetSize() == 0)
            return -1;
        BlockLock lock(table);
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        // The smaller of the header's count and what the block can hold, so the loop cannot run
        // past the locked memory.
        const DWORD n = std::min<DWORD>(*doc.GetRecordCountField(objectTable), lock.Size() / RecordSize);
        for (DWORD i = 0; i < n; ++i) {
            if (!(r[i].wType & OBJ_SELECTED) || (r[i].wType & OBJ_DELETED))
                continue;
            // Searched afresh for each object, because every removal shifts the later style
            // records down.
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
    // Tested first so that running out of memory in one table outweighs success in the others: 1,
    // -2, 1 gives -2.
    if (point == -2 || line == -2 || region == -2)
        return -2;
    return point == -1 && line == -1 && region == -1 ? -1 : 1;
}
} // namespace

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

// Fills only the parts of out for which an override is looked up; this function leaves the others
// as the caller set them.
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
        // Stops at the first object whose lookup gives 0 or more, so later selected objects of
        // that class are not consulted.
        for (int k = 0; k < m_selectedIds.GetSize() && found < 0; ++k) {
            const DWORD one = m_selectedIds[k];
            if (GetIdTable(one) != t)
                continue;
            selected = true;
            found = t == TABLE_POINTS ? FindPointStyle(one, &out->point)
                    : t == TABLE_LINES ? FindLineStyle(one, &out->line)
                                       : FindRegionStyle(one, &out->region);
        }
        // A class with nothing selected leaves the earlier result alone. If a point with an
        // override and a line without one are selected, the point part is filled but the line's
        // negative result is returned.
        if (selected)
            result = found;
    }
    return result;
}
