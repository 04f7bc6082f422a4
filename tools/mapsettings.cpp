/*
 * Writes the small files that accompany a map list; on failure both functions return false with a
 * message naming the path.
 */
#include "tools/mapsettings.h"

#include "platform/base/CFile.h"
#include "platform/base/profile.h"

bool WriteMapSettings(const std::string& path, const std::string& topologyKey, const std::string& streetKey,
                      std::string& error)
{
    // The second key is tried only after the first was stored.
    if (!WritePrivateProfileString("TopoView", "Topo", topologyKey.c_str(), path.c_str()) ||
        !WritePrivateProfileString("RoadView", "Road", streetKey.c_str(), path.c_str())) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteEmptyFile(const std::string& path, std::string& error)
{
    CFile file;
    CFileException e;
    // modeCreate cuts a file that already exists to zero length, so the result is empty either
    // way.
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &e)) {
        error = "cannot create " + path + ": " + e.GetErrorText();
        return false;
    }
    try {
        file.Close();
    } catch (CFileException& closing) {
        error = "cannot write " + path + ": " + closing.GetErrorText();
        return false;
    }
    return true;
}
