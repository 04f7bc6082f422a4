#pragma once

// Save journals written byte by byte (the layout is in SaveJournal.cpp), so
// that a test can give one exactly the names, numbers and counts it needs,
// names no program of ours would write among them.

#include <cstdint>
#include <string>
#include <vector>

struct JournalFixtureFile {
    std::string temp, target; // the names as the journal holds them
    std::string content;      // the bytes its size and checksum are taken of
};

// The journal's bytes; `count` is the number of files it claims (that of
// `files` when negative).
std::string JournalBytes(const std::vector<JournalFixtureFile>& files, const std::string& database = "",
                         std::uint32_t number = 5, std::uint32_t before = 0, long long count = -1);
