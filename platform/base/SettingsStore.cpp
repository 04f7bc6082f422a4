/*
 * Mirrors one settings file in memory as a tree of keys and their values. Reads and changes alike
 * first go through Refresh, which parses the file again only when its path, time, size or inode
 * differs from the last load. Setters and deletes hand a lambda to Change, which copies the tree,
 * runs the lambda, writes the whole file with Save and puts the copy back if that fails. Lookups
 * use paths passed through NormalKey and Fold, so the map is ordered by folded path while the
 * spelling to write stays in Key::name.
 */
#include "platform/base/SettingsStore.h"

#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/appinfo.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <set>

namespace {

// Changes only A to Z, so other bytes stay as they are and the length never changes.
// GetSubKeyNames relies on that when it cuts a spelled name at a length measured on a folded one.
std::string Fold(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// "\Software\\Tovrin\" and "Software\Tovrin" name the same key.
std::string NormalKey(const char* key)
{
    std::string out;
    std::string part;
    // There is no end test because the terminator must take the same branch as a backslash, to add
    // the last part. Empty parts vanish, and a null key gives the empty path, which stands for the
    // root.
    for (const char* p = key ? key : ""; ; ++p) {
        if (*p == '\\' || *p == '\0') {
            if (!part.empty()) {
                if (!out.empty())
                    out += '\\';
                out += part;
            }
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part += *p;
        }
    }
    return out;
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            // Room for the backslash, the x, two digits and the NUL. With a fixed two digits, a
            // newline followed by 1 becomes \x0a1 and still reads back as those two bytes.
            // Escaping newlines also keeps a value on one line, as Refresh needs.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted, escaped text starting at line[at] == '"'; false when it
// does not end. `at` is left after the closing quote.
bool Unquote(const std::string& line, std::size_t& at, std::string& out)
{
    if (at >= line.size() || line[at] != '"')
        return false;
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the text counts as unfinished.
        if (++at >= line.size())
            return false;
        if (line[at] == 'x' && at + 2 < line.size() && HexDigit(line[at + 1]) >= 0 && HexDigit(line[at + 2]) >= 0) {
            out += static_cast<char>(HexDigit(line[at + 1]) * 16 + HexDigit(line[at + 2]));
            at += 2;
        } else {
            // Any other escaped character stands for itself, which covers the backslash and the
            // quote. An x without two hex digits after it is kept as a plain x.
            out += line[at];
        }
    }
    return false;
}

// Takes pairs of hex digits parted by commas. Empty text succeeds with no bytes, so an empty
// binary value survives being written as a bare "hex:".
bool ParseHexBytes(const std::string& text, std::string& out)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 1 >= text.size() || HexDigit(text[i]) < 0 || HexDigit(text[i + 1]) < 0)
            return false;
        out += static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
        i += 2;
        if (i < text.size() && text[i++] != ',')
            return false;
    }
    return true;
}

// What Refresh compares to tell whether the file has changed. The defaults describe a missing file
// and equal the initial fields of the store.
struct FileStamp {
    bool exists = false;
    std::int64_t time = -1;
    std::int64_t size = -1;
    std::uint64_t inode = 0;
};

FileStamp Stamp(const std::string& path)
{
    struct stat st;
    FileStamp s;
    if (::stat(path.c_str(), &st) == 0) {
        s.exists = true;
        // Seconds and nanoseconds are joined into one count, so two writes within the same second
        // can still be told apart.
        s.time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.size = st.st_size;
        s.inode = st.st_ino;
    }
    return s;
}

} // namespace

SettingsStore& SettingsStore::Get()
{
    static SettingsStore store;
    return store;
}

std::string SettingsStore::FilePath()
{
    return GetConfigFolder() + "registry.reg";
}

void SettingsStore::Refresh()
{
    std::string path = FilePath();
    FileStamp s = Stamp(path);
    // The first call gets past this even when there is no file, because the initial m_loadedPath
    // is empty and FilePath never is.
    if (path == m_loadedPath && s.time == m_loadedTime && s.size == m_loadedSize && s.inode == m_loadedInode)
        return;
    m_keys.clear();
    // The stamp was taken before the file is read, so a write that lands in between leaves a
    // different stamp and causes another load next time.
    m_loadedPath = path;
    m_loadedTime = s.time;
    m_loadedSize = s.size;
    m_loadedInode = s.inode;

    CFile f;
    if (!s.exists || !f.Open(path.c_str(), CFile::modeRead))
        return;
    std::string bytes;
    try {
        char buf[8192];
        while (UINT n = f.Read(buf, sizeof buf))
            bytes.append(buf, n);
    } catch (CFileException&) {
        return;
    }

    // Points into the map, whose entries do not move when later keys are inserted. It is null
    // until the first header, and value lines before that are skipped.
    Key* current = nullptr;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            std::string name = NormalKey(line.substr(1, line.size() - 2).c_str());
            // A header repeated in another letter case or with extra backslashes finds the same
            // entry, so its values join the earlier ones and the first spelling stays.
            Key& key = m_keys[Fold(name)];
            if (key.name.empty())
                key.name = name;
            current = &key;
            continue;
        }
        Value v;
        std::size_t at = 0;
        // Blank lines and the line starting with ; that Save writes end here, since they do not
        // begin with a quote.
        if (!current || !Unquote(line, at, v.name) || at >= line.size() || line[at] != '=')
            continue;
        std::string rest = line.substr(at + 1);
        if (!rest.empty() && rest[0] == '"') {
            std::size_t q = 0;
            if (!Unquote(rest, q, v.bytes) || q != rest.size())
                continue;
            v.type = Value::string;
        } else if (rest.rfind("dword:", 0) == 0 && rest.size() == 14) {
            char* stop = nullptr;
            // The digits start after the six characters of "dword:". strtoul would also take
            // leading blanks or a sign, hence the separate check of the first digit.
            unsigned long n = std::strtoul(rest.c_str() + 6, &stop, 16);
            if (*stop != '\0' || HexDigit(rest[6]) < 0)
                continue;
            v.type = Value::dword;
            v.number = static_cast<DWORD>(n);
        } else if (rest.rfind("hex:", 0) == 0 && ParseHexBytes(rest.substr(4), v.bytes)) {
            v.type = Value::binary;
        } else {
            continue;
        }
        // When a name repeats under one key the last line wins, but it keeps the place of the
        // first.
        bool replaced = false;
        for (Value& old : current->values)
            if (Fold(old.name) == Fold(v.name)) {
                old = v;
                replaced = true;
            }
        if (!replaced)
            current->values.push_back(std::move(v));
    }
}

// Writes the whole tree, not just the changed key: keys in the order of their folded paths, values
// in the order they were added.
bool SettingsStore::Save() const
{
    std::string text = "; Tovrin settings\n";
    for (const auto& [folded, key] : m_keys) {
        text += "\n[" + key.name + "]\n";
        for (const Value& v : key.values) {
            text += "\"" + Escape(v.name) + "\"=";
            if (v.type == Value::string) {
                text += "\"" + Escape(v.bytes) + "\"";
            } else if (v.type == Value::dword) {
                // The text is 14 characters and a NUL: 255 gives dword:000000ff. Refresh accepts
                // only this width.
                char hex[16];
                std::snprintf(hex, sizeof hex, "dword:%08x", v.number);
                text += hex;
            } else {
                text += "hex:";
                for (std::size_t i = 0; i < v.bytes.size(); ++i) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, i ? ",%02x" : "%02x", static_cast<unsigned char>(v.bytes[i]));
                    text += hex;
                }
            }
            text += '\n';
        }
    }
    // A failure to make the folder is not reported here; the Open below then fails and returns
    // false.
    std::error_code ignored;
    std::filesystem::create_directories(GetConfigFolder(), ignored);
    SafeFileWriter f;
    if (!f.Open(FilePath().c_str(), CFile::modeCreate | CFile::modeWrite))
        return false;
    try {
        f.Write(text.data(), static_cast<UINT>(text.size()));
        f.Close();
    } catch (CFileException&) {
        return false;
    }
    return true;
}

template <class F>
BOOL SettingsStore::Change(F&& change)
{
    // Refreshing first puts the change on top of what another process wrote. The copy is taken
    // after that, so undoing keeps the other process's values.
    Refresh();
    Tree before = m_keys;
    if (!change())
        return TRUE; // nothing changed, nothing to write
    if (!Save()) {
        m_keys = std::move(before);
        return FALSE;
    }
    // Save has just given the file a new stamp. Taking it over keeps the next Refresh from parsing
    // our own write again.
    FileStamp s = Stamp(m_loadedPath);
    m_loadedTime = s.time;
    m_loadedSize = s.size;
    m_loadedInode = s.inode;
    return TRUE;
}

// The pointer leads into the tree and lasts only until a reload or change, so the getters copy
// from it at once. A null name means the value with the empty name.
SettingsStore::Value* SettingsStore::Find(const char* key, const char* name)
{
    Refresh();
    auto it = m_keys.find(Fold(NormalKey(key)));
    if (it == m_keys.end())
        return nullptr;
    std::string folded = Fold(name ? name : "");
    for (Value& v : it->second.values)
        if (Fold(v.name) == folded)
            return &v;
    return nullptr;
}

BOOL SettingsStore::GetString(const char* key, const char* name, CString& value)
{
    Value* v = Find(key, name);
    if (!v || v->type != Value::string)
        return FALSE;
    value = CString(v->bytes);
    return TRUE;
}

BOOL SettingsStore::GetDWord(const char* key, const char* name, DWORD& value)
{
    Value* v = Find(key, name);
    if (!v || v->type != Value::dword)
        return FALSE;
    value = v->number;
    return TRUE;
}

BOOL SettingsStore::GetBinary(const char* key, const char* name, std::vector<BYTE>& value)
{
    Value* v = Find(key, name);
    if (!v || v->type != Value::binary)
        return FALSE;
    value.assign(v->bytes.begin(), v->bytes.end());
    return TRUE;
}

// Does not refresh by itself, so it is called inside Change, after the refresh there. The
// reference holds until another value is added to the same key.
SettingsStore::Value& SettingsStore::Slot(const char* key, const char* name)
{
    std::string path = NormalKey(key);
    Key& k = m_keys[Fold(path)];
    if (k.name.empty())
        k.name = path;
    std::string folded = Fold(name ? name : "");
    for (Value& v : k.values)
        if (Fold(v.name) == folded)
            return v;
    k.values.push_back(Value{});
    k.values.back().name = name ? name : "";
    return k.values.back();
}

BOOL SettingsStore::SetString(const char* key, const char* name, const char* value)
{
    return Change([&] {
        Value& v = Slot(key, name);
        // A number left from an earlier dword stays but is not read, as Save and the getters go by
        // the type.
        v.type = Value::string;
        v.bytes = value ? value : "";
        return true;
    });
}

BOOL SettingsStore::SetDWord(const char* key, const char* name, DWORD value)
{
    return Change([&] {
        Value& v = Slot(key, name);
        v.type = Value::dword;
        v.bytes.clear();
        v.number = value;
        return true;
    });
}

BOOL SettingsStore::SetBinary(const char* key, const char* name, const void* data, UINT bytes)
{
    return Change([&] {
        Value& v = Slot(key, name);
        v.type = Value::binary;
        v.bytes.assign(static_cast<const char*>(data), bytes);
        return true;
    });
}

// When nothing matches, the lambda returns false, so no file is written and the result is TRUE. A
// key that loses its last value remains, and Save still writes its header.
BOOL SettingsStore::DeleteValue(const char* key, const char* name)
{
    return Change([&] {
        auto it = m_keys.find(Fold(NormalKey(key)));
        if (it == m_keys.end())
            return false;
        std::vector<Value>& values = it->second.values;
        std::string folded = Fold(name ? name : "");
        std::size_t before = values.size();
        std::erase_if(values, [&](const Value& v) { return Fold(v.name) == folded; });
        return values.size() != before;
    });
}

BOOL SettingsStore::DeleteKey(const char* key)
{
    std::string folded = Fold(NormalKey(key));
    return Change([&] {
        // The added backslash keeps deleting Software\Tov from taking Software\Tovrin with it. An
        // empty path is the root and removes every key.
        std::size_t removed = std::erase_if(m_keys, [&](const auto& entry) {
            return folded.empty() || entry.first == folded || entry.first.rfind(folded + "\\", 0) == 0;
        });
        return removed > 0;
    });
}

BOOL SettingsStore::KeyExists(const char* key)
{
    Refresh();
    std::string folded = Fold(NormalKey(key));
    if (folded.empty() || m_keys.count(folded))
        return TRUE;
    // A key also exists when only keys below it are stored. Paths sharing a prefix sort together,
    // so the first one at or after the prefix settles it.
    auto it = m_keys.lower_bound(folded + "\\");
    return it != m_keys.end() && it->first.rfind(folded + "\\", 0) == 0;
}

std::vector<CString> SettingsStore::GetSubKeyNames(const char* key)
{
    Refresh();
    std::string folded = Fold(NormalKey(key));
    std::string prefix = folded.empty() ? std::string() : folded + "\\";
    std::vector<CString> names;
    std::set<std::string> seen;
    for (const auto& [path, k] : m_keys) {
        if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size())
            continue;
        // Below Software, the entry Software\Tovrin\Bars leaves Tovrin\Bars here and gives the
        // child Tovrin.
        std::string below = k.name.substr(prefix.size());
        std::string child = below.substr(0, below.find('\\'));
        // Several entries can share a child; it is listed once, spelled as in the first of them.
        if (seen.insert(Fold(child)).second)
            names.push_back(CString(child));
    }
    return names;
}

std::vector<CString> SettingsStore::GetValueNames(const char* key)
{
    Refresh();
    std::vector<CString> names;
    auto it = m_keys.find(Fold(NormalKey(key)));
    if (it != m_keys.end())
        for (const Value& v : it->second.values)
            names.push_back(CString(v.name));
    return names;
}
