#include "platform/base/ReplacementBatch.h"

#include "platform/base/CException.h"
#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <filesystem>

namespace {

ReplacementBatch*& OpenBatch()
{
    static ReplacementBatch* batch = nullptr;
    return batch;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t at = FileNamePosition(path);
    return at ? path.substr(0, at) : std::string(".");
}

} // namespace

ReplacementBatch::ReplacementBatch()
{
    assert(!OpenBatch() && "only one replacement batch may be open");
    OpenBatch() = this;
}

ReplacementBatch::~ReplacementBatch()
{
    Discard();
    if (OpenBatch() == this)
        OpenBatch() = nullptr;
}

ReplacementBatch* ReplacementBatch::Current()
{
    return OpenBatch();
}

void ReplacementBatch::Hold(const std::string& tempPath, const std::string& target)
{
    for (Pending& pending : m_pending) {
        if (pending.target == target) {
            ::unlink(pending.temp.c_str());
            pending.temp = tempPath;
            return;
        }
    }
    m_pending.push_back({tempPath, target, std::string()});
}

bool ReplacementBatch::KeepOldFile(Pending& pending, int& error)
{
    struct stat st;
    if (::stat(pending.target.c_str(), &st) != 0) {
        error = errno;
        return error == ENOENT; // nothing to keep
    }
    std::string backup;
    const int fd = MakePrivateTempFile(FolderOf(pending.target), backup);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    ::unlink(backup.c_str());
    if (::link(pending.target.c_str(), backup.c_str()) != 0) {
        // A file system without hard links keeps a copy instead.
        std::error_code failed;
        std::filesystem::copy_file(pending.target, backup, std::filesystem::copy_options::overwrite_existing, failed);
        if (failed) {
            ::unlink(backup.c_str());
            error = failed.value();
            return false;
        }
    }
    pending.backup = backup;
    return true;
}

void ReplacementBatch::Commit()
{
    std::size_t failedAt = m_pending.size();
    int error = 0;
    for (std::size_t i = 0; i < m_pending.size() && failedAt == m_pending.size(); ++i)
        if (!KeepOldFile(m_pending[i], error))
            failedAt = i;
    std::size_t replaced = 0;
    for (; failedAt == m_pending.size() && replaced < m_pending.size(); ++replaced) {
        if (::rename(m_pending[replaced].temp.c_str(), m_pending[replaced].target.c_str()) != 0) {
            error = errno;
            failedAt = replaced;
            break;
        }
    }
    if (failedAt != m_pending.size()) {
        const std::string target = m_pending[failedAt].target;
        RestoreOldFiles(replaced);
        DropBackups();
        Discard();
        AfxThrowFileException(CFileException::OsErrorToException(error), error, target.c_str());
    }
    DropBackups();
    for (const Pending& pending : m_pending) {
        const int folder = ::open(FolderOf(pending.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    m_pending.clear();
}

void ReplacementBatch::RestoreOldFiles(std::size_t replaced)
{
    for (std::size_t i = 0; i < replaced; ++i) {
        Pending& pending = m_pending[i];
        if (pending.backup.empty()) {
            ::unlink(pending.target.c_str());
        } else if (::rename(pending.backup.c_str(), pending.target.c_str()) == 0) {
            pending.backup.clear();
        }
        pending.temp.clear(); // renamed away already
    }
}

void ReplacementBatch::DropBackups()
{
    for (Pending& pending : m_pending) {
        if (!pending.backup.empty())
            ::unlink(pending.backup.c_str());
        pending.backup.clear();
    }
}

void ReplacementBatch::Discard()
{
    for (const Pending& pending : m_pending)
        if (!pending.temp.empty())
            ::unlink(pending.temp.c_str());
    m_pending.clear();
}
