/*
 * Runs an Open or Save As choice around one OPENFILENAME structure, m_ofn, which carries both the
 * request and the result. The constructor fills it from the caller's arguments and keeps the text
 * it points to in members. DoModal hands RunCommon two callbacks: AcceptChoice, which checks the
 * name already in m_ofn, and AskUser, which shows a Qt dialog and sends the user's pick through
 * the same AcceptChoice. The path getters cut their answers from m_ofn.lpstrFile at the time of
 * the call, so they follow later changes to it.
 */
#include "platform/ui/CFileDialog.h"

#include "platform/base/msgbox.h"
#include "platform/base/fileapi.h"
#include "platform/base/winpath.h"
#include "platform/ui/WindowWidget.h"
#include "platform/ui/windowhandle.h"

#include <QFileDialog>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

namespace {

// With folder false, whatever stat can reach counts, a directory included. A stat that fails for
// any reason counts as not existing.
bool Exists(const std::string& path, bool folder)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return folder ? S_ISDIR(st.st_mode) : true;
}

// Changes ASCII letters alone, whatever the locale, so bytes above 127, as in UTF-8 text, pass
// through unchanged.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A Qt name filter for one of the framework's filters: the description
// without its own pattern list, then every pattern in both letter cases.
QString QtFilter(const std::string& description, const std::vector<std::string>& patterns)
{
    std::string base = description;
    // "Text (*.txt)" with the pattern "*.txt" ends up as "Text (*.txt *.TXT)". Searching from the
    // back removes just the last bracket, so "C (old) (*.c)" keeps "C (old)".
    if (std::size_t open = base.rfind('('); open != std::string::npos && base.back() == ')')
        base = base.substr(0, open);
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    QStringList list;
    for (const std::string& p : patterns) {
        // To Qt "*.*" asks for a dot in the name, so files without an extension would be hidden;
        // "*" shows them too.
        if (p == "*.*" || p == "*") {
            list << "*";
            continue;
        }
        for (const std::string& variant : {p, Lower(p), Upper(p)})
            if (!list.contains(QString::fromLocal8Bit(variant.c_str())))
                list << QString::fromLocal8Bit(variant.c_str());
    }
    return QString::fromLocal8Bit(base.c_str()) + " (" + list.join(' ') + ")";
}

} // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof(OPENFILENAME);
    m_ofn.Flags = dwFlags;
    if (lpszDefExt && *lpszDefExt) {
        m_strDefExt = lpszDefExt;
        // Points into m_strDefExt, so that member must stay unchanged while m_ofn is in use.
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    m_strTitle = bOpenFileDialog ? "Open" : "Save As";

    // "Description|patterns|...||": pairs until an empty description.
    std::string filter = lpszFilter ? lpszFilter : "";
    // "Text|*.txt;*.log|All|*.*||" gives five parts: two pairs and an empty one that ends the
    // list.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t bar = filter.find('|'); bar != std::string::npos; bar = filter.find('|', start)) {
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    // A filter without closing bars still delivers its last part.
    if (start < filter.size())
        parts.push_back(filter.substr(start));
    // The i + 1 test also leaves out a final description that has no pattern list after it.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        Filter f;
        f.description = parts[i];
        std::size_t from = 0;
        const std::string& list = parts[i + 1];
        // The loop has no end condition because the piece after the last semicolon must be stored
        // before leaving. Empty pieces, as in "*.c;;*.h", are dropped.
        for (std::size_t semi = list.find(';'); ; semi = list.find(';', from)) {
            std::string p = list.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
            if (!p.empty())
                f.patterns.push_back(p);
            if (semi == std::string::npos)
                break;
            from = semi + 1;
        }
        m_filters.push_back(f);
        // Rebuilds the pairs as lpstrFilter expects them: null-terminated strings back to back,
        // closed by one more null after the last pair.
        m_filterBuffer.insert(m_filterBuffer.end(), parts[i].begin(), parts[i].end());
        m_filterBuffer.push_back('\0');
        m_filterBuffer.insert(m_filterBuffer.end(), list.begin(), list.end());
        m_filterBuffer.push_back('\0');
    }
    if (!m_filters.empty()) {
        m_filterBuffer.push_back('\0');
        // Taken once the buffer is complete, since growing the vector can move its storage. The
        // filter index counts from 1.
        m_ofn.lpstrFilter = m_filterBuffer.data();
        m_ofn.nFilterIndex = 1;
    }
    SetChosenPath(lpszFileName);
}

// Stores a path as the current choice. A null path becomes an empty one, and an nFilterIndex of 0
// leaves the selected filter as it is.
void CFileDialog::SetChosenPath(LPCSTR lpszPath, DWORD nFilterIndex)
{
    // The copy comes before the buffer is refilled, so lpszPath may itself point into
    // m_fileBuffer.
    std::string path = lpszPath ? lpszPath : "";
    m_fileBuffer.assign(std::max<std::size_t>(MAX_PATH, path.size() + 1), '\0');
    std::memcpy(m_fileBuffer.data(), path.c_str(), path.size() + 1);
    // The assign above may have moved the buffer, so pointer and size are both set again.
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    if (nFilterIndex)
        m_ofn.nFilterIndex = nFilterIndex;
}

INT_PTR CFileDialog::DoModal()
{
    const char* title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_strTitle.GetString();
    return RunCommon(FILEOPENORD, title, [this] { return AcceptChoice(); },
                     [this](HWND owner) {
                         HWND__* w = LookupWindow(owner);
                         return AskUser(w ? w->m_widget : nullptr);
                     });
}

// Checks the name in m_ofn, asks about replacing if needed, and fills in the result fields. FALSE
// means the name was refused; the checks work on a local copy, so m_ofn is not changed in that
// case.
BOOL CFileDialog::AcceptChoice()
{
    std::string name = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    if (name.empty())
        return FALSE;
    std::size_t namePos = FileNamePosition(name);
    if (namePos >= name.size())
        return FALSE;
    // A name without an extension gets the default one.
    if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt && name.find('.', namePos) == std::string::npos)
        name += std::string(".") + m_ofn.lpstrDefExt;

    const char* title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_strTitle.GetString();
    CWnd* ownerWnd = GetSafeOwner(m_pParentWnd);
    HWND owner = ownerWnd ? ownerWnd->m_hWnd : nullptr;
    // The resolved path serves only the checks on disk; the name stored below keeps the form in
    // which it was given.
    std::string resolved = ResolvePath(name.c_str());
    bool exists = Exists(resolved, false);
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
        // Anything but an explicit Yes refuses the choice, and No is the default button.
        if (::MessageBox(owner, text.c_str(), title, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            return FALSE;
    }
    SetChosenPath(name.c_str());
    std::size_t dot = name.rfind('.');
    // Offsets count from the start of the path: for "dir/report.txt" the name is at 4 and the
    // extension, past its dot, at 11. A dot in a folder name is not taken for an extension, which
    // gives 0. namePos is still right here because a default extension was added behind it.
    m_ofn.nFileOffset = static_cast<WORD>(std::min<std::size_t>(namePos, 0xFFFF));
    m_ofn.nFileExtension =
        dot != std::string::npos && dot >= namePos ? static_cast<WORD>(std::min<std::size_t>(dot + 1, 0xFFFF)) : 0;
    if (m_ofn.lpstrFileTitle && m_ofn.nMaxFileTitle > 0) {
        std::string fileName = name.substr(namePos);
        // Cuts a long name to leave room for the null. The size test above keeps the subtraction
        // from wrapping around at 0.
        std::size_t n = std::min<std::size_t>(fileName.size(), m_ofn.nMaxFileTitle - 1);
        std::memcpy(m_ofn.lpstrFileTitle, fileName.data(), n);
        m_ofn.lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

BOOL CFileDialog::AskUser(QWidget* parent)
{
    const char* title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : m_strTitle.GetString();
    QFileDialog dialog(parent, QString::fromLocal8Bit(title));
    dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpenFileDialog && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
    // The platform's own question about replacing a file is asked instead.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const Filter& f : m_filters)
        filters << QtFilter(f.description, f.patterns);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // nFilterIndex starts at 1 and Qt's list at 0; an index of 0 or one past the end selects
        // nothing.
        int index = static_cast<int>(m_ofn.nFilterIndex) - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt)
        dialog.setDefaultSuffix(QString::fromLocal8Bit(m_ofn.lpstrDefExt));
    std::string initial = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    std::string folder = m_ofn.lpstrInitialDir ? ResolvePath(m_ofn.lpstrInitialDir) : std::string();
    if (!initial.empty()) {
        std::string resolved = ResolvePath(initial.c_str());
        std::size_t namePos = FileNamePosition(resolved);
        // A folder in the resolved file name takes precedence over lpstrInitialDir.
        if (namePos > 0)
            folder = resolved.substr(0, namePos);
        dialog.selectFile(QString::fromLocal8Bit(resolved.substr(namePos).c_str()));
    }
    if (!folder.empty())
        dialog.setDirectory(QString::fromLocal8Bit(folder.c_str()));
    // A choice that AcceptChoice refuses brings the dialog back for another try; cancelling ends
    // the loop.
    while (dialog.exec() == QDialog::Accepted) {
        QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            continue;
        // If the selected filter is not in the list, indexOf gives -1 and the sum is 0, which
        // keeps the old index.
        SetChosenPath(chosen.front().toLocal8Bit().constData(),
                      static_cast<DWORD>(filters.indexOf(dialog.selectedNameFilter()) + 1));
        if (AcceptChoice())
            return TRUE;
    }
    return FALSE;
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
    std::size_t dot = name.rfind('.');
    // The extension comes without its dot, "gz" for "report.tar.gz". The CString has to be built
    // within this expression, as the text from substr is gone after it.
    return CString(dot == std::string::npos ? "" : name.substr(dot + 1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    std::string name = GetFileName().GetString();
    std::size_t dot = name.rfind('.');
    // Removes the last extension only: "report.tar.gz" gives "report.tar".
    return CString(dot == std::string::npos ? name.c_str() : name.substr(0, dot).c_str());
}

CString CFileDialog::GetFolderPath() const
{
    std::string path = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
    std::size_t namePos = FileNamePosition(path);
    std::string folder = path.substr(0, namePos);
    // Drops the closing separator, but a lone "/" stays, or the root folder would turn into an
    // empty path.
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return CString(folder.c_str());
}

BOOL CFileDialog::GetReadOnlyPref() const
{
    return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE;
}
