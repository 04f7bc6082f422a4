/*
 * Cuts texts into lines and words from left to right, and measures a text through a temporary text
 * object.
 */
#include "jx/printtext.h"

#include "jx/CJXTextObj.h"

std::vector<CString> SplitTextLines(const CString& text)
{
    std::vector<CString> lines;
    const char* s = text;
    const int n = text.GetLength();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] != '\r' && s[i] != '\n')
            continue;
        lines.push_back(CString(s + start, i - start));
        // CR LF counts as one end: "a\r\n\r\nb" gives "a", "" and "b".
        if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(CString(s + start, n - start));
    return lines;
}

int SplitTextWords(const CString& text, CStringArray& words)
{
    words.RemoveAll();
    CString rest = text;
    rest.Trim();
    if (rest.IsEmpty())
        return 0;
    int space;
    while ((space = rest.Find(' ')) >= 0) {
        words.Add(rest.Left(space));
        rest = rest.Mid(space + 1);
        // Drops the rest of a run of spaces, which would otherwise yield empty words.
        rest.TrimLeft();
    }
    words.Add(rest);
    return static_cast<int>(words.GetSize());
}

SIZE GetPrintTextSize(LPCSTR text, const LOGFONT* font)
{
    CJXTextObj obj(text, 0, 0, font, nullptr, 0x801);
    return obj.m_size;
}
