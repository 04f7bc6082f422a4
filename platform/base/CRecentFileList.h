#pragma once

// The framework's most-recently-used file list: a fixed number of paths,
// most recent first, kept in the application profile (AppProfile.h) under
// one section with the entries "File1", "File2"... The program keeps 4
// under "Recent File List".
//
// Kept: Add (a relative path is made absolute; a path already listed, in
// any letter case, moves to the top instead of being listed twice; the last
// entry drops off a full list), Remove, ReadList, WriteList (the section is
// rewritten, so removed entries do not come back), GetDisplayName (the file
// name alone for a file in the current folder, otherwise the path shortened
// to the display length with "\..." or "/..." after its first folder).
// Left out: UpdateMenu, which belongs to the window layer.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <vector>

inline constexpr const char* RecentFileSection = "Recent File List";
inline constexpr const char* RecentFileEntryFormat = "File%d";
inline constexpr int AFX_ABBREV_FILENAME_LEN = 30;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, const char* lpszSection, const char* lpszEntryFormat, int nSize,
                    int nMaxDispLen = AFX_ABBREV_FILENAME_LEN);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex);

    virtual void Add(const char* lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();

    // FALSE for an empty entry. lpszCurDir (nCurDir characters) is the
    // current folder with its separator at the end.
    BOOL GetDisplayName(CString& strName, int nIndex, const char* lpszCurDir, int nCurDir,
                        BOOL bAtLeastName = TRUE) const;

    int m_nSize;
    std::vector<CString> m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
};
