#pragma once

// The entry points of the fuzz targets: each takes one input as the bytes of
// a file of its kind, reads it through the program's own reader and then
// does what a user would do next with what was read (draw, pick, search,
// save). The fuzzers (built with clang) and the replay of the kept inputs
// (built with the ordinary suite) call the same functions, so an input that
// once broke a reader keeps being run.

#include <cstddef>
#include <cstdint>

using FuzzEntryFunction = void (*)(const std::uint8_t* data, std::size_t size);

struct FuzzEntry {
    const char* name; // also the folder of its inputs under tests/fuzz/corpus
    FuzzEntryFunction run;
};

// The entry of a name; nullptr when there is none.
const FuzzEntry* FindFuzzEntry(const char* name);

// Once per process, before the first input: the Qt application on the
// offscreen platform, the folders the entries write into and quiet message
// boxes.
void StartFuzzSession(int* argc, char*** argv);
// After the last input of a replay: the windows kept from one input to the
// next are closed, so what is still held at exit is a leak of the readers.
void EndFuzzSession();

void FuzzLayerFile(const std::uint8_t* data, std::size_t size);
void FuzzLayerStructure(const std::uint8_t* data, std::size_t size);
void FuzzTopologyFile(const std::uint8_t* data, std::size_t size);
void FuzzMapListFile(const std::uint8_t* data, std::size_t size);
void FuzzWayFile(const std::uint8_t* data, std::size_t size);
void FuzzStyleLibrary(const std::uint8_t* data, std::size_t size);
void FuzzFavoritesAndConfiguration(const std::uint8_t* data, std::size_t size);
void FuzzRouteDataFile(const std::uint8_t* data, std::size_t size);
void FuzzPatternBitmap(const std::uint8_t* data, std::size_t size);
void FuzzSearchKeyword(const std::uint8_t* data, std::size_t size);
void FuzzSaveJournal(const std::uint8_t* data, std::size_t size);
void FuzzLockFile(const std::uint8_t* data, std::size_t size);
