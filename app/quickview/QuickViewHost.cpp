/*
 * Finds the host by cross-casting the main window; none gives nullptr.
 */
#include "app/quickview/QuickViewHost.h"

#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/framework/CWnd.h"

QuickViewHost* GetQuickViewHost()
{
    return dynamic_cast<QuickViewHost*>(AfxGetMainWnd());
}
