/*
 * Ties a document class to its frame and view classes and makes the objects at run time through
 * CRuntimeClass. CreateNewDocument links the new document back to the template, and CreateNewFrame
 * passes the document and the view class to the frame in a creation context. The open documents
 * are reached through GetFirstDocPosition and GetNextDoc, which derived classes supply; saving,
 * closing and path matching walk that list.
 */
#include "platform/ui/framework/CDocTemplate.h"

#include "platform/base/resources.h"
#include "platform/base/winpath.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CFrameWnd.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    // A virtual call from a constructor runs this class's own LoadTemplate, not an override.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    // Strings already present are kept, so a second call does not read the resource again.
    if (m_strDocStrings.IsEmpty())
        if (const char* text = FindStringResource(m_nIDResource))
            m_strDocStrings = text;
}

// Skips index newlines, then takes the text up to the next one. With "A\nB\n\nC", index 1 gives
// "B", index 2 gives an empty string and TRUE, and index 4 gives FALSE. On failure rString is left
// empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int newline = m_strDocStrings.Find('\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

// Sets only the back pointer; keeping the list that GetNextDoc walks is up to the derived class.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    if (!object)
        return nullptr;
    // The class is checked before the cast, since a CRuntimeClass can name any CObject class; an
    // object of the wrong kind is freed here.
    if (!object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object;
        return nullptr;
    }
    auto* doc = static_cast<CDocument*>(object);
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    if (!m_pFrameClass)
        return nullptr;
    // The context lives on the stack, so its pointers can be used only while LoadFrame runs.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;

    CObject* object = m_pFrameClass->CreateObject();
    if (!object)
        return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(object);
    // A frame that fails to load has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* doc = GetNextDoc(pos);
        // The first document that refuses stops the walk; documents saved before it stay saved.
        if (doc && !doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document can change the list, so the pointers are copied first and each is looked
    // up again by address before it is used.
    std::vector<CDocument*> docs;
    POSITION pos = GetFirstDocPosition();
    while (pos)
        docs.push_back(GetNextDoc(pos));
    for (CDocument* doc : docs) {
        // A document closed by another one's closing is gone already.
        bool stillHere = false;
        POSITION p = GetFirstDocPosition();
        while (p && !stillHere)
            stillHere = GetNextDoc(p) == doc;
        if (stillHere)
            doc->OnCloseDocument();
    }
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    CString path = lpszPathName;
    std::string resolved = ResolvePath(lpszPathName);
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc || doc->GetPathName().IsEmpty())
            continue;
        // Either test is enough: the same text without regard to case, or two spellings that
        // resolve to the same file.
        if (doc->GetPathName().CompareNoCase(path) == 0 || ResolvePath(doc->GetPathName()) == resolved) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }

    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        int dot = path.ReverseFind('.');
        // A dot before the last separator belongs to a folder: in "C:\a.b\file" the dot is at 4
        // and the separator at 6, so there is no extension. The template's extension is compared
        // with its dot.
        int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
        if (dot > slash && path.Mid(dot).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}
