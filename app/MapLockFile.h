#pragma once

// The lock file beside an open map, as office programs keep beside an open
// document: "<map list>-lock" names the machine, the process and the user
// that hold the map, so that another program opening it can say who has it
// and offer to open it read-only. A lock whose process has ended on this
// machine is stale and is taken over; a lock of this very process (a second
// window on the map) is its own.
//
// File layout, text lines: "TOVRIN-LOCK", host name, process id, user name.

#include <string>

class MapLockFile {
public:
    struct Holder {
        std::string host;
        long pid = 0;
        std::string user;
    };

    MapLockFile() = default;
    // Removes the lock file when this object holds it.
    ~MapLockFile();
    MapLockFile(const MapLockFile&) = delete;
    MapLockFile& operator=(const MapLockFile&) = delete;

    // Takes the lock of the map list at `mapList` (a path of this machine):
    // true when it was free, stale or this process's own, or when the lock
    // file cannot be made at all (a read-only folder locks nobody out);
    // false when another running program holds it, with `holder` telling
    // who.
    bool Take(const std::string& mapList, Holder& holder);
    void Release();

    static std::string LockPathOf(const std::string& mapList) { return mapList + "-lock"; }
    // This program as a holder.
    static Holder Self();

private:
    std::string m_path; // the lock file this object holds; empty for none
};
