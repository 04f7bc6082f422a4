/*
 * Shows the current row of a street recordset as a field list. Opening the dialog binds the list
 * control, sets up its columns and font, then fills it through the shared field-list functions.
 * TakeUnitsOf has to run before the dialog opens, because the filling reads the units it stores;
 * without it a length appears as stored.
 */
#include "app/search/CStreetInfoDlg.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/dialogresources.h"
#include "app/shell/resource.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/ui/framework/ddx.h"

IMPLEMENT_DYNAMIC(CStreetInfoDlg, CDialog)

BEGIN_MESSAGE_MAP(CStreetInfoDlg, CDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CStreetInfoDlg::CStreetInfoDlg(CDaoRecordset* pRecordset, CWnd* pParent)
    : CDialog((RegisterDialogResources(), IDD_STREET_INFO), pParent), m_pRecordset(pRecordset)
{
}

void CStreetInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIELD_LIST, m_fieldList);
}

BOOL CStreetInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreatePointFont(100, "VNI-times");
    SetUpFieldList(m_fieldList, &m_font);
    FillFieldList();
    return TRUE;
}

void CStreetInfoDlg::TakeUnitsOf(CTovrinDoc* pDocument)
{
    CEditLayerDoc* streets = pDocument ? pDocument->GetVectorLayer(pDocument->GetStreetLayer()) : nullptr;
    if (!streets)
        return;
    m_length.layerUnit = streets->GetUnitCode();
    m_length.displayUnitIndex = pDocument->m_nUnitType;
}

void CStreetInfoDlg::FillFieldList()
{
    // The last index is the count less one; an unreadable recordset counts 0 fields, so the range
    // 2 to -1 adds no row.
    AddFieldRows(m_fieldList, m_pRecordset, 2, GetRecordFieldCount(m_pRecordset) - 1, m_length);
}

void CStreetInfoDlg::OnDestroy()
{
    CDialog::OnDestroy();
    m_font.DeleteObject();
}
