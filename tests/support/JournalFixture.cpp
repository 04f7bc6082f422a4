/*
 * Lays out a journal in memory: signature, numbers, file count, database name, the entries and a
 * closing hash. Size and checksum of each entry come from FileChecksum, run on a scratch file that
 * holds the content.
 */
#include "tests/support/JournalFixture.h"

#include "platform/base/SaveJournal.h"
#include "tests/support/TempDir.h"

std::string JournalBytes(const std::vector<JournalFixtureFile>& files, const std::string& database,
                         std::uint32_t number, std::uint32_t before, long long count)
{
    std::string bytes = "TVSAVEJ3";
    const auto put = [&](std::uint64_t value, int size = 4) {
        // Lowest byte first: 5 in four bytes is 05 00 00 00.
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    const auto text = [&](const std::string& t) {
        put(t.size());
        bytes += t;
    };
    put(number);
    put(before);
    put(count < 0 ? files.size() : static_cast<std::uint64_t>(count));
    text(database);
    for (const JournalFixtureFile& file : files) {
        text(file.temp);
        text(file.target);
        TempDir scratch;
        std::uint64_t size = 0, checksum = 0;
        FileChecksum(scratch.Write("content", file.content), size, checksum);
        put(size, 8);
        put(checksum, 8);
    }
    // Covers all bytes so far, the signature included, so it must be computed last. A false count
    // is hashed too and still gives a matching hash.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 16777619u;
    put(hash);
    return bytes;
}
