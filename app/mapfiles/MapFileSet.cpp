#include "app/mapfiles/MapFileSet.h"

#include "app/map/maplist.h"
#include "app/mapfiles/savejournals.h"

#include "engine/stringutil.h"

#include "platform/base/winpath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// A map list is read whole for its names; no map list of a map that opens
// comes near this.
constexpr off_t kLargestMapList = 64 << 20;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Folder and lower-case stem of a layer or road-graph file; empty when its
// extension is neither.
std::string LayerKey(const std::string& path)
{
    const std::filesystem::path full(SameFileKey(path));
    const std::string extension = Lower(full.extension().string());
    if (extension != ".glb" && extension != ".glt")
        return {};
    return (full.parent_path() / Lower(full.stem().string())).string();
}

bool ReadWholeRegularFile(const std::string& path, std::vector<char>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestMapList;
    if (read) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        for (std::size_t done = 0; read && done < bytes.size();) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            read = n > 0;
            done += read ? static_cast<std::size_t>(n) : 0;
        }
    }
    ::close(fd);
    return read;
}

// A stored path as opening the map finds it: moved into the map list's
// folder when it leads nowhere.
std::string FoundPath(const char* field, std::size_t size, const std::string& folder)
{
    std::vector<char> copy(field, field + size);
    if (!FileExists(GetFieldText(copy.data(), size)))
        RelocateStoredPath(copy.data(), size, folder.c_str());
    return ResolvePath(GetFieldText(copy.data(), size));
}

} // namespace

void MapFileSet::AddFile(const std::string& path)
{
    const std::string key = SameFileKey(path);
    m_files.insert(key);
    m_folders.insert(std::filesystem::path(key).parent_path().string());
}

void MapFileSet::AddLayer(const std::string& path)
{
    if (const std::string key = LayerKey(path); !key.empty()) {
        m_layers.insert(key);
        m_folders.insert(std::filesystem::path(key).parent_path().string());
    }
}

void MapFileSet::AddMapList(const std::string& mapList)
{
    AddFile(mapList);
    std::vector<char> bytes;
    if (!ReadWholeRegularFile(mapList, bytes) || bytes.size() < MAP_LIST_HEADER_SIZE)
        return;
    MAP_LIST_HEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t areaStart = MAP_LIST_HEADER_SIZE + std::size_t{MAP_RECORD_SIZE} * std::max<int>(header.nMapCount, 0);
    if (!HasMapListSignature(header) || areaStart > bytes.size())
        return;
    const std::size_t at = FileNamePosition(mapList);
    const std::string folder = at > 1 ? mapList.substr(0, at - 1) : mapList.substr(0, at);
    // Maps may share entries, and entries names: each stored name is looked
    // up on the disk once.
    std::set<std::string> namesAdded;
    for (int i = 0; i < header.nMapCount; ++i) {
        MAP_RECORD record;
        std::memcpy(&record, bytes.data() + MAP_LIST_HEADER_SIZE + std::size_t{MAP_RECORD_SIZE} * i, sizeof record);
        // A map of more layers than the program shows is never opened, so no
        // save of it can name its files.
        if (!MapRecordTextsHoldTogether(record) || record.nLayerCount < 0 || record.nLayerCount > MAX_SHOWN_LAYERS ||
            areaStart + record.dwEntryOffset + std::size_t{MAP_LAYER_ENTRY_SIZE} * record.nLayerCount > bytes.size())
            continue;
        for (int e = 0; e < record.nLayerCount; ++e) {
            MAP_LAYER_ENTRY entry;
            std::memcpy(&entry, bytes.data() + areaStart + record.dwEntryOffset + std::size_t{MAP_LAYER_ENTRY_SIZE} * e,
                        sizeof entry);
            if (MapEntryTextsHoldTogether(entry) &&
                namesAdded.insert(std::string(entry.szPath, sizeof entry.szPath)).second)
                AddLayer(FoundPath(entry.szPath, sizeof entry.szPath, folder));
        }
        const CString recorded = GetFieldText(record.szDatabase);
        const std::string found =
            recorded.IsEmpty() ? std::string() : FoundPath(record.szDatabase, sizeof record.szDatabase, folder);
        AddFile(ResolvePath(ResolveAttributeDatabasePath(mapList.c_str(), found.c_str())));
    }
}

bool MapFileSet::Contains(const std::string& path) const
{
    if (m_files.count(SameFileKey(path)))
        return true;
    const std::string layer = LayerKey(path);
    return !layer.empty() && m_layers.count(layer);
}
