/*
 * Puts a path, a kind and a reason into one text and shows it; a null path reaches DisplayPath as
 * an empty string.
 */
#include "engine/documents/unreadablefile.h"

#include "platform/base/CString.h"
#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"

void ReportUnreadableFile(const char* path, const char* kind, const char* why)
{
    const CString text = CString(DisplayPath(path ? path : "").c_str()) + "\nThis file cannot be opened as a " + kind +
                         ": " + why + ".";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
