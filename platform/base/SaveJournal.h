#pragma once

// The journal of a save (ReplacementBatch.h): what a save that a crash
// interrupted needs to be finished or undone by the next program, and what
// that program may believe of it. A journal comes from the map's folder, which
// may come from someone else, so reading one trusts nothing in it:
//
// - only a regular file is read, opened without blocking, and no more of it
//   than its counts allow;
// - each name is a plain path: no empty, "." or ".." component and no NUL;
//   a file inside the journal's folder is named relative to it (so that the
//   folder may be moved or reached through another mount point), and only a
//   file outside it by its absolute path;
// - each new file is a ".tovrin-" file beside its target.
//
// Whether the files it names belong to its map is for its reader to decide.

#include <cstdint>
#include <string>
#include <vector>

struct SaveJournalFile {
    std::string temp;   // the new file (a path of this machine)
    std::string target; // the file it replaces
    std::uint64_t size = 0;
    std::uint64_t checksum = 0; // ContentChecksum of the new file's bytes
    bool operator==(const SaveJournalFile&) const = default;
};

struct SaveJournal {
    std::uint32_t number = 0; // the save's number in the database
    std::uint32_t before = 0; // the number the database held before the save
    std::string database;     // empty: the journal itself is the commit point
    std::vector<SaveJournalFile> files;
    bool operator==(const SaveJournal&) const = default;
};

// The size and ContentChecksum of a file's bytes: false when the file cannot
// be read.
bool FileChecksum(const std::string& path, std::uint64_t& size, std::uint64_t& checksum);

// The bytes of `journal` as a journal at `journalPath` stores them.
std::string EncodeSaveJournal(const SaveJournal& journal, const std::string& journalPath);
// Reads journal bytes as stored at `journalPath`; false when they do not
// hold together.
bool DecodeSaveJournal(const std::string& bytes, const std::string& journalPath, SaveJournal& out);

enum class SaveJournalRead { Read, Missing, NotAJournal };
// Reads the journal at `path`: Missing when nothing has that name,
// NotAJournal when what has it is no regular file or does not hold together
// (then `error` holds the errno value when the file could not be read, else 0).
SaveJournalRead ReadSaveJournal(const std::string& path, SaveJournal& out, int& error);

// Whether the file at `path` begins as a save journal of any form does: a
// regular file that may be one, damaged or not.
bool LooksLikeSaveJournal(const std::string& path);
