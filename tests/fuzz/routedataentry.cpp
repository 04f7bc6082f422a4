// A route data file looked up on a small road network of five crossings, as
// the route view's lookup command does, and read through the file's reader
// for every pair of its first nodes.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"

#include "tests/support/TopologyFixture.h"

#include "routing/RouteFileReader.h"
#include "routing/routefile.h"

#include <algorithm>
#include <memory>

namespace {

CTopoLayerProcessDoc& Roads()
{
    static std::unique_ptr<CTopoLayerProcessDoc> doc = [] {
        TopologyFixture roads;
        const int n0 = roads.AddNode(50, 50), n1 = roads.AddNode(200, 50), n2 = roads.AddNode(350, 50);
        const int n3 = roads.AddNode(200, 200), n4 = roads.AddNode(350, 200);
        roads.AddStreet(n0, n1);
        roads.AddStreet(n1, n2);
        roads.AddStreet(n1, n3, DIR_FORWARD);
        roads.AddStreet(n3, n4, DIR_FORWARD | DIR_BACKWARD, 200.0);
        roads.AddStreet(n2, n4);
        return roads.SaveAndOpen(FuzzFilePath("roads.glt"));
    }();
    return *doc;
}

// Caps the work at 6 × 6 = 36 pairs, however many nodes a file claims to have.
constexpr DWORD ReadNodes = 6;

void ReadEveryPair(const std::string& path)
{
    RouteFileReader reader;
    if (reader.Open(path.c_str()) != 0)
        return;
    // A reader reporting no nodes skips both loops and goes straight on to FindNode.
    const DWORD nodes = std::min(reader.NodeCount(), ReadNodes);
    for (DWORD a = 0; a < nodes; ++a)
        for (DWORD b = 0; b < nodes; ++b) {
            double distance = 0.0;
            // Hides the file name parameter of the same name; inside the loops, path is the node
            // list being filled.
            CDWordArray path;
            DWORD line = 0;
            reader.ReadDistance(a, b, &distance);
            reader.ReadNodePath(a, b, &path);
            reader.FindLineTo(a, b, &line);
        }
    reader.FindNode(1);
    reader.Close();
}

} // namespace

void FuzzRouteDataFile(const std::uint8_t* data, std::size_t size)
{
    CTopoLayerProcessDoc& doc = Roads();
    const std::string path = WriteFuzzFile("input.GLF", data, size);
    // The reader is closed before the lookups open the same file, and a file it rejects still goes
    // through them.
    ReadEveryPair(path);
    const int points = doc.GetPointRecordCount();
    // The uneven strides sample the pairs: with five points, a takes 0, 2, 4 and b takes 0, 3,
    // giving six lookups, one of them from a point to itself.
    for (int a = 0; a < points; a += 2)
        for (int b = 0; b < points; b += 3) {
            OBJECT_RECORD from{}, to{};
            if (doc.GetRecordAt(&from, a) > 0 && doc.GetRecordAt(&to, b) > 0)
                LookUpRouteFile(doc, path.c_str(), from.dwId, to.dwId);
        }
    // An id no point has.
    LookUpRouteFile(doc, path.c_str(), 0xfffffff0u, 1);
}
