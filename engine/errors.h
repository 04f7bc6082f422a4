#pragma once

// The program's table of error messages: 40 rows mapping a negative status
// code to a string of the program's resources, and the functions that show
// the message of a code in a message box. A code that is not in the table
// shows nothing.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

class CWnd;

// String id of the message box caption "Error".
inline constexpr UINT IDS_ERROR_CAPTION = 32856;

// The string id of the first row whose code is `code`; -1 when none is.
int GetErrorStringId(int code);
// The message of a code with the suffix appended directly, as the box shows
// it; FALSE, and the text empty, for a code not in the table.
BOOL GetErrorMessageText(int code, const char* suffix, CString& text);
// Shows the message of a code, with the suffix appended directly, in a box of
// the given type: the owner's box captioned "Error" when an owner is given,
// else the application's box with the program's title. Returns the box's
// result, or 1 without showing anything for a code not in the table.
int ShowErrorMessage(int code, const char* suffix, CWnd* owner, UINT type);
// As ShowErrorMessage (with the stop icon), the argument standing in the
// first "%s" place of the table's text; a further "%s" place stays empty.
int ShowErrorMessageFormat(int code, const char* argument, const char* suffix, CWnd* owner);
// Puts the texts of the table and the caption into the program's string
// table, leaving any id that the program has already registered.
void RegisterErrorStrings();
