#pragma once

// Small text helpers of the search and the attribute displays: a replace-all,
// the folding of a typed search string into the form in which the attribute
// tables keep their search keys, and the one conversion of a database field
// value into display text.
//
// Attribute texts are 8-bit strings in the VNI Vietnamese encoding: a letter
// with diacritics is a base letter followed by tone or modifier bytes, and a
// few letters (o with horn, u with horn, d with stroke...) have bytes of their
// own. Folding drops the tone and modifier bytes and maps the letters with
// bytes of their own to their base letter, so a key typed with or without its
// diacritics finds the same rows.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

struct VARIANT;

// Replaces every occurrence of `search` in `text` by `replacement`, the
// first occurrence from the start each time. Nothing happens when the two are
// equal or the search string is empty. When the replacement contains the
// search string, each occurrence is replaced once, left to right, and the
// replaced text is not searched again.
void ReplaceAll(CString& text, const char* search, const char* replacement);

// The folded search key of a text: 34 tone and modifier byte values removed
// and 16 letters with bytes of their own mapped to their base letter; every
// other byte, letter case included, stays as it is.
CString NormalizeSearchText(const CString& text);

// The display text of a field value: "NULL" for an empty or null value, the
// number or text for the plain types, "TRUE"/"FALSE" for booleans, the type's
// name for tags that carry no displayable value, "Array of " / "Pointer to "
// followed by the element type's name for arrays and references, and "Fish"
// for any tag that is none of these. References are never followed.
CString VariantToString(const VARIANT& value);

// "TRUE" for a non-zero value, "FALSE" for zero.
CString BoolToString(int value);

// Names of the database's field types and query types; "Unknown" for codes
// that name none.
CString GetDaoFieldTypeName(SHORT type);
CString GetDaoQueryTypeName(SHORT type);
