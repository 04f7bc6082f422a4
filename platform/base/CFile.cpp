/*
 * Implements binary file access over a POSIX descriptor held in m_hFile, where hFileNull means
 * closed. Open translates the mode flags, resolves the name and hands the new descriptor to
 * Attach, which accepts or closes it. Later calls work on that descriptor and share its file
 * position. Failures reach the caller as CFileException, except that Open reports through its
 * optional error object and Abort and the destructor stay silent.
 */
#include "platform/base/CFile.h"

#include "platform/base/faultpoint.h"
#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

int AccessFlags(UINT nOpenFlags)
{
    // The low two bits hold the access mode; the unused value 3 gives -1, which Open refuses
    // before touching the disk.
    switch (nOpenFlags & 3) {
    case CFile::modeRead: return O_RDONLY;
    case CFile::modeWrite: return O_WRONLY;
    case CFile::modeReadWrite: return O_RDWR;
    default: return -1;
    }
}

// Sharing modes become advisory locks that nobody has to wait for.
void LockForSharing(int fd, UINT nOpenFlags)
{
    // Bits 0x70 hold the sharing mode. LOCK_NB makes flock return at once, and its result is
    // ignored, so a lock held elsewhere does not stop the open.
    UINT share = nOpenFlags & 0x70;
    if (share == CFile::shareExclusive || share == CFile::shareDenyRead)
        flock(fd, LOCK_EX | LOCK_NB);
    else if (share == CFile::shareDenyWrite)
        flock(fd, LOCK_SH | LOCK_NB);
}

} // namespace

void CFile::FillError(CFileException* pError, int osError, const char* lpszFileName)
{
    if (!pError)
        return;
    pError->m_cause = CFileException::OsErrorToException(osError);
    pError->m_lOsError = osError;
    pError->m_strFileName = lpszFileName ? lpszFileName : "";
}

CFile::CFile(int hFile) : m_hFile(static_cast<UINT>(hFile)) {}

CFile::CFile(const char* lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    // During construction this runs CFile's own Open, even when a derived class overrides it.
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    CloseDescriptor();
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // An object can be reopened: the file it held is closed first, even if the new open then
    // fails.
    Abort();
    int access = AccessFlags(nOpenFlags);
    std::string path = ResolvePath(lpszFileName);
    if (access < 0 || path.empty()) {
        FillError(pError, access < 0 ? EINVAL : ENOENT, lpszFileName);
        return FALSE;
    }
    int flags = access | O_CLOEXEC | O_NONBLOCK; // no blocking on a FIFO before it is refused
    // modeNoTruncate counts only together with modeCreate; without modeCreate a missing file is an
    // error and an existing one keeps its contents.
    if (nOpenFlags & modeCreate)
        flags |= O_CREAT | ((nOpenFlags & modeNoTruncate) ? 0 : O_TRUNC);
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        FillError(pError, errno, lpszFileName);
        return FALSE;
    }
    return Attach(fd, lpszFileName, nOpenFlags, pError);
}

BOOL CFile::Attach(int fd, const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    struct stat st;
    // From here Attach owns fd, so it must close it on refusal; the caller does not.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        FillError(pError, EACCES, lpszFileName);
        return FALSE;
    }
    // O_NONBLOCK was needed only for the open itself, so the other status flags are kept and this
    // one is cleared.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    LockForSharing(fd, nOpenFlags);
    m_hFile = static_cast<UINT>(fd);
    m_strFileName = lpszFileName;
    return TRUE;
}

int CFile::CloseDescriptor()
{
    if (m_hFile == hFileNull)
        return 0;
    int result = ::close(static_cast<int>(m_hFile));
    // Cleared even when close failed: Linux has released the number by then, and a second close
    // could hit another file that reuses it.
    m_hFile = hFileNull;
    return result == 0 ? 0 : errno;
}

void CFile::Close()
{
    if (int osError = CloseDescriptor())
        ThrowOsError(osError);
}

void CFile::Abort()
{
    CloseDescriptor();
}

void CFile::ThrowOsError(int osError) const
{
    // Windows reports a read or write on a file not opened for it as denied access.
    if (osError == EBADF && m_hFile != hFileNull)
        osError = EACCES;
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, m_strFileName);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    UINT done = 0;
    // One read may deliver less than asked, so the loop goes on until the count is met or read
    // returns 0. Asking for 10 bytes with 6 left gives 6, then 0, and the result is 6.
    while (done < nCount) {
        ssize_t n = ::read(static_cast<int>(m_hFile), static_cast<char*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    // Checked before any byte is written, so a simulated failure leaves the file unchanged.
    if (FaultPoint(FaultCall::Write))
        ThrowOsError(errno);
    UINT done = 0;
    while (done < nCount) {
        ssize_t n = ::write(static_cast<int>(m_hFile), static_cast<const char*>(lpBuf) + done, nCount - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    // An unknown origin becomes -1 and throws badSeek without moving the position.
    int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (whence < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    off_t pos = ::lseek(static_cast<int>(m_hFile), lOff, whence);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<LONG>(pos);
}

DWORD CFile::GetPosition() const
{
    // Seeking 0 bytes from the current position reports it without moving it.
    off_t pos = ::lseek(static_cast<int>(m_hFile), 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<DWORD>(pos);
}

DWORD CFile::GetLength() const
{
    struct stat st;
    if (fstat(static_cast<int>(m_hFile), &st) != 0)
        ThrowOsError(errno);
    // Longer files than a 32-bit length can say are not of this program.
    return st.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<DWORD>(st.st_size);
}

void CFile::SetLength(DWORD dwNewLen)
{
    // The file position stays where it was; bytes added by growing read as zero.
    if (::ftruncate(static_cast<int>(m_hFile), static_cast<off_t>(dwNewLen)) != 0)
        ThrowOsError(errno);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // EINVAL and EROFS mean the descriptor does not support syncing, which is not treated as a
    // failed flush.
    if (::fdatasync(static_cast<int>(m_hFile)) != 0 && errno != EINVAL && errno != EROFS)
        ThrowOsError(errno);
}

CString CFile::GetFileName() const
{
    return m_strFileName.Mid(static_cast<int>(FileNamePosition(m_strFileName.str())));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the last extension goes: city.old.glb gives city.old.
    return dot < 0 ? name : name.Left(dot);
}

void CFile::Rename(const char* lpszOldName, const char* lpszNewName)
{
    // As on Windows, an existing file under the new name is not replaced.
    if (RenameNoReplace(ResolvePath(lpszOldName), ResolvePath(lpszNewName)))
        return;
    // Saved at once, because later calls may overwrite errno.
    const int osError = errno;
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, lpszOldName);
}

void CFile::Remove(const char* lpszFileName)
{
    std::string path = ResolvePath(lpszFileName);
    if (path.empty() || ::unlink(path.c_str()) != 0) {
        // With an empty path unlink never ran, so errno would be stale and ENOENT stands in.
        int osError = path.empty() ? ENOENT : errno;
        AfxThrowFileException(CFileException::OsErrorToException(osError), osError, lpszFileName);
    }
}
