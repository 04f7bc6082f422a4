/*
 * Holds a document's path, title and views, and runs its opening, saving and closing. The load and
 * save commands go through OnOpenDocument and OnSaveDocument, which wrap Serialize in an archive
 * and report failures to the user. Views and document point at each other, and AddView and
 * RemoveView keep both sides in step. When the last view leaves a document with m_bAutoDelete set,
 * the document closes and deletes itself, so callers must not use it after such a call.
 */
#include "platform/ui/framework/CDocument.h"

#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/CFile.h"
#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/base/winpath.h"
#include "platform/ui/framework/CDocTemplate.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/framework/CWinApp.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The framework's own texts for the document failures and the save prompt;
// a program may register its own under the same ids.
const bool g_stringsRegistered = [] {
    RegisterStringResources({
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
        {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
        {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
        {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
        {AFX_IDP_FAILED_MEMORY_ALLOC, "Out of memory."},
    });
    return true;
}();

// An unknown id gives an empty string, which the callers test for in order to fall back on another
// text.
CString LoadFrameworkString(UINT id)
{
    const char* text = FindStringResource(id);
    return text ? CString(text) : CString();
}

// The text with its first %1 replaced by the argument.
CString FormatString1(const CString& text, const char* arg)
{
    // The argument goes in after the search, so a %1 inside a file name is not replaced in turn. A
    // text without %1 comes back unchanged.
    CString out = text;
    int at = out.Find("%1");
    if (at >= 0) {
        out.Delete(at, 2);
        out.Insert(at, arg ? arg : "");
    }
    return out;
}

POSITION IndexToPosition(std::size_t index)
{
    // One is added because a null POSITION means the end: index 0 becomes 1.
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1));
}

std::size_t PositionToIndex(POSITION pos)
{
    // A null position wraps round to the largest size_t, so GetNextView tests for null as well
    // before it uses the index.
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
}

// True for "docs/a.txt"; false for "/a.txt", "C:\a.txt", "C:a.txt" and "docs\a.txt", which are
// absolute or written in the Windows way and are left as they are.
bool IsRelativeLinuxPath(const CString& path)
{
    if (path.IsEmpty() || path[0] == '/' || path[0] == '\\')
        return false;
    bool drive = path.GetLength() >= 2 && path[1] == ':';
    return !drive && path.Find('\\') < 0;
}

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outliving their document must not reach back into it.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    m_viewList.clear();
    // The template is told last, through the back pointer that AddDocument set.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU)
{
    CString path = lpszPathName;
    // A relative path is made absolute now, so that a later change of the working directory cannot
    // make it mean another file. With /home/u as that directory, "x/../a.txt" becomes
    // "/home/u/a.txt". If this fails, the path stays as given.
    if (IsRelativeLinuxPath(path)) {
        std::error_code ignored;
        std::filesystem::path full = std::filesystem::absolute(path.str(), ignored);
        if (!ignored)
            path = full.lexically_normal().string();
    }
    m_strPathName = path;
    // The title is the file name part alone; setting it also refreshes the frames' titles.
    SetTitle(m_strPathName.Mid(static_cast<int>(FileNamePosition(m_strPathName.str()))));

    if (bAddToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    if (!pView)
        return;
    // Adding a view twice changes nothing, so a view stands in the list once.
    for (CView* v : m_viewList)
        if (v == pView)
            return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    for (auto it = m_viewList.begin(); it != m_viewList.end(); ++it) {
        if (*it == pView) {
            m_viewList.erase(it);
            pView->m_pDocument = nullptr;
            // This can delete the document when the last view has gone, so nothing may touch a
            // member or the iterator afterwards.
            OnChangedViewList();
            return;
        }
    }
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : IndexToPosition(0);
}

// Returns the view at the position and moves the position on, to null after the last view. A
// position is an index, so adding or removing views during a walk shifts what it refers to.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    std::size_t index = PositionToIndex(rPosition);
    if (!rPosition || index >= m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = index + 1 < m_viewList.size() ? IndexToPosition(index + 1) : nullptr;
    return m_viewList[index];
}

void CDocument::DeleteContents()
{
}

// The path is emptied, so the next save asks for a name. The title is left alone.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the returned file and gives it back through ReleaseFile. On nullptr the reason
// is in pError.
CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    auto* file = new CFile;
    if (!file->Open(lpszFileName, nOpenFlags, pError)) {
        delete file;
        return nullptr;
    }
    return file;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
        delete pFile;
        return;
    }
    // Close can throw; the object is freed before the exception goes on.
    try {
        pFile->Close();
    } catch (...) {
        delete pFile;
        throw;
    }
    delete pFile;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFileException error;
    CFile* file = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error);
    if (!file) {
        ReportSaveLoadException(lpszPathName, &error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }

    // The old contents go only after the file has opened, so a file that cannot be opened leaves
    // the document as it was.
    DeleteContents();
    SetModifiedFlag(); // dirty while loading
    try {
        CArchive archive(file, CArchive::load | CArchive::bNoFlushOnDelete);
        // An empty file is not read at all and gives an empty document instead of an end-of-file
        // error.
        if (file->GetLength() != 0)
            Serialize(archive);
        archive.Close();
        ReleaseFile(file, FALSE);
    } catch (CException& e) {
        ReleaseFile(file, TRUE);
        // A load that broke off halfway must not leave part of a document behind.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    // A new file beside the old one, put in its place only when complete.
    SafeFileWriter file;
    CFileException error;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        ReportSaveLoadException(lpszPathName, &error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(archive);
        // The archive is closed before the file, because its buffered data has to be written
        // before the file is completed.
        archive.Close();
        file.Close();
    } catch (CException& e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, &e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // Reached only after both closes succeeded, so a failed save leaves the document marked as
    // modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // The frames go first; the document must outlive them, so it does not
    // delete itself while its last view is removed.
    BOOL autoDelete = m_bAutoDelete;
    // Without this, removing the last view would enter OnCloseDocument again through
    // OnChangedViewList and delete the document inside this loop.
    m_bAutoDelete = FALSE;
    // Closing one frame can remove several views, so the front is read afresh each time instead of
    // walking the list.
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CloseViewFrame(view);
    }
    m_bAutoDelete = autoDelete;

    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// Looks for the most exact text first: one for the kind of exception, then the caller's default,
// then a general save or open failure. An empty prompt means that nothing has been found yet.
void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    // The user has already been told about a user exception.
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;

    CString prompt;
    if (e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        auto* fe = static_cast<CFileException*>(e);
        if (fe->m_strFileName.empty() && lpszPathName)
            fe->m_strFileName = lpszPathName;
        // The name is put into its display form before GetErrorText is called, so that the message
        // is built with it.
        fe->m_strFileName = DisplayPath(fe->m_strFileName);
        if (fe->m_cause != CFileException::none)
            prompt = fe->GetErrorText();
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        switch (static_cast<CArchiveException*>(e)->m_cause) {
        case CArchiveException::endOfFile:
        case CArchiveException::badIndex:
        case CArchiveException::badClass:
        case CArchiveException::badSchema:
            // Named: the user may have opened several files.
            prompt = LoadFrameworkString(AFX_IDP_FAILED_INVALID_FORMAT);
            if (lpszPathName && *lpszPathName)
                prompt = CString(DisplayPath(lpszPathName).c_str()) + "\n" + prompt;
            break;
        default:
            break;
        }
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CMemoryException))) {
        prompt = LoadFrameworkString(AFX_IDP_FAILED_MEMORY_ALLOC);
    }

    if (prompt.IsEmpty())
        prompt = FormatString1(LoadFrameworkString(nIDPDefault), DisplayPath(lpszPathName ? lpszPathName : "").c_str());
    if (prompt.IsEmpty())
        prompt = LoadFrameworkString(bSaving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

// TRUE means the caller may go on: nothing was changed, it was saved, or the user gave the changes
// up. FALSE means cancelled or not saved.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;

    CString name = m_strPathName;
    if (name.IsEmpty())
        name = m_strTitle;
    if (name.IsEmpty())
        name = LoadFrameworkString(AFX_IDS_UNTITLED);

    CString prompt = FormatString1(LoadFrameworkString(AFX_IDP_ASK_TO_SAVE), name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A failed save, or a cancelled file dialog, counts as a refusal, so the changes are not
        // lost by closing.
        return DoFileSave();
    case IDNO:
    default:
        return TRUE;
    }
}

void CDocument::Serialize(CArchive&)
{
}

// A null or empty path asks for a name, suggesting the present path or else the title. With
// bReplace FALSE the data is written but the document keeps its own path.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (newName.IsEmpty())
            newName = m_strTitle;
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, 0, 0, FALSE, m_pDocTemplate))
            return FALSE;
    }

    // Created after the file dialog, so the wait cursor covers only the writing.
    CWaitCursor wait;
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // Read-only means that the file exists but cannot be written; then a new name is asked for. A
    // path whose file has been removed is not read-only and is saved under the same name.
    bool readOnly = !m_strPathName.IsEmpty() && ::access(ResolvePath(m_strPathName).c_str(), F_OK) == 0 &&
                    ::access(ResolvePath(m_strPathName).c_str(), W_OK) != 0;
    if (m_strPathName.IsEmpty() || readOnly)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // The document may have deleted itself when this returns.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A view's OnUpdate may add or remove views, so a copy is walked. A null sender updates every
    // view.
    std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete) {
        // The document may be gone after this call, hence the return before UpdateFrameCounts.
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Another frame on the document keeps it open: nothing to ask.
    for (CView* view : m_viewList)
        if (view->GetParentFrame() != pFrame)
            return TRUE;
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*)
{
}

// Frames are gathered before they are numbered, because the number depends on how many there are:
// a single frame gets 0, two get 1 and 2. A frame with several views counts once, and hidden
// frames are skipped.
void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame->IsWindowVisible() && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    int n = 0;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = frames.size() > 1 ? ++n : 0;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

// Destroying the frame may already have removed and freed the view, so afterwards pView is only
// compared with the front of the list, the place OnCloseDocument took it from.
void CDocument::CloseViewFrame(CView* pView)
{
    if (CFrameWnd* frame = pView->GetParentFrame()) {
        PreCloseFrame(frame);
        frame->DestroyWindow();
    } else {
        pView->DestroyWindow();
    }
    // A view that outlived its window (or had none) leaves the list here,
    // so that closing always ends.
    if (!m_viewList.empty() && m_viewList.front() == pView)
        RemoveView(pView);
}

// The document's own handlers come first; what they do not handle goes to the template, if there
// is one.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
