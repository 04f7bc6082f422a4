/*
 * Turns a status code into text in two steps and shows it: the code is looked up in ErrorTable for
 * a string id, and the id is then loaded from the program's string table. GetErrorMessageText does
 * both steps and registers the texts first, so a caller need not register anything at start-up.
 * The two Show functions build on it and share ShowText, which picks the box. They differ in how
 * the text is completed: one appends a suffix, the other fills "%s" places before it appends.
 */
#include "engine/errors.h"

#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/ui/framework/CWnd.h"

#include <iterator>

namespace {

// One row of the code table. Several codes may share a string: -4 and -5 both lead to 32814, so a
// code cannot be found back from its text.
struct ErrorRow {
    int code;
    UINT stringId;
};

// Searched from the first row; rows 33 and 37 are the same, and a search
// stops at the first.
constexpr ErrorRow ErrorTable[40] = {
    {-2, 32812},   {-3, 32813},   {-4, 32814},   {-5, 32814},   {-6, 32815},   {-7, 32816},   {-8, 32817},
    {-20, 32818},  {-21, 32819},  {-13, 32811},  {-12, 32810},  {-23, 32809},  {-30, 32833},  {-50, 32834},
    {-60, 32835},  {-70, 32836},  {-80, 32837},  {-90, 32838},  {-14, 32839},  {-100, 32841}, {-101, 32840},
    {-120, 32848}, {-130, 32849}, {-131, 32850}, {-140, 32851}, {-150, 32864}, {-152, 32862}, {-154, 32857},
    {-156, 32859}, {-158, 32860}, {-160, 32865}, {-162, 32866}, {-166, 32867}, {-168, 32868}, {-142, 32869},
    {-144, 32870}, {-166, 32867}, {-174, 32861}, {-145, 32852}, {-22, 32853},
};

// The texts exactly as the program has always shown them, trailing blanks
// and spelling included: a suffix such as a file name follows directly.
constexpr StringResource ErrorStrings[] = {
    {32812, "Out of memory. Cannot execute this operation!"},
    {32813, "Out of memory. Cannot execute this operation!"},
    {32814, "Cannot create a new file"},
    {32815, "Error in writing file "},
    {32816, "Error in opening file "},
    {32817, "The current operation is aborted by user"},
    {32818, "Map is not in real coordinate system. Cannot convert."},
    {32819, "Map is not in sphere coordinate system. Cannot convert."},
    {32811, "Cannot load expression file"},
    {32810, "Layer is not in working directory "},
    {32809, "System coordinate or unit of this layer is different from map's"},
    {32833, "Number of vertices is not enough to create a polygon"},
    {32834, "The record has not been selected or any record else has already linked to this object ."},
    {32835, "Expression is invalid"},
    {32836, "Table has been already linked or opened. Cannot link to the selected layer!"},
    {32837, "Field(s) or Layer isn't selected. This function cannot execute!"},
    {32838, "Error in loading a layer in information map ! Using LayerList Dialog to locate invalid layers."},
    {32839, " is unable to save.\nYou should check \"Writable\" status."},
    {32841, "The associated table cannot append blank record. Autolink isn't complete."},
    {32840, "General error in linking table automatically."},
    {32848, "Insufficient space in the Undo buffer. Program cannot undo this action completely !"},
    {32849, "Error in exporting to MapInfo format."},
    {32850, "Error in exporting database to MapInfo format."},
    {32851, "Control points are in a straight line."},
    {32864, "Cannot close table or query."},
    {32862, "Cannot open table or query."},
    {32857, "There are some error.You must check relationships containing the table/query again!"},
    {32859, "Couldn't delete the table--Exception: "},
    {32860, "Error in exporting the table."},
    {32865, "Cannot open %s query."},
    {32866, "The query cannot be complete."},
    {32867, "Cannot create link field for %s table with graphic layer."},
    {32868, "There are some error when create a new table from %s table."},
    {32869, "Error occurs while merging tables because of different table structures."},
    {32870, "Cannot not merge layer to itself !"},
    {32861, "The table already exists."},
    {32852, "Cannot overlay the access layer to itself."},
    {32853, "Cannot convert from %s projection to %s."},
    {IDS_ERROR_CAPTION, "Error"},
};

} // namespace

// A linear search that returns at the first match, so a later row with the same code has no
// effect. Every id in the table is positive, which leaves -1 free to mean that no row matched.
int GetErrorStringId(int code)
{
    for (const ErrorRow& row : ErrorTable)
        if (row.code == code)
            return static_cast<int>(row.stringId);
    return -1;
}

void RegisterErrorStrings()
{
    // Each id is looked up before it is added, so a text that the program registered earlier under
    // the same id wins over the one here. This also lets the function run before every message.
    for (const StringResource& s : ErrorStrings)
        if (!FindStringResource(s.id))
            RegisterStringResources({s});
}

BOOL GetErrorMessageText(int code, const char* suffix, CString& text)
{
    // Emptied before the lookup, so that a caller's old text does not survive a return of FALSE.
    text.Empty();
    const int id = GetErrorStringId(code);
    if (id < 0)
        return FALSE;
    // Must come before LoadString, which finds the texts of this table only once they are
    // registered.
    RegisterErrorStrings();
    text.LoadString(static_cast<UINT>(id));
    // Nothing is put between the two parts: code -6 with the suffix "a.txt" gives "Error in
    // writing file a.txt", the blank coming from the table's text.
    if (suffix)
        text += suffix;
    return TRUE;
}

namespace {

int ShowText(const CString& text, CWnd* owner, UINT type)
{
    // The caption's string is among those that GetErrorMessageText registers, and both callers run
    // that function first. Called on its own, this would depend on someone else having registered
    // the caption.
    if (owner) {
        CString caption;
        caption.LoadString(IDS_ERROR_CAPTION);
        return owner->MessageBox(text, caption, type);
    }
    return AfxMessageBox(text, type);
}

// The text with the argument in its first "%s" place and nothing in any
// further one. The text is not given to a printf-style formatter: a row with
// two places would have it read an argument that was never passed.
CString FillPlaces(const CString& text, const char* argument)
{
    CString out;
    bool filled = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Only the exact pair "%s" is a place; a lone percent sign is copied like other
        // characters. With the argument "A", "from %s projection to %s." becomes "from A
        // projection to .".
        if (text[i] == '%' && i + 1 < text.GetLength() && text[i + 1] == 's') {
            if (!filled && argument)
                out += argument;
            // Set even for a null argument, whose places all come out empty. The extra step of i
            // then skips the "s" of the pair.
            filled = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

int ShowErrorMessage(int code, const char* suffix, CWnd* owner, UINT type)
{
    CString text;
    // A return of 1 here means that no box was shown; the caller cannot tell it from a box that
    // itself returned 1.
    if (!GetErrorMessageText(code, suffix, text))
        return 1;
    return ShowText(text, owner, type);
}

int ShowErrorMessageFormat(int code, const char* argument, const char* suffix, CWnd* owner)
{
    CString text;
    // The suffix is held back here and appended after the places are filled, so a "%s" inside a
    // suffix such as a file name is shown as it is.
    if (!GetErrorMessageText(code, nullptr, text))
        return 1;
    text = FillPlaces(text, argument);
    if (suffix)
        text += suffix;
    return ShowText(text, owner, MB_ICONHAND);
}
