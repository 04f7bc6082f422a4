// A map-list file read for its first maps, then each map written back into
// a copy of the file and read again, as saving a map does.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"

#include "app/map/CMapListDoc.h"

void FuzzMapListFile(const std::uint8_t* data, std::size_t size)
{
    for (int wanted : {0, 1, 7}) {
        const std::string path = WriteFuzzFile("input.QLM", data, size);
        CMapListDoc doc;
        int mapIndex = wanted;
        if (doc.ReadMapList(path.c_str(), mapIndex) != 1)
            return;
        doc.RelocateLayerPaths(FuzzFilePath("").c_str());
        if (doc.WriteMapList(path.c_str(), mapIndex) != 1)
            continue;
        CMapListDoc again;
        int index = mapIndex;
        again.ReadMapList(path.c_str(), index);
    }
}
