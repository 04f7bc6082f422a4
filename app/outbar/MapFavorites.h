#pragma once

// What the map-list document needs of its map window's favourites (folder 1
// "Favorites" of the search bar's outlook bar): when the attribute row of a
// point is deleted, the favourites that show that point go with it. The map
// window hands its favourites to the document with CMapListDoc::SetFavorites
// and takes them back before it goes away.

#include "platform/base/CString.h"

class MapFavorites {
public:
    virtual ~MapFavorites() = default;

    // Removes every favourite whose item text (name + " [" + district + "]")
    // equals `itemText`, with its favourite record, and redraws the bar.
    virtual void RemoveFavoritesWithText(const CString& itemText) = 0;
};
