#pragma once

// What the map builder makes of a named point of the data: the kind of
// place it is, the symbol it is drawn with and the texts of its row in the
// places table (the fields of the point dialog). Kinds are OpenStreetMap
// "amenity" (or "healthcare") values; the texts are UTF-8, as in the data.

#include "tools/geojson.h"

#include "platform/base/wintypes.h"

#include <string>

// The kinds a map tells apart by their symbols.
enum class PlaceKind { Food, Drink, Health, Other };

PlaceKind KindOfPlace(const FeatureTags& tags);

// A place's symbol: a filled circle of `radius` pixels in the colour of its
// kind, over the streets, which no street of any class is drawn like.
struct PlaceSymbol {
    COLORREF colour;
    int radius;
};
PlaceSymbol SymbolOfPlace(PlaceKind kind);

// "21 Phố Hàng Gai": the house number and the street; the street alone
// without a number; empty without a street.
std::string AddressOfPlace(const FeatureTags& tags);

// What the data says the place is, and when it is open: "Restaurant:
// vietnamese; open Mo-Su 08:00-22:00"; empty when the data says nothing.
std::string CommentOfPlace(const FeatureTags& tags);
