#pragma once

// The document of one open map: the map's record and layer entries read from
// its map-list file (maplist.h), one layer document per entry, and the
// attribute database's transaction of the map.
//
// The map keeps no objects of its own. Its layer documents have no windows;
// they are created, opened, saved and deleted here, and element i of the
// layer array always belongs to layer entry i: an entry that names no layer
// (an image, an unknown kind) holds a null element, which no run-time class
// test passes. The object-store operations are passed on to the current
// layer (the record's current layer index), some to the other layers too;
// after an edit the map's extent becomes the union of the layer extents and
// the map is marked modified.
//
// Transactions: each map runs its attribute rows in a workspace of its own,
// begun when the map opens, committed and begun again by every successful
// save, and ended when the map closes: rolled back when the map has unsaved
// changes, committed otherwise. Since a map's rows never share a transaction
// level with another map's, no map's rollback or commit can take along rows
// that another map added or saved. Two open maps on one attribute database
// file would still share the file's transaction levels, so while one of them
// holds unsaved rows in the file the other adds and deletes none there.
//
// The map-list file is read and written whole-record and whole-run; a file
// whose counts, offsets or text fields do not hold together is refused, and
// every write goes through a new file renamed over the old one.

#include "app/mapfiles/MapDatabaseCheck.h"
#include "app/mapfiles/MapFiles.h"
#include "app/mapfiles/SaveRows.h"
#include "app/map/maplist.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/geometry/CDoublePoint.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/blocks/CMemBlock.h"
#include "engine/documents/MapLayerSource.h"

#include "platform/base/CPtrArray.h"
#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/dao/CDaoWorkspace.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDaoDatabase;
class CDaoTableDef;
class MapFavorites;
struct PlacePoint;

class CMapListDoc : public CTopoLayerProcessDoc, public MapLayerSource, private SaveRows {
    DECLARE_DYNCREATE(CMapListDoc)
public:
    CMapListDoc();
    // Ends the map's transaction as closing does, and deletes the layers.
    ~CMapListDoc() override;

    // ---- operations introduced by the map list, in slot order ---------------

    // Nothing calls these two; both give -1.
    virtual int ReservedOperation1(int a, int b);
    virtual int ReservedOperation2();
    // Reads map `mapIndex` of the map-list file, loads its layers and begins
    // its transaction. FALSE when the file cannot be read (reported) or a
    // layer cannot be loaded (error -90 shown); the document is then only fit
    // to be destroyed.
    virtual BOOL OpenMap(LPCTSTR lpszPathName, int mapIndex);
    // Writes the record and entries as map `mapIndex` (the open map's index
    // when negative) of the file: 1, -7 (no map index, the file cannot be
    // opened or is no map list that holds together), -5 (file error) or -2
    // (out of memory). The file is replaced whole or not at all.
    virtual int WriteMapList(LPCTSTR lpszPathName, int mapIndex);
    // Reads the header, the record of map `mapIndex` (clamped to the maps of
    // the file; the variable receives the index read) and its entries: 1, -7
    // (cannot be opened, not a map list, or does not hold together; reported
    // as a failed open), -5 (file error) or -2 (out of memory). On failure
    // the document keeps what it had.
    virtual int ReadMapList(LPCTSTR lpszPathName, int& mapIndex);
    // Points every entry whose file is missing, and the database path when
    // its file is missing, into `folder`; when no entry's file was found the
    // record's folder field takes `folder`. The moves live in memory only:
    // WriteMapList stores every moved field as it was read unless it was
    // changed since.
    virtual void RelocateLayerPaths(LPCTSTR folder);

    // ---- current and alternate layer ----------------------------------------

    short GetCurrentLayer() const override { return m_record.nCurrentLayer; }
    // Stored unchecked; saved with the map.
    void SetCurrentLayer(short index) override { m_record.nCurrentLayer = index; }
    short GetAlternateLayer() const { return m_record.nAlternateLayer; }
    void SetAlternateLayer(short index) { m_record.nAlternateLayer = index; }

    // ---- layers and entries -------------------------------------------------

    CPtrArray* GetLayerArray() { return &m_layers; }
    // The layer document at index i when it passes the CEditLayerDoc test
    // (topology layers do); nullptr otherwise.
    CEditLayerDoc* GetVectorLayer(int i) const override;
    int GetLayerCount() const override { return static_cast<int>(m_layers.GetSize()); }
    // Every topology layer: its clicks go to the route tools.
    BOOL IsRoadGraphLayer(int index) override { return GetTopologyLayer(index) != nullptr; }
    // The layer document at index i when it is a topology layer; nullptr
    // otherwise.
    CTopoLayerProcessDoc* GetTopologyLayer(int i) const;
    // Creates and opens the layer document of one entry and appends it (a
    // null element for an entry that names no layer): its index, -1 when
    // the layer cannot be opened, or -2 when memory runs out while it is
    // made or read (nothing is appended then).
    int LoadLayer(const MAP_LAYER_ENTRY& entry);
    // Relocates, then loads every entry; FALSE at the first layer that
    // cannot be loaded, after error -90, or after a message naming the map
    // when memory ran out.
    BOOL LoadLayers();
    // A copy of the entry block's descriptor: the bytes are shared.
    CMemBlock GetLayerEntryBlock() const { return m_entries; }
    // The entries become a copy of the block's used bytes: 1, or -1 when
    // memory runs out (the entries unchanged).
    int SetLayerEntryBlock(CMemBlock* block);
    // Appends an entry and counts it (no layer is loaded); the map is
    // modified. 1, or -1 when memory runs out or the count is full.
    int AddLayerEntry(const MAP_LAYER_ENTRY& entry);
    void GetMapRecord(MAP_RECORD* out) const { *out = m_record; }
    void SetMapRecord(const MAP_RECORD* record) { m_record = *record; }
    const MAP_LIST_HEADER& GetMapListHeader() const { return m_listHeader; }
    int GetMapIndex() const { return m_nMapIndex; }
    // Bit 8 of the entry flags of a layer that passes the CEditLayerDoc test;
    // nothing, or FALSE, for any other index.
    void SetLayerVisible(short layer, BOOL visible);
    BOOL IsLayerVisible(short layer);
    // The attribute table name of a layer's entry; empty when the index lies
    // outside the entries.
    CString GetAttributeTableName(int layer) override;
    // Appends the family word of every layer's header (the topology header's
    // for a topology layer, nothing for an entry without a layer); 1.
    int GetLayerKeys(CStringArray& keys);
    // The index of the (n+1)-th layer that passes the CEditLayerDoc test; -1
    // when n is outside the array or there are not that many.
    int GetVectorLayerIndex(int n);
    // The map's attribute database (ResolveAttributeDatabasePath of the
    // map-list file and the recorded path).
    CString GetAttributeDatabasePath() const;

    // ---- attribute rows of points -------------------------------------------

    // The first selected id of the current layer when it is a point's.
    BOOL GetSelectedPointId(DWORD& id);
    // Adds the row of a new point to the current layer's attribute table:
    // id, the folded search key of text1, text1 as the name, text2 to text4.
    // FALSE when the layer has no table, the table does not exist, another
    // open map holds unsaved rows in the same file, or the database fails.
    // The row belongs to the map's transaction.
    BOOL AddAttributeRecord(DWORD id, CString text1, CString text2, CString text3, CString text4) override;
    // Deletes the row of a point and the favourites that show it. FALSE as
    // above, and when no row has the id.
    BOOL DeleteAttributeRecord(DWORD id) override;
    // Why the attribute database cannot take rows (named when the map
    // opened); empty when it can. A database another program held is looked
    // at again.
    CString AttributeRowsRefusal() override;

    // ---- a map opened read-only ---------------------------------------------------
    // A read-only map is not saved, and nothing of it is written: not its
    // layers, its map list, its rows, nor the map window's files beside it;
    // the map window has the commands that would change it off.
    BOOL IsReadOnly() const { return m_files.IsReadOnly() ? TRUE : FALSE; }
    // Why the map is read-only, as a sentence ("This map was opened
    // read-only, because ..."); empty when it is not.
    CString ReadOnlyReason() const;
    // Names, once, an attribute database that cannot hold the rows of the
    // layers' tables; the map then keeps no rows (until another program that
    // held the database lets go of it). Asked when the map opens, and again
    // when it moves to another database file.
    void CheckAttributeDatabase();
    // The map window's favourites; nullptr when there are none.
    void SetFavorites(MapFavorites* favorites) { m_pFavorites = favorites; }

    // ---- the transaction ------------------------------------------------------

    // Ends the map's transaction: rolled back when the map is modified,
    // committed otherwise. Nothing when none is open.
    void EndMapTransaction();
    BOOL IsSavedSinceOpen() const { return m_nSavedSinceOpen != 0; }
    CDaoWorkspace& GetWorkspace() { return m_workspace; }

    // ---- framework operations -----------------------------------------------

    BOOL OnNewDocument() override;
    // The file name, with "(read-only)" after it for a read-only map.
    void SetTitle(LPCSTR lpszTitle) override;
    // A read-only map is never offered for saving.
    BOOL SaveModified() override;
    // A map's save reports its own failures: the layer's box with the path
    // after them is left out.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    // Saves the modified layers and the record and entries (into a copy of
    // the map list for a new path) as one step, then commits the attribute
    // rows and begins a new transaction. TRUE only when everything was
    // written and committed. When any file cannot be written, none is
    // replaced, the failure names the file, and the map stays modified with
    // its rows still in the open transaction.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // Ends the transaction as EndMapTransaction says, then the framework's
    // close.
    void OnCloseDocument() override;

    // ---- layer operations passed on (slot order of CEditLayerDoc) ---------------

    int GetPointCount() override;
    int GetLineCount() override;
    int GetRegionCount() override;
    int GetTextCount() override;
    int AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId) override;
    int AddObject(GRAPHIC_OBJECT* object, BOOL keepId) override;
    int ModifyObject(GRAPHIC_OBJECT* object) override;
    int UpdateObjectInPlace(GRAPHIC_OBJECT* object) override;
    int DeleteObject(DWORD id, WORD typeFilter) override;
    int MoveSelection(double dx, double dy, BOOL copy) override;
    int RotateSelection(double angle, double textAngle, double cx, double cy, BOOL copy) override;
    double FindNearestObject(double* x, double* y, double scale) override;
    int PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge) override;
    int SelectInRect(double minX, double minY, double maxX, double maxY, double scale) override;
    int FindIndexRecordById(OBJECT_RECORD* out, DWORD id) override;
    int GetRecordAndDataById(OBJECT_RECORD* out, void** data, DWORD id) override;
    int GetObjectById(GRAPHIC_OBJECT* out, DWORD id) override;
    int GetRecordAt(OBJECT_RECORD* out, int globalIndex) override;
    int GetIndexRecord(OBJECT_RECORD* out, void** data, int globalIndex) override;
    GRAPHIC_OBJECT GetObject(int globalIndex) override;
    int SelectAll() override;
    int DeselectGraphicObject(GRAPHIC_OBJECT* object) override;
    void DeselectObject(DWORD id) override;
    int GetObjectCount() override;
    int GetPointRecordCount() override;
    int GetLineRecordCount() override;
    int GetRegionRecordCount() override;
    int GetTextRecordCount() override;
    int GetSelectedCount() override;
    int GetSelectedPointCount() override;
    int GetSelectedLineCount() override;
    int GetSelectedRegionCount() override;
    int GetSelectedTextCount() override;
    DWORD GetSelectionKinds() override;
    int GetSelectedObjects(GraphicObjectArray* out, int max) override;
    int GetLastSelectedObject(GRAPHIC_OBJECT* out) override;
    int SetTextAttributes(LOGFONT font, double referenceScale, COLORREF colour, DWORD mask, DWORD id) override;
    DWORD GetSelectedId(int i) override;
    int InvertSelection() override;
    CDoubleRect GetSelectionExtent(double scale) override;
    // The union of the layer extents (all zero without layers), into the
    // map's header and record; the arguments are not used.
    void UpdateExtent(double minX, double minY, double maxX, double maxY, int mode) override;
    // Every layer's properties, then the map's own header and record.
    void SetLayerProperties(const char* name, BYTE coordSys, BYTE unit, BYTE a, BYTE b, DWORD wordA, DWORD wordB,
                            WORD halfA, WORD halfB, DWORD wordC) override;
    int GetObjectStyle(OBJECT_STYLE* out, DWORD id) override;
    int SetObjectStyle(const OBJECT_STYLE* style, DWORD id) override;
    int RemoveObjectStyle(DWORD id) override;
    int SerializeLayerState(CBlockArchive* archive, const CString& options) override;
    void SerializeSelection(CBlockArchive* archive) override;

protected:
    // The current layer when it passes the CEditLayerDoc test, and when it is
    // a topology layer.
    CEditLayerDoc* CurrentVectorLayer() const;
    CTopoLayerProcessDoc* CurrentTopologyLayer() const;
    // Visibility of a layer from its entry: 1 visible, 0 hidden or no entry,
    // -1 when the entries cannot be read.
    int LayerVisibility(int layer);
    // After an edit passed on to a layer: the union extent, and modified.
    void AfterLayerEdit();
    // A deleted place takes its label along: its text in the map's layer of
    // labels (placelabels.h), never one of the places `standing`.
    void DeleteLabelsOfPlaces(std::vector<CDoublePoint> places, const std::vector<PlacePoint>& standing);

    CPtrArray m_layers;
    CDaoWorkspace m_workspace;
    int m_nSavedSinceOpen = 0;
    MAP_LIST_HEADER m_listHeader;
    MAP_RECORD m_record;
    CMemBlock m_entries;
    int m_nMapIndex = -1;

private:
    void BeginMapTransaction();
    // FALSE, after a message naming the map list, for a map with more layers
    // than the program can show.
    BOOL HasLayersToShow(const CString& mapList) const;
    // Tells that memory ran out while the map was opened.
    void ReportOutOfMemory() const;
    // The attribute tables of the map's layers.
    std::vector<std::string> AttributeTables() const;
    // The path a layer is saved through (a road graph's ".glt").
    CString SavePathOf(int layer) const;
    // The files (paths of this machine) a save into `target` writes: the map
    // list when it is the map's own, every road graph, and every layer, or
    // only the modified ones.
    std::vector<std::string> FilesToWrite(const CString& target, bool modifiedOnly) const;
    // Commits (reporting a commit that fails, with `whenRowsWait` added when
    // the rows wait in the open transaction) and begins the next
    // transaction; false when the rows could not be kept.
    bool CommitAndBeginAgain(const char* whenRowsWait = nullptr);
    bool CommitMapTransaction(const char* whenRowsWait = nullptr);
    void DeleteLayers();
    // The entry of a layer, copied; FALSE when the index lies outside the
    // entries or they cannot be read.
    BOOL GetEntry(int layer, MAP_LAYER_ENTRY* out);
    CString CurrentTableName();
    // Runs `edit` on an attribute table in the map's workspace and claims
    // the database for this map; FALSE when there is no table, another map
    // holds the database, a database call fails or `edit` answers false.
    BOOL EditAttributeTable(const CString& table, const std::function<bool(CDaoDatabase&, CDaoTableDef&)>& edit);
    // A row added or deleted since the map was last saved, kept so that rows
    // the engine undid when their commit failed can be made again.
    struct RowChange {
        bool added;
        CString table;
        DWORD id;
        CString texts[4]; // of an added row
    };
    // Makes one change (into `deletedItem` the text a deleted row showed
    // as); FALSE as EditAttributeTable.
    BOOL ApplyRowChange(const RowChange& change, CString* deletedItem);
    // Begins a transaction and makes every unsaved change again in it;
    // false, with no transaction left open, when one cannot be made.
    bool ReplayUnsavedRows();
    // The engine undid rows that cannot be made again: the map can no
    // longer be saved whole.
    void LoseUnsavedRows();
    // Saves the modified layers in array order, up to the first that fails
    // (reported with its path); TRUE when every layer was saved.
    BOOL SaveLayers();
    // WriteMapList of the open map's file into `target` (the same file, or
    // the new one of a save as); FALSE after reporting a failure.
    BOOL SaveMapListInto(const CString& target);
    // A file error while writing gives -5 and, into `failure`, its cause.
    int WriteMapListInto(LPCTSTR source, LPCTSTR target, int mapIndex, CFileException* failure = nullptr);
    // The layers and the map list written as one step with the attribute
    // rows: every file is replaced and the rows committed, or nothing is and
    // the layers stay modified.
    BOOL WriteMapFiles(const CString& target);
    // The rows a save commits with its files.
    bool HoldsUnsavedRows() const override;
    std::string RowsDatabase() const override;
    std::uint32_t NextSaveNumber(std::uint32_t& current) override;
    bool CommitRows(std::uint32_t number, std::uint32_t before) override;

    // What relocation changed, so that saving writes each moved field back
    // as it was read unless it was changed since: the move holds for this
    // machine and this session only.
    enum class StoredField { Path, Database, Folder };
    struct RelocatedField {
        StoredField kind;
        std::string read;  // the field's bytes as read
        std::string moved; // and as relocation left them
    };
    void NoteRelocation(StoredField kind, const std::string& before, const char* field, std::size_t size);
    void RestoreReadForm(StoredField kind, char* field, std::size_t size) const;
    // The record and entries as they are to be stored.
    void StoredForm(MAP_RECORD& record, MAP_LAYER_ENTRY* entries, int count) const;

    std::vector<RelocatedField> m_relocated;
    std::vector<RowChange> m_unsavedRows;
    bool m_bInTransaction = false;
    // The engine undid rows of this map that were not saved: the map can no
    // longer be saved whole.
    bool m_bRowsLost = false;
    // The number of a save whose rows wait in the open transaction after a
    // failed commit, and the number the file holds meanwhile.
    std::pair<std::uint32_t, std::uint32_t> m_waitingSave{0, 0};
    MapDatabaseCheck m_database;
    // The lock, the save's journal, stale files, the files' stamps.
    MapFiles m_files;
    MapFavorites* m_pFavorites = nullptr;
};
