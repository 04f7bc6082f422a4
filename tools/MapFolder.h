#pragma once

// The folder a map is built into. Every file of the map is first written
// into a staging folder inside it; only when all of them are complete are
// they moved over the files of the same names, so a build that fails leaves
// an existing map exactly as it was. Other files of the folder (a licence,
// a read-me) are left alone.

#include <string>
#include <vector>

class MapFolder {
public:
    explicit MapFolder(std::string folder);
    // Removes the staging folder and what is still in it.
    ~MapFolder();
    MapFolder(const MapFolder&) = delete;
    MapFolder& operator=(const MapFolder&) = delete;

    // Creates the folder (and its parents) when missing, and the staging
    // folder in it. False with `error` when either cannot be made.
    bool Begin(std::string& error);

    // Where to write the map's file of this name; the name is remembered as
    // one of the map's files.
    std::string StagedPath(const std::string& fileName);
    const std::string& Folder() const { return m_folder; }
    // The names of the map's files, in the order they were first staged.
    const std::vector<std::string>& Files() const { return m_files; }

    // Moves every staged file into the folder. When a move fails, the files
    // already moved are put back as they were and the result is false.
    bool Commit(std::string& error);

private:
    void RemoveStaging();

    std::string m_folder;
    std::string m_staging;
    std::vector<std::string> m_files;
};
