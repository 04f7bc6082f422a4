/*
 * Turns failures into exception objects and readable texts. Failing code calls one of the throw
 * functions at the end, which builds the matching object and throws it by value. Errno values go
 * through OsErrorToException first, so handlers can test a small set of causes. Classes without a
 * text of their own answer with the one from CException.
 */
#include "platform/base/CException.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

std::string CException::GetErrorText() const
{
    return "An unknown error has occurred.";
}

std::string CMemoryException::GetErrorText() const
{
    return "Out of memory.";
}

// A null name becomes an empty string, since std::string cannot be built from a null pointer.
CFileException::CFileException(int cause, LONG osError, const char* fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "")
{
}

int CFileException::OsErrorToException(LONG osError)
{
    // Several errno values share one cause, so the mapping cannot be reversed; m_lOsError is there
    // to keep the exact value.
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    default: return generic;
    }
}

std::string CFileException::GetErrorText() const
{
    // Indexed by cause: the order must follow the enum in CFileException, from none (0) to
    // endOfFile (14).
    static const char* const texts[] = {
        "No error occurred.",
        "An unspecified error occurred while accessing %1.",
        "%1 was not found.",
        "%1 contains an incorrect path.",
        "%1 could not be opened because there are too many open files.",
        "Access to %1 was denied.",
        "An incorrect file handle was associated with %1.",
        "%1 could not be removed because it is the current directory.",
        "%1 could not be created because the directory is full.",
        "Seek failed on %1",
        "A hardware I/O error was reported while accessing %1.",
        "A sharing violation occurred while accessing %1.",
        "A locking violation occurred while accessing %1.",
        "Disk full while accessing %1.",
        "An attempt was made to access %1 past its end.",
    };
    // m_cause is a public int that can hold anything, so a value outside the table, such as 99,
    // uses the generic text.
    int cause = (m_cause >= none && m_cause <= endOfFile) ? m_cause : generic;
    std::string text = texts[cause];
    std::string name = m_strFileName.empty() ? "an unnamed file" : m_strFileName;
    // The text for none has no %1 and stays as it is. With fileNotFound and the name a.glb the
    // result is "a.glb was not found."
    if (auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

CArchiveException::CArchiveException(int cause, const char* fileName)
    : m_cause(cause), m_strFileName(fileName ? fileName : "")
{
}

std::string CArchiveException::GetErrorText() const
{
    switch (m_cause) {
    case endOfFile: return "An attempt was made to read past the end of " + m_strFileName + ".";
    case readOnly: return "An attempt was made to write to " + m_strFileName + " while it was being read.";
    case writeOnly: return "An attempt was made to read from " + m_strFileName + " while it was being written.";
    default: return "An unexpected format was encountered while reading " + m_strFileName + ".";
    }
}

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowResourceException() { throw CResourceException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw CFileException(cause, osError, fileName);
}
void AfxThrowArchiveException(int cause, const char* fileName)
{
    throw CArchiveException(cause, fileName);
}
