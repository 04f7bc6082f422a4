#pragma once

// The dialog functions of the platform on HWND handles: the items of a
// dialog (text, numbers, check states, messages), the dialog keyboard, the
// end of a modal dialog and dialog units; and the framework's making of a
// window from a dialog template, which dialogs, form views and dialog bars
// share. CWnd and CDialog wrap them; the system's code calls them as
// `::SetDlgItemText(...)`.
//
// Kept, with Win32's rules:
// - GetDlgItemInt reads optional spaces, a sign when bSigned, digits and
//   trailing spaces; anything else, an empty text or a value out of range
//   is "not translated" (0).
// - The tab order is the order of creation; GetNextDlgTabItem takes the
//   next visible, enabled control with WS_TABSTOP (wrapping round), and
//   GetNextDlgGroupItem the next visible, enabled control of the group
//   (from a control with WS_GROUP to the next one).
// - IsDialogMessage, for key messages of the dialog or its controls: Tab
//   and Shift+Tab move the focus (an edit gets its text selected); Enter
//   presses the focused push button, else the default button, else IDOK,
//   unless the focused control wants Enter (a multi-line edit with
//   ES_WANTRETURN); Escape is IDCANCEL; the arrow keys move among the
//   controls of a group when the focused control does not want them, and
//   check the automatic radio button they land on. TRUE when it took the
//   message (the control never sees it); other messages are left to their
//   window.
// Left out: mnemonics (Alt+letter), DS_CONTROL nesting, dialog-box
// procedures without framework objects.

#include "platform/ui/winapi/dialogtypes.h"

#include <vector>

class WindowObject;
struct DialogTemplate;

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and unchecks the other buttons whose ids lie in the range.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg);
// Ends a modal dialog with nResult once its handler returns; a modeless
// dialog is hidden.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
// The base units of the system's dialogs (width in the low word).
LONG GetDialogBaseUnits();

// How the framework makes a window from a dialog template.
struct DialogCreateParams {
    // The owner of a pop-up dialog; the parent of a child one.
    HWND parent = nullptr;
    // Form views and dialog bars: a child window with this id, whatever
    // the template's pop-up styles say.
    bool child = false;
    UINT childId = 0;
    DWORD addStyle = 0;
    DWORD removeStyle = 0;
    // A child's place in its parent (pixels); its template size when null.
    const RECT* childRect = nullptr;
    // WM_CREATE's lpCreateParams (a view's creation context) and
    // WM_INITDIALOG's lParam.
    LPVOID createParam = nullptr;
    LPARAM initParam = 0;
};

// Makes `wnd`'s window from the template: the dialog window with its font,
// every control of the template as a child window (with the framework class
// of its window class: CButton for "Button", CEdit for "Edit"...), the font
// given to every control, the default button, then WM_INITDIALOG; a focus
// for the first tab stop when WM_INITDIALOG returns TRUE; a pop-up dialog
// that did not place itself there is centred on its owner; WS_VISIBLE in
// the template shows it. FALSE (and no window) when a window cannot be made.
BOOL CreateDialogWindow(WindowObject* wnd, const DialogTemplate& dialogTemplate, const DialogCreateParams& params);

// ---- The state of a window of the dialog class ("#32770") ---------------------
// Each is a no-op, or FALSE, for a window that is not one.

BOOL IsDialogWindow(HWND hDlg);
// The control that gets the focus when the dialog is activated again.
void SetDialogFocusControl(HWND hDlg, HWND hCtl);
// EndDialog ends the dialog's modal run rather than hiding it.
void SetDialogModal(HWND hDlg);
// TRUE once EndDialog ended the dialog, with its result.
BOOL GetDialogEndResult(HWND hDlg, INT_PTR* result);
// Runs the dialog's modal loop until it ends or its window is destroyed.
void RunDialogModalLoop(HWND hDlg);
// Paints the dialog's owner and its child windows again, wholly, for what
// the dialog covered when it moves or goes.
void RepaintDialogOwner(HWND hDlg);
// Every control of the group `hCtl` belongs to, in order: from the nearest
// control at or before it with WS_GROUP to the next one.
std::vector<HWND> GetDialogGroupMembers(HWND hCtl);
