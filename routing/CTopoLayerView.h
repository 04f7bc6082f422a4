#pragma once

// The view level between the edit view and the route view. It adds no data
// and no operation of its own: it is the link of the view chain that stands
// for a view over a topology layer, and draws as the edit view does.

#include "engine/views/CEditLayerView.h"

class CTopoLayerView : public CEditLayerView {
    DECLARE_DYNCREATE(CTopoLayerView)
public:
    ~CTopoLayerView() override;

protected:
    CTopoLayerView();
};
