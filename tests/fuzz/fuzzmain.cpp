// The libFuzzer target of one entry, chosen when the target is built
// (TOVRIN_FUZZ_ENTRY).

#include "tests/fuzz/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    StartFuzzSession(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzEntry* entry = FindFuzzEntry(TOVRIN_FUZZ_ENTRY);
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry named %s\n", TOVRIN_FUZZ_ENTRY);
        std::abort();
    }
    entry->run(data, size);
    return 0;
}
