#pragma once

// The shell functions the program calls: opening a document with the
// program the desktop associates with it (ShellExecute with "open"), and
// the folder browser.
//
// ShellExecute resolves the stored path (winpath.h; a relative name counts
// from lpDirectory), answers SE_ERR_FNF (2) when there is no such
// file, and otherwise asks the desktop to open the file as a document
// (xdg-open, given the path as its one argument): the file is never run as
// a program and lpParameters is not passed anywhere. An opener that fails
// within two seconds (the desktop has no program for the document) answers
// SE_ERR_NOASSOC. Where nobody could see a window (no display, the tests)
// nothing is opened, unless a test has named an opener: the call is
// recorded and succeeds. Verbs other than "open" (or none) answer
// SE_ERR_NOASSOC.
//
// SHBrowseForFolder goes through the modal hook (FOLDER_BROWSER_DIALOG): a
// queued answer's callback gets a FolderBrowser to pick the folder, IDOK
// takes it; without an answer and with nobody to answer the browser is
// cancelled (NULL). The id list it gives holds the folder's path:
// SHGetPathFromIDList copies it (FALSE when it does not fit in MAX_PATH
// characters) and CoTaskMemFree (or the shell's IMalloc) frees it.
//
// Kept: BIF_RETURNONLYFSDIRS (every folder here is one), the title, the
// display name, the owner.
// Left out: other verbs, URLs, pidlRoot, browsing for computers, printers
// or files, the callback (BFFM_ messages).

#include "platform/ui/winapi/uitypes.h"

#include <string>
#include <vector>

inline constexpr UINT FOLDER_BROWSER_DIALOG = 0x7F02;

inline constexpr UINT SE_ERR_FNF = 2;
inline constexpr UINT SE_ERR_PNF = 3;
inline constexpr UINT SE_ERR_ACCESSDENIED = 5;
inline constexpr UINT SE_ERR_NOASSOC = 31;

// A value above 32 on success, an error code otherwise (as an HINSTANCE).
HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd);

// One ShellExecute as it was asked and what it opened (the resolved path).
struct ShellExecuteRecord {
    std::string operation;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCmd = 0;
    std::string resolvedPath;
    bool opened = false; // handed to the desktop (only where a person can see it)
    UINT_PTR result = 0;
};
const std::vector<ShellExecuteRecord>& ShellExecuteCalls();
void ResetShellExecuteCalls();
// The program ShellExecute opens documents with, also where nobody could
// see a window; "" gives the desktop's back.
void SetDocumentOpener(const std::string& program);

// ---- The folder browser -------------------------------------------------------
inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;
inline constexpr UINT BIF_STATUSTEXT = 0x0004;
inline constexpr UINT BIF_RETURNFSANCESTORS = 0x0008;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_VALIDATE = 0x0020;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BIF_BROWSEFORCOMPUTER = 0x1000;
inline constexpr UINT BIF_BROWSEFORPRINTER = 0x2000;
inline constexpr UINT BIF_BROWSEINCLUDEFILES = 0x4000;

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFO {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;
    LPSTR pszDisplayName; // MAX_PATH characters: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};
using LPBROWSEINFO = BROWSEINFO*;

// The chosen folder, or NULL when the user cancelled.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi);
BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath);
void CoTaskMemFree(LPVOID pv);
void ILFree(LPITEMIDLIST pidl);

// The shell's allocator, as the program frees id lists with it.
struct IMalloc {
    virtual ~IMalloc() = default;
    virtual void Free(void* pv);
    virtual ULONG AddRef();
    virtual ULONG Release();
};
using LPMALLOC = IMalloc*;
HRESULT SHGetMalloc(LPMALLOC* ppMalloc);
