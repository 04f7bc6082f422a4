#pragma once

// The media record that the program can keep in a byte-array field of an
// attribute table: which kind of media file a row has and where it is. The
// program offers the functions but calls none of them; rows name their
// picture and media files in two text fields instead.
//
//   OFFSET SIZE DESCRIPTION
//   0      32   magic "VEMORA MEDIA", NUL-terminated, zero-padded
//   32     4    kind (u32)
//   36     260  file path, NUL-terminated (at most 259 characters)

#include "platform/base/CByteArray.h"
#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <cstddef>

class CDaoRecordset;

inline constexpr char MEDIA_BLOB_MAGIC[] = "VEMORA MEDIA";

#pragma pack(push, 1)
struct MEDIA_BLOB {
    char szMagic[32];
    DWORD dwKind;
    char szPath[260];
};
#pragma pack(pop)
static_assert(sizeof(MEDIA_BLOB) == 296);
static_assert(offsetof(MEDIA_BLOB, dwKind) == 32);
static_assert(offsetof(MEDIA_BLOB, szPath) == 36);

// The record's 296 bytes into the array: 0, or -1 when memory runs out.
int MediaBlobToBytes(const MEDIA_BLOB* blob, CByteArray* bytes);

// Stores a record of the kind and path (cut to 259 characters) as the
// byte-array value of the named field of the recordset's new record: 0, or
// -1 when memory or the database fails.
int WriteMediaBlob(DWORD kind, const CString& path, CDaoRecordset* recordset, LPCTSTR fieldName);

// Reads the record in the named field of the recordset's current record:
// 0 with the kind and path when the field holds a byte array of at least 296
// bytes that starts with the magic (a path without its terminating NUL ends
// with its field); -1 otherwise or when memory or the database fails (kind
// and path are then unchanged).
int ReadMediaBlob(DWORD* kind, CString* path, CDaoRecordset* recordset, LPCTSTR fieldName);
