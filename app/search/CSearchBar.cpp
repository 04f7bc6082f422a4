/*
 * Builds a docking bar from a two-row splitter, with the outlook bar above the search form, and
 * connects them to each other and to a map document. Creation goes from the splitter to its panes
 * and then to the layer list inside the outlook bar; the form gets its pointer to the outlook bar
 * last. After that, size changes pass down to the splitter, commands switch the icon size, and the
 * outlook bar reports back through WM_OUTBAR_NOTIFY. On destruction the map's favourites and
 * configuration are written while the child windows still exist.
 */
#include "app/search/CSearchBar.h"

#include "app/search/CFormSearch.h"
#include "app/map/CTovrinDoc.h"
#include "app/mapfiles/mapfiles.h"
#include "app/outbar/outbarresources.h"
#include "app/shell/resource.h"

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/winapi/commctrl.h"

IMPLEMENT_DYNAMIC(CSearchBar, CSizingControlBar)

BEGIN_MESSAGE_MAP(CSearchBar, CSizingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_OUTBAR_LARGEICON, OnLargeIcon)
    ON_COMMAND(ID_OUTBAR_SMALLICON, OnSmallIcon)
    ON_UPDATE_COMMAND_UI(ID_OUTBAR_LARGEICON, OnUpdateLargeIcon)
    ON_UPDATE_COMMAND_UI(ID_OUTBAR_SMALLICON, OnUpdateSmallIcon)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_OUTBAR_NOTIFY, OnOutBarNotify)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMaskColour = 0xFF00FF;
// A COLORREF is laid out as 0x00BBGGRR, so this is red 56, green 112, blue 168: a medium blue, not
// a brown.
constexpr COLORREF kLayerListBackground = 0xA87038;
constexpr COLORREF kLayerListText = 0xFFFFFF;

} // namespace

CSearchBar::CSearchBar()
{
    RegisterOutBarResources();
}

CSearchBar::~CSearchBar() = default;

// A result of -1 makes Windows give up creating the bar. Each step needs the window made before
// it, so the order matters.
int CSearchBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSizingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return -1;
    // CreateView does not make this pane, so it must be a child of the splitter and carry the id
    // that the splitter expects for cell (0, 0); otherwise the splitter would not find it there.
    m_wndOutBar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_wndSplitter,
                       static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 0)), kOutBarFlags);
    // The parent is the splitter, so the owner is set separately to this bar, which has the
    // handler for WM_OUTBAR_NOTIFY.
    m_wndOutBar.SetOwner(this);

    // The map window and its layer list rely on the form and the folders:
    // a bar without its form is no bar.
    auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
    if (!m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CFormSearch), CSize(0, 0), context))
        return -1;

    m_imgLarge.Create(IDB_OUTBAR_LARGEICONS, 32, 0, kMaskColour);
    m_imgSmall.Create(IDB_OUTBAR_SMALLICONS, 16, 0, kMaskColour);
    m_wndOutBar.SetImageList(&m_imgLarge, OBIL_LARGE);
    m_wndOutBar.SetImageList(&m_imgSmall, OBIL_SMALL);
    m_wndOutBar.SetAnimationTick(20);
    m_wndOutBar.SetSelHighlightTimer(100);

    m_wndLayerList.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_HSCROLL,
                          CRect(0, 0, 0, 0), &m_wndOutBar, IDC_LAYER_LIST);
    m_wndLayerList.SetExtendedStyle(m_wndLayerList.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // Report view shows rows only when there is a column, so one untitled column is inserted; its
    // header is hidden by the style.
    m_wndLayerList.InsertColumn(0, "");
    m_wndLayerList.SetBkColor(kLayerListBackground);
    // The text background is a separate setting: without it the labels would stand on boxes of
    // another colour.
    m_wndLayerList.SetTextBkColor(kLayerListBackground);
    m_wndLayerList.SetTextColor(kLayerListText);

    m_wndOutBar.AppendChildFolder("Layer list", &m_wndLayerList, 0);
    m_wndOutBar.AppendFolder("Favorites", 1);
    m_wndOutBar.SelectFolder(0);

    // The upper row asks for a height of 150 and may shrink to 0. These values take effect only
    // with the RecalcLayout call below.
    m_wndSplitter.SetRowInfo(0, 150, 0);
    m_wndSplitter.SetColumnInfo(0, 50, 10);
    // The cast holds because pane (1, 0) was created from the runtime class of CFormSearch above.
    m_pFormSearch = static_cast<CFormSearch*>(m_wndSplitter.GetPane(1, 0));
    m_pFormSearch->m_pOutBar = &m_wndOutBar;
    m_wndSplitter.RecalcLayout();
    return 0;
}

void CSearchBar::OnSize(UINT nType, int cx, int cy)
{
    CSizingControlBar::OnSize(nType, cx, cy);
    // A size message can arrive while the bar is still being created, before the splitter has a
    // window.
    if (m_wndSplitter.GetSafeHwnd()) {
        m_wndSplitter.MoveWindow(0, 0, cx, cy, TRUE);
        m_wndSplitter.Invalidate();
    }
}

void CSearchBar::OnDestroy()
{
    // The files go back to the map they were read for, even when another
    // map is active while this window closes (as when the program ends);
    // a read-only map's files are another program's, or cannot be written.
    if (CTovrinDoc* doc = m_wndOutBar.GetMapDocument()) {
        // Brings the form's control contents into its members while the controls still have
        // windows, so before the base class handler runs.
        if (m_pFormSearch && m_pFormSearch->GetSafeHwnd())
            m_pFormSearch->UpdateData(TRUE);
        const CString path = doc->GetPathName();
        if (!doc->IsReadOnly()) {
            m_wndOutBar.SaveFavorites(MapCompanionPath(path, ".fvr"));
            m_wndOutBar.SaveConfiguration(MapCompanionPath(path, ".cfg"));
        }
        // Done for a read-only map too, so that the document does not keep its favourites link
        // after the bar has gone.
        doc->SetFavorites(nullptr);
    }
    CSizingControlBar::OnDestroy();
}

void CSearchBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CSizingControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
    m_wndLayerList.FollowCurrentLayer(m_wndOutBar.GetMapDocument());
}

void CSearchBar::OnLargeIcon()
{
    m_wndOutBar.SetSmallIconView(FALSE);
    m_wndOutBar.Invalidate();
}

void CSearchBar::OnSmallIcon()
{
    m_wndOutBar.SetSmallIconView(TRUE);
    m_wndOutBar.Invalidate();
}

void CSearchBar::OnUpdateLargeIcon(CCmdUI* pCmdUI)
{
    // Both update handlers read the same flag, so exactly one of the two commands is checked.
    pCmdUI->SetCheck(!m_wndOutBar.IsSmallIconView());
}

void CSearchBar::OnUpdateSmallIcon(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndOutBar.IsSmallIconView());
}

LRESULT CSearchBar::OnOutBarNotify(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case OBN_ITEMCLICKED:
        m_wndOutBar.SetSelectedItem(static_cast<int>(lParam));
        // Folder 0 holds a window, not items, so this does not happen.
        if (m_wndOutBar.GetCurrentFolder() == 0 && m_pFormSearch)
            m_pFormSearch->Search();
        return 0;
    case OBN_LABELEDITED:
    case OBN_CAPTIONEDITED:
    case OBN_ITEMDRAGGED: return 1;
    default: return 0;
    }
}
