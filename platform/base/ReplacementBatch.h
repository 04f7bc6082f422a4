#pragma once

// Makes the replacement of several files one step: while a batch is open,
// every SafeFileWriter that closes keeps its new file beside its target
// instead of renaming it over. Commit then puts them all in place.
//
//     ReplacementBatch batch;
//     layerA.OnSaveDocument(...);   // written beside layer A
//     layerB.OnSaveDocument(...);   // written beside layer B
//     batch.WriteJournal(journal, number, database, before, mode);  // the commit point...
//     ... commit the database, recording `number` ...
//     batch.Commit();               // both replaced
//
// Without a journal, Commit puts the files in place or, when one cannot be
// put in place, gives every file already replaced its old contents back (the
// old file of each target is held as a hard link, or a copy on file systems
// without links, until every rename has succeeded; one whose restore fails
// is kept and named).
//
// With a journal the batch survives a crash or a power loss: the journal
// (SaveJournal.h), written and synced before anything is replaced, names
// every new file with its size and checksum, its target, the save's number
// and the database whose user version tells whether the save happened. From
// then on the save is finished, never undone, once that database holds the
// number (or at once when it names none); Recover does it on the next open
// when the process ended first, and undoes a save whose database still holds
// the number from before it. A database that holds neither was saved into by
// another map since (maps may share a database file, and so its one user
// version): whether this save was made cannot be told then, and Recover
// leaves it for its caller to report. A new file that is gone counts as put
// in place only when its target holds what the journal says it held.
//
// A batch that ends without Commit deletes its new files (and its journal),
// so every target stays as it was. One batch is open at a time; opening a
// second one while the first is open is a bug. A target that is written
// twice in one batch takes the later file.

#include "platform/base/ContentChecksum.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ReplacementBatch {
public:
    ReplacementBatch();
    // Deletes the new files of a batch that was not committed.
    ~ReplacementBatch();
    ReplacementBatch(const ReplacementBatch&) = delete;
    ReplacementBatch& operator=(const ReplacementBatch&) = delete;

    // Writes and syncs the journal at `journalPath` (a path of this machine)
    // for the files held so far, with the permission bits `mode`. `database`
    // is the database whose user version is to hold `number` once the save
    // is made (and holds `before` until then), or empty when the journal
    // itself is the commit point. Throws CFileException naming the journal
    // (one that exists already is left alone) or a new file that cannot be
    // read; nothing is changed.
    void WriteJournal(const std::string& journalPath, std::uint32_t number, const std::string& database,
                      std::uint32_t before, unsigned mode);
    // Whether the journal and every new file are still there, just before
    // the commit point: another program may have removed them. When not,
    // `missing` names the first that is gone.
    bool StillWhole(std::string& missing) const;

    // Puts every new file in place. Throws CFileException naming the target
    // that could not be replaced. Without a journal the targets are then all
    // as they were and the new files gone. With one, the database's folder is
    // synced first, so that its commit is durable before any file is
    // replaced; a new file that vanished is left out (fileNotFound, naming
    // its target) while the others are put in place and the journal goes;
    // after any other failure the journal and the new files not yet in place
    // stay for Recover to finish.
    void Commit();
    // Deletes the new files and the journal; the targets stay as they were.
    void Discard();

    // The open batch, or nullptr.
    static ReplacementBatch* Current();
    // Takes over a new file written for `target` (both paths of this
    // machine), with the checksum of its bytes when the writer knows it.
    // Used by SafeFileWriter.
    void Hold(const std::string& tempPath, const std::string& target, const ContentChecksum* written = nullptr);

    enum class Recovery {
        NoJournal,
        Finished,
        Undone,
        Undecided, // another save on the database since: left as it is
        Unreadable, // no regular file, or it does not hold together
        Foreign,    // it names a file that is not one of its map's
        Lost,       // a new file is gone and its target does not hold it
    };
    struct Outcome {
        Recovery recovery;
        std::string file; // the file named with Foreign and Lost
    };
    // Finishes or undoes the save of the journal at `journalPath`: finished
    // when it names no database or `numberIn(database)` is its number,
    // undone (its new files deleted) when that is the number from before the
    // save; then the journal goes. Every target and the database must pass
    // `isMapFile`. Unless the outcome is Finished, Undone or NoJournal,
    // nothing is touched. Throws CFileException naming a file that cannot be
    // put in place, or the journal when it cannot be read; what `numberIn`
    // throws passes on.
    static Outcome Recover(const std::string& journalPath,
                           const std::function<std::uint32_t(const std::string& database)>& numberIn,
                           const std::function<bool(const std::string& path)>& isMapFile);

private:
    struct Pending {
        std::string temp;
        std::string target;
        std::string backup; // the old file while the batch commits; empty when there was none
        std::optional<ContentChecksum> written;
    };
    bool KeepOldFile(Pending& pending, int& error);
    void CommitWithBackups();
    void CommitJournalled();
    // The first backup whose restore failed, or empty.
    std::string RestoreOldFiles(std::size_t replaced);
    void DropBackups();

    std::vector<Pending> m_pending;
    std::string m_journal; // written by WriteJournal, until the batch ends
    std::string m_database; // the journal's commit point
};
