/*
 * Remembers each file's identity, size and modification time, and compares them with the disk
 * before a save. Stamps are keyed by the path text as given, so both calls must spell a path
 * alike.
 */
#include "app/mapfiles/MapFileStamps.h"

#include "platform/base/CString.h"
#include "platform/base/msgbox.h"

#include <sys/stat.h>

std::optional<MapFileStamps::Stamp> MapFileStamps::StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

void MapFileStamps::Note(const std::vector<std::string>& files)
{
    m_stamps.clear();
    // A file that cannot be examined gets no stamp, and ConfirmOverwrites then asks nothing about
    // it.
    for (const std::string& file : files)
        if (const auto stamp = StampOf(file))
            m_stamps[file] = *stamp;
}

bool MapFileStamps::ConfirmOverwrites(const std::vector<std::string>& files) const
{
    for (const std::string& file : files) {
        const auto read = m_stamps.find(file);
        // A noted file that has since vanished yields no stamp, which counts as changed.
        if (read == m_stamps.end() || StampOf(file) == read->second)
            continue;
        const CString question = CString(file.c_str()) +
                                 " has been changed by another program since it was opened. Overwrite it?";
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    return true;
}
