#pragma once

// The information dialog of a street (template 139 "Street information"):
// every field of the street layer's attribute row from the name on, as a
// list of field names and values. The caller positions the recordset on the
// row, keeps it open while the dialog runs and closes it afterwards.
//
// A recordset without a current row shows an empty list. Given the map, a
// "Length" field is shown in the map's display unit (fieldlist.h).

#include "app/search/fieldlist.h"

#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CListCtrl.h"

class CDaoRecordset;
class CTovrinDoc;

class CStreetInfoDlg : public CDialog {
    DECLARE_DYNAMIC(CStreetInfoDlg)
public:
    explicit CStreetInfoDlg(CDaoRecordset* pRecordset, CWnd* pParent = nullptr);

    // The street layer's unit and the display unit of the map, for the
    // street's length.
    void TakeUnitsOf(CTovrinDoc* pDocument);
    // Rows for fields 2 (the name) to the last.
    void FillFieldList();

    CDaoRecordset* m_pRecordset;
    LengthDisplay m_length;
    CFont m_font;
    CListCtrl m_fieldList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
