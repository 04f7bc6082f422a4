/*
 * Loads, checks, holds and saves one vector layer. Opening works out from the header's counts how
 * long each block must be, compares the sum with the file length, sizes the blocks, fills them in
 * FileOrder and then checks every record. Saving recomputes the extent and writes the header and
 * the blocks in that same order. The file stores no block lengths of its own, so the counts in
 * m_header and the used sizes in m_blocks must change together. Once opening has replaced
 * m_header, each failure goes through EmptyBlocks to bring the two back into step.
 */
#include "engine/documents/CLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/LayerSpatialIndex.h"
#include "engine/records/idsearch.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/recordcheck.h"
#include "engine/stringutil.h"
#include "engine/documents/unreadablefile.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>


IMPLEMENT_DYNCREATE(CLayerDoc, CScrollMapDoc)

namespace {

// The file order of the blocks: tables, then vertex and text data, then the
// style overrides.
constexpr int FileOrder[LAYER_BLOCK_COUNT] = {
    BLOCK_POINTS,         BLOCK_LINES,     BLOCK_REGIONS,      BLOCK_TEXTS,       BLOCK_LINE_VERTICES,
    BLOCK_REGION_VERTICES, BLOCK_TEXT_DATA, BLOCK_POINT_STYLES, BLOCK_LINE_STYLES, BLOCK_REGION_STYLES,
};

// Being 64 bits wide, this makes the products in BlockSizesOf 64-bit too. In 32 bits a count of
// 67,108,864 records x 64 bytes would wrap to 0 and pass the length check.
constexpr unsigned long long RecordSize = sizeof(OBJECT_RECORD);

// The scale that a layer without a reference scale for its point symbols
// takes: the one that fits its extent into a window of 800 x 600 pixels.
constexpr double FitWidthPixels = 800.0;
constexpr double FitHeightPixels = 600.0;

// Both fields must match, without regard to case.
bool HasSignature(const LAYER_HEADER& header)
{
    return GetFieldText(header.szSignature).CompareNoCase("GLB") == 0
           && GetFieldText(header.szVersion).CompareNoCase("5.5") == 0;
}

// Coordinates, extents, reference scales and pen scales are finite in every
// layer the program writes. A NaN or an infinity read from a file would reach
// the device coordinates and font heights computed from them, so a file that
// holds one does not hold together.
bool LineStyleFinite(const LINE_STYLE& style) { return std::isfinite(style.fScale); }

bool HeaderValuesFinite(const LAYER_HEADER& h)
{
    return std::isfinite(h.dMinX) && std::isfinite(h.dMinY) && std::isfinite(h.dMaxX) && std::isfinite(h.dMaxY)
           && std::isfinite(h.pointStyle.dRefScale) && LineStyleFinite(h.lineStyle)
           && LineStyleFinite(h.regionStyle.outline) && LineStyleFinite(h.closedRoadStyle)
           && LineStyleFinite(h.oneWayRoadStyle);
}

// Stops at the first style that fails the test. A block without a whole style has nothing to
// refuse, so an empty override block passes.
template <class Style, class Finite>
bool StylesFinite(CMemBlock* block, Finite finite)
{
    BlockLock lock(block);
    const DWORD count = lock.Ok() ? lock.Size() / sizeof(Style) : 0;
    for (DWORD i = 0; i < count; ++i) {
        Style style;
        // The copy gives the test a properly aligned object, whatever the alignment of the bytes
        // in the block.
        std::memcpy(&style, lock.Data() + i * sizeof style, sizeof style);
        if (!finite(style))
            return false;
    }
    return true;
}

} // namespace

CLayerDoc::CLayerDoc()
{
    // InitHeader frees every block before it gives it memory, so the blocks must be zeroed first;
    // otherwise Free would act on indeterminate pointers.
    std::memset(&m_header, 0, sizeof m_header);
    std::memset(m_blocks, 0, sizeof m_blocks);
    try {
        CLayerDoc::InitHeader();
    } catch (CMemoryException&) {
        // The destructor does not run for an object whose constructor throws, so blocks that
        // already got memory are released here.
        for (CMemBlock& block : m_blocks)
            CMemBlock::Free(&block);
        throw;
    }
}

// Defined here rather than in the header because the unique_ptr member needs the complete
// LayerSpatialIndex type to delete it.
CLayerDoc::~CLayerDoc()
{
    for (CMemBlock& block : m_blocks)
        CMemBlock::Free(&block);
}

double CLayerDoc::GetMinX() { return m_header.dMinX; }
double CLayerDoc::GetMinY() { return m_header.dMinY; }
double CLayerDoc::GetMaxX() { return m_header.dMaxX; }
double CLayerDoc::GetMaxY() { return m_header.dMaxY; }

// Stores the values as given, without ordering them. In a layer that has objects they last only
// until the next save, which recomputes the extent from the records.
void CLayerDoc::SetExtent(double minX, double minY, double maxX, double maxY)
{
    m_header.dMinX = minX;
    m_header.dMinY = minY;
    m_header.dMaxX = maxX;
    m_header.dMaxY = maxY;
    SetModifiedFlag();
}

// The rectangle's top is the smaller y and its bottom the larger, as in map coordinates. The call
// is virtual, so an overriding SetExtent takes effect here too.
void CLayerDoc::SetExtentRect(CDoubleRect rect) { SetExtent(rect.left, rect.top, rect.right, rect.bottom); }

BYTE CLayerDoc::GetUnitCode() { return m_header.bUnit; }

void CLayerDoc::SetUnitCode(BYTE unitCode)
{
    m_header.bUnit = unitCode;
    SetModifiedFlag();
}

CString CLayerDoc::GetLayerName() { return GetFieldText(m_header.szName); }

void CLayerDoc::SetLayerName(const CString& name)
{
    SetFieldText(m_header.szName, name);
    SetModifiedFlag();
}

void CLayerDoc::InitHeader()
{
    InitLayerHeader(&m_header);
    m_header.bUnit = 1;
    for (CMemBlock& block : m_blocks) {
        // The order matters: the old memory goes first, the cleared fields then hold no stale
        // pointer, and Reset supplies new memory. Reset can raise the memory exception that the
        // constructor handles.
        CMemBlock::Free(&block);
        std::memset(&block, 0, sizeof block);
        CMemBlock::Reset(&block);
    }
    // There is no index yet while the constructor runs. An existing one refers to rows that have
    // just gone.
    if (m_pSpatialIndex)
        m_pSpatialIndex->InvalidateAll();
}

// Only ever widens the extent, so a caller that wants an exact one must first set the minimums to
// DBL_MAX and the maximums to -DBL_MAX, as OnSaveDocument does.
void CLayerDoc::RecalcExtent(CMemBlock* table, int kind)
{
    BlockLock lock(table);
    if (!lock.Ok())
        return;
    const OBJECT_RECORD* records = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / sizeof(OBJECT_RECORD);
    LAYER_HEADER& h = m_header;
    for (DWORD i = 0; i < count; ++i) {
        const OBJECT_RECORD& r = records[i];
        if (r.x1 < h.dMinX)
            h.dMinX = r.x1;
        if (r.y1 < h.dMinY)
            h.dMinY = r.y1;
        // Only boxes keep an upper corner in x2, y2; a text keeps its width and height there. A
        // text anchored at x1 = 100 with x2 = 20 must raise the maximum to 100, not 20.
        const double maxX = kind == EXTENT_BOXES ? r.x2 : r.x1;
        const double maxY = kind == EXTENT_BOXES ? r.y2 : r.y1;
        if (maxX > h.dMaxX)
            h.dMaxX = maxX;
        if (maxY > h.dMaxY)
            h.dMaxY = maxY;
    }
}

// Opens a layer file to read it; a failure is reported as a document that
// could not be opened.
bool CLayerDoc::OpenForReading(CFile& file, LPCTSTR lpszPathName)
{
    CFileException error;
    if (file.Open(lpszPathName, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &error))
        return true;
    ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return false;
}

BOOL CLayerDoc::ReadHeaderOnly(LPCTSTR lpszPathName)
{
    CFile file;
    if (!OpenForReading(file, lpszPathName))
        return FALSE;
    // Read into a local copy, so that a failed read leaves the document's header and blocks
    // untouched.
    LAYER_HEADER header;
    std::memset(&header, 0, sizeof header);
    try {
        // A short read is returned as a smaller count, not thrown, so it is turned into an
        // exception to share the report below.
        if (file.Read(&header, sizeof header) != sizeof header)
            AfxThrowFileException(CFileException::endOfFile, -1, lpszPathName);
    } catch (CFileException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    file.Abort();
    m_header = header;
    // Must follow the assignment: it clears the counts that came with the new header, which would
    // otherwise describe objects the blocks do not hold.
    EmptyBlocks();
    return TRUE;
}

BOOL CLayerDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // Cleared before anything can fail, so the flag speaks of this attempt and not of an earlier
    // one.
    m_bOpenRanOutOfMemory = false;
    if (!CScrollMapDoc::OnOpenDocument(lpszPathName))
        return FALSE;

    CFile file;
    if (!OpenForReading(file, lpszPathName))
        return FALSE;

    LAYER_HEADER header;
    std::memset(&header, 0, sizeof header);
    UINT got = 0;
    DWORD length = 0;
    try {
        // A short count is not an error yet. A small file of another kind should fail the
        // signature test and be refused quietly; only one with the right signature is reported as
        // cut short.
        got = file.Read(&header, sizeof header);
        length = file.GetLength();
    } catch (CFileException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    if (!HasSignature(header)) {
        file.Abort();
        return FALSE;
    }

    // The counted blocks must lie in the file: a file cut short or carrying
    // counts that do not belong to it is not read at all. Bytes after them
    // (other writers leave some) are not part of the layer and are ignored.
    unsigned long long sizes[LAYER_BLOCK_COUNT];
    BlockSizesOf(header, sizes);
    // For example, 3 points and 2 lines with 10 vertices of 18 bytes need 1024 + 192 + 128 + 180 =
    // 1524 bytes. A file of 1523 bytes is refused, one of 1600 is read.
    unsigned long long expected = LAYER_HEADER_SIZE;
    for (unsigned long long size : sizes)
        expected += size;
    if (got != sizeof header || expected > length) {
        file.Abort();
        ReportUnreadableFile(lpszPathName, "layer", "it is cut short, ending before the objects its header counts");
        return FALSE;
    }
    if (!HeaderValuesFinite(header)) {
        file.Abort();
        ReportUnreadableFile(lpszPathName, "layer", "its header holds values that are not numbers");
        return FALSE;
    }

    // The smaller ratio wins, so the whole extent fits. An extent of 4000 x 1200 gives min(600 /
    // 1200, 800 / 4000) = 0.2. With no width or no height there is nothing to divide by and the
    // stored value stays. The document is not marked modified for this.
    if (header.pointStyle.dRefScale <= 0.0) {
        const double width = header.dMaxX - header.dMinX;
        const double height = header.dMaxY - header.dMinY;
        if (width > 0.0 && height > 0.0)
            header.pointStyle.dRefScale = std::min(FitHeightPixels / height, FitWidthPixels / width);
    }

    BeginWaitCursor();
    // From here on the former layer is lost, so every later failure has to empty the blocks.
    m_header = header;
    try {
        // The cast loses nothing: the sizes together are no more than the file length, which is
        // itself a DWORD.
        for (int b = 0; b < LAYER_BLOCK_COUNT; ++b)
            CMemBlock::SetSize(&m_blocks[b], static_cast<DWORD>(sizes[b]));
    } catch (CMemoryException&) {
        EmptyBlocks();
        EndWaitCursor();
        file.Abort();
        m_bOpenRanOutOfMemory = true;
        return FALSE;
    }
    // ReadBlocks has already closed the file and either reported the failure or set the
    // out-of-memory flag, so neither is done again here.
    if (!ReadBlocks(file, lpszPathName)) {
        EmptyBlocks();
        EndWaitCursor();
        return FALSE;
    }
    file.Abort();
    // Runs after all blocks are filled, because records are checked against the data blocks they
    // point into.
    if (!RecordsHoldTogether(TypeBitsKeptOnOpen())) {
        EmptyBlocks();
        EndWaitCursor();
        ReportUnreadableFile(lpszPathName, "layer", "its objects do not hold together, so the file is damaged");
        return FALSE;
    }
    EndWaitCursor();
    return TRUE;
}

// Expects the file to stand just after the header and each block to have its used size set. It
// never seeks, so each block starts where the one before it in FileOrder ended.
BOOL CLayerDoc::ReadBlocks(CFile& file, LPCTSTR lpszPathName)
{
    try {
        for (int b : FileOrder) {
            CMemBlock* block = &m_blocks[b];
            const DWORD size = block->m_dwUsedSize;
            if (size == 0)
                continue;
            BlockLock lock(block);
            if (!lock.Ok())
                AfxThrowMemoryException();
            if (file.Read(lock.Data(), size) != size)
                AfxThrowFileException(CFileException::endOfFile, -1, lpszPathName);
        }
    } catch (CFileException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    } catch (CMemoryException&) {
        file.Abort();
        m_bOpenRanOutOfMemory = true;
        return FALSE;
    }
    return TRUE;
}

WORD CLayerDoc::TypeBitsKeptOnOpen() const { return 0xFFFF; }

BOOL CLayerDoc::RecordsHoldTogether(WORD keptTypeBits)
{
    // Points have no data block, so their check takes the records alone. The three other kinds are
    // also checked against the size of their data. A table that counts records but cannot be
    // locked fails the layer.
    for (int table = TABLE_POINTS; table <= TABLE_TEXTS; ++table) {
        BlockLock records(GetTableBlock(table));
        BlockLock data(GetDataBlock(table));
        const DWORD count = *GetRecordCountField(table);
        if (count == 0)
            continue;
        if (!records.Ok())
            return FALSE;
        const bool holds = table == TABLE_POINTS
                               ? PointTableHoldsTogether(records.Data(), count, keptTypeBits)
                               : RecordTableHoldsTogether(records.Data(), count, data.Data(), data.Size(), keptTypeBits);
        if (!holds)
            return FALSE;
    }
    return StylesFinite<POINT_STYLE>(&m_blocks[BLOCK_POINT_STYLES],
                                     [](const POINT_STYLE& style) { return std::isfinite(style.dRefScale); })
           && StylesFinite<LINE_STYLE>(&m_blocks[BLOCK_LINE_STYLES], LineStyleFinite)
           && StylesFinite<REGION_STYLE>(&m_blocks[BLOCK_REGION_STYLES],
                                         [](const REGION_STYLE& style) { return LineStyleFinite(style.outline); });
}

BOOL CLayerDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    const CString target = lpszPathName ? CString(lpszPathName) : GetFilePath();

    SafeFileWriter file;
    CFileException error;
    if (!file.Open(target, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary,
                   &error)) {
        ReportSaveLoadException(target, &error, TRUE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }

    BeginWaitCursor();
    // Without objects the extent is kept as it is; resetting it would put the huge starting values
    // below into the file.
    if (m_header.dwPointCount || m_header.dwLineCount || m_header.dwRegionCount || m_header.dwTextCount) {
        // An inverted extent lets the first record set both ends: a single point at (5, 7) gives 5
        // to 5 and 7 to 7.
        m_header.dMinX = m_header.dMinY = DBL_MAX;
        m_header.dMaxX = m_header.dMaxY = -DBL_MAX;
        RecalcExtent(&m_blocks[BLOCK_POINTS], EXTENT_POSITIONS);
        RecalcExtent(&m_blocks[BLOCK_LINES], EXTENT_BOXES);
        RecalcExtent(&m_blocks[BLOCK_REGIONS], EXTENT_BOXES);
        RecalcExtent(&m_blocks[BLOCK_TEXTS], EXTENT_ANCHORS);
    }
    try {
        WriteBlocks(file);
        // The old file is replaced only here, once every byte is written.
        file.Close();
    } catch (CFileException& e) {
        file.Abort();
        EndWaitCursor();
        ReportSaveLoadException(target, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (CMemoryException&) {
        file.Abort();
        EndWaitCursor();
        // Running out of memory is reported as a generic file error, so the user still gets a save
        // failure that names the target.
        CFileException failed(CFileException::generic, -1, target);
        ReportSaveLoadException(target, &failed, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    EndWaitCursor();
    // The base class only clears the modified flag, so it is called after Close has succeeded; a
    // failed save returns earlier and keeps the flag.
    CScrollMapDoc::OnSaveDocument(lpszPathName);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Failures leave as exceptions for OnSaveDocument to handle. No separators are written: if the
// header counted 3 points while the block held 4, a reader would take the fourth record's 64 bytes
// for the start of the next block.
void CLayerDoc::WriteBlocks(CFile& file)
{
    file.Write(&m_header, sizeof m_header);
    for (int b : FileOrder) {
        CMemBlock* block = &m_blocks[b];
        if (block->m_dwUsedSize == 0)
            continue;
        BlockLock lock(block);
        if (!lock.Ok())
            AfxThrowMemoryException();
        // The failure's own cause is kept for the report: a full disk is
        // named as one.
        WriteChunks(file, lock.Data(), lock.Size());
    }
}

// Tables and styles are counted in items and need multiplying; vertex and text data are already
// counted in bytes. The casts keep the style products in 64 bits even where sizeof is 32 bits
// wide.
void CLayerDoc::BlockSizesOf(const LAYER_HEADER& h, unsigned long long sizes[LAYER_BLOCK_COUNT])
{
    sizes[BLOCK_POINTS] = h.dwPointCount * RecordSize;
    sizes[BLOCK_LINES] = h.dwLineCount * RecordSize;
    sizes[BLOCK_LINE_VERTICES] = h.dwLineVertexBytes;
    sizes[BLOCK_REGIONS] = h.dwRegionCount * RecordSize;
    sizes[BLOCK_REGION_VERTICES] = h.dwRegionVertexBytes;
    sizes[BLOCK_TEXTS] = h.dwTextCount * RecordSize;
    sizes[BLOCK_TEXT_DATA] = h.dwTextBytes;
    sizes[BLOCK_POINT_STYLES] = h.dwPointStyleCount * static_cast<unsigned long long>(sizeof(POINT_STYLE));
    sizes[BLOCK_LINE_STYLES] = h.dwLineStyleCount * static_cast<unsigned long long>(sizeof(LINE_STYLE));
    sizes[BLOCK_REGION_STYLES] = h.dwRegionStyleCount * static_cast<unsigned long long>(sizeof(REGION_STYLE));
}

// Leaves the rest of the header alone: name, unit, extent and default styles survive, unlike in
// InitHeader, which replaces them.
void CLayerDoc::EmptyBlocks()
{
    LAYER_HEADER& h = m_header;
    h.dwPointCount = h.dwLineCount = h.dwRegionCount = h.dwTextCount = 0;
    h.dwPointStyleCount = h.dwLineStyleCount = h.dwRegionStyleCount = 0;
    h.dwLineVertexBytes = h.dwRegionVertexBytes = h.dwTextBytes = 0;
    for (CMemBlock& block : m_blocks) {
        CMemBlock::Unlock(&block);
        CMemBlock::SetUsedSize(&block, 0);
    }
    if (m_pSpatialIndex)
        m_pSpatialIndex->InvalidateAll();
}

int CLayerDoc::FindPointStyle(DWORD id, POINT_STYLE* out)
{
    return FindStyleInBlock(&m_blocks[BLOCK_POINT_STYLES], id, out);
}

int CLayerDoc::FindLineStyle(DWORD id, LINE_STYLE* out)
{
    return FindStyleInBlock(&m_blocks[BLOCK_LINE_STYLES], id, out);
}

int CLayerDoc::FindRegionStyle(DWORD id, REGION_STYLE* out)
{
    return FindStyleInBlock(&m_blocks[BLOCK_REGION_STYLES], id, out);
}

int CLayerDoc::FindRecordById(const OBJECT_RECORD* records, int count, DWORD id, OBJECT_RECORD* out)
{
    const int i = FindIndexOfId(records, count, id, [](const OBJECT_RECORD& r) { return r.dwId; });
    // The index is tested first, so records[-1] is never read. Deleted records stay in the table,
    // and finding one counts as finding nothing.
    if (i < 0 || (records[i].wType & OBJ_DELETED))
        return -1;
    // A caller that needs only the index may pass null.
    if (out)
        *out = records[i];
    return i;
}

// Table numbers are not block numbers, since data blocks lie between the tables: the third table,
// number 2, is block 3. Other numbers give null.
CMemBlock* CLayerDoc::GetTableBlock(int table)
{
    static constexpr int Blocks[4] = {BLOCK_POINTS, BLOCK_LINES, BLOCK_REGIONS, BLOCK_TEXTS};
    return table >= 0 && table < 4 ? &m_blocks[Blocks[table]] : nullptr;
}

CMemBlock* CLayerDoc::GetDataBlock(int table)
{
    static constexpr int Blocks[4] = {-1, BLOCK_LINE_VERTICES, BLOCK_REGION_VERTICES, BLOCK_TEXT_DATA};
    // The test starts above 0, so the -1 that stands for points is never used as an index.
    return table > 0 && table < 4 ? &m_blocks[Blocks[table]] : nullptr;
}

// Points into m_header, so a caller can change the count in place; it must then change the table
// block's used size to match.
DWORD* CLayerDoc::GetRecordCountField(int table)
{
    DWORD* fields[4] = {&m_header.dwPointCount, &m_header.dwLineCount, &m_header.dwRegionCount,
                        &m_header.dwTextCount};
    return table >= 0 && table < 4 ? fields[table] : nullptr;
}

// Points yield null through the first entry, numbers out of range through the test, so callers
// must check before dereferencing.
DWORD* CLayerDoc::GetDataBytesField(int table)
{
    DWORD* fields[4] = {nullptr, &m_header.dwLineVertexBytes, &m_header.dwRegionVertexBytes, &m_header.dwTextBytes};
    return table >= 0 && table < 4 ? fields[table] : nullptr;
}
