/*
 * Carries Windows-style file calls over to POSIX ones, along with helpers for processes, links,
 * folder syncs and temporary files. MoveFileEx falls back on CopyFile and DeleteFile when a rename
 * cannot cross file systems, and CopyFile writes through SafeFileWriter, so a copy that breaks off
 * returns before the close that puts it in place. Temporary names carry host and process id;
 * TempNameOwner writes them and RemoveStaleTempFiles reads them back, so those two must change
 * together. The temporary folder, the simulated errors and the folder watcher are state of the
 * whole process.
 */
#include "platform/base/fileapi.h"

#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/faultpoint.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

namespace {

struct TempState {
    std::string privateFolder; // made once, removed at exit
    std::string testFolder;
};

TempState& Temp()
{
    static TempState state;
    return state;
}

void RemovePrivateFolder()
{
    std::error_code ignored;
    if (!Temp().privateFolder.empty())
        std::filesystem::remove_all(Temp().privateFolder, ignored);
}

std::string PrivateFolder()
{
    TempState& t = Temp();
    if (!t.testFolder.empty())
        return t.testFolder;
    if (t.privateFolder.empty()) {
        const char* base = std::getenv("TMPDIR");
        // A relative TMPDIR is passed over, since its meaning would change with the working
        // directory.
        std::string pattern = (base && base[0] == '/') ? std::string(base) : std::string("/tmp");
        pattern += "/tovrin-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return {};
        t.privateFolder = pattern + "/";
        // Registered after the static in Temp() was constructed, so at exit it runs before that
        // object is destroyed and can still read the folder's path.
        std::atexit(RemovePrivateFolder);
    }
    return t.privateFolder;
}

// Copies in blocks of 64 KB until a read gives 0 bytes. A failed read and a failed write both end
// in false, and the caller must then leave the writer unclosed.
bool CopyBytes(const char* from, SafeFileWriter& to)
{
    CFile in;
    if (!in.Open(from, CFile::modeRead))
        return false;
    std::vector<char> buf(65536);
    try {
        while (UINT n = in.Read(buf.data(), static_cast<UINT>(buf.size())))
            to.Write(buf.data(), n);
    } catch (CFileException&) {
        return false;
    }
    return true;
}

} // namespace

void SetTempFolder(const std::string& folder)
{
    Temp().testFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

namespace {

// The part of a temporary file's name that tells which process made it:
// ".tovrin-" + host + "-" + process id + "-", so that a later run can tell
// the files of a process that ended without cleaning up from those of one
// still writing.
std::string TempNameOwner(long pid)
{
    std::string name;
    for (const char c : ThisHostName()) {
        if (name.size() == 32)
            break;
        // A '-' in the host name becomes '_', so the dashes of the finished name separate its
        // parts: host "my-pc" and process 42 give ".tovrin-my_pc-42-".
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.') ? c : '_';
    }
    return ".tovrin-" + name + "-" + std::to_string(pid) + "-";
}

} // namespace

std::string ThisHostName()
{
    // The call may fill all but the last byte, which stays 0 and ends a name that was cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return host;
}

bool ProcessRunsHere(long pid)
{
    // Cut to a pid_t, a larger number would name another process, and 0 or
    // a negative one a whole group.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but
    // belongs to a user we may not signal.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

// The first line of a small file of /proc, without its line end.
std::string ProcLine(const char* path)
{
    char text[512];
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return {};
    const std::string line(text, static_cast<std::size_t>(n));
    return line.substr(0, line.find('\n'));
}

} // namespace

std::string ThisBootId()
{
    return ProcLine("/proc/sys/kernel/random/boot_id");
}

std::string ThisPidNamespace()
{
    char link[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    // readlink writes no NUL, so the string is made from the length it returned.
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
}

unsigned long long ProcessStartTime(long pid)
{
    if (!ProcessRunsHere(pid))
        return 0;
    // A /proc mounted for another namespace numbers its processes otherwise.
    char self[32] = {};
    if (::readlink("/proc/self", self, sizeof self - 1) <= 0 || std::to_string(::getpid()) != self)
        return 0;
    const std::string stat = ProcLine(("/proc/" + std::to_string(pid) + "/stat").c_str());
    // The command name (field 2, in parentheses) may hold spaces and
    // parentheses; the start time is field 22.
    const std::size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return 0;
    std::size_t at = name + 1; // the space before field 3
    // Each round moves on to the next space: 19 rounds lead from the one before field 3 to the one
    // before field 22. A line that ends early gives npos, and so the answer 0.
    for (int field = 3; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at + 1);
    return at == std::string::npos ? 0 : std::strtoull(stat.c_str() + at + 1, nullptr, 10);
}

namespace {
int g_hardLinkError = 0;
} // namespace

bool HardLink(const std::string& existing, const std::string& newName)
{
    if (g_hardLinkError != 0) {
        errno = g_hardLinkError;
        return false;
    }
    return ::link(existing.c_str(), newName.c_str()) == 0;
}

void SimulateNoHardLinks(int error)
{
    g_hardLinkError = error;
}

int SetFileMode(int fd, unsigned mode)
{
    if (::fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0)
        return 0;
    return errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP ? 0 : errno;
}

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors mean that the no-replace rename is not supported here. Any other, such
    // as EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // Making a link fails when the name is taken, so this way replaces nothing either. The old
    // name goes only after the new one exists.
    if (HardLink(from, to)) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST)
        return false;
    struct stat st;
    // lstat does not follow links, so a symbolic link that points nowhere also counts as a taken
    // name.
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

int MakePrivateTempFile(const std::string& folder, std::string& path)
{
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (pattern.back() != '/')
        pattern += '/';
    pattern += TempNameOwner(::getpid()) + "XXXXXX";
    // mkostemp writes the letters it chose over the X's, so the pattern holds the real path
    // afterwards. The caller's path is set only on success.
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        path = pattern;
    return fd;
}

void SyncFolderOf(const std::string& path)
{
    // An injected failure skips both the sync and the note to the watcher; like a real failure to
    // open the folder, it is not reported to the caller.
    if (FaultPoint())
        return;
    const std::string folder = FolderOfFile(path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    NoteFolderOperation(FolderOperation::Sync, folder);
}

namespace {

std::function<void(FolderOperation, const std::string&)>& FolderWatcher()
{
    static std::function<void(FolderOperation, const std::string&)> watcher;
    return watcher;
}

} // namespace

void WatchFolderOperations(std::function<void(FolderOperation, const std::string& path)> watcher)
{
    FolderWatcher() = std::move(watcher);
}

void NoteFolderOperation(FolderOperation operation, const std::string& path)
{
    if (FolderWatcher())
        FolderWatcher()(operation, path);
}

int RemoveStaleTempFiles(const std::string& folder, const std::function<bool(const std::string& path)>& keep)
{
    const std::string ours = TempNameOwner(0);
    // Cuts the "0-" of process id 0, which leaves the part that all processes of this host share.
    const std::string prefix = ours.substr(0, ours.size() - 2); // ".tovrin-host-"
    std::error_code failed;
    int removed = 0;
    // A folder that cannot be opened gives an empty walk through the error code, and the result is
    // 0.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, failed)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // The number must be followed by the dash that TempNameOwner writes; otherwise the file
        // was named by something else and stays.
        if (pid <= 0 || *end != '-')
            continue; // not one of ours
        if (ProcessRunsHere(pid) || (keep && keep(entry.path().string())))
            continue;
        if (::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

DWORD GetTempPath(DWORD nBufferLength, LPSTR lpBuffer)
{
    std::string folder = PrivateFolder();
    if (folder.empty())
        return 0;
    DWORD len = static_cast<DWORD>(folder.size());
    // The NUL needs room too: a folder of 20 characters does not fit in a buffer of 20, and the
    // answer is then 21.
    if (!lpBuffer || nBufferLength <= len)
        return len + 1;
    std::memcpy(lpBuffer, folder.c_str(), len + 1);
    return len;
}

UINT GetTempFileName(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName)
        return 0;
    std::string name = lpPathName;
    // The separator follows the caller's spelling: a path with only backslashes gets a backslash,
    // while one with a slash, or with neither, gets a slash.
    if (!name.empty() && name.back() != '\\' && name.back() != '/')
        name += name.find('\\') != std::string::npos && name.find('/') == std::string::npos ? '\\' : '/';
    if (lpPrefixString)
        name.append(lpPrefixString, strnlen(lpPrefixString, 3));

    if (uUnique != 0) {
        char hex[8];
        // Only the low 16 bits form the name, at most four digits without leading zeros: 10 gives
        // "A" and 0x1234A gives "234A". The return value is still the whole number.
        std::snprintf(hex, sizeof hex, "%X", uUnique & 0xFFFF);
        name += hex;
        name += ".TMP";
        if (name.size() >= MAX_PATH)
            return 0;
        std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return uUnique;
    }

    // A new file with a name nobody has: mkstemp in the folder of this machine.
    std::string pattern = ResolvePath(name.c_str());
    // The file is made under the resolved path, but the caller gets its own spelling back. This
    // position finds the six chosen letters again, to be added to that spelling.
    std::size_t stem = pattern.size();
    pattern += "XXXXXX.TMP";
    if (name.size() + 10 >= MAX_PATH)
        return 0;
    int fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return 0;
    ::close(fd);
    std::string made = pattern.substr(stem, 6);
    name += made + ".TMP";
    std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    // The letters are folded into a number of 16 bits. A result of 0 becomes 1, because 0 tells
    // the caller that no file was made.
    UINT number = 0;
    for (char c : made)
        number = number * 31 + static_cast<unsigned char>(c);
    return (number & 0xFFFF) ? (number & 0xFFFF) : 1;
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    if (!lpExistingFileName || !lpNewFileName)
        return FALSE;
    // A taken name ends the call before anything is copied. The name can still be taken during the
    // copy, hence the separate no-replace close below.
    if (bFailIfExists && GetFileAttributes(lpNewFileName) != INVALID_FILE_ATTRIBUTES)
        return FALSE;
    std::string source = ResolvePath(lpExistingFileName);
    struct stat st;
    // Anything but a regular file is refused before it is opened; opening a pipe, for example,
    // could wait for a writer.
    if (::stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return FALSE;
    SafeFileWriter out;
    if (!out.Open(lpNewFileName, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    if (!CopyBytes(lpExistingFileName, out))
        return FALSE;
    ::fchmod(static_cast<int>(out.m_hFile), st.st_mode & 07777);
    // The permission bits were set above while the copy was still open, before the close gives it
    // its final name.
    try {
        if (bFailIfExists)
            out.CloseNoReplace();
        else
            out.Close();
    } catch (CFileException&) {
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFile(LPCSTR lpFileName)
{
    std::string path = ResolvePath(lpFileName);
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    // Without the replace flag, an existing target makes the move fail, also when it has to copy.
    return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    std::string from = ResolvePath(lpExistingFileName);
    std::string to = ResolvePath(lpNewFileName);
    if (from.empty() || to.empty())
        return FALSE;
    if (dwFlags & MOVEFILE_REPLACE_EXISTING) {
        if (::rename(from.c_str(), to.c_str()) == 0)
            return TRUE;
    } else {
        try {
            CFile::Rename(lpExistingFileName, lpNewFileName);
            return TRUE;
        } catch (CFileException& e) {
            // Puts the error where the plain rename leaves its own, so that the test for EXDEV
            // below serves both branches.
            errno = e.m_lOsError;
        }
    }
    if (errno != EXDEV || !(dwFlags & MOVEFILE_COPY_ALLOWED))
        return FALSE;
    if (!CopyFile(lpExistingFileName, lpNewFileName, !(dwFlags & MOVEFILE_REPLACE_EXISTING)))
        return FALSE;
    // The source goes only after the copy is complete. If it cannot be deleted the result is
    // FALSE, and both files then exist.
    return DeleteFile(lpExistingFileName);
}

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT uStyle)
{
    std::string path = ResolvePath(lpFileName);
    WORD error = 0;
    if (!(uStyle & OF_EXIST)) {
        error = ERROR_INVALID_PARAMETER;
    } else {
        // Asked without opening the file: closing a descriptor of a file
        // drops every lock the process holds on it, such as a database
        // engine's on an open attribute database.
        struct stat st;
        // AT_EACCESS tests with the effective user and group, the ones that a real open would use.
        const bool readable = !path.empty() && ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
        if (!readable)
            error = path.empty()                      ? ERROR_FILE_NOT_FOUND
                    : (errno == EACCES || errno == EPERM) ? ERROR_ACCESS_DENIED
                    : errno == ENOTDIR                ? ERROR_PATH_NOT_FOUND
                                                      : ERROR_FILE_NOT_FOUND;
        else if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            error = ERROR_ACCESS_DENIED;
    }
    if (lpReOpenBuff) {
        std::memset(lpReOpenBuff, 0, sizeof *lpReOpenBuff);
        lpReOpenBuff->cBytes = sizeof *lpReOpenBuff;
        lpReOpenBuff->nErrCode = error;
        // The structure was zeroed and the last byte is not written, so a path that was cut still
        // ends in a NUL.
        std::strncpy(lpReOpenBuff->szPathName, path.c_str(), OFS_MAXPATHNAME - 1);
    }
    // The 1 is only a yes: no file is open behind it, so there is nothing to close.
    return error ? HFILE_ERROR : 1;
}

DWORD GetFileAttributes(LPCSTR lpFileName)
{
    std::string path = ResolvePath(lpFileName);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    // Tested before write access, so a directory that cannot be written gives the directory
    // attribute alone.
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    return ::access(path.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

namespace {
std::string g_unwritableFolder;
} // namespace

bool CanWriteFolder(const std::string& folder)
{
    auto same = [](const std::string& a, const std::string& b) {
        auto normal = [](const std::string& path) {
            std::filesystem::path p = std::filesystem::path(path).lexically_normal();
            // A path ending in '/' has no file name, and its parent is the same folder without the
            // slash: "/a/./b/" and "/a/b" compare equal. Only the spelling counts; links are not
            // followed.
            return p.has_filename() ? p : p.parent_path();
        };
        return normal(a) == normal(b);
    };
    if (!g_unwritableFolder.empty() && same(folder, g_unwritableFolder))
        return false;
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void SimulateUnwritableFolder(const std::string& folder)
{
    g_unwritableFolder = folder;
}
