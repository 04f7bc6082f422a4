/*
 * Edits an arc by way of copies: the constructor reads the object into members, DoDataExchange
 * moves them to and from the fields, and OnOK writes them back. The pen colour takes a separate
 * path, through m_penColour in OnInitDialog and OnOK.
 */
#include "jx/CArcEditDlg.h"

#include "jx/CJXArcObj.h"
#include "jx/jxresources.h"
#include "jx/propertyspins.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/ddx.h"

// The object is read here and written in OnOK, so it must not be null and must outlive the dialog.
CArcEditDlg::CArcEditDlg(CJXArcObj* pObj, CWnd* pParent)
    : CDialog(kJxArcEditDialog, pParent), m_pObj(pObj), m_nLeft(pObj->m_rect.left), m_nTop(pObj->m_rect.top),
      m_nRight(pObj->m_rect.right), m_nBottom(pObj->m_rect.bottom), m_nStartX(pObj->m_ptStart.x),
      m_nStartY(pObj->m_ptStart.y), m_nEndX(pObj->m_ptEnd.x), m_nEndY(pObj->m_ptEnd.y),
      m_nPenWidth(pObj->m_logPen.lopnWidth.x)
{
}

BEGIN_MESSAGE_MAP(CArcEditDlg, CDialog)
END_MESSAGE_MAP()

void CArcEditDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_JX_ARC_LEFT, m_nLeft);
    DDX_Text(pDX, IDC_JX_ARC_TOP, m_nTop);
    DDX_Text(pDX, IDC_JX_ARC_RIGHT, m_nRight);
    DDX_Text(pDX, IDC_JX_ARC_BOTTOM, m_nBottom);
    DDX_Text(pDX, IDC_JX_ARC_START_X, m_nStartX);
    DDX_Text(pDX, IDC_JX_ARC_END_X, m_nEndX);
    DDX_Text(pDX, IDC_JX_ARC_START_Y, m_nStartY);
    DDX_Text(pDX, IDC_JX_ARC_END_Y, m_nEndY);
    DDX_Text(pDX, IDC_JX_ARC_WIDTH, m_nPenWidth);
}

BOOL CArcEditDlg::OnInitDialog()
{
    const UINT coordinates[] = {IDC_JX_ARC_LEFT_SPIN,    IDC_JX_ARC_TOP_SPIN,   IDC_JX_ARC_RIGHT_SPIN,
                                IDC_JX_ARC_BOTTOM_SPIN,  IDC_JX_ARC_START_X_SPIN, IDC_JX_ARC_END_X_SPIN,
                                IDC_JX_ARC_START_Y_SPIN, IDC_JX_ARC_END_Y_SPIN};
    // Spins 0 to 7 follow the order of the array above; spin 8 belongs to the pen width.
    for (int i = 0; i < 8; ++i)
        SetUpCoordinateSpin(m_spins[i], coordinates[i], this);
    SetUpWidthSpin(m_spins[8], IDC_JX_ARC_WIDTH_SPIN, this);
    // The base call fills the fields from the members, after the spins are set up.
    CDialog::OnInitDialog();
    m_penColour.SubclassDlgItem(IDC_JX_ARC_COLOR, this);
    m_penColour.SetColour(m_pObj->m_logPen.lopnColor);
    return TRUE;
}

void CArcEditDlg::OnOK()
{
    // A field that does not hold a number keeps the dialog open and the object untouched.
    if (!UpdateData(TRUE))
        return;
    CJXArcObj& obj = *m_pObj;
    obj.m_rect = CRect(m_nLeft, m_nTop, m_nRight, m_nBottom);
    obj.m_ptStart = CPoint(m_nStartX, m_nStartY);
    obj.m_ptEnd = CPoint(m_nEndX, m_nEndY);
    obj.m_logPen.lopnWidth.x = m_nPenWidth;
    // GDI takes a pen's width from x alone; y is kept equal.
    obj.m_logPen.lopnWidth.y = m_nPenWidth;
    obj.m_logPen.lopnColor = m_penColour.GetColour();
    EndDialog(IDOK);
}
