/*
 * Finds the map-view host in the main window, null otherwise.
 */
#include "app/MapViewHost.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

MapViewHost* GetMapViewHost()
{
    return dynamic_cast<MapViewHost*>(AfxGetMainWnd());
}
