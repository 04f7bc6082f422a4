#pragma once

// The Windows file functions the system calls, on Linux files. Every name
// goes through ResolvePath (winpath.h).
//
// Temporary files: GetTempPath gives a folder private to this process
// (mode 0700, made with mkdtemp under $TMPDIR or /tmp, removed with what is
// in it when the process ends), so the fixed names that GetTempFileName makes
// from a given unique number cannot be taken over by other users; with
// unique number 0 the file is made by mkstemp. Files that replace another are
// written with SafeFileWriter (SafeFileWriter.h).
//
// Kept: GetTempPath, GetTempFileName (prefix cut to 3 characters, the unique
// number in hexadecimal, ".TMP"), CopyFile (the copy is written beside the
// target and renamed over it, so a failed copy leaves the target whole),
// DeleteFile, MoveFile and MoveFileEx (replace, copy across file systems),
// OpenFile with OF_EXIST (the existence test of the program: a regular file
// that can be opened for reading), GetFileAttributes (directory, read-only,
// normal), and whether a folder takes new files (CanWriteFolder).
// Left out: other OpenFile styles (they give HFILE_ERROR), GetLastError,
// hidden and system attributes.

#include "platform/base/wintypes.h"

#include <functional>
#include <string>

inline constexpr DWORD MAX_PATH = 260;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_EXIST = 0x4000;
inline constexpr int OFS_MAXPATHNAME = 128;

// Windows error codes that OpenFile leaves in nErrCode.
inline constexpr WORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr WORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr WORD ERROR_ACCESS_DENIED = 5;
inline constexpr WORD ERROR_INVALID_PARAMETER = 87;

#pragma pack(push, 1)
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
};
#pragma pack(pop)
static_assert(sizeof(OFSTRUCT) == 136);
static_assert(offsetof(OFSTRUCT, szPathName) == 8);

// The private temporary folder with a trailing '/': its length, or the
// buffer size it needs (with the NUL) when the buffer is too small, or 0
// when no such folder can be made.
DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer);
// Folder + prefix (at most 3 characters) + unique number in hexadecimal +
// ".TMP" into a buffer of MAX_PATH characters. A unique number of 0 makes a
// new empty file with a name nobody else has; any other number only forms
// the name. Returns the number used, or 0 when the name does not fit or the
// file cannot be made.
UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL DeleteFile(LPCSTR lpFileName);
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);

// With OF_EXIST: 1 when the file exists as a regular file that can be opened
// for reading, HFILE_ERROR otherwise; the structure receives the path of
// this machine (cut to 127 characters) and the error code.
HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT uStyle);
DWORD GetFileAttributes(LPCSTR lpFileName);

// Whether this process may make, rename and delete files in the folder at
// `folder` (a path of this machine): write and search access, on a file
// system that is not mounted read-only.
bool CanWriteFolder(const std::string& folder);
// Tests make CanWriteFolder answer false for that one folder, as it does for
// a user without write access there ("" lets every folder through again).
void SimulateUnwritableFolder(const std::string& folder);

// This machine's name, as files shared with other machines name it.
std::string ThisHostName();
// Whether a process of this machine with that id runs (one of another user
// counts too); an id outside the range of process ids names none.
bool ProcessRunsHere(long pid);
// What tells this process apart from the processes of another machine with
// the same name, of this machine before it was restarted, and of another
// process-id namespace (a container): the kernel's id of this boot and the
// namespace of this process's id. "" when the system does not tell.
std::string ThisBootId();
std::string ThisPidNamespace();
// When the process of this namespace with that id started, in clock ticks
// since the machine booted, so that a process that took over an ended one's
// id can be told from it; 0 when it cannot be told (no such process, or
// /proc shows the processes of another namespace).
unsigned long long ProcessStartTime(long pid);

// Gives the file at `existing` a second name `newName` (a hard link); false
// with errno set when `newName` exists or the file system has no hard links
// (vfat, exFAT and some network shares say EPERM or EOPNOTSUPP).
bool HardLink(const std::string& existing, const std::string& newName);
// Tests make every HardLink fail with `error`, as a file system without hard
// links does; 0 lets them through again.
void SimulateNoHardLinks(int error);
// Gives the open file the permission bits `mode`: 0, or the errno value. A
// file system that keeps no permission bits (FAT) refuses the change and
// gives every file the same ones; that is no failure.
int SetFileMode(int fd, unsigned mode);
// Renames `from` to `to` unless a file has that name already: false with
// errno set (EEXIST when the name is taken). Works on file systems without
// the no-replace rename, with a hard link where there are links and, where
// there are none either, with a test for the name before a plain rename.
bool RenameNoReplace(const std::string& from, const std::string& to);

// Tests point the temporary folder elsewhere ("" goes back to the private one).
void SetTempFolder(const std::string& folder);
// A new file only this user can read, in `folder` (of this machine), with a
// name nobody else has; its descriptor (close-on-exec) and its path, or -1.
// Its name tells this machine and process, so that RemoveStaleTempFiles can
// tell the files of a process that ended while writing them.
int MakePrivateTempFile(const std::string& folder, std::string& path);
// Makes the renames and deletions in the folder of the file at `path` durable;
// file systems that cannot sync a folder are fine.
void SyncFolderOf(const std::string& path);
// Tests follow the order in which a save makes its folder operations durable:
// every folder sync and every rename of a new file into place is told to the
// watcher once made (an empty watcher stops it).
enum class FolderOperation { Sync, Rename };
void WatchFolderOperations(std::function<void(FolderOperation, const std::string& path)> watcher);
void NoteFolderOperation(FolderOperation operation, const std::string& path);
// Deletes the temporary files in `folder` that processes of this machine left
// behind when they ended; those of running processes and of other machines
// are kept, and so is every file (by its path) that `keep` answers true for.
// The number deleted.
int RemoveStaleTempFiles(const std::string& folder, const std::function<bool(const std::string& path)>& keep = {});
