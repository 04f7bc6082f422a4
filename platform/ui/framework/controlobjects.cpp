/*
 * Picks a framework class by comparing a window class name with a fixed list, and returns a newly
 * allocated object on each call.
 */
#include "platform/ui/framework/controlobjects.h"

#include "platform/ui/framework/CButton.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CListBox.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/framework/CProgressCtrl.h"
#include "platform/ui/framework/CScrollBar.h"
#include "platform/ui/framework/CSpinButtonCtrl.h"
#include "platform/ui/framework/CStatic.h"
#include "platform/ui/winapi/commctrl.h"

#include <strings.h>

CWnd* NewControlObject(LPCSTR className)
{
    // Window class names ignore case, so "BUTTON" also gives a CButton. A null name matches
    // nothing and ends at the plain CWnd.
    auto is = [className](const char* name) { return className && strcasecmp(className, name) == 0; };
    if (is(WC_BUTTON))
        return new CButton;
    if (is(WC_EDIT))
        return new CEdit;
    if (is(WC_STATIC))
        return new CStatic;
    if (is(WC_COMBOBOX))
        return new CComboBox;
    if (is(WC_LISTBOX))
        return new CListBox;
    if (is(WC_SCROLLBAR))
        return new CScrollBar;
    if (is(WC_LISTVIEW))
        return new CListCtrl;
    if (is(UPDOWN_CLASS))
        return new CSpinButtonCtrl;
    if (is(PROGRESS_CLASS))
        return new CProgressCtrl;
    // An unlisted class still gets an object, so the result isn't null.
    return new CWnd;
}
