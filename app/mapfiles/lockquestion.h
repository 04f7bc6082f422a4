#pragma once

// The questions asked when another program holds the lock of a map list:
// when the map is opened, and when a map is saved as that map list. Each
// names the map list, its lock file, the holder and the lock's age, and
// lets the user take the lock over who knows that the holder has ended (a
// lock of another machine, or of this one before a restart, never becomes
// stale by itself).

#include "app/mapfiles/MapLockFile.h"

#include <ctime>
#include <string>

enum class LockQuestion {
    Open,  // Yes opens read-only, No opens for writing, Cancel does not open
    SaveAs // Yes saves over the map list, No does not save
};

// The text of the question about the map list `mapList` (as stored) whose
// lock `holder` holds, asked at `now`.
std::string LockQuestionText(LockQuestion question, const std::string& mapList, const MapLockFile::Holder& holder,
                             std::time_t now);

// Takes the lock of `mapList` (as stored) into `lock`, asking while another
// program holds it: IDOK when taken; otherwise the answer that took no lock
// (IDYES: open read-only; IDCANCEL or IDNO: neither open nor save).
int TakeLockAsking(MapLockFile& lock, const std::string& mapList, LockQuestion question);
