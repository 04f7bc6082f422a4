// The edit document's layer state and selection, stored into and loaded
// from a block archive.

#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/blocks/CBlockArchive.h"
#include "engine/records/editlayerrecords.h"
#include "engine/stringutil.h"

#include "platform/base/CException.h"
#include "platform/base/msgbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    std::memset(&object->data, 0, sizeof object->data);
    const unsigned long long bytes = IsVertexList(object->record.wType) || IsText(object->record.wType)
                                         ? RecordDataBytes(object->record)
                                         : 0;
    if (bytes == 0)
        return true;
    std::vector<BYTE> data;
    if (bytes > 0xffff0000ull || !ReadCounted(archive, bytes, data))
        return false;
    object->data.m_dwUsedSize = static_cast<DWORD>(bytes);
    CMemBlock::Alloc(&object->data);
    CMemBlock::Write(&object->data, 0, data.data(), static_cast<DWORD>(bytes));
    return true;
}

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
            const WORD state = static_cast<WORD>(r[i].wType & ~OBJ_SELECTED);
            archive->WriteBlock(&state, sizeof state);
        }
    }
    if (options.Find("UPDATE") >= 0)
        WriteObjectsById(this, archive, found);
}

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
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        BlockLock lock(GetTableBlock(t));
        const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (std::size_t i = 0; i < states[t].size(); ++i)
            if (GetObjectType(states[t][i]) != GetObjectType(r[i].wType))
                AfxThrowArchiveException(CArchiveException::badIndex);
    }
    std::vector<GRAPHIC_OBJECT> objects;
    struct FreeAll {
        std::vector<GRAPHIC_OBJECT>& list;
        ~FreeAll()
        {
            for (GRAPHIC_OBJECT& o : list)
                FreeGraphicObject(&o);
        }
    } freeAll{objects};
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
    RecountAllDeleted();
    TablesChanged(-1);
    for (GRAPHIC_OBJECT& object : objects)
        ModifyObject(&object);
}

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
            AddObject(&object, FALSE);
            FreeGraphicObject(&object);
        }
    } catch (CArchiveException&) {
    } catch (CFileException&) {
    } catch (CMemoryException&) {
    }
}
