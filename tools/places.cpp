/*
 * Derives a place's kind, symbol and texts from its tags alone, keeping no state between calls.
 * The kind is looked up by amenity value in a fixed table, and the symbol then follows from the
 * kind. The texts are built separately, each part added only when its tag is present.
 */
#include "tools/places.h"

namespace {

struct KindOfValue {
    const char* value;
    PlaceKind kind;
};

// The match is exact, so a list such as "cafe;bar" finds no row and becomes Other.
constexpr KindOfValue kKinds[] = {
    {"restaurant", PlaceKind::Food},  {"fast_food", PlaceKind::Food},   {"food_court", PlaceKind::Food},
    {"ice_cream", PlaceKind::Food},   {"cafe", PlaceKind::Drink},       {"bar", PlaceKind::Drink},
    {"pub", PlaceKind::Drink},        {"biergarten", PlaceKind::Drink}, {"hospital", PlaceKind::Health},
    {"clinic", PlaceKind::Health},    {"doctors", PlaceKind::Health},   {"dentist", PlaceKind::Health},
    {"pharmacy", PlaceKind::Health},
};

// Food orange, drink violet, health green: none of them a street colour.
constexpr PlaceSymbol kFood = {RGB(230, 100, 20), 4};
constexpr PlaceSymbol kDrink = {RGB(130, 50, 160), 4};
constexpr PlaceSymbol kHealth = {RGB(0, 150, 70), 4};
constexpr PlaceSymbol kOther = {RGB(160, 32, 32), 3};

// An OpenStreetMap value as words: "fast_food" becomes "fast food", and
// the parts of a list ("vietnamese;asian") are joined by commas.
std::string Words(const std::string& value)
{
    std::string words;
    for (char c : value) {
        if (c == '_')
            words += ' ';
        else if (c == ';')
            words += ", ";
        else
            words += c;
    }
    return words;
}

// Changes only ASCII a to z; the lead byte of a multi-byte UTF-8 letter lies outside that range
// and stays intact.
std::string Capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

PlaceKind KindOfPlace(const FeatureTags& tags)
{
    for (const KindOfValue& k : kKinds)
        if (tags.amenity == k.value)
            return k.kind;
    return PlaceKind::Other;
}

PlaceSymbol SymbolOfPlace(PlaceKind kind)
{
    switch (kind) {
    case PlaceKind::Food:
        return kFood;
    case PlaceKind::Drink:
        return kDrink;
    case PlaceKind::Health:
        return kHealth;
    case PlaceKind::Other:
        // Leaves the switch so that the final return also covers a value outside the enumerators.
        break;
    }
    return kOther;
}

std::string AddressOfPlace(const FeatureTags& tags)
{
    if (tags.street.empty())
        return std::string();
    return tags.houseNumber.empty() ? tags.street : tags.houseNumber + " " + tags.street;
}

std::string CommentOfPlace(const FeatureTags& tags)
{
    // Only the first letter is raised: "fast_food" with cuisine "vietnamese;asian" and hours
    // "08:00-22:00" gives "Fast food: vietnamese, asian; open 08:00-22:00".
    std::string comment = Capitalised(Words(tags.amenity.empty() ? tags.kind : tags.amenity));
    if (!tags.cuisine.empty())
        comment += (comment.empty() ? "" : ": ") + Words(tags.cuisine);
    if (!tags.openingHours.empty())
        comment += (comment.empty() ? "Open " : "; open ") + tags.openingHours;
    return comment;
}
