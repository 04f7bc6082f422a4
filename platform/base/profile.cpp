/*
 * Reads and edits INI files as lists of lines. Nothing is cached: each call loads the file anew,
 * and Walk parses it line by line while tracking whether the wanted section is current. Queries
 * collect names or the first matching value. Writes change the line list and join it again for
 * Save, so lines that were not edited keep their bytes.
 */
#include "platform/base/profile.h"

#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/appinfo.h"
#include "platform/base/winpath.h"

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Text and ending are kept apart so that joining them for every line gives back the exact bytes of
// the file.
struct Line {
    std::string text;
    std::string ending; // "\r\n", "\n", or "" for a last line without one
};

// One parsed line: a section header, a key, or anything else.
struct Entry {
    enum Kind { other, section, key } kind = other;
    std::string name;  // section or key name
    std::string value; // key value
};

struct IniFile {
    std::vector<Line> lines;
    // The ending for added lines; Load replaces it with the first ending found in the file.
    std::string newline = "\r\n";
};

// Blanks are spaces and tabs only. The result is a view into the argument and must not outlive it.
std::string_view Trim(std::string_view s)
{
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Only A to Z are folded, independent of the locale; bytes from 0x80 up must match exactly.
bool SameNoCase(std::string_view a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The first non-blank character decides the kind. Only the first '=' splits, so "a = b = c" has
// the name "a" and the value "b = c". A line such as "=5" has no name and counts as other.
Entry Parse(const std::string& text)
{
    Entry e;
    std::string_view t = Trim(text);
    if (t.empty() || t[0] == ';')
        return e;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        e.kind = Entry::section;
        // In "[Map] x" the bracket closes at 4, so 3 characters from position 1 give "Map" and the
        // rest is ignored. Without a closing bracket the name runs to the end of the line.
        e.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return e;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos || Trim(t.substr(0, eq)).empty())
        return e;
    e.kind = Entry::key;
    e.name = Trim(t.substr(0, eq));
    e.value = Trim(t.substr(eq + 1));
    return e;
}

bool IsBareName(const char* name)
{
    return !std::strchr(name, '\\') && !std::strchr(name, '/');
}

// Links are followed, and a folder of that name does not count as the file.
bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadAll(const std::string& path)
{
    CFile f;
    if (path.empty() || !f.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return std::nullopt;
    std::string bytes;
    try {
        char buf[8192];
        while (UINT n = f.Read(buf, sizeof buf))
            bytes.append(buf, n);
    } catch (CFileException&) {
        return std::nullopt;
    }
    return bytes;
}

IniFile Load(const std::string& path)
{
    IniFile ini;
    std::optional<std::string> bytes = ReadAll(path);
    if (!bytes)
        return ini;
    bool endingSeen = false;
    std::size_t start = 0;
    // A file that ends in a line break gives no extra empty line, since start then equals the
    // size.
    while (start < bytes->size()) {
        std::size_t lf = bytes->find('\n', start);
        Line line;
        if (lf == std::string::npos) {
            line.text = bytes->substr(start);
            start = bytes->size();
        } else {
            // The test against start keeps an empty line from looking at the byte before it, which
            // for the first line would lie outside the string.
            bool crlf = lf > start && (*bytes)[lf - 1] == '\r';
            // For "a=1\r\n" from 0, lf is 4 and the text is 4 - 0 - 1 = 3 characters.
            line.text = bytes->substr(start, lf - start - (crlf ? 1 : 0));
            line.ending = crlf ? "\r\n" : "\n";
            if (!endingSeen)
                ini.newline = line.ending;
            endingSeen = true;
            start = lf + 1;
        }
        ini.lines.push_back(std::move(line));
    }
    return ini;
}

bool Save(const std::string& path, const IniFile& ini)
{
    std::string bytes;
    for (const Line& line : ini.lines)
        bytes += line.text + line.ending;
    SafeFileWriter f;
    if (!f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return false;
    // Write and Close report failure by throwing where Open returns false; callers see false for
    // both.
    try {
        f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        f.Close();
    } catch (CFileException&) {
        return false;
    }
    return true;
}

// Calls f(index, entry, inSection) for every line, where inSection tells
// whether the line lies in a section named `section` (nullptr: none wanted).
template <class F>
void Walk(const IniFile& ini, const char* section, F&& f)
{
    bool inSection = false;
    for (std::size_t i = 0; i < ini.lines.size(); ++i) {
        Entry e = Parse(ini.lines[i].text);
        // The flag is updated before the call, so a header line already counts as part of its own
        // section. Lines before the first header belong to none, and a repeated section switches
        // the flag on again.
        if (e.kind == Entry::section)
            inSection = section && SameNoCase(e.name, section);
        // The callback returns false to stop early.
        if (!f(i, e, inSection))
            return;
    }
}

std::optional<std::string> FindValue(const IniFile& ini, const char* section, const char* key)
{
    std::optional<std::string> found;
    Walk(ini, section, [&](std::size_t, const Entry& e, bool inSection) {
        if (inSection && e.kind == Entry::key && SameNoCase(e.name, key)) {
            found = e.value;
            return false;
        }
        return true;
    });
    // Quotes go after the blanks were trimmed, so blanks inside them survive. The length test
    // keeps a value that is a single quote character from matching itself as a pair, and only one
    // pair is removed.
    if (found && found->size() >= 2 && (found->front() == '"' || found->front() == '\'') &&
        found->back() == found->front())
        found = found->substr(1, found->size() - 2);
    return found;
}

// Copies a list of NUL-ended names followed by one more NUL.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD nSize)
{
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    // The names "A" and "BC" make 5 bytes with their NULs and need a buffer of 6; the result is 5.
    // With a buffer of 5, the three bytes 'A', NUL, 'B' are copied, two NULs follow and the result
    // is 3.
    if (list.size() + 1 <= nSize) {
        std::memcpy(out, list.data(), list.size());
        out[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // A size of 1 has no room for two NULs, and nSize - 2 would wrap around as an unsigned number.
    if (nSize < 2) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, list.data(), nSize - 2);
    out[nSize - 2] = '\0';
    out[nSize - 1] = '\0';
    return nSize - 2;
}

DWORD CopyText(const std::string& text, LPSTR out, DWORD nSize)
{
    // The caller must have ruled out a size of 0, for which nSize - 1 would wrap around.
    std::size_t n = std::min<std::size_t>(text.size(), nSize - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

std::string WritePath(LPCSTR lpFileName)
{
    if (!IsBareName(lpFileName))
        return ResolvePath(lpFileName);
    // An existing file is changed where it was found, even beside the program; only a new one goes
    // to the configuration folder.
    std::string found = FindProfileFile(lpFileName);
    if (!found.empty())
        return found;
    std::error_code ignored;
    // An error here is ignored because a folder that is still missing makes the later Save fail.
    std::filesystem::create_directories(GetConfigFolder(), ignored);
    return GetConfigFolder() + lpFileName;
}

// A line break inside a name or value would otherwise start a new line, which the next load would
// parse as a key or section of its own.
std::string OneLine(const char* s)
{
    std::string out = s;
    return out.substr(0, out.find_first_of("\r\n"));
}

} // namespace

std::string FindProfileFile(LPCSTR lpFileName)
{
    if (!lpFileName || !*lpFileName)
        return {};
    if (!IsBareName(lpFileName))
        return ResolvePath(lpFileName);
    for (const std::string& folder : {GetConfigFolder(), GetProgramFolder()}) {
        // The name is appended directly, so both folder strings have to end in a separator.
        std::string path = ResolvePath((folder + lpFileName).c_str());
        if (IsRegularFile(path))
            return path;
    }
    return {};
}

DWORD GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                              DWORD nSize, LPCSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    // A name found nowhere gives an empty path and so a file without lines; the queries below then
    // need no special case for it.
    IniFile ini = Load(FindProfileFile(lpFileName));

    // A null section name takes precedence over the key name. Names are listed as often as they
    // occur, so a section found twice appears twice.
    if (!lpAppName || !lpKeyName) {
        std::vector<std::string> names;
        Walk(ini, lpAppName, [&](std::size_t, const Entry& e, bool inSection) {
            if (!lpAppName && e.kind == Entry::section)
                names.push_back(e.name);
            else if (lpAppName && inSection && e.kind == Entry::key)
                names.push_back(e.name);
            return true;
        });
        return CopyList(names, lpReturnedString, nSize);
    }

    std::optional<std::string> value = FindValue(ini, lpAppName, lpKeyName);
    // Only a missing key gets the default; a key with an empty value gives an empty text.
    if (!value) {
        std::string def = lpDefault ? lpDefault : "";
        // For a default of blanks only, the search gives npos, and npos + 1 is 0, so the whole
        // text is erased.
        def.erase(def.find_last_not_of(" \t") + 1);
        value = def;
    }
    return CopyText(*value, lpReturnedString, nSize);
}

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    if (!lpAppName || !lpKeyName)
        return static_cast<UINT>(nDefault);
    std::optional<std::string> value = FindValue(Load(FindProfileFile(lpFileName)), lpAppName, lpKeyName);
    if (!value || value->empty())
        return static_cast<UINT>(nDefault);
    const char* p = value->c_str();
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long n = 0;
    // Stopping at INT_MAX + 1 keeps long digit strings from overflowing, yet leaves room for
    // -2147483648. A positive 3000000000 is held at 2147483648 here and cut to 2147483647 below.
    for (; *p >= '0' && *p <= '9'; ++p)
        n = std::min(n * 10 + (*p - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        n = -n;
    n = std::min<long long>(n, INT_MAX);
    // "-5" comes back as 4294967295 - 4 = 4294967291.
    return static_cast<UINT>(static_cast<INT>(n));
}

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (!lpAppName || !lpFileName || !*lpFileName)
        return FALSE;
    // The same path is loaded and saved, so the edit lands in the file it was based on.
    std::string path = WritePath(lpFileName);
    IniFile ini = Load(path);
    bool changed = false;

    if (!lpKeyName) { // delete the section
        std::vector<Line> kept;
        Walk(ini, lpAppName, [&](std::size_t i, const Entry&, bool inSection) {
            // Everything from a matching header up to the next other header goes, comments and
            // blank lines included, in every section of that name.
            if (!inSection)
                kept.push_back(ini.lines[i]);
            return true;
        });
        changed = kept.size() != ini.lines.size();
        ini.lines = std::move(kept);
        // When no such section exists, the call succeeds without writing the file.
        return !changed || Save(path, ini);
    }

    // Cut before the search, so that the name looked for is the name that would be written.
    std::string key = OneLine(lpKeyName);
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> lastInSection; // last non-blank line of the first such section
    bool sectionSeen = false, firstSectionOver = false;
    Walk(ini, lpAppName, [&](std::size_t i, const Entry& e, bool inSection) {
        // Another header ends the first section for good. Later sections of the same name are
        // still searched for the key, but a new key is not placed in them.
        if (e.kind == Entry::section && sectionSeen && !inSection)
            firstSectionOver = true;
        if (inSection) {
            sectionSeen = true;
            // The header itself is a non-blank line, so lastInSection is set whenever sectionSeen
            // is. Blank lines are passed over so that a new key stays above the gap before the
            // next section.
            if (!firstSectionOver && !Trim(ini.lines[i].text).empty())
                lastInSection = i;
            // The first match is kept, the same one that FindValue would read.
            if (e.kind == Entry::key && SameNoCase(e.name, key.c_str()) && !keyLine)
                keyLine = i;
        }
        return true;
    });

    if (!lpString) { // delete the key
        // A key that is not there counts as deleted, and the file is not written.
        if (!keyLine)
            return TRUE;
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(*keyLine));
        return Save(path, ini);
    }

    std::string value = OneLine(lpString);
    if (keyLine) {
        std::string& text = ini.lines[*keyLine].text;
        // The key keeps the spelling it has in the file, but indentation and blanks around '=' go:
        // setting "width" to 7 turns "  Width = 5" into "Width=7".
        std::string_view original = Trim(std::string_view(text).substr(0, text.find('=')));
        text = std::string(original) + "=" + value;
        return Save(path, ini);
    }
    std::vector<Line> added;
    if (!sectionSeen)
        added.push_back({"[" + OneLine(lpAppName) + "]", ini.newline});
    added.push_back({key + "=" + value, ini.newline});
    // With the lines "[A]", "x=1", "" and "[B]", a new key for A goes in at 1 + 1 = 2, above the
    // blank line. A new section goes after the last line.
    std::size_t at = sectionSeen ? *lastInSection + 1 : ini.lines.size();
    // A last line without an ending needs one first, or the new text would be joined onto it. In
    // an empty file at is 0 and there is no line to mend.
    if (at > 0 && ini.lines[at - 1].ending.empty())
        ini.lines[at - 1].ending = ini.newline;
    ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    return Save(path, ini);
}
