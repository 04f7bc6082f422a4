#pragma once

// Which installed font family draws a font that the system asks for by its
// Windows face name.
//
// A face the machine has is used as it is; the fonts that come with the
// program (programfonts.h) count as the machine's. Other faces go through one
// substitution table into one of four kinds (serif, sans, monospace,
// symbol), each drawn with the first installed family of its list; the
// fonts of the bootstrap (Liberation, DejaVu) head the lists. "VNI-" faces
// are the VNI-encoded versions of ordinary faces: the part after the prefix
// picks the kind, serif when it names nothing known; a VNI serif face is
// drawn with DejaVu Serif first, whose small sizes are outlines that keep
// both marks of a Vietnamese letter. A face the table does
// not know falls back on the LOGFONT's pitch and family bits.

#include "platform/base/wintypes.h"

#include <QString>

enum class FontKind {
    Serif,
    Sans,
    Mono,
    Symbol,
};

// The kind a Windows face stands for; `known` tells whether the table knows it.
FontKind FontKindForFace(const char* face, BYTE pitchAndFamily, BYTE charSet, bool* known = nullptr);

// The installed family that draws `face`.
QString ResolveFontFamily(const char* face, BYTE pitchAndFamily, BYTE charSet);
