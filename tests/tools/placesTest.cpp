/*
 * Checks how the tags of a map feature turn into a place's address, comment, kind and symbol
 * colour. Both tests walk a table of cases whose tags come from one helper, and a failing row
 * prints one of its own texts so that it can be found.
 */
#include "tools/places.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

FeatureTags Tags(const std::string& amenity, const std::string& number, const std::string& street,
                 const std::string& cuisine = "", const std::string& hours = "")
{
    FeatureTags tags;
    tags.amenity = amenity;
    tags.houseNumber = number;
    tags.street = street;
    tags.cuisine = cuisine;
    tags.openingHours = hours;
    return tags;
}

TEST(Places, RowTextsFromTheTags)
{
    // A house number without a street gives no address, so number 12 alone expects an empty text.
    // In the comment, underscores become spaces and semicolons become commas: coffee_shop;tea
    // reads "coffee shop, tea".
    const struct {
        FeatureTags tags;
        const char* address;
        const char* comment;
    } cases[] = {
        {Tags("restaurant", "21", "Phố Hàng Gai"), "21 Phố Hàng Gai", "Restaurant"},
        {Tags("cafe", "", "Mã Mây", "coffee_shop;tea", "Mo-Su 07:00-22:00"), "Mã Mây",
         "Cafe: coffee shop, tea; open Mo-Su 07:00-22:00"},
        {Tags("fast_food", "12", ""), "", "Fast food"},
        {Tags("", "", "", "", "24/7"), "", "Open 24/7"},
        {Tags("", "", ""), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressOfPlace(c.tags), c.address) << c.comment;
        EXPECT_EQ(CommentOfPlace(c.tags), c.comment) << c.address;
    }
}

TEST(Places, EachKindHasASymbolOfItsOwn)
{
    const struct {
        const char* amenity;
        PlaceKind kind;
    } cases[] = {{"restaurant", PlaceKind::Food}, {"fast_food", PlaceKind::Food}, {"cafe", PlaceKind::Drink},
                 {"bar", PlaceKind::Drink},       {"hospital", PlaceKind::Health}, {"pharmacy", PlaceKind::Health},
                 {"bench", PlaceKind::Other},     {"", PlaceKind::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(KindOfPlace(Tags(c.amenity, "", "")), c.kind) << c.amenity;
    // The set drops duplicates, so a size of four proves that no two kinds share a colour.
    std::set<COLORREF> colours;
    for (PlaceKind kind : {PlaceKind::Food, PlaceKind::Drink, PlaceKind::Health, PlaceKind::Other})
        colours.insert(SymbolOfPlace(kind).colour);
    EXPECT_EQ(colours.size(), 4u);
}

} // namespace
