/*
 * Edits a text object's anchor and text through copies taken in the constructor, which
 * DoDataExchange moves to and from the controls and OnOK writes back. Font and colour have no such
 * copy: OnFont works on the object's own fields.
 */
#include "jx/CStringPropDlg.h"

#include "jx/CJXTextObj.h"
#include "jx/jxresources.h"
#include "jx/propertyspins.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/CFontDialog.h"
#include "platform/ui/framework/ddx.h"

BEGIN_MESSAGE_MAP(CStringPropDlg, CDialog)
    ON_BN_CLICKED(IDC_JX_STR_FONT, OnFont)
END_MESSAGE_MAP()

CStringPropDlg::CStringPropDlg(CJXTextObj* pObj, CWnd* pParent)
    : CDialog(kJxStringPropDialog, pParent), m_pObj(pObj), m_nPosX(pObj->m_rect.left), m_nPosY(pObj->m_rect.top),
      m_strText(pObj->m_strText)
{
}

void CStringPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_JX_STR_TEXT, m_strText);
    DDX_Text(pDX, IDC_JX_STR_POS_X, m_nPosX);
    DDX_Text(pDX, IDC_JX_STR_POS_Y, m_nPosY);
}

BOOL CStringPropDlg::OnInitDialog()
{
    SetUpCoordinateSpin(m_spins[0], IDC_JX_STR_POS_X_SPIN, this);
    SetUpCoordinateSpin(m_spins[1], IDC_JX_STR_POS_Y_SPIN, this);
    CDialog::OnInitDialog();
    return TRUE;
}

void CStringPropDlg::OnFont()
{
    CFontDialog dlg(&m_pObj->m_logFont, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    dlg.m_cf.rgbColors = m_pObj->m_crText;
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetCurrentFont(&m_pObj->m_logFont);
    m_pObj->m_crText = dlg.GetColor();
    m_font.DeleteObject();
    // A member rather than a local, because the text box goes on using the font handle after
    // SetFont without owning it.
    m_font.CreateFontIndirect(&m_pObj->m_logFont);
    if (CWnd* text = GetDlgItem(IDC_JX_STR_TEXT))
        text->SetFont(&m_font);
}

void CStringPropDlg::OnOK()
{
    // A field that fails its conversion keeps the dialog open, with the object's anchor and text
    // untouched.
    if (!UpdateData(TRUE))
        return;
    m_pObj->MoveBoxTo(m_nPosX, m_nPosY);
    m_pObj->m_strText = m_strText;
    EndDialog(IDOK);
}
