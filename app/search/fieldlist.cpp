/*
 * Turns the current row of a recordset into display text, either one field at a time or as rows of
 * a two-column list. Each read first asks for the field's description, whose size limits how much
 * of a text is fetched, and then for the value. Database exceptions end here: they become a zero
 * count, the text "NULL" or an early end of the list, so callers need no handler for them.
 */
#include "app/search/fieldlist.h"

#include "app/search/searchtext.h"

#include "engine/geometry/units.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/winapi/windowapi.h"

#include <string>

namespace {

constexpr int kFieldColumnWidth = 70;

// Widens the plain numeric tags to double. For any other tag, such as a null, it returns false and
// leaves the number alone, and FieldText falls back to the general conversion.
bool NumberOf(const COleVariant& value, double* number)
{
    switch (value.vt) {
    case VT_UI1: *number = value.bVal; return true;
    case VT_I2: *number = value.iVal; return true;
    case VT_I4: *number = value.lVal; return true;
    case VT_R4: *number = value.fltVal; return true;
    case VT_R8: *number = value.dblVal; return true;
    default: return false;
    }
}

// The field's text: a street's length in the display unit, any other value
// by VariantToString.
CString FieldText(const CString& name, const COleVariant& value, const LengthDisplay& length)
{
    double number = 0.0;
    if (length.displayUnitIndex < 0 || length.displayUnitIndex > 13 || name.CompareNoCase("Length") != 0 ||
        !NumberOf(value, &number))
        return VariantToString(value);
    // Index 3, for example, gives unit code 5, and the number is converted in place from the
    // layer's unit to that one.
    const BYTE unit = UnitCodeFromIndex(length.displayUnitIndex);
    ConvertLength(&number, length.layerUnit, unit);
    CString text;
    text.Format("%0.3lf %s", number, GetUnitName(unit));
    return text;
}

// How much of a field's value is shown: a text at most as long as its field
// (a longer one was written by another program), anything else whole.
LONG ShownLength(const CDaoFieldInfo& info)
{
    // Zero stands for no limit.
    return info.m_nType == dbText ? info.m_lSize : 0;
}

} // namespace

void SetUpFieldList(CListCtrl& list, CFont* font)
{
    list.SetBkColor(::GetSysColor(COLOR_WINDOW));
    list.SetFont(font);
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "Field", LVCFMT_LEFT, kFieldColumnWidth);
    // With a client width of 400 and a 17 pixel arrow, the value column gets 400 - 17 - 70 = 313
    // pixels.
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
    // A closed or unreadable recordset has a count of 0, so the range check turns down every
    // index.
    if (!recordset || field < 0 || field >= GetRecordFieldCount(recordset))
        return CString("NULL");
    try {
        CDaoFieldInfo info;
        recordset->GetFieldInfo(field, info);
        COleVariant value;
        recordset->GetFieldValueUpTo(field, ShownLength(info), value);
        return VariantToString(value);
    } catch (CDaoException&) {
        return CString("NULL");
    }
}

void AddFieldRows(CListCtrl& list, CDaoRecordset* recordset, int first, int last, const LengthDisplay& length)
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
            COleVariant read;
            const BOOL cut = recordset->GetFieldValueUpTo(i, ShownLength(info), read);
            value = FieldText(name, read, length);
            if (cut)
                value += CString(" ... (cut to ") + std::to_string(ShownLength(info)).c_str() + " characters)";
        } catch (CDaoException&) {
            // Rows added before the failure stay in the list.
            return;
        }
        // This compares the finished text, so a text field that holds the word NULL is also shown
        // empty.
        if (value == "NULL")
            value.Empty();
        const int row = list.InsertItem(list.GetItemCount(), name);
        list.SetItemText(row, 1, value);
    }
}
