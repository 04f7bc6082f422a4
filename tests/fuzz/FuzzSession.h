#pragma once

// What every fuzz entry shares: one folder for the files of the process,
// written and read again for each input.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The path of a file in the process's folder.
std::string FuzzFilePath(const std::string& name);
// Writes the bytes to a file of the folder, replacing it; its path.
std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// An input of two files: the first one's byte count (32 bits, little-endian),
// its bytes, then the second one's bytes. FALSE when the count runs past the
// input.
struct TwoFileInput {
    const std::uint8_t* first;
    std::size_t firstSize;
    const std::uint8_t* second;
    std::size_t secondSize;
};
bool SplitTwoFileInput(const std::uint8_t* data, std::size_t size, TwoFileInput* out);

// Runs `release` when the session ends (a replay's last input): for what an
// entry keeps from one input to the next.
void ReleaseAtSessionEnd(std::function<void()> release);
