#pragma once

// How the system's 8-bit text is kept in the database engine, which stores
// UTF-8: each byte b is stored as the character U+00bb, so every byte string,
// VNI texts included, reads back exactly as it was written. Names of tables,
// fields and indexes are kept the same way.
//
// Reading is lenient with files written by other tools: a character above
// U+00FF reads as '?', and a byte that does not form UTF-8 reads as itself.

#include <string>
#include <string_view>

// The stored form of 8-bit text.
std::string ToSqlText(std::string_view bytes);
// The 8-bit text of stored text.
std::string FromSqlText(const unsigned char* text, int length);
// The same into `out`, whose storage is used again.
void AssignFromSqlText(std::string& out, const unsigned char* text, int length);

// The next character of UTF-8 text starting at p (before end): its code
// point, and p moved past it. A byte that does not start a well-formed UTF-8
// sequence is taken as the character of its own value.
unsigned NextUtf8Char(const unsigned char*& p, const unsigned char* end);

// A quoted identifier for an SQL statement: the name's stored form between
// double quotes, a double quote inside doubled.
std::string QuoteIdentifier(std::string_view name);

// The character with its case folded the way the engine compares text
// without regard to case: ASCII and Latin-1 letters fold to lower case, which
// also pairs the upper- and lower-case tone bytes of VNI.
unsigned char FoldCase(unsigned char c);

// Order of two stored texts compared without regard to case (see FoldCase):
// < 0, 0, > 0.
int CompareStoredNoCase(const unsigned char* a, int lengthA, const unsigned char* b, int lengthB);
