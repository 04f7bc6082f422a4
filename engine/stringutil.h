#pragma once

// Small helpers on NUL-terminated strings, paths and files that the program
// shares: taking a path apart, cutting an extension, testing whether a file
// exists, writing a large buffer in pieces, measuring a text of several lines.
// Paths here are the stored Windows form, with the backslash as separator;
// drive letters and forward slashes are not looked at.
//
// Helpers that write into a caller's buffer take its size and never write past
// it: a result that does not fit is cut short and still NUL-terminated.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <cstddef>

class CDC;
class CFile;

// --- bounded text fields of records ------------------------------------------

// The text of a fixed-size field read from a file: up to its first NUL, or
// the whole field when it has none.
CString GetFieldText(const char* field, std::size_t fieldSize);
template <std::size_t N>
CString GetFieldText(const char (&field)[N])
{
    return GetFieldText(field, N);
}
// Stores a text in a fixed-size field, cut to fieldSize - 1 characters and
// padded with NULs.
void SetFieldText(char* field, std::size_t fieldSize, const char* text);
template <std::size_t N>
void SetFieldText(char (&field)[N], const char* text)
{
    SetFieldText(field, N, text);
}

// --- paths -------------------------------------------------------------------

// The characters after the last backslash (the whole path when it has none).
// Returns the destination.
char* GetFileNameFromPath(char* destination, std::size_t destinationSize, const char* path);
template <std::size_t N>
char* GetFileNameFromPath(char (&destination)[N], const char* path)
{
    return GetFileNameFromPath(destination, N, path);
}
// The characters before the last backslash, without it; empty for a path
// without a backslash. Returns the destination.
char* GetDirectoryFromPath(char* destination, std::size_t destinationSize, const char* path);
template <std::size_t N>
char* GetDirectoryFromPath(char (&destination)[N], const char* path)
{
    return GetDirectoryFromPath(destination, N, path);
}
// Cuts the text at its last '.', wherever it stands (also inside a folder
// name); a text without '.' stays as it is.
void RemoveFileExtension(char* path);

// --- files -------------------------------------------------------------------

// TRUE when the platform's OpenFile with OF_EXIST finds the file.
BOOL FileExists(const char* path);

// Writes the buffer through CFile::Write in pieces of at most 32768 bytes, in
// order: 0 when everything was written (also for a count of 0); -6 when the
// file raises CFileException, the pieces already written staying written.
// Other exceptions pass to the caller.
int WriteInChunks(CFile& file, const void* buffer, DWORD count);
// The same pieces, a failure thrown on with its own cause.
void WriteChunks(CFile& file, const void* buffer, DWORD count);

// --- text ------------------------------------------------------------------------

// Measures a text line by line in the context's current font: size.cx the
// widest line, size.cy the summed line heights. A line runs to its line feed
// inclusive (carriage returns are part of it) or to the last character; a
// text ending in a line feed has no empty last line. Returns the number of
// lines, at least 1 (an empty text measures 0 x 0).
int GetMultiLineTextExtent(CDC* dc, const char* text, SIZE* size);

// --- further helpers ---------------------------------------------------------

// Cuts the text at its last backslash; nothing when it has none.
void TruncateAtLastBackslash(char* path);
// Cuts trailing spaces, tabs and line feeds; returns the first character that
// is not a space or tab, or nullptr when nothing remains.
char* TrimWhitespace(char* text);
// The text trimmed, with every space, '(', ')', ':', ';', ',' and '?' made '_'.
CString MakeIdentifierText(CString text);
// Inserts "_Justify" in front of the last '.' (in front of the whole text
// when it has none). FALSE, and the path unchanged, when the buffer lacks room.
BOOL InsertJustifySuffix(char* path, std::size_t pathSize);
// Shortens a path in place for display to at most maxLength characters:
// root + "\..." + the last folders and the file name, or the file name alone
// (or nothing, without keepName, when not even the file name fits).
void AbbreviatePath(char* path, int maxLength, BOOL keepName);
