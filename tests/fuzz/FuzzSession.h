#pragma once

// What every fuzz entry shares: one folder for the files of the process,
// written and read again for each input.

#include <cstddef>
#include <cstdint>
#include <string>

// The path of a file in the process's folder.
std::string FuzzFilePath(const std::string& name);
// Writes the bytes to a file of the folder, replacing it; its path.
std::string WriteFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// Removes a file of the folder when it is there.
void RemoveFuzzFile(const std::string& name);
