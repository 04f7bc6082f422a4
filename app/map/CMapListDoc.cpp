/*
 * Keeps an open map: the record and layer entries read from a map-list file, the layer documents
 * they name, and attribute rows held in a database transaction between saves. OpenMap reads the
 * list, loads the layers and begins the transaction. Object edits go to the current layer; row
 * changes go into the transaction and into m_unsavedRows, from which they can be made again.
 * OnSaveDocument writes layers, list and rows as one save, and closing commits or rolls back.
 * Entry i of m_entries describes layer i of m_layers, so both must keep the same order.
 */
#include "app/map/CMapListDoc.h"

#include "app/outbar/MapFavorites.h"
#include "app/mapfiles/MapSave.h"
#include "app/mapfiles/databaseclaims.h"
#include "app/map/placelabels.h"
#include "app/search/searchtext.h"

#include "engine/blocks/BlockLock.h"
#include "engine/errors.h"
#include "engine/stringutil.h"
#include "engine/documents/unreadablefile.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/COleVariant.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/WorkspaceSession.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CMapListDoc, CTopoLayerProcessDoc)

namespace {

// Told when a failed commit's rows were made again for the next save.
constexpr const char* kRowsMadeAgain = "\nNothing was lost: the map was not saved and keeps every change. Save it "
                                      "again once the cause is mended (on a full disk, once space is freed).";

// The folder part of a document path: before its last backslash or slash,
// without a trailing separator.
CString FolderOf(const CString& path)
{
    CString folder = path.Left(static_cast<int>(FileNamePosition(path.str())));
    // The length test keeps a root folder: "/" stays "/" instead of becoming empty.
    while (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// A file that opened but is not a map list, or not a whole one, is refused
// with the framework's message for a file of the wrong format.
CArchiveException NotAMapList(LPCTSTR path)
{
    return CArchiveException(CArchiveException::badSchema, path);
}

// Reads the header, the record of map `index` (clamped) and its entries into
// `entries` (given fresh memory). nullptr when they were read; what is wrong
// with a file whose counts, offsets or text fields do not hold together;
// file and memory exceptions pass on.
const char* ReadOneMap(CFile& file, MAP_LIST_HEADER& header, int& index, MAP_RECORD& record, CMemBlock& entries)
{
    constexpr const char* cutShort = "it is cut short, ending before the maps and layers it counts";
    const unsigned long long length = file.GetLength();
    const UINT got = file.Read(&header, sizeof header);
    // The signature is tested before the length, so a short file that begins rightly is called cut
    // short and any other is called no map list. The caller zeroes the header, so bytes that a
    // short read leaves out are zeros here.
    if (!HasMapListSignature(header))
        return "it does not begin as a map list does";
    if (got != sizeof header)
        return cutShort;
    if (header.nMapCount <= 0)
        return "it holds no map";
    // The leading 1ULL makes the whole product 64 bits wide, so a huge map count cannot wrap round
    // to a start that seems to lie inside the file.
    const unsigned long long areaStart = MAP_LIST_HEADER_SIZE + 1ULL * MAP_RECORD_SIZE * header.nMapCount;
    if (areaStart > length)
        return cutShort;
    // An index out of range falls back to the first map. It is a reference, so the caller learns
    // which map was really read and keeps that number for saving.
    if (index < 0 || index >= header.nMapCount)
        index = 0;

    file.Seek(static_cast<LONG>(MAP_LIST_HEADER_SIZE + MAP_RECORD_SIZE * index), CFile::begin);
    if (file.Read(&record, sizeof record) != sizeof record)
        return cutShort;
    if (record.nLayerCount < 0 || !MapRecordTextsHoldTogether(record))
        return "the record of its map does not hold together, so the file is damaged";
    // dwEntryOffset counts from the end of the record table, not from the start of the file: in a
    // list of two maps, offset 0 is the byte right after the second record. The sum is taken in 64
    // bits, so a damaged offset cannot wrap.
    const unsigned long long runStart = areaStart + record.dwEntryOffset;
    const DWORD runSize = MAP_LAYER_ENTRY_SIZE * static_cast<DWORD>(record.nLayerCount);
    if (runStart + runSize > length)
        return cutShort;

    // Memory is taken only now that the run is known to lie inside the file, so a damaged layer
    // count cannot ask for more than the file could fill.
    CMemBlock::Init(&entries);
    CMemBlock::SetSize(&entries, runSize);
    BlockLock lock(&entries);
    if (!lock.Ok())
        AfxThrowMemoryException();
    file.Seek(static_cast<LONG>(runStart), CFile::begin);
    if (file.Read(lock.Data(), runSize) != runSize)
        return cutShort;
    const MAP_LAYER_ENTRY* e = lock.As<MAP_LAYER_ENTRY>();
    // One bad entry refuses the whole map. The caller then frees the block, and the document has
    // not been touched yet.
    for (int i = 0; i < record.nLayerCount; ++i)
        if (!MapEntryTextsHoldTogether(e[i]))
            return "the entry of a layer does not hold together, so the file is damaged";
    CMemBlock::Unlock(&entries);
    return nullptr;
}

} // namespace

CMapListDoc::CMapListDoc()
{
    // The members start as a valid empty list, since ReadMapList and the destructor free m_entries
    // without asking whether a map was ever read.
    InitMapListHeader(&m_listHeader);
    std::memset(&m_record, 0, sizeof m_record);
    std::memset(&m_entries, 0, sizeof m_entries);
    CMemBlock::Init(&m_entries);
}

CMapListDoc::~CMapListDoc()
{
    // The transaction is settled first, while the workspace it lives in is still open. After
    // OnCloseDocument has already ended it, this call only gives up the database claims once more.
    EndMapTransaction();
    m_workspace.Close();
    ReleaseDatabases(this);
    CMemBlock::Free(&m_entries);
    DeleteLayers();
}

void CMapListDoc::DeleteLayers()
{
    // The array holds untyped pointers that were stored as CDocument pointers, so they must be
    // cast back to that same type. Deleting the null of an entry without a layer does nothing.
    for (int i = 0; i < m_layers.GetSize(); ++i)
        delete static_cast<CDocument*>(m_layers[i]);
    m_layers.RemoveAll();
}

int CMapListDoc::ReservedOperation1(int, int)
{
    return -1;
}

int CMapListDoc::ReservedOperation2()
{
    return -1;
}

// ---- the map-list file -------------------------------------------------------

int CMapListDoc::ReadMapList(LPCTSTR lpszPathName, int& mapIndex)
{
    // Everything is read into locals and moved into the members only at the end, so a failed read
    // leaves the document as it was. The answer is 1, or -7 for a file that does not open or is
    // not a whole map list, -5 for a file error and -2 when memory runs out.
    CFile file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &error)) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return -7;
    }

    MAP_LIST_HEADER header;
    MAP_RECORD record;
    CMemBlock entries;
    std::memset(&header, 0, sizeof header);
    std::memset(&record, 0, sizeof record);
    // ReadOneMap can return before it has initialised the block, and the failure path below frees
    // it all the same, so it has to start as zeros.
    std::memset(&entries, 0, sizeof entries);
    int index = mapIndex;
    int result = 1;
    const char* wrong = nullptr;
    try {
        wrong = ReadOneMap(file, header, index, record, entries);
        if (wrong)
            result = -7;
        file.Close();
    } catch (CFileException&) {
        result = -5;
    } catch (CMemoryException&) {
        result = -2;
    }
    if (result < 0) {
        // Abort closes the file without throwing, so it can follow a Close that has just failed.
        file.Abort();
        CMemBlock::Free(&entries);
        if (result == -7)
            ReportUnreadableFile(lpszPathName, "map list", wrong);
        return result;
    }

    m_listHeader = header;
    m_record = record;
    CMemBlock::Free(&m_entries);
    // A plain copy that hands over the memory: from here m_entries owns it, and the local must not
    // be freed. The old block was freed just before, and the notes on relocated paths go with it
    // because they describe the old fields.
    m_entries = entries;
    m_relocated.clear();
    mapIndex = index;
    return 1;
}

int CMapListDoc::WriteMapList(LPCTSTR lpszPathName, int mapIndex)
{
    return WriteMapListInto(lpszPathName, lpszPathName, mapIndex);
}

// Builds the complete new file in memory from the source and this map's record and entries, then
// writes it to the target. The two paths differ when a map is saved under a new name. The answer
// is 1; -7 when the source is refused, a file does not open or no map index is known; -5 when
// reading or writing fails or the entry block is too short; -2 without memory. A negative mapIndex
// stands for the open map's own.
int CMapListDoc::WriteMapListInto(LPCTSTR source, LPCTSTR target, int mapIndex, CFileException* failure)
{
    if (mapIndex < 0)
        mapIndex = m_nMapIndex;
    if (mapIndex < 0)
        return -7;

    // The file as it is now: its header, the other maps and their runs are
    // written back from here, not from what was read when the map opened.
    std::vector<BYTE> image;
    {
        CFile file;
        CFileException error;
        if (!file.Open(source, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary, &error)) {
            ReportSaveLoadException(source, &error, TRUE, AFX_IDP_FAILED_TO_OPEN_DOC);
            return -7;
        }
        try {
            image.resize(file.GetLength());
            if (!image.empty() && file.Read(image.data(), static_cast<UINT>(image.size())) != image.size())
                AfxThrowFileException(CFileException::endOfFile, -1, source);
            file.Close();
        } catch (CFileException&) {
            file.Abort();
            return -5;
        } catch (std::bad_alloc&) {
            file.Abort();
            return -2;
        }
    }

    // Answers -7 after telling the user that the source is not a whole map list. Nothing has been
    // written at any of the places that call it.
    auto refuse = [&]() {
        CArchiveException broken = NotAMapList(source);
        ReportSaveLoadException(source, &broken, TRUE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return -7;
    };
    if (image.size() < MAP_LIST_HEADER_SIZE)
        return refuse();
    MAP_LIST_HEADER header;
    std::memcpy(&header, image.data(), sizeof header);
    // A negative count makes this sum meaningless, but the test after it still refuses the file:
    // mapIndex is at least 0 here, so a count below that fails first.
    const unsigned long long areaStart = MAP_LIST_HEADER_SIZE + 1ULL * MAP_RECORD_SIZE * header.nMapCount;
    if (!HasMapListSignature(header) || header.nMapCount <= mapIndex || areaStart > image.size())
        return refuse();
    const DWORD areaSize = static_cast<DWORD>(image.size() - areaStart);
    auto recordAt = [&](int i) {
        return reinterpret_cast<MAP_RECORD*>(image.data() + MAP_LIST_HEADER_SIZE + MAP_RECORD_SIZE * i);
    };
    auto runFits = [&](const MAP_RECORD& r) {
        // Both products are 64 bits wide, so an offset near the top of the 32-bit range cannot
        // wrap round and pass as a run inside the entry area.
        return r.nLayerCount >= 0 && 1ULL * r.dwEntryOffset + 1ULL * MAP_LAYER_ENTRY_SIZE * r.nLayerCount <= areaSize;
    };

    const MAP_RECORD old = *recordAt(mapIndex);
    if (!runFits(old) || m_record.nLayerCount < 0)
        return refuse();
    const DWORD oldStart = old.dwEntryOffset;
    const DWORD oldSize = MAP_LAYER_ENTRY_SIZE * old.nLayerCount;
    const DWORD entryBytes = MAP_LAYER_ENTRY_SIZE * m_record.nLayerCount;

    // The record and the entries are copied, so that putting paths back into their stored form
    // changes only what is written. The open map goes on with the relocated paths that it loaded
    // its layers from.
    MAP_RECORD record = m_record;
    std::vector<MAP_LAYER_ENTRY> stored;
    try {
        BlockLock entries(&m_entries);
        // A map without layers needs no block, so a failed lock counts as an error only when there
        // are bytes to copy.
        if (entryBytes != 0 && (!entries.Ok() || entries.Size() < entryBytes))
            return -5;
        stored.assign(entries.As<MAP_LAYER_ENTRY>(), entries.As<MAP_LAYER_ENTRY>() + m_record.nLayerCount);
    } catch (std::bad_alloc&) {
        return -2;
    }
    // A map list saved into another folder keeps the paths that reach the
    // layers from here: the form they were read in named them from the old
    // folder.
    if (ResolvePath(FolderOf(source)) == ResolvePath(FolderOf(target)))
        StoredForm(record, stored.data(), m_record.nLayerCount);
    const BYTE* storedBytes = reinterpret_cast<const BYTE*>(stored.data());
    try {
        if (old.nLayerCount == m_record.nLayerCount) {
            // The map keeps its place: only its record and its run change.
            record.dwEntryOffset = oldStart;
            std::memcpy(recordAt(mapIndex), &record, sizeof record);
            if (entryBytes != 0)
                std::memcpy(image.data() + areaStart + oldStart, storedBytes, entryBytes);
        } else {
            // The map gained or lost layers: its old run leaves the entry
            // area, the runs behind it move down, and its new run goes last.
            for (int i = 0; i < header.nMapCount; ++i) {
                if (i == mapIndex)
                    continue;
                MAP_RECORD* r = recordAt(i);
                if (!runFits(*r))
                    return refuse();
                // Tests two half-open ranges. With an old run of bytes 1000 to 1999, a run
                // starting at 1500 overlaps it and the file is refused, because cutting the old
                // run would take another map's entries. A run starting at 2000 does not overlap
                // and moves down to 1000 below.
                const bool overlaps = r->nLayerCount > 0 && r->dwEntryOffset < oldStart + oldSize &&
                                      oldStart < r->dwEntryOffset + MAP_LAYER_ENTRY_SIZE * r->nLayerCount;
                // An empty old run may point into the middle of another map's entries. Nothing is
                // cut out then, so it does no harm and is let through.
                if (overlaps && oldSize != 0)
                    return refuse();
                if (r->dwEntryOffset >= oldStart + oldSize)
                    r->dwEntryOffset -= oldSize;
                else if (r->dwEntryOffset > oldStart)
                    r->dwEntryOffset = oldStart; // a map without entries pointing into the old run
            }
            const auto runBegin = image.begin() + static_cast<std::ptrdiff_t>(areaStart + oldStart);
            image.erase(runBegin, runBegin + oldSize);
            // Measured after the erase: an entry area of 5000 bytes that lost a run of 1000 gives
            // offset 4000, which is where the new run is appended.
            record.dwEntryOffset = static_cast<DWORD>(image.size() - areaStart);
            if (entryBytes != 0)
                image.insert(image.end(), storedBytes, storedBytes + entryBytes);
            // The address is asked for again because the insert may have moved the image's memory.
            // The record table lies before the entry area, so the erase has not shifted it.
            std::memcpy(recordAt(mapIndex), &record, sizeof record);
        }
    } catch (std::bad_alloc&) {
        return -2;
    }

    // The old file is replaced only once every byte of the new one is written.
    SafeFileWriter file;
    CFileException error;
    if (!file.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary,
                   &error)) {
        ReportSaveLoadException(target, &error, TRUE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return -7;
    }
    try {
        file.Write(image.data(), static_cast<UINT>(image.size()));
        file.Close();
    } catch (CFileException& e) {
        file.Abort();
        // The cause is handed to the caller instead of being shown here; SaveMapListInto puts it
        // into its own message.
        if (failure)
            *failure = e;
        return -5;
    }

    // Of the written record only the offset is taken over. Its path fields may be in their stored
    // form, which need not reach the files from here. The header is the one now in the file, not
    // the one read when the map opened.
    m_listHeader = header;
    m_record.dwEntryOffset = record.dwEntryOffset;
    return 1;
}

// Sends each stored path whose file does not exist through RelocateStoredPath with the given
// folder, and notes every change, so that a later save can write the field as it was read. It has
// to run before the layers are loaded from these paths.
void CMapListDoc::RelocateLayerPaths(LPCTSTR folder)
{
    auto relocate = [&](StoredField kind, char* field, std::size_t size) {
        // The whole field is kept, with the bytes behind its text, because RestoreReadForm later
        // compares and copies whole fields.
        const std::string before(field, size);
        // A relocated path that does not fit its field is left as it was:
        // the layer then fails to load instead of opening a file cut short
        // to another name.
        RelocateStoredPath(field, size, folder);
        NoteRelocation(kind, before, field, size);
    };
    bool noneFound = true;
    {
        BlockLock lock(&m_entries);
        if (lock.Ok()) {
            MAP_LAYER_ENTRY* e = lock.As<MAP_LAYER_ENTRY>();
            // The smaller of the two counts: the record's number may exceed what the block really
            // holds.
            const int count = std::min<int>(m_record.nLayerCount, static_cast<int>(lock.Size() / MAP_LAYER_ENTRY_SIZE));
            for (int i = 0; i < count; ++i) {
                if (FileExists(GetFieldText(e[i].szPath))) {
                    noneFound = false;
                    continue;
                }
                relocate(StoredField::Path, e[i].szPath, sizeof e[i].szPath);
                // For an image layer the table field is treated as a second path and moves with
                // the first. It is noted under the same kind, so StoredForm looks both up alike.
                if (IsMapImagePath(GetFieldText(e[i].szPath)))
                    relocate(StoredField::Path, e[i].szTable, sizeof e[i].szTable);
            }
        }
    }
    const CString database = GetFieldText(m_record.szDatabase);
    if (!database.IsEmpty() && !FileExists(database))
        relocate(StoredField::Database, m_record.szDatabase, sizeof m_record.szDatabase);
    // A single layer found at its stored path keeps the stored folder. The folder is replaced when
    // no layer was found, which includes a map that has no layers. The database does not count in
    // this.
    if (noneFound) {
        const std::string before(m_record.szFolder, sizeof m_record.szFolder);
        // The field holds up to 128 characters; a folder that fills it has no NUL.
        std::memset(m_record.szFolder, 0, sizeof m_record.szFolder);
        std::memcpy(m_record.szFolder, folder, strnlen(folder, sizeof m_record.szFolder));
        NoteRelocation(StoredField::Folder, before, m_record.szFolder, sizeof m_record.szFolder);
    }
}

void CMapListDoc::NoteRelocation(StoredField kind, const std::string& before, const char* field, std::size_t size)
{
    std::string moved(field, size);
    // A field that RelocateStoredPath left alone makes no note, so every note stands for a real
    // change.
    if (moved == before)
        return;
    // Follows a chain back to its beginning: when A was moved to B and B is now moved to C, the
    // earlier note (read A, moved B) matches, and the new note says read A, moved C. A save then
    // writes A.
    std::string read = before;
    // A field moved twice is stored as it was first read.
    for (const RelocatedField& earlier : m_relocated)
        if (earlier.kind == kind && earlier.moved == before)
            read = earlier.read;
    m_relocated.push_back({kind, std::move(read), std::move(moved)});
}

// Puts back the text that was read, but only while the field still holds, byte for byte, what a
// relocation wrote. A path set since then matches no note and is saved as it stands. The newest
// note is tried first, so it decides when two relocations ended in the same text.
void CMapListDoc::RestoreReadForm(StoredField kind, char* field, std::size_t size) const
{
    for (auto it = m_relocated.rbegin(); it != m_relocated.rend(); ++it) {
        if (it->kind == kind && it->moved.size() == size && std::memcmp(it->moved.data(), field, size) == 0) {
            std::memcpy(field, it->read.data(), size);
            return;
        }
    }
}

// Works in place, so the caller must pass copies and not the open map's own record and entries. A
// table field with a plain table name matches no path note and stays unchanged.
void CMapListDoc::StoredForm(MAP_RECORD& record, MAP_LAYER_ENTRY* entries, int count) const
{
    RestoreReadForm(StoredField::Database, record.szDatabase, sizeof record.szDatabase);
    RestoreReadForm(StoredField::Folder, record.szFolder, sizeof record.szFolder);
    for (int i = 0; i < count; ++i) {
        RestoreReadForm(StoredField::Path, entries[i].szPath, sizeof entries[i].szPath);
        RestoreReadForm(StoredField::Path, entries[i].szTable, sizeof entries[i].szTable);
    }
}

// ---- opening and the layers ----------------------------------------------------

BOOL CMapListDoc::OpenMap(LPCTSTR lpszPathName, int mapIndex)
{
    // The framework's open step only: the layer levels below would read the
    // map list as a layer file.
    if (!CScrollMapDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    // The lock, and a save that a crash interrupted finished or undone,
    // before anything of the map is read.
    if (!m_files.Open(lpszPathName))
        return FALSE;
    // ReadMapList may set mapIndex to the first map when the number asked for does not exist; the
    // corrected number is what m_nMapIndex keeps below.
    const int read = ReadMapList(lpszPathName, mapIndex);
    if (read == -2)
        ReportOutOfMemory();
    // The number of layers is judged before any of them is loaded, so a map that is too large is
    // refused without opening its layer files.
    if (read < 0 || !HasLayersToShow(lpszPathName))
        return FALSE;
    const BOOL loaded = LoadLayers();
    // With false, the list holds every vector layer's file and not just the modified ones, since
    // any of them may be written by a later save.
    m_files.Loaded(FilesToWrite(GetPathName(), false), loaded);
    if (loaded)
        CheckAttributeDatabase();

    // The map is itself a layer document by inheritance, so its own header is filled from the
    // map's record for the inherited code that reads it. The extent is missing here because
    // UpdateExtent has set it as each layer was added.
    m_header.bCoordSys = m_record.bCoordSys;
    m_header.bUnit = m_record.bUnit;
    m_header.bPropertyA = m_record.bCodeA;
    m_header.bPropertyB = m_record.bCodeB;
    m_header.dwPropertyA = m_record.dwSharedA;
    m_header.dwPropertyB = m_record.dwSharedB;
    SetFieldText(m_header.szName, GetFieldText(m_record.szName));
    m_nMapIndex = mapIndex;

    BeginMapTransaction();
    return loaded;
}

BOOL CMapListDoc::LoadLayers()
{
    // Comes before the lock and the loop, because the loop opens the files by the paths that this
    // call may change.
    RelocateLayerPaths(FolderOf(GetPathName()));
    BlockLock lock(&m_entries);
    // Entries that cannot be locked are taken for a map without layers, which opens empty.
    if (!lock.Ok())
        return TRUE;
    const int count = std::min<int>(m_record.nLayerCount, static_cast<int>(lock.Size() / MAP_LAYER_ENTRY_SIZE));
    for (int i = 0; i < count; ++i) {
        const MAP_LAYER_ENTRY entry = lock.As<MAP_LAYER_ENTRY>()[i];
        const int loaded = LoadLayer(entry);
        // The first layer that fails ends the loading. Those already loaded stay in m_layers and
        // are deleted with the document.
        if (loaded == -2) {
            ReportOutOfMemory();
            return FALSE;
        }
        if (loaded < 0) {
            ShowErrorMessage(-90, nullptr, nullptr, MB_ICONSTOP);
            return FALSE;
        }
    }
    return TRUE;
}

// Answers the layer's index in m_layers, -2 when memory ran out and -1 when the file could not be
// opened. An entry whose path names no known kind of layer still adds a null, so that the index of
// a layer stays the index of its entry.
int CMapListDoc::LoadLayer(const MAP_LAYER_ENTRY& entry)
{
    const CString path = GetFieldText(entry.szPath);
    try {
        std::unique_ptr<CEditLayerDoc> layer;
        switch (GetMapLayerKind(path)) {
        case MapLayerKind::Vector:
            layer = std::make_unique<CEditLayerDoc>();
            break;
        case MapLayerKind::Topology:
            layer = std::make_unique<CTopoLayerProcessDoc>();
            break;
        case MapLayerKind::None:
            break;
        }
        if (layer && !layer->OnOpenDocument(path))
            return layer->OpenRanOutOfMemory() ? -2 : -1;
        // The array holds CDocument pointers (null for an entry without a layer).
        const int index = m_layers.Add(static_cast<CDocument*>(layer.get()));
        // Given up only after the array has taken the pointer: if Add throws, the smart pointer
        // still owns the layer and deletes it.
        layer.release();
        UpdateExtent(0.0, 0.0, 0.0, 0.0, 0);
        return index;
    } catch (CMemoryException&) {
        return -2;
    } catch (std::bad_alloc&) {
        return -2;
    }
}

// Looks at the record's count alone, so it can be asked before anything is loaded. Exactly
// MAX_SHOWN_LAYERS layers still pass.
BOOL CMapListDoc::HasLayersToShow(const CString& mapList) const
{
    if (m_record.nLayerCount <= MAX_SHOWN_LAYERS)
        return TRUE;
    CString text;
    text.Format("%s\nThis map has %d layers, more than the %d that the program can show. It is not opened.",
                DisplayPath(mapList.str()).c_str(), static_cast<int>(m_record.nLayerCount), MAX_SHOWN_LAYERS);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
    return FALSE;
}

void CMapListDoc::ReportOutOfMemory() const
{
    const CString map = CString("\n") + DisplayPath(GetPathName().str()).c_str() + " is not opened.";
    ShowErrorMessage(-2, map, nullptr, MB_ICONSTOP);
}

// Null for an index out of range, for an entry without a layer and for a document of another
// class, so callers can pass an unchecked index and need no test but this one. A road graph passes
// as well, because its class derives from CEditLayerDoc; GetTopologyLayer tells the two apart.
CEditLayerDoc* CMapListDoc::GetVectorLayer(int i) const
{
    if (i < 0 || i >= m_layers.GetSize())
        return nullptr;
    auto* document = static_cast<CDocument*>(m_layers.GetAt(i));
    if (!document || !document->IsKindOf(RUNTIME_CLASS(CEditLayerDoc)))
        return nullptr;
    return static_cast<CEditLayerDoc*>(document);
}

CTopoLayerProcessDoc* CMapListDoc::GetTopologyLayer(int i) const
{
    CEditLayerDoc* layer = GetVectorLayer(i);
    if (!layer || !layer->IsKindOf(RUNTIME_CLASS(CTopoLayerProcessDoc)))
        return nullptr;
    return static_cast<CTopoLayerProcessDoc*>(layer);
}

// The layer that the object operations further down act on. A current index that fits no vector
// layer gives null, and each of them then answers with its value for no layer.
CEditLayerDoc* CMapListDoc::CurrentVectorLayer() const
{
    return GetVectorLayer(GetCurrentLayer());
}

CTopoLayerProcessDoc* CMapListDoc::CurrentTopologyLayer() const
{
    return GetTopologyLayer(GetCurrentLayer());
}

// Takes a copy, so the caller keeps its own block. The copy is complete before the old entries are
// freed, so running out of memory leaves the map unchanged and answers -1. The record's layer
// count is not adjusted, which is why readers of the entries check the block's size as well.
int CMapListDoc::SetLayerEntryBlock(CMemBlock* block)
{
    CMemBlock copy;
    std::memset(&copy, 0, sizeof copy);
    try {
        CMemBlock::Init(&copy);
        BlockLock source(block);
        if (source.Size() != 0 && !CMemBlock::Append(&copy, source.Data(), source.Size()))
            AfxThrowMemoryException();
    } catch (CMemoryException&) {
        CMemBlock::Free(&copy);
        return -1;
    }
    CMemBlock::Free(&m_entries);
    m_entries = copy;
    return 1;
}

int CMapListDoc::AddLayerEntry(const MAP_LAYER_ENTRY& entry)
{
    // The count stops at SHRT_MAX, 32767, so that the increment below cannot overflow it.
    if (m_record.nLayerCount < 0 || m_record.nLayerCount == SHRT_MAX)
        return -1;
    // The block holds exactly the counted entries, whatever a caller set.
    try {
        // With a count of 3 and a block of 5 entries, the block is cut to 3, so the new entry
        // lands at index 3, where the raised count looks for it. Appended to the uncut block it
        // would be at index 5, out of reach.
        CMemBlock::SetSize(&m_entries, MAP_LAYER_ENTRY_SIZE * m_record.nLayerCount);
        CMemBlock::Unlock(&m_entries);
        if (!CMemBlock::Append(&m_entries, &entry, sizeof entry))
            return -1;
    } catch (CMemoryException&) {
        return -1;
    }
    // Raised only once the entry is in the block, so a failed append leaves count and block in
    // step. This adds the entry alone; no layer document is loaded.
    ++m_record.nLayerCount;
    SetModifiedFlag();
    return 1;
}

BOOL CMapListDoc::GetEntry(int layer, MAP_LAYER_ENTRY* out)
{
    // Both limits must hold: the record's count says which entries belong to the map, and the
    // block's size below says which of them really exist.
    if (layer < 0 || layer >= m_record.nLayerCount)
        return FALSE;
    BlockLock lock(&m_entries);
    if (!lock.Ok() || static_cast<DWORD>(layer + 1) * MAP_LAYER_ENTRY_SIZE > lock.Size())
        return FALSE;
    *out = lock.As<MAP_LAYER_ENTRY>()[layer];
    return TRUE;
}

int CMapListDoc::LayerVisibility(int layer)
{
    // Three answers: 1 for shown, 0 for hidden or for a number without an entry, and -1 when the
    // entries cannot be locked. Callers must compare with 1, as -1 would also pass as true.
    BlockLock lock(&m_entries);
    if (!lock.Ok())
        return -1;
    if (layer < 0 || layer >= m_record.nLayerCount || static_cast<DWORD>(layer + 1) * MAP_LAYER_ENTRY_SIZE > lock.Size())
        return 0;
    return (lock.As<MAP_LAYER_ENTRY>()[layer].wFlags & MAP_ENTRY_VISIBLE) ? 1 : 0;
}

void CMapListDoc::SetLayerVisible(short layer, BOOL visible)
{
    // GetVectorLayer already refuses a negative number, so only the upper limit is tested here.
    // The flag is stored with the next save, but changing it does not mark the map as modified.
    if (!GetVectorLayer(layer) || layer >= m_record.nLayerCount)
        return;
    BlockLock lock(&m_entries);
    if (!lock.Ok() || static_cast<DWORD>(layer + 1) * MAP_LAYER_ENTRY_SIZE > lock.Size())
        return;
    WORD& flags = lock.As<MAP_LAYER_ENTRY>()[layer].wFlags;
    flags = visible ? static_cast<WORD>(flags | MAP_ENTRY_VISIBLE) : static_cast<WORD>(flags & ~MAP_ENTRY_VISIBLE);
}

BOOL CMapListDoc::IsLayerVisible(short layer)
{
    // Needs both a loaded vector layer and its entry's flag: a visible entry whose layer is
    // missing counts as not visible.
    return GetVectorLayer(layer) && LayerVisibility(layer) == 1;
}

CString CMapListDoc::GetAttributeTableName(int layer)
{
    MAP_LAYER_ENTRY entry;
    if (!GetEntry(layer, &entry))
        return CString();
    return GetFieldText(entry.szTable);
}

int CMapListDoc::GetLayerKeys(CStringArray& keys)
{
    // Adds one key for each layer, with an empty string where there is none, so that key i belongs
    // to layer i if the array came in empty. The road graph is asked first because it would also
    // pass as a vector layer, but its family is kept in its own header.
    for (int i = 0; i < m_layers.GetSize(); ++i) {
        if (const CTopoLayerProcessDoc* topology = GetTopologyLayer(i))
            keys.Add(GetFieldText(topology->m_topoHeader.szFamily));
        else if (const CEditLayerDoc* layer = GetVectorLayer(i))
            keys.Add(GetFieldText(layer->m_header.szFamily));
        else
            keys.Add(CString());
    }
    return 1;
}

// Turns a position among the vector layers alone into an index of the layer array. With a vector
// layer, an empty entry and a vector layer, n = 1 gives 2 and n = 2 gives -1. The counter moves
// only on vector layers, since the test before it fails for the others.
int CMapListDoc::GetVectorLayerIndex(int n)
{
    if (n < 0 || n >= m_layers.GetSize())
        return -1;
    for (int i = 0, seen = 0; i < m_layers.GetSize(); ++i)
        if (GetVectorLayer(i) && seen++ == n)
            return i;
    return -1;
}

CString CMapListDoc::GetAttributeDatabasePath() const
{
    return ResolveAttributeDatabasePath(GetPathName(), GetFieldText(m_record.szDatabase));
}

std::vector<std::string> CMapListDoc::AttributeTables() const
{
    // Only layers that are loaded and name a table count. Two layers that share a table put its
    // name in twice.
    std::vector<std::string> tables;
    for (int i = 0; i < m_layers.GetSize(); ++i)
        if (const CString table = const_cast<CMapListDoc*>(this)->GetAttributeTableName(i);
            GetVectorLayer(i) && !table.IsEmpty())
            tables.push_back(table.str());
    return tables;
}

void CMapListDoc::CheckAttributeDatabase()
{
    // A map opened read-only writes no rows: a database it could not write
    // is no problem of it.
    if (MapDatabaseCheck::Used())
        m_database.LookAndTell(ResolvePath(GetAttributeDatabasePath()), AttributeTables(), !IsReadOnly());
}

// An empty text means that rows may be written; any other text is the reason to show the user.
// Only the problem of a database in use is looked into again here; another problem is answered as
// it was last found.
CString CMapListDoc::AttributeRowsRefusal()
{
    if (IsReadOnly())
        return CString(DisplayPath(GetPathName().str()).c_str()) + "\n" + ReadOnlyReason();
    // The program that held the database may have let go of it since.
    if (m_database.InUse())
        m_database.Look(ResolvePath(GetAttributeDatabasePath()), AttributeTables(), true);
    return m_database.Problem();
}

CString CMapListDoc::ReadOnlyReason() const
{
    return m_files.ReadOnlyReason();
}

// ---- attribute rows ---------------------------------------------------------------

BOOL CMapListDoc::GetSelectedPointId(DWORD& id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer || layer->m_selectedIds.GetSize() == 0)
        return FALSE;
    // Only the first selected object counts. An id divisible by 4 is taken for a point: 8 is
    // accepted, 9 is refused.
    const DWORD first = layer->m_selectedIds[0];
    if (first % 4 != 0)
        return FALSE;
    id = first;
    return TRUE;
}

CString CMapListDoc::CurrentTableName()
{
    return GetAttributeTableName(GetCurrentLayer());
}

CString CMapListDoc::SavePathOf(int layer) const
{
    const CEditLayerDoc* document = GetVectorLayer(layer);
    CString path = document ? document->GetPathName() : CString();
    if (document && GetTopologyLayer(layer)) {
        // A road graph is saved through its ".glt", which writes its layer
        // beside it.
        const int name = static_cast<int>(FileNamePosition(path.str()));
        // The dot is looked for in the file name only, so a dot in a folder does not count:
        // "/maps.old/roads" becomes "/maps.old/roads.glt" and "/maps/roads.abc" becomes
        // "/maps/roads.glt".
        const int dot = path.Mid(name).ReverseFind('.');
        path = (dot >= 0 ? path.Left(name + dot) : path) + ".glt";
    }
    return path;
}

// The map list itself is named only when the target is its present path; when saving under a new
// name the caller has the target already. A road graph puts in its ".glt" every time, and also its
// layer file under the same condition as other layers.
std::vector<std::string> CMapListDoc::FilesToWrite(const CString& target, bool modifiedOnly) const
{
    std::vector<std::string> files;
    if (target == GetPathName())
        files.push_back(ResolvePath(target));
    for (int i = 0; i < m_layers.GetSize(); ++i) {
        CEditLayerDoc* layer = GetVectorLayer(i);
        if (!layer)
            continue;
        if (GetTopologyLayer(i))
            files.push_back(ResolvePath(SavePathOf(i))); // written by every save
        if (!modifiedOnly || layer->IsModified())
            files.push_back(ResolvePath(layer->GetPathName()));
    }
    return files;
}

// The one way in which rows are changed. The database is opened in the map's workspace, so the
// edit joins the open transaction and reaches the file only with its commit. FALSE means that the
// edit was refused, answered false or failed in the database. After a success the database is
// claimed for this map, until ReleaseDatabases gives the claim up when the transaction ends.
BOOL CMapListDoc::EditAttributeTable(const CString& table,
                                     const std::function<bool(CDaoDatabase&, CDaoTableDef&)>& edit)
{
    if (table.IsEmpty() || !m_workspace.IsOpen() || !AttributeRowsRefusal().IsEmpty())
        return FALSE;
    const CString path = GetAttributeDatabasePath();
    if (!MayWriteDatabase(path, this))
        return FALSE;
    try {
        CDaoDatabase db(&m_workspace);
        db.Open(path, FALSE, FALSE, "");
        // The name from the map list reaches the database only as the name
        // of a table that exists.
        CDaoTableDef definition(&db);
        definition.Open(table);
        if (!edit(db, definition))
            return FALSE;
        definition.Close();
        db.Close();
    } catch (CDaoException&) {
        return FALSE;
    }
    ClaimDatabase(path, this);
    return TRUE;
}

// The change is carried out first and noted second, so m_unsavedRows lists only what the
// transaction accepted, in the order it happened. DeleteAttributeRecord keeps the same rule.
BOOL CMapListDoc::AddAttributeRecord(DWORD id, CString text1, CString text2, CString text3, CString text4)
{
    RowChange change{true, CurrentTableName(), id, {text1, text2, text3, text4}};
    if (!ApplyRowChange(change, nullptr))
        return FALSE;
    m_unsavedRows.push_back(std::move(change));
    return TRUE;
}

BOOL CMapListDoc::ApplyRowChange(const RowChange& change, CString* deletedItem)
{
    if (change.added)
        return EditAttributeTable(change.table, [&](CDaoDatabase& db, CDaoTableDef& definition) {
            CDaoRecordset rs(&db);
            rs.Open(&definition, dbOpenDynaset, dbAppendOnly);
            rs.AddNew();
            CString number;
            // Written as a signed number, just as the delete below seeks it as a LONG, so both
            // agree on ids above 0x7fffffff: 0xffffffff is -1 in either place.
            number.Format("%d", static_cast<int>(change.id));
            rs.SetFieldValue(0, number.GetString());
            // The search key in the folded form the tables keep their keys in,
            // so the new point is found whether typed with diacritics or not.
            rs.SetFieldValue(1, NormalizeSearchText(change.texts[0]).GetString());
            // The four texts fill fields 2 to 5. The first one is thus stored twice, folded as the
            // search key in field 1 and as typed in field 2.
            for (int i = 0; i < 4; ++i)
                rs.SetFieldValue(2 + i, change.texts[i].GetString());
            rs.Update();
            rs.Close();
            return true;
        });
    return EditAttributeTable(change.table, [&](CDaoDatabase& db, CDaoTableDef& definition) {
        CDaoRecordset rs(&db);
        rs.Open(&definition);
        // Seek looks through the current index, so the index must be chosen before the key is
        // sought.
        rs.SetCurrentIndex("VemORA_GraphicID");
        COleVariant key(static_cast<LONG>(change.id));
        if (!rs.Seek("=", &key))
            return false;
        // Read before the delete, as the row's fields are gone afterwards. A row with "Harbour"
        // and "North" gives "Harbour [North]", the text by which the caller finds the matching
        // favourites.
        if (deletedItem)
            *deletedItem = VariantToString(rs.GetFieldValue(2)) + " [" + VariantToString(rs.GetFieldValue(3)) + "]";
        rs.Delete();
        rs.Close();
        return true;
    });
}

// Called when the engine undid the rows and they were not made again. The flag then makes
// OnSaveDocument refuse, because the layers would otherwise be saved with places that have no
// rows.
void CMapListDoc::LoseUnsavedRows()
{
    ReleaseDatabases(this);
    m_unsavedRows.clear();
    m_bRowsLost = true;
}

// Makes the noted changes again in a new transaction and in their old order, which matters when a
// row was added and later deleted. It is all or nothing: the first change that fails rolls the
// transaction back. On success the transaction stays open, and keeping m_bInTransaction right is
// up to the caller.
bool CMapListDoc::ReplayUnsavedRows()
{
    try {
        m_workspace.BeginTrans();
    } catch (CDaoException&) {
        return false;
    }
    for (const RowChange& change : m_unsavedRows) {
        if (!ApplyRowChange(change, nullptr)) {
            try {
                m_workspace.Rollback();
            } catch (CDaoException&) {
            }
            return false;
        }
    }
    return true;
}

BOOL CMapListDoc::DeleteAttributeRecord(DWORD id)
{
    CString itemText;
    RowChange change{false, CurrentTableName(), id, {}};
    // The item text is filled only when the row was found, and it is used below only if the delete
    // succeeded.
    const BOOL deleted = ApplyRowChange(change, &itemText);
    if (deleted)
        m_unsavedRows.push_back(std::move(change));
    // The favourites go once their row is gone.
    if (deleted && m_pFavorites)
        m_pFavorites->RemoveFavoritesWithText(itemText);
    return deleted;
}

// ---- the transaction --------------------------------------------------------------

void CMapListDoc::BeginMapTransaction()
{
    // Settles a transaction that is still open before beginning the next, so that the two do not
    // nest. If none can be begun, the flag stays false and the later commit steps pass over it.
    EndMapTransaction();
    try {
        if (!m_workspace.IsOpen())
            m_workspace.Create(GetPathName());
        m_workspace.BeginTrans();
        m_bInTransaction = true;
    } catch (CDaoException&) {
        m_bInTransaction = false;
    }
    m_nSavedSinceOpen = 0;
}

// Answers whether the rows are in the file; without an open transaction there is nothing to commit
// and the answer is true. whenRowsWait is the text shown when the rows are kept for a later save;
// without it, rows that the engine has undone are not made again.
bool CMapListDoc::CommitAndBeginAgain(const char* whenRowsWait)
{
    bool committed = true;
    if (m_bInTransaction) {
        committed = CommitMapTransaction(whenRowsWait);
        // A depth above 0 means that a transaction is still open, either the old one that another
        // program blocked or the one the rows were made again in. Beginning another here would
        // nest it, so m_bInTransaction stays true and the next save commits these rows.
        if (!committed && m_workspace.GetSession()->Depth() > 0)
            return false; // the rows wait in the open transaction
        m_bInTransaction = false;
    }
    try {
        m_workspace.BeginTrans();
        m_bInTransaction = true;
    } catch (CDaoException&) {
    }
    return committed;
}

bool CMapListDoc::CommitMapTransaction(const char* whenRowsWait)
{
    try {
        m_workspace.CommitTrans();
    } catch (CDaoException& e) {
        // Either another program holds the file and the rows wait for the
        // next save, or the engine has undone them (a full disk): a save then
        // makes them again in a new transaction, for the next save to commit
        // once there is room. The message says which.
        const bool held = m_workspace.GetSession()->Depth() > 0;
        // Whether the old transaction survived must be known before this line, since the replay
        // begins a transaction of its own and the depth would then be above 0 in both cases. A
        // caller without a text gets no replay, so rows undone by the engine are given up below.
        const bool waiting = held || (whenRowsWait && ReplayUnsavedRows());
        const char* wait = !whenRowsWait ? "" : held ? whenRowsWait : kRowsMadeAgain;
        AfxMessageBox(CString(e.GetErrorText().c_str()) + (waiting ? wait : ""), MB_ICONEXCLAMATION);
        if (!waiting)
            LoseUnsavedRows();
        return false;
    }
    // With the rows in the file, the claim on the database and the list for making them again have
    // served their purpose.
    ReleaseDatabases(this);
    m_unsavedRows.clear();
    return true;
}

void CMapListDoc::EndMapTransaction()
{
    if (m_bInTransaction) {
        // Cleared before anything else, so a second call, as from the destructor after
        // OnCloseDocument, cannot settle the same transaction twice.
        m_bInTransaction = false;
        // The rows follow the fate of the layers. A map still marked as modified is being closed
        // without its changes, so its rows are rolled back; an unmodified map commits what the
        // transaction holds. The qualified call reads the document's own flag and no override's
        // answer.
        if (CDocument::IsModified()) {
            try {
                m_workspace.Rollback();
            } catch (CDaoException&) {
            }
            m_unsavedRows.clear();
            m_nSavedSinceOpen = 0;
        } else {
            CommitMapTransaction();
        }
    }
    ReleaseDatabases(this);
}

// ---- framework operations ---------------------------------------------------------

BOOL CMapListDoc::OnNewDocument()
{
    CScrollMapDoc::OnNewDocument();
    return TRUE;
}

void CMapListDoc::SetTitle(LPCSTR lpszTitle)
{
    CTopoLayerProcessDoc::SetTitle(IsReadOnly() ? CString(lpszTitle) + " (read-only)" : CString(lpszTitle));
}

BOOL CMapListDoc::SaveModified()
{
    // A read-only map closes without asking, because OnSaveDocument would refuse the save that the
    // question offers.
    return IsReadOnly() || CTopoLayerProcessDoc::SaveModified();
}

BOOL CMapListDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // Goes straight to the framework's version, past the layer classes in between, since what is
    // saved here is a map list and not a layer file.
    return CDocument::DoSave(lpszPathName, bReplace);
}

// Road graphs are written at every save, other layers only when modified. The first failure ends
// the loop with FALSE, and WriteMapFiles then marks the modified layers again.
BOOL CMapListDoc::SaveLayers()
{
    for (int i = 0; i < m_layers.GetSize(); ++i) {
        CEditLayerDoc* layer = GetVectorLayer(i);
        if (!layer)
            continue;
        // An unchanged layer is not written, whatever its header says.
        if (!GetTopologyLayer(i) && !layer->IsModified())
            continue;
        const CString path = SavePathOf(i);
        // Noted so that the refusal can be explained below. Road graphs are left out, so a failure
        // of theirs does not get this message.
        const bool readOnly = layer->m_header.wWritable == 0 && !GetTopologyLayer(i);
        if (layer->OnSaveDocument(path))
            continue;
        // A layer that failed to write has named its file and the cause in
        // its own message; one marked read-only in its header has not.
        if (readOnly)
            AfxMessageBox(CString(DisplayPath(path.str()).c_str()) +
                              "\nThis layer is marked read-only, so nothing of the map was saved.",
                          MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

BOOL CMapListDoc::WriteMapFiles(const CString& target)
{
    // Collected before the save, because writing a layer can clear its modified flag and a failed
    // save must know which flags to set again.
    std::vector<CEditLayerDoc*> modified;
    for (int i = 0; i < m_layers.GetSize(); ++i)
        if (CEditLayerDoc* layer = GetVectorLayer(i); layer && layer->IsModified())
            modified.push_back(layer);

    // Every file is first written beside the one it replaces; only when all
    // of them were written are they put in place, together with the rows.
    BOOL written = FALSE;
    if (m_files.ConfirmSave(target, FilesToWrite(target, true))) {
        // The save object must exist before the first file is written. The chain stops at the
        // first failure, so Commit is reached only when all layers and the map list were written.
        MapSave save(*this, m_files.Recovery(), target);
        written = SaveLayers() && SaveMapListInto(target) && save.Commit(*this);
    }
    if (!written)
        // The layers written for the abandoned save still differ from their
        // files.
        for (CEditLayerDoc* layer : modified)
            layer->SetModifiedFlag(TRUE);
    return written;
}

std::uint32_t CMapListDoc::NextSaveNumber(std::uint32_t& current)
{
    CDaoDatabase db(&m_workspace);
    db.Open(GetAttributeDatabasePath(), FALSE, FALSE, "");
    // Read through the map's workspace, so it is what the open transaction sees. If the file holds
    // 5 and a save numbered 9 failed to commit, this reads 9, m_waitingSave is {9, 5}, and current
    // is set back to 5, the number really in the file.
    current = db.GetConnection()->UserVersion();
    // The transaction sees the number of an earlier save whose commit
    // failed, never written to the file.
    if (m_waitingSave.first != 0 && current == m_waitingSave.first)
        current = m_waitingSave.second;
    // A number no earlier save of any map on the file is likely to have
    // left there, so that a journal is never taken for another's save.
    static std::mt19937 numbers{std::random_device{}()};
    std::uint32_t number = 0;
    // The mask keeps 31 bits, so the number stays positive as a signed 32-bit value, which is how
    // SQLite stores a user version. Zero is left out because it is the value of a new database and
    // marks an empty m_waitingSave.
    while (number == 0 || number == current)
        number = numbers() & 0x7fffffffu;
    return number;
}

// The save's number is written in the same transaction as the rows, so the file gets both or
// neither, and the number found there tells whether this save's rows arrived. `before` is the
// number the file held until then, kept for NextSaveNumber if the commit has to wait.
bool CMapListDoc::CommitRows(std::uint32_t number, std::uint32_t before)
{
    try {
        CDaoDatabase db(&m_workspace);
        db.Open(GetAttributeDatabasePath(), FALSE, FALSE, "");
        db.GetConnection()->SetUserVersion(number);
    } catch (CDaoException& e) {
        // The engine may have undone the rows with the write that failed (a
        // full disk): they are made again in a transaction of their own.
        try {
            m_workspace.Rollback();
        } catch (CDaoException&) {
        }
        // The old transaction is gone with the rollback, and its number with it, so no save is
        // waiting any more. The flag is set again only if the replay has opened a new transaction.
        m_bInTransaction = false;
        m_waitingSave = {0, 0};
        const bool kept = ReplayUnsavedRows();
        AfxMessageBox(CString(e.GetErrorText().c_str()) + (kept ? kRowsMadeAgain : ""), MB_ICONEXCLAMATION);
        if (kept)
            m_bInTransaction = true;
        else
            LoseUnsavedRows();
        return false;
    }
    if (CommitAndBeginAgain("\nNothing was lost: the map was not saved and keeps every change. Save it again "
                            "once the other program has finished with the database.")) {
        m_waitingSave = {0, 0};
        return true;
    }
    // The rows wait with this number in the open transaction; the file
    // still holds the one before.
    m_waitingSave = {number, before};
    return false;
}

bool CMapListDoc::HoldsUnsavedRows() const
{
    return HoldsDatabase(this);
}

std::string CMapListDoc::RowsDatabase() const
{
    return ResolvePath(GetAttributeDatabasePath());
}

BOOL CMapListDoc::SaveMapListInto(const CString& target)
{
    // Starts out as a general failure, since -5 can also come back without a stored cause, as when
    // the source cannot be read or the entry block is too short.
    CFileException failed(CFileException::generic, -1, target);
    // The source is the map's present file even when the target is another, because the other maps
    // of the list are copied from there.
    const int written = WriteMapListInto(GetPathName(), target, m_nMapIndex, &failed);
    // A map list that cannot be opened has been reported already.
    if (written == -5) {
        ReportSaveLoadException(target, &failed, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    } else if (written == -2) {
        CMemoryException failed;
        ReportSaveLoadException(target, &failed, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    }
    return written >= 0;
}

BOOL CMapListDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (IsReadOnly()) {
        AfxMessageBox(AttributeRowsRefusal() + "\nIt cannot be saved.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_bRowsLost) {
        AfxMessageBox(CString(DisplayPath(ResolvePath(GetAttributeDatabasePath())).c_str()) +
                          "\nThe database lost the attribute rows of the places added since the map was last "
                          "saved, so the map cannot be saved without them. Close the map without saving and open "
                          "it again.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Save as writes this map's record into a copy of the map list at the
    // new path; the map moves there only once everything was written.
    const CString target = lpszPathName && *lpszPathName ? CString(lpszPathName) : GetPathName();
    // Nothing is written into another map list before its lock is this
    // map's; the map's own lock goes once the map is the new one.
    const bool moving = target != GetPathName();
    // If the save fails, this local object removes the target's lock file as it goes out of scope.
    // After a successful save it is handed to m_files instead.
    MapLockFile targetLock;
    if (moving && !m_files.TakeLockOf(target, targetLock))
        return FALSE;
    // Path and lock change only after this has succeeded, so a failed save under a new name leaves
    // the map at its old path with its old lock.
    if (!WriteMapFiles(target))
        return FALSE;
    if (moving) {
        SetPathName(target, TRUE);
        m_files.MoveTo(std::move(targetLock));
    }
    // Asked after the path was changed, so the list names the map list at its new place.
    m_files.Saved(FilesToWrite(GetPathName(), false));
    // Leaves the map with a fresh transaction for the rows of the next edits. If this fails, the
    // map stays marked as modified.
    if (!CommitAndBeginAgain())
        return FALSE;
    SetModifiedFlag(FALSE);
    m_nSavedSinceOpen = 1;
    return TRUE;
}

void CMapListDoc::OnCloseDocument()
{
    // What only this program knows is saved is put in place while it knows.
    m_files.Close();
    EndMapTransaction();
    // Comes last, because the framework's close may delete this document.
    CTopoLayerProcessDoc::OnCloseDocument();
}

// ---- layer operations passed on -----------------------------------------------------

void CMapListDoc::AfterLayerEdit()
{
    // An edit can move the layer's bounds, so the map's extent is worked out again. The modified
    // flag also decides in EndMapTransaction whether the rows are committed or rolled back, so an
    // edit that leaves it unset would be treated as saved.
    UpdateExtent(0.0, 0.0, 0.0, 0.0, 0);
    SetModifiedFlag();
}

int CMapListDoc::GetPointCount()
{
    // This and the other counts below concern the current layer alone, not the sum over the map,
    // and are 0 without one.
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetPointCount() : 0;
}

int CMapListDoc::GetLineCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetLineCount() : 0;
}

int CMapListDoc::GetRegionCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetRegionCount() : 0;
}

int CMapListDoc::GetTextCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetTextCount() : 0;
}

int CMapListDoc::AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    // Leaves before AfterLayerEdit, so a call without a current layer does not mark the map as
    // modified. The other edits follow the same pattern.
    if (!layer)
        return -1;
    const int result = layer->AddTextObject(record, header, text, keepId);
    AfterLayerEdit();
    return result;
}

int CMapListDoc::AddObject(GRAPHIC_OBJECT* object, BOOL keepId)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->AddObject(object, keepId);
    AfterLayerEdit();
    return result;
}

int CMapListDoc::ModifyObject(GRAPHIC_OBJECT* object)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->ModifyObject(object);
    AfterLayerEdit();
    return result;
}

int CMapListDoc::UpdateObjectInPlace(GRAPHIC_OBJECT* object)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->UpdateObjectInPlace(object);
    AfterLayerEdit();
    return result;
}

int CMapListDoc::DeleteObject(DWORD id, WORD typeFilter)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    // The points are noted before the delete, because only the comparison with the layer
    // afterwards shows which places have gone. If A, B and C stood before and A and C stand after,
    // B is gone and its labels are removed from the label layers.
    const std::vector<PlacePoint> points = LivePoints(*layer);
    const int result = layer->DeleteObject(id, typeFilter);
    if (result != 0)
        // Nothing stays selected after a delete: the ids of deleted objects
        // must not linger in the list.
        layer->DeselectObject(ID_ALL_SELECTED);
    if (std::vector<CDoublePoint> gone = GonePoints(*layer, points); !gone.empty())
        DeleteLabelsOfPlaces(std::move(gone), LivePoints(*layer));
    AfterLayerEdit();
    return result;
}

void CMapListDoc::DeleteLabelsOfPlaces(std::vector<CDoublePoint> places, const std::vector<PlacePoint>& standing)
{
    // `places` is this method's own copy and is passed on by address. The loop ends as soon as the
    // list is empty, and layers that hold no labels are left alone. `standing` names the points
    // that are still there after the delete.
    for (int i = 0; i < m_layers.GetSize() && !places.empty(); ++i)
        if (CEditLayerDoc* layer = GetVectorLayer(i); layer && IsLabelLayer(*layer))
            DeletePlaceLabels(*layer, &places, standing);
}

int CMapListDoc::MoveSelection(double dx, double dy, BOOL copy)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->MoveSelection(dx, dy, copy);
    AfterLayerEdit();
    return result;
}

int CMapListDoc::RotateSelection(double angle, double textAngle, double cx, double cy, BOOL copy)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->RotateSelection(angle, textAngle, cx, cy, copy);
    AfterLayerEdit();
    return result;
}

// Answers the distance to the nearest object and moves x and y to it. The current layer has
// precedence: the others are searched only when it has nothing within the tolerance. Hidden layers
// are skipped. If nothing is found the answer is DBL_MAX and the position stays as it was; a map
// without layers answers 0.
double CMapListDoc::FindNearestObject(double* x, double* y, double scale)
{
    if (m_layers.GetSize() == 0)
        return 0.0;
    // In map units, so it shrinks as the scale grows: a scale of 2 gives 2.5. If the current
    // layer's nearest object is 4 away, the other layers are tried, and the first that has one at
    // 2 ends the search, even if a later layer had one nearer.
    const double tolerance = 5.0 / scale;
    double best = DBL_MAX;
    double bestX = *x, bestY = *y;
    BlockLock entries(&m_entries);
    if (!entries.Ok())
        return DBL_MAX;

    const int current = GetCurrentLayer();
    double last = DBL_MAX;
    if (CEditLayerDoc* layer = CurrentVectorLayer(); layer && LayerVisibility(current) == 1) {
        double cx = *x, cy = *y;
        last = layer->FindNearestObject(&cx, &cy, scale);
        if (last < best) {
            best = last;
            bestX = cx;
            bestY = cy;
        }
    }
    if (!(last < tolerance)) {
        for (int i = 0; i < m_layers.GetSize(); ++i) {
            CEditLayerDoc* layer = GetVectorLayer(i);
            if (i == current || !layer || LayerVisibility(i) != 1)
                continue;
            // Each layer gets a fresh copy of the asked position, as the call overwrites it with
            // the object's own.
            double cx = *x, cy = *y;
            const double d = layer->FindNearestObject(&cx, &cy, scale);
            if (d < best) {
                best = d;
                bestX = cx;
                bestY = cy;
            }
            if (d < tolerance)
                break;
        }
    }
    *x = bestX;
    *y = bestY;
    return best;
}

int CMapListDoc::PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    // A hidden current layer answers like a missing one, so nothing that cannot be seen is picked.
    // SelectInRect keeps the same rule.
    if (!layer || LayerVisibility(GetCurrentLayer()) != 1)
        return -1;
    return layer->PickObject(out, x, y, scale, regionEdge);
}

int CMapListDoc::SelectInRect(double minX, double minY, double maxX, double maxY, double scale)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer || LayerVisibility(GetCurrentLayer()) != 1)
        return -1;
    return layer->SelectInRect(minX, minY, maxX, maxY, scale);
}

int CMapListDoc::FindIndexRecordById(OBJECT_RECORD* out, DWORD id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->FindIndexRecordById(out, id) : -1;
}

int CMapListDoc::GetRecordAndDataById(OBJECT_RECORD* out, void** data, DWORD id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetRecordAndDataById(out, data, id) : -1;
}

int CMapListDoc::GetObjectById(GRAPHIC_OBJECT* out, DWORD id)
{
    // The order decides when several layers hold the same id: the current layer first, then the
    // alternate one, then the rest by index. The first answer of 0 or more ends the search, and
    // the last loop skips the two layers already asked.
    const int current = GetCurrentLayer();
    const int alternate = GetAlternateLayer();
    int result = -1;
    if (CEditLayerDoc* layer = CurrentVectorLayer())
        result = layer->GetObjectById(out, id);
    if (result < 0 && alternate >= 0)
        if (CEditLayerDoc* layer = GetVectorLayer(alternate))
            result = layer->GetObjectById(out, id);
    for (int i = 0; result < 0 && i < m_layers.GetSize(); ++i) {
        CEditLayerDoc* layer = GetVectorLayer(i);
        if (layer && i != current && i != alternate)
            result = layer->GetObjectById(out, id);
    }
    return result;
}

int CMapListDoc::GetRecordAt(OBJECT_RECORD* out, int globalIndex)
{
    // Without a layer the look-ups by index answer 0, while those by id above answer -1, so the
    // two kinds need different tests.
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetRecordAt(out, globalIndex) : 0;
}

int CMapListDoc::GetIndexRecord(OBJECT_RECORD* out, void** data, int globalIndex)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetIndexRecord(out, data, globalIndex) : 0;
}

GRAPHIC_OBJECT CMapListDoc::GetObject(int globalIndex)
{
    if (CEditLayerDoc* layer = CurrentVectorLayer())
        return layer->GetObject(globalIndex);
    // Without a current layer the caller gets an object of all zeros, not an error.
    GRAPHIC_OBJECT none;
    std::memset(&none, 0, sizeof none);
    return none;
}

int CMapListDoc::SelectAll()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->SelectAll() : -1;
}

int CMapListDoc::DeselectGraphicObject(GRAPHIC_OBJECT* object)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->DeselectGraphicObject(object) : -1;
}

void CMapListDoc::DeselectObject(DWORD id)
{
    // Goes through every vector layer, unlike the other selection methods, so a selection left in
    // a layer that is no longer current is cleared too.
    for (int i = 0; i < m_layers.GetSize(); ++i)
        if (CEditLayerDoc* layer = GetVectorLayer(i))
            layer->DeselectObject(id);
}

int CMapListDoc::GetObjectCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetObjectCount() : 0;
}

int CMapListDoc::GetPointRecordCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetPointRecordCount() : 0;
}

int CMapListDoc::GetLineRecordCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetLineRecordCount() : 0;
}

int CMapListDoc::GetRegionRecordCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetRegionRecordCount() : 0;
}

int CMapListDoc::GetTextRecordCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetTextRecordCount() : 0;
}

int CMapListDoc::GetSelectedCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedCount() : 0;
}

int CMapListDoc::GetSelectedPointCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedPointCount() : 0;
}

int CMapListDoc::GetSelectedLineCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedLineCount() : 0;
}

int CMapListDoc::GetSelectedRegionCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedRegionCount() : 0;
}

int CMapListDoc::GetSelectedTextCount()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedTextCount() : 0;
}

DWORD CMapListDoc::GetSelectionKinds()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectionKinds() : 0;
}

int CMapListDoc::GetSelectedObjects(GraphicObjectArray* out, int max)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedObjects(out, max) : -1;
}

int CMapListDoc::GetLastSelectedObject(GRAPHIC_OBJECT* out)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetLastSelectedObject(out) : -1;
}

int CMapListDoc::SetTextAttributes(LOGFONT font, double referenceScale, COLORREF colour, DWORD mask, DWORD id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->SetTextAttributes(font, referenceScale, colour, mask, id);
    // Marks the map as modified without working out its extent again, as SetObjectStyle and
    // RemoveObjectStyle do.
    SetModifiedFlag();
    return result;
}

DWORD CMapListDoc::GetSelectedId(int i)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->GetSelectedId(i) : 0xffffffff;
}

int CMapListDoc::InvertSelection()
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    return layer ? layer->InvertSelection() : -1;
}

CDoubleRect CMapListDoc::GetSelectionExtent(double scale)
{
    // Without a current layer the answer is a rectangle of zeros, which cannot be told from an
    // extent at the origin.
    if (CEditLayerDoc* layer = CurrentVectorLayer())
        return layer->GetSelectionExtent(scale);
    return CDoubleRect(0.0, 0.0, 0.0, 0.0);
}

// The arguments are not used: the extent is always worked out afresh as the union of all vector
// layers, so it can shrink as well as grow. Layers reaching from 0 to 10 and from 5 to 30 in x
// give 0 to 30.
void CMapListDoc::UpdateExtent(double, double, double, double, int)
{
    // The limits start the wrong way round, so the first layer's bounds replace them whatever
    // their sign. Without any layer they would stay so, and are set to 0 below.
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    bool any = false;
    for (int i = 0; i < m_layers.GetSize(); ++i) {
        CEditLayerDoc* layer = GetVectorLayer(i);
        if (!layer)
            continue;
        any = true;
        minX = std::min(minX, layer->GetMinX());
        minY = std::min(minY, layer->GetMinY());
        maxX = std::max(maxX, layer->GetMaxX());
        maxY = std::max(maxY, layer->GetMaxY());
    }
    if (!any)
        minX = minY = maxX = maxY = 0.0;
    // Kept in two places: the header serves the inherited layer code, the record is what a save
    // writes into the map list.
    m_header.dMinX = m_record.dMinX = minX;
    m_header.dMinY = m_record.dMinY = minY;
    m_header.dMaxX = m_record.dMaxX = maxX;
    m_header.dMaxY = m_record.dMaxY = maxY;
}

void CMapListDoc::SetLayerProperties(const char* name, BYTE coordSys, BYTE unit, BYTE a, BYTE b, DWORD wordA,
                                     DWORD wordB, WORD halfA, WORD halfB, DWORD wordC)
{
    // The same properties go to every vector layer, to the map's own layer header and to the
    // record that the map list stores. The record takes only some of them: halfA, halfB and wordC
    // are passed on to the layers and the header alone.
    for (int i = 0; i < m_layers.GetSize(); ++i)
        if (CEditLayerDoc* layer = GetVectorLayer(i))
            layer->SetLayerProperties(name, coordSys, unit, a, b, wordA, wordB, halfA, halfB, wordC);
    CTopoLayerProcessDoc::SetLayerProperties(name, coordSys, unit, a, b, wordA, wordB, halfA, halfB, wordC);
    // A null name is stored as an empty one.
    SetFieldText(m_record.szName, 83, name ? name : "");
    m_record.bCoordSys = coordSys;
    m_record.bUnit = unit;
    m_record.bCodeA = a;
    m_record.bCodeB = b;
    m_record.dwSharedA = wordA;
    m_record.dwSharedB = wordB;
    SetModifiedFlag();
}

int CMapListDoc::GetObjectStyle(OBJECT_STYLE* out, DWORD id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->GetObjectStyle(out, id);
    SetModifiedFlag();
    return result;
}

int CMapListDoc::SetObjectStyle(const OBJECT_STYLE* style, DWORD id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->SetObjectStyle(style, id);
    SetModifiedFlag();
    return result;
}

int CMapListDoc::RemoveObjectStyle(DWORD id)
{
    CEditLayerDoc* layer = CurrentVectorLayer();
    if (!layer)
        return -1;
    const int result = layer->RemoveObjectStyle(id);
    SetModifiedFlag();
    return result;
}

int CMapListDoc::SerializeLayerState(CBlockArchive* archive, const CString& options)
{
    // The current layer comes first and the alternate second, skipped when it is the same layer,
    // so that one state is not handled twice. A negative answer from the first keeps the second
    // from being asked. Without either layer the answer is 0.
    const int current = GetCurrentLayer();
    const int alternate = GetAlternateLayer();
    int result = 0;
    if (CEditLayerDoc* layer = CurrentVectorLayer())
        result = layer->SerializeLayerState(archive, options);
    if (result >= 0 && alternate >= 0 && alternate != current)
        if (CEditLayerDoc* layer = GetVectorLayer(alternate))
            result = layer->SerializeLayerState(archive, options);
    return result;
}

void CMapListDoc::SerializeSelection(CBlockArchive* archive)
{
    // Without a current layer the archive is left untouched.
    if (CEditLayerDoc* layer = CurrentVectorLayer())
        layer->SerializeSelection(archive);
}
