#pragma once

// The size of a text in a font, for the geometry of text objects: measured
// on a device context, or on one made for the display when none is given.

#include "platform/base/wintypes.h"

class CDC;

// Texts are drawn only below this height in pixels; no font is made or
// measured above it.
inline constexpr int MAX_TEXT_HEIGHT = 10240;

// Width (the widest line) and height (the sum of the line heights) in pixels
// of a text of one or more lines in the font. A font that cannot be made
// leaves the context's current font in use; without any context the size is
// 0 x 0.
SIZE MeasureTextInFont(CDC* dc, const LOGFONT& font, const char* text);
