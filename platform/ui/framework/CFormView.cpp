/*
 * Makes a view's window from a dialog template, so that it works as a dialog inside a scrolling
 * pane. Create finds the template, builds the child window and gives the template's pixel size to
 * the scroll view; the first update then fills the controls from the members. The template name is
 * kept as a bare pointer, so a string passed in must last until Create has run.
 */
#include "platform/ui/framework/CFormView.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate))
{
}

CFormView::CFormView(LPCSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName)
{
}

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    const DialogTemplate* dialogTemplate = FindDialogTemplate(m_lpszTemplateName);
    if (!dialogTemplate) {
        // No window was made, so no destroy message will run this clean-up; it may delete the
        // view, so only the return follows.
        PostNcDestroy();
        return FALSE;
    }
    DialogCreateParams params;
    params.parent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    params.child = true;
    params.childId = nID;
    params.addStyle = dwStyle & (WS_BORDER | WS_VISIBLE | WS_DISABLED | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // A border or visible bit is removed only if the caller left it out: without WS_BORDER the
    // template's border is taken off.
    params.removeStyle = (WS_BORDER | WS_VISIBLE) & ~dwStyle;
    bool placed = rect.right > rect.left && rect.bottom > rect.top;
    params.childRect = placed ? &rect : nullptr;
    params.createParam = pContext;
    if (!CreateDialogWindow(this, *dialogTemplate, params))
        return FALSE;
    // The form scrolls when its view is smaller than the template.
    SetScrollSizes(MM_TEXT, TemplateSizeInPixels(*dialogTemplate));
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*)
{
    // The form's controls draw themselves; the view shows its background.
}

void CFormView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    HWND focus = ::GetFocus();
    bool inside = focus && ::IsChild(m_hWnd, focus);
    if (!bActivate) {
        if (inside)
            m_hWndFocus = focus;
    } else {
        // A control of the form that has the focus keeps it.
        if (inside)
            return;
        // The control may be gone since, or its handle reused elsewhere, hence the tests.
        if (m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus))
            ::SetDialogFocusControl(m_hWnd, m_hWndFocus);
    }
    CScrollView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYDOWN || pMsg->message > WM_SYSCHAR)
        return CScrollView::PreTranslateMessage(pMsg);
    // The frames' accelerators come before the form's keyboard.
    for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame())
        if (frame->PreTranslateMessage(pMsg))
            return TRUE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
