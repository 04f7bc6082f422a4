#pragma once

// The string table of the program's resources. Each module (the program, the
// print engine) registers its strings when it is loaded; CString::LoadString
// and the framework's message boxes look them up by id.

#include "platform/base/wintypes.h"

#include <initializer_list>
#include <utility>

struct StringResource {
    UINT id;
    const char* text;
};

// Adds strings to the table; a later registration of an id replaces the earlier.
void RegisterStringResources(std::initializer_list<StringResource> strings);
// The text of an id; nullptr when no module registered it.
const char* FindStringResource(UINT id);
