/*
 * Cross-casts the view's parent frame at run time; a null view or frame gives nullptr.
 */
#include "app/views/MapWindowHost.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CWnd.h"

MapWindowHost* GetMapWindowHost(const CWnd* view)
{
    return view ? dynamic_cast<MapWindowHost*>(view->GetParentFrame()) : nullptr;
}
