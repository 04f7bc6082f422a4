#include "app/mapfiles/MapLockFile.h"

#include "platform/base/fileapi.h"
#include "platform/base/newfile.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr const char* kMagic = "TOVRIN-LOCK";
constexpr std::size_t kMaxField = 255;
// Programs that keep taking and leaving a map while this one tries to take
// it: after this many rounds it counts as held.
constexpr int kAttempts = 8;

void (*g_stalePause)() = nullptr;

using FileKey = std::pair<unsigned long long, unsigned long long>; // device, inode

// The lock files this program holds, with how many of its maps hold each: by
// file, as a map may be reached through more than one path.
std::map<FileKey, int>& HeldHere()
{
    static std::map<FileKey, int> held;
    return held;
}

// A text as one line of a lock.
std::string Field(std::string text)
{
    if (text.size() > kMaxField)
        text.resize(kMaxField);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    return text;
}

std::string Text(const MapLockFile::Holder& holder)
{
    return std::string(kMagic) + "\n" + holder.host + "\n" + std::to_string(holder.pid) + "\n" + holder.user + "\n" +
           holder.bootId + "\n" + holder.pidNamespace + "\n" + std::to_string(holder.startTime) + "\n";
}

bool Number(const std::string& text, unsigned long long& value)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

// The holder of a lock's text; false when it names none: it is cut short, or
// its process id can be no process.
bool Parse(const std::string& text, MapLockFile::Holder& holder)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    unsigned long long pid = 0;
    if (lines.size() < 3 || lines[0] != kMagic || !Number(lines[2], pid) || pid == 0 ||
        pid > static_cast<unsigned long long>(std::numeric_limits<pid_t>::max()))
        return false;
    holder.host = lines[1];
    holder.pid = static_cast<long>(pid);
    holder.user = lines.size() > 3 ? lines[3] : std::string();
    holder.bootId = lines.size() > 4 ? lines[4] : std::string();
    holder.pidNamespace = lines.size() > 5 ? lines[5] : std::string();
    return lines.size() <= 6 || Number(lines[6], holder.startTime);
}

enum class Found { Nothing, Empty, Unreadable, Holder };

// What lies at a lock's place: its holder (and the file that says so), and
// its text for telling whether it changed.
struct LockRead {
    Found what = Found::Nothing;
    MapLockFile::Holder holder;
    std::string text;
};

ssize_t ReadUpTo(int fd, char* buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Reads the lock at `path` as untrusted input: only a regular file, opened
// without waiting (a named pipe would block), and no more of it than a lock
// can hold.
LockRead ReadLock(const std::string& path)
{
    LockRead read;
    struct stat found;
    if (::lstat(path.c_str(), &found) != 0)
        return read;
    read.what = Found::Unreadable;
    read.holder.device = found.st_dev;
    read.holder.inode = found.st_ino;
    read.holder.written = found.st_mtime;
    if (!S_ISREG(found.st_mode) || found.st_size > static_cast<off_t>(MapLockFile::kMaxBytes))
        return read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return read;
    std::string text(MapLockFile::kMaxBytes + 1, '\0');
    struct stat opened;
    ssize_t n = -1;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == found.st_dev &&
        opened.st_ino == found.st_ino)
        n = ReadUpTo(fd, text.data(), text.size());
    ::close(fd);
    if (n < 0 || static_cast<std::size_t>(n) > MapLockFile::kMaxBytes)
        return read;
    text.resize(static_cast<std::size_t>(n));
    read.text = text;
    if (text.empty())
        read.what = Found::Empty;
    else if (Parse(text, read.holder))
        read.what = Found::Holder;
    return read;
}

bool SameHolder(const MapLockFile::Holder& a, const MapLockFile::Holder& b)
{
    return a.host == b.host && a.pid == b.pid && a.user == b.user && a.bootId == b.bootId &&
           a.pidNamespace == b.pidNamespace && a.startTime == b.startTime;
}

bool SameLock(const MapLockFile::Holder& a, const MapLockFile::Holder& b)
{
    return a.device == b.device && a.inode == b.inode && SameHolder(a, b);
}

bool Differ(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && a != b;
}

// Whether the holder a lock names may still have the map.
bool MayRun(const MapLockFile::Holder& holder, const MapLockFile::Holder& self)
{
    // A process of another machine, boot or namespace cannot be asked.
    if (holder.host != self.host || Differ(holder.bootId, self.bootId) ||
        Differ(holder.pidNamespace, self.pidNamespace))
        return true;
    // This very process, in a lock it does not hold: a copy of the folder,
    // or a lock left by an earlier process of the same id.
    if (holder.pid == self.pid)
        return false;
    if (!ProcessRunsHere(holder.pid))
        return false;
    const unsigned long long started = ProcessStartTime(holder.pid);
    return holder.startTime == 0 || started == 0 || started == holder.startTime;
}

bool WriteAll(int fd, const std::string& text)
{
    return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

enum class Made { Created, Exists, Impossible };

// Without hard links (vfat, exFAT, some network shares) the lock is made in
// its place: O_EXCL still lets only one program make it, and a reader that
// finds it still empty looks again.
Made CreateInPlace(const std::string& path, const std::string& text, FileKey& made)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? Made::Exists : Made::Impossible;
    struct stat st;
    bool written = ::fstat(fd, &st) == 0 && WriteAll(fd, text);
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
        return Made::Impossible;
    }
    made = {st.st_dev, st.st_ino};
    return Made::Created;
}

// Makes the lock at `path` unless one is there.
Made Create(const std::string& path, const std::string& text, FileKey& made)
{
    NewFileId id;
    const int error = WriteNewFile(path, text, 0644, NewFilePlacing::Link, &id);
    if (error == 0) {
        made = {id.device, id.inode};
        return Made::Created;
    }
    return error == EEXIST ? Made::Exists : CreateInPlace(path, text, made);
}

// Deletes the lock at `path` if it is still the one `judged`. It is moved
// aside first, so that of programs that judged it at once only one takes it
// away; what was moved is put back when it is not that lock (another program
// took the map in between), unless yet another lock took its place.
void RemoveIfUnchanged(const std::string& path, const LockRead& judged)
{
    std::string aside;
    const int fd = MakePrivateTempFile(FolderOfFile(path), aside);
    if (fd < 0)
        return;
    ::close(fd);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        ::unlink(aside.c_str());
        return;
    }
    const LockRead moved = ReadLock(aside);
    const bool same = moved.what == judged.what && moved.text == judged.text &&
                      moved.holder.device == judged.holder.device && moved.holder.inode == judged.holder.inode;
    if (!same && !HardLink(aside, path) && errno != EEXIST) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
            ::rename(aside.c_str(), path.c_str());
    }
    ::unlink(aside.c_str());
}

} // namespace

MapLockFile::~MapLockFile()
{
    Release();
}

MapLockFile::MapLockFile(MapLockFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_device(other.m_device), m_inode(other.m_inode)
{
    other.m_path.clear();
}

MapLockFile& MapLockFile::operator=(MapLockFile&& other) noexcept
{
    if (this != &other) {
        Release();
        m_path = std::move(other.m_path);
        m_device = other.m_device;
        m_inode = other.m_inode;
        other.m_path.clear();
    }
    return *this;
}

MapLockFile::Holder MapLockFile::Self()
{
    Holder self;
    self.host = Field(ThisHostName());
    self.pid = static_cast<long>(::getpid());
    const passwd* user = ::getpwuid(::getuid());
    self.user = Field(user && user->pw_name ? user->pw_name : std::to_string(::getuid()));
    self.bootId = Field(ThisBootId());
    self.pidNamespace = Field(ThisPidNamespace());
    self.startTime = ProcessStartTime(self.pid);
    return self;
}

void MapLockFile::SetStaleLockPause(void (*pause)())
{
    g_stalePause = pause;
}

bool MapLockFile::Take(const std::string& mapList, Holder& holder, const Holder* ended)
{
    Release();
    const std::string path = LockPathOf(mapList);
    const Holder self = Self();
    bool waited = false;
    LockRead found;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        FileKey made;
        const Made result = Create(path, Text(self), made);
        if (result == Made::Created)
            Hold(path, made.first, made.second);
        if (result != Made::Exists)
            return true; // when no lock can be made here, nobody else can make one either
        found = ReadLock(path);
        if (found.what == Found::Nothing)
            continue; // gone meanwhile
        if (found.what == Found::Empty && !waited) {
            // Made in its place a moment ago, and about to be written.
            waited = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (found.what == Found::Holder) {
            if (HeldHere().count({found.holder.device, found.holder.inode}) && SameHolder(found.holder, self)) {
                Hold(path, found.holder.device, found.holder.inode);
                return true;
            }
            if (!(ended && SameLock(found.holder, *ended)) && MayRun(found.holder, self)) {
                holder = found.holder;
                return false;
            }
        }
        if (g_stalePause)
            g_stalePause();
        RemoveIfUnchanged(path, found);
    }
    holder = found.holder;
    return false;
}

void MapLockFile::Hold(const std::string& path, unsigned long long device, unsigned long long inode)
{
    ++HeldHere()[{device, inode}];
    m_path = path;
    m_device = device;
    m_inode = inode;
}

void MapLockFile::Release()
{
    if (m_path.empty())
        return;
    const FileKey key{m_device, m_inode};
    const auto held = HeldHere().find(key);
    if (held != HeldHere().end() && --held->second == 0) {
        HeldHere().erase(held);
        const LockRead found = ReadLock(m_path);
        if (found.what == Found::Holder && found.holder.device == m_device && found.holder.inode == m_inode &&
            SameHolder(found.holder, Self()))
            RemoveIfUnchanged(m_path, found);
    }
    m_path.clear();
}
