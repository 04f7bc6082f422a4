// Writes the program's symbol font file:
//   make_symbolfont <output file>
// The folder is made when missing. The font goes to a temporary file beside
// the output first, so a failed run leaves an earlier font whole.
#include "platform/fonts/sorvadfont.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_symbolfont <output file>\n");
        return 2;
    }
    const std::filesystem::path output(argv[1]);
    std::error_code ec;
    if (output.has_parent_path())
        std::filesystem::create_directories(output.parent_path(), ec);

    const std::vector<std::uint8_t> bytes = MakeSorvadFont().Build();
    std::string temp = output.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        std::fprintf(stderr, "make_symbolfont: cannot write %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    // Fonts are for every user of the installation to read.
    const bool written = ::fchmod(fd, 0644) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "make_symbolfont: cannot write %s: %s\n", argv[1], std::strerror(errno));
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
