#pragma once

// Telling a Jet database file by its first bytes.
//
// OFFSET SIZE DESCRIPTION (Jet / Access database file)
//      0    4 00 01 00 00
//      4   15 "Standard Jet DB" (Jet, .mdb) or "Standard ACE DB" (Access, .accdb)
//     20    1 version: 0 Jet 3, 1 Jet 4, 2 and above Access 2007 and later

#include <string>

#include <cstddef>

// The version byte of the file at `path` (a path of this machine) when it
// starts like a Jet or Access database; -1 for anything else, a missing file
// included. A file that a database connection of the process holds is the
// engine's and is not opened again: another descriptor's close would drop the
// engine's locks on it.
int JetVersionByte(const std::string& path);
// The same test on the first `size` bytes of a file.
int JetVersionOf(const char* head, std::size_t size);

inline bool HasJetSignature(const std::string& path)
{
    return JetVersionByte(path) >= 0;
}

// Up to `size` first bytes of the file at `path` into `head`: false when it
// cannot be opened or is no regular file. A named pipe or a device is
// refused without waiting for a writer.
bool ReadFileHead(const std::string& path, std::size_t size, std::string& head);
