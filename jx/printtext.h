#pragma once

// Text helpers of the print list.

#include "platform/base/CString.h"
#include "platform/base/CStringArray.h"
#include "platform/base/wintypes.h"

#include <vector>

// The lines of a text, split at CR LF, at a lone LF and at a lone CR; the
// line ends are not part of the lines, and a text that ends with a line end
// has no empty line after it.
std::vector<CString> SplitTextLines(const CString& text);

// The words of a text: trimmed at both ends, then cut at each space, so that
// runs of spaces separate just two words. Returns their number.
int SplitTextWords(const CString& text, CStringArray& words);

// The size that a left-aligned text object at (0, 0) measures for the text.
SIZE GetPrintTextSize(LPCSTR text, const LOGFONT* font);
