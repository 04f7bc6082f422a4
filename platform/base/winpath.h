#pragma once

// Windows paths as the system stores them (map lists, settings and layer
// entries hold paths like C:\Maps\Hanoi\streets.GLB) turned into paths of
// this machine. Every open of a stored path goes through ResolvePath; code
// never pastes Linux paths together from stored ones elsewhere.
//
// Kept: backslashes and slashes both separate; a drive letter is dropped (a
// rooted path stays rooted, C:\Maps is /Maps); each component that does not
// exist under its exact name is looked up without regard to ASCII letter
// case, as Windows file names are.
// Left out: UNC shares, short 8.3 names, device names (CON, NUL...).

#include <string>

// The path of this machine for a stored path. Components are matched one by
// one: an exact name wins; otherwise the entry that equals it ignoring ASCII
// case (the first in byte order when several do); from the first component
// that exists in no spelling on, the rest is kept as given, so a file that is
// about to be created gets the folders as they are on disk and its own name
// as given. A trailing separator is kept. nullptr and "" give "".
std::string ResolvePath(const char* path);

// A path as a message shows it to the user: a stored path with backslashes
// (or a drive letter) as the path of this machine it leads to; any other as
// it is.
std::string DisplayPath(const std::string& path);

// The position of the file name in a path: one past its last backslash or
// slash (0 when it has none).
std::size_t FileNamePosition(const std::string& path);
// The folder of a file's path with its separator ("dir/"), or "." for a bare
// name: what a file beside it is made in and what is synced after it.
std::string FolderOfFile(const std::string& path);
