/*
 * Both lookups begin at the application's main window and narrow it by dynamic_cast, so a missing
 * or different window, view or document yields nullptr.
 */
#include "app/views/ActiveMapViewHost.h"

#include "app/map/CTovrinDoc.h"

#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/framework/CWnd.h"

CView* ActiveMapView()
{
    auto* host = dynamic_cast<ActiveMapViewHost*>(AfxGetMainWnd());
    return host ? host->GetActiveMapView() : nullptr;
}

CTovrinDoc* ActiveMapDocument()
{
    CView* view = ActiveMapView();
    return view ? dynamic_cast<CTovrinDoc*>(view->GetDocument()) : nullptr;
}
