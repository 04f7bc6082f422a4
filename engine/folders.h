#pragma once

// The folders that drawing reads symbol and pattern bitmaps from. The
// program fills them once at start-up from section "directory" of its
// settings file ("SymbolDir", "PatternDir"); each holds a folder path that
// ends in a backslash, at most 126 characters and a NUL. Empty until then.
//
// A bitmap's path is the folder followed by the bitmap's name and ".BMP".
// The names come from layer files, so a name is taken only when it names a
// file inside the folder: BitmapPathInFolder refuses names with a path
// separator or a drive colon.

#include "platform/base/CString.h"

#include <cstddef>

inline constexpr std::size_t FOLDER_BUFFER_SIZE = 127;

extern char g_szSymbolDir[FOLDER_BUFFER_SIZE];
extern char g_szPatternDir[FOLDER_BUFFER_SIZE];

// "%s%s.BMP" of the folder and the name, the name read up to its NUL or to
// nameSize bytes, whichever comes first. FALSE, and path left empty, when
// the name could leave the folder (it holds '\\', '/' or ':').
BOOL BitmapPathInFolder(const char* folder, const char* name, std::size_t nameSize, CString* path);
