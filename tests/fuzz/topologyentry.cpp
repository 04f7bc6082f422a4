// Input: the layer's byte count (32 bits, little-endian), the ".glb" bytes,
// then the ".glt" bytes.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/TopologyExercise.h"

#include "routing/CTopoLayerProcessDoc.h"

void FuzzTopologyFile(const std::uint8_t* data, std::size_t size)
{
    TwoFileInput input;
    if (!SplitTwoFileInput(data, size, &input))
        return;
    WriteFuzzFile("input.glb", input.first, input.firstSize);
    const std::string path = WriteFuzzFile("input.glt", input.second, input.secondSize);
    CTopoLayerProcessDoc doc;
    if (doc.OnOpenDocument(path.c_str()))
        ExerciseTopology(doc);
}
