/*
 * Implements the string on top of one std::string, m_s, which also holds the length. Null pointers
 * are mostly read as empty text, and positions and counts pass through Clamp, so out-of-range
 * arguments shorten the result instead of failing. Editing methods change m_s in place, while Mid,
 * Left, Right and the Span methods return copies. Direct writing goes through GetBuffer and must
 * end with ReleaseBuffer, which sets the length again.
 */
#include "platform/base/CString.h"

#include "platform/base/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Space and the five control characters from tab to carriage return; bytes above 127 are not
// spaces.
bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Turns a signed position or count into one within 0 to limit: with limit 5, -3 becomes 0 and 9
// becomes 5.
std::size_t Clamp(int v, std::size_t limit)
{
    if (v < 0)
        return 0;
    return std::min(static_cast<std::size_t>(v), limit);
}

} // namespace

CString& CString::operator=(const char* s)
{
    m_s = s ? s : "";
    return *this;
}

CString& CString::operator=(char ch)
{
    m_s.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& s)
{
    m_s += s.m_s;
    return *this;
}

CString& CString::operator+=(const char* s)
{
    if (s)
        m_s += s;
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_s += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
CString operator+(const CString& a, const char* b) { return CString(a.m_s + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_s); }
CString operator+(const CString& a, char b) { return CString(a.m_s + b); }
CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.m_s); }

// Stops at the first NUL, whereas operator== between two CStrings compares the full stored length.
int CString::Compare(const char* s) const
{
    return std::strcmp(m_s.c_str(), s ? s : "");
}

int CString::CompareNoCase(const char* s) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_s.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(s ? s : "");
    for (;; ++a, ++b) {
        int d = FoldAscii(*a) - FoldAscii(*b);
        // If one string ends first, its NUL differs from the other's byte, so testing *a alone is
        // enough. "Map" against "map2" ends with 0 - '2', which is negative.
        if (d != 0 || *a == 0)
            return d;
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    std::size_t from = Clamp(first, m_s.size());
    // The count is limited by what remains after the start: "roads" with first 3 and count 9 gives
    // "ds". A negative first starts at 0 without reducing the count.
    std::size_t n = Clamp(count, m_s.size() - from);
    return CString(m_s.substr(from, n));
}

CString CString::Left(int count) const
{
    return CString(m_s.substr(0, Clamp(count, m_s.size())));
}

CString CString::Right(int count) const
{
    std::size_t n = Clamp(count, m_s.size());
    return CString(m_s.substr(m_s.size() - n));
}

// The leading run of characters found in the set; a null or empty set gives an empty string.
CString CString::SpanIncluding(const char* set) const
{
    std::size_t n = m_s.find_first_not_of(set ? set : "");
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

// The text before the first character of the set; a null or empty set gives the whole string.
CString CString::SpanExcluding(const char* set) const
{
    std::size_t n = m_s.find_first_of(set ? set : "");
    return Left(n == std::string::npos ? GetLength() : static_cast<int>(n));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || static_cast<std::size_t>(start) >= m_s.size())
        return -1;
    std::size_t at = m_s.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the search for a character, a start equal to the length is allowed, so an empty sub
    // is found there.
    if (!sub || start < 0 || static_cast<std::size_t>(start) > m_s.size())
        return -1;
    std::size_t at = m_s.find(sub, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    std::size_t at = m_s.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char* set) const
{
    std::size_t at = m_s.find_first_of(set ? set : "");
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString& CString::MakeUpper()
{
    for (char& c : m_s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_s)
        c = static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

CString& CString::TrimLeft()
{
    std::size_t n = 0;
    while (n < m_s.size() && IsSpace(static_cast<unsigned char>(m_s[n])))
        ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_s.size();
    while (n > 0 && IsSpace(static_cast<unsigned char>(m_s[n - 1])))
        --n;
    m_s.erase(n);
    return *this;
}

CString& CString::Trim()
{
    // Trimming the right end first leaves fewer bytes for the erase at the left to move.
    return TrimRight().TrimLeft();
}

CString& CString::TrimLeft(char target)
{
    // A target of NUL makes an empty set, which trims nothing.
    char set[2] = {target, 0};
    return TrimLeft(set);
}

CString& CString::TrimRight(char target)
{
    char set[2] = {target, 0};
    return TrimRight(set);
}

CString& CString::TrimLeft(const char* targets)
{
    std::size_t n = m_s.find_first_not_of(targets ? targets : "");
    // When all characters belong to the set, the whole string goes.
    m_s.erase(0, n == std::string::npos ? m_s.size() : n);
    return *this;
}

CString& CString::TrimRight(const char* targets)
{
    std::size_t n = m_s.find_last_not_of(targets ? targets : "");
    m_s.erase(n == std::string::npos ? 0 : n + 1);
    return *this;
}

CString& CString::Trim(const char* targets)
{
    return TrimRight(targets).TrimLeft(targets);
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int CString::Replace(const char* from, const char* to)
{
    // An empty search text would match at every position.
    if (!from || !*from)
        return 0;
    std::string replacement = to ? to : "";
    std::size_t fromLength = std::strlen(from);
    int count = 0;
    // The search resumes behind the inserted text, so replacements are not replaced again: "a" to
    // "aa" turns "aba" into "aabaa" with a count of 2.
    for (std::size_t at = m_s.find(from); at != std::string::npos; at = m_s.find(from, at + replacement.size())) {
        m_s.replace(at, fromLength, replacement);
        ++count;
    }
    return count;
}

int CString::Remove(char ch)
{
    std::size_t before = m_s.size();
    // std::remove only moves the kept characters forward; erase then cuts the leftover tail, which
    // is what changes the size.
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

// A negative index inserts at the front, one past the end appends.
int CString::Insert(int index, char ch)
{
    m_s.insert(Clamp(index, m_s.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s)
{
    if (s)
        m_s.insert(Clamp(index, m_s.size()), s);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    std::size_t from = Clamp(index, m_s.size());
    m_s.erase(from, Clamp(count, m_s.size() - from));
    return GetLength();
}

// Formats twice, first to measure and then to write. The result is built apart from m_s, so an
// argument may point into this same string.
void CString::FormatV(const char* format, va_list args)
{
    va_list measure;
    // vsnprintf uses up the list it is given, so measuring needs its own copy.
    va_copy(measure, args);
    int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // One byte more for the NUL that vsnprintf writes: "File1" measures 5, needs 6 and is cut back
    // to 5.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    m_s = std::move(out);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

// Formats into a temporary first, so a failed format appends nothing and arguments may refer to
// this string.
void CString::AppendFormat(const char* format, ...)
{
    CString more;
    va_list args;
    va_start(args, format);
    more.FormatV(format, args);
    va_end(args);
    m_s += more.m_s;
}

BOOL CString::LoadString(UINT id)
{
    const char* text = FindStringResource(id);
    if (!text)
        return FALSE;
    m_s = text;
    return TRUE;
}

// Grows but does not shrink. The added bytes are zero, and GetLength counts them until
// ReleaseBuffer is called.
char* CString::GetBuffer(int minLength)
{
    if (minLength > 0 && static_cast<std::size_t>(minLength) > m_s.size())
        m_s.resize(static_cast<std::size_t>(minLength), '\0');
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(std::min(static_cast<std::size_t>(newLength), m_s.size()));
}
