/*
 * Builds, compares, reads and writes the fixed header at the start of a layer file, and recognises
 * file kinds by word or by leading bytes. The functions share no state: each works on the caller's
 * header or buffer, and those given a path open and close the file themselves. File exceptions
 * during reading or writing are caught here and come back as FALSE.
 */
#include "engine/records/layerheader.h"

#include "engine/stringutil.h"

#include "platform/base/CFile.h"
#include "platform/base/CString.h"

#include <cstring>

namespace {

constexpr UINT MapListProbeSize = 256;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A fixed field compared with a word as NUL-terminated texts, ignoring case;
// a field without a NUL ends at its size.
bool FieldEqualsNoCase(const char* field, std::size_t size, const char* word)
{
    return GetFieldText(field, size).CompareNoCase(word) == 0;
}

} // namespace

void InitLayerHeader(LAYER_HEADER* header)
{
    // Must come first: it zeroes the counts, extents, name and reserved bytes, so the header
    // describes an empty layer, and the assignments below set only what differs.
    std::memset(header, 0, sizeof *header);
    SetFieldText(header->szSignature, "GLB");
    SetFieldText(header->szVersion, "5.5");
    SetFieldText(header->szFamily, "VemORA");
    header->bCoordSys = 1;
    header->bUnit = 0;
    header->wDisplayFlags = LAYER_SHOW_ALL;
    header->wWritable = 1;

    header->pointStyle.bKind = POINT_KIND_CIRCLE;
    // COLORREF keeps red in its low byte, so this is red, and the region outline's 0xff0000 is
    // blue.
    header->pointStyle.crColor = 0x0000ff;

    header->lineStyle.crColor = 0x00ff00;
    header->lineStyle.nPenStyle = 0;
    header->lineStyle.nWidth = 1;
    header->lineStyle.fScale = 1.0f;

    header->regionStyle.nFillKind = 0;
    header->regionStyle.outline.crColor = 0xff0000;
    header->regionStyle.outline.nPenStyle = 0;
    header->regionStyle.outline.nWidth = 1;
    header->regionStyle.outline.fScale = 1.0f;
    header->regionStyle.nHatchStyle = 0;
    header->regionStyle.crFill = 0x00ffff;
    header->regionStyle.crBackground = 0;
}

BOOL CompareLayerHeaders(const LAYER_HEADER* a, const LAYER_HEADER* b)
{
    if (GetFieldText(a->szName).CompareNoCase(GetFieldText(b->szName)) != 0)
        return FALSE;
    if (a->bCoordSys != b->bCoordSys)
        return FALSE;
    // Testing a alone is enough, as the codes are equal by now. With code 5 on both sides, units 0
    // and 1 still match.
    const bool unitMatters = a->bCoordSys >= 1 && a->bCoordSys <= 3;
    return !unitMatters || a->bUnit == b->bUnit;
}

int GetLayerFileKind(char* kind)
{
    for (char* c = kind; *c; ++c)
        *c = UpperAscii(*c);
    if (std::strcmp(kind, "GLB") == 0 || std::strcmp(kind, "VEMORA") == 0 || std::strcmp(kind, "QUELTA") == 0)
        return 1;
    if (std::strcmp(kind, "EXP") == 0 || std::strcmp(kind, "GLT") == 0)
        return 2;
    return 0;
}

BOOL IsMapListFile(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    char probe[MapListProbeSize] = {};
    UINT got = 0;
    try {
        got = file.Read(probe, sizeof probe);
    } catch (CFileException&) {
        return FALSE;
    }
    file.Abort();
    // A shorter file is refused even if both words are present.
    if (got < MapListProbeSize)
        return FALSE;
    // Bytes 7 to 9 are not compared.
    return FieldEqualsNoCase(probe, 7, "MIFLIST") && FieldEqualsNoCase(probe + 10, 3, "5.5");
}

BOOL ReadLayerHeader(const char* path, LAYER_HEADER* header)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return FALSE;
    try {
        // On a short read the caller's header may already be partly overwritten.
        if (file.Read(header, sizeof *header) != sizeof *header)
            return FALSE;
    } catch (CFileException&) {
        return FALSE;
    }
    file.Abort();
    return TRUE;
}

BOOL WriteLayerHeader(const char* path, const LAYER_HEADER* header)
{
    CFile file;
    // Without modeCreate the file is neither created nor truncated, so the blocks behind the
    // header stay.
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary))
        return FALSE;
    try {
        file.Write(header, sizeof *header);
        // Closed inside the try so that an error raised on closing also returns FALSE.
        file.Close();
    } catch (CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}
