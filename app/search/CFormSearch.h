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
// A long listing fills the list in steps from the message loop: the first
// rows show at once, the rest follow between the user's input, and a new
// search (the next keystroke's) ends the one still filling. A typed key
// searches from the message loop too, so keys typed faster than a search
// runs end in one search, for the last of them. The rows and
// their order are those of the whole query; a database failure part way
// leaves the list empty, as one before the first row does.
//
// A table row of the "Layer list" stands for the layer of the map document
// that names its table (CLayerListCtrl::GetRowLayer). The map document and
// view acted on are those of the active map view (ActiveMapViewHost.h).

#include "platform/base/CDWordArray.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CButton.h"
#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CFormView.h"
#include "platform/ui/framework/CListCtrl.h"

#include <memory>
#include <vector>

class CDaoRecordset;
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
    // TRUE while a typed key's search is still to run or a search still has
    // rows to list.
    BOOL IsSearching() const;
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
    void OnDeleteAllResults(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetResultText(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAddFavorites();
    void OnView();
    void OnShowInformation();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSearchKeyword(WPARAM wParam, LPARAM lParam);
    LRESULT OnFillResults(WPARAM wParam, LPARAM lParam);
    // Moves the edit, the list and the button for a client area of cx x cy:
    // anchored at the top left, the edit and the list grow to the right and
    // the list down, the button follows the bottom; never smaller than at first.
    // The columns share the list's width as at first, so that they fill it.
    void FitControlsTo(int cx, int cy);
    // "Name" three quarters and "District" a quarter of the width inside
    // the list's border less a scroll arrow.
    void FitColumns();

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
    // Lists the next rows of the search being filled, for a short while or
    // up to `nMostRows` rows (0 for no such bound), and asks the message loop
    // for the next step while rows remain.
    void FillResults(int nMostRows);
    void StopFilling();
    // A finished search that found nothing says so in the map window's
    // status bar; one that found rows takes that message away again.
    void ShowSearchOutcome();
    // Empties the results: the form's rows, their ids and the list.
    void ClearResults();

    // The records of the search still being listed; null when none.
    std::unique_ptr<CDaoRecordset> m_pFilling;
    // The texts of the result rows, in row order: the list holds the rows'
    // states and asks for their texts as it shows them.
    struct ResultRow;
    std::vector<ResultRow> m_results;
    // Count the typed keys and the searches, so that the messages of an
    // older one are told apart.
    unsigned m_nKeywordSearch = 0;
    bool m_bKeywordPending = false;
    unsigned m_nFillSearch = 0;

    DECLARE_MESSAGE_MAP()
};
