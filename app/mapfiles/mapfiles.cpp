/*
 * Works on the path's text alone; without a point the search gives -1, before any name start, so
 * nothing is cut.
 */
#include "app/mapfiles/mapfiles.h"

#include "platform/base/winpath.h"

CString MapCompanionPath(const CString& mapListPath, const char* extension)
{
    const int nameStart = static_cast<int>(FileNamePosition(mapListPath.str()));
    const int point = mapListPath.ReverseFind('.');
    const CString stem = point >= nameStart ? mapListPath.Left(point) : mapListPath;
    return stem + extension;
}
