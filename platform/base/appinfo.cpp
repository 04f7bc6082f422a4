/*
 * Answers what the program is called and where its own and its settings folders are. Values set by
 * the caller live in one shared AppInfo and win over those worked out from /proc/self/exe and the
 * environment. Folders are returned with a trailing slash, so a file name can be appended
 * directly.
 */
#include "platform/base/appinfo.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

struct AppInfo {
    std::string title;
    // Tells a title set to empty text from one not set yet.
    bool titleSet = false;
    std::string configFolder;
};

AppInfo& Info()
{
    static AppInfo info;
    return info;
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ProgramFile()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

} // namespace

void SetAppTitle(const char* title)
{
    Info().title = title ? title : "";
    Info().titleSet = true;
}

// The pointer holds until SetAppTitle changes the title.
const char* GetAppTitle()
{
    AppInfo& info = Info();
    if (!info.titleSet) {
        info.title = std::filesystem::path(ProgramFile()).stem().string();
        info.titleSet = true;
    }
    return info.title.c_str();
}

const char* AfxGetAppName()
{
    return GetAppTitle();
}

std::string GetProgramFolder()
{
    std::string exe = ProgramFile();
    return exe.empty() ? std::string("./") : WithSlash(std::filesystem::path(exe).parent_path().string());
}

std::string GetConfigFolder()
{
    if (!Info().configFolder.empty())
        return Info().configFolder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored. With HOME=/home/u the result is
    // /home/u/.config/Tovrin/.
    std::string base = (xdg && xdg[0] == '/') ? std::string(xdg) : HomeFolder() + "/.config";
    return WithSlash(base) + "Tovrin/";
}

void SetConfigFolder(const std::string& folder)
{
    // An empty folder removes the override.
    Info().configFolder = folder.empty() ? std::string() : WithSlash(folder);
}
