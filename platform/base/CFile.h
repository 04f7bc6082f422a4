#pragma once

// The framework's binary file over a Linux file descriptor. Names are given
// as the system stores them and opened through ResolvePath (winpath.h), so a
// stored C:\Maps\City.GLB finds /Maps/city.glb; the name as given is what
// GetFilePath returns and what exceptions name.
//
// Kept: the open modes (read, write, read-write, create with or without
// truncation), Read returning fewer bytes at the end of the file, Write
// writing everything or throwing, Seek from the start, the current position
// or the end (a position before the start throws badSeek), GetLength,
// SetLength, Flush (to the disk), Close, Abort, Rename and Remove, with
// CFileException causes for the errno values. Only regular files open: a
// folder or a device is refused with accessDenied. Sharing modes take an
// advisory lock when they can and never fail on it.
// Left out: text mode (typeText reads and writes bytes unchanged), file
// attributes and GetStatus, LockRange, Duplicate.
//
// Tests make writes fail through the file layer's fault seam (faultpoint.h).

#include "platform/base/CException.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/faultpoint.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    static constexpr UINT hFileNull = 0xFFFFFFFF;

    CFile() = default;
    // Takes over an open descriptor.
    explicit CFile(int hFile);
    // Opens or throws CFileException.
    CFile(const char* lpszFileName, UINT nOpenFlags);
    // Closes without reporting errors (use Close to hear about them).
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE when the file cannot be opened; then *pError, when given, holds
    // the cause, the errno value and the name.
    virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Throws CFileException when the system reports an error; the file is
    // closed in any case.
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    // The bytes read: nCount, or fewer at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws (diskFull when the disk takes fewer).
    virtual void Write(const void* lpBuf, UINT nCount);
    // The new position from the start of the file.
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetPosition() const;
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD dwNewLen);
    virtual void Flush();

    // The name as given to Open, its part after the last separator, and that
    // part without its extension.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    void SetFilePath(const char* lpszNewName) { m_strFileName = lpszNewName; }

    // Renames a file; throws when it cannot (also when the new name exists).
    static void Rename(const char* lpszOldName, const char* lpszNewName);
    // Deletes a file; throws when it cannot.
    static void Remove(const char* lpszFileName);

    operator int() const { return static_cast<int>(m_hFile); }

    UINT m_hFile = hFileNull;

protected:
    // Fills *pError (when given) for a failed open.
    static void FillError(CFileException* pError, int osError, const char* lpszFileName);
    [[noreturn]] void ThrowOsError(int osError) const;
    // Closes the descriptor; the errno value of a failed close, or 0.
    int CloseDescriptor();
    // Makes an open descriptor this file's, refusing what is not a regular file.
    BOOL Attach(int fd, const char* lpszFileName, UINT nOpenFlags, CFileException* pError);

    CString m_strFileName;
};
