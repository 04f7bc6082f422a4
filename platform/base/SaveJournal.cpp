#include "platform/base/SaveJournal.h"

#include "platform/base/ContentChecksum.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// The save journal, little-endian:
//
// OFFSET SIZE DESCRIPTION
//      0    8 "TVSAVEJ3"
//      8    4 save number
//     12    4 the number the database held before the save
//     16    4 n: the number of new files
//     20    4 d: length of the database's name
//     24    d the database's name (empty: the journal alone is the commit point)
//   then n times:
//           4 length of the new file's name, then the name
//           4 length of its target's name, then the name
//           8 the new file's size
//           8 the new file's checksum (FileChecksum)
//   last    4 FNV-1a checksum of every byte before it
constexpr char kMagic[8] = {'T', 'V', 'S', 'A', 'V', 'E', 'J', '3'};
constexpr std::size_t kHeaderSize = 24;
constexpr std::uint32_t kMaxName = 4096;
// Two files for each of the most layers a map list can hold, and its own.
constexpr std::uint32_t kMaxFiles = 2 * 32767 + 1;
constexpr std::size_t kFileSizeMost = 4 + kMaxName + 4 + kMaxName + 16;
constexpr std::size_t kFileSizeLeast = 4 + 1 + 4 + 1 + 16;
constexpr const char* kNewFilePrefix = ".tovrin-";

std::uint32_t BytesChecksum(const std::string& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

void PutNumber(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void PutText(std::string& out, const std::string& text)
{
    PutNumber(out, text.size(), 4);
    out += text;
}

std::uint64_t NumberAt(const std::string& bytes, std::size_t at, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::filesystem::path FolderOfJournal(const std::string& journalPath)
{
    return std::filesystem::absolute(journalPath).lexically_normal().parent_path();
}

// How a journal in `folder` names `path`.
std::string NameOf(const std::filesystem::path& folder, const std::string& path)
{
    if (path.empty())
        return path;
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    const std::filesystem::path inside = full.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..")
        return full.string();
    return inside.string();
}

// A name of components that are neither empty nor "." nor "..", with no NUL.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    for (std::size_t at = name.front() == '/' ? 1 : 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        const std::string part = name.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        at = end + 1;
    }
    return true;
}

// The path a journal in `folder` means by `name`; false for a name no
// journal of ours holds.
bool PathOfName(const std::filesystem::path& folder, const std::string& name, std::string& path)
{
    if (!IsPlainName(name))
        return false;
    if (name.front() != '/') {
        path = (folder / name).string();
        return true;
    }
    // A file inside the folder is named relative to it.
    const std::filesystem::path inside = std::filesystem::path(name).lexically_relative(folder);
    if (!inside.empty() && *inside.begin() != "..")
        return false;
    path = name;
    return true;
}

bool IsNewFileOf(const std::string& temp, const std::string& target)
{
    const std::size_t slash = target.find_last_of('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return temp.size() > name + std::strlen(kNewFilePrefix) && target.size() > name &&
           temp.compare(0, name, target, 0, name) == 0 && temp.find('/', name) == std::string::npos &&
           temp.compare(name, std::strlen(kNewFilePrefix), kNewFilePrefix) == 0 &&
           target.compare(name, std::strlen(kNewFilePrefix), kNewFilePrefix) != 0;
}

class Decoder {
public:
    Decoder(const std::string& bytes, const std::string& journalPath)
        : m_bytes(bytes), m_folder(FolderOfJournal(journalPath)), m_end(bytes.size() < 4 ? 0 : bytes.size() - 4)
    {
    }

    bool Read(SaveJournal& out)
    {
        if (m_end < kHeaderSize || std::memcmp(m_bytes.data(), kMagic, sizeof kMagic) != 0 ||
            NumberAt(m_bytes, m_end, 4) != BytesChecksum(m_bytes.substr(0, m_end)))
            return false;
        m_at = sizeof kMagic;
        std::uint64_t count = 0, number = 0, before = 0;
        if (!Number(number, 4) || !Number(before, 4) || !Number(count, 4) || count > kMaxFiles)
            return false;
        out.number = static_cast<std::uint32_t>(number);
        out.before = static_cast<std::uint32_t>(before);
        std::string database;
        if (!Text(database) || (!database.empty() && !PathOfName(m_folder, database, out.database)))
            return false;
        for (std::uint64_t i = 0; i < count; ++i) {
            SaveJournalFile file;
            if (!Path(file.temp) || !Path(file.target) || !IsNewFileOf(file.temp, file.target) ||
                !Number(file.size, 8) || !Number(file.checksum, 8))
                return false;
            out.files.push_back(std::move(file));
        }
        return m_at == m_end;
    }

private:
    bool Number(std::uint64_t& value, int bytes)
    {
        if (m_end - m_at < static_cast<std::size_t>(bytes))
            return false;
        value = NumberAt(m_bytes, m_at, bytes);
        m_at += static_cast<std::size_t>(bytes);
        return true;
    }

    bool Text(std::string& text)
    {
        std::uint64_t length = 0;
        if (!Number(length, 4) || length > kMaxName || m_end - m_at < length)
            return false;
        text = m_bytes.substr(m_at, length);
        m_at += length;
        return true;
    }

    bool Path(std::string& path)
    {
        std::string name;
        return Text(name) && PathOfName(m_folder, name, path);
    }

    const std::string& m_bytes;
    const std::filesystem::path m_folder;
    std::size_t m_end;
    std::size_t m_at = 0;
};

// Reads exactly `size` bytes from the descriptor; 0 or the errno value.
int ReadAll(int fd, std::string& bytes, std::size_t size)
{
    bytes.resize(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO; // shorter than it said
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The most bytes a journal whose header is `head` can have; 0 when the
// header holds no journal's counts.
std::size_t LargestJournal(const std::string& head)
{
    if (std::memcmp(head.data(), kMagic, sizeof kMagic) != 0)
        return 0;
    const std::uint64_t count = NumberAt(head, 16, 4), database = NumberAt(head, 20, 4);
    if (count > kMaxFiles || database > kMaxName)
        return 0;
    return kHeaderSize + database + count * kFileSizeMost + 4;
}

} // namespace

bool FileChecksum(const std::string& path, std::uint64_t& size, std::uint64_t& checksum)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ContentChecksum sum;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        sum.Add(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    size = sum.Size();
    checksum = sum.Value();
    return ok;
}

std::string EncodeSaveJournal(const SaveJournal& journal, const std::string& journalPath)
{
    const std::filesystem::path folder = FolderOfJournal(journalPath);
    std::string bytes(kMagic, sizeof kMagic);
    PutNumber(bytes, journal.number, 4);
    PutNumber(bytes, journal.before, 4);
    PutNumber(bytes, journal.files.size(), 4);
    PutText(bytes, NameOf(folder, journal.database));
    for (const SaveJournalFile& file : journal.files) {
        PutText(bytes, NameOf(folder, file.temp));
        PutText(bytes, NameOf(folder, file.target));
        PutNumber(bytes, file.size, 8);
        PutNumber(bytes, file.checksum, 8);
    }
    PutNumber(bytes, BytesChecksum(bytes), 4);
    return bytes;
}

bool DecodeSaveJournal(const std::string& bytes, const std::string& journalPath, SaveJournal& out)
{
    out = SaveJournal();
    return Decoder(bytes, journalPath).Read(out);
}

SaveJournalRead ReadSaveJournal(const std::string& path, SaveJournal& out, int& error)
{
    error = 0;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT)
        return SaveJournalRead::Missing;
    // A named pipe must not block the open, nor a device feed it for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return SaveJournalRead::NotAJournal;
    }
    std::string head, bytes;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_size) >= kHeaderSize + 4 &&
                (error = ReadAll(fd, head, kHeaderSize)) == 0;
    const std::size_t largest = read ? LargestJournal(head) : 0;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    read = read && size <= largest &&
           size >= kHeaderSize + NumberAt(head, 20, 4) + NumberAt(head, 16, 4) * kFileSizeLeast + 4 &&
           (error = ReadAll(fd, bytes, static_cast<std::size_t>(size) - kHeaderSize)) == 0;
    ::close(fd);
    if (!read || !DecodeSaveJournal(head + bytes, path, out))
        return SaveJournalRead::NotAJournal;
    return SaveJournalRead::Read;
}

bool LooksLikeSaveJournal(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    std::string head;
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 7 && ReadAll(fd, head, 7) == 0 &&
                      head.compare(0, 7, kMagic, 7) == 0;
    ::close(fd);
    return ours;
}
