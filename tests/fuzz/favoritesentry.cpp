// A map's favourites (".fvr") and configuration (".cfg") files loaded by the
// outlook bar of a map window as opening the map does, the favourites
// listed, then both written back as closing the map does.
//
// Input: the favourites file's byte count (32 bits, little-endian), its
// bytes, then the configuration file's bytes.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/SearchWindow.h"

#include "platform/base/ModalHook.h"

void FuzzFavoritesAndConfiguration(const std::uint8_t* data, std::size_t size)
{
    TwoFileInput input;
    if (!SplitTwoFileInput(data, size, &input))
        return;
    SearchWindow& window = SearchWindow::Get();
    ModalHook::Reset();
    const std::string favorites = WriteFuzzFile("input.fvr", input.first, input.firstSize);
    const std::string configuration = WriteFuzzFile("input.cfg", input.second, input.secondSize);
    CGfxOutBarCtrl& bar = window.OutBar();
    bar.LoadConfiguration(configuration.c_str());
    bar.LoadFavorites(favorites.c_str());
    for (int i = 0; i < bar.GetFolderItemCount(1); ++i)
        bar.GetFolderItemText(i, 1);
    bar.SaveConfiguration(FuzzFilePath("saved.cfg").c_str());
    bar.SaveFavorites(FuzzFilePath("saved.fvr").c_str());
}
