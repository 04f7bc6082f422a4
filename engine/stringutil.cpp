/*
 * Works on NUL-terminated text held in plain char arrays: splitting and shortening paths, filling
 * fixed-size fields, trimming and renaming, and also writing a buffer to a file in pieces and
 * measuring text. The two path splitters find the last backslash and leave the bounds to
 * CopyBounded, while WriteInChunks wraps WriteChunks and turns its file exception into a code. No
 * state is kept between calls. The functions that edit in place rely on the caller's array being
 * terminated.
 */
#include "engine/stringutil.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/fileapi.h"
#include "platform/gdi/framework/CDC.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Copies n characters and a NUL, cut to what the destination holds.
char* CopyBounded(char* destination, std::size_t destinationSize, const char* source, std::size_t n)
{
    // A size of 0 leaves no room even for the NUL, and destinationSize - 1 below would wrap to a
    // huge count.
    if (destinationSize == 0)
        return destination;
    n = std::min(n, destinationSize - 1);
    // memmove allows the source to lie inside the destination, so a path can be replaced by its
    // own file name.
    std::memmove(destination, source, n);
    destination[n] = '\0';
    return destination;
}

} // namespace

CString GetFieldText(const char* field, std::size_t fieldSize)
{
    // A full field has no NUL, so the search is bounded by fieldSize where strlen would run on
    // past the array.
    const void* nul = std::memchr(field, '\0', fieldSize);
    const std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : fieldSize;
    return CString(std::string(field, n));
}

void SetFieldText(char* field, std::size_t fieldSize, const char* text)
{
    if (fieldSize == 0)
        return;
    // Clearing first supplies both the terminator and the padding; a null text leaves the field
    // empty.
    std::memset(field, 0, fieldSize);
    if (text)
        std::memcpy(field, text, std::min(std::strlen(text), fieldSize - 1));
}

char* GetFileNameFromPath(char* destination, std::size_t destinationSize, const char* path)
{
    if (!path)
        path = "";
    const char* slash = std::strrchr(path, '\\');
    const char* name = slash ? slash + 1 : path;
    return CopyBounded(destination, destinationSize, name, std::strlen(name));
}

char* GetDirectoryFromPath(char* destination, std::size_t destinationSize, const char* path)
{
    if (!path)
        path = "";
    const char* slash = std::strrchr(path, '\\');
    // In "C:\maps\a.lay" the last backslash is at index 7, so 7 characters are copied: "C:\maps".
    return CopyBounded(destination, destinationSize, path, slash ? static_cast<std::size_t>(slash - path) : 0);
}

void RemoveFileExtension(char* path)
{
    if (char* dot = std::strrchr(path, '.'))
        *dot = '\0';
}

BOOL FileExists(const char* path)
{
    OFSTRUCT info{};
    return ::OpenFile(path, &info, OF_EXIST) != HFILE_ERROR;
}

void WriteChunks(CFile& file, const void* buffer, DWORD count)
{
    constexpr DWORD Piece = 32768;
    const BYTE* next = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        // A count of 70000 goes out as 32768, 32768 and 4464 bytes.
        const DWORD piece = std::min(Piece, count);
        file.Write(next, piece);
        next += piece;
        count -= piece;
    }
}

int WriteInChunks(CFile& file, const void* buffer, DWORD count)
{
    try {
        WriteChunks(file, buffer, count);
    } catch (CFileException&) {
        return -6;
    }
    return 0;
}

int GetMultiLineTextExtent(CDC* dc, const char* text, SIZE* size)
{
    *size = SIZE{0, 0};
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    int lines = 0;
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] != '\n' && i != length - 1)
            continue;
        // "ab\ncd" is measured as 3 characters from index 0 and 2 from index 3, giving 2 lines.
        const CSize line = dc->GetTextExtent(text + start, i - start + 1);
        size->cy += line.cy;
        if (size->cx < line.cx) // by value: SIZE is packed
            size->cx = line.cx;
        ++lines;
        start = i + 1;
    }
    return std::max(lines, 1);
}

void TruncateAtLastBackslash(char* path)
{
    if (char* slash = std::strrchr(path, '\\'))
        *slash = '\0';
}

char* TrimWhitespace(char* text)
{
    std::size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t' || text[n - 1] == '\n'))
        --n;
    text[n] = '\0';
    char* first = text;
    while (*first == ' ' || *first == '\t')
        ++first;
    return *first ? first : nullptr;
}

CString MakeIdentifierText(CString text)
{
    // Trimming comes first so that outer spaces do not turn into underscores: " Point (1) "
    // becomes "Point__1_".
    text.Trim();
    for (char c : {' ', '(', ')', ':', ';', ',', '?'})
        text.Replace(c, '_');
    return text;
}

BOOL InsertJustifySuffix(char* path, std::size_t pathSize)
{
    static const char suffix[] = "_Justify";
    const std::size_t suffixLength = sizeof suffix - 1;
    const std::size_t length = std::strlen(path);
    if (length + suffixLength + 1 > pathSize)
        return FALSE;
    const char* dot = std::strrchr(path, '.');
    const std::size_t at = dot ? static_cast<std::size_t>(dot - path) : 0;
    // The tail moves with its NUL before the gap is filled, and may overlap itself. "a.lay" needs
    // 5 + 8 + 1 = 14 bytes and becomes "a_Justify.lay".
    std::memmove(path + at + suffixLength, path + at, length - at + 1);
    std::memcpy(path + at, suffix, suffixLength);
    return TRUE;
}

void AbbreviatePath(char* path, int maxLength, BOOL keepName)
{
    const std::string full(path);
    // A negative maxLength counts as 0, since the plain cast would make it a huge limit.
    const std::size_t limit = maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0;
    if (full.size() <= limit)
        return;

    const std::size_t lastSlash = full.rfind('\\');
    const std::string name = lastSlash == std::string::npos ? full : full.substr(lastSlash + 1);
    // Every result is shorter than the path, so it is written back in place.
    auto store = [path](const std::string& text) { std::memcpy(path, text.c_str(), text.size() + 1); };
    // A path without a backslash is its own name and ends here, so lastSlash is a real position
    // from here on.
    if (name.size() > limit) {
        store(keepName ? name : std::string());
        return;
    }

    // The root that stays: \\server\share of a network path; the drive and its
    // first folder of a drive path whose folder part is long enough to be
    // worth it; otherwise the text before the first backslash.
    std::size_t rootEnd;
    if (full.compare(0, 2, "\\\\") == 0) {
        const std::size_t server = full.find('\\', 2);
        rootEnd = server == std::string::npos ? full.size() : full.find('\\', server + 1);
    } else if (full.size() >= 2 && full[1] == ':') {
        rootEnd = full.size() - 2 > 3 ? full.find('\\', 3) : 2;
    } else {
        rootEnd = full.find('\\');
    }
    if (rootEnd == std::string::npos || rootEnd >= lastSlash) {
        store(name);
        return;
    }

    const std::string root = full.substr(0, rootEnd);
    // Drop the folders after the root from the left until the rest fits.
    std::size_t restStart = full.find('\\', rootEnd + 1);
    while (restStart != std::string::npos && restStart <= lastSlash) {
        // The 4 stands for "\...". With "C:\maps\city\roads\main.lay" and a limit of 20, keeping
        // "\roads\main.lay" gives 26, too long; keeping "\main.lay" gives 7 + 4 + 9 = 20 and is
        // stored.
        const std::size_t length = root.size() + 4 + (full.size() - restStart);
        if (length <= limit) {
            store(root + "\\..." + full.substr(restStart));
            return;
        }
        restStart = full.find('\\', restStart + 1);
    }
    store(name);
}
