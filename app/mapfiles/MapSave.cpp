#include "app/mapfiles/MapSave.h"

#include "app/mapfiles/SaveRecovery.h"
#include "app/mapfiles/SaveRows.h"

#include "platform/base/CException.h"
#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"
#include "platform/dao/CDaoException.h"
#include "platform/ui/framework/CDocument.h"

#include <sys/stat.h>

#include <cerrno>

MapSave::MapSave(CDocument& map, SaveRecovery& recovery, const CString& target)
    : m_map(map), m_recovery(recovery), m_target(target)
{
}

BOOL MapSave::Commit(SaveRows& rows)
{
    // The commit point: with unsaved rows it is the database's commit, which
    // records the save's number; without, the journal itself.
    const bool held = rows.HoldsUnsavedRows();
    const std::string database = held ? rows.RowsDatabase() : std::string();
    std::uint32_t number = 0, before = 0;
    try {
        if (held)
            number = rows.NextSaveNumber(before);
        m_batch.WriteJournal(SaveRecovery::JournalPath(m_target), number, database, before, JournalMode());
    } catch (CFileException& e) {
        m_map.ReportSaveLoadException(e.m_strFileName.c_str(), &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    } catch (CDaoException& e) {
        AfxMessageBox(e.GetErrorText().c_str(), MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (std::string missing; !m_batch.StillWhole(missing)) {
        ReportVanishedFile(missing);
        m_batch.Discard();
        return FALSE;
    }
    if (held && !rows.CommitRows(number, before)) {
        m_batch.Discard();
        return FALSE;
    }
    try {
        m_batch.Commit();
    } catch (CFileException& e) {
        if (e.m_lOsError == ENOENT) {
            // The rows are in; the layers go again with the next save.
            ReportVanishedFile(e.m_strFileName);
            return FALSE;
        }
        // Saved all the same: the journal puts the file in place when the
        // map is next opened, saved or closed.
        m_recovery.NoteCommitted(m_target, number);
        e.m_strFileName = DisplayPath(e.m_strFileName);
        AfxMessageBox(CString(e.GetErrorText().c_str()) +
                          "\nThe map was saved; this file is put in place when the map is next opened or saved.",
                      MB_OK | MB_ICONEXCLAMATION);
    }
    return TRUE;
}

void MapSave::ReportVanishedFile(const std::string& file)
{
    AfxMessageBox(CString(DisplayPath(file).c_str()) +
                      "\nAnother program removed what this save had written for this file before it could be put in "
                      "place, so the map was not saved whole. The map keeps every change: save it again.",
                  MB_OK | MB_ICONEXCLAMATION);
}

unsigned MapSave::JournalMode() const
{
    // Whoever may open the map may finish its save.
    struct stat st;
    if (::stat(ResolvePath(m_target).c_str(), &st) == 0 || ::stat(ResolvePath(m_map.GetPathName()).c_str(), &st) == 0)
        return st.st_mode & 07777;
    return 0600;
}
