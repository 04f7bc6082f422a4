/*
 * Holds the two bitmap folders, empty at first, and joins a folder to a bitmap name.
 */
#include "engine/folders.h"

#include <cstring>
#include <string>

char g_szSymbolDir[FOLDER_BUFFER_SIZE] = "";
char g_szPatternDir[FOLDER_BUFFER_SIZE] = "";

BOOL BitmapPathInFolder(const char* folder, const char* name, std::size_t nameSize, CString* path)
{
    path->Empty();
    // The bound lets a name fill its whole field without a NUL; a null name counts as empty.
    const std::size_t length = name ? strnlen(name, nameSize) : 0;
    const std::string bounded(name ? name : "", length);
    if (bounded.find_first_of("\\/:") != std::string::npos)
        return FALSE;
    const std::size_t folderLength = folder ? strnlen(folder, FOLDER_BUFFER_SIZE) : 0;
    *path = CString(std::string(folder ? folder : "", folderLength) + bounded + ".BMP");
    return TRUE;
}
