#include "jx/CUserPropDlg.h"

#include "jx/CJXObj.h"
#include "jx/jxresources.h"
#include "platform/base/msgbox.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ddx.h"

BEGIN_MESSAGE_MAP(CUserPropDlg, CDialog)
END_MESSAGE_MAP()

CUserPropDlg::CUserPropDlg(CJXObj* pObj, BOOL& clipInsideData, CWnd* pParent)
    : CDialog(kJxUserPropDialog, pParent), m_pObj(pObj), m_bClipSetting(clipInsideData),
      m_nOffsetX(pObj->m_ptOffset.x), m_nOffsetY(pObj->m_ptOffset.y), m_nPosX(pObj->m_ptPosition.x),
      m_nPosY(pObj->m_ptPosition.y), m_nWidth(pObj->m_size.cx), m_nHeight(pObj->m_size.cy),
      m_bClip(clipInsideData ? 1 : 0)
{
}

void CUserPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_JX_USER_OFFSET_X, m_nOffsetX);
    DDX_Text(pDX, IDC_JX_USER_OFFSET_Y, m_nOffsetY);
    DDX_Text(pDX, IDC_JX_USER_POS_X, m_nPosX);
    DDX_Text(pDX, IDC_JX_USER_POS_Y, m_nPosY);
    DDX_Text(pDX, IDC_JX_USER_WIDTH, m_nWidth);
    DDX_Text(pDX, IDC_JX_USER_HEIGHT, m_nHeight);
    DDX_Check(pDX, IDC_JX_USER_CLIP, m_bClip);
}

INT_PTR CUserPropDlg::DoModal()
{
    const INT_PTR result = CDialog::DoModal();
    // Closed any other way, the dialog shows the values it opened with,
    // even when a value that failed its check was read on the way.
    if (result != IDOK)
        return result;
    CJXObj& obj = *m_pObj;
    obj.m_ptOffset = CPoint(m_nOffsetX, m_nOffsetY);
    obj.m_ptPosition = CPoint(m_nPosX, m_nPosY);
    obj.m_size = CSize(m_nWidth, m_nHeight);
    // The box the editor's row shows follows the place and size.
    obj.m_rect = CRect(m_nPosX, m_nPosY, m_nPosX + m_nWidth, m_nPosY + m_nHeight);
    m_bClipSetting = m_bClip ? TRUE : FALSE;
    return result;
}
