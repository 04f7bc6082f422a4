#pragma once

// The files that belong to the maps of map-list files, as a save's journal
// must name them: the map list itself, every layer file of its maps with its
// road-graph pair (".glb" and ".glt" of one name), and each map's attribute
// database, each found where opening the map finds it (relocation into the
// map list's folder included). A map list that cannot be read adds only
// itself. Paths are compared as the files they lead to.

#include <set>
#include <string>

class MapFileSet {
public:
    // Adds the files of the map list at `mapList` (a path of this machine).
    void AddMapList(const std::string& mapList);
    bool Contains(const std::string& path) const;
    // The folders that hold a file of the set.
    std::set<std::string> Folders() const { return m_folders; }

private:
    void AddFile(const std::string& path);
    void AddLayer(const std::string& path);

    std::set<std::string> m_files;
    std::set<std::string> m_layers; // folder and lower-case stem
    std::set<std::string> m_folders;
};
