/*
 * Gives an object's outline as a vertex pointer and a count, from one of three sources: the
 * object's locked data block, data the caller holds, or a polyline generated from the box of a
 * rectangle or ellipse. Both constructors choose by the record's type; a type that is neither
 * leaves the pointer null and the count 0.
 */
#include "engine/geometry/ObjectOutline.h"

#include "engine/geometry/objectgeometry.h"
#include "engine/geometry/shapes.h"

#include "platform/base/CException.h"

#include <algorithm>

ObjectOutline::ObjectOutline(GRAPHIC_OBJECT* object)
{
    const WORD type = object->record.wType;
    if (IsVertexList(type)) {
        m_lock.emplace(&object->data);
        if (m_lock->Ok()) {
            m_vertices = m_lock->As<GRAPHIC_VERTEX>();
            const DWORD held = m_lock->Size() / sizeof(GRAPHIC_VERTEX);
            const DWORD count = object->record.dwCount;
            // The smaller count wins: a record that says 10 over a block holding 4 vertices gives
            // 4.
            m_count = static_cast<int>(std::min(count, held));
        }
    } else if (IsShapeObject(type)) {
        Generate(object->record);
    }
}

ObjectOutline::ObjectOutline(const OBJECT_RECORD* record, const void* data)
{
    if (IsVertexList(record->wType)) {
        // The pointer is only borrowed, so `data` has to outlive the outline.
        m_vertices = static_cast<GRAPHIC_VERTEX*>(const_cast<void*>(data));
        m_count = m_vertices ? static_cast<int>(record->dwCount) : 0;
    } else if (IsShapeObject(record->wType)) {
        Generate(*record);
    }
}

ObjectOutline::~ObjectOutline() { CMemBlock::Free(&m_generated); }

// An outline that cannot get memory is no outline: the object is then missed
// rather than a whole pick failing.
void ObjectOutline::Generate(const OBJECT_RECORD& record)
{
    // Catching here lets the constructor finish, so the destructor still runs and releases
    // m_generated.
    try {
        CMemBlock::Init(&m_generated);
        CMemBlock::Lock(&m_generated);
        const int n = GetObjectShape(record.wType) == OBJ_SHAPE_RECT
                          ? RectToPolyline(&m_generated, record.x1, record.y1, record.x2, record.y2)
                          : EllipseToPolyline(&m_generated, record.x1, record.y1, record.x2, record.y2);
        if (n > 0) {
            m_vertices = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&m_generated);
            m_count = static_cast<int>(m_generated.m_dwUsedSize / sizeof(GRAPHIC_VERTEX));
        }
    } catch (CMemoryException&) {
        m_failed = true;
        m_vertices = nullptr;
        m_count = 0;
    }
}
