#pragma once

// The outlook bar's fixed folders: the map's layer list, then its favourites.
inline constexpr int kLayerListFolder = 0;
inline constexpr int kFavoritesFolder = 1;
