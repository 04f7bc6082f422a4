// Input: the layer's byte count (32 bits, little-endian), the ".glb" bytes,
// then the ".glt" bytes.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/TopologyExercise.h"

#include "routing/CTopoLayerProcessDoc.h"

#include <cstring>

void FuzzTopologyFile(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t layerBytes = 0;
    if (size < sizeof layerBytes)
        return;
    std::memcpy(&layerBytes, data, sizeof layerBytes);
    data += sizeof layerBytes;
    size -= sizeof layerBytes;
    if (layerBytes > size)
        return;
    WriteFuzzFile("input.glb", data, layerBytes);
    const std::string path = WriteFuzzFile("input.glt", data + layerBytes, size - layerBytes);
    CTopoLayerProcessDoc doc;
    if (doc.OnOpenDocument(path.c_str()))
        ExerciseTopology(doc);
}
