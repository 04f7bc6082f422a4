#pragma once

// A CFile for writing a file that replaces another, so that a failed save
// leaves the old file whole: the bytes go to a private temporary file in the
// target's folder, and Close flushes it to the disk and renames it over the
// target in one step. Until then the target is untouched; a writer that is
// destroyed or aborted without Close (an exception on the way) deletes its
// temporary file and the target stays as it was.
//
//     SafeFileWriter f;
//     if (!f.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) ...
//     f.Write(...);   // throws CFileException on failure
//     f.Close();      // the target is replaced only here
//
// The new file keeps the permission bits of the file it replaces (a new
// target gets 0666 less the umask); a target that is a symbolic link has the
// file it points at replaced. With modeNoTruncate the temporary file starts
// as a copy of the target, for writers that change a file in place. The file
// is always open for reading and writing. While a ReplacementBatch is open,
// Close leaves the new file to the batch, which puts it in place, with the
// checksum of its bytes when they were written in order from the start.

#include "platform/base/CFile.h"
#include "platform/base/ContentChecksum.h"

#include <string>

class SafeFileWriter : public CFile {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter() override;

    // FALSE when the temporary file cannot be made (or, with
    // modeNoTruncate, the target cannot be copied); *pError tells why.
    BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Replaces the target with what was written. Throws CFileException when
    // that fails; the temporary file is then deleted and the target is as
    // it was.
    void Close() override;
    // As Close, but a target that exists by then is not replaced (the
    // exception's cause is accessDenied).
    void CloseNoReplace();
    // Deletes what was written; the target stays as it was.
    void Abort() override;
    void Write(const void* lpBuf, UINT nCount) override;
    LONG Seek(LONG lOff, UINT nFrom) override;
    void SetLength(DWORD dwNewLen) override;

    // The path of this machine that Close replaces.
    const std::string& TargetPath() const { return m_targetPath; }
    const std::string& TempPath() const { return m_tempPath; }

private:
    void Commit(bool replace);
    void Discard();

    std::string m_targetPath;
    std::string m_tempPath;
    ContentChecksum m_written;
    // The bytes are taken into m_written: an open batch takes checksums, and
    // every byte so far was written once, from the start.
    bool m_inOrder = false;
};
