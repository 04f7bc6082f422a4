/*
 * Publishes a group of files together, with an undo if a move fails. Begin must succeed first;
 * StagedPath then hands out paths and records names, and Commit works through those names in three
 * passes: flush, back up, move. Writers must have finished with their files before Commit, since
 * it flushes and moves whatever is there. The destructor clears up after a build that stops at any
 * point.
 */
#include "tools/MapFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Backups lie in the staging folder beside the new files, so the suffix keeps the two apart.
const char* const kPreviousSuffix = ".previous";

// Flushes a written file to the disk, so the move cannot publish a file whose
// bytes are still only in memory.
bool SyncFile(const std::string& path)
{
    // A name that was staged but never written fails here, which is how Commit notices it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

std::string Reason()
{
    return std::strerror(errno);
}

} // namespace

MapFolder::MapFolder(std::string folder) : m_folder(std::move(folder)) {}

MapFolder::~MapFolder()
{
    RemoveStaging();
}

bool MapFolder::Begin(std::string& error)
{
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec || !fs::is_directory(m_folder)) {
        error = "cannot create the folder " + m_folder + (ec ? ": " + ec.message() : "");
        return false;
    }
    // mkdtemp replaces the X characters in place, so the pattern holds the real path afterwards.
    // It is stored only on success, which leaves the destructor nothing to remove otherwise.
    std::string pattern = (fs::path(m_folder) / ".mapbuilder-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot create a staging folder in " + m_folder + ": " + Reason();
        return false;
    }
    m_staging = pattern;
    return true;
}

std::string MapFolder::StagedPath(const std::string& fileName)
{
    // A name asked for twice is recorded once; a second entry would make Commit try to move a file
    // that has already gone.
    if (std::find(m_files.begin(), m_files.end(), fileName) == m_files.end())
        m_files.push_back(fileName);
    return (fs::path(m_staging) / fileName).string();
}

bool MapFolder::Commit(std::string& error)
{
    // All files are flushed before the first move, so an incomplete one stops the commit with the
    // old map untouched.
    for (const std::string& f : m_files) {
        const std::string staged = (fs::path(m_staging) / f).string();
        if (!SyncFile(staged)) {
            error = "the map's file " + f + " was not written completely";
            return false;
        }
    }
    // Keep a link to every file that is about to be replaced, to put it back
    // should a later move fail. (Anything but a file in the way makes its
    // move fail, and the files moved before it are put back.)
    for (const std::string& f : m_files) {
        const fs::path target = fs::path(m_folder) / f;
        const fs::path previous = fs::path(m_staging) / (f + kPreviousSuffix);
        std::error_code ec;
        // Having no backup later tells the undo loop that the file is new and is to be removed.
        if (!fs::is_regular_file(target, ec))
            continue;
        // A hard link keeps the old contents reachable after the rename replaces the target's
        // name. Where a link cannot be made, a copy serves instead.
        if (::link(target.c_str(), previous.c_str()) != 0) {
            fs::copy_file(target, previous, ec);
            if (ec) {
                error = "cannot keep a copy of " + target.string() + ": " + ec.message();
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const fs::path target = fs::path(m_folder) / m_files[i];
        if (std::rename((fs::path(m_staging) / m_files[i]).c_str(), target.c_str()) == 0)
            continue;
        // The message is built before the undo loop, whose own calls could change errno.
        error = "cannot move the new " + m_files[i] + " into " + m_folder + ": " + Reason();
        // Only the files before the failed one have moved: if the third fails, i is 2 and files 0
        // and 1 are undone.
        for (std::size_t j = 0; j < i; ++j) {
            const fs::path moved = fs::path(m_folder) / m_files[j];
            const fs::path previous = fs::path(m_staging) / (m_files[j] + kPreviousSuffix);
            std::error_code ec;
            if (fs::exists(previous, ec))
                std::rename(previous.c_str(), moved.c_str());
            else
                fs::remove(moved, ec);
        }
        return false;
    }
    RemoveStaging();
    return true;
}

void MapFolder::RemoveStaging()
{
    // Empty when Begin made no staging folder or it was removed already, so the destructor does
    // nothing after a successful Commit.
    if (m_staging.empty())
        return;
    std::error_code ec;
    fs::remove_all(m_staging, ec);
    m_staging.clear();
}
