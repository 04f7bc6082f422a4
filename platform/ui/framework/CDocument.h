#pragma once

// The framework's document: the data of one file, its path name, title and
// modified flag, the views that show it, and the open, save and close steps
// that the framework and the system's documents override.
//
// Documents also live without windows: the layers of a map are documents
// that the map-list document creates, opens, saves and deletes itself, with
// no view, frame or template. Everything here works for them; the wait
// cursor then only keeps count.
//
// Failures are reported to the user through the framework's message boxes
// (msgbox.h, so tests script and read them): ReportSaveLoadException tells
// what went wrong with the file, named, or falls back to the failed-to-open
// or failed-to-save message.
//
// Kept: path name and title, modified flag, the view list, OnNewDocument,
// OnOpenDocument (opens the file for reading and reports when it cannot;
// documents of the system read their files themselves), OnSaveDocument,
// OnCloseDocument (closes the frames of its views, then deletes itself when
// auto-delete is set), DoSave, DoFileSave, SaveModified with the framework's
// "Save changes to %1?" prompt, CanCloseFrame, UpdateAllViews, the File Save,
// Save As and Close commands, and the command route on to the template.
// Left out: OLE embedding, compound files, mail.
//
// Differs from the framework on purpose: a save that fails never deletes the
// file it was writing to (the framework removed it, which with a save over
// an existing file could take the previous copy with it), and the default
// OnSaveDocument writes a new file beside the old one and renames it over,
// so a failed save leaves the old file whole.

#include "platform/base/CString.h"
#include "platform/ui/framework/CCmdTarget.h"
#include "platform/ui/winapi/uitypes.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the path (a relative Linux path is made absolute), makes the
    // file name the title and, with bAddToMRU, adds it to the application's
    // recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views attached to the document, in the order they were added.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    // Calls OnUpdate of every view except pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // Called when a view was added or removed; the last view going closes
    // a document that deletes itself.
    virtual void OnChangedViewList();
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // A file opened with the flags, or nullptr with the cause in *pError.
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    // Closes (or, with bAbort, abandons) and deletes a file from GetFile.
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Offers a modified document for saving: Yes saves (FALSE when the save
    // fails), No goes on without saving, Cancel gives FALSE.
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Reads or writes the document's data through an archive; does nothing here.
    void Serialize(CArchive& ar) override;

    // Saves under lpszPathName, or asks for a name when it is empty or null;
    // with bReplace the document takes the new name.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Saves to the document's file, asking for a name when it has none or
    // the file is read-only.
    virtual BOOL DoFileSave();
    // Numbers the frames of the document and updates their titles.
    virtual void UpdateFrameCounts();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    // Destroys the frame that holds the view (the view leaves the list).
    void CloseViewFrame(CView* pView);

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    DECLARE_MESSAGE_MAP()
};
