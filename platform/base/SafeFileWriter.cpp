/*
 * Writes a file beside its target and swaps it in on closing. Open picks the real target, makes
 * the temporary file and, once nothing can fail any more, stores both paths; Close and
 * CloseNoReplace share Commit, which syncs and then either hands the file to the open batch or
 * places it itself. A non-empty m_tempPath means this object still has to delete that file, which
 * Discard does. A running checksum is kept only while a batch is open and the writing stays
 * sequential.
 */
#include "platform/base/SafeFileWriter.h"

#include "platform/base/ReplacementBatch.h"
#include "platform/base/fileapi.h"
#include "platform/base/newfile.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

mode_t NewFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Copies the whole file `from` to the descriptor; 0 or the errno value.
int CopyInto(const std::string& from, int fd)
{
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    char buf[65536];
    int result = 0;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result = n < 0 ? errno : 0;
            break;
        }
        // A write may take fewer bytes than asked: if 40000 of 65536 go out, the next round writes
        // the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(fd, buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                result = w < 0 ? errno : ENOSPC;
                break;
            }
            done += w;
        }
        if (result)
            break;
    }
    ::close(in);
    // Rewinds the copy so that the caller starts at its first byte, not at its end.
    if (result == 0 && ::lseek(fd, 0, SEEK_SET) < 0)
        result = errno;
    return result;
}

} // namespace

SafeFileWriter::~SafeFileWriter()
{
    Discard();
}

BOOL SafeFileWriter::Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    Discard();
    std::string target = ResolvePath(lpszFileName);
    if (target.empty()) {
        FillError(pError, ENOENT, lpszFileName);
        return FALSE;
    }
    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    // A file marked read-only is not replaced behind its owner's back (even
    // by a user whom the folder lets rename over it).
    if (exists && (!S_ISREG(st.st_mode) || !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))) {
        FillError(pError, EACCES, lpszFileName);
        return FALSE;
    }
    struct stat link;
    // Following the link first puts the temporary file in the real file's folder, and the later
    // rename then replaces that file and not the link.
    if (exists && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code ec;
        std::filesystem::path real = std::filesystem::canonical(target, ec);
        if (!ec)
            target = real.string();
    }

    std::string temp;
    int fd = MakeNewFileBeside(target, temp);
    if (fd < 0) {
        FillError(pError, errno, lpszFileName);
        return FALSE;
    }
    int failure = SetFileMode(fd, exists ? (st.st_mode & 07777) : NewFileMode());
    if (!failure && exists && (nOpenFlags & modeNoTruncate))
        failure = CopyInto(target, fd);
    if (failure) {
        ::close(fd);
        ::unlink(temp.c_str());
        FillError(pError, failure, lpszFileName);
        return FALSE;
    }
    if (!Attach(fd, lpszFileName, nOpenFlags, pError)) {
        ::unlink(temp.c_str());
        return FALSE;
    }
    m_targetPath = target;
    m_tempPath = temp;
    m_written = ContentChecksum();
    // Only a batch, whose journal names the new file's checksum, needs to
    // know the bytes.
    m_inOrder = !(exists && (nOpenFlags & modeNoTruncate)) && ReplacementBatch::Current();
    return TRUE;
}

void SafeFileWriter::Write(const void* lpBuf, UINT nCount)
{
    CFile::Write(lpBuf, nCount);
    if (m_inOrder)
        m_written.Add(lpBuf, nCount);
}

LONG SafeFileWriter::Seek(LONG lOff, UINT nFrom)
{
    // After any seek, even one that moves nothing, later bytes may overwrite earlier ones, so the
    // running sum is given up until the next Open. The batch then gets no checksum and reads the
    // file itself when it writes a journal.
    m_inOrder = false;
    return CFile::Seek(lOff, nFrom);
}

void SafeFileWriter::SetLength(DWORD dwNewLen)
{
    m_inOrder = false;
    CFile::SetLength(dwNewLen);
}

void SafeFileWriter::Commit(bool replace)
{
    if (m_hFile == hFileNull)
        return;
    const int fd = static_cast<int>(m_hFile);
    // The handle is given up before the sync, so a second Close returns at once.
    m_hFile = hFileNull;
    int failure = SyncNewFile(fd);
    // CloseNoReplace goes past the batch, whose plain rename would overwrite an existing target.
    if (!failure && replace && ReplacementBatch::Current()) {
        // The open batch puts the file in place together with the others.
        ReplacementBatch::Current()->Hold(m_tempPath, m_targetPath, m_inOrder ? &m_written : nullptr);
        // The batch now owns the temporary file; with the path still set, the destructor would
        // delete it before the batch commits.
        m_tempPath.clear();
        m_targetPath.clear();
        return;
    }
    if (!failure)
        failure = PutNewFileInPlace(m_tempPath, m_targetPath,
                                    replace ? NewFilePlacing::Replace : NewFilePlacing::NoReplace);
    if (failure) {
        Discard();
        ThrowOsError(failure);
    }
    m_tempPath.clear();
    m_targetPath.clear();
}

void SafeFileWriter::Close()
{
    Commit(true);
}

void SafeFileWriter::CloseNoReplace()
{
    Commit(false);
}

void SafeFileWriter::Abort()
{
    Discard();
}

void SafeFileWriter::Discard()
{
    CloseDescriptor();
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_targetPath.clear();
}
