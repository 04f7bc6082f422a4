#pragma once

// A CFile for the work files of one long task of this user: files kept
// beside the task's output between runs (so that the task can be resumed)
// that nobody else may read, change or point elsewhere.
//
// Create makes the file anew: a new file of mode 0600 is made under a unique
// name in the folder of the path and renamed onto the path, so whatever stood
// there (a file, or a symbolic link, which is replaced and never followed) is
// gone and nothing is ever written through a name someone else prepared.
// OpenExisting opens such a file again, keeping its contents, and refuses a
// path that is a symbolic link or no regular file, or a file that another
// user owns or that others may write. Both leave the file open for reading
// and writing and hold an exclusive advisory lock on it for as long as it is
// open, so a second task on the same file is refused (sharingViolation)
// instead of mixing its writes with the first one's.

#include "platform/base/CFile.h"

class PrivateFile : public CFile {
public:
    PrivateFile() = default;

    // FALSE when the file cannot be made or renamed onto the path; *pError
    // tells why. The path is then as it was.
    BOOL Create(const char* lpszFileName, CFileException* pError = nullptr);
    // FALSE when the file is missing, is not a private regular file of this
    // user (accessDenied) or is held by another task (sharingViolation).
    BOOL OpenExisting(const char* lpszFileName, CFileException* pError = nullptr);
};
