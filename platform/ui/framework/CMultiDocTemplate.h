#pragma once

// The framework's template for programs that keep several documents open,
// each in its own MDI child frame.

#include "platform/ui/framework/CDocTemplate.h"

#include <vector>

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                      const CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    // Makes the document and its frame and view, then opens the file (or,
    // with no path, starts a new document); on failure the frame goes and
    // takes the document with it.
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    std::vector<CDocument*> m_docList;
    UINT m_nUntitledCount = 0;
    // The menu and the keys of the template's resource id, shown in the MDI
    // frame while one of its windows is active; owned by the template.
    HMENU m_hMenuShared = nullptr;
    HACCEL m_hAccelTable = nullptr;
};
