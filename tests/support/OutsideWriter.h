#pragma once

#include <string>
#include <sys/types.h>

// Runs `sql` on the database file at `path` in a separate process that does
// not wait for locks: the engine's result code (0 committed, 5 busy), or -1
// when the process could not be run.
int RunOutsideWriter(const std::string& path, const std::string& sql);

// Another program inside a transaction on the database file at `path`: it
// runs `sql` (which begins the transaction) and holds what it took until
// Release, which lets it commit.
class HeldDatabase {
public:
    HeldDatabase(const std::string& path, const std::string& sql);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    // Whether the program runs and its text ran.
    bool Holds() const { return m_holds; }
    // Lets the program commit and end: the engine's result code, or -1.
    int Release();

private:
    pid_t m_child = -1;
    int m_toChild = -1;
    bool m_holds = false;
};
