#include "platform/ui/winapi/shellapi.h"

#include "platform/base/ModalHook.h"
#include "platform/base/fileapi.h"
#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"
#include "platform/ui/winapi/FolderBrowser.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QProcess>

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

// An id list of this platform: the path of one folder.
struct ITEMIDLIST {
    std::string path;
};

namespace {

std::vector<ShellExecuteRecord>& Calls()
{
    static std::vector<ShellExecuteRecord> calls;
    return calls;
}

HINSTANCE AsInstance(UINT_PTR value)
{
    return reinterpret_cast<HINSTANCE>(value);
}

bool IsRelative(const std::string& path)
{
    if (path.empty())
        return true;
    if (path[0] == '/' || path[0] == '\\')
        return false;
    // A drive letter roots a Windows path.
    return !(path.size() >= 2 && path[1] == ':');
}

class ShellAllocator : public IMalloc {
};

// The desktop's opener unless a test named another.
std::string& OpenerProgram()
{
    static std::string program;
    return program;
}

// How long an opener may take to say that nothing on the desktop shows the
// document. An opener still running by then is taken to show it (some run
// the viewer in the foreground).
constexpr int kOpenerVerdictMs = 2000;

// Hands the file to the opener as its one argument (no shell sees the path).
// FALSE when the opener cannot be started or reports a failure: the desktop
// has no program for the document.
bool OpenWithDesktop(const std::string& path)
{
    const std::string program = OpenerProgram().empty() ? "xdg-open" : OpenerProgram();
    // Owned by the application so that an opener that outlives the call is
    // neither killed nor leaked; it deletes itself when it ends.
    auto* opener = new QProcess(QCoreApplication::instance());
    // What the opener says goes nowhere: its verdict is its exit status.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    opener->start(QString::fromLocal8Bit(program.c_str()), {QString::fromLocal8Bit(path.c_str())});
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    if (!opener->waitForFinished(kOpenerVerdictMs))
        return true;
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

} // namespace

HINSTANCE ShellExecute(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd)
{
    ShellExecuteRecord record;
    record.operation = lpOperation ? lpOperation : "";
    record.file = lpFile ? lpFile : "";
    record.parameters = lpParameters ? lpParameters : "";
    record.directory = lpDirectory ? lpDirectory : "";
    record.showCmd = nShowCmd;
    auto finish = [&record](UINT_PTR result) {
        record.result = result;
        Calls().push_back(record);
        return AsInstance(result);
    };

    if (!record.operation.empty() && strcasecmp(record.operation.c_str(), "open") != 0)
        return finish(SE_ERR_NOASSOC);
    std::string stored = record.file;
    if (IsRelative(stored) && !record.directory.empty())
        stored = record.directory + "\\" + stored;
    record.resolvedPath = ResolvePath(stored.c_str());
    struct stat st {};
    if (record.resolvedPath.empty() || ::stat(record.resolvedPath.c_str(), &st) != 0)
        return finish(SE_ERR_FNF);
    if (!ModalHook::IsInteractive() && OpenerProgram().empty())
        return finish(42);
    // A document for the desktop's viewer of its kind; nothing is run as a program.
    record.opened = OpenWithDesktop(record.resolvedPath);
    return finish(record.opened ? 42 : SE_ERR_NOASSOC);
}

const std::vector<ShellExecuteRecord>& ShellExecuteCalls()
{
    return Calls();
}

void ResetShellExecuteCalls()
{
    Calls().clear();
}

void SetDocumentOpener(const std::string& program)
{
    OpenerProgram() = program;
}

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO lpbi)
{
    if (!lpbi)
        return nullptr;
    std::string title = lpbi->lpszTitle ? lpbi->lpszTitle : "";
    ModalRecord record;
    record.kind = ModalRecord::dialog;
    record.dialogId = FOLDER_BROWSER_DIALOG;
    record.caption = title;
    record.hasOwner = LookupWindow(lpbi->hwndOwner) != nullptr;

    std::string chosen;
    bool accepted = false;
    if (std::optional<ModalHook::DialogAnswer> answer = ModalHook::TakeDialogAnswer(FOLDER_BROWSER_DIALOG)) {
        record.scripted = true;
        FolderBrowser browser(title, std::string());
        if (answer->fill)
            answer->fill(browser);
        accepted = answer->result == IDOK && !browser.SelectedPath().empty();
        chosen = browser.SelectedPath();
    } else if (ModalHook::IsInteractive()) {
        HWND__* owner = LookupWindow(lpbi->hwndOwner);
        bool enableOwner = owner && ::IsWindowEnabled(owner);
        if (enableOwner)
            ::EnableWindow(owner, FALSE);
        QString folder = QFileDialog::getExistingDirectory(owner ? owner->m_widget : nullptr,
                                                           QString::fromLocal8Bit(title.c_str()));
        if (enableOwner && LookupWindow(owner))
            ::EnableWindow(owner, TRUE);
        accepted = !folder.isEmpty();
        chosen = folder.toLocal8Bit().constData();
    }
    record.result = accepted ? IDOK : IDCANCEL;
    ModalHook::Record(record);
    if (!accepted)
        return nullptr;
    while (chosen.size() > 1 && chosen.back() == '/')
        chosen.pop_back();
    if (lpbi->pszDisplayName) {
        std::string name = chosen.substr(FileNamePosition(chosen));
        if (name.empty())
            name = chosen;
        std::size_t n = std::min<std::size_t>(name.size(), MAX_PATH - 1);
        std::memcpy(lpbi->pszDisplayName, name.data(), n);
        lpbi->pszDisplayName[n] = '\0';
    }
    return new ITEMIDLIST{chosen};
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR pszPath)
{
    if (!pidl || !pszPath)
        return FALSE;
    // The caller's buffer holds MAX_PATH characters; a longer path does not fit.
    if (pidl->path.empty() || pidl->path.size() >= MAX_PATH) {
        pszPath[0] = '\0';
        return FALSE;
    }
    std::memcpy(pszPath, pidl->path.c_str(), pidl->path.size() + 1);
    return TRUE;
}

void CoTaskMemFree(LPVOID pv)
{
    delete static_cast<ITEMIDLIST*>(pv);
}

void ILFree(LPITEMIDLIST pidl)
{
    delete pidl;
}

void IMalloc::Free(void* pv)
{
    ::CoTaskMemFree(pv);
}

ULONG IMalloc::AddRef()
{
    return 1;
}

ULONG IMalloc::Release()
{
    return 1;
}

HRESULT SHGetMalloc(LPMALLOC* ppMalloc)
{
    static ShellAllocator allocator;
    if (ppMalloc)
        *ppMalloc = &allocator;
    return S_OK;
}
