#pragma once

// A map of one layer in a folder of its own, its lock file, and other
// programs on it: each in a process of its own that opens the map when told
// to, says how it opened it, and closes it when told to.

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>

// The id of a process that has ended.
long EndedProcess();

// A lock as the program writes it: the magic, host, process id and user
// ("someone"), then `more` (lines of the boot id, namespace and start time).
std::string LockText(const std::string& host, long pid, const std::string& more = "");

// Whether a lock's text names that process.
bool NamesProcess(const std::string& lock, pid_t pid);

class OtherProgram {
public:
    enum Outcome : char { Writing = 'W', ReadOnly = 'R', NotOpened = 'N', Paused = 'P' };

    // Starts the program on `mapList`; it answers the lock question with
    // `answer`. With `namespacePid` it runs as that process id of a new
    // process-id namespace, as a program in a container does (see
    // CanMakePidNamespaces). `setUp` runs in it first.
    OtherProgram(const std::string& mapList, int answer, int namespacePid = 0, const std::function<void()>& setUp = {});
    ~OtherProgram();
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Lets it open the map (or go on after a pause).
    void Go();
    // What it says next: how it opened the map, or that it paused.
    char Says();
    // Closes its map and waits for it to end: its exit status.
    int Close();
    pid_t Pid() const { return m_pid; }

    // For the stale-lock pause of the program's own process: says Paused
    // and waits for Go.
    static void PauseHere();

private:
    pid_t m_pid = -1;
    int m_go[2] = {-1, -1};
    int m_says[2] = {-1, -1};
};

// Whether this system lets a test make process-id namespaces.
bool CanMakePidNamespaces();

class MapLock : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDir m_dir;
    std::string m_list;
    std::string m_lock;
};
