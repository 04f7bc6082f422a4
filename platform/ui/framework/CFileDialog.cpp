/*
 * Runs the desktop's open or save dialog and checks the name chosen in it. The constructor fills
 * m_ofn, whose pointers lead into buffers and strings owned by the object. DoModal hands RunCommon
 * two steps: AcceptChoice judges the name already in m_ofn, while AskUser shows the dialog, whose
 * hook stores each offered name with SetChosenPath and then calls AcceptChoice too. The path
 * getters read m_ofn.lpstrFile afterwards and split it on each call.
 */
#include "platform/ui/framework/CFileDialog.h"

#include "platform/base/msgbox.h"
#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace {

// Follows symbolic links, so a link whose target is gone counts as missing. Without folder, an
// entry of any kind counts, a directory included.
bool Exists(const std::string& path, bool folder)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return folder ? S_ISDIR(st.st_mode) : true;
}

// Room for any path of this machine the desktop's dialog may choose.
constexpr std::size_t kLongestPath = 4096;

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.Flags = dwFlags;
    if (lpszDefExt && *lpszDefExt) {
        m_strDefExt = lpszDefExt;
        // Points into the member string, not at the caller's text, so the caller may free its
        // argument; m_strDefExt must stay unchanged while m_ofn uses it.
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    m_strTitle = bOpenFileDialog ? "Open" : "Save As";

    // "Description|patterns|...||": pairs until an empty description.
    std::string filter = lpszFilter ? lpszFilter : "";
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    if (start < filter.size())
        parts.push_back(filter.substr(start));
    // "Map List File (*.QLM)|*.QLM||" splits into the description, the pattern and an empty part,
    // so one pair is copied. A description without a pattern after it is dropped.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        const std::string& list = parts[i + 1];
        m_filterBuffer.insert(m_filterBuffer.end(), parts[i].begin(), parts[i].end());
        m_filterBuffer.push_back('\0');
        m_filterBuffer.insert(m_filterBuffer.end(), list.begin(), list.end());
        m_filterBuffer.push_back('\0');
    }
    if (!m_filterBuffer.empty()) {
        // The extra null ends the list of null-terminated strings. The pointer is taken only now
        // because growing the vector could have moved its storage.
        m_filterBuffer.push_back('\0');
        m_ofn.lpstrFilter = m_filterBuffer.data();
        m_ofn.nFilterIndex = 1;
    }
    SetChosenPath(lpszFileName);
}

void CFileDialog::SetChosenPath(LPCSTR lpszPath, DWORD nFilterIndex)
{
    // Copied first because lpszPath may point into m_fileBuffer, which the next line overwrites.
    // Null becomes an empty name.
    std::string path = lpszPath ? lpszPath : "";
    m_fileBuffer.assign(std::max<std::size_t>(MAX_PATH, path.size() + 1), '\0');
    std::memcpy(m_fileBuffer.data(), path.c_str(), path.size() + 1);
    // The assign may have moved the storage, so pointer and size are set again together.
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    if (nFilterIndex)
        m_ofn.nFilterIndex = nFilterIndex;
}

INT_PTR CFileDialog::DoModal()
{
    const char* title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_strTitle.GetString();
    return RunCommon(FILEOPENORD, title, [this] { return AcceptChoice(); },
                     [this](HWND owner) { return AskUser(owner); });
}

BOOL CFileDialog::AcceptChoice()
{
    std::string name = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    if (name.empty())
        return FALSE;
    // The search for a dot starts here, so dots in folder names do not count: with default
    // extension "qlm", "/maps.old/city" becomes "/maps.old/city.qlm". The extension is added
    // before the checks, which therefore test the final name.
    std::size_t namePos = FileNamePosition(name);
    if (namePos >= name.size())
        return FALSE;
    // A name without an extension gets the default one.
    if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt && name.find('.', namePos) == std::string::npos)
        name += std::string(".") + m_ofn.lpstrDefExt;

    const char* title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_strTitle.GetString();
    CWnd* ownerWnd = GetSafeOwner(m_pParentWnd);
    HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    // The resolved path serves only the checks; the messages and the stored result keep the name
    // as it was given, plus any extension.
    std::string resolved = ResolvePath(name.c_str());
    bool exists = Exists(resolved, false);
    // Empty for a bare file name, which then skips the folder check.
    std::string folder = resolved.substr(0, FileNamePosition(resolved));
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) && !folder.empty() && !Exists(folder, true)) {
        std::string text = name + "\nPath does not exist.\nPlease verify the correct path was given.";
        ::MessageBox(owner, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        std::string text = name + "\nFile not found.\nPlease verify the correct file name was given.";
        ::MessageBox(owner, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bOpenFileDialog && (m_ofn.Flags & OFN_OVERWRITEPROMPT) && exists) {
        // Nobody answering keeps the old file.
        std::string text = name + " already exists.\nDo you want to replace it?";
        // No is the default button, and any answer but Yes refuses the name.
        if (::MessageBox(owner, text.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return FALSE;
    }
    SetChosenPath(name.c_str());
    std::size_t dot = name.rfind('.');
    m_ofn.nFileOffset = static_cast<WORD>(std::min<std::size_t>(namePos, 0xFFFF));
    // An offset just past the last dot, or 0 without an extension: "/maps/city.qlm" gives
    // nFileOffset 6 and nFileExtension 11. A dot before namePos belongs to a folder and is
    // ignored.
    m_ofn.nFileExtension =
        dot != std::string::npos && dot >= namePos ? static_cast<WORD>(std::min<std::size_t>(dot + 1, 0xFFFF)) : 0;
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
        std::string fileName = name.substr(namePos);
        // Cuts a long name to leave room for the terminator. Unlike GetFileTitle, this copy keeps
        // the extension.
        std::size_t n = std::min<std::size_t>(fileName.size(), m_ofn.nMaxFileTitle - 1);
        std::memcpy(m_ofn.lpstrFileTitle, fileName.data(), n);
        m_ofn.lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

BOOL CFileDialog::AskUser(HWND owner)
{
    // The desktop's dialog writes into a buffer of its own; each name it
    // offers goes through AcceptChoice, which keeps the dialog open on a refusal.
    std::vector<char> file(std::max<std::size_t>(m_ofn.nMaxFile, kLongestPath), '\0');
    // The buffer starts zeroed and its last byte is never written, so even a cut name stays
    // terminated.
    if (m_ofn.lpstrFile)
        std::strncpy(file.data(), m_ofn.lpstrFile, file.size() - 1);
    // The hook, owner and buffer go into a copy, so m_ofn never points at the local buffer.
    // FileOkHook has already stored the path and filter index in m_ofn by the time the dialog
    // closes with a choice.
    OPENFILENAME ofn = m_ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_strTitle.GetString();
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = &CFileDialog::FileOkHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(this);
    return m_bOpenFileDialog ? ::GetOpenFileName(&ofn) : ::GetSaveFileName(&ofn);
}

UINT_PTR CFileDialog::FileOkHook(HWND, UINT message, WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
    if (message != WM_NOTIFY || notify->hdr.code != CDN_FILEOK)
        return 0;
    // The hook is static and finds its object through the lCustData that AskUser set.
    auto* dialog = reinterpret_cast<CFileDialog*>(notify->lpOFN->lCustData);
    dialog->SetChosenPath(notify->lpOFN->lpstrFile, notify->lpOFN->nFilterIndex);
    // A nonzero result tells the dialog to stay open.
    return dialog->AcceptChoice() ? 0 : 1;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const
{
    std::string path = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    return CString(path.substr(FileNamePosition(path)).c_str());
}

CString CFileDialog::GetFileExt() const
{
    std::string name = GetFileName().GetString();
    // Only the last dot counts: "city.tar.gz" gives "gz" here and "city.tar" in GetFileTitle.
    std::size_t dot = name.rfind('.');
    return CString(dot == std::string::npos ? "" : name.substr(dot + 1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName().GetString();
    std::size_t dot = name.rfind('.');
    return CString(dot == std::string::npos ? name.c_str() : name.substr(0, dot).c_str());
}

CString CFileDialog::GetFolderPath() const
{
    std::string path = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    std::size_t namePos = FileNamePosition(path);
    std::string folder = path.substr(0, namePos);
    // Drops the trailing separator, "/maps/" to "/maps", but leaves a lone "/" so the root does
    // not become an empty string.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return CString(folder.c_str());
}

BOOL CFileDialog::GetReadOnlyPref() const
{
    return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE;
}
