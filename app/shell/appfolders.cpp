/*
 * Fills four global folder buffers from the settings file, running one table of key, default
 * subfolder and target buffer through a single loop.
 */
#include "app/shell/appfolders.h"

#include "platform/base/appinfo.h"
#include "platform/base/profile.h"

char g_szSystemLibDir[FOLDER_BUFFER_SIZE] = "";
char g_szMapDir[FOLDER_BUFFER_SIZE] = "";

CString DefaultProgramFolder(const char* subfolder)
{
    // No separator is put between the two parts, so GetProgramFolder has to return its path with
    // one at the end.
    return CString(GetProgramFolder().c_str()) + subfolder + "/";
}

void ReadFolderSettings()
{
    const struct {
        const char* key;
        const char* subfolder;
        char* buffer;
    } folders[] = {
        {"SymbolDir", "symbols", g_szSymbolDir},
        {"PatternDir", "patterns", g_szPatternDir},
        {"SystemLibDir", "SystemLib", g_szSystemLibDir},
        {"MapDir", "Maps", g_szMapDir},
    };
    for (const auto& folder : folders)
        ::GetPrivateProfileString(FOLDER_SECTION, folder.key, DefaultProgramFolder(folder.subfolder), folder.buffer,
                                  FOLDER_BUFFER_SIZE, PROGRAM_SETTINGS_FILE);
}
