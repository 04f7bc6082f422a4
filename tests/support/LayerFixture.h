#pragma once

// Small vector layers for tests, built through the object store itself, so
// a fixture is always a layer the program could have made:
//
//     LayerFixture layer;
//     DWORD stop = layer.AddPoint(10, 20);
//     DWORD road = layer.AddLine({{10, 20}, {30, 20}, {30, 50}});
//     layer.AddRegion({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
//     layer.AddText(5, 5, "Avenyn");
//     ASSERT_TRUE(layer.Save(dir.File("streets.glb")));
//
// Each Add returns the id the object got (0 when the store refused it).
// Record lets a test fill the fields the store copies unchanged (road
// directions, from/to point ids and node indexes of a road line) before the
// object is added. Doc() is the CEditLayerDoc, for anything further.

#include "engine/geometry/CDoublePoint.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/records/records.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class LayerFixture {
public:
    // Changes made to the record of an object before it is added.
    using RecordSetup = std::function<void(OBJECT_RECORD&)>;

    // An empty layer with the header of a new one, the given name and metres
    // (unit code 4) as its map unit.
    explicit LayerFixture(const char* name = "fixture");

    DWORD AddPoint(double x, double y, const RecordSetup& setup = {});
    // A vertex-list line of one part.
    DWORD AddLine(const std::vector<CDoublePoint>& points, const RecordSetup& setup = {});
    // A vertex-list line or region of several parts.
    DWORD AddLineParts(const std::vector<std::vector<CDoublePoint>>& parts, const RecordSetup& setup = {});
    // A vertex-list region of one ring (closed by the store when it is open).
    DWORD AddRegion(const std::vector<CDoublePoint>& ring, const RecordSetup& setup = {});
    DWORD AddRegionRings(const std::vector<std::vector<CDoublePoint>>& rings, const RecordSetup& setup = {});
    // A rectangle or ellipse line or region (type byte 0x22, 0x32, 0x23, 0x33)
    // over the box.
    DWORD AddShape(BYTE type, double x1, double y1, double x2, double y2, const RecordSetup& setup = {});
    // A text anchored at (x, y) in Arial of the given height at reference
    // scale refScale.
    DWORD AddText(double x, double y, const char* text, LONG height = -12, double refScale = 1.0,
                  const RecordSetup& setup = {});

    // Saves through the store (packing, writing); TRUE on success.
    BOOL Save(const std::string& path);
    CEditLayerDoc& Doc() { return *m_doc; }

private:
    DWORD AddVertexObject(WORD type, const std::vector<std::vector<CDoublePoint>>& parts, const RecordSetup& setup);

    std::unique_ptr<CEditLayerDoc> m_doc;
};

// Writes a layer of the given objects to path in one call; TRUE on success.
BOOL WriteLayerFile(const std::string& path, const std::vector<CDoublePoint>& points,
                    const std::vector<std::vector<CDoublePoint>>& lines,
                    const std::vector<std::vector<CDoublePoint>>& regions,
                    const std::vector<std::pair<CDoublePoint, std::string>>& texts);
