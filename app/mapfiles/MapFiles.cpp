/*
 * Guards an open map's files by joining its lock, the recovery of interrupted saves and the file
 * stamps. Open settles the lock and recovery before reading; Loaded may still turn the map
 * read-only, then notes the stamps that ConfirmSave compares and Saved renews.
 */
#include "app/mapfiles/MapFiles.h"

#include "app/mapfiles/lockquestion.h"
#include "app/mapfiles/savejournals.h"

#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"

#include <filesystem>
#include <utility>

BOOL MapFiles::Open(const CString& mapList)
{
    const int answer = TakeLockAsking(m_lock, mapList.str(), LockQuestion::Open);
    // IDOK goes on for writing, IDYES read-only; any other answer gives up the open.
    m_readOnly = answer == IDYES;
    if (answer != IDOK && answer != IDYES)
        return FALSE;
    // Only the program that holds the map finishes its saves.
    return m_readOnly || m_recovery.Recover(mapList, SaveStep::Opening);
}

void MapFiles::Loaded(const std::vector<std::string>& files, bool loaded)
{
    if (loaded && !m_readOnly)
        CheckFoldersWritable(files);
    // Asked again because CheckFoldersWritable may just have made the map read-only and released
    // the lock.
    if (!m_readOnly) {
        std::set<std::string> folders;
        for (const std::string& file : files)
            folders.insert(std::filesystem::path(file).parent_path().string());
        RemoveStaleSaveFiles(folders);
    }
    m_stamps.Note(files);
}

void MapFiles::CheckFoldersWritable(const std::vector<std::string>& files)
{
    std::set<std::string> folders;
    for (const std::string& file : files) {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        // The set lets each folder be tried once: a map list and three layers in one folder cost
        // one test.
        if (!folders.insert(folder).second || CanWriteFolder(folder))
            continue;
        m_readOnly = true;
        m_unwritableFolder = folder;
        // A program that only reads the map keeps nobody else from it.
        m_lock.Release();
        AfxMessageBox(CString(DisplayPath(folder).c_str()) +
                          "\nThis folder cannot be written, so the map opens read-only: it can be looked at and "
                          "searched, but not changed or saved.",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
}

void MapFiles::RemoveStaleSaveFiles(const std::set<std::string>& folders)
{
    // What a journal names is what finishes its save; a journal that cannot
    // be read could name any file.
    std::set<std::string> named;
    for (const std::string& folder : folders)
        if (!AddNewFilesOfJournalsIn(folder, named))
            return;
    // Deleting waits until the journals of all the folders are read, since a journal in one may
    // name a file in another.
    for (const std::string& folder : folders)
        RemoveStaleTempFiles(folder, [&](const std::string& file) { return named.count(SameFileKey(file)) != 0; });
}

BOOL MapFiles::ConfirmSave(const CString& target, const std::vector<std::string>& files)
{
    // The stamps are compared first: recovery can itself change the files, and after a No it must
    // not run.
    return m_stamps.ConfirmOverwrites(files) && m_recovery.Recover(target, SaveStep::Saving, &files);
}

BOOL MapFiles::TakeLockOf(const CString& target, MapLockFile& lock)
{
    // A read-only answer is no use for a target about to be written, so only IDOK counts.
    return TakeLockAsking(lock, target.str(), LockQuestion::SaveAs) == IDOK;
}

void MapFiles::MoveTo(MapLockFile&& lock)
{
    // The assignment releases the old lock and empties the caller's, whose destructor then
    // releases nothing.
    m_lock = std::move(lock);
}

void MapFiles::Saved(const std::vector<std::string>& files)
{
    m_stamps.Note(files);
}

void MapFiles::Close()
{
    m_recovery.FinishCommitted();
}

CString MapFiles::ReadOnlyReason() const
{
    if (!m_readOnly)
        return CString();
    if (!m_unwritableFolder.empty())
        return "This map was opened read-only, because its folder cannot be written.";
    return "This map was opened read-only, because another program has it open.";
}
