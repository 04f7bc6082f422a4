#pragma once

// The two-column field list of the information dialogs: "Field" and
// "Value", one row per field of an attribute row, in the dialog's font.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

class CDaoRecordset;
class CFont;
class CListCtrl;

// Report columns "Field" (70 pixels) and "Value" (the rest of the client
// width less a scroll-bar arrow), full-row selection, grid lines, the window
// colour behind and the font given.
void SetUpFieldList(CListCtrl& list, CFont* font);

// The number of fields of the recordset's row; 0 when it cannot be read.
int GetRecordFieldCount(CDaoRecordset* recordset);

// The display text of a field of the current row (VariantToString), a text
// cut to its field's length; "NULL" also when the row or the field cannot be
// read (no current row, no such field, a database error). The fields of a
// row are read one at a time, and of a text longer than its field allows
// (another program may have written one) no more than that length.
CString GetRecordFieldText(CDaoRecordset* recordset, int field);

// How a street's "Length" field (a number in the unit of the street layer's
// coordinates) is shown: in the display unit (an index 0-13, unit code =
// index + 2) with three decimals and the unit's name, as the status bar
// shows a route's distance. An index outside 0-13 shows it as any field.
struct LengthDisplay {
    BYTE layerUnit = 0;
    int displayUnitIndex = -1;
};

// A row for each field from `first` to `last`: its name and its text, an
// empty value in place of "NULL"; a text longer than its field allows is
// cut to that length and says " ... (cut to N characters)". Stops at the
// first field that cannot be read.
void AddFieldRows(CListCtrl& list, CDaoRecordset* recordset, int first, int last, const LengthDisplay& length = {});
