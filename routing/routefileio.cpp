/*
 * Lets the route code work with CFile at positions past a signed 32-bit offset, treat a short read
 * as an error, and name companion files.
 */
#include "routing/routefileio.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"

#include <algorithm>
#include <cstring>

void SeekFromStart(CFile& file, unsigned long long position)
{
    constexpr unsigned long long Hop = 0x7FFFFFFF;
    const unsigned long long first = std::min(position, Hop);
    file.Seek(static_cast<LONG>(first), CFile::begin);
    // The remaining hops are relative to the current position: 5000000000 is reached by two hops
    // of 2147483647 and one of 705032706.
    for (unsigned long long left = position - first; left > 0;) {
        const unsigned long long hop = std::min(left, Hop);
        file.Seek(static_cast<LONG>(hop), CFile::current);
        left -= hop;
    }
}

void ReadExact(CFile& file, void* buffer, UINT count)
{
    if (file.Read(buffer, count) != count)
        AfxThrowFileException(CFileException::endOfFile, 0, file.GetFilePath());
}

CString CompanionFilePath(const char* path, const char* extension)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    // Searching from the file name on keeps a dot in a folder name out of it: "maps.v2/route" with
    // ".~st" becomes "maps.v2/route.~st".
    const char* dot = std::strrchr(name, '.');
    CString result(path, dot ? static_cast<int>(dot - path) : static_cast<int>(std::strlen(path)));
    result += extension;
    return result;
}
