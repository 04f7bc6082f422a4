#include "kavel/stylelib.h"

#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/globalmem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The library as the process holds it. At load of the library the header
// says version 3 with no styles.
struct StyleLibrary {
    STYLE_LIB_HEADER header;
    STYLE_RECORD* records;
};
StyleLibrary g_library = {{STYLE_LIB_VERSION, 0, {}}, nullptr};

// The records live in fixed blocks of the platform's global memory, so that an
// array handed to a caller by QLGetStyleLib can come back to be released here,
// and so that tests can make an allocation fail.
STYLE_RECORD* AllocRecords(std::uint64_t count)
{
    if (count == 0)
        return nullptr;
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(STYLE_RECORD))
        return nullptr;
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, static_cast<std::size_t>(count) * sizeof(STYLE_RECORD));
    return mem ? static_cast<STYLE_RECORD*>(GlobalLock(mem)) : nullptr;
}

// Releases an array from AllocRecords; a pointer that is not one is left alone.
void FreeRecords(STYLE_RECORD* records)
{
    if (!records)
        return;
    if (HGLOBAL mem = GlobalHandle(records))
        GlobalFree(mem);
}

void ReleaseLibrary()
{
    FreeRecords(g_library.records);
    g_library.records = nullptr;
    g_library.header.dwStyleCount = 0;
}

// Reads the records that follow the header; the count read, which is short
// of `count` only when the file ends early. Throws CFileException.
std::uint64_t ReadRecords(CFile& file, STYLE_RECORD* records, std::uint64_t count)
{
    for (std::uint64_t read = 0; read < count; ++read)
        if (file.Read(&records[read], sizeof(STYLE_RECORD)) < sizeof(STYLE_RECORD))
            return read;
    return count;
}

} // namespace

namespace kavel {

int StyleCount()
{
    return static_cast<int>(g_library.header.dwStyleCount);
}

const STYLE_RECORD* StyleRecord(int i)
{
    if (i < 0 || i >= StyleCount() || !g_library.records)
        return nullptr;
    return &g_library.records[i];
}

bool IsLibraryStyle(int style)
{
    return style <= -1 && style >= -StyleCount();
}

} // namespace kavel

// Loads the library from a style-library file. The header's count is trusted
// only as far as the file holds whole records: a file that announces more
// loads the records it has, and the count says how many that is.
int QLLoadStyleLib(const char* path)
{
    if (!path)
        return -6;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary))
        return -6;
    STYLE_RECORD* records = nullptr;
    try {
        STYLE_LIB_HEADER header;
        UINT got = file.Read(&header, sizeof header);
        if (got >= 1 && header.bVersion != STYLE_LIB_VERSION)
            return -1;
        if (got < sizeof header)
            return -6;
        std::uint64_t length = file.GetLength();
        std::uint64_t held = length > sizeof header ? (length - sizeof header) / sizeof(STYLE_RECORD) : 0;
        std::uint64_t count = std::min<std::uint64_t>(header.dwStyleCount, held);

        ReleaseLibrary();
        records = AllocRecords(count);
        if (count > 0 && !records)
            return -2;
        header.dwStyleCount = 0;
        g_library.header = header;
        std::uint64_t read = ReadRecords(file, records, count);
        if (read == 0) {
            FreeRecords(records);
            records = nullptr;
        }
        g_library.records = records;
        g_library.header.dwStyleCount = static_cast<DWORD>(read);
    } catch (CFileException&) {
        // Before the header was taken the library is as it was; after, it is empty.
        FreeRecords(records);
        return -6;
    }
    return 0;
}

// Saves over an existing file without shortening it: bytes beyond the new
// records stay (readers ignore them). A failed save leaves the old file whole.
int QLSaveStyleLib(const char* path)
{
    if (!path)
        return -6;
    const bool current = g_library.header.bVersion == STYLE_LIB_VERSION;
    SafeFileWriter file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::shareExclusive |
                             CFile::typeBinary))
        return -6;
    try {
        file.Write(&g_library.header, sizeof g_library.header);
        if (current)
            for (DWORD i = 0; i < g_library.header.dwStyleCount; ++i)
                file.Write(&g_library.records[i], sizeof(STYLE_RECORD));
        file.Close();
    } catch (CFileException&) {
        file.Abort();
        return -6;
    }
    return current ? 0 : -1;
}

int QLGetNumUseStyles()
{
    return kavel::StyleCount();
}

int QLSetStyleLib(const STYLE_RECORD* records, int count)
{
    std::uint64_t n = records && count > 0 ? static_cast<std::uint64_t>(count) : 0;
    STYLE_RECORD* copy = AllocRecords(n);
    if (!copy)
        n = 0;
    if (n > 0)
        std::memcpy(copy, records, static_cast<std::size_t>(n) * sizeof(STYLE_RECORD));
    ReleaseLibrary();
    g_library.records = copy;
    g_library.header.dwStyleCount = static_cast<DWORD>(n);
    return 1;
}

int QLGetStyleLib(STYLE_RECORD** records, int* count)
{
    if (!records || !count)
        return 1;
    FreeRecords(*records);
    *records = nullptr;
    int n = kavel::StyleCount();
    STYLE_RECORD* copy = AllocRecords(static_cast<std::uint64_t>(n));
    if (!copy)
        n = 0;
    if (n > 0)
        std::memcpy(copy, g_library.records, static_cast<std::size_t>(n) * sizeof(STYLE_RECORD));
    *records = copy;
    *count = n;
    return 1;
}

int QLFreeStyleLib()
{
    ReleaseLibrary();
    return 1;
}
