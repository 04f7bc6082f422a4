/*
 * Cross-casts the main window at run time; no window gives nullptr.
 */
#include "app/views/MapViewHost.h"

#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/framework/CWnd.h"

MapViewHost* GetMapViewHost()
{
    return dynamic_cast<MapViewHost*>(AfxGetMainWnd());
}
