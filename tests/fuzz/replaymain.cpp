// Runs every kept input of an entry through it, as its fuzzer would:
//
//     fuzz_replay <entry> <folder>
//
// Fails when the entry is unknown or the folder holds no input; an input that
// breaks a reader ends the run as it would end the fuzzer.

#include "tests/fuzz/FuzzEntries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <entry> <folder>\n", argv[0]);
        return 2;
    }
    const FuzzEntry* entry = FindFuzzEntry(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "no fuzz entry named %s\n", argv[1]);
        return 2;
    }
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(argv[2], error))
        if (item.is_regular_file())
            inputs.push_back(item.path());
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs in %s\n", argv[2]);
        return 1;
    }
    StartFuzzSession(&argc, &argv);
    for (const auto& path : inputs) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", path.filename().c_str(), bytes.size());
        std::fflush(stdout);
        entry->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    EndFuzzSession();
    std::printf("%zu inputs of %s replayed\n", inputs.size(), entry->name);
    return 0;
}
