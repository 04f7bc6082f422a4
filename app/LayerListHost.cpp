/*
 * Finds the layer-list host among a view's parent frame, null without one.
 */
#include "app/LayerListHost.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

LayerListHost* GetLayerListHost(CView* pView)
{
    return pView ? dynamic_cast<LayerListHost*>(pView->GetParentFrame()) : nullptr;
}
