#pragma once

// The one in-memory copy of the style library that the drawing code reads:
// the current header and its records. The QL*StyleLib exports of kavel.h
// change it.

#include "kavel/kavel.h"

namespace kavel {

// The style count of the library currently loaded.
int StyleCount();

// Record i (0-based) of the library; nullptr when i is not below the count.
const STYLE_RECORD* StyleRecord(int i);

// True when a pen style names a style of the library currently loaded:
// -(style count) <= style <= -1.
bool IsLibraryStyle(int style);

} // namespace kavel
