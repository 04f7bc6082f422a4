/*
 * Makes the view creatable through its runtime class, since its constructor is protected.
 */
#include "routing/CTopoLayerView.h"

IMPLEMENT_DYNCREATE(CTopoLayerView, CEditLayerView)

CTopoLayerView::CTopoLayerView() = default;

CTopoLayerView::~CTopoLayerView() = default;
