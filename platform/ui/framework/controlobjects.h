#pragma once

// The framework object that the window layer makes for a control of a
// dialog template: the framework class of its window class (CButton for
// "Button", CEdit for "Edit", CComboBox, CListBox, CStatic, CScrollBar,
// CListCtrl, CSpinButtonCtrl, CProgressCtrl), a plain CWnd for any other
// class. So GetDlgItem gives an object of the control's own class.
//
// Internal to platform/ui.

#include "platform/base/wintypes.h"

class CWnd;

CWnd* NewControlObject(LPCSTR className);
