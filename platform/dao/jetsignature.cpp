/*
 * Recognises a Jet or Access database by its leading bytes. JetVersionByte reads them with
 * ReadFileHead and leaves the test to JetVersionOf.
 */
#include "platform/dao/jetsignature.h"

#include "platform/dao/SqliteConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int JetVersionOf(const char* head, std::size_t size)
{
    static constexpr char kMagic[4] = {0x00, 0x01, 0x00, 0x00};
    // The version is at offset 20, so 21 bytes are the least that can be tested.
    if (size < 21)
        return -1;
    const bool named =
        std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0;
    // Without the unsigned cast, a version byte of 0xFF could come out as -1, the value for no
    // match.
    return std::memcmp(head, kMagic, 4) == 0 && named ? static_cast<unsigned char>(head[20]) : -1;
}

int JetVersionByte(const std::string& path)
{
    if (SqliteConnection::Find(path))
        return -1;
    std::string head;
    if (!ReadFileHead(path, 21, head))
        return -1;
    return JetVersionOf(head.data(), head.size());
}

bool ReadFileHead(const std::string& path, std::size_t size, std::string& head)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Sized in full for reading and cut to the bytes received at the end. A file shorter than
    // `size` still succeeds with a shorter head.
    head.assign(size, '\0');
    std::size_t got = 0;
    while (read && got < size) {
        const ssize_t n = ::read(fd, head.data() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the end of the file and counts as success; a negative count is a
        // failure.
        read = n >= 0;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    head.resize(got);
    return read;
}
