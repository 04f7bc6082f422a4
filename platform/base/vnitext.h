#pragma once

// Writing Unicode text (UTF-8) into the program's 8-bit texts, which are in
// the VNI Vietnamese encoding (the encoding of the "VNI-" fonts the program
// draws and lists attribute texts with). The map builder writes the names of
// a map with it, and the controls whose font is a "VNI-" face store what is
// typed into them with it, so that both hold the same bytes for one name.
//
// In VNI a letter with diacritics is its base letter followed by one byte for
// its tone mark, its circumflex or breve, or both together; o-horn, u-horn,
// d-stroke, i with a tone and y with a dot below have bytes of their own.
// Marks that VNI has no byte for (diaeresis, ring, cedilla, caron, macron,
// stroke of o...) are dropped, so such letters are written as their base
// letters: "Götaplatsen" becomes "Gotaplatsen", "Café" keeps its acute.
// Ligatures are written out ("Æ" as "AE"), typographic quotes and dashes as
// their ASCII forms. Signs whose Windows-1252 byte VNI gives no meaning of
// its own ("ß", "×", "€", "©") keep that byte, which the "VNI-" fonts show as
// the sign. Any other character becomes "?", and so does a byte sequence that
// is not UTF-8. Combining marks that follow a letter (decomposed text) are
// applied to it as the precomposed letters are.

#include <string>
#include <string_view>

std::string Utf8ToVni(std::string_view utf8);
// The VNI bytes of one typed character.
std::string CharacterToVni(char32_t c);

// Whether a byte is one of VNI's mark bytes, which follow the base letter
// they belong to (a tone, a circumflex or breve, or both).
bool IsVniMarkByte(unsigned char byte);

// Whether texts drawn in a font of this face are VNI: the face name starts
// with "VNI-", in any letter case.
bool IsVniFace(const char* face);
