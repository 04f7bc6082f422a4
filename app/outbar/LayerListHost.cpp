/*
 * Finds the host by a runtime cast of the view's parent frame.
 */
#include "app/outbar/LayerListHost.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CView.h"

LayerListHost* GetLayerListHost(CView* pView)
{
    return pView ? dynamic_cast<LayerListHost*>(pView->GetParentFrame()) : nullptr;
}
