#pragma once

// The lock file beside an open map, as office programs keep beside an open
// document: "<map list>-lock" names the program that holds the map, so that
// another program opening it can say who has it and offer to open it
// read-only.
//
// File layout, text lines each ended by '\n', at most kMaxBytes in all; a
// line without its end (cut short by a crash) does not count:
//   TOVRIN-LOCK
//   host name                 at most 255 characters
//   process id                decimal, 1 to the largest pid_t
//   user name                 at most 255 characters; may be missing
//   boot id of the machine    } these three tell apart machines of one name,
//   process-id namespace      } restarts and containers; locks of older
//   process start time        } versions end after the user (decimal ticks)
// Only a regular file is read, opened without waiting (a named pipe would
// wait for a writer).
//
// Who holds a map: a lock whose holder cannot be asked holds it: one of
// another machine, of another boot of this one (the two cannot be told
// apart when machines share a name) or of another process-id namespace. One
// of this machine's namespace holds it while its process runs and started
// when the lock says; a lock whose process ended, whose process id was
// taken by a later process or can be no process at all, or that names no
// holder (cut short by a crash, or no lock file) is stale and is taken over.
// One that names no holder and cannot be moved away (a folder) holds the
// map for a holder of process 0.
//
// Taking: the lock is written whole and synced under a unique name and
// linked into its place (newfile.h), which fails when a lock is there
// (without hard links it is made in its place with O_EXCL). A stale lock is moved aside under a unique name,
// checked to be the very lock judged stale, and only then deleted, so that
// of programs that find it stale at once only one can take the map; a lock
// that turns out to be another's is put back.
//
// Within one program the maps of one lock file share it: it is removed when
// the last of them lets it go, and only while it still names this program.

#include <cstddef>
#include <ctime>
#include <string>

class MapLockFile {
public:
    // Who a lock names, and which lock file named it.
    struct Holder {
        std::string host;
        long pid = 0;
        std::string user;
        std::string bootId;               // "" when the lock does not say
        std::string pidNamespace;         // "" when the lock does not say
        unsigned long long startTime = 0; // 0 when the lock does not say
        std::time_t written = 0;          // the lock file's modification time
        unsigned long long device = 0;
        unsigned long long inode = 0;
    };

    static constexpr std::size_t kMaxBytes = 1024;

    MapLockFile() = default;
    // Releases the lock.
    ~MapLockFile();
    MapLockFile(MapLockFile&& other) noexcept;
    // Releases the lock held, then holds `other`'s.
    MapLockFile& operator=(MapLockFile&& other) noexcept;
    MapLockFile(const MapLockFile&) = delete;
    MapLockFile& operator=(const MapLockFile&) = delete;

    // Takes the lock of the map list at `mapList` (a path of this machine):
    // true when it was free, stale or this program's own, or when no lock
    // file can be made at all (a read-only folder locks nobody out); false
    // when another program holds it, with `holder` telling who. The lock
    // `ended` (one a user was shown and knows has ended) counts as stale; a
    // lock that changed since is judged afresh.
    bool Take(const std::string& mapList, Holder& holder, const Holder* ended = nullptr);
    void Release();

    static std::string LockPathOf(const std::string& mapList) { return mapList + "-lock"; }
    // This program as a holder.
    static Holder Self();

    // Tests: called when a lock was judged stale, before it is taken over,
    // so that another program can be let in between; nullptr for none.
    static void SetStaleLockPause(void (*pause)());

private:
    // Holds the lock file at `path`, one more of this program's holders.
    void Hold(const std::string& path, unsigned long long device, unsigned long long inode);

    std::string m_path; // the lock file this object holds; empty for none
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
};
