/*
 * Finds the save journals of a folder and answers from their contents which files a save replaces
 * or brings in. Paths are compared by SameFileKey, since a journal may spell a path differently
 * from the caller.
 */
#include "app/mapfiles/savejournals.h"

#include "platform/base/SaveJournal.h"

#include <filesystem>

namespace {

constexpr const char* kJournalSuffix = "-journal";

bool Read(const std::string& journal, SaveJournal& out)
{
    int error = 0;
    return ReadSaveJournal(journal, out, error) == SaveJournalRead::Read;
}

} // namespace

std::string SameFileKey(const std::string& path)
{
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    if (failed)
        return path;
    // Resolves links as far as the path exists, so a file not yet created gets a key too; if that
    // fails, the key is the absolute path tidied as text.
    const std::filesystem::path full = std::filesystem::weakly_canonical(absolute, failed);
    return failed ? absolute.lexically_normal().string() : full.string();
}

std::string MapListOfJournal(const std::string& journal)
{
    const std::string suffix(kJournalSuffix);
    // The name must be longer than the suffix, so the result is never empty.
    if (journal.size() > suffix.size() && journal.compare(journal.size() - suffix.size(), suffix.size(), suffix) == 0)
        return journal.substr(0, journal.size() - suffix.size());
    return journal;
}

std::vector<std::string> SaveJournalsIn(const std::string& folder)
{
    std::vector<std::string> journals;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, failed)) {
        const std::string path = entry.path().string();
        // A changed path means that the suffix was there; the file's beginning is looked at only
        // then.
        if (MapListOfJournal(path) != path && LooksLikeSaveJournal(path))
            journals.push_back(path);
    }
    return journals;
}

MapFileSet FilesOfJournalsMap(const std::string& journal)
{
    const std::string mapList = MapListOfJournal(journal);
    MapFileSet files;
    files.AddMapList(mapList);
    SaveJournal read;
    if (Read(journal, read))
        for (const SaveJournalFile& file : read.files)
            if (SameFileKey(file.target) == SameFileKey(mapList))
                files.AddMapList(file.temp); // the map list a Save As puts there
    return files;
}

bool JournalReplacesAnyOf(const std::string& journal, const MapFileSet& files)
{
    SaveJournal read;
    // An unreadable journal counts here as replacing nothing, whereas AddNewFilesOfJournalsIn
    // reports it.
    if (!Read(journal, read))
        return false;
    for (const SaveJournalFile& file : read.files)
        if (files.Contains(file.target))
            return true;
    return false;
}

bool AddNewFilesOfJournalsIn(const std::string& folder, std::set<std::string>& files)
{
    for (const std::string& journal : SaveJournalsIn(folder)) {
        SaveJournal read;
        // Stops at the first unreadable journal; keys added from earlier ones stay in `files`.
        if (!Read(journal, read))
            return false;
        for (const SaveJournalFile& file : read.files)
            files.insert(SameFileKey(file.temp));
    }
    return true;
}
