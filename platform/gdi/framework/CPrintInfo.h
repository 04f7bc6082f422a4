#pragma once

// The framework's description of one print or preview run: the print
// dialog that holds the page range, the page being drawn, the drawing
// rectangle and the preview's page count. It owns its print dialog, made
// with PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, and starts with
// the page range 1 to 0xFFFF and page 1 current.
//
// Kept: the members the print engine and the views read and set.
// Left out: the preview's zoom state and the framework's print loop, which
// the print engine runs itself.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/gdi/framework/CPrintDialog.h"

#include <memory>

class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }

    std::unique_ptr<CPrintDialog> m_pPD;
    BOOL m_bDocObject = FALSE;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;
    int m_nJobNumber = 0;
};
