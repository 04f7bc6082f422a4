#pragma once

// The files beside an open map that keep its save's promise: the lock that
// keeps other programs from saving over it, the journal that makes a save
// one step across a crash (MapSave.h, SaveRecovery.h), the temporary files
// that ended programs left, the folders it must be able to write, and what
// its files were when read, so that a save does not silently overwrite what
// another program changed.
//
// Opening a map:   Open (lock, recovery), read the map, Loaded.
// Saving it:       ConfirmSave, MapSave, Saved (with MoveTo for a save as).
// Closing it:      Close.

#include "app/mapfiles/MapFileStamps.h"
#include "app/mapfiles/MapLockFile.h"
#include "app/mapfiles/SaveRecovery.h"

#include "platform/base/CString.h"

#include <set>
#include <string>
#include <vector>

class MapFiles {
public:
    // Takes the lock of the map list: when another program holds the map,
    // asks whether to open it read-only, or for writing with the lock taken
    // over. A map opened for writing then has a save that a crash
    // interrupted finished or undone, before anything of it is read. FALSE
    // (reported or answered) when the map is not to be opened.
    BOOL Open(const CString& mapList);
    // Once the map was read: `files` (paths of this machine) are the files a
    // save writes: the map list, its layers and road graphs. A folder of a
    // file that this user cannot write makes the map read-only (when
    // `loaded`: the map opens), which is said once; a map opened for
    // writing loses the temporary files that ended programs left in the
    // files' folders; the files are noted as they are.
    void Loaded(const std::vector<std::string>& files, bool loaded);

    // Before a save into the map list `target` writes `files`: asks, for
    // each that changed on disk since it was read, whether to overwrite it,
    // then finishes or undoes a save of it that a crash interrupted. FALSE
    // when the save is not to go on.
    BOOL ConfirmSave(const CString& target, const std::vector<std::string>& files);
    // Takes the lock of another map list that a save as writes into into
    // `lock`, asking while another program holds it; FALSE when it is not
    // to be written.
    BOOL TakeLockOf(const CString& target, MapLockFile& lock);
    // The map moved to the map list whose lock is `lock`; the old lock goes.
    void MoveTo(MapLockFile&& lock);
    // After a save: the files it wrote, as they are now.
    void Saved(const std::vector<std::string>& files);
    SaveRecovery& Recovery() { return m_recovery; }

    // Puts in place what a committed save could not, while this program
    // knows it is saved.
    void Close();

    // Another program held the map when it opened, or a folder of it cannot
    // be written: nothing of it is written.
    bool IsReadOnly() const { return m_readOnly; }
    // Why, as a sentence; empty when it is not read-only.
    CString ReadOnlyReason() const;

private:
    void CheckFoldersWritable(const std::vector<std::string>& files);
    // Deletes the temporary files that an ended process left in `folders`,
    // keeping every file a journal there names.
    static void RemoveStaleSaveFiles(const std::set<std::string>& folders);

    MapLockFile m_lock;
    bool m_readOnly = false;
    std::string m_unwritableFolder;
    MapFileStamps m_stamps;
    SaveRecovery m_recovery;
};
