#pragma once

// Turning the system's 8-bit texts into the Unicode text that Qt draws.
//
// Texts drawn with a font whose face name starts with "VNI-" are in the VNI
// Vietnamese encoding: a base letter followed by bytes that stand for its
// modifier (circumflex, breve) and tone marks, plus a few letters with bytes
// of their own (o-horn, u-horn, d-stroke, the i's and y-dot-below). They are
// decoded into composed Vietnamese letters. Every other face reads the bytes
// as Windows-1252; symbol fonts get each byte as the character of the same
// code, which is how symbol fonts are addressed.

#include "platform/base/wintypes.h"

#include <QString>

#include <string>

enum class TextEncoding {
    Windows1252,
    Vni,
    Symbol,
};

// The encoding of texts drawn with a font of this face and character set.
TextEncoding TextEncodingForFont(const char* face, BYTE charSet);

// Decodes `length` bytes (not stopping at NUL bytes).
QString DecodeText(const char* bytes, int length, TextEncoding encoding);
QString DecodeWindows1252(const char* bytes, int length);
QString DecodeVni(const char* bytes, int length);

// The 8-bit text of a Unicode text (what a person typed into a control):
// Windows-1252 bytes, or VNI bytes by the table the map builder writes names
// with (platform/base/vnitext.h: letters VNI lacks become their base
// letters), or for symbol fonts the low byte of each character. A character
// the encoding has no bytes for becomes '?'.
std::string EncodeText(const QString& text, TextEncoding encoding);
// Whether a character has a byte of its own in Windows-1252.
bool HasWindows1252Byte(QChar c);
