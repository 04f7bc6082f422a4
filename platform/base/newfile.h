#pragma once

// The one way a file that must appear whole is written: a new file beside
// its target (in the same folder, so that it can be renamed there), its
// bytes synced to the disk, and only then put in place, with the folder
// synced after it. Until it is put in place the target is untouched; a new
// file that is not put in place is deleted. Every step passes the file
// layer's fault seam (faultpoint.h).
//
// SafeFileWriter writes the files of a save through these, the save's
// journal is written by WriteNewFile, and so is the lock beside an open map.

#include <string>

// How a new file takes its target's name.
enum class NewFilePlacing {
    Replace,   // renamed over the target
    NoReplace, // renamed unless a file has the name (RenameNoReplace)
    Link,      // linked under the name unless a file has it: only a file
               // system with hard links does this, others say EPERM or
               // EOPNOTSUPP
};

// Makes a new, empty file beside `target` (a path of this machine), readable
// by this user only: its descriptor and, in `temp`, its path; -1 with errno
// set when it cannot be made.
int MakeNewFileBeside(const std::string& target, std::string& temp);
// Syncs the new file's bytes to the disk and closes its descriptor (closed
// in any case): 0 or the errno value.
int SyncNewFile(int fd);
// Puts the synced new file at `temp` in place of `target` and syncs the
// folder: 0, or the errno value (EEXIST when the name is taken) with the
// new file deleted.
int PutNewFileInPlace(const std::string& temp, const std::string& target, NewFilePlacing placing);

// The device and inode of a file, as its name may since lead to another.
struct NewFileId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
};
// Writes `bytes` to a new file beside `target` with the permission bits
// `mode`, syncs it and puts it in place: 0 or the errno value, with nothing
// left behind. `made`, when given, receives the file's id.
int WriteNewFile(const std::string& target, const std::string& bytes, unsigned mode, NewFilePlacing placing,
                 NewFileId* made = nullptr);
