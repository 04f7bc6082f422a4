// The edit view's delete command: the selected points and texts and their
// attribute rows.

#include "engine/views/CEditLayerView.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CPointDataDlg.h"
#include "engine/documents/MapLayerSource.h"

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CWaitCursor.h"

#include <algorithm>
#include <vector>

namespace {

// Why the selected points and texts of a layer may not be deleted, or
// nullptr when they may: a layer keeps at least one live point and one live
// text. The kind of the first of them is asked first; a selection made
// elsewhere in the program may also hold every point or every text.
const char* DeleteRefusal(CEditLayerDoc* layer, bool firstIsPoint)
{
    constexpr const char* lastPoint = "You can not delete the last point.";
    constexpr const char* lastText = "You can not delete the last text.";
    if (firstIsPoint ? layer->GetPointCount() < 2 : layer->GetTextCount() < 2)
        return firstIsPoint ? lastPoint : lastText;
    const int points = layer->GetSelectedPointCount();
    if (points > 0 && layer->GetPointCount() <= points)
        return lastPoint;
    const int texts = layer->GetSelectedTextCount();
    if (texts > 0 && layer->GetTextCount() <= texts)
        return lastText;
    return nullptr;
}

} // namespace

std::vector<DWORD> CEditLayerView::SelectedPointAndTextIds()
{
    std::vector<DWORD> ids;
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer)
        return ids;
    for (int i = 0, n = layer->GetSelectedCount(); i < n; ++i) {
        const DWORD id = layer->GetSelectedId(i);
        const int table = GetIdTable(id);
        if (id != 0xffffffff && (table == TABLE_POINTS || table == TABLE_TEXTS))
            ids.push_back(id);
    }
    return ids;
}

void CEditLayerView::OnDeletePointOrText()
{
    RestoreActiveLayer();
    CWaitCursor wait;
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    const std::vector<DWORD> doomed = SelectedPointAndTextIds();
    // A delete that would be refused is refused before the user is asked to
    // confirm it.
    if (layer && !doomed.empty()) {
        if (const char* refusal = DeleteRefusal(layer, GetIdTable(doomed.front()) == TABLE_POINTS)) {
            AfxMessageBox(refusal, MB_OK);
            return;
        }
    }
    if (layer && !doomed.empty()
        && AfxMessageBox("Are you sure you want to delete this point or text ?", MB_OKCANCEL) == IDOK) {
        // Lines and regions selected elsewhere (a street the search form
        // located) leave the selection first, so the delete reaches only the
        // points and texts.
        for (int i = layer->GetSelectedCount() - 1; i >= 0; --i) {
            const DWORD id = layer->GetSelectedId(i);
            if (std::find(doomed.begin(), doomed.end(), id) == doomed.end())
                layer->DeselectObject(id);
        }
        if (GetDocument()->DeleteObject(ID_ALL_SELECTED, 0) > 0) {
            ClearSelectionList();
            DeleteAttributeRows(doomed);
            RedrawBackBuffer();
        }
    }
    Invalidate(TRUE);
}

void CEditLayerView::DeleteAttributeRows(const std::vector<DWORD>& ids)
{
    MapLayerSource* map = GetMapLayerSource();
    if (!map)
        return;
    bool deleted = false;
    bool failed = false;
    for (DWORD id : ids) {
        if (GetIdTable(id) != TABLE_POINTS)
            continue;
        if (map->DeleteAttributeRecord(id))
            deleted = true;
        else
            failed = true;
    }
    if (failed)
        AfxMessageBox(map->AttributeRowsRefusal().IsEmpty() ? CString("Data could not be deleted.")
                                                            : map->AttributeRowsRefusal(),
                      MB_OK);
    if (deleted)
        map->RefreshAttributeSearch();
}

void CEditLayerView::OnUpdateDeletePointOrText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!SelectedPointAndTextIds().empty());
}
