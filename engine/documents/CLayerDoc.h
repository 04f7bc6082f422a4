#pragma once

// One vector layer in memory: its 1024-byte header and ten blocks, read from
// and written to a ".GLB" file (layerheader.h describes the file). The
// extent, unit and name of CScrollMapDoc come from the header.
//
// The header's counts always describe the blocks: a table's used size is its
// record count x 64 (x 16 for line styles), a data block's used size is its
// byte count. Every record of a table that has data points inside its data
// block: a vertex list has at least one vertex and offset + count x 18 lies
// within the block, a text's 76-byte header and count bytes lie within it
// and hold a NUL. Opening refuses a file that breaks this, so nothing read
// from a file can make the program read outside a block.
//
// The document owns its ten blocks: the constructor gives each fresh memory
// and the destructor frees them. Drawing and the road graph read the header
// and lock the blocks directly.

#include "engine/blocks/CMemBlock.h"
#include "engine/documents/CScrollMapDoc.h"
#include "engine/records/layerheader.h"
#include "engine/records/records.h"

#include <memory>

class CFile;
class LayerSpatialIndex;

// The ten blocks of a layer, by their place in the document.
enum LayerBlock : int {
    BLOCK_POINTS = 0,         // point table (OBJECT_RECORD)
    BLOCK_LINES = 1,          // line table
    BLOCK_LINE_VERTICES = 2,  // line vertices (GRAPHIC_VERTEX)
    BLOCK_REGIONS = 3,        // region table
    BLOCK_REGION_VERTICES = 4,// region vertices
    BLOCK_TEXTS = 5,          // text table
    BLOCK_TEXT_DATA = 6,      // TEXT_HEADER + text per object
    BLOCK_POINT_STYLES = 7,   // point-style overrides (POINT_STYLE)
    BLOCK_LINE_STYLES = 8,    // line-style overrides (LINE_STYLE)
    BLOCK_REGION_STYLES = 9,  // region-style overrides (REGION_STYLE)
    LAYER_BLOCK_COUNT = 10,
};

// Kinds of table for RecalcExtent.
inline constexpr int EXTENT_POSITIONS = 0; // points: x1, y1
inline constexpr int EXTENT_BOXES = 1;     // lines and regions: x1, y1 to x2, y2
inline constexpr int EXTENT_ANCHORS = 2;   // texts: the anchor only

class CLayerDoc : public CScrollMapDoc {
    DECLARE_DYNCREATE(CLayerDoc)
public:
    // The default header and ten empty blocks, each with memory for no bytes
    // yet: a layer costs memory in proportion to what it holds. Raises the
    // memory exception when the blocks cannot be had.
    CLayerDoc();
    ~CLayerDoc() override;

    // From the header. The setters mark the document modified: a change that
    // the save would otherwise skip is not lost.
    double GetMinX() override;
    double GetMinY() override;
    double GetMaxX() override;
    double GetMaxY() override;
    void SetExtent(double minX, double minY, double maxX, double maxY) override;
    void SetExtentRect(CDoubleRect rect) override;
    BYTE GetUnitCode() override;
    void SetUnitCode(BYTE unitCode) override;
    CString GetLayerName() override;
    // At most 82 characters and a NUL.
    void SetLayerName(const CString& name) override;

    // The header of a new layer, and each block emptied to fresh memory for
    // no bytes (it grows as records come).
    virtual void InitHeader();
    // Widens the header extent over every record of a 64-byte table, deleted
    // ones included; kind EXTENT_POSITIONS, EXTENT_BOXES or EXTENT_ANCHORS.
    virtual void RecalcExtent(CMemBlock* table, int kind);
    // The first 1024 bytes of a file into the header, unchecked; FALSE with
    // the framework's failed-to-open report when they cannot be read. The
    // blocks are emptied, so the header's counts keep describing them.
    virtual BOOL ReadHeaderOnly(LPCTSTR lpszPathName);

    // Reads a ".GLB" file. FALSE, without a message, for a file that is not a
    // layer (signature and version); FALSE with the failed-to-open report for
    // a file that cannot be read or does not hold together. A file refused
    // for its header leaves the document as it was; one refused for its
    // blocks leaves the file's header with every count 0 and empty blocks.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // Whether the last OnOpenDocument failed because memory ran out; it says
    // nothing then, and its caller names what it was opening.
    bool OpenRanOutOfMemory() const { return m_bOpenRanOutOfMemory; }
    // Writes the layer to the path (the document's own when none is given)
    // through a new file renamed over the old one, with the extent
    // recomputed when there are objects. FALSE with the framework's report
    // when the file cannot be written; the old file is then whole and the
    // document stays modified.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

    // A style override by object id (binary search); copied to out, its index
    // returned; -1 when not found or the block cannot be read.
    int FindPointStyle(DWORD id, POINT_STYLE* out);
    int FindLineStyle(DWORD id, LINE_STYLE* out);
    int FindRegionStyle(DWORD id, REGION_STYLE* out);
    // A live record of an already locked table by id; copied to out, its index
    // returned; -1 when not found or deleted.
    static int FindRecordById(const OBJECT_RECORD* records, int count, DWORD id, OBJECT_RECORD* out);

    // The table block of a table number (TABLE_POINTS ... TABLE_TEXTS), and
    // its data block (none for points).
    CMemBlock* GetTableBlock(int table);
    CMemBlock* GetDataBlock(int table);
    // The header's record count of a table, and its data byte count (none
    // for points).
    DWORD* GetRecordCountField(int table);
    DWORD* GetDataBytesField(int table);

    LAYER_HEADER m_header;
    CMemBlock m_blocks[LAYER_BLOCK_COUNT];
    // Where the records lie, for the views: kept by the editable store for a
    // layer it has read; none otherwise, and the views walk every record.
    std::unique_ptr<LayerSpatialIndex> m_pSpatialIndex;

protected:
    // Every count of the header and every block's used size become 0.
    void EmptyBlocks();
    // The bits of each record's type word that opening keeps as the file
    // holds them: all of them here.
    virtual WORD TypeBitsKeptOnOpen() const;

private:
    // The used size of each block as a header's counts give it.
    static void BlockSizesOf(const LAYER_HEADER& header, unsigned long long sizes[LAYER_BLOCK_COUNT]);
    bool OpenForReading(CFile& file, LPCTSTR lpszPathName);
    BOOL ReadBlocks(CFile& file, LPCTSTR lpszPathName);
    // TRUE when every record points inside its data block, and every
    // coordinate, reference scale and pen scale of the records, their data
    // and the style overrides is finite. In the same pass each record's type
    // word keeps only keptTypeBits.
    BOOL RecordsHoldTogether(WORD keptTypeBits);
    void WriteBlocks(CFile& file);

    bool m_bOpenRanOutOfMemory = false;
};
