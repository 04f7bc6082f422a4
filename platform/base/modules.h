#pragma once

// Libraries loaded while the program runs, their string resources, and the
// user's language.
//
// LoadLibrary opens a shared object with the dynamic loader's own search (a
// bare name is looked for along the library path and the runpath, as
// Windows looks along its search path); FreeLibrary closes it. A library
// carries string resources as a table of StringResource entries that it
// exports with C linkage under the name "TovrinStringTable", ended by an
// entry whose text is nullptr. LoadString reads a string of such a library,
// or of the program's own string table (resources.h) for any handle that is
// not a loaded library (the program's instance handle among them).
//
// The user's language is the language of the locale settings (LC_ALL, then
// LC_MESSAGES, then LANG: "hr_HR.UTF-8", "sr_RS@latin"), as a Windows
// language id: the primary language in the low ten bits, the
// sub-language above them (1, the language's default, except Serbian in
// Latin script, 2). The C and POSIX locales and languages the table below
// does not know read as English of the United States (0x0409).
//
// Kept: LoadLibrary, FreeLibrary, LoadString, GetUserDefaultLangID,
// PRIMARYLANGID, SUBLANGID, MAKELANGID.
// Left out: GetProcAddress for the program's own code, resource types other
// than strings, the thread and system language ids.

#include "platform/base/wintypes.h"

using LANGID = WORD;

// The export a library holds its strings in.
inline constexpr const char* STRING_TABLE_EXPORT = "TovrinStringTable";

// The library, or NULL when it cannot be opened.
HMODULE LoadLibrary(LPCSTR lpLibFileName);
// FALSE for a handle that is not a loaded library.
BOOL FreeLibrary(HMODULE hLibModule);
// Copies the string `uID` of the module into the buffer, cut to
// cchBufferMax - 1 characters and NUL-terminated; the characters copied, 0
// when the module has no such string (the buffer then holds an empty text).
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

LANGID GetUserDefaultLangID();
// The language id of a locale name ("hr_HR.UTF-8"); 0x0409 for a name the
// table does not know.
LANGID LangIdOfLocaleName(const char* localeName);

constexpr WORD PRIMARYLANGID(LANGID lgid) { return static_cast<WORD>(lgid & 0x3FF); }
constexpr WORD SUBLANGID(LANGID lgid) { return static_cast<WORD>(lgid >> 10); }
constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return static_cast<LANGID>((sub << 10) | primary); }
