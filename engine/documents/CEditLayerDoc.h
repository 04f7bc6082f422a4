#pragma once

// The editable store of one vector layer: adding, changing, deleting,
// finding and counting map objects in the layer's tables, the selection,
// picking and snapping, moving and rotating the selection, per-object style
// overrides, the layer state archive, and opening and saving with deleted
// records packed away.
//
// All editing code reaches a layer through the 57 virtual operations below,
// in this slot order; the road-graph document derives from this class and
// the map-list document overrides the same operations to pass them to the
// map's current layer. Results follow the store's rule: 1, an index or a
// count on success, -1 when nothing was found or done, -2 when memory ran
// out; picks give 2 for an object that was already selected.
//
// Object ids: the two low bits name the table (0 points, 1 lines, 2 regions,
// 3 texts); a new object gets its table number + 4 + the highest id with its
// low bits cleared, so tables appended to stay in ascending id order and are
// searched by halving. The id 0x7fffffff stands for every selected object.
//
// Global index: the records of the four tables numbered one after the
// other, points first, then lines, regions and texts, deleted ones included.
//
// The selection: bit 0x400 of each selected record, the selected-id array
// (selection order, the most recent last) and the selection-kind word (one
// bit per type byte of the selected objects, recomputed from the array).

#include "engine/geometry/CDoubleRect.h"
#include "engine/documents/CLayerDoc.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include "platform/base/CDWordArray.h"
#include "platform/base/CString.h"

class CBlockArchive;
struct SelectionTransform;

// Bits of the selection-kind word, one per type byte.
inline constexpr DWORD KIND_POINT = 0x01;
inline constexpr DWORD KIND_RECT_LINE = 0x02;
inline constexpr DWORD KIND_ELLIPSE_LINE = 0x04;
inline constexpr DWORD KIND_POLYLINE = 0x08;
inline constexpr DWORD KIND_RECT_REGION = 0x10;
inline constexpr DWORD KIND_ELLIPSE_REGION = 0x20;
inline constexpr DWORD KIND_POLYGON = 0x40;
inline constexpr DWORD KIND_TEXT = 0x80;
inline constexpr DWORD KIND_POINTS = 0x01;  // the kind bits of each table
inline constexpr DWORD KIND_LINES = 0x0e;
inline constexpr DWORD KIND_REGIONS = 0x70;
inline constexpr DWORD KIND_TEXTS = 0x80;
inline constexpr DWORD KIND_ALL = 0xff;

// The kind bit of a type byte; 0 for a type byte that is none of the eight.
DWORD SelectionKindOf(BYTE type);

// Masks of SetTextAttributes: which of the given values are taken.
inline constexpr DWORD TEXT_SET_SIZE = 0x01;   // reference scale and font height
inline constexpr DWORD TEXT_SET_COLOR = 0x02;  // the colour
inline constexpr DWORD TEXT_SET_WEIGHT = 0x04; // weight and italic
inline constexpr DWORD TEXT_SET_LINES = 0x08;  // underline and strike-out
inline constexpr DWORD TEXT_SET_FACE = 0x10;   // face name

// Tables of FreeObjectTables.
inline constexpr DWORD FREE_POINTS = 0x1;
inline constexpr DWORD FREE_LINES = 0x2;
inline constexpr DWORD FREE_REGIONS = 0x4;
inline constexpr DWORD FREE_TEXTS = 0x8;

// Results of the pack of a table.
inline constexpr int PACK_DONE = 1;
inline constexpr int PACK_NO_MEMORY = -2;
inline constexpr int PACK_CANNOT_CREATE = -4;
inline constexpr int PACK_CANNOT_WRITE = -6;

class CEditLayerDoc : public CLayerDoc {
    DECLARE_DYNCREATE(CEditLayerDoc)
public:
    CEditLayerDoc();
    ~CEditLayerDoc() override;

    // ---- the 57 operations, in slot order ----------------------------------

    // 1: the nearest live point in view within 40 pixels (stopping below 20):
    // its record in out's record and 1, else 0. Nothing moves or is selected.
    virtual int FindNearestPoint(GRAPHIC_OBJECT* out, double* x, double* y, double scale);
    // 2-5: live records of each table.
    virtual int GetPointCount();
    virtual int GetLineCount();
    virtual int GetRegionCount();
    virtual int GetTextCount();
    // 6: a text with its header and text (NUL-terminated); its box is
    // measured, the extent widened by its anchor. 1, or -2 when memory ran out
    // (nothing added).
    virtual int AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId);
    // 7: an object from a record and its raw data (count vertices, or a text
    // header and text). 1; -2 when memory ran out, -1 for a vertex list
    // without vertices (nothing added either way).
    virtual int AddIndexRecord(OBJECT_RECORD* record, const void* data, BOOL keepId);
    // 8: a working object: vertex lists lose duplicate vertices (a line needs
    // 2 vertices and a region 3, else nothing is added and the result is 1),
    // region rings are closed, the box recomputed; an object with its own
    // style gets its override. The object carries its new id afterwards. 1;
    // -2 when memory ran out (nothing added); -1 for an object of no class.
    virtual int AddObject(GRAPHIC_OBJECT* object, BOOL keepId);
    // 9: stores a changed object; data that grew is appended to its block.
    // 1, 0 when memory for the data ran out, -1 when its id is not in the
    // layer (lines, regions and texts).
    virtual int ModifyObject(GRAPHIC_OBJECT* object);
    // 10: stores a changed object over its old data. 1, also when its id is
    // not in the layer (nothing changes then); 0, and nothing changed, when
    // its data does not fit in the place of the old.
    virtual int UpdateObjectInPlace(GRAPHIC_OBJECT* object);
    // 11: marks an object deleted (0x7fffffff: every selected one) when the
    // filter matches its type byte, class or shape (0 matches all); its
    // overrides go. 1; -1 for an empty selection.
    virtual int DeleteObject(DWORD id, WORD typeFilter);
    // 12: empties whole tables (FREE_* bits) with their data and overrides.
    virtual int FreeObjectTables(DWORD mask);
    // 13, 14: the selected objects moved or rotated, or copies of them made
    // with new ids (not selected) when copy is set.
    virtual int MoveSelection(double dx, double dy, BOOL copy);
    virtual int RotateSelection(double angle, double textAngle, double cx, double cy, BOOL copy);
    // 15: the nearest point position, vertex or text anchor (Manhattan);
    // (x, y) is moved onto it. DBL_MAX when there is none.
    virtual double FindNearestObject(double* x, double* y, double scale);
    // 16: picks the object under (x, y): points, lines, texts, regions in
    // that order, as the display flags show them; it is selected and copied
    // to out, (x, y) snapped onto it. 1, 2 when already selected, -1.
    virtual int PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge);
    // 17: selects what meets the rectangle. 1 when anything was newly
    // selected, else -1.
    virtual int SelectInRect(double minX, double minY, double maxX, double maxY, double scale);
    // 18-20: a live object by id: the record; the record and a copy of its
    // data (released with free()); the working object with its styles (its
    // data is the caller's). The index, -1, or -2 when memory ran out.
    virtual int FindIndexRecordById(OBJECT_RECORD* out, DWORD id);
    virtual int GetRecordAndDataById(OBJECT_RECORD* out, void** data, DWORD id);
    virtual int GetObjectById(GRAPHIC_OBJECT* out, DWORD id);
    // 21-24: by global index. GetObject reads a negative index as 0 and gives
    // an all-zero object for a deleted record or an index past the end.
    // GetIndexRecord's data points into the layer's block and is valid only
    // until the blocks next change.
    virtual GRAPHIC_OBJECT GetObjectAt(int globalIndex);
    virtual int GetRecordAt(OBJECT_RECORD* out, int globalIndex);
    virtual int GetIndexRecord(OBJECT_RECORD* out, void** data, int globalIndex);
    virtual GRAPHIC_OBJECT GetObject(int globalIndex);
    // 25-30: selection by id.
    virtual int SelectObjects(CDWordArray* ids, BOOL add);
    virtual int SelectObject(DWORD id, int unused);
    virtual int SelectAll();
    virtual int DeselectGraphicObject(GRAPHIC_OBJECT* object);
    virtual void DeselectObjects(CDWordArray* ids);
    virtual void DeselectObject(DWORD id);
    // 31-41: counts; records counts include deleted records.
    virtual int GetObjectCount();
    virtual int GetPointRecordCount();
    virtual int GetLineRecordCount();
    virtual int GetRegionRecordCount();
    virtual int GetTextRecordCount();
    virtual int GetSelectedCount();
    virtual int GetSelectedPointCount();
    virtual int GetSelectedLineCount();
    virtual int GetSelectedRegionCount();
    virtual int GetSelectedTextCount();
    virtual DWORD GetSelectionKinds();
    // 42-44: the selection read back, most recent first.
    virtual int GetSelectedObjects(GraphicObjectArray* out, int max);
    virtual int GetLastSelectedObject(GRAPHIC_OBJECT* out);
    virtual int GetLastSelectedRecord(OBJECT_RECORD* out);
    // 45: a live record of a table by id (binary search).
    virtual int FindIndexById(CMemBlock* table, OBJECT_RECORD* out, DWORD id);
    // 46: font, reference scale and colour of a text, or of the selected
    // texts, as the mask says (TEXT_SET_*). 1, or -1 when no text changed.
    virtual int SetTextAttributes(LOGFONT font, double referenceScale, COLORREF colour, DWORD mask, DWORD id);
    // 47: the i-th selected id; 0xffffffff outside the array.
    virtual DWORD GetSelectedId(int i);
    // 48, 49
    virtual int InvertSelection();
    virtual CDoubleRect GetSelectionExtent(double scale);
    // 50, 51: mode 1 recomputes the extent from all tables; 0 and 2 widen it.
    virtual void UpdateExtentForObject(GRAPHIC_OBJECT* object, int mode);
    virtual void UpdateExtent(double minX, double minY, double maxX, double maxY, int mode);
    // 52
    virtual void SetLayerProperties(const char* name, BYTE coordSys, BYTE unit, BYTE a, BYTE b, DWORD wordA,
                                    DWORD wordB, WORD halfA, WORD halfB, DWORD wordC);
    // 53-55: style overrides of points, lines and regions.
    virtual int GetObjectStyle(OBJECT_STYLE* out, DWORD id);
    virtual int SetObjectStyle(const OBJECT_STYLE* style, DWORD id);
    virtual int RemoveObjectStyle(DWORD id);
    // 56, 57: the layer state archive.
    virtual int SerializeLayerState(CBlockArchive* archive, const CString& options);
    virtual void SerializeSelection(CBlockArchive* archive);

    // ---- framework document operations -------------------------------------

    // Opens the layer; every record opens live, unselected and not in view.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The measuring seam of the views' spatial index: false opens every
    // layer without one, so that the views walk every record. Only the
    // benchmark that prices the index turns it off.
    static void UseSpatialIndex(bool use);
    // FALSE at once for a layer whose writable word is 0. TRUE without
    // writing when the target is the document's own file (extensions and
    // case aside) and nothing changed. Otherwise the tables are packed and
    // the layer written; a pack or a write that fails gives FALSE and leaves
    // the document modified.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // The framework's save-as; a failure shows the path and gives FALSE.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;

    // ---- members used inside the store --------------------------------------

    // Appends a record to table t (0-3) and counts it; gives it a new id
    // unless keepId. The caller's record carries the id afterwards. 1, or 0
    // when memory ran out (the table unchanged).
    int AppendIndexRecord(CMemBlock* table, OBJECT_RECORD* record, int t, BOOL keepId);
    // Appends a working object's data to a data block. 1, or 0.
    int AppendData(CMemBlock* data, CMemBlock* objectData);
    void DeleteRecord(CMemBlock* table, int index);
    int DeleteObjects(WORD typeFilter);
    // Clears the run-time state bits 0x0f00 of every record of a table.
    void ClearStateBits(CMemBlock* table);
    // op 0 assigns the state word, 1 ORs value in, anything else ANDs it.
    void SetRecordState(CMemBlock* table, int index, WORD value, int op);
    // Drops deleted records and records without class or id from a table
    // and the data they leave unreferenced, through two private temporary
    // files. PACK_DONE, PACK_NO_MEMORY, PACK_CANNOT_CREATE (after the
    // failed-to-open report) or PACK_CANNOT_WRITE; a failed pack leaves the
    // table and its data as they were.
    int PackObjectTable(CMemBlock* table, CMemBlock* data, int kind);
    int PackObjectTables();
    // Overwrites the whole header; the document is modified.
    void SetHeader(const LAYER_HEADER* header);
    // TRUE when the four record counts are 0.
    BOOL IsEmpty();

    // Selection members.
    int SelectRecord(CMemBlock* table, int index);
    void AddSelectionKind(const OBJECT_RECORD* record);
    // A non-zero value is ORed into the kind word; 0 recomputes it from the
    // selected ids. Returns the word.
    DWORD UpdateSelectionKinds(DWORD flags);
    int DeselectRecord(DWORD id);
    int RemoveSelectedId(DWORD id);
    // Class picks: -1, or 1 / 2 (newly / already selected) with the hit's
    // index in its table.
    int PickPoint(double x, double y, double scale, int* index);
    int PickLine(double x, double y, double scale, int* index);
    int PickRegion(double x, double y, double scale, BOOL regionEdge, int* index);
    int PickText(double x, double y, double scale, int* index);
    // Area selection per class: the number of records newly selected.
    int SelectPointsInRect(double minX, double minY, double maxX, double maxY);
    int SelectLinesInRect(double minX, double minY, double maxX, double maxY);
    int SelectRegionsInRect(double minX, double minY, double maxX, double maxY);
    int SelectTextsInRect(double minX, double minY, double maxX, double maxY, double scale);

    // Style override members, one per class.
    int SetPointStyleOverride(const POINT_STYLE* style, DWORD id);
    int SetLineStyleOverride(const LINE_STYLE* style, DWORD id);
    int SetRegionStyleOverride(const REGION_STYLE* style, DWORD id);
    int RemovePointStyleOverride(DWORD id);
    int RemoveLineStyleOverride(DWORD id);
    int RemoveRegionStyleOverride(DWORD id);
    int RemovePointStyleOverride(const DWORD* id);
    int RemoveLineStyleOverride(const DWORD* id);
    int RemoveRegionStyleOverride(const DWORD* id);
    int InsertPointStyle(const POINT_STYLE* style);
    int InsertLineStyle(const LINE_STYLE* style);
    int InsertRegionStyle(const REGION_STYLE* style);
    void RemovePointStyleAt(int index);
    void RemoveLineStyleAt(int index);
    void RemoveRegionStyleAt(int index);

    // The selected ids, in selection order.
    CDWordArray m_selectedIds;
    // One bit per type byte of the selected objects (KIND_*).
    DWORD m_dwSelectionKinds = 0;

protected:
    WORD TypeBitsKeptOnOpen() const override;

private:
    // Where a global index lies: its table and its index there.
    bool LocateGlobalIndex(int globalIndex, int* table, int* index);
    // The working object of a table record: record, a copy of its data, and
    // its styles (the layer's defaults when withDefaults, and its override).
    // 1, or -2 when memory ran out (out zeroed).
    int LoadObject(int table, const OBJECT_RECORD& record, GRAPHIC_OBJECT* out, bool withDefaults);
    int FindInTable(int table, DWORD id, OBJECT_RECORD* out);
    int SelectPicked(CMemBlock* table, int hit, int* index);
    void WriteRecord(int table, int index, const OBJECT_RECORD& record);
    // After a change: the object's own style replaces its override, any
    // other style source removes it.
    void RestyleChangedObject(GRAPHIC_OBJECT* object);
    // Removes the trailing bytes that a failed add left in a data block.
    void TruncateData(int table, DWORD usedSize);
    int TransformSelection(BOOL copy, const SelectionTransform& transform);
    bool CopyObjectTransformed(int table, const OBJECT_RECORD& record, BYTE* data, DWORD* newId);
    bool IsTablePacked(CMemBlock* table, CMemBlock* data, int kind);
    void LoadLayerState(CBlockArchive* archive, const CString& options);
    void StoreLayerState(CBlockArchive* archive, const CString& options);

    // The live counts are asked for many times a second (the toolbar's
    // update handlers), so the deleted records of each table are counted as
    // their state changes rather than by walking the table.
    int LiveCount(int table);
    // The table number of a table block; -1 for any other block.
    int TableOfBlock(const CMemBlock* block);
    // A record of a table went from one state word to another.
    void NoteStateChange(int table, WORD before, WORD after);
    // Counts the deleted records of a table again, after it changed as a whole.
    void RecountDeleted(int table);
    void RecountAllDeleted();
    DWORD m_deletedRecords[4] = {};
    // Tells the views' index of a record appended or written over, and of
    // a table (-1: every table) changed as a whole.
    void NoteRecordChanged(int table, DWORD index, const OBJECT_RECORD& record);
    void TablesChanged(int table);
};
