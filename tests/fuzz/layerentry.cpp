/*
 * Writes the input out as a layer file and, if the document opens it, runs the whole layer
 * exercise.
 */
#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/LayerExercise.h"

#include "engine/documents/CEditLayerDoc.h"

void FuzzLayerFile(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzFile("input.glb", data, size);
    CEditLayerDoc doc;
    if (doc.OnOpenDocument(path.c_str()))
        ExerciseLayer(doc);
}
