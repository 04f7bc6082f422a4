#pragma once

// The framework's data exchange functions, called from DoDataExchange:
// DDX_ moves a member to its control (UpdateData(FALSE)) or back
// (UpdateData(TRUE)); DDV_ checks the value just read.
//
// Kept, with the framework's rules and messages:
// - Numbers are written as the framework writes them ("%d", "%u"; doubles
//   with 15 significant digits, floats with 6) and read as a whole: spaces
//   around a number are allowed, anything else, an empty text or a value
//   outside the member's range fails with "Please enter an integer." (a
//   positive integer for unsigned members, an integer between 0 and 255 for
//   bytes) or "Please enter a number.". Numbers use the point as decimal
//   separator whatever the desktop's language.
// - A failure shows its message (exclamation icon), puts the focus back on
//   the control (an edit's text selected) and ends the exchange, so
//   UpdateData returns FALSE and OnOK keeps the dialog open; only the first
//   failing value is reported.
// - DDV_MinMax... check only when reading ("Please enter an integer between
//   %1 and %2.", "Please enter a number between %1 and %2."); DDV_MaxChars
//   limits what can be typed into the edit when writing and checks the
//   length when reading ("Please enter no more than %1 characters.").
// - DDX_Radio: the group of radio buttons that starts with control nIDC,
//   the index of the checked one (-1 for none); DDX_Check: 0, 1 or 2;
//   DDX_Control: the member takes over the control (SubclassWindow) once;
//   DDX_CBIndex/DDX_LBIndex: the selection; DDX_CBString/DDX_LBString: the
//   text, selected by its beginning when written (the exact text for the
//   _Exact forms); DDX_Scroll: the position of a scroll-bar control.
// The programs's string table may replace the messages (AFX_IDP_PARSE_...).
// Left out: currency, date and OLE-variant exchanges, DDV_MinMax for
// 64-bit integers.

#include "platform/base/CString.h"
#include "platform/ui/framework/CDataExchange.h"

class CWnd;

// The framework's string resources of the exchange's messages.
inline constexpr UINT AFX_IDP_PARSE_INT = 0xF110;
inline constexpr UINT AFX_IDP_PARSE_REAL = 0xF111;
inline constexpr UINT AFX_IDP_PARSE_INT_RANGE = 0xF112;
inline constexpr UINT AFX_IDP_PARSE_REAL_RANGE = 0xF113;
inline constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF114;
inline constexpr UINT AFX_IDP_PARSE_RADIO_BUTTON = 0xF115;
inline constexpr UINT AFX_IDP_PARSE_BYTE = 0xF116;
inline constexpr UINT AFX_IDP_PARSE_UINT = 0xF117;

// 32-bit Windows' long and unsigned long are 32 bits: the long forms read
// and check values of that range.
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal);
