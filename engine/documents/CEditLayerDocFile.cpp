// The edit document's file: opening, saving, and packing its object tables
// before a save.

#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/LayerSpatialIndex.h"
#include "engine/records/editlayerrecords.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {
bool& SpatialIndexUsed()
{
    static bool used = true;
    return used;
}
} // namespace

void CEditLayerDoc::UseSpatialIndex(bool use)
{
    SpatialIndexUsed() = use;
}

BOOL CEditLayerDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CLayerDoc::OnOpenDocument(lpszPathName)) {
        RecountAllDeleted();
        TablesChanged(-1);
        return FALSE;
    }
    // A layer read from a file may be large: the views find its records
    // through an index, made when a view first needs it.
    if (SpatialIndexUsed())
        m_pSpatialIndex = std::make_unique<LayerSpatialIndex>();
    // The records lost the file's state bits as they were read, deleted ones
    // included.
    std::fill(std::begin(m_deletedRecords), std::end(m_deletedRecords), 0);
    return TRUE;
}

// The run-time state of a record (in view, deleted, selected, drawn styled)
// is this store's own; what a file holds of it is dropped.
WORD CEditLayerDoc::TypeBitsKeptOnOpen() const { return static_cast<WORD>(~OBJ_STATE_MASK); }

namespace {
// Two paths name the same layer when they agree up to their last '.',
// letter case aside.
bool SameLayerPath(const CString& a, const CString& b)
{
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
        m_written += n;
    }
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
        file.Abort();
        if (!name.IsEmpty())
            ::DeleteFile(name);
    }
};

} // namespace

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
            return false;
        }
    }
    return !data || data->m_dwUsedSize == running;
}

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
                if (IsDeleted(record) || GetObjectClass(record.wType) == 0 || record.dwId == 0)
                    continue;
                const BYTE* source = data && kind != 0 ? DataOf(bytes, record) : nullptr;
                if (source) {
                    const unsigned long long length = RecordDataBytes(record);
                    if (dataStream.Written() + length > 0xffff0000ull)
                        AfxThrowMemoryException();
                    record.dwOffset = static_cast<DWORD>(dataStream.Written());
                    dataStream.Put(source, static_cast<std::size_t>(length));
                } else {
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

    CMemBlock::Free(table);
    *table = freshTable;
    *count = kept;
    if (data) {
        CMemBlock::Free(data);
        *data = freshData;
        *GetDataBytesField(t) = dataSize;
    }
    RecountDeleted(t);
    TablesChanged(t);
    return PACK_DONE;
}
