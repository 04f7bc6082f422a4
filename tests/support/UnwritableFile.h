#pragma once

#include <string>

// A file or folder that this process cannot write while the object lives:
// its write permissions taken away and, for a process that ignores them (one
// run as root), marked immutable as well. Both are undone at the end, so the
// test's folder can be removed.
class UnwritableFile {
public:
    explicit UnwritableFile(std::string path);
    ~UnwritableFile();
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    // Whether writing is refused now (false where the file system cannot
    // mark it immutable for root); a test skips itself when not.
    bool Refuses() const;

private:
    std::string m_path;
    unsigned m_mode = 0;
    bool m_immutable = false;
};
