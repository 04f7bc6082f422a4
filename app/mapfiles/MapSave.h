#pragma once

// One save of a map's files as one step with its attribute rows. While it
// lives, every file the save writes (layers, road graphs, the map list) is
// written beside its target and kept there; Commit then writes the save's
// journal, commits the rows and puts the files in place. A save that ends
// without Commit, or whose Commit fails before the commit point, leaves
// every file as it was.
//
//     MapSave save(document, recovery, target);
//     ... write every file ...
//     save.Commit(rows);

#include "platform/base/CString.h"
#include "platform/base/ReplacementBatch.h"

#include <string>

class CDocument;
class SaveRecovery;
class SaveRows;

class MapSave {
public:
    // A save of `map`, whose map list is its path, into the map list
    // `target` (the same, or the new one of a save as); failures are
    // reported as the document's.
    MapSave(CDocument& map, SaveRecovery& recovery, const CString& target);

    // After every file was written beside its target: the save's journal,
    // the rows' commit with the save's number, and the files put in place.
    // FALSE (reported) when the save did not happen.
    BOOL Commit(SaveRows& rows);

private:
    // The permission bits of the save's journal: those of the map list.
    unsigned JournalMode() const;
    // The new files of the save vanished under it (another program).
    static void ReportVanishedFile(const std::string& file);

    CDocument& m_map;
    SaveRecovery& m_recovery;
    CString m_target;
    ReplacementBatch m_batch;
};
