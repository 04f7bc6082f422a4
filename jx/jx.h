#pragma once

// The print engine library Jx (libjx.so): a list of drawing objects, some
// drawn by the caller through callbacks, laid out over printer pages,
// previewed and printed. All exports have C linkage.
//
// Coordinates of the print list are logical units of 0.1 mm, y downward;
// margins are in thousandths of an inch. Results: 0 success, 1 no printer
// (JX_DoPrint and JX_DoPrintPreview give their own), 2 no engine, 100 a
// fixed page with a zero extent, 200 an object added while the print list
// is not open.
//
// Jx hands callbacks the platform's CDC, valid only during the call; the
// caller draws on it with the same class, so Jx and its callers share the
// platform library. The caller's user data must stay valid until printing
// or preview has returned.

#include "platform/base/wintypes.h"
#include "platform/gdi/winapi/wingdi.h"

class CDC;
class CPrintInfo;

// Draws the caller's object for the page that shows the list's area
// (left, top, right, bottom); the last argument is always 0. Results are
// ignored.
using JX_DRAWPROC = int (*)(CDC* pDC, int left, int top, int right, int bottom, int reserved);
using JX_CLASSDRAWPROC = int (*)(void* pUserData, CDC* pDC, int left, int top, int right, int bottom, int reserved);
// Runs once the list is laid out, with the printer DC (its attribute
// context) and the layout's print info.
using JX_PREPAREPROC = int (*)(void* pUserData, CDC* pPrinterDC, CPrintInfo* pInfo);

// The kinds of print-list objects.
inline constexpr int JX_OBJ_BASE = 2000;
inline constexpr int JX_OBJ_LINE = 2001;
inline constexpr int JX_OBJ_RECT = 2002;
inline constexpr int JX_OBJ_ELLIPSE = 2003;
inline constexpr int JX_OBJ_ARC = 2004;
inline constexpr int JX_OBJ_TEXT = 2005;
inline constexpr int JX_OBJ_USEROBJ = 2006;
inline constexpr int JX_OBJ_USERCLASS = 2007;
inline constexpr int JX_OBJ_GISCLASS = 2008;
inline constexpr int JX_OBJ_TABLE = 2009;

// Text flags (UINT), each tested as a whole value, so 0x800 is always part
// of them: 0x801 lines left-aligned (the default), 0x802 centred, 0x804
// right-aligned; 0x810 without 0x808: y is the bottom of the text block;
// 0x820 the block is centred on x.

extern "C" {

// -- engine
int JX_ResetEngine();
int JX_CloseEngine();
int JX_PageSetupDlg();
int JX_PrintListEditDlg();
int JX_SetWindowPos(int left, int top, int right, int bottom);
BOOL JX_ShowPageNumber(BOOL bShow);
BOOL JX_ShowBorder(BOOL bShow);
BOOL JX_SetClippingMode(BOOL bClip);
SIZE JX_GetTextSize(LPCSTR lpszText, const LOGFONT* pFont);
int JX_SetResizeablePage();
int JX_SetFixedPage(const SIZE* pSize);
CDC* JX_GetDC();

// -- page and printer settings
int JX_GetPagesNumber(int* pAcross, int* pDown);
int JX_GetPageSizePixel(SIZE* pSize);
int JX_GetPageSize(SIZE* pSize);
int JX_GetFactor(double* pFactorX, double* pFactorY);
int JX_SetMargin(const RECT* pMargin);
int JX_GetMargin(RECT* pMargin);
int JX_GetMarginOnMode(RECT* pMargin);
// The handles are adopted, not copied: the caller keeps them alive while
// the engine uses them.
int JX_SetPrinterMode(HGLOBAL* phDevMode, HGLOBAL* phDevNames);
// The engine's handles; they stay the engine's.
int JX_GetPrinterMode(HGLOBAL* phDevMode, HGLOBAL* phDevNames);

// -- print list, printing and preview
int JX_BegingPrintList(BOOL bClear);
int JX_EndPrintList();
int JX_DoPrint();
int JX_DoPrintPreview(int nMode);

// -- objects
int JX_AddLine(const RECT* pEnds, const LOGPEN* pPen);
int JX_AddRect(const RECT* pRect, const LOGPEN* pPen, const LOGBRUSH* pBrush);
int JX_AddEllipse(const RECT* pRect, const LOGPEN* pPen, const LOGBRUSH* pBrush);
int JX_AddArc(const RECT* pRect, const LOGPEN* pPen, const POINT* pStart, const POINT* pEnd);
SIZE JX_AddText(LPCSTR lpszText, int x, int y, const LOGFONT* pFont, UINT nFlags);
SIZE JX_AddTextColor(LPCSTR lpszText, int x, int y, const LOGFONT* pFont, const COLORREF* pColor, UINT nFlags);
SIZE JX_AddTextRect(LPCSTR lpszText, RECT rect, const LOGFONT* pFont, UINT nFlags);
SIZE JX_AddTextColorRect(LPCSTR lpszText, RECT rect, const LOGFONT* pFont, const COLORREF* pColor, UINT nFlags);
int JX_AddGisClass(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw, void* pUserData);
int JX_AddTable(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                JX_PREPAREPROC pfnPrepare, void* pUserData);
int JX_AddUserObj(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_DRAWPROC pfnDraw);
int JX_AddUserClass(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                    void* pUserData);
int JX_AddUserClassDf(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                      JX_PREPAREPROC pfnPrepare, void* pUserData);

}  // extern "C"
