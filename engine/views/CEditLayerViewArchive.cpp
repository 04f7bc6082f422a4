// The edit view's selection and edit state, stored into and loaded from a
// block archive.

#include "engine/views/CEditLayerView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/blocks/CBlockArchive.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/editviewshared.h"

#include <algorithm>
#include <cstring>

void CEditLayerView::SerializeSelection(CBlockArchive& archive, BOOL bDelete)
{
    CEditLayerDoc* doc = GetDocument();
    doc->SerializeSelection(&archive);
    if (archive.IsStoring()) {
        if (!bDelete)
            return;
        doc->DeleteObject(ID_ALL_SELECTED, 0);
        CancelEdit();
    }
    RedrawBackBuffer();
    Invalidate(FALSE);
}

namespace {

// Stores a working object: its 236 bytes and, for a vertex list, its
// vertices (the record's count of them, as far as its block holds them).
void StoreObject(CArchive& ar, GRAPHIC_OBJECT& object)
{
    GRAPHIC_OBJECT stored = object;
    DWORD bytes = 0;
    BlockLock lock(&object.data);
    if (IsVertexList(object.record.wType)) {
        bytes = static_cast<DWORD>(std::min<unsigned long long>(
            static_cast<unsigned long long>(object.record.dwCount) * sizeof(GRAPHIC_VERTEX), lock.Size()));
        bytes -= bytes % sizeof(GRAPHIC_VERTEX);
        stored.record.dwCount = bytes / sizeof(GRAPHIC_VERTEX);
    }
    stored.data.m_dwUsedSize = bytes;
    ar.Write(&stored, sizeof stored);
    if (bytes > 0)
        ar.Write(lock.Data(), bytes);
}

// Reads exactly n bytes.
void ReadExactly(CArchive& ar, void* p, UINT n)
{
    if (ar.Read(p, n) != n)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Loads what StoreObject wrote into a zeroed object that the caller frees.
// The stored block descriptor is not trusted: only a vertex list whose size
// matches its count gets a data block, read from the archive. Raises the
// archive's exceptions, or the memory exception, with the object freed.
void LoadObject(CArchive& ar, GRAPHIC_OBJECT* object)
{
    ReadExactly(ar, object, sizeof *object);
    const DWORD bytes = object->data.m_dwUsedSize;
    std::memset(&object->data, 0, sizeof object->data);
    if (!IsVertexList(object->record.wType))
        return;
    if (bytes != static_cast<unsigned long long>(object->record.dwCount) * sizeof(GRAPHIC_VERTEX))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (bytes == 0)
        return;
    object->data.m_dwUsedSize = bytes;
    CMemBlock::Alloc(&object->data);
    try {
        BlockLock lock(&object->data);
        if (!lock.Ok())
            AfxThrowMemoryException();
        ReadExactly(ar, lock.Data(), bytes);
    } catch (...) {
        FreeGraphicObject(object);
        throw;
    }
}

} // namespace

void CEditLayerView::SerializeEditState(CBlockArchive& archive, const CString& options)
{
    CArchive& ar = archive.m_archive;
    CEditLayerDoc* doc = GetDocument();
    if (archive.IsStoring()) {
        StoreObject(ar, m_newObject);
        ar << static_cast<DWORD>(m_selectionList.GetSize());
        for (int i = 0; i < m_selectionList.GetSize(); ++i)
            StoreObject(ar, m_selectionList[i]);
        doc->SerializeLayerState(&archive, options);
        return;
    }
    try {
        GRAPHIC_OBJECT loaded = ZeroObject();
        LoadObject(ar, &loaded);
        FreeGraphicObject(&m_newObject);
        m_newObject = loaded;
        DWORD count = 0;
        ar >> count;
        const bool replaceList = options.Find("OBJECT") >= 0;
        if (replaceList)
            FreeGraphicObjectArray(&m_selectionList);
        for (DWORD i = 0; i < count; ++i) {
            GRAPHIC_OBJECT object = ZeroObject();
            LoadObject(ar, &object);
            if (replaceList)
                ToggleSelection(&object);
            FreeGraphicObject(&object);
        }
    } catch (CArchiveException&) {
        return;
    } catch (CFileException&) {
        return;
    } catch (CMemoryException&) {
        return;
    }
    doc->SerializeLayerState(&archive, options);
    MarkVisibleObjects(doc);
    RedrawBackBuffer();
    Invalidate(FALSE);
}
