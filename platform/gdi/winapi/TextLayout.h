#pragma once

// How DrawText lays a text out in a rectangle: lines split at CR LF, LF or
// CR (or one line with DT_SINGLELINE), words wrapped to the width with
// DT_WORDBREAK, tabs expanded with DT_EXPANDTABS, "&x" turned into an
// underlined x and "&&" into "&" unless DT_NOPREFIX, and lines too wide cut
// with "..." for the ellipsis formats. Widths come from the caller's measure
// of a run of bytes, so the layout works in device pixels of any font.

#include "platform/base/wintypes.h"

#include <functional>
#include <string>
#include <vector>

class TextLayout {
public:
    struct Run {
        int x;              // offset from the line's start
        std::string text;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
        int underlineX = -1;    // the prefixed character, when there is one
        int underlineWidth = 0;
    };
    using Measure = std::function<int(const char* bytes, int length)>;

    // `tabWidth` is the distance between tab stops.
    static std::vector<Line> Layout(const char* text, int length, UINT format, int width, int tabWidth,
                                    const Measure& measure);
};
