#pragma once

// The program's four folders, read once at start-up from section
// "directory" of the program settings file "Tovrin.ini" (a bare name, found
// in the user's configuration folder or beside the program): "SymbolDir"
// and "PatternDir" fill the drawing code's buffers (engine/folders.h),
// "SystemLibDir" names where the line-style library file lies and "MapDir"
// where the built-in maps lie. Each holds a folder path that ends in a
// separator, at most 126 characters and a NUL.
//
// A key that is missing takes its folder of the installation: the
// program's own folder followed by "symbols/", "patterns/", "SystemLib/" or
// "Maps/".

#include "engine/folders.h"

#include "platform/base/CString.h"

inline constexpr const char* PROGRAM_SETTINGS_FILE = "Tovrin.ini";
inline constexpr const char* FOLDER_SECTION = "directory";

extern char g_szSystemLibDir[FOLDER_BUFFER_SIZE];
extern char g_szMapDir[FOLDER_BUFFER_SIZE];

// The installation's folder of that name, ending in '/'.
CString DefaultProgramFolder(const char* subfolder);
// Fills the four folder buffers from the settings file.
void ReadFolderSettings();
