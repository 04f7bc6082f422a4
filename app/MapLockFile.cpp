#include "app/MapLockFile.h"

#include "platform/base/fileapi.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kMagic = "TOVRIN-LOCK";

std::string Text(const MapLockFile::Holder& holder)
{
    return std::string(kMagic) + "\n" + holder.host + "\n" + std::to_string(holder.pid) + "\n" + holder.user + "\n";
}

// The holder a lock file names; false when it names none that can be read
// (a lock cut short by a crash is taken for stale).
bool ReadHolder(const std::string& path, MapLockFile::Holder& holder)
{
    std::ifstream in(path);
    std::string magic, pid;
    if (!std::getline(in, magic) || magic != kMagic || !std::getline(in, holder.host) || !std::getline(in, pid))
        return false;
    std::getline(in, holder.user);
    char* end = nullptr;
    holder.pid = std::strtol(pid.c_str(), &end, 10);
    return holder.pid > 0 && end && *end == '\0';
}

bool IsAlive(const MapLockFile::Holder& holder)
{
    const MapLockFile::Holder self = MapLockFile::Self();
    if (holder.host != self.host)
        return true; // another machine's process cannot be asked: it holds the map
    return ProcessRunsHere(holder.pid);
}

// Writes a whole lock file; with `replace`, over a stale one.
bool WriteLock(const std::string& path, const std::string& text, bool replace)
{
    std::string temp;
    const std::size_t slash = path.find_last_of('/');
    const int fd = MakePrivateTempFile(slash == std::string::npos ? "." : path.substr(0, slash), temp);
    if (fd < 0)
        return false;
    bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::fchmod(fd, 0644);
    written = ::close(fd) == 0 && written;
    if (written)
        written = replace ? ::rename(temp.c_str(), path.c_str()) == 0 : HardLink(temp, path);
    ::unlink(temp.c_str());
    return written;
}

} // namespace

MapLockFile::~MapLockFile()
{
    Release();
}

MapLockFile::Holder MapLockFile::Self()
{
    Holder self;
    self.host = ThisHostName();
    self.pid = static_cast<long>(::getpid());
    const passwd* user = ::getpwuid(::getuid());
    self.user = user && user->pw_name ? user->pw_name : std::to_string(::getuid());
    return self;
}

bool MapLockFile::Take(const std::string& mapList, Holder& holder)
{
    Release();
    const std::string path = LockPathOf(mapList);
    const Holder self = Self();
    if (WriteLock(path, Text(self), false)) {
        m_path = path;
        return true;
    }
    if (errno != EEXIST)
        return true; // no lock can be kept here; nobody else can keep one either
    Holder found;
    const bool named = ReadHolder(path, found);
    const bool own = named && found.host == self.host && found.pid == self.pid;
    if (named && !own && IsAlive(found)) {
        holder = found;
        return false;
    }
    // Stale, or this process's own: it is ours now, and goes when we close.
    if (own || WriteLock(path, Text(self), true))
        m_path = own ? std::string() : path;
    return true;
}

void MapLockFile::Release()
{
    if (!m_path.empty())
        ::unlink(m_path.c_str());
    m_path.clear();
}
