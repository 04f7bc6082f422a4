#pragma once

// The search form in the lower pane of a map window's search bar: the user
// types a string, the form lists the objects of the attribute table chosen
// in the bar's "Layer list" whose search key holds it (name and district, in
// name order), and from the list locates an object on the map, opens its
// information dialog or adds it to the favourites.
//
// Keys: what is typed is folded as the tables keep their keys
// (NormalizeSearchText) and matched with the database's LIKE as
// "*" key "*"; the wildcards of that pattern syntax keep their meaning. The
// key reaches the database only as a value given beside the statement, never
// as part of its text, so a quote or a bracket typed cannot change what is
// asked.
//
// A table row of the "Layer list" stands for the layer of the map document
// that names its table (CLayerListCtrl::GetRowLayer). The map document and
// view acted on are those of the active map view (ActiveMapViewHost.h).

#include "platform/base/CDWordArray.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/gdi/CFont.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CListCtrl.h"

class CFavoriteRecord;
class CGfxOutBarCtrl;
class CTovrinDoc;

class CFormSearch : public CFormView {
    DECLARE_DYNCREATE(CFormSearch)
public:
    CFormSearch();
    ~CFormSearch() override;

    // Lists the rows of the selected table whose key holds the current key;
    // the list stays empty without the outlook bar, its database or a
    // selected table, and when the database fails.
    void Search();
    // Shows an object of a layer of the active map: a point is centred on
    // and becomes the route view's one marker, any other object is selected
    // and zoomed to. An id the layer no longer has changes nothing.
    void LocateObject(int nLayerIndex, DWORD dwGraphicId);
    // The information dialog of the record's object (its layer index and
    // graphic id); nothing without a map, a database or the object's row.
    void ShowObjectInfo(CFavoriteRecord* pRecord);

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // ---- fields, in the form's order ------------------------------------------------
    CButton m_btnSearch;
    CListCtrl m_lstResults;
    CEdit m_edtKeyword;
    CString m_strKeyword;
    CFont m_font;
    // Set by the search bar once both exist.
    CGfxOutBarCtrl* m_pOutBar = nullptr;
    // One per result row, in row order.
    CDWordArray m_graphicIds;
    CString m_strLastKey = "Marbek";
    CString m_strCurrentKey;
    // The form's size and the controls' places at the first update; empty
    // until then.
    CSize m_sizeInitial{0, 0};
    CRect m_rcEdit{0, 0, 0, 0};
    CRect m_rcList{0, 0, 0, 0};
    CRect m_rcButton{0, 0, 0, 0};

protected:
    void OnChangeKeyword();
    void OnDblclkResults(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSearchButton();
    void OnRclickResults(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAddFavorites();
    void OnView();
    void OnShowInformation();
    void OnSize(UINT nType, int cx, int cy);
    // Moves the edit, the list and the button for a client area of cx x cy:
    // anchored at the top left, the edit and the list grow to the right and
    // the list down, the button follows the bottom; never smaller than at first.
    void FitControlsTo(int cx, int cy);

private:
    // The "Layer list" in folder 0 of the outlook bar; nullptr without it.
    CListCtrl* LayerList() const;
    // The selected row of the layer list and of the results; -1 for none.
    int SelectedTableRow() const;
    int SelectedResult() const;
    // The layer that the selected table row stands for in the active map;
    // FALSE without a selected row, a map, or a layer naming its table.
    BOOL SelectedLayer(int& layer) const;
    void ReadFieldNames(const CString& table, CString names[4]);

    DECLARE_MESSAGE_MAP()
};
