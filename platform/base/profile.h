#pragma once

// Private-profile (INI) files with the Windows rules: the program settings
// file "Tovrin.ini" and each map's ".ini" and ".cfg" files.
//
// Reading: sections ("[name]") and keys ("key=value") are matched without
// regard to ASCII letter case; blanks around names and values are dropped,
// and a value in matching single or double quotes loses them; lines starting
// with ';' and lines that are neither are ignored; a section that occurs twice
// is searched in both places, the first key found wins. Files may end their
// lines in CRLF or LF.
// Writing: the changed line is rewritten as "key=value", a new key goes after
// the last line of its section, a new section at the end of the file; every
// other line is kept byte for byte, and new lines take the file's own line
// ending (CRLF for a new file). The file is replaced through SafeFileWriter,
// so a failed write leaves it as it was. A value is cut at its first line
// break, as one line cannot hold more.
//
// A bare file name (no folder) is looked up in the user's configuration
// folder first, then beside the program, the way Windows looks in its own
// folder; writing such a file goes to where it was found, or else to the
// configuration folder. Other names go through ResolvePath.
//
// Left out: the profile cache, win.ini (the functions without "Private"),
// the section functions (GetPrivateProfileSection and friends), UTF-16 files.

#include "platform/base/wintypes.h"

#include <string>

// Copies the value of a key, or `lpDefault` with its trailing blanks dropped
// when the file, section or key is missing, into the buffer, cut to
// nSize - 1 characters; returns the characters copied.
// With lpAppName nullptr: the section names; with lpKeyName nullptr: the key
// names of the section; each name ends in a NUL and the list in another. A
// list that does not fit is cut and ends in two NULs; the result is then
// nSize - 2.
DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCSTR lpFileName);

// The value as a decimal number (an optional sign, then digits up to the
// first other character; 0 when none); nDefault when the key is missing or
// its value is empty. A negative value comes back as its 32-bit pattern.
UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);

// Sets a key, creating the file, section and key as needed. lpString nullptr
// deletes the key; lpKeyName nullptr deletes the whole section. FALSE when
// the file cannot be written (it is then unchanged) or no section is named.
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

// The file of this machine that a settings file name stands for when it is
// read ("" when a bare name is found nowhere).
std::string FindProfileFile(LPCSTR lpFileName);
