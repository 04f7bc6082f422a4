#pragma once

// The framework's 8-bit string. Bytes are kept as they are (texts of the
// system are VNI or Windows-1252 bytes); case changes and comparisons without
// regard to case touch only the ASCII letters, as the C run-time's "C" locale
// does.
//
// Kept: the operations the system calls, with the framework's results
// (Find and ReverseFind give -1 when nothing is found, Mid/Left/Right clamp
// their counts, Format follows printf).
// Left out: wide strings, BSTRs, reference counting.

#include "platform/base/wintypes.h"

#include <cstdarg>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    CString(const char* s, int length) : m_s(s ? s : "", s && length > 0 ? static_cast<std::size_t>(length) : 0) {}
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }

    char GetAt(int i) const { return m_s[static_cast<std::size_t>(i)]; }
    void SetAt(int i, char ch) { m_s[static_cast<std::size_t>(i)] = ch; }
    char operator[](int i) const { return GetAt(i); }

    operator const char*() const { return m_s.c_str(); }
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }

    CString& operator=(const char* s);
    CString& operator=(char ch);
    CString& operator+=(const CString& s);
    CString& operator+=(const char* s);
    CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }

    // strcmp order of the bytes as unsigned values: < 0, 0, > 0.
    int Compare(const char* s) const;
    // As Compare with ASCII letters folded to lower case.
    int CompareNoCase(const char* s) const;
    int Collate(const char* s) const { return Compare(s); }
    int CollateNoCase(const char* s) const { return CompareNoCase(s); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Index of the first match at or after `start`, -1 when none.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim();
    CString& TrimLeft(char target);
    CString& TrimRight(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight(const char* targets);
    CString& Trim(const char* targets);

    // Number of replacements made.
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    // Number of characters removed.
    int Remove(char ch);
    // The new length.
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The string with this id from the string table of the program's
    // resources (see resources.h); FALSE and unchanged when there is none.
    BOOL LoadString(UINT id);

    // A writable buffer of at least `minLength` characters plus a NUL; the
    // caller ends with ReleaseBuffer, which takes the length up to the first
    // NUL, or `newLength` when it is given.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_s;
};

using CStringA = CString;
