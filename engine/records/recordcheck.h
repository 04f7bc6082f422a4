#pragma once

// The check that a layer's record tables, as read from a file, hold
// together: each vertex list's and text's data inside its block, a text's
// NUL, and every position, box, vertex and text scale finite. Opening also
// keeps only the given bits of each record's type word in the same pass, so
// that it walks each table once.
//
// The values are tested in one of two forms with the same result: with the
// processor's SSE2 vector instructions where it has them, and in plain C++
// elsewhere. Both are built everywhere, so that the tests hold the plain one
// to the same files as the one in use.

#include "platform/base/wintypes.h"

enum class RecordCheckForm { Plain, Vector };

// The form the checks use: Vector where the processor has SSE2. Tests set
// the other.
void SetRecordCheckForm(RecordCheckForm form);

// The point table: every position finite.
bool PointTableHoldsTogether(BYTE* records, DWORD count, WORD keptTypeBits);
// A table with a data block of `dataSize` bytes: every box finite, and each
// vertex list or text inside the block with finite values.
bool RecordTableHoldsTogether(BYTE* records, DWORD count, const BYTE* data, DWORD dataSize, WORD keptTypeBits);
