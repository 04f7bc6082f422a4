#pragma once

// The message of a file that opened but cannot be read as what the program
// needs it to be (a layer, a road graph, a map list): one box that names
// the file as this machine names it and what is wrong with it.

// Shows "<path>\nThis file cannot be opened as a <kind>: <why>." with the
// exclamation icon.
void ReportUnreadableFile(const char* path, const char* kind, const char* why);
