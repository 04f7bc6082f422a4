#pragma once

#include <string>

// A fresh folder for one test, removed with everything in it when the object
// goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a file inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    // Writes bytes to a file inside the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file; an empty string when it cannot be read.
    static std::string Read(const std::string& path);
    // The number of entries in a folder (files and folders alike).
    static int EntryCount(const std::string& folder);

private:
    std::string m_path;
};
