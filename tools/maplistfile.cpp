/*
 * Writes a map list holding one map in two steps: a bare file with an empty header and record is
 * created first, then a map-list document filled with the real record and layer entries rewrites
 * it. The texts are checked against their fixed-size fields before the file is created, so a name
 * that does not fit leaves nothing on disk. The layer documents are only borrowed for the map's
 * extent and must stay alive during the call. When the second step fails, the file is removed
 * again.
 */
#include "tools/maplistfile.h"

#include "app/map/CMapListDoc.h"
#include "app/map/maplist.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/stringutil.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"

#include <cstring>
#include <filesystem>

namespace {

// Longest map name: what a layer header's name field holds.
constexpr std::size_t kMaxMapName = 82;

// The length must stay below the field size to leave room for the closing zero: a field of 8 bytes
// takes at most 7 characters. A zero inside the text is refused because the fields are filled from
// c_str(), where the text would end early.
bool FitsField(const std::string& text, std::size_t fieldSize)
{
    return text.size() < fieldSize && text.find('\0') == std::string::npos;
}

std::string StoredPath(const MapListContent& map, const std::string& fileName)
{
    return map.folderName + "\\" + fileName;
}

// The map-list document rewrites an existing file; the new file starts as a
// map list of one map that has no layers yet.
bool WriteEmptyMapList(const std::string& path, std::string& error)
{
    MAP_LIST_HEADER header;
    InitMapListHeader(&header);
    header.nMapCount = 1;
    MAP_RECORD record;
    std::memset(&record, 0, sizeof record);
    // Set after the memset, whose 0 could pass for a layer index while the map has no layers.
    record.nCurrentLayer = -1;
    record.nAlternateLayer = -1;
    CFile file;
    CFileException e;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &e)) {
        error = "cannot create " + path + ": " + e.GetErrorText();
        return false;
    }
    try {
        file.Write(&header, sizeof header);
        file.Write(&record, sizeof record);
        file.Close();
    } catch (CFileException& failed) {
        file.Abort();
        error = "cannot write " + path + ": " + failed.GetErrorText();
        return false;
    }
    return true;
}

MAP_RECORD RecordOf(const MapListContent& map)
{
    MAP_RECORD record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.szName, map.name.c_str());
    SetFieldText(record.szDatabase, StoredPath(map, map.databaseFile).c_str());
    record.bCoordSys = 1;
    // Unit code 4 is metres, the same unit the built layers carry.
    record.bUnit = 4;
    record.nCurrentLayer = map.currentLayer;
    record.nAlternateLayer = -1;
    return record;
}

MAP_LAYER_ENTRY EntryOf(const MapListContent& map, const MapListLayer& layer)
{
    MAP_LAYER_ENTRY entry;
    std::memset(&entry, 0, sizeof entry);
    entry.wFlags = MAP_ENTRY_VISIBLE;
    SetFieldText(entry.szPath, StoredPath(map, layer.fileName).c_str());
    SetFieldText(entry.szTable, layer.table.c_str());
    return entry;
}

bool CheckFields(const MapListContent& map, std::string& error)
{
    if (map.name.size() > kMaxMapName || !FitsField(map.name, sizeof MAP_RECORD::szName)) {
        error = "the map's name \"" + map.name + "\" is longer than " + std::to_string(kMaxMapName) + " characters";
        return false;
    }
    if (!FitsField(StoredPath(map, map.databaseFile), sizeof MAP_RECORD::szDatabase)) {
        error = "the database path " + StoredPath(map, map.databaseFile) + " does not fit the map list";
        return false;
    }
    for (const MapListLayer& layer : map.layers) {
        if (!FitsField(StoredPath(map, layer.fileName), sizeof MAP_LAYER_ENTRY::szPath) ||
            !FitsField(layer.table, sizeof MAP_LAYER_ENTRY::szTable)) {
            error = "the layer path " + StoredPath(map, layer.fileName) + " or its table name does not fit the map list";
            return false;
        }
    }
    return true;
}

// What the document told the user since `before` boxes had been shown, for
// an error message.
std::string ReportSince(std::size_t before)
{
    const ModalRecord* shown = ModalHook::LastShown();
    return shown && ModalHook::Shown().size() != before ? ": " + shown->text : std::string();
}

} // namespace

bool WriteMapListFile(const std::string& path, const MapListContent& map, std::string& error)
{
    std::error_code ec;
    // A test that itself fails counts as existing, because modeCreate would empty whatever stands
    // at the path.
    if (std::filesystem::exists(path, ec) || ec) {
        error = path + " already exists";
        return false;
    }
    if (!CheckFields(map, error) || !WriteEmptyMapList(path, error))
        return false;

    const std::size_t shownBefore = ModalHook::Shown().size();
    // Keeps this value when an entry is refused below, so that case is reported as running out of
    // memory.
    int written = -2;
    try {
        CMapListDoc doc;
        MAP_RECORD record = RecordOf(map);
        doc.SetMapRecord(&record);
        bool added = true;
        // After the first refused entry the && skips the remaining calls, and nothing is written.
        for (const MapListLayer& layer : map.layers)
            added = added && doc.AddLayerEntry(EntryOf(map, layer)) == 1;
        if (added) {
            // The layers lend their extents; the array never owns them.
            CPtrArray* layers = doc.GetLayerArray();
            for (const MapListLayer& layer : map.layers)
                layers->Add(static_cast<CDocument*>(layer.document));
            doc.UpdateExtent(0.0, 0.0, 0.0, 0.0, 0);
            layers->RemoveAll();
            written = doc.WriteMapList(path.c_str(), 0);
        }
    } catch (CMemoryException&) {
        written = -2;
    }
    if (written == 1)
        return true;
    error = (written == -2 ? "out of memory while writing " : "cannot write ") + path + ReportSince(shownBefore);
    // Removed so that a second try is not stopped by the existence test; a failure here is
    // ignored, since the error is already set.
    std::filesystem::remove(path, ec);
    return false;
}
