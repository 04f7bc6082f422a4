/*
 * Chooses the wrapper object for a window class name, ignoring case; a null or unlisted name gets
 * a plain CWnd, newly allocated like the others.
 */
#include "platform/ui/controlobjects.h"

#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/commctrl.h"

#include <strings.h>

CWnd* NewControlObject(LPCSTR className)
{
    auto is = [className](const char* name) { return className && strcasecmp(className, name) == 0; };
    if (is(WC_BUTTON))
        return new CButton;
    if (is(WC_EDIT))
        return new CEdit;
    if (is(WC_STATIC))
        return new CStatic;
    return new CWnd;
}
