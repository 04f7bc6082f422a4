#pragma once

// The map's files as they were read or last saved, for the question a save
// asks before it replaces a file that another program changed meanwhile.

#include <map>
#include <optional>
#include <string>
#include <vector>

class MapFileStamps {
public:
    // Notes every file of `files` (paths of this machine) as it is now;
    // what was noted before is forgotten.
    void Note(const std::vector<std::string>& files);
    // Asks, for each file of `files` that changed on disk since it was
    // noted, whether to overwrite it; false at the first No.
    bool ConfirmOverwrites(const std::vector<std::string>& files) const;

private:
    struct Stamp {
        unsigned long long device, inode;
        long long size, seconds, nanoseconds;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> StampOf(const std::string& path);

    std::map<std::string, Stamp> m_stamps;
};
