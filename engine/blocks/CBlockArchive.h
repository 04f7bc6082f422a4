#pragma once

// A framework archive that moves large blocks of bytes in pieces of 32767
// bytes, for the layer state archive of the object store.

#include "platform/base/CArchive.h"
#include "platform/base/wintypes.h"

class CFile;

class CBlockArchive {
public:
    // The archive's usual arguments: file, mode (CArchive::store or load),
    // buffer size and buffer.
    CBlockArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    virtual ~CBlockArchive();
    CBlockArchive(const CBlockArchive&) = delete;
    CBlockArchive& operator=(const CBlockArchive&) = delete;

    // Reads up to n bytes; the number read (fewer at the end of the file).
    UINT ReadBlock(void* buffer, UINT n);
    // Writes n bytes; the archive's exceptions pass on.
    void WriteBlock(const void* buffer, UINT n);

    BOOL IsStoring() const { return m_archive.IsStoring(); }
    BOOL IsLoading() const { return m_archive.IsLoading(); }
    // Writes what is buffered (storing) and ends the archive.
    void Close() { m_archive.Close(); }

    CArchive m_archive;
};
