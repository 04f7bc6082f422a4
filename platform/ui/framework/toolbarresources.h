#pragma once

// Toolbar resources: the program declares, for a toolbar resource id, the
// size of its button images and the command of each button in order (0
// for a separator); the images are the bitmap resource of the same id, the
// images of the buttons other than separators side by side, with light grey
// (0xC0C0C0) where they are transparent.

#include "platform/base/wintypes.h"

#include <vector>

// ID_SEPARATOR in a toolbar or status bar resource.
inline constexpr UINT ID_SEPARATOR = 0;

struct ToolBarResource {
    int width = 16;
    int height = 15;
    std::vector<UINT> items;

    // The commands of the buttons that have images, in image order.
    std::vector<UINT> Commands() const;
};

// Declares toolbar resource `id`; a later declaration replaces the earlier.
void RegisterToolBarResource(UINT id, ToolBarResource resource);
// The resource; nullptr when the program has none.
const ToolBarResource* FindToolBarResource(UINT id);
