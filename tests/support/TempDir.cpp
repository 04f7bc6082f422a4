/*
 * Makes a uniquely named folder under the system's temporary directory, or under TOVRIN_TEST_TMP
 * when that is set, and deletes the whole tree in the destructor.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
{
    std::string base = std::filesystem::temp_directory_path().string();
    if (const char* dir = std::getenv("TOVRIN_TEST_TMP")) {
        std::filesystem::create_directories(dir);
        base = dir;
    }
    std::string pattern = base + "/tovrin-test-XXXXXX";
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder under " + base);
    m_path = pattern;
}

TempDir::~TempDir()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
    std::string path = File(name);
    // A name such as "a/b.txt" gets its subfolder made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

std::string TempDir::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

int TempDir::EntryCount(const std::string& folder)
{
    int n = 0;
    // Counts direct entries without descending into subfolders.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}
