/*
 * Clears the write bits of a path, tests whether that stopped this process and, if not, sets the
 * file system's immutable flag. The destructor undoes only what was done.
 */
#include "tests/support/UnwritableFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SetImmutable(const std::string& path, bool on)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so that only the immutable bit changes.
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

} // namespace

UnwritableFile::UnwritableFile(std::string path)
    : m_path(std::move(path))
{
    struct stat st {};
    if (stat(m_path.c_str(), &st) != 0)
        return;
    // For example, 0640 is remembered and 0440 is set.
    m_mode = st.st_mode & 07777;
    chmod(m_path.c_str(), m_mode & ~0222u);
    if (access(m_path.c_str(), W_OK) == 0)
        m_immutable = SetImmutable(m_path, true);
}

UnwritableFile::~UnwritableFile()
{
    // The flag has to go first, because chmod fails on an immutable file.
    if (m_immutable)
        SetImmutable(m_path, false);
    if (m_mode != 0)
        chmod(m_path.c_str(), m_mode);
}

bool UnwritableFile::Refuses() const
{
    return access(m_path.c_str(), W_OK) != 0;
}
