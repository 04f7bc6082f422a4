#pragma once

// The "Search" bar that every map window docks: a resizable docking bar
// split into the outlook bar (above; folder 0 "Layer list" with one
// checkable row per attribute table, folder 1 "Favorites") and the search
// form (below). When the map has opened, the map window has the outlook bar
// open the map's database and read the map's ".cfg" and ".fvr"; when the bar
// goes it writes both files back for the map it opened them for.
//
// The outlook bar reports to the bar: a clicked item becomes the outlook
// bar's selected item, and edited labels, captions and dragged items are
// accepted.

#include "app/outbar/CGfxOutBarCtrl.h"
#include "app/outbar/CLayerListCtrl.h"

#include "platform/ui/framework/CImageList.h"
#include "platform/ui/framework/CSizingControlBar.h"
#include "platform/ui/framework/CSplitterWnd.h"

class CCmdUI;
class CFormSearch;

class CSearchBar : public CSizingControlBar {
    DECLARE_DYNAMIC(CSearchBar)
public:
    CSearchBar();
    ~CSearchBar() override;

    // The bar's own update, then the update of its dialog controls; the
    // layer list follows the map's current layer.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CGfxOutBarCtrl& GetOutBar() { return m_wndOutBar; }
    CLayerListCtrl& GetLayerList() { return m_wndLayerList; }
    CSplitterWnd& GetSplitter() { return m_wndSplitter; }
    // The form of pane (1, 0); nullptr before the bar is created.
    CFormSearch* GetFormSearch() const { return m_pFormSearch; }

    // ---- fields, in the bar's order -------------------------------------------------
    CSplitterWnd m_wndSplitter;
    CLayerListCtrl m_wndLayerList;
    CGfxOutBarCtrl m_wndOutBar;
    CImageList m_imgLarge;
    CImageList m_imgSmall;
    CFormSearch* m_pFormSearch = nullptr;

    // The outlook bar's behaviour flags in the search bar: small icons,
    // items can be deleted and dragged, the framed item gets its frame.
    static constexpr DWORD kOutBarFlags = 0x2E1;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnLargeIcon();
    void OnSmallIcon();
    void OnUpdateLargeIcon(CCmdUI* pCmdUI);
    void OnUpdateSmallIcon(CCmdUI* pCmdUI);
    // WM_OUTBAR_NOTIFY from the outlook bar: wParam the code, lParam its value.
    LRESULT OnOutBarNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
