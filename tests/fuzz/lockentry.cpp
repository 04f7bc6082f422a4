// A map's lock file as another program may have left it, judged as opening
// the map judges it: taken over when stale, otherwise the question about its
// holder worded, then taken over as a user who knows the holder has ended
// asks, and let go as closing the map does.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"

#include "app/mapfiles/MapLockFile.h"
#include "app/mapfiles/lockquestion.h"

#include <ctime>

void FuzzLockFile(const std::uint8_t* data, std::size_t size)
{
    const std::string mapList = FuzzFilePath("input.QLM");
    WriteFuzzFile("input.QLM-lock", data, size);
    MapLockFile lock;
    MapLockFile::Holder holder;
    if (!lock.Take(mapList, holder)) {
        LockQuestionText(LockQuestion::Open, mapList, holder, std::time(nullptr));
        const MapLockFile::Holder ended = holder;
        lock.Take(mapList, holder, &ended);
    }
    lock.Release();
}
