/*
 * Settles interrupted saves before a map is opened or saved, or as it closes. Recover takes the
 * map list's own journal first, then those of other map lists that replace the same files.
 * RecoverJournal leaves the replacing to ReplacementBatch and answers its two questions: which
 * save number the database holds, and whether a path belongs to the journal's map.
 * ReportUnfinishedSave turns the outcome into a go-ahead or a message. A FALSE has already been
 * shown to the user, so a caller only has to stop.
 */
#include "app/mapfiles/SaveRecovery.h"

#include "app/mapfiles/MapFileSet.h"
#include "app/mapfiles/MapLockFile.h"
#include "app/mapfiles/savejournals.h"

#include "platform/base/CException.h"
#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/SqliteConnection.h"

#include <filesystem>
#include <optional>
#include <set>

BOOL SaveRecovery::Recover(const CString& mapList, SaveStep step, const std::vector<std::string>* writing)
{
    const std::string journal = JournalPath(mapList);
    // The own journal comes first because the file set below is read from the map list, which this
    // very journal may still have to put in place.
    if (!RecoverJournal(journal, true, step))
        return FALSE;
    // Reading the map's whole file set costs a look-up of every name its map
    // list holds; a save without another journal beside its files needs none.
    if (writing && !OtherJournalBeside(*writing, journal))
        return TRUE;
    // A save of another map list of the same folders (a copy, or a Save As
    // into it) may be replacing this map's files: it is finished or undone
    // first, unless the program that saves it still runs.
    MapFileSet files;
    files.AddMapList(ResolvePath(mapList));
    for (const std::string& folder : files.Folders()) {
        for (const std::string& other : SaveJournalsIn(folder)) {
            // Unrelated maps may share a folder: a journal that replaces none of this map's files
            // is left alone and cannot stop this step.
            if (other == journal || !JournalReplacesAnyOf(other, files))
                continue;
            MapLockFile lock;
            MapLockFile::Holder holder;
            // While another program holds that map its save may still be running, so a failed Take
            // passes the journal over without failing this step. A lock that was taken stays held
            // until RecoverJournal is done and is released as this pass of the loop ends.
            if (lock.Take(MapListOfJournal(other), holder) && !RecoverJournal(other, false, step))
                return FALSE;
        }
    }
    return TRUE;
}

bool SaveRecovery::OtherJournalBeside(const std::vector<std::string>& files, const std::string& journal)
{
    // A set, so that each folder is listed once: a journal in /m with files /m/a and /n/b gives
    // the two folders /m and /n.
    std::set<std::string> folders{std::filesystem::path(journal).parent_path().string()};
    for (const std::string& file : files)
        folders.insert(std::filesystem::path(file).parent_path().string());
    for (const std::string& folder : folders)
        for (const std::string& other : SaveJournalsIn(folder))
            if (SameFileKey(other) != SameFileKey(journal))
                return true;
    return false;
}

void SaveRecovery::NoteCommitted(const CString& target, std::uint32_t number)
{
    // One save is remembered at a time; a later note replaces it, and RecoverJournal clears it
    // once the journal is settled.
    m_committedTarget = target;
    m_committedNumber = number;
}

void SaveRecovery::FinishCommitted()
{
    if (!m_committedTarget.IsEmpty())
        Recover(m_committedTarget, SaveStep::Closing);
}

std::string SaveRecovery::JournalPath(const CString& mapList)
{
    // MapSave::Commit writes its journal under this same name, so the two must agree: /m/town.map
    // gives /m/town.map-journal.
    return ResolvePath(mapList) + "-journal";
}

BOOL SaveRecovery::RecoverJournal(const std::string& journal, bool own, SaveStep step)
{
    // Say this program committed save 7 and another map then saved 8 into the same database: the
    // database would answer 8, but the noted 7 is what lets the journal be finished.
    const bool committedHere = own && !m_committedTarget.IsEmpty() && JournalPath(m_committedTarget) == journal;
    try {
        std::optional<MapFileSet> files; // read once a journal names a file
        const auto outcome = ReplacementBatch::Recover(
            journal,
            [&](const std::string& database) {
                // This program committed that save: its number may have been
                // replaced since by another map's save on the same database.
                return committedHere ? m_committedNumber : SqliteConnection::Acquire(database)->UserVersion();
            },
            [&](const std::string& path) {
                // The set comes from the map list the journal belongs to, which for another map's
                // journal is not the map being opened or saved. It is kept for the paths that
                // follow.
                if (!files)
                    files = FilesOfJournalsMap(journal);
                return files->Contains(path);
            });
        if (!ReportUnfinishedSave(journal, outcome.recovery, outcome.file, step))
            return FALSE;
        // Reached only when the journal is settled; after a failure or an exception the note
        // stays, so a later attempt still knows the number.
        if (committedHere)
            m_committedTarget.Empty();
    } catch (CFileException& e) {
        // The name is compared before it is rewritten for display below, as the display form need
        // not equal the journal's path.
        const CString why = e.m_strFileName == journal
                                ? CString("\nIt is the journal of an interrupted save of this map.")
                                : CString("\nA save of this map is still pending: this file is put in place from the "
                                          "journal ") + DisplayPath(journal).c_str() + " once it can be.";
        e.m_strFileName = DisplayPath(e.m_strFileName);
        AfxMessageBox(CString(e.GetErrorText().c_str()) + why + StepLeavesFiles(step), MB_OK | MB_ICONSTOP);
        return FALSE;
    } catch (CDaoException& e) {
        AfxMessageBox(CString(DisplayPath(journal).c_str()) +
                          "\nAn interrupted save of this map cannot be finished, because its attribute database "
                          "cannot be read:\n" + e.GetErrorText().c_str() + StepLeavesFiles(step),
                      MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

CString SaveRecovery::StepLeavesFiles(SaveStep step)
{
    switch (step) {
    case SaveStep::Opening:
        return "\nThe map is not opened, and its files are left as they are.";
    case SaveStep::Saving:
        return "\nThe map is not saved, and its files are left as they are.";
    case SaveStep::Closing:
        break;
    }
    return "\nThe journal stays beside the map list, to finish the save when the map is next opened.";
}

BOOL SaveRecovery::ReportUnfinishedSave(const std::string& journal, ReplacementBatch::Recovery recovery,
                                        const std::string& file, SaveStep step)
{
    using Recovery = ReplacementBatch::Recovery;
    CString cause;
    // The first three outcomes leave nothing pending and let the step go on; each of the others
    // sets a cause and ends in FALSE. Only Foreign and Lost use `file`.
    switch (recovery) {
    case Recovery::NoJournal:
    case Recovery::Finished:
    case Recovery::Undone:
        return TRUE;
    case Recovery::Undecided:
        cause = "An interrupted save of this map can be neither finished nor undone: another map has saved into the "
                "same attribute database since, so whether this save's rows were kept cannot be told.";
        break;
    case Recovery::Unreadable:
        cause = "This is no save journal that can be read: the damaged journal of an interrupted save, or no file "
                "at all.";
        break;
    case Recovery::Foreign:
        cause = CString("The journal of an interrupted save names ") + DisplayPath(file).c_str() +
                ", which is not a file of this map, so it is not obeyed.";
        break;
    case Recovery::Lost:
        cause = CString("An interrupted save of this map cannot be finished: the new file written for ") +
                DisplayPath(file).c_str() + " is gone, and that file does not hold it.";
        break;
    }
    // Undecided and Lost come from a journal known to be this map's interrupted save, so deleting
    // it means accepting the files as they are. An unreadable or foreign one may belong to no save
    // at all, hence the condition in the other text.
    const CString remedy = recovery == Recovery::Undecided || recovery == Recovery::Lost
                               ? "\nRestore the files from a backup, or delete the journal to keep them as they are."
                               : "\nRestore the map's files from a backup, or delete the journal when no save of "
                                 "the map was interrupted.";
    AfxMessageBox(CString(DisplayPath(journal).c_str()) + "\n" + cause + StepLeavesFiles(step) + remedy,
                  MB_OK | MB_ICONSTOP);
    return FALSE;
}
