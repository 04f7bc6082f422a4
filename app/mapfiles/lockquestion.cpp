/*
 * Words the question about a lock held elsewhere and repeats it until the lock is taken or the
 * user declines. TakeLockAsking tries the lock first and asks only after a failed try; the holder
 * which that try reports goes to LockQuestionText, which words its age through Age and Count. An
 * answer to take over does not take the lock by itself: it hands the shown holder to the next try.
 */
#include "app/mapfiles/lockquestion.h"

#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"

namespace {

std::string Count(long long n, const char* unit)
{
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s") + " ago";
}

// How long ago a lock was written, as a person says it; a lock of a machine
// whose clock runs ahead is as new as can be.
std::string Age(std::time_t written, std::time_t now)
{
    const long long seconds = static_cast<long long>(now) - static_cast<long long>(written);
    // A time in the future gives a negative difference and ends here too, so Count never gets a
    // negative number.
    if (seconds < 60)
        return "less than a minute ago";
    // Minutes run on to two hours and hours to two days, so little is lost in rounding down: 7199
    // seconds read "119 minutes ago", 7200 read "2 hours ago".
    if (seconds < 2 * 3600)
        return Count(seconds / 60, "minute");
    if (seconds < 2 * 86400)
        return Count(seconds / 3600, "hour");
    return Count(seconds / 86400, "day");
}

} // namespace

std::string LockQuestionText(LockQuestion question, const std::string& mapList, const MapLockFile::Holder& holder,
                             std::time_t now)
{
    // Resolved in the same way as in TakeLockAsking, so the text names the lock file that was
    // tried.
    const std::string lock = MapLockFile::LockPathOf(ResolvePath(mapList.c_str()));
    const std::string map = question == LockQuestion::SaveAs ? "map list" : "map";
    // A lock that names nobody is only left in place when it cannot be moved.
    const std::string text =
        DisplayPath(mapList) + "\n" +
        (holder.pid == 0 ? "The lock file " + lock + " of this " + map + " (written " + Age(holder.written, now) +
                               ") is no lock this program can read or replace.\n"
                         : "This " + map + " is open in another program (" + holder.user + " on " + holder.host +
                               ", process " + std::to_string(holder.pid) + "). Its lock file " + lock +
                               " was written " + Age(holder.written, now) + ".\n");
    if (question == LockQuestion::Open)
        return text + "Open it read-only?\n\nYes opens it read-only; Cancel leaves it closed. No opens it for "
                      "writing and takes the lock over: choose No only when you know that program has ended, "
                      "as a lock of another machine, or of this one before it was restarted, stays until it is "
                      "taken over.";
    return text + "Save over it?\n\nYes takes the lock over and saves: choose Yes only when you know that program "
                  "has ended, as a lock of another machine, or of this one before it was restarted, stays until "
                  "it is taken over. No does not save.";
}

int TakeLockAsking(MapLockFile& lock, const std::string& mapList, LockQuestion question)
{
    const std::string path = ResolvePath(mapList.c_str());
    const UINT buttons = question == LockQuestion::Open ? MB_YESNOCANCEL : MB_YESNO | MB_DEFBUTTON2;
    // Yes and No swap their meaning between the two questions: No takes the lock over when
    // opening, Yes when saving.
    const int takeOver = question == LockQuestion::Open ? IDNO : IDYES;
    MapLockFile::Holder holder;
    MapLockFile::Holder ended;
    const MapLockFile::Holder* endedOne = nullptr;
    while (!lock.Take(path, holder, endedOne)) {
        const std::string text = LockQuestionText(question, mapList, holder, std::time(nullptr));
        const int answer = AfxMessageBox(text.c_str(), buttons | MB_ICONQUESTION);
        if (answer != takeOver)
            return answer;
        // Taken over only if it is still the lock shown; another is asked about afresh.
        ended = holder;
        // Points to a copy, because the next Take gets `holder` again to fill in.
        endedOne = &ended;
    }
    return IDOK;
}
