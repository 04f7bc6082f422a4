#pragma once

// The framework's file dialog for opening or saving a file.
//
// The filter is the framework's string of description and pattern pairs,
// "Map List File (*.QLM)|*.QLM||" (patterns separated by ';'); on this
// desktop a pattern matches either letter case, and "*.*" matches every
// file. The chosen name gets the default extension when it has none.
// OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST refuse a name that is not there,
// and OFN_OVERWRITEPROMPT asks before a save dialog takes an existing file
// ("... already exists. Do you want to replace it?", Yes/No), each keeping
// the dialog open as the platform does; OFN_HIDEREADONLY hides the
// read-only choice (the desktop's dialog has none).
//
// A queued answer of the modal hook (FILEOPENORD) names the user's choice
// with SetChosenPath (or the name in m_ofn.lpstrFile), then presses IDOK or
// IDCANCEL; the chosen name is a path of this machine.
//
// Kept: GetPathName, GetFileName, GetFileExt, GetFileTitle, GetFolderPath,
// GetReadOnlyPref, m_ofn (title, initial folder, flags, filter index).
// Left out: several files at once (OFN_ALLOWMULTISELECT), hooks and
// templates of the program's, help.

#include "platform/ui/framework/CCommonDialog.h"
#include "platform/ui/winapi/commdlg.h"

#include <string>
#include <vector>

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const;

    // What the user picks: a path, and the filter in use (from 1; 0 keeps it).
    void SetChosenPath(LPCSTR lpszPath, DWORD nFilterIndex = 0);

    OPENFILENAME m_ofn{};

protected:
    // Checks the name in m_ofn.lpstrFile as the desktop's dialog would, adds
    // the default extension; TRUE when the dialog may close with it.
    BOOL AcceptChoice();
    BOOL AskUser(HWND owner);
    // The desktop's dialog offers each chosen name here (CDN_FILEOK).
    static UINT_PTR FileOkHook(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bOpenFileDialog;
    std::vector<char> m_fileBuffer;
    std::vector<char> m_filterBuffer;
    CString m_strDefExt;
    CString m_strTitle;
};
