/*
 * Finds the quick-view host in the main window, null otherwise.
 */
#include "app/QuickViewHost.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

QuickViewHost* GetQuickViewHost()
{
    return dynamic_cast<QuickViewHost*>(AfxGetMainWnd());
}
