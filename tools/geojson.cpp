/*
 * Turns GeoJSON text into ways, places, messages and a shared list of tags. The text is parsed
 * whole, then each feature is read on its own: geometry first, tags after, so a FeatureError
 * thrown on the way leaves nothing of that feature behind and ReadGeoJson turns it into a message.
 * Ways and places refer to their tags by index, which is why joining a second file has to shift
 * those indices. When the parser meets a number it cannot hold, the text is run through a second,
 * event-driven pass just to find the feature at fault.
 */
#include "tools/geojson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>

using nlohmann::json;

namespace {

// A feature that cannot be used; the text says why.
struct FeatureError {
    // Worded to follow "feature N: " and to be followed by "; skipped", which ReadGeoJson adds.
    std::string text;
};

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through untouched and the
// locale has no say.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The text of a property value; converters write tags such as oneway as
// booleans or numbers as often as strings.
std::string TagText(const json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    // Gives the spelling DirectionBitsFromTags knows: true becomes "yes". A number keeps its JSON
    // form, so -1 becomes "-1" and an id of 42 becomes "42".
    if (value.is_boolean())
        return value.get<bool>() ? "yes" : "no";
    if (value.is_number())
        return value.dump();
    // Null, arrays and objects count as no text, the same as a missing key.
    return std::string();
}

std::string TagOf(const json& properties, const char* key)
{
    auto it = properties.find(key);
    return it == properties.end() ? std::string() : TagText(*it);
}

// The first of the keys that the properties give a text.
std::string FirstTagOf(const json& properties, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        std::string text = TagOf(properties, key);
        // An empty or null value does not end the search: with "motorcar" null and "access"
        // "private" the result is "private".
        if (!text.empty())
            return text;
    }
    return std::string();
}

FeatureTags ReadTags(const json& feature)
{
    FeatureTags tags;
    // Static because properties below is a reference that may be bound to it; it stands in when
    // "properties" is missing, null or not an object, and every tag is then empty.
    static const json kNoProperties = json::object();
    auto p = feature.find("properties");
    const json& properties = (p != feature.end() && p->is_object()) ? *p : kNoProperties;
    auto id = feature.find("id");
    tags.id = id != feature.end() ? TagText(*id) : std::string();
    // The feature's own id goes first; the "@id" property is used only when that is missing or has
    // no text.
    if (tags.id.empty())
        tags.id = TagOf(properties, "@id");
    tags.name = TagOf(properties, "name");
    tags.kind = TagOf(properties, "highway");
    tags.ref = TagOf(properties, "ref");
    tags.oneway = TagOf(properties, "oneway");
    tags.junction = TagOf(properties, "junction");
    // The most particular of the access tags that apply to a car.
    tags.carAccess = FirstTagOf(properties, {"motorcar", "motor_vehicle", "vehicle", "access"});
    tags.amenity = FirstTagOf(properties, {"amenity", "healthcare"});
    tags.cuisine = TagOf(properties, "cuisine");
    tags.houseNumber = TagOf(properties, "addr:housenumber");
    tags.street = TagOf(properties, "addr:street");
    tags.phone = FirstTagOf(properties, {"phone", "contact:phone"});
    tags.openingHours = TagOf(properties, "opening_hours");
    return tags;
}

GeoPosition ReadPosition(const json& value)
{
    // Further elements, such as a height, are allowed and ignored.
    if (!value.is_array() || value.size() < 2)
        throw FeatureError{"a position is not an array of two numbers"};
    if (!value[0].is_number() || !value[1].is_number())
        throw FeatureError{"coordinates are not numbers"};
    GeoPosition p{value[0].get<double>(), value[1].get<double>()};
    // Finiteness is tested by itself because a comparison with NaN is false and would let it
    // through. The limits are inclusive, so 180 and -90 are accepted.
    if (!std::isfinite(p.lon) || !std::isfinite(p.lat) || std::fabs(p.lon) > 180.0 || std::fabs(p.lat) > 90.0)
        throw FeatureError{"coordinates are not longitude and latitude in degrees"};
    return p;
}

// Checks before a loop, since the JSON library also lets a loop run over an object's values or
// over a single number as if it were one element. The result refers to the caller's value and
// lives no longer than that.
const json& ArrayOf(const json& value, const char* what)
{
    if (!value.is_array())
        throw FeatureError{std::string(what) + " is not an array"};
    return value;
}

std::vector<GeoPosition> ReadPositions(const json& value)
{
    std::vector<GeoPosition> positions;
    for (const json& p : ArrayOf(value, "a line"))
        positions.push_back(ReadPosition(p));
    return positions;
}

// Comparing with the first position is enough: if none differs from it, all are equal. A, A, B
// passes; A, A and an empty or single-position line do not. A closed ring A, B, C, A passes too.
bool HasTwoDistinct(const std::vector<GeoPosition>& positions)
{
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (!(positions[i] == positions[0]))
            return true;
    return false;
}

// The lines (or rings) and points of one geometry, read completely before
// anything is kept, so a feature with a bad position is skipped whole.
struct Geometry {
    std::vector<std::vector<GeoPosition>> lines;
    std::vector<GeoPosition> points;
};

Geometry ReadGeometry(const json& geometry)
{
    if (!geometry.is_object())
        throw FeatureError{"has no geometry"};
    auto type = geometry.find("type");
    if (type == geometry.end() || !type->is_string())
        throw FeatureError{"its geometry has no type"};
    auto coordinates = geometry.find("coordinates");
    const std::string name = type->get<std::string>();
    const bool known = name == "LineString" || name == "MultiLineString" || name == "Polygon" ||
                       name == "MultiPolygon" || name == "Point" || name == "MultiPoint";
    // Tested before the coordinates, so that a GeometryCollection, which has none, is reported as
    // an unsupported type.
    if (!known)
        throw FeatureError{"geometry type \"" + name + "\" is not supported"};
    if (coordinates == geometry.end())
        throw FeatureError{"its geometry has no coordinates"};

    Geometry g;
    const json& c = *coordinates;
    if (name == "LineString") {
        g.lines.push_back(ReadPositions(c));
    } else if (name == "MultiLineString" || name == "Polygon") {
        // A polygon is nested like a MultiLineString, an array of position arrays, so its outer
        // ring and its holes each become a line.
        for (const json& line : ArrayOf(c, "the coordinates"))
            g.lines.push_back(ReadPositions(line));
    } else if (name == "MultiPolygon") {
        // One level deeper; the rings of all polygons go into one flat list and which polygon they
        // came from is not kept.
        for (const json& polygon : ArrayOf(c, "the coordinates"))
            for (const json& ring : ArrayOf(polygon, "a polygon"))
                g.lines.push_back(ReadPositions(ring));
    } else if (name == "Point") {
        g.points.push_back(ReadPosition(c));
    } else {
        // Only MultiPoint is left here, as other names were refused above.
        for (const json& p : ArrayOf(c, "the coordinates"))
            g.points.push_back(ReadPosition(p));
    }
    return g;
}

void ReadFeature(const json& feature, int index, SourceData& data)
{
    // The empty default makes a missing "type" compare unequal, and as the comparison is between
    // JSON values, a "type" that is not a string is refused without a conversion error.
    if (!feature.is_object() || feature.value("type", json()) != "Feature")
        throw FeatureError{"is not a feature"};
    auto geometry = feature.find("geometry");
    if (geometry == feature.end() || geometry->is_null())
        throw FeatureError{"has no geometry"};
    Geometry g = ReadGeometry(*geometry);

    // Everything that can throw a FeatureError is done by now. The index is taken before the push,
    // so it is that of the new entry, which stays even if every line or point below is skipped.
    const int tagIndex = static_cast<int>(data.tags.size());
    data.tags.push_back(ReadTags(feature));
    // Stays valid to the end of the function because data.tags does not grow again in it.
    const FeatureTags& tags = data.tags.back();
    const std::size_t lineCount = g.lines.size();
    for (std::size_t i = 0; i < lineCount; ++i) {
        if (!HasTwoDistinct(g.lines[i])) {
            std::string which = lineCount > 1 ? "line " + std::to_string(i + 1) + " of " + std::to_string(lineCount) : "its line";
            data.messages.push_back({index, which + " has fewer than two distinct positions; skipped"});
            continue;
        }
        data.ways.push_back({index, std::move(g.lines[i]), tagIndex});
    }
    for (const GeoPosition& p : g.points) {
        if (tags.name.empty()) {
            data.messages.push_back({index, "a point without a name; skipped"});
            // All points of a feature share its name, so one message covers them all.
            break;
        }
        data.places.push_back({index, p, tagIndex});
    }
}

// Follows a SAX pass over the text to name the feature in which reading
// failed: the index of the element of the root's "features" array that was
// open at the error.
class FeatureLocator {
public:
    int Feature() const { return m_failedFeature; }
    std::size_t Position() const { return m_position; }
    const std::string& Reason() const { return m_reason; }

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& k)
    {
        // Depth 1 is inside the root object, so a "features" key nested deeper does not count. The
        // flag holds until the root's next key.
        if (m_depth == 1)
            m_featuresKey = k == "features";
        return true;
    }
    // Called by the reader for numbers out of range as well as for bad syntax. Returning false
    // ends the pass.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e)
    {
        m_position = position;
        m_reason = e.what();
        // Drop the reader's own "[json.exception...] " prefix.
        const std::size_t end = m_reason.find("] ");
        if (m_reason.rfind("[json.exception", 0) == 0 && end != std::string::npos)
            m_reason.erase(0, end + 2);
        // At the array's own depth no element is open, so the failing value is the next one: after
        // elements 0 and 1, a bad number standing directly in the array is 2. Any deeper, the
        // element already counted is the one at fault.
        if (m_featuresDepth > 0 && m_depth >= m_featuresDepth)
            m_failedFeature = m_depth == m_featuresDepth ? m_index + 1 : m_index;
        return false;
    }

private:
    bool Value()
    {
        // Counts direct elements of the "features" array only. While that array is not open its
        // depth is negative and never equals m_depth.
        if (m_depth == m_featuresDepth)
            ++m_index;
        return true;
    }
    bool Open(bool array)
    {
        // The object or array is itself a value of what encloses it, so it is counted before the
        // depth goes up. For a feature object, m_index is thus set before its contents are read.
        Value();
        ++m_depth;
        // Requires -1, not just a negative value, so that a second "features" array is not
        // followed once the first has closed.
        if (array && m_depth == 2 && m_featuresKey && m_featuresDepth == -1)
            m_featuresDepth = m_depth;
        return true;
    }
    bool Close()
    {
        // Compared before the depth goes down, when m_depth is still that of the array being
        // closed.
        if (m_depth == m_featuresDepth)
            m_featuresDepth = -2;   // closed: later errors name no feature
        --m_depth;
        return true;
    }

    int m_depth = 0;
    bool m_featuresKey = false;
    // Depth inside the "features" array while it is open, -1 before it is met, -2 after it has
    // closed.
    int m_featuresDepth = -1;
    int m_index = -1;
    int m_failedFeature = -1;
    std::size_t m_position = 0;
    std::string m_reason;
};

// Why a text that is JSON in form could still not be read (a number beyond
// the range of a double, such as 1e400), naming the feature that holds it.
std::string UnreadableReason(const std::string& text)
{
    FeatureLocator locator;
    // The result is not needed: the caller has already seen this text fail, and the locator keeps
    // what it learned.
    json::sax_parse(text, &locator);
    std::string reason = locator.Reason() + " at byte " + std::to_string(locator.Position());
    if (locator.Feature() >= 0)
        reason = "feature " + std::to_string(locator.Feature()) + ": " + reason;
    return reason;
}

} // namespace

WORD DirectionBitsFromTags(const FeatureTags& tags)
{
    const std::string oneway = Lower(tags.oneway);
    if (oneway == "yes" || oneway == "1" || oneway == "true")
        return 1;
    if (oneway == "-1" || oneway == "reverse")
        return 2;
    // Ends here so that an explicit "no" also makes a roundabout two-way; any other unknown value
    // falls through to the junction tag.
    if (oneway == "no" || oneway == "0" || oneway == "false")
        return 3;
    const std::string junction = Lower(tags.junction);
    if (junction == "roundabout" || junction == "circular")
        return 1;
    return 3;
}

bool ReadGeoJson(const std::string& text, SourceData& data, std::string& error)
{
    // Clears what the caller had, so a refused text leaves data empty.
    data = SourceData();
    json root;
    try {
        // The parse_error handler must come first, as that type derives from json::exception; the
        // second handler gets the remaining failures, such as a number out of range.
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = std::string("not a JSON document: ") + e.what();
        return false;
    } catch (const json::exception&) {
        error = UnreadableReason(text) + "; the file cannot be read";
        return false;
    }
    if (!root.is_object() || root.value("type", json()) != "FeatureCollection") {
        error = "not a GeoJSON feature collection (its \"type\" is not \"FeatureCollection\")";
        return false;
    }
    auto features = root.find("features");
    if (features == root.end() || !features->is_array()) {
        error = "not a GeoJSON feature collection (it has no \"features\" array)";
        return false;
    }
    for (const char* key : {"copyright", "license"}) {
        auto it = root.find(key);
        if (it != root.end() && it->is_string() && data.copyright.empty())
            data.copyright = it->get<std::string>();
    }

    int index = 0;
    for (const json& feature : *features) {
        try {
            ReadFeature(feature, index, data);
        } catch (const FeatureError& e) {
            data.messages.push_back({index, e.text + "; skipped"});
        }
        // Skipped features are counted too, so the index stays the position in the array.
        ++index;
    }
    return true;
}

void AppendSecondFile(SourceData& data, SourceData second)
{
    // Taken before the tags are joined: with 5 tags in data, index 2 of the second file becomes 7.
    const int tagOffset = static_cast<int>(data.tags.size());
    for (SourceWay& way : second.ways) {
        way.file = 1;
        way.tags += tagOffset;
        data.ways.push_back(std::move(way));
    }
    for (SourcePlace& place : second.places) {
        place.file = 1;
        place.tags += tagOffset;
        data.places.push_back(place);
    }
    for (SourceMessage& message : second.messages) {
        message.file = 1;
        data.messages.push_back(std::move(message));
    }
    data.tags.insert(data.tags.end(), second.tags.begin(), second.tags.end());
    if (data.copyright.empty())
        data.copyright = second.copyright;
}

bool ReadGeoJsonFile(const std::string& path, SourceData& data, std::string& error)
{
    // Opened at the end so that tellg gives the size, and in binary so that size and byte
    // positions match the file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // Read whole into a string of the file's size, so that a lack of memory
    // is an error (std::bad_alloc) and never a text cut short.
    const std::streamoff size = in.tellg();
    std::string text;
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(text.data(), size);
    }
    // A size below 0 means tellg failed, and a short read shows in gcount. An empty file passes
    // with both at 0 and is then refused by ReadGeoJson as not being JSON.
    if (size < 0 || in.bad() || in.gcount() != size) {
        error = "cannot read " + path;
        return false;
    }
    return ReadGeoJson(text, data, error);
}
