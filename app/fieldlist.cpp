/*
 * Shows a recordset's fields as name and value rows in a two-column list. SetUpFieldList has to
 * run before AddFieldRows, which writes into the second column. Database exceptions end here as a
 * count of 0, the text NULL or a shorter list.
 */
#include "app/fieldlist.h"

#include "app/searchtext.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/winapi/windowapi.h"

namespace {

constexpr int kFieldColumnWidth = 70;

} // namespace

void SetUpFieldList(CListCtrl& list, CFont* font)
{
    list.SetBkColor(::GetSysColor(COLOR_WINDOW));
    list.SetFont(font);
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "Field", LVCFMT_LEFT, kFieldColumnWidth);
    // The value column takes what is left: a client width of 300 and a scroll bar metric of 16
    // give 300 - 16 - 70 = 214.
    list.InsertColumn(1, "Value", LVCFMT_LEFT, client.Width() - ::GetSystemMetrics(SM_CXHSCROLL) - kFieldColumnWidth);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

int GetRecordFieldCount(CDaoRecordset* recordset)
{
    if (!recordset || !recordset->IsOpen())
        return 0;
    try {
        return recordset->GetFieldCount();
    } catch (CDaoException&) {
        return 0;
    }
}

CString GetRecordFieldText(CDaoRecordset* recordset, int field)
{
    // The count is 0 for a closed recordset, so the range test covers that case too.
    if (!recordset || field < 0 || field >= GetRecordFieldCount(recordset))
        return CString("NULL");
    try {
        return VariantToString(recordset->GetFieldValue(field));
    } catch (CDaoException&) {
        return CString("NULL");
    }
}

void AddFieldRows(CListCtrl& list, CDaoRecordset* recordset, int first, int last)
{
    if (!recordset || !recordset->IsOpen())
        return;
    for (int i = first; i <= last; ++i) {
        CString name;
        CString value;
        try {
            CDaoFieldInfo info;
            recordset->GetFieldInfo(i, info);
            name = info.m_strName;
            value = VariantToString(recordset->GetFieldValue(i));
        } catch (CDaoException&) {
            // The first field that fails ends the filling; rows added before it stay.
            return;
        }
        // Shown as a blank cell; a text that is itself the word NULL is blanked too.
        if (value == "NULL")
            value.Empty();
        const int row = list.InsertItem(list.GetItemCount(), name);
        list.SetItemText(row, 1, value);
    }
}
