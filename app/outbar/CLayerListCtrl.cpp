/*
 * Keeps the rows of the layer list and the layers of the map document in step, in both directions.
 * Notifications from the control go through OnItemChanged to the search form, the document and the
 * edit view, while FollowCurrentLayer carries a changed current layer back to the chosen row. Both
 * find a row's layer through GetRowLayer. They share the enabled flag, which is lowered while the
 * code itself changes the selection so that the resulting notifications do nothing.
 */
#include "app/outbar/CLayerListCtrl.h"

#include "app/views/ActiveMapViewHost.h"
#include "app/search/CFormSearch.h"
#include "app/map/CTovrinDoc.h"

#include "engine/views/CEditLayerView.h"

#include "platform/ui/framework/CSplitterWnd.h"
#include "platform/ui/winapi/commctrl.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CLayerListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CLayerListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

namespace {

constexpr UINT kFocusedAndSelected = LVIS_FOCUSED | LVIS_SELECTED;
constexpr UINT kUnticked = 0x1000;
// List views keep the state image number in bits 12 to 15: image 1, the empty box, is 0x1000 and
// image 2, the ticked box, is 0x2000.
constexpr UINT kTicked = 0x2000;

} // namespace

int CLayerListCtrl::GetRowLayer(int row, CTovrinDoc* pDoc) const
{
    if (!pDoc || !GetSafeHwnd() || row < 0 || row >= GetItemCount())
        return -1;
    const CString table = GetItemText(row, 0);
    const CStringArray& names = pDoc->GetLinkedTableNames();
    const CByteArray& layers = pDoc->GetLinkedLayers();
    const int count = static_cast<int>(std::min(names.GetSize(), layers.GetSize()));
    // The row's own position is tried first so that repeated names stay apart: with names A, B, A,
    // row 2 gives layers[2], while a plain search would stop at layers[0].
    if (row < count && names[row].CompareNoCase(table) == 0)
        return layers[row];
    for (int i = 0; i < count; ++i)
        if (names[i].CompareNoCase(table) == 0)
            return layers[i];
    return -1;
}

void CLayerListCtrl::FollowCurrentLayer(CTovrinDoc* pDoc)
{
    if (!pDoc || !m_bEnabled || !GetSafeHwnd() || pDoc->GetCurrentLayer() == m_nShownLayer)
        return;
    // Stored before the row is looked for, so a layer without a row is not looked for again on
    // each call.
    m_nShownLayer = pDoc->GetCurrentLayer();
    int row = GetItemCount() - 1;
    // Ends at -1 when no row stands for the layer, which equals `chosen` when nothing is selected,
    // and then nothing needs changing.
    while (row >= 0 && GetRowLayer(row, pDoc) != m_nShownLayer)
        --row;
    const int chosen = GetNextItem(-1, LVNI_SELECTED);
    if (row == chosen)
        return;
    // The list shows the change; it is no choice of the user's.
    m_bEnabled = 0;
    if (row >= 0) {
        SetItemState(row, kFocusedAndSelected, kFocusedAndSelected);
        EnsureVisible(row, FALSE);
    } else {
        // Here `chosen` is a real row: row is -1 and differs from it.
        SetItemState(chosen, 0, kFocusedAndSelected);
    }
    m_bEnabled = 1;
}

void CLayerListCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CWnd* parent = GetParent();
    auto* splitter = dynamic_cast<CSplitterWnd*>(parent ? parent->GetParent() : nullptr);
    auto* form = splitter ? dynamic_cast<CFormSearch*>(splitter->GetPane(1, 0)) : nullptr;
    if (!form || !m_bEnabled)
        return;
    CView* view = ActiveMapView();
    CTovrinDoc* doc = ActiveMapDocument();
    if (!doc)
        return;

    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const int row = change->iItem;
    // -1 marks a row without a layer; such a row can still start a search but changes nothing in
    // the document.
    const short layer = static_cast<short>(GetRowLayer(row, doc));
    const bool hasLayer = layer >= 0;

    const UINT newState = change->uNewState;
    const UINT oldState = change->uOldState;
    // Accepts two changes: a row going from no state to focused and selected at once, or one going
    // from selected alone to no state. Other changes, such as focus alone, start no search.
    if ((newState == kFocusedAndSelected && oldState == 0) || (newState == 0 && oldState == LVIS_SELECTED)) {
        form->Search();
        if (hasLayer && GetCheck(row)) {
            doc->SetCurrentLayer(layer);
            if (auto* editView = dynamic_cast<CEditLayerView*>(view))
                editView->m_nRememberedLayer = layer;
        }
    }

    // Zero when the change concerns only selection or focus, so choosing a row leaves visibility
    // alone. A new state of 0x2000 shows the layer, 0x1000 hides it.
    const UINT image = newState & LVIS_STATEIMAGEMASK;
    if (hasLayer && (image == kUnticked || image == kTicked)) {
        doc->SetLayerVisible(layer, image == kTicked);
        if (auto* editView = dynamic_cast<CEditLayerView*>(view)) {
            // The buffer is redrawn before the window is invalidated, so that the repaint finds
            // the new picture; FALSE leaves the background unerased.
            editView->RedrawBackBuffer();
            editView->Invalidate(FALSE);
        }
    }
}
