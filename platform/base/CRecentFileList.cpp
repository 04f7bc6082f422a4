/*
 * Keeps a fixed number of path slots, slot 0 being the newest and unused slots holding empty
 * strings. ReadList fills the slots from the profile and WriteList puts them back, so what Add and
 * Remove change lasts only once WriteList has run. GetDisplayName turns one slot into text for
 * display, through Abbreviate when the path is too long.
 */
#include "platform/base/CRecentFileList.h"

#include "platform/base/AppProfile.h"
#include "platform/base/winpath.h"

#include <cassert>
#include <filesystem>

namespace {

// True for a leading separator or a drive letter with a colon, so "C:a.map" counts as absolute
// too. An empty path fails at p[0], before p[1] is read.
bool IsAbsolute(const CString& path)
{
    const char* p = path;
    bool drive = ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':';
    return p[0] == '/' || p[0] == '\\' || drive;
}

// Keeps the first folder and as many of the last components as fit in
// maxLength, with "..." in place of the rest.
CString Abbreviate(const CString& path, int maxLength, BOOL atLeastName)
{
    // From here on the path is too long. For "C:\Maps\City\North\roads.map" (28 characters) and a
    // limit of 27 the result is "C:\Maps\...\North\roads.map": 7 for the root, 4 for "\..." and 16
    // for the rest. A limit of 21 leaves "C:\Maps\...\roads.map".
    if (path.GetLength() <= maxLength)
        return path;
    const std::string& s = path.str();
    std::size_t namePos = FileNamePosition(s);
    CString name = path.Mid(static_cast<int>(namePos));
    // With atLeastName the name comes back whole even when it exceeds maxLength; without it the
    // result is empty.
    if (name.GetLength() > maxLength)
        return atLeastName ? name : CString();
    char sep = s.find('\\') != std::string::npos ? '\\' : '/';
    // The root: the drive or leading separator and the first folder.
    std::size_t rootEnd = s.find_first_of("\\/", s.find_first_not_of("\\/", IsAbsolute(path) && s[1] == ':' ? 3 : 0));
    // With no folder between the root and the name there is nothing to replace by "...", so the
    // name stands alone.
    if (rootEnd == std::string::npos || rootEnd >= namePos - 1)
        return atLeastName ? name : CString();
    CString root = path.Left(static_cast<int>(rootEnd));
    // Drop folders from the left of the rest until root + "\..." + rest fits.
    std::size_t restStart = rootEnd;
    while (restStart < namePos - 1) {
        CString candidate = root + sep + "..." + path.Mid(static_cast<int>(restStart));
        if (candidate.GetLength() <= maxLength)
            return candidate;
        // Moves to the next separator, which drops one more folder; the rest keeps its leading
        // separator.
        restStart = s.find_first_of("\\/", restStart + 1);
    }
    CString shortest = root + sep + "..." + sep + name;
    if (shortest.GetLength() <= maxLength)
        return shortest;
    return atLeastName ? name : CString();
}

} // namespace

// Initializers run before the assert in the body, so nSize is clamped for the vector: a negative
// value would convert to a huge count.
CRecentFileList::CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(nSize), m_arrNames(static_cast<std::size_t>(nSize > 0 ? nSize : 0)),
      m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen)
{
    assert(nSize > 0 && "a recent-file list holds at least one entry");
}

CString& CRecentFileList::operator[](int nIndex)
{
    assert(nIndex >= 0 && nIndex < m_nSize && "recent-file index out of range");
    return m_arrNames[static_cast<std::size_t>(nIndex)];
}

void CRecentFileList::Add(const char* lpszPathName)
{
    if (!lpszPathName || !*lpszPathName)
        return;
    // Copied first, because the argument may point into an entry that the shift below overwrites.
    CString path = lpszPathName;
    if (!IsAbsolute(path)) {
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        // When the current folder cannot be read, the path is listed as given, still relative.
        if (!ec)
            path = CString(cwd) + "/" + path;
    }
    int found = m_nSize - 1; // a new path pushes the last entry out
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[i].CompareNoCase(path) == 0) {
            found = i;
            break;
        }
    }
    // Runs downwards so that each entry is copied before it is overwritten. With A, B, C, D
    // listed, adding c finds slot 2 and gives c, A, B, D; adding E gives E, A, B, C.
    for (int i = found; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

// Closes the gap and blanks the last slot: removing index 1 from A, B, C, D leaves A, C, D and an
// empty entry.
void CRecentFileList::Remove(int nIndex)
{
    assert(nIndex >= 0 && nIndex < m_nSize && "recent-file index out of range");
    for (int i = nIndex; i < m_nSize - 1; ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

void CRecentFileList::ReadList()
{
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        m_arrNames[i] = AppProfile::GetString(m_strSectionName, entry, "");
    }
}

void CRecentFileList::WriteList()
{
    // Has to precede the loop, since clearing the section afterwards would discard the entries
    // just written.
    AppProfile::WriteString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        // Entry numbers follow the slots, so an empty slot leaves a gap: slots 0 and 2 are written
        // as File1 and File3.
        if (m_arrNames[i].IsEmpty())
            continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        AppProfile::WriteString(m_strSectionName, entry, m_arrNames[i]);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, const char* lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    assert(nIndex >= 0 && nIndex < m_nSize && "recent-file index out of range");
    const CString& path = m_arrNames[static_cast<std::size_t>(nIndex)];
    if (path.IsEmpty())
        return FALSE;
    int namePos = static_cast<int>(FileNamePosition(path.str()));
    // Equal lengths mean the file lies directly in the folder, not below it: "C:\Maps\" has 8
    // characters, and the name in "C:\Maps\roads.map" starts at 8.
    if (lpszCurDir && nCurDir == namePos && path.Left(namePos).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        strName = path.Mid(namePos);
        return TRUE;
    }
    // A negative display length means no shortening. If bAtLeastName is FALSE and nothing fits,
    // strName is empty although the result is TRUE.
    strName = m_nMaxDisplayLength < 0 ? path : Abbreviate(path, m_nMaxDisplayLength, bAtLeastName);
    return TRUE;
}
