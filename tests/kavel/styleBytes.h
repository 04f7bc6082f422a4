#pragma once

// Style-library files for tests, written byte by byte at the offsets of the
// file format (independently of the records in kavel.h, so a wrong layout
// there shows).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace stylebytes {

// One pattern element: kind, attribute, then its points as (x, y) pairs; for
// circles and discs the radius follows as one more x.
struct Element {
    std::uint8_t kind;
    std::vector<std::pair<int, int>> points;
    int radius = 0;
    std::uint8_t attribute = 0;
    int countOverride = -1; // a point count beyond the format, for bad files
};

// The 256-byte header: version at 0, count (u32, little-endian) at 1, the
// reserved bytes filled with `fill` so that tests can see them kept.
inline std::string Header(std::uint8_t version, std::uint32_t count, char fill = 0)
{
    std::string bytes(256, fill);
    bytes[0] = static_cast<char>(version);
    for (int i = 0; i < 4; ++i)
        bytes[1 + i] = static_cast<char>((count >> (8 * i)) & 0xff);
    return bytes;
}

// One 256-byte record: element count (i16) at 8, period (u16) at 12, elements
// of 16 bytes from 14, ends-only flag at 238.
// A count override stands for a file whose count does not match its elements.
inline std::string Record(int period, std::initializer_list<Element> elements, bool endsOnly = false,
                          std::optional<int> elementCountOverride = std::nullopt)
{
    std::string bytes(256, 0);
    int count = elementCountOverride.value_or(static_cast<int>(elements.size()));
    bytes[8] = static_cast<char>(count & 0xff);
    bytes[9] = static_cast<char>((count >> 8) & 0xff);
    bytes[12] = static_cast<char>(period & 0xff);
    bytes[13] = static_cast<char>((period >> 8) & 0xff);
    int at = 14;
    for (const Element& e : elements) {
        int n = static_cast<int>(e.points.size());
        bytes[at + 0] = static_cast<char>(e.kind);
        bytes[at + 1] = static_cast<char>(e.attribute);
        bytes[at + 3] = static_cast<char>(e.countOverride >= 0 ? e.countOverride : n);
        for (int j = 0; j < n; ++j) {
            bytes[at + 4 + j] = static_cast<char>(e.points[j].first);
            bytes[at + 10 + j] = static_cast<char>(e.points[j].second);
        }
        if (e.kind == 5 || e.kind == 6)
            bytes[at + 4 + n] = static_cast<char>(e.radius);
        at += 16;
    }
    bytes[238] = endsOnly ? 1 : 0;
    return bytes;
}

// A dash along the line from x = from to x = to.
inline Element Dash(int from, int to, int y = 0)
{
    return Element{1, {{from, y}, {to, y}}};
}

inline Element Dot(int x, int y = 0)
{
    return Element{4, {{x, y}}};
}

} // namespace stylebytes
