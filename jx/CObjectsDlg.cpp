/*
 * Edits a shape through copies: the constructor reads the object into members, the data exchange
 * moves them to and from the controls, and OK writes them back together. Colours bypass the
 * exchange, going straight from the object to the colour controls and back at OK. The object is
 * held by a bare pointer and has to outlive the dialog.
 */
#include "jx/CObjectsDlg.h"

#include "jx/CJXObj.h"
#include "jx/jxresources.h"
#include "jx/propertyspins.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ddx.h"

CObjectsDlg::CObjectsDlg(CJXObj* pObj, CWnd* pParent)
    : CDialog(kJxObjectsDialog, pParent), m_pObj(pObj), m_nLeft(pObj->m_rect.left), m_nTop(pObj->m_rect.top),
      m_nRight(pObj->m_rect.right), m_nBottom(pObj->m_rect.bottom), m_bPen(pObj->m_bHasPen ? 1 : 0),
      m_nPenWidth(pObj->m_logPen.lopnWidth.x), m_bBrush(pObj->m_bHasBrush ? 1 : 0)
{
}

BEGIN_MESSAGE_MAP(CObjectsDlg, CDialog)
END_MESSAGE_MAP()

void CObjectsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_JX_OBJ_LEFT, m_nLeft);
    DDX_Text(pDX, IDC_JX_OBJ_TOP, m_nTop);
    DDX_Text(pDX, IDC_JX_OBJ_RIGHT, m_nRight);
    DDX_Text(pDX, IDC_JX_OBJ_BOTTOM, m_nBottom);
    DDX_Check(pDX, IDC_JX_OBJ_PEN, m_bPen);
    DDX_Text(pDX, IDC_JX_OBJ_PEN_WIDTH, m_nPenWidth);
    DDX_Check(pDX, IDC_JX_OBJ_BRUSH, m_bBrush);
}

BOOL CObjectsDlg::OnInitDialog()
{
    // The spins first, so that the values shown are the object's.
    SetUpCoordinateSpin(m_spins[0], IDC_JX_OBJ_LEFT_SPIN, this);
    SetUpCoordinateSpin(m_spins[1], IDC_JX_OBJ_TOP_SPIN, this);
    SetUpCoordinateSpin(m_spins[2], IDC_JX_OBJ_RIGHT_SPIN, this);
    SetUpCoordinateSpin(m_spins[3], IDC_JX_OBJ_BOTTOM_SPIN, this);
    SetUpWidthSpin(m_spins[4], IDC_JX_OBJ_PEN_WIDTH_SPIN, this);
    CDialog::OnInitDialog();
    m_penColour.SubclassDlgItem(IDC_JX_OBJ_PEN_COLOR, this);
    m_penColour.SetColour(m_pObj->m_logPen.lopnColor);
    m_brushColour.SubclassDlgItem(IDC_JX_OBJ_BRUSH_COLOR, this);
    m_brushColour.SetColour(m_pObj->m_logBrush.lbColor);
    if (m_pObj->m_nType == JX_OBJ_LINE) {
        // Hidden controls still take part in the exchange, so OK writes a line's brush values back
        // unchanged.
        for (UINT id : {IDC_JX_OBJ_BRUSH, IDC_JX_OBJ_BRUSH_COLOR})
            if (CWnd* control = GetDlgItem(static_cast<int>(id)))
                control->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CObjectsDlg::OnOK()
{
    // A number that does not parse keeps the dialog open and the object untouched.
    if (!UpdateData(TRUE))
        return;
    CJXObj& obj = *m_pObj;
    obj.m_rect = CRect(m_nLeft, m_nTop, m_nRight, m_nBottom);
    // There is one width field, filled from the x width, so a pen of 2 by 5 is stored as 2 by 2.
    obj.m_logPen.lopnWidth.x = m_nPenWidth;
    obj.m_logPen.lopnWidth.y = m_nPenWidth;
    obj.m_logPen.lopnColor = m_penColour.GetColour();
    obj.m_logBrush.lbColor = m_brushColour.GetColour();
    obj.m_bHasPen = m_bPen ? TRUE : FALSE;
    obj.m_bHasBrush = m_bBrush ? TRUE : FALSE;
    EndDialog(IDOK);
}
