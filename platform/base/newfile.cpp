/*
 * Writes a file under a temporary name and gives it its real name only once its bytes are synced.
 * WriteNewFile runs the whole sequence, and the three steps it uses can also be called singly in
 * the same order: make, sync and close, put in place. Errors travel as errno values, so each one
 * is saved before a cleanup call can overwrite it.
 */
#include "platform/base/newfile.h"

#include "platform/base/faultpoint.h"
#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool Place(const std::string& temp, const std::string& target, NewFilePlacing placing)
{
    switch (placing) {
    case NewFilePlacing::Replace:
        return ::rename(temp.c_str(), target.c_str()) == 0;
    case NewFilePlacing::NoReplace:
        return RenameNoReplace(temp, target);
    case NewFilePlacing::Link:
        break;
    }
    // The link gives the file a second name, so dropping the temporary one leaves the target in
    // place.
    if (!HardLink(temp, target))
        return false;
    ::unlink(temp.c_str());
    return true;
}

// Writes all of `bytes`: 0 or the errno value.
int WriteAllOf(int fd, const std::string& bytes)
{
    // A write may take only part of the bytes, so the loop goes on from what is done. An
    // interrupted call is repeated; a write of zero bytes is reported as ENOSPC, as repeating it
    // could loop forever.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = FaultPoint() ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

int MakeNewFileBeside(const std::string& target, std::string& temp)
{
    return FaultPoint() ? -1 : MakePrivateTempFile(FolderOfFile(target), temp);
}

int SyncNewFile(int fd)
{
    int error = !FaultPoint() && ::fsync(fd) == 0 ? 0 : errno;
    // A sync error came first and is kept over a close error.
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

int PutNewFileInPlace(const std::string& temp, const std::string& target, NewFilePlacing placing)
{
    if (FaultPoint() || !Place(temp, target, placing)) {
        const int error = errno;
        ::unlink(temp.c_str());
        return error;
    }
    SyncFolderOf(target);
    return 0;
}

int WriteNewFile(const std::string& target, const std::string& bytes, unsigned mode, NewFilePlacing placing,
                 NewFileId* made)
{
    std::string temp;
    const int fd = MakeNewFileBeside(target, temp);
    if (fd < 0)
        return errno;
    struct stat st {};
    int error = SetFileMode(fd, mode);
    // The id is read from the open descriptor; renaming or linking keeps the inode, so it holds
    // for the target too.
    if (!error && made && ::fstat(fd, &st) != 0)
        error = errno;
    if (!error)
        error = WriteAllOf(fd, bytes);
    // SyncNewFile closes the descriptor even when it fails, so only the other branch may close it
    // here.
    if (!error) {
        error = SyncNewFile(fd);
    } else {
        ::close(fd);
    }
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    // On failure the temporary file is already deleted by the call.
    if (const int placed = PutNewFileInPlace(temp, target, placing))
        return placed;
    if (made)
        *made = {st.st_dev, st.st_ino};
    return 0;
}
