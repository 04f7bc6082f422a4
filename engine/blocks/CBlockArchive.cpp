/*
 * Passes blocks of any length through the framework archive in pieces no longer than Piece, and
 * ends a read early when the archive runs out.
 */
#include "engine/blocks/CBlockArchive.h"

#include <algorithm>

namespace {
constexpr UINT Piece = 32767;
}

CBlockArchive::CBlockArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_archive(file, mode, bufferSize, buffer)
{
}

CBlockArchive::~CBlockArchive() = default;

UINT CBlockArchive::ReadBlock(void* buffer, UINT n)
{
    BYTE* to = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < n) {
        const UINT piece = std::min(Piece, n - done);
        const UINT got = m_archive.Read(to + done, piece);
        done += got;
        // With 35000 bytes left and 40000 asked for, the pieces give 32767 and 2233, so 35000 is
        // returned.
        if (got < piece)
            break;
    }
    return done;
}

void CBlockArchive::WriteBlock(const void* buffer, UINT n)
{
    const BYTE* from = static_cast<const BYTE*>(buffer);
    for (UINT done = 0; done < n;) {
        const UINT piece = std::min(Piece, n - done);
        m_archive.Write(from + done, piece);
        done += piece;
    }
}
