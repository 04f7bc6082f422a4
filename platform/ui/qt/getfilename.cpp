/*
 * Shows the open and save dialogs described by an OPENFILENAME record through QFileDialog. Both
 * entry points end in RunFileDialog, which turns the record's filters, start folder, title and
 * default extension into Qt terms and runs the dialog. The record carries data both ways: its path
 * buffer and filter index set up the dialog and then receive the choice. The choice is written
 * before the record's hook is asked, since the hook reads it from the record, and a refusal shows
 * the same dialog again.
 */
#include "platform/ui/winapi/commdlg.h"

#include "platform/base/ModalHook.h"
#include "platform/base/winpath.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QFileDialog>
#include <QStringList>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Changes ASCII letters only; other bytes of the local 8-bit text pass through as they are.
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

// A Qt name filter for one of the record's filters: the description
// without its own pattern list, then every pattern in both letter cases.
QString QtFilter(const std::string& description, const std::string& patternList)
{
    // "Text (*.txt)" becomes "Text": the last bracket is cut only when the description ends with
    // one, then trailing spaces go.
    std::string base = description;
    if (std::size_t open = base.rfind('('); open != std::string::npos && base.back() == ')')
        base = base.substr(0, open);
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    QStringList list;
    std::size_t from = 0;
    // Splits at semicolons; the last pattern has none after it, which ends the loop once it is
    // added. Empty pieces are skipped.
    for (std::size_t semi = patternList.find(';');; semi = patternList.find(';', from)) {
        std::string p = patternList.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
        if (p == "*.*" || p == "*") {
            list << "*";
        } else if (!p.empty()) {
            // Both cases are listed for file systems that tell them apart; the check for
            // duplicates keeps "*.txt" to two entries, "*.txt" and "*.TXT".
            for (const std::string& variant : {p, Lower(p), Upper(p)})
                if (!list.contains(QString::fromLocal8Bit(variant.c_str())))
                    list << QString::fromLocal8Bit(variant.c_str());
        }
        if (semi == std::string::npos)
            break;
        from = semi + 1;
    }
    return QString::fromLocal8Bit(base.c_str()) + " (" + list.join(' ') + ")";
}

// The filters of lpstrFilter: pairs of texts ended by a NUL, the list by two.
QStringList QtFilters(LPCSTR filter)
{
    QStringList filters;
    // An empty description marks the end, so a null or empty filter text gives an empty list.
    while (filter && *filter) {
        std::string description = filter;
        filter += description.size() + 1;
        std::string patterns = filter;
        filter += patterns.size() + 1;
        filters << QtFilter(description, patterns);
    }
    return filters;
}

void StartAt(QFileDialog& dialog, const OPENFILENAME& ofn)
{
    std::string initial = ofn.lpstrFile ? ofn.lpstrFile : "";
    // lpstrInitialDir counts only while the resolved initial file has no folder part of its own;
    // otherwise that folder replaces it.
    std::string folder = ofn.lpstrInitialDir ? ResolvePath(ofn.lpstrInitialDir) : std::string();
    if (!initial.empty()) {
        std::string resolved = ResolvePath(initial.c_str());
        std::size_t namePos = FileNamePosition(resolved);
        if (namePos > 0)
            folder = resolved.substr(0, namePos);
        dialog.selectFile(QString::fromLocal8Bit(resolved.substr(namePos).c_str()));
    }
    if (!folder.empty())
        dialog.setDirectory(QString::fromLocal8Bit(folder.c_str()));
}

// The hook's answer to a choice; TRUE when it takes it.
bool HookTakes(OPENFILENAME* ofn)
{
    if (!(ofn->Flags & OFN_ENABLEHOOK) || !ofn->lpfnHook)
        return true;
    // The hook gets a pointer to this local record, valid only during the call. It returns 0 to
    // accept the choice; any other value refuses it.
    OFNOTIFY notify{NMHDR{nullptr, 0, CDN_FILEOK}, ofn, ofn->lpstrFile};
    return ofn->lpfnHook(nullptr, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)) == 0;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool open)
{
    // The path buffer is required, as it is the only way to hand back the choice.
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0 || !ModalHook::IsInteractive())
        return FALSE;
    HWND__* owner = LookupWindow(ofn->hwndOwner);
    const char* title = ofn->lpstrTitle ? ofn->lpstrTitle : (open ? "Open" : "Save As");
    QFileDialog dialog(owner ? owner->m_widget : nullptr, QString::fromLocal8Bit(title));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open && (ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Whether to replace a file is the hook's question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // nFilterIndex counts from 1, so 0 becomes -1 here and leaves the dialog's own default
        // filter selected.
        int index = static_cast<int>(ofn->nFilterIndex) - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        dialog.setDefaultSuffix(QString::fromLocal8Bit(ofn->lpstrDefExt));
    StartAt(dialog, *ofn);
    while (dialog.exec() == QDialog::Accepted) {
        QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            continue;
        QByteArray path = chosen.front().toLocal8Bit();
        // The terminating NUL needs room too: with nMaxFile 260 a path of 259 bytes still fits,
        // one of 260 ends the call with FALSE.
        if (static_cast<std::size_t>(path.size()) >= ofn->nMaxFile)
            return FALSE;
        // QByteArray keeps a NUL after its data, so copying one byte more than size() ends the
        // text.
        std::memcpy(ofn->lpstrFile, path.constData(), static_cast<std::size_t>(path.size()) + 1);
        // Back to counting from 1; without a match the record keeps its index.
        if (int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())); index >= 0)
            ofn->nFilterIndex = static_cast<DWORD>(index + 1);
        if (HookTakes(ofn))
            return TRUE;
    }
    // Reached on cancel. The buffer may then hold a path that the hook refused, so callers must go
    // by the result.
    return FALSE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn)
{
    return RunFileDialog(ofn, true);
}

BOOL GetSaveFileName(OPENFILENAME* ofn)
{
    return RunFileDialog(ofn, false);
}
