#pragma once

// The framework's exceptions. The platform throws them by value and the
// system's code catches them by reference (`catch (CMemoryException&)`);
// a handler that wants the details reads the members of the caught object.
//
// Kept: the memory, file, archive and resource exceptions with their cause
// codes, and the Afx throw functions.
// Left out: exception objects on the heap and their Delete bookkeeping.

#include "platform/base/CObject.h"

#include <string>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    // A text describing the failure, for a message box.
    virtual std::string GetErrorText() const;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    std::string GetErrorText() const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
};

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr);

    // The cause for an errno value from a failed system call.
    static int OsErrorToException(LONG osError);

    std::string GetErrorText() const override;

    int m_cause;
    LONG m_lOsError;
    std::string m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(int cause = none, const char* fileName = nullptr);
    std::string GetErrorText() const override;

    int m_cause;
    std::string m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
