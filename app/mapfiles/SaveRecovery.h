#pragma once

// Finishing or undoing a map's save that a crash interrupted, from the
// journal it left beside its map list (ReplacementBatch.h), and from the
// journals of other map lists whose saves replace this map's files. A save
// that this program committed but could not put wholly in place is known
// here, so that its journal is finished whatever number the database holds
// by then.

#include "platform/base/CString.h"
#include "platform/base/ReplacementBatch.h"

#include <cstdint>
#include <string>
#include <vector>

// What the program does when it looks for an interrupted save; the messages
// say what it does not do.
enum class SaveStep { Opening, Saving, Closing };

class SaveRecovery {
public:
    // Finishes or undoes a save of the map list that a crash interrupted,
    // and a save of another map list that replaces this map's files; FALSE
    // (reported) when a journal cannot be read or finished. A save passes
    // the files it is about to write (paths of this machine): the journals
    // of other map lists are then looked for only beside those and the map
    // list, as only a replacement of those matters to it.
    BOOL Recover(const CString& mapList, SaveStep step, const std::vector<std::string>* writing = nullptr);
    // A save into `target` committed with `number`, whose files could not
    // all be put in place: its journal finishes it.
    void NoteCommitted(const CString& target, std::uint32_t number);
    // Puts in place, while this program knows it is saved, what a committed
    // save left (as the map closes).
    void FinishCommitted();

    // The save journal beside a map list (a path of this machine).
    static std::string JournalPath(const CString& mapList);

private:
    // One journal; `own` when it is this map's, whose committed save this
    // program may know of.
    BOOL RecoverJournal(const std::string& journal, bool own, SaveStep step);
    // Reports a save that recovery left as it was; TRUE when there is none.
    static BOOL ReportUnfinishedSave(const std::string& journal, ReplacementBatch::Recovery recovery,
                                     const std::string& file, SaveStep step);
    static CString StepLeavesFiles(SaveStep step);
    // Whether a folder of `files` or of `journal` (beside its map list)
    // holds another journal.
    static bool OtherJournalBeside(const std::vector<std::string>& files, const std::string& journal);

    CString m_committedTarget;
    std::uint32_t m_committedNumber = 0;
};
