#include "platform/base/ReplacementBatch.h"

#include "platform/base/CException.h"
#include "platform/base/SaveJournal.h"
#include "platform/base/faultpoint.h"
#include "platform/base/fileapi.h"
#include "platform/base/newfile.h"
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

[[noreturn]] void ThrowFileError(int error, const std::string& path)
{
    AfxThrowFileException(CFileException::OsErrorToException(error), error, path.c_str());
}

// Puts one new file in place: 0 or the errno value (ENOENT: it is gone).
int PutInPlace(const std::string& temp, const std::string& target)
{
    if (FaultPoint())
        return errno;
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return errno;
    NoteFolderOperation(FolderOperation::Rename, target);
    return 0;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Whether the file at `path` holds what the journal says its new file held.
bool Holds(const std::string& path, const SaveJournalFile& file)
{
    std::uint64_t size = 0, checksum = 0;
    return FileChecksum(path, size, checksum) && size == file.size && checksum == file.checksum;
}

// Syncs the folder of every file once.
void SyncFoldersOf(const std::vector<std::string>& files)
{
    std::set<std::string> folders;
    for (const std::string& file : files)
        if (folders.insert(FolderOfFile(file)).second)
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

void ReplacementBatch::Hold(const std::string& tempPath, const std::string& target, const ContentChecksum* written)
{
    std::optional<ContentChecksum> sum;
    if (written)
        sum = *written;
    for (Pending& pending : m_pending) {
        if (pending.target == target) {
            ::unlink(pending.temp.c_str());
            pending.temp = tempPath;
            pending.written = sum;
            return;
        }
    }
    m_pending.push_back({tempPath, target, std::string(), sum});
}

void ReplacementBatch::WriteJournal(const std::string& journalPath, std::uint32_t number,
                                    const std::string& database, std::uint32_t before, unsigned mode)
{
    assert(m_journal.empty() && "a batch writes one journal");
    SaveJournal journal;
    journal.number = number;
    journal.before = before;
    journal.database = database;
    for (const Pending& pending : m_pending) {
        SaveJournalFile file{pending.temp, pending.target};
        if (pending.written) {
            file.size = pending.written->Size();
            file.checksum = pending.written->Value();
        } else if (!FileChecksum(pending.temp, file.size, file.checksum)) {
            ThrowFileError(errno ? errno : EIO, pending.target);
        }
        journal.files.push_back(std::move(file));
    }
    if (const int error = WriteNewFile(journalPath, EncodeSaveJournal(journal, journalPath), mode,
                                      NewFilePlacing::NoReplace))
        ThrowFileError(error, journalPath);
    m_journal = journalPath;
    m_database = database;
}

bool ReplacementBatch::StillWhole(std::string& missing) const
{
    if (!m_journal.empty() && !Exists(m_journal)) {
        missing = m_journal;
        return false;
    }
    for (const Pending& pending : m_pending) {
        if (!Exists(pending.temp)) {
            missing = pending.target;
            return false;
        }
    }
    return true;
}

bool ReplacementBatch::KeepOldFile(Pending& pending, int& error)
{
    struct stat st;
    if (::stat(pending.target.c_str(), &st) != 0) {
        error = errno;
        return error == ENOENT; // nothing to keep
    }
    std::string backup;
    const int fd = MakePrivateTempFile(FolderOfFile(pending.target), backup);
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
    // The database's commit is durable before any file is replaced: a power
    // loss must not keep a rename and lose the commit.
    if (!m_database.empty())
        SyncFolderOf(m_database);
    // Past the commit point nothing is undone: a file that cannot be put in
    // place now is put in place by the next Recover. The file held last goes
    // first: a map list, written after the layers it names, is then there to
    // be opened (and its save finished) even when a crash ends a Save As.
    std::vector<std::string> targets;
    std::string vanished;
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        Pending& pending = *it;
        const int error = PutInPlace(pending.temp, pending.target);
        if (error == ENOENT) {
            // Another program removed it: there is nothing left to put in
            // place, and the save is not whole.
            if (vanished.empty())
                vanished = pending.target;
            continue;
        }
        if (error) {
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
    if (!vanished.empty())
        ThrowFileError(ENOENT, vanished);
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

ReplacementBatch::Outcome ReplacementBatch::Recover(
    const std::string& journalPath, const std::function<std::uint32_t(const std::string&)>& numberIn,
    const std::function<bool(const std::string&)>& isMapFile)
{
    SaveJournal journal;
    int error = 0;
    switch (ReadSaveJournal(journalPath, journal, error)) {
    case SaveJournalRead::Missing:
        return {Recovery::NoJournal, {}};
    case SaveJournalRead::NotAJournal:
        if (error && error != EISDIR)
            ThrowFileError(error, journalPath);
        return {Recovery::Unreadable, {}};
    case SaveJournalRead::Read:
        break;
    }
    if (!journal.database.empty() && !isMapFile(journal.database))
        return {Recovery::Foreign, journal.database};
    for (const SaveJournalFile& file : journal.files)
        if (!isMapFile(file.target))
            return {Recovery::Foreign, file.target};

    bool made = journal.database.empty();
    if (!made) {
        // Any other number means that a save of another map on the same
        // database came in between, which tells nothing of this one.
        const std::uint32_t found = numberIn(journal.database);
        made = found == journal.number;
        if (!made && found != journal.before)
            return {Recovery::Undecided, {}};
    }
    std::vector<std::string> targets;
    if (made) {
        // Every file is checked before any is moved: a save that cannot be
        // finished whole is not finished at all.
        for (const SaveJournalFile& file : journal.files)
            if (!Holds(Exists(file.temp) ? file.temp : file.target, file))
                return {Recovery::Lost, Exists(file.temp) ? file.temp : file.target};
        for (const SaveJournalFile& file : journal.files) {
            if (Exists(file.temp))
                if (const int failed = PutInPlace(file.temp, file.target))
                    ThrowFileError(failed, file.target);
            targets.push_back(file.target);
        }
    } else {
        for (const SaveJournalFile& file : journal.files) {
            ::unlink(file.temp.c_str());
            targets.push_back(file.target);
        }
    }
    SyncFoldersOf(targets);
    RemoveJournal(journalPath);
    return {made ? Recovery::Finished : Recovery::Undone, {}};
}
