#pragma once

// The favourites file (".fvr") of a map: its favourite objects in the
// order of the "Favorites" folder, in the framework's archive layout
// (little-endian):
//
//   OFFSET SIZE DESCRIPTION
//   0      4    count of records (u32)
//   4      ...  count records, each:
//                 4    layer index (u32)
//                 4    graphic id (u32)
//                 ...  name (string)
//                 ...  district (string)
//
// A string is its length, then its bytes (8-bit text, no terminator): the
// length is one byte when below 255, else FF and a u16 when below 0xFFFE,
// else FF FF FF and a u32 (platform/base/CArchive.h). A record takes at
// least 10 bytes, so a count that the file's size cannot hold is refused
// before anything is read.

#include "app/outbar/CFavoriteRecord.h"

#include "platform/base/CArray.h"
#include "platform/base/CString.h"

enum class FavoritesFileRead {
    read,       // the records were read
    cannotOpen, // no such file, or it cannot be opened for reading
    damaged,    // the file does not hold together; nothing was taken from it
};

// Reads every record of the file, or none: `records` is changed only when
// the whole file was read. For a damaged file `reason` says what is wrong.
FavoritesFileRead ReadFavoritesFile(const CString& path, CArray<CFavoriteRecord>& records, CString* reason = nullptr);

// Writes the records through a replacing write; FALSE, with any file that
// was there left whole, when it cannot be written (`reason` then names the
// file and the cause).
BOOL WriteFavoritesFile(const CString& path, const CArray<CFavoriteRecord>& records, CString* reason = nullptr);
