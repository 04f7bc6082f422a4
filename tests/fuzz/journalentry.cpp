// A map folder with a save journal beside its map list, opened as a user
// opens the map: the journal is read, checked against the map's files and
// its save finished or undone, or it is refused with a message. The map's
// files are laid anew for each input, with a planted new file beside its
// layer for a journal to name.
//
// Input: the journal's bytes.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"

#include "tests/app/MapListFixture.h"
#include "tests/support/LayerFixture.h"

#include "app/map/CMapListDoc.h"

#include "platform/base/ModalHook.h"

#include <filesystem>

void FuzzSaveJournal(const std::uint8_t* data, std::size_t size)
{
    const std::string folder = FuzzFilePath("journal");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directory(folder);
    if (!WriteLayerFile(folder + "/places.GLB", {{1, 1}}, {}, {}, {}))
        return;
    FixtureMap map = NewFixtureMap("city");
    map.entries.push_back(NewLayerEntry(folder + "/places.GLB"));
    const std::string list = MapListBytes({map});
    WriteFuzzFile("journal/city.QLM", reinterpret_cast<const std::uint8_t*>(list.data()), list.size());
    WriteFuzzFile("journal/.tovrin-new", reinterpret_cast<const std::uint8_t*>("new"), 3);
    WriteFuzzFile("journal/city.QLM-journal", data, size);
    const std::string mapList = folder + "/city.QLM";
    ModalHook::Reset();
    CMapListDoc doc;
    doc.OpenMap(mapList.c_str(), 0);
}
