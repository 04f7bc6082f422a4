/*
 * Fills an edit layer document with objects for tests and saves it as a layer file. Each Add
 * method builds a zeroed record, sets type and geometry, lets the caller's setup change the record
 * and hands it to the document. It returns the new object's id, or 0 if the document did not add
 * it. Lines and regions share AddVertexObject, which also builds the vertex block, and
 * WriteLayerFile puts the methods together for simple layers.
 */
#include "tests/support/LayerFixture.h"

#include "engine/blocks/CMemBlock.h"
#include "engine/geometry/objectgeometry.h"

#include <cstring>

LayerFixture::LayerFixture(const char* name) : m_doc(std::make_unique<CEditLayerDoc>())
{
    m_doc->SetLayerProperties(name, 1, 4, 0, 0, 0, 0, 0, 0, 0);
    // Setting up the layer should not count as an edit, so the document starts out unmodified.
    m_doc->SetModifiedFlag(FALSE);
}

DWORD LayerFixture::AddPoint(double x, double y, const RecordSetup& setup)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    object.record.wType = TYPE_POINT;
    object.record.x1 = x;
    object.record.y1 = y;
    // Runs after the fields above are set, so it can override them too.
    if (setup)
        setup(object.record);
    const int added = m_doc->AddObject(&object, FALSE);
    return added == 1 ? object.record.dwId : 0;
}

// Joins all parts into one vertex block. The first vertex of each part carries VERTEX_PART_START:
// with parts of 4 and 3 points, vertices 0 and 4 are marked. An empty part adds nothing.
DWORD LayerFixture::AddVertexObject(WORD type, const std::vector<std::vector<CDoublePoint>>& parts,
                                    const RecordSetup& setup)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    object.record.wType = type;
    CMemBlock::Init(&object.data);
    // The block stays locked while vertices are appended and is unlocked before the document gets
    // the object.
    CMemBlock::Lock(&object.data);
    for (const auto& part : parts)
        for (std::size_t i = 0; i < part.size(); ++i)
            CMemBlock::AppendVertex(&object.data,
                                    GRAPHIC_VERTEX{i == 0 ? VERTEX_PART_START : WORD(0), part[i].x, part[i].y});
    CMemBlock::Unlock(&object.data);
    // The count comes from the bytes in use, so it matches what was appended unless setup changes
    // it.
    object.record.dwCount = object.data.m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
    if (setup)
        setup(object.record);
    const int added = m_doc->AddObject(&object, FALSE);
    // Read before the object is freed. The block is freed whether or not the document added the
    // object.
    const DWORD id = object.record.dwId;
    FreeGraphicObject(&object);
    return added == 1 ? id : 0;
}

DWORD LayerFixture::AddLine(const std::vector<CDoublePoint>& points, const RecordSetup& setup)
{
    return AddVertexObject(TYPE_POLYLINE, {points}, setup);
}

DWORD LayerFixture::AddLineParts(const std::vector<std::vector<CDoublePoint>>& parts, const RecordSetup& setup)
{
    return AddVertexObject(TYPE_POLYLINE, parts, setup);
}

DWORD LayerFixture::AddRegion(const std::vector<CDoublePoint>& ring, const RecordSetup& setup)
{
    return AddVertexObject(TYPE_POLYGON, {ring}, setup);
}

DWORD LayerFixture::AddRegionRings(const std::vector<std::vector<CDoublePoint>>& rings, const RecordSetup& setup)
{
    return AddVertexObject(TYPE_POLYGON, rings, setup);
}

// For shapes given by two points, which are stored in the record itself and need no vertex block.
DWORD LayerFixture::AddShape(BYTE type, double x1, double y1, double x2, double y2, const RecordSetup& setup)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    object.record.wType = type;
    object.record.x1 = x1;
    object.record.y1 = y1;
    object.record.x2 = x2;
    object.record.y2 = y2;
    if (setup)
        setup(object.record);
    const int added = m_doc->AddObject(&object, FALSE);
    return added == 1 ? object.record.dwId : 0;
}

DWORD LayerFixture::AddText(double x, double y, const char* text, LONG height, double refScale,
                            const RecordSetup& setup)
{
    OBJECT_RECORD record;
    std::memset(&record, 0, sizeof record);
    record.wType = TYPE_TEXT;
    record.x1 = x;
    record.y1 = y;
    TEXT_HEADER header;
    // Font fields not set below stay zero. Setup gets only the record, so a test cannot change the
    // font through it.
    std::memset(&header, 0, sizeof header);
    header.dRefScale = refScale;
    header.lf.lfHeight = height;
    header.lf.lfWeight = 400;
    std::strcpy(header.lf.lfFaceName, "Arial");
    if (setup)
        setup(record);
    const int added = m_doc->AddTextObject(&record, &header, text, FALSE);
    return added == 1 ? record.dwId : 0;
}

BOOL LayerFixture::Save(const std::string& path) { return m_doc->OnSaveDocument(path.c_str()); }

// Adds points, lines, regions and texts in that order. The first object that is refused ends it
// with FALSE before anything is saved, so a TRUE result means that the file holds all of them.
BOOL WriteLayerFile(const std::string& path, const std::vector<CDoublePoint>& points,
                    const std::vector<std::vector<CDoublePoint>>& lines,
                    const std::vector<std::vector<CDoublePoint>>& regions,
                    const std::vector<std::pair<CDoublePoint, std::string>>& texts)
{
    LayerFixture layer;
    for (const CDoublePoint& p : points)
        if (!layer.AddPoint(p.x, p.y))
            return FALSE;
    for (const auto& line : lines)
        if (!layer.AddLine(line))
            return FALSE;
    for (const auto& region : regions)
        if (!layer.AddRegion(region))
            return FALSE;
    for (const auto& text : texts)
        if (!layer.AddText(text.first.x, text.first.y, text.second.c_str()))
            return FALSE;
    return layer.Save(path);
}
