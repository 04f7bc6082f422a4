#pragma once

// Writing names from UTF-8 into the program's 8-bit texts, which are in the
// VNI Vietnamese encoding (the encoding of the "VNI-" fonts the program
// draws and lists attribute texts with).
//
// In VNI a letter with diacritics is its base letter followed by one byte for
// its tone mark, its circumflex or breve, or both together; o-horn, u-horn,
// d-stroke, i with a tone and y with a dot below have bytes of their own.
// Marks that VNI has no byte for (diaeresis, ring, cedilla, caron, macron,
// stroke of o...) are dropped, so such letters are written as their base
// letters: "Götaplatsen" becomes "Gotaplatsen", "Café" keeps its acute.
// Ligatures are written out ("Æ" as "AE", "ß" as "ss"), typographic quotes
// and dashes as their ASCII forms; any other character becomes "?", and so
// does a byte sequence that is not UTF-8. Combining marks that follow a letter
// (decomposed text) are applied to it as the precomposed letters are.

#include <string>
#include <string_view>

std::string Utf8ToVni(std::string_view utf8);
