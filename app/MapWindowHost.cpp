/*
 * Finds the map-window host in a view's parent frame, else null.
 */
#include "app/MapWindowHost.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWnd.h"

MapWindowHost* GetMapWindowHost(const CWnd* view)
{
    return view ? dynamic_cast<MapWindowHost*>(view->GetParentFrame()) : nullptr;
}
