#pragma once

// Makes the replacement of several files one step: while a batch is open,
// every SafeFileWriter that closes keeps its new file beside its target
// instead of renaming it over. Commit then puts them all in place, or, when
// one cannot be put in place, gives every file already replaced its old
// contents back; a batch that ends without Commit deletes the new files, so
// every target stays as it was.
//
//     ReplacementBatch batch;
//     layerA.OnSaveDocument(...);   // written beside layer A
//     layerB.OnSaveDocument(...);   // written beside layer B
//     batch.Commit();               // both replaced, or neither
//
// One batch is open at a time; opening a second one while the first is open
// is a bug. A target that is written twice in one batch takes the later
// file. Keeps: the old file of each target is held as a hard link (a copy
// on file systems without links) until every rename has succeeded.

#include <string>
#include <vector>

class ReplacementBatch {
public:
    ReplacementBatch();
    // Deletes the new files of a batch that was not committed.
    ~ReplacementBatch();
    ReplacementBatch(const ReplacementBatch&) = delete;
    ReplacementBatch& operator=(const ReplacementBatch&) = delete;

    // Puts every new file in place. Throws CFileException naming the target
    // that could not be replaced; the targets are then all as they were
    // before the batch and the new files are gone.
    void Commit();
    // Deletes the new files; the targets stay as they were.
    void Discard();

    // The open batch, or nullptr.
    static ReplacementBatch* Current();
    // Takes over a new file written for `target` (both paths of this
    // machine). Used by SafeFileWriter.
    void Hold(const std::string& tempPath, const std::string& target);

private:
    struct Pending {
        std::string temp;
        std::string target;
        std::string backup; // the old file while the batch commits; empty when there was none
    };
    bool KeepOldFile(Pending& pending, int& error);
    void RestoreOldFiles(std::size_t replaced);
    void DropBackups();

    std::vector<Pending> m_pending;
};
