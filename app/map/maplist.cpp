/*
 * Classifies layer files by their path endings, fills and checks the fixed-size text fields of
 * map-list records, and works out where a map's files lie. The functions keep no state and open no
 * files; the database lookup only asks whether the recorded file exists. Record fields may come
 * from a file without a closing NUL, so the field helpers take the field size and stop there.
 */
#include "app/map/maplist.h"

#include "engine/stringutil.h"

#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// The upper-cased last three characters of a path; empty when it is shorter.
CString Ending(const char* path)
{
    CString text = path ? path : "";
    if (text.GetLength() < 3)
        return CString();
    CString ending = text.Right(3);
    ending.MakeUpper();
    return ending;
}

bool EndsWithin(const char* field, std::size_t size)
{
    return std::memchr(field, '\0', size) != nullptr;
}

// A fixed text field that holds `text` (ASCII case aside), read no further
// than the field.
bool SameFieldText(const char* field, std::size_t size, const char* text)
{
    // The literal's NUL takes part in the comparison because it lies within the field size:
    // "MIFLIST" ends at byte 7 of 10, so "MIFLIST2" does not match, while bytes after the NUL are
    // ignored.
    return strncasecmp(field, text, size) == 0;
}

// The file name of a path: from one past its last backslash or slash.
CString FileNameOf(const CString& path)
{
    return path.Mid(static_cast<int>(FileNamePosition(path.str())));
}

} // namespace

MapLayerKind GetMapLayerKind(const char* path)
{
    const CString ending = Ending(path);
    if (ending == "GLB")
        return MapLayerKind::Vector;
    if (ending == "GLT")
        return MapLayerKind::Topology;
    return MapLayerKind::None;
}

BOOL IsMapImagePath(const char* path)
{
    static const char* const kImageExtensions[] = {
        "CMP", "CAL", "IMG", "PNG", "DIC", "TIF", "FPX", "GIF", "ICA", "JPG", "JFF", "JTF", "PCT", "MAC",
        "MSP", "AWD", "PCD", "PCX", "PSD", "EPS", "RAS", "TGA", "WMF", "BMP", "FXS", "WPG", "ICO", "CUR",
    };
    const CString ending = Ending(path);
    for (const char* extension : kImageExtensions)
        if (ending == extension)
            return TRUE;
    return FALSE;
}

void InitMapListHeader(MAP_LIST_HEADER* header)
{
    // Zeroing first sets the map count to 0 and pads the texts with NULs.
    std::memset(header, 0, sizeof *header);
    std::strcpy(header->szSignature, "MIFLIST");
    std::strcpy(header->szVersion, "5.5");
    std::strcpy(header->szFamily, "VEmORA TOPO");
}

BOOL HasMapListSignature(const MAP_LIST_HEADER& header)
{
    return SameFieldText(header.szSignature, sizeof header.szSignature, "MIFLIST") &&
           SameFieldText(header.szVersion, sizeof header.szVersion, "5.5");
}

BOOL MapRecordTextsHoldTogether(const MAP_RECORD& record)
{
    return EndsWithin(record.szName, sizeof record.szName) && EndsWithin(record.szDatabase, sizeof record.szDatabase);
}

BOOL MapEntryTextsHoldTogether(const MAP_LAYER_ENTRY& entry)
{
    return EndsWithin(entry.szPath, sizeof entry.szPath) && EndsWithin(entry.szTable, sizeof entry.szTable);
}

BOOL RelocateStoredPath(char* field, std::size_t fieldSize, const char* folder)
{
    const CString name = FileNameOf(CString(field, static_cast<int>(strnlen(field, fieldSize))));
    const CString relocated = CString(folder) + "\\" + name;
    // A length equal to the field size is refused too, leaving room for the NUL: a 128-byte field
    // takes at most 127 characters.
    if (static_cast<std::size_t>(relocated.GetLength()) >= fieldSize)
        return FALSE;
    // The new path is already built from the old one, so the field can be cleared; the zeros also
    // terminate the copied text.
    std::memset(field, 0, fieldSize);
    std::memcpy(field, relocated.GetString(), static_cast<std::size_t>(relocated.GetLength()));
    return TRUE;
}

CString ResolveAttributeDatabasePath(const CString& mapListPath, const CString& recordedPath)
{
    if (!recordedPath.IsEmpty() && FileExists(recordedPath))
        return recordedPath;

    const CString recordedName = FileNameOf(recordedPath);
    const int recordedDot = recordedName.ReverseFind('.');
    // With "C:\old\data.db" recorded but absent, and the map list at "D:\maps\town.qlm", the
    // result is "D:\maps\town.db". That path is returned without checking that it exists.
    const CString extension = recordedDot >= 0 ? recordedName.Mid(recordedDot) : CString(".mdb");

    const int nameStart = static_cast<int>(FileNamePosition(mapListPath.str()));
    // Searching the file name alone keeps a dot in a folder name from cutting the path:
    // "D:\v1.2\town" stays whole.
    const int dot = mapListPath.Mid(nameStart).ReverseFind('.');
    const CString stem = dot >= 0 ? mapListPath.Left(nameStart + dot) : mapListPath;
    return stem + extension;
}
