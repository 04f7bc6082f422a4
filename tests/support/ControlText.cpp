/*
 * Compares the width the hosted widget asks for with the width it has; an unknown or unhosted
 * control gives 0, as if it fitted.
 */
#include "tests/support/ControlText.h"

#include "platform/ui/qt/windowhandle.h"

#include <QWidget>

int TextOverflow(HWND control)
{
    HWND__* w = LookupWindow(control);
    if (!w || !w->m_hosted)
        return 0;
    return w->m_hosted->sizeHint().width() - w->m_hosted->width();
}
