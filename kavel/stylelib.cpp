#include "kavel/stylelib.h"

#include "platform/base/globalmem.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library as the process holds it. At load of the library the header
// says version 3 with no styles.
struct StyleLibrary {
    STYLE_LIB_HEADER header;
    STYLE_RECORD* records;
};
StyleLibrary g_library = {{STYLE_LIB_VERSION, 0, {}}, nullptr};

// The records live in fixed blocks of the platform's global memory, so that an
// array handed to a caller by QLGetStyleLib can come back to be released here,
// and so that tests can make an allocation fail.
STYLE_RECORD* AllocRecords(std::uint64_t count)
{
    if (count == 0)
        return nullptr;
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(STYLE_RECORD))
        return nullptr;
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, static_cast<std::size_t>(count) * sizeof(STYLE_RECORD));
    return mem ? static_cast<STYLE_RECORD*>(GlobalLock(mem)) : nullptr;
}

// Releases an array from AllocRecords; a pointer that is not one is left alone.
void FreeRecords(STYLE_RECORD* records)
{
    if (!records)
        return;
    if (HGLOBAL mem = GlobalHandle(records))
        GlobalFree(mem);
}

void ReleaseLibrary()
{
    FreeRecords(g_library.records);
    g_library.records = nullptr;
    g_library.header.dwStyleCount = 0;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded.
    bool Close()
    {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads up to `size` bytes; the count read (short only at the end of the
// file), or -1 on a read error.
long long ReadUpTo(int fd, void* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

bool WriteAll(int fd, const void* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, static_cast<const char*>(buffer) + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Copies what an existing file holds beyond `offset` to `out`. The file's
// length is kept when a shorter library is saved over it; readers ignore
// those bytes. A file that does not exist has nothing to copy.
bool CopyTailOfOldFile(const char* path, std::uint64_t offset, int out)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    FileDescriptor in(fd);
    struct stat st;
    if (::fstat(in.Get(), &st) != 0)
        return false;
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) <= offset)
        return true;
    if (::lseek(in.Get(), static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    char buffer[16384];
    for (;;) {
        long long got = ReadUpTo(in.Get(), buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(out, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

// The permissions the saved file gets: those of the file it replaces, or
// those a newly created file would get.
mode_t ModeFor(const char* path)
{
    struct stat st;
    if (::stat(path, &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the header, the records when the header is of this version, and the
// old file's bytes beyond them into a temporary file beside `path`, then
// renames it over `path`. On failure the old file is left as it was.
bool WriteLibraryFile(const char* path, bool withRecords)
{
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    FileDescriptor out(fd);
    std::uint64_t written = sizeof(STYLE_LIB_HEADER);
    bool ok = WriteAll(out.Get(), &g_library.header, sizeof(STYLE_LIB_HEADER));
    if (ok && withRecords && g_library.records) {
        std::size_t bytes = static_cast<std::size_t>(g_library.header.dwStyleCount) * sizeof(STYLE_RECORD);
        ok = WriteAll(out.Get(), g_library.records, bytes);
        written += bytes;
    }
    ok = ok && CopyTailOfOldFile(path, written, out.Get());
    ok = ok && ::fchmod(out.Get(), ModeFor(path)) == 0;
    ok = ok && ::fsync(out.Get()) == 0;
    ok = out.Close() && ok;
    ok = ok && ::rename(temp.c_str(), path) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

} // namespace

namespace kavel {

int StyleCount()
{
    return static_cast<int>(g_library.header.dwStyleCount);
}

const STYLE_RECORD* StyleRecord(int i)
{
    if (i < 0 || i >= StyleCount() || !g_library.records)
        return nullptr;
    return &g_library.records[i];
}

bool IsLibraryStyle(int style)
{
    return style <= -1 && style >= -StyleCount();
}

} // namespace kavel

// Loads the library from a style-library file. The header's count is trusted
// only as far as the file holds whole records: a file that announces more
// loads the records it has, and the count says how many that is.
int QLLoadStyleLib(const char* path)
{
    if (!path)
        return -6;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -6;
    FileDescriptor file(fd);
    // Exclusive while we read, as far as other programs honour advisory locks.
    ::flock(file.Get(), LOCK_EX | LOCK_NB);

    STYLE_LIB_HEADER header;
    long long got = ReadUpTo(file.Get(), &header, sizeof header);
    if (got < 0)
        return -6;
    if (got >= 1 && header.bVersion != STYLE_LIB_VERSION)
        return -1;
    if (got < static_cast<long long>(sizeof header))
        return -6;
    struct stat st;
    if (::fstat(file.Get(), &st) != 0)
        return -6;

    std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    std::uint64_t held = size > sizeof header ? (size - sizeof header) / sizeof(STYLE_RECORD) : 0;
    std::uint64_t count = std::min<std::uint64_t>(header.dwStyleCount, held);

    ReleaseLibrary();
    STYLE_RECORD* records = AllocRecords(count);
    if (count > 0 && !records)
        return -2;
    header.dwStyleCount = 0;
    g_library.header = header;
    std::uint64_t read = 0;
    while (read < count) {
        got = ReadUpTo(file.Get(), &records[read], sizeof(STYLE_RECORD));
        if (got < 0) {
            FreeRecords(records);
            return -6;
        }
        // The file shrank since we looked at its size: keep the whole records.
        if (got < static_cast<long long>(sizeof(STYLE_RECORD)))
            break;
        ++read;
    }
    g_library.records = read > 0 ? records : nullptr;
    if (read == 0)
        FreeRecords(records);
    g_library.header.dwStyleCount = static_cast<DWORD>(read);
    return 0;
}

int QLSaveStyleLib(const char* path)
{
    if (!path)
        return -6;
    bool current = g_library.header.bVersion == STYLE_LIB_VERSION;
    if (!WriteLibraryFile(path, current))
        return -6;
    return current ? 0 : -1;
}

int QLGetNumUseStyles()
{
    return kavel::StyleCount();
}

int QLSetStyleLib(const STYLE_RECORD* records, int count)
{
    std::uint64_t n = records && count > 0 ? static_cast<std::uint64_t>(count) : 0;
    STYLE_RECORD* copy = AllocRecords(n);
    if (!copy)
        n = 0;
    if (n > 0)
        std::memcpy(copy, records, static_cast<std::size_t>(n) * sizeof(STYLE_RECORD));
    ReleaseLibrary();
    g_library.records = copy;
    g_library.header.dwStyleCount = static_cast<DWORD>(n);
    return 1;
}

int QLGetStyleLib(STYLE_RECORD** records, int* count)
{
    if (!records || !count)
        return 1;
    FreeRecords(*records);
    *records = nullptr;
    int n = kavel::StyleCount();
    STYLE_RECORD* copy = AllocRecords(static_cast<std::uint64_t>(n));
    if (!copy)
        n = 0;
    if (n > 0)
        std::memcpy(copy, g_library.records, static_cast<std::size_t>(n) * sizeof(STYLE_RECORD));
    *records = copy;
    *count = n;
    return 1;
}

int QLFreeStyleLib()
{
    ReleaseLibrary();
    return 1;
}
