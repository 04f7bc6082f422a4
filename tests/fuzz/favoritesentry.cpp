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

#include <cstring>

void FuzzFavoritesAndConfiguration(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t favoriteBytes = 0;
    if (size < sizeof favoriteBytes)
        return;
    std::memcpy(&favoriteBytes, data, sizeof favoriteBytes);
    data += sizeof favoriteBytes;
    size -= sizeof favoriteBytes;
    if (favoriteBytes > size)
        return;
    SearchWindow& window = SearchWindow::Get();
    ModalHook::Reset();
    const std::string favorites = WriteFuzzFile("input.fvr", data, favoriteBytes);
    const std::string configuration = WriteFuzzFile("input.cfg", data + favoriteBytes, size - favoriteBytes);
    CGfxOutBarCtrl& bar = window.OutBar();
    bar.LoadConfiguration(configuration.c_str());
    bar.LoadFavorites(favorites.c_str());
    for (int i = 0; i < bar.GetFolderItemCount(1); ++i)
        bar.GetFolderItemText(i, 1);
    bar.SaveConfiguration(FuzzFilePath("saved.cfg").c_str());
    bar.SaveFavorites(FuzzFilePath("saved.fvr").c_str());
}
