#pragma once

// The print-list editor (dialog 135, "Print Object List"): the standard
// kinds of objects on the left, the engine's print list on the right, one
// row per object that has a description; ">>" adds an object of the chosen
// kind, "<<" removes the chosen one, "&Edit" opens its property dialog.

#include "platform/base/CString.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CListBox.h"

class CJXObj;
class CPrintEngine;

class CPrintListEditDlg : public CDialog {
public:
    explicit CPrintListEditDlg(CPrintEngine* pEngine, CWnd* pParent = nullptr);

    // The row text of an object, from its box or its text; FALSE for the
    // kinds that get no row (maps, tables and base objects).
    static BOOL DescribeObject(const CJXObj* pObj, CString& text);
    // The index in the print list of the row-th object that has a row; -1
    // when there is none.
    int RowToObjectIndex(int row) const;

    CPrintEngine* m_pEngine;
    CListBox m_listStandard;
    CListBox m_listObjects;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnAdd();
    void OnRemove();
    void OnEdit();

    DECLARE_MESSAGE_MAP()
};
