#pragma once

// File helpers of the route data file and its builders: positions beyond
// what CFile::Seek's 32-bit offset reaches (route data files and their work
// files run up to 4 GiB), reads that must get every byte they ask for, and
// the names of the files that go with a route data file.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

class CFile;

// Moves to a position counted from the start of the file, up to 4 GiB and
// beyond. Throws CFileException as Seek does.
void SeekFromStart(CFile& file, unsigned long long position);
// Reads exactly count bytes; throws CFileException (endOfFile) when the file
// ends first.
void ReadExact(CFile& file, void* buffer, UINT count);
// The path with its file name's extension replaced by the given one (".~st"):
// the path cut at its last '.' when that '.' is part of the file name, the
// whole path followed by the extension otherwise, so that the companion file
// always lies beside the file itself.
CString CompanionFilePath(const char* path, const char* extension);
