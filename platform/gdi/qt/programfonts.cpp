/*
 * Registers the fonts in the program's own folder with Qt, once per run. The folder and the loaded
 * flag share one state object, so SetProgramFontFolder has to be called before LoadProgramFonts
 * does its work; a later change does not trigger another load. AddFontFolder can also be called
 * directly, for further folders.
 */
#include "platform/gdi/winapi/programfonts.h"

#include "platform/base/appinfo.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <vector>

#include <strings.h>

namespace {

struct ProgramFonts {
    std::string folder;
    bool loaded = false;
};

ProgramFonts& State()
{
    static ProgramFonts state;
    return state;
}

bool IsFontFile(const std::filesystem::path& path)
{
    const std::string ext = path.extension().string();
    for (const char* known : {".ttf", ".otf", ".ttc", ".otc"})
        if (strcasecmp(ext.c_str(), known) == 0)
            return true;
    return false;
}

}  // namespace

void LoadProgramFonts()
{
    ProgramFonts& state = State();
    // Without a GUI application this returns before the flag is set, so a later call can still
    // load the fonts.
    if (state.loaded || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    state.loaded = true;
    AddFontFolder(GetProgramFontFolder());
}

std::string GetProgramFontFolder()
{
    const std::string& folder = State().folder;
    return folder.empty() ? GetProgramFolder() + "Fonts/" : folder;
}

void SetProgramFontFolder(const std::string& folder)
{
    State().folder = folder;
}

// Returns the number of files registered, not of font families. A folder that cannot be opened
// gives 0.
int AddFontFolder(const std::string& folder)
{
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && IsFontFile(it->path()))
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the registration order repeatable.
    std::sort(files.begin(), files.end());
    int added = 0;
    for (const std::filesystem::path& file : files) {
        // Registered from memory, so the font keeps drawing whatever becomes
        // of the file while the program runs.
        QFile in(QString::fromStdString(file.string()));
        if (in.open(QIODevice::ReadOnly) && QFontDatabase::addApplicationFontFromData(in.readAll()) >= 0)
            ++added;
        else
            qWarning("The font file %s cannot be read; it is left out.", file.c_str());
    }
    return added;
}
