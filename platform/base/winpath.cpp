/*
 * Maps stored Windows paths onto the names found on disk. ResolvePath drops the drive, splits the
 * rest into components and rebuilds the path from the left, asking Exists for the exact name first
 * and FindNoCase only when that fails. Each lookup therefore runs in the folder already corrected
 * by the steps before it.
 */
#include "platform/base/winpath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a link whose target is missing still counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

// The name under `folder` that equals `name` ignoring case; "" when none does.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        // readdir gives no fixed order; taking the smallest name makes the result repeatable.
        if (EqualNoCase(name, entry->d_name) && (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0))
            best = entry->d_name;
    }
    closedir(dir);
    return best;
}

} // namespace

std::string ResolvePath(const char* path)
{
    if (!path || !*path)
        return {};
    const char* p = path;
    // C:\Maps\a.glb leaves \Maps\a.glb, which is rooted; C:a.glb leaves a relative a.glb.
    if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':')
        p += 2;

    std::vector<std::string> parts;
    std::string part;
    for (const char* c = p; *c; ++c) {
        if (IsSeparator(*c)) {
            if (!part.empty())
                parts.push_back(std::move(part));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            part.clear();
        } else {
            part += *c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));

    bool rooted = IsSeparator(p[0]);
    std::string out = rooted ? "/" : "";
    bool onDisk = true; // false once a component exists in no spelling
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& name = parts[i];
        std::string folder = out;
        std::string candidate = out + name;
        // Once a component is missing, nothing below it can exist, and the disk is no longer
        // asked.
        if (onDisk && name != "." && name != ".." && !Exists(candidate)) {
            std::string found = FindNoCase(folder, name);
            if (found.empty())
                onDisk = false;
            else
                candidate = out + found;
        }
        out = candidate;
        if (i + 1 < parts.size())
            out += '/';
    }
    std::size_t len = std::strlen(p);
    // For a path of separators alone, `out` is already "/" and must not get a second one.
    if (len > 0 && IsSeparator(p[len - 1]) && !parts.empty())
        out += '/';
    return out;
}

std::size_t FileNamePosition(const std::string& path)
{
    std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? 0 : at + 1;
}

std::string FolderOfFile(const std::string& path)
{
    const std::size_t at = FileNamePosition(path);
    return at ? path.substr(0, at) : std::string(".");
}

std::string DisplayPath(const std::string& path)
{
    // A path with neither sign is returned without touching the disk.
    const bool stored = path.find('\\') != std::string::npos || (path.size() >= 2 && path[1] == ':');
    return stored ? ResolvePath(path.c_str()) : path;
}
