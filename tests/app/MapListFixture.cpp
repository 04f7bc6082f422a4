/*
 * Builds map-list files in memory and reads them back as structs. MapListBytes lays out a header,
 * then the records of the maps, then one area with their layer entries; HeaderOf, RecordOf and
 * EntriesOf find their way through the same layout in the other direction. Structs are copied as
 * raw bytes, so the file has the layout the structs have in memory. Text too long for its field
 * and reads past the end of the bytes throw.
 */
#include "MapListFixture.h"

#include <cstring>
#include <stdexcept>

namespace {

// Byte i becomes seed + 7i, cut to eight bits: seed 11 gives 11, 18, 25, and seed 201 wraps to 1
// at i = 8.
void Pattern(void* bytes, std::size_t size, unsigned seed)
{
    auto* b = static_cast<unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(seed + i * 7);
}

void Put(char* field, std::size_t size, const std::string& text)
{
    // Text as long as the field is refused too, so a terminating zero remains.
    if (text.size() >= size)
        throw std::invalid_argument("text does not fit its field: " + text);
    // Clears the pattern behind the text as well.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size());
}

} // namespace

FixtureMap NewFixtureMap(const char* name, const char* database)
{
    FixtureMap map;
    Pattern(&map.record, sizeof map.record, 11);
    std::memset(map.record.szFolder, 0, sizeof map.record.szFolder);
    Put(map.record.szName, sizeof map.record.szName, name);
    Put(map.record.szDatabase, sizeof map.record.szDatabase, database);
    map.record.dMinX = map.record.dMinY = map.record.dMaxX = map.record.dMaxY = 0.0;
    map.record.nCurrentLayer = -1;
    map.record.nAlternateLayer = -1;
    map.record.bCoordSys = 1;
    map.record.bUnit = 4;
    return map;
}

MAP_LAYER_ENTRY NewLayerEntry(const std::string& path, const char* table, bool visible)
{
    MAP_LAYER_ENTRY entry;
    Pattern(&entry, sizeof entry, 101);
    // The two values differ in bit 0x0100, which is set for a visible layer.
    entry.wFlags = static_cast<WORD>(visible ? 0x0105 : 0x0005);
    Put(entry.szPath, sizeof entry.szPath, path);
    Put(entry.szTable, sizeof entry.szTable, table);
    return entry;
}

std::string MapListBytes(const std::vector<FixtureMap>& maps)
{
    MAP_LIST_HEADER header;
    Pattern(&header, sizeof header, 201);
    std::memset(header.szSignature, 0, sizeof header.szSignature);
    std::memset(header.szVersion, 0, sizeof header.szVersion);
    std::memset(header.szFamily, 0, sizeof header.szFamily);
    std::strcpy(header.szSignature, "MIFLIST");
    std::strcpy(header.szVersion, "5.5");
    std::strcpy(header.szFamily, "VEmORA TOPO");
    header.nMapCount = static_cast<SHORT>(maps.size());

    std::string records, area;
    for (const FixtureMap& map : maps) {
        // A copy, so the caller's record keeps its own count and offset.
        MAP_RECORD record = map.record;
        record.nLayerCount = static_cast<SHORT>(map.entries.size());
        // Counted from the start of the entry area, not of the file: after a first map with 3
        // entries, the second map's offset is 3 * sizeof(MAP_LAYER_ENTRY).
        record.dwEntryOffset = static_cast<DWORD>(area.size());
        records.append(reinterpret_cast<const char*>(&record), sizeof record);
        for (const MAP_LAYER_ENTRY& entry : map.entries)
            area.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    }
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + records + area;
}

MAP_LIST_HEADER HeaderOf(const std::string& bytes)
{
    MAP_LIST_HEADER header;
    if (bytes.size() < sizeof header)
        throw std::out_of_range("no map-list header");
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

MAP_RECORD RecordOf(const std::string& bytes, int map)
{
    MAP_RECORD record;
    const std::size_t at = MAP_LIST_HEADER_SIZE + MAP_RECORD_SIZE * static_cast<std::size_t>(map);
    if (bytes.size() < at + sizeof record)
        throw std::out_of_range("no such map record");
    std::memcpy(&record, bytes.data() + at, sizeof record);
    return record;
}

std::vector<MAP_LAYER_ENTRY> EntriesOf(const std::string& bytes, int map)
{
    const MAP_RECORD record = RecordOf(bytes, map);
    // The entry area begins after the last record, so the header's map count is needed to find it.
    const std::size_t start = MAP_LIST_HEADER_SIZE + MAP_RECORD_SIZE * static_cast<std::size_t>(HeaderOf(bytes).nMapCount) +
                              record.dwEntryOffset;
    std::vector<MAP_LAYER_ENTRY> entries(static_cast<std::size_t>(record.nLayerCount));
    if (bytes.size() < start + entries.size() * sizeof(MAP_LAYER_ENTRY))
        throw std::out_of_range("entries outside the file");
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
    if (!entries.empty())
        std::memcpy(entries.data(), bytes.data() + start, entries.size() * sizeof(MAP_LAYER_ENTRY));
    return entries;
}
