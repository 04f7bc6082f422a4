/*
 * Both ways of opening follow one path: drop whatever this object had open, resolve the name, get
 * a descriptor, lock it, and only then hand it to the base class through Attach. Until Attach, the
 * local descriptor belongs to the function, which closes it on failure and reports through
 * FillError and FALSE.
 */
#include "platform/base/PrivateFile.h"

#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// 0, or EBUSY (a sharing violation) when another task holds the file.
int LockExclusively(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // holder.
    return errno == EWOULDBLOCK ? EBUSY : errno;
}

} // namespace

BOOL PrivateFile::Create(const char* lpszFileName, CFileException* pError)
{
    Abort();
    const std::string target = ResolvePath(lpszFileName);
    if (target.empty()) {
        FillError(pError, ENOENT, lpszFileName);
        return FALSE;
    }
    std::string temp;
    const int fd = MakePrivateTempFile(FolderOfFile(target), temp);
    if (fd < 0) {
        FillError(pError, errno, lpszFileName);
        return FALSE;
    }
    // The lock is taken before the rename, so the new file never stands unlocked under its final
    // name.
    int failure = LockExclusively(fd);
    if (!failure && ::rename(temp.c_str(), target.c_str()) != 0)
        failure = errno;
    if (failure) {
        ::close(fd);
        ::unlink(temp.c_str());
        FillError(pError, failure, lpszFileName);
        return FALSE;
    }
    return Attach(fd, lpszFileName, modeReadWrite, pError);
}

BOOL PrivateFile::OpenExisting(const char* lpszFileName, CFileException* pError)
{
    Abort();
    const std::string path = ResolvePath(lpszFileName);
    if (path.empty()) {
        FillError(pError, ENOENT, lpszFileName);
        return FALSE;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A symbolic link at the path gives ELOOP: it is refused as denied.
        FillError(pError, errno == ELOOP ? EACCES : errno, lpszFileName);
        return FALSE;
    }
    // The descriptor is examined, not the path, so the file checked is the very one opened.
    struct stat st;
    int failure = 0;
    if (::fstat(fd, &st) != 0)
        failure = errno;
    else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)))
        failure = EACCES;
    if (!failure)
        failure = LockExclusively(fd);
    if (failure) {
        ::close(fd);
        FillError(pError, failure, lpszFileName);
        return FALSE;
    }
    return Attach(fd, lpszFileName, modeReadWrite, pError);
}
