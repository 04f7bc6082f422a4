#include "platform/base/ReplacementBatch.h"

#include "platform/base/CException.h"
#include "platform/base/faultpoint.h"
#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

namespace {

ReplacementBatch*& OpenBatch()
{
    static ReplacementBatch* batch = nullptr;
    return batch;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t at = FileNamePosition(path);
    return at ? path.substr(0, at) : std::string(".");
}

[[noreturn]] void ThrowFileError(int error, const std::string& path)
{
    AfxThrowFileException(CFileException::OsErrorToException(error), error, path.c_str());
}

// The save journal, little-endian:
//
// OFFSET SIZE DESCRIPTION
//      0    8 "TVSAVEJ2"
//      8    4 save number
//     12    4 the number the database held before the save
//     16    4 n: the number of new files
//     20    4 d: length of the database path
//     24    d database path (empty: the journal alone is the commit point)
//   then n times:
//           4 length of the new file's path, then the path
//           4 length of its target's path, then the path
//   last    4 FNV-1a checksum of every byte before it
//
// A path inside the journal's folder is stored relative to it, so that the
// journal still holds when the folder is reached through another mount point
// or was moved; only a file outside it is named by its absolute path. The
// first form ("TVSAVEJ1") named every file by its absolute path, which the
// same reading takes, and lacked the number before the save.
constexpr char kJournalMagic[8] = {'T', 'V', 'S', 'A', 'V', 'E', 'J', '2'};
constexpr char kFirstJournalMagic[8] = {'T', 'V', 'S', 'A', 'V', 'E', 'J', '1'};
constexpr std::uint32_t kMaxJournalPath = 4096;
constexpr std::uint32_t kMaxJournalFiles = 65536;

std::uint32_t Checksum(const std::string& bytes)
{
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

void PutNumber(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void PutText(std::string& out, const std::string& text)
{
    PutNumber(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// The folder of `journal` as an absolute path.
std::filesystem::path JournalFolder(const std::string& journal)
{
    return std::filesystem::absolute(journal).lexically_normal().parent_path();
}

// How the journal in `folder` names `path`.
std::string JournalName(const std::filesystem::path& folder, const std::string& path)
{
    if (path.empty())
        return path;
    const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
    const std::filesystem::path inside = full.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..")
        return full.string();
    return inside.string();
}

// The path a journal in `folder` means by `name`; false for a relative name
// that leaves the folder (or names it, or an empty component), which no
// journal of ours holds.
bool PathOfJournalName(const std::filesystem::path& folder, const std::string& name, std::string& path)
{
    if (name.empty() || name.front() == '/') {
        path = name;
        return true;
    }
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find('/', at), name.size());
        const std::string part = name.substr(at, end - at);
        if (part.empty() || part == "." || part == "..")
            return false;
        at = end + 1;
    }
    path = (folder / name).string();
    return true;
}

// Whether `temp` can be the new file of `target`: a file of ours beside it.
bool IsNewFileOf(const std::string& temp, const std::string& target)
{
    const std::size_t name = FileNamePosition(temp);
    return name == FileNamePosition(target) && temp.compare(0, name, target, 0, name) == 0 &&
           temp.compare(name, 8, ".tovrin-") == 0 && target.size() > name;
}

struct JournalContents {
    std::uint32_t number = 0;
    std::optional<std::uint32_t> before;
    std::string database;
    std::vector<std::pair<std::string, std::string>> files; // new file, target
};

// Reads journal bytes; false when they do not hold together.
class JournalReader {
public:
    JournalReader(const std::string& bytes, const std::filesystem::path& folder) : m_bytes(bytes), m_folder(folder)
    {
    }

    bool Read(JournalContents& out)
    {
        if (m_bytes.size() < sizeof kJournalMagic + 16 ||
            (std::memcmp(m_bytes.data(), kJournalMagic, sizeof kJournalMagic) != 0 &&
             std::memcmp(m_bytes.data(), kFirstJournalMagic, sizeof kFirstJournalMagic) != 0))
            return false;
        const std::size_t body = m_bytes.size() - 4;
        m_end = body;
        m_at = sizeof kJournalMagic;
        std::uint32_t stored = 0, count = 0, before = 0;
        const bool first = std::memcmp(m_bytes.data(), kFirstJournalMagic, sizeof kFirstJournalMagic) == 0;
        if (!Number(out.number) || (!first && !Number(before)) || !Number(count) || count > kMaxJournalFiles ||
            !Path(out.database))
            return false;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string temp, target;
            if (!Path(temp) || !Path(target) || !IsNewFileOf(temp, target))
                return false;
            out.files.emplace_back(std::move(temp), std::move(target));
        }
        if (!first)
            out.before = before;
        m_end = m_bytes.size();
        return m_at == body && Number(stored) && stored == Checksum(m_bytes.substr(0, body));
    }

private:
    bool Number(std::uint32_t& value)
    {
        if (m_end - m_at < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_at + i])) << (8 * i);
        m_at += 4;
        return true;
    }

    bool Text(std::string& text)
    {
        std::uint32_t length = 0;
        if (!Number(length) || length > kMaxJournalPath || m_end - m_at < length)
            return false;
        text = m_bytes.substr(m_at, length);
        m_at += length;
        return true;
    }

    bool Path(std::string& path)
    {
        std::string name;
        return Text(name) && PathOfJournalName(m_folder, name, path);
    }

    const std::string& m_bytes;
    const std::filesystem::path m_folder;
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};

// Writes `bytes` to a new file and syncs it, then gives it the name `path`
// unless a file has that name already; 0 or the errno value.
int WriteNewFileSynced(const std::string& path, const std::string& bytes)
{
    std::string temp;
    const int fd = FaultPoint() ? -1 : MakePrivateTempFile(FolderOf(path), temp);
    if (fd < 0)
        return errno;
    int error = 0;
    for (std::size_t done = 0; !error && done < bytes.size();) {
        const ssize_t n = FaultPoint() ? -1 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            error = n < 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(n);
    }
    if (!error && (FaultPoint() || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && (FaultPoint() || !HardLink(temp, path)))
        error = errno;
    ::unlink(temp.c_str());
    if (!error)
        SyncFolderOf(path);
    return error;
}

// Puts one new file of a journal in place; a new file that is gone was put
// in place already. 0 or the errno value.
int PutInPlace(const std::string& temp, const std::string& target)
{
    if (FaultPoint())
        return errno;
    if (::rename(temp.c_str(), target.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

// Syncs the folder of every file once.
void SyncFoldersOf(const std::vector<std::string>& files)
{
    std::set<std::string> folders;
    for (const std::string& file : files)
        if (folders.insert(FolderOf(file)).second)
            SyncFolderOf(file);
}

void RemoveJournal(const std::string& path)
{
    if (!FaultPoint())
        ::unlink(path.c_str());
    SyncFolderOf(path);
}

} // namespace

ReplacementBatch::ReplacementBatch()
{
    assert(!OpenBatch() && "only one replacement batch may be open");
    OpenBatch() = this;
}

ReplacementBatch::~ReplacementBatch()
{
    Discard();
    if (OpenBatch() == this)
        OpenBatch() = nullptr;
}

ReplacementBatch* ReplacementBatch::Current()
{
    return OpenBatch();
}

void ReplacementBatch::Hold(const std::string& tempPath, const std::string& target)
{
    for (Pending& pending : m_pending) {
        if (pending.target == target) {
            ::unlink(pending.temp.c_str());
            pending.temp = tempPath;
            return;
        }
    }
    m_pending.push_back({tempPath, target, std::string()});
}

void ReplacementBatch::WriteJournal(const std::string& journalPath, std::uint32_t number,
                                    const std::string& database, std::uint32_t before)
{
    assert(m_journal.empty() && "a batch writes one journal");
    std::string bytes(kJournalMagic, sizeof kJournalMagic);
    PutNumber(bytes, number);
    PutNumber(bytes, before);
    PutNumber(bytes, static_cast<std::uint32_t>(m_pending.size()));
    const std::filesystem::path folder = JournalFolder(journalPath);
    PutText(bytes, JournalName(folder, database));
    for (const Pending& pending : m_pending) {
        PutText(bytes, JournalName(folder, pending.temp));
        PutText(bytes, JournalName(folder, pending.target));
    }
    PutNumber(bytes, Checksum(bytes));
    if (const int error = WriteNewFileSynced(journalPath, bytes))
        ThrowFileError(error, journalPath);
    m_journal = journalPath;
}

bool ReplacementBatch::KeepOldFile(Pending& pending, int& error)
{
    struct stat st;
    if (::stat(pending.target.c_str(), &st) != 0) {
        error = errno;
        return error == ENOENT; // nothing to keep
    }
    std::string backup;
    const int fd = MakePrivateTempFile(FolderOf(pending.target), backup);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    ::unlink(backup.c_str());
    if (!HardLink(pending.target, backup)) {
        // A file system without hard links keeps a copy instead.
        std::error_code failed;
        std::filesystem::copy_file(pending.target, backup, std::filesystem::copy_options::overwrite_existing, failed);
        if (failed) {
            ::unlink(backup.c_str());
            error = failed.value();
            return false;
        }
    }
    pending.backup = backup;
    return true;
}

void ReplacementBatch::Commit()
{
    if (m_journal.empty())
        CommitWithBackups();
    else
        CommitJournalled();
}

void ReplacementBatch::CommitWithBackups()
{
    std::size_t failedAt = m_pending.size();
    int error = 0;
    for (std::size_t i = 0; i < m_pending.size() && failedAt == m_pending.size(); ++i)
        if (!KeepOldFile(m_pending[i], error))
            failedAt = i;
    std::size_t replaced = 0;
    for (; failedAt == m_pending.size() && replaced < m_pending.size(); ++replaced) {
        if (FaultPoint() || ::rename(m_pending[replaced].temp.c_str(), m_pending[replaced].target.c_str()) != 0) {
            error = errno;
            failedAt = replaced;
            break;
        }
    }
    if (failedAt != m_pending.size()) {
        const std::string target = m_pending[failedAt].target;
        const std::string kept = RestoreOldFiles(replaced);
        DropBackups();
        Discard();
        if (!kept.empty())
            AfxThrowFileException(CFileException::OsErrorToException(error), error,
                                  (target + "\nIts old contents could not be put back; they are kept in " + kept)
                                      .c_str());
        ThrowFileError(error, target);
    }
    DropBackups();
    std::vector<std::string> targets;
    for (const Pending& pending : m_pending)
        targets.push_back(pending.target);
    SyncFoldersOf(targets);
    m_pending.clear();
}

void ReplacementBatch::CommitJournalled()
{
    // Past the commit point nothing is undone: a file that cannot be put in
    // place now is put in place by the next Recover.
    std::vector<std::string> targets;
    for (Pending& pending : m_pending) {
        if (const int error = PutInPlace(pending.temp, pending.target)) {
            // The journal and the new files not in place stay for Recover.
            const std::string target = pending.target;
            m_pending.clear();
            m_journal.clear();
            ThrowFileError(error, target);
        }
        targets.push_back(pending.target);
    }
    SyncFoldersOf(targets);
    m_pending.clear();
    RemoveJournal(m_journal);
    m_journal.clear();
}

std::string ReplacementBatch::RestoreOldFiles(std::size_t replaced)
{
    std::string kept;
    for (std::size_t i = 0; i < replaced; ++i) {
        Pending& pending = m_pending[i];
        if (pending.backup.empty()) {
            ::unlink(pending.target.c_str());
        } else if ((FaultPoint() || ::rename(pending.backup.c_str(), pending.target.c_str()) != 0) && kept.empty()) {
            // The only copy of the old file left: it stays, and is named.
            kept = pending.backup;
        }
        pending.backup.clear();
        pending.temp.clear(); // renamed away already
    }
    return kept;
}

void ReplacementBatch::DropBackups()
{
    for (Pending& pending : m_pending) {
        if (!pending.backup.empty())
            ::unlink(pending.backup.c_str());
        pending.backup.clear();
    }
}

void ReplacementBatch::Discard()
{
    // The journal goes first: one left by a crash in between must not name
    // new files that are gone.
    if (!m_journal.empty())
        RemoveJournal(m_journal);
    m_journal.clear();
    for (const Pending& pending : m_pending)
        if (!pending.temp.empty())
            ::unlink(pending.temp.c_str());
    m_pending.clear();
}

ReplacementBatch::Recovery ReplacementBatch::Recover(
    const std::string& journalPath, const std::function<std::uint32_t(const std::string&)>& numberIn)
{
    std::error_code missing;
    if (!std::filesystem::exists(journalPath, missing))
        return Recovery::NoJournal;
    const std::string bytes = [&] {
        std::string all;
        const int fd = ::open(journalPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            ThrowFileError(errno, journalPath);
        char buf[65536];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int error = errno;
                ::close(fd);
                ThrowFileError(error, journalPath);
            }
            all.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return all;
    }();
    JournalContents journal;
    if (!JournalReader(bytes, JournalFolder(journalPath)).Read(journal))
        AfxThrowFileException(CFileException::invalidFile, -1, journalPath.c_str());

    bool made = journal.database.empty();
    if (!made) {
        // Any other number means that a save of another map on the same
        // database came in between, which tells nothing of this one.
        const std::uint32_t found = numberIn(journal.database);
        made = found == journal.number;
        if (!made && journal.before && found != *journal.before)
            return Recovery::Undecided;
    }
    std::vector<std::string> targets;
    for (const auto& [temp, target] : journal.files) {
        if (made) {
            if (const int error = PutInPlace(temp, target))
                ThrowFileError(error, target);
        } else {
            ::unlink(temp.c_str());
        }
        targets.push_back(target);
    }
    SyncFoldersOf(targets);
    RemoveJournal(journalPath);
    return made ? Recovery::Finished : Recovery::Undone;
}
