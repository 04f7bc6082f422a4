/*
 * Keeps the list of open documents for one document type and builds each new one together with its
 * frame and view. OpenDocumentFile creates document and frame first, then loads or initialises the
 * document, and updates the views last. The list holds plain pointers that AddDocument and
 * RemoveDocument maintain; the template does not delete the documents in it when it goes.
 */
#include "platform/ui/framework/CMultiDocTemplate.h"

#include "platform/base/msgbox.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    m_hMenuShared = ::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource));
    m_hAccelTable = ::LoadAccelerators(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource));
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents that outlive the template lose their pointer to it, so they cannot call into a
    // destroyed object.
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
    ::DestroyMenu(m_hMenuShared);
    ::DestroyAcceleratorTable(m_hAccelTable);
}

// A POSITION here is a one-based index stored as a pointer, which leaves null free to mean the
// end.
POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

// With two documents, position 1 returns the first and moves to 2; position 2 returns the second
// and sets null. A position outside the list returns nullptr and ends the walk. Positions are
// indexes, so adding or removing documents during a walk shifts what they refer to.
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    auto index = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(rPos));
    if (index == 0 || index > m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = index < m_docList.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1)) : nullptr;
    return m_docList[index - 1];
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    // A document is listed once even if it is added again, so a walk does not meet it twice.
    if (std::find(m_docList.begin(), m_docList.end(), pDoc) == m_docList.end())
        m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }

    // The document must not go away with a frame that fails half-way.
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored before the steps below, whose failure paths rely on the closing frame to delete the
    // document.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        // Auto-delete was off while the frame was being built, so the document is still there and
        // has to be deleted by hand.
        delete doc;
        return nullptr;
    }

    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!bMakeVisible)
            doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            // Destroying the frame closes the document with its last view.
            frame->DestroyWindow();
            return nullptr;
        }
        // Counted only on success, so a new document that fails does not use up its number.
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(lpszPathName)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // The path is set once the file has loaded, so a failed open never gives the document that
        // name.
        doc->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

// Numbers start at one more than the count: with a docName of "Chart" and a count of 0 the title
// is "Chart1". Without a docName the title is plain "Untitled".
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (GetDocString(title, docName) && !title.IsEmpty()) {
        CString number;
        number.Format("%u", m_nUntitledCount + 1);
        title += number;
    } else {
        title = "Untitled";
    }
    pDocument->SetTitle(title);
}
