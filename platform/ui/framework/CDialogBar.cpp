/*
 * Builds a control bar whose window comes from a dialog template. Both Create overloads look the
 * template up and hand it to one helper, which makes the child window and stores its measured
 * size. CalcFixedLayout answers from that stored size, so it has no real size to give until a
 * Create has succeeded.
 */
#include "platform/ui/framework/CDialogBar.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

BOOL CreateFromTemplate(CDialogBar* bar, const DialogTemplate* dialogTemplate, CWnd* pParentWnd, UINT nStyle,
                        UINT nID)
{
    if (!dialogTemplate || !pParentWnd)
        return FALSE;
    // Only the CBRS_ bits are kept here; WS_VISIBLE in the same argument goes to the window
    // through the parameters below.
    bar->m_dwStyle = nStyle & CBRS_ALL;
    DialogCreateParams params;
    params.parent = HwndOf(pParentWnd);
    params.child = true;
    params.childId = nID;
    params.addStyle = (nStyle & WS_VISIBLE) | WS_CLIPSIBLINGS;
    // The bar shows when its style says so, whatever the template says.
    params.removeStyle = (nStyle & WS_VISIBLE) ? 0 : WS_VISIBLE;
    if (!CreateDialogWindow(bar, *dialogTemplate, params))
        return FALSE;
    CRect rect;
    bar->GetWindowRect(&rect);
    bar->m_sizeDefault = rect.Size();
    return TRUE;
}

} // namespace

CDialogBar::CDialogBar()
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar()
{
    DestroyWindow();
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
{
    return CreateFromTemplate(this, FindDialogTemplate(nIDTemplate), pParentWnd, nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    return CreateFromTemplate(this, FindDialogTemplate(lpszTemplateName), pParentWnd, nStyle, nID);
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (!bStretch)
        return m_sizeDefault;
    // Stretching puts 32767 in place of the length and keeps the thickness: a 200 by 30 bar gives
    // 32767 by 30 when horizontal, 200 by 32767 when vertical.
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
