#include "app/search/CFormSearch.h"

#include "app/views/ActiveMapViewHost.h"
#include "app/outbar/CFavoriteRecord.h"
#include "app/outbar/CGfxOutBarCtrl.h"
#include "app/outbar/CLayerListCtrl.h"
#include "app/search/CSocietyInfoDlg.h"
#include "app/search/CStreetInfoDlg.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/MapCentering.h"
#include "app/outbar/outbarfolders.h"
#include "app/shell/resource.h"
#include "app/search/searchtext.h"

#include "routing/CTopoLayerProcessView.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CScrollMapView.h"
#include "engine/records/records.h"

#include "platform/base/msgbox.h"
#include "platform/base/textbuffer.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/COleVariant.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/ddx.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

IMPLEMENT_DYNCREATE(CFormSearch, CFormView)

// The form's own messages: the search of a typed key, and the next step of
// a listing.
static constexpr UINT WM_SEARCH_KEYWORD = WM_APP + 1;
static constexpr UINT WM_FILL_RESULTS = WM_APP + 2;

BEGIN_MESSAGE_MAP(CFormSearch, CFormView)
    ON_EN_CHANGE(IDC_SEARCH_KEYWORD, OnChangeKeyword)
    ON_NOTIFY(NM_DBLCLK, IDC_SEARCH_RESULTS, OnDblclkResults)
    ON_BN_CLICKED(IDC_SEARCH_BUTTON, OnSearchButton)
    ON_NOTIFY(NM_RCLICK, IDC_SEARCH_RESULTS, OnRclickResults)
    ON_NOTIFY(LVN_DELETEALLITEMS, IDC_SEARCH_RESULTS, OnDeleteAllResults)
    ON_NOTIFY(LVN_GETDISPINFO, IDC_SEARCH_RESULTS, OnGetResultText)
    ON_COMMAND(ID_ADD_FAVORITES, OnAddFavorites)
    ON_COMMAND(ID_FAVORITE_VIEW, OnView)
    ON_COMMAND(ID_FAVORITE_INFORMATION, OnShowInformation)
    ON_WM_SIZE()
    ON_MESSAGE(WM_SEARCH_KEYWORD, OnSearchKeyword)
    ON_MESSAGE(WM_FILL_RESULTS, OnFillResults)
END_MESSAGE_MAP()

namespace {

// The first step of a search lists a list's first page or so at once; each
// later step lists rows for a short while before the message loop runs again,
// looking at the clock every so many rows.
constexpr int kFirstRows = 256;
constexpr std::chrono::milliseconds kFillStep{20};
constexpr int kRowsPerClockCheck = 256;

// What the status bar says after a search without a match.
constexpr const char* kNothingFound = "Nothing found.";

// The width the result columns share in a list that wide: all but a
// scroll arrow.
int ColumnSpace(int listWidth)
{
    return listWidth - ::GetSystemMetrics(SM_CXHSCROLL);
}

constexpr const char* kSelectItemText = "You must select an item in list.";
constexpr const char* kUnknown = "(unknown)";

void RegisterSearchForm()
{
    static const bool registered = [] {
        DialogTemplate t;
        t.id = IDD_FORM_SEARCH;
        t.style = WS_CHILD | DS_CONTROL;
        t.cx = 140;
        t.cy = 150;
        t.controls = {
            dlg::LText("&Input a string to search:", IDC_STATIC, 5, 5, 130, 8),
            dlg::EditText(IDC_SEARCH_KEYWORD, 5, 15, 130, 12, ES_AUTOHSCROLL),
            dlg::Control("", IDC_SEARCH_RESULTS, WC_LISTVIEW,
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER |
                             LVS_OWNERDATA,
                         5, 31, 130, 96),
            dlg::PushButton("&Search", IDC_SEARCH_BUTTON, 85, 131, 50, 14),
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)registered;
}

// The leading whole number of a text (0 when it starts with none), kept to
// 32 bits the way the text-to-number conversion of the platform does.
DWORD LeadingNumber(const CString& text)
{
    long long value = std::strtoll(text.GetString(), nullptr, 10);
    value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
    return static_cast<DWORD>(static_cast<LONG>(value));
}

// The graphic id of a row: the decimal value of the field's text. A whole
// number field is that value already, read without a variant.
DWORD GraphicIdOf(CDaoRecordset& records, int field)
{
    LONG number = 0;
    if (records.GetFieldLong(field, number))
        return static_cast<DWORD>(number);
    return LeadingNumber(VariantToString(records.GetFieldValue(field)));
}

// The text a result row shows for a field; a text value is read as it is,
// without a variant.
CString ShownOrUnknown(CDaoRecordset& records, int field)
{
    CString text;
    if (!records.GetFieldText(field, text))
        text = VariantToString(records.GetFieldValue(field));
    if (text == "NULL")
        return kUnknown;
    return text;
}

} // namespace

struct CFormSearch::ResultRow {
    CString name;
    CString district;
};

CFormSearch::CFormSearch()
    : CFormView((RegisterSearchForm(), IDD_FORM_SEARCH))
{
    m_font.CreatePointFont(100, "VNI-times");
}

CFormSearch::~CFormSearch() = default;

BOOL CFormSearch::IsSearching() const
{
    return m_bKeywordPending || m_pFilling != nullptr;
}

void CFormSearch::DoDataExchange(CDataExchange* pDX)
{
    CFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEARCH_BUTTON, m_btnSearch);
    DDX_Control(pDX, IDC_SEARCH_RESULTS, m_lstResults);
    DDX_Control(pDX, IDC_SEARCH_KEYWORD, m_edtKeyword);
    DDX_Text(pDX, IDC_SEARCH_KEYWORD, m_strKeyword);
}

// ---- set-up and layout -----------------------------------------------------------------

void CFormSearch::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    m_lstResults.SetFont(&m_font);
    m_edtKeyword.SetFont(&m_font);

    CRect client;
    GetClientRect(&client);
    if (!client.IsRectEmpty()) {
        m_sizeInitial = GetTotalSize();
        m_edtKeyword.GetWindowRect(&m_rcEdit);
        ScreenToClient(&m_rcEdit);
        m_lstResults.GetWindowRect(&m_rcList);
        ScreenToClient(&m_rcList);
        m_btnSearch.GetWindowRect(&m_rcButton);
        ScreenToClient(&m_rcButton);

        while (m_lstResults.DeleteColumn(0)) {
        }
        const int width = ColumnSpace(m_rcList.Width());
        m_lstResults.InsertColumn(0, "Name", LVCFMT_LEFT, width * 3 / 4);
        m_lstResults.InsertColumn(1, "District", LVCFMT_CENTER, width / 4);
        m_lstResults.SetExtendedStyle(m_lstResults.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // The form had its size before its controls' places were known:
        // fit them to the pane now, not only at the next resize.
        FitControlsTo(client.Width(), client.Height());
    }
    UpdateData(FALSE);
}

void CFormSearch::OnSize(UINT nType, int cx, int cy)
{
    FitControlsTo(cx, cy);
    CFormView::OnSize(nType, cx, cy);
    Invalidate();
}

void CFormSearch::FitControlsTo(int cx, int cy)
{
    if (m_rcEdit.IsRectEmpty())
        return;
    CRect edit = m_rcEdit;
    CRect list = m_rcList;
    CRect button = m_rcButton;
    if (cx >= m_sizeInitial.cx) {
        const int dx = cx - m_sizeInitial.cx;
        edit.right += dx;
        list.right += dx;
    }
    if (cy >= m_sizeInitial.cy) {
        const int dy = cy - m_sizeInitial.cy;
        list.bottom += dy;
        button.OffsetRect(0, dy);
    }
    m_edtKeyword.MoveWindow(&edit, TRUE);
    m_lstResults.MoveWindow(&list, TRUE);
    m_btnSearch.MoveWindow(&button, TRUE);
    FitColumns();
}

void CFormSearch::FitColumns()
{
    // Inside the list's border, so that the columns never need a scroll
    // bar of their own.
    CRect list;
    m_lstResults.GetClientRect(&list);
    const int width = ColumnSpace(list.Width());
    m_lstResults.SetColumnWidth(0, width * 3 / 4);
    m_lstResults.SetColumnWidth(1, width / 4);
}

// ---- searching ---------------------------------------------------------------------------

void CFormSearch::OnChangeKeyword()
{
    UpdateData(TRUE);
    const CString key = NormalizeSearchText(m_strKeyword);
    if (key == m_strCurrentKey)
        return;
    m_strCurrentKey = key;
    // The key's search runs from the message loop, so that keys typed while
    // a search runs are taken together and only the last of them searches.
    ++m_nKeywordSearch;
    m_bKeywordPending = m_strCurrentKey != m_strLastKey;
    if (m_bKeywordPending)
        PostMessage(WM_SEARCH_KEYWORD, static_cast<WPARAM>(m_nKeywordSearch));
}

LRESULT CFormSearch::OnSearchKeyword(WPARAM wParam, LPARAM)
{
    // A later key, or a search since, has taken over.
    if (static_cast<unsigned>(wParam) == m_nKeywordSearch && m_bKeywordPending) {
        m_bKeywordPending = false;
        Search();
    }
    return 0;
}

void CFormSearch::OnSearchButton()
{
    Search();
}

CListCtrl* CFormSearch::LayerList() const
{
    return m_pOutBar ? dynamic_cast<CListCtrl*>(m_pOutBar->GetFolderChildWnd(kLayerListFolder)) : nullptr;
}

int CFormSearch::SelectedTableRow() const
{
    CListCtrl* list = LayerList();
    return list && list->GetSafeHwnd() ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

int CFormSearch::SelectedResult() const
{
    if (!m_lstResults.GetSafeHwnd())
        return -1;
    const int row = m_lstResults.GetNextItem(-1, LVNI_SELECTED);
    return row < m_graphicIds.GetSize() ? row : -1;
}

BOOL CFormSearch::SelectedLayer(int& layer) const
{
    auto* list = dynamic_cast<CLayerListCtrl*>(LayerList());
    layer = list ? list->GetRowLayer(SelectedTableRow(), ActiveMapDocument()) : -1;
    return layer >= 0;
}

void CFormSearch::ReadFieldNames(const CString& table, CString names[4])
{
    try {
        CDaoTableDef definition(m_pOutBar->GetMapDatabase());
        definition.Open(table);
        for (int i = 0; i < 4; ++i) {
            CDaoFieldInfo info;
            definition.GetFieldInfo(i, info);
            names[i] = info.m_strName;
        }
    } catch (CDaoException&) {
        // The names not read stay empty, and the statement is then refused.
    }
}

void CFormSearch::Search()
{
    if (!m_pOutBar)
        return;
    m_bKeywordPending = false;
    StopFilling();
    ClearResults();
    CDaoDatabase* db = m_pOutBar->GetMapDatabase();
    if (!db || !db->IsOpen())
        return;
    const int row = SelectedTableRow();
    if (row < 0)
        return;
    const CString table = LayerList()->GetItemText(row, 0);
    if (table.IsEmpty())
        return;
    UpdateData(TRUE);

    CString field[4];
    ReadFieldNames(table, field);
    const CString sql = "SELECT [" + field[0] + "], [" + field[1] + "], [" + field[2] + "], [" + field[3] + "] FROM [" +
                        table + "] WHERE [" + field[1] + "] LIKE ? ORDER BY [" + field[2] + "]";
    m_strLastKey = m_strCurrentKey;

    auto records = std::make_unique<CDaoRecordset>(db);
    try {
        records->Open(dbOpenForwardOnly, sql.GetString(), {COleVariant(("*" + m_strCurrentKey + "*").GetString())});
    } catch (CDaoException&) {
        return;
    }
    m_pFilling = std::move(records);
    ++m_nFillSearch;
    FillResults(kFirstRows);
}

void CFormSearch::StopFilling()
{
    m_pFilling.reset();
}

void CFormSearch::ClearResults()
{
    m_results.clear();
    m_graphicIds.RemoveAll();
    if (m_lstResults.GetSafeHwnd())
        m_lstResults.DeleteAllItems();
}

void CFormSearch::FillResults(int nMostRows)
{
    if (!m_pFilling || !m_lstResults.GetSafeHwnd())
        return;
    const auto until = std::chrono::steady_clock::now() + kFillStep;
    // The ids grow by as many as they hold, so that a long listing copies
    // them a few times only.
    m_graphicIds.SetSize(m_graphicIds.GetSize(), std::max(m_graphicIds.GetSize(), 1024));
    bool done = false;
    try {
        for (int n = 1;; ++n) {
            if (!m_pFilling->IsOpen() || m_pFilling->IsEOF()) {
                done = true;
                break;
            }
            ResultRow row{ShownOrUnknown(*m_pFilling, 2), ShownOrUnknown(*m_pFilling, 3)};
            const DWORD graphicId = GraphicIdOf(*m_pFilling, 0);
            m_results.push_back(std::move(row));
            m_graphicIds.Add(graphicId);
            m_pFilling->MoveNext();
            if (n == nMostRows || (n % kRowsPerClockCheck == 0 && std::chrono::steady_clock::now() >= until))
                break;
        }
    } catch (CDaoException&) {
        // A search that fails lists nothing, whenever it fails.
        StopFilling();
        ClearResults();
        return;
    }

    // The list holds as many rows as the form has read, in one step, and
    // asks for the texts of those it shows.
    m_lstResults.SetItemCountEx(static_cast<int>(m_results.size()), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    if (done) {
        StopFilling();
        ShowSearchOutcome();
    } else {
        PostMessage(WM_FILL_RESULTS, static_cast<WPARAM>(m_nFillSearch));
    }
}

void CFormSearch::ShowSearchOutcome()
{
    CView* view = ActiveMapView();
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    CWnd* bar = frame ? frame->GetMessageBar() : nullptr;
    if (!bar)
        return;
    if (m_results.empty()) {
        frame->SetMessageText(kNothingFound);
        return;
    }
    CString shown;
    bar->GetWindowText(shown);
    if (shown == kNothingFound)
        frame->SetMessageText("");
}

LRESULT CFormSearch::OnFillResults(WPARAM wParam, LPARAM)
{
    // A step asked for by a search that a newer one replaced is dropped.
    if (static_cast<unsigned>(wParam) == m_nFillSearch)
        FillResults(0);
    return 0;
}

// ---- locating and information ---------------------------------------------------------------

void CFormSearch::LocateObject(int nLayerIndex, DWORD dwGraphicId)
{
    CView* view = ActiveMapView();
    CTovrinDoc* doc = ActiveMapDocument();
    CEditLayerDoc* layer = doc ? doc->GetVectorLayer(nLayerIndex) : nullptr;
    if (!layer)
        return;
    // An object deleted since the layer was saved is only marked so; to the
    // user it is gone like one that was never there.
    OBJECT_RECORD record{};
    if (layer->FindIndexRecordById(&record, dwGraphicId) < 0 || (record.wType & OBJ_DELETED))
        return;
    layer->DeselectObject(ID_ALL_SELECTED);

    auto* routeView = dynamic_cast<CTopoLayerProcessView*>(view);
    if ((record.wType & OBJ_CLASS_MASK) == OBJ_CLASS_POINT) {
        if (auto* centering = dynamic_cast<MapCentering*>(view))
            centering->CenterOnRect(record.x1, record.y1, record.x1, record.y1);
        if (routeView) {
            routeView->m_markers.RemoveAll();
            routeView->m_markers.Add(CDoublePoint(record.x1, record.y1));
        }
    } else {
        layer->SelectObject(dwGraphicId, 0);
        if (routeView)
            routeView->ZoomToRect(record.x1, record.y1, record.x2, record.y2);
    }
    if (auto* scrollView = dynamic_cast<CScrollMapView*>(view))
        scrollView->SyncScrollPositions();
}

void CFormSearch::ShowObjectInfo(CFavoriteRecord* pRecord)
{
    CTovrinDoc* doc = ActiveMapDocument();
    CDaoDatabase* db = m_pOutBar ? m_pOutBar->GetMapDatabase() : nullptr;
    if (!pRecord || !doc || !db || !db->IsOpen())
        return;
    const int layer = static_cast<int>(pRecord->m_dwLayerIndex);
    const CString table = doc->GetAttributeTableName(layer);
    CString sql;
    sql.Format("SELECT * FROM [%s] WHERE [VemOra_GraphicID]=%ld", table.GetString(),
               static_cast<long>(static_cast<LONG>(pRecord->m_dwGraphicId)));
    try {
        // The name from the map list reaches the statement only as the name
        // of a table that exists.
        CDaoTableDef definition(db);
        definition.Open(table);
        definition.Close();
        CDaoRecordset rs(db);
        rs.Open(dbOpenDynaset, sql.GetString());
        // An object whose row has gone has nothing to show.
        if (!rs.IsEOF()) {
            if (layer == doc->GetStreetLayer()) {
                CStreetInfoDlg dialog(&rs);
                dialog.TakeUnitsOf(doc);
                dialog.DoModal();
            } else {
                CSocietyInfoDlg dialog(doc, &rs);
                dialog.DoModal();
            }
        }
        rs.Close();
    } catch (CDaoException&) {
    }
}

// ---- commands of the result list ----------------------------------------------------------------

void CFormSearch::OnView()
{
    const int result = SelectedResult();
    int layer = -1;
    if (result < 0 || !SelectedLayer(layer))
        return;
    LocateObject(layer, m_graphicIds[result]);
    if (auto* routeView = dynamic_cast<CTopoLayerProcessView*>(ActiveMapView()))
        routeView->UpdateQuickViewFrame();
}

void CFormSearch::OnDblclkResults(NMHDR*, LRESULT* pResult)
{
    OnView();
    *pResult = 0;
}

void CFormSearch::OnShowInformation()
{
    const int result = SelectedResult();
    if (result < 0) {
        AfxMessageBox(kSelectItemText, MB_ICONEXCLAMATION);
        return;
    }
    int layer = -1;
    if (SelectedLayer(layer)) {
        CFavoriteRecord record(static_cast<DWORD>(layer), m_graphicIds[result], CString(), CString());
        ShowObjectInfo(&record);
    }
    m_lstResults.SetFocus();
}

void CFormSearch::OnGetResultText(NMHDR* pNMHDR, LRESULT* pResult)
{
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(pNMHDR)->item;
    *pResult = 0;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    std::string_view shown;
    if (item.iItem >= 0 && static_cast<std::size_t>(item.iItem) < m_results.size()) {
        const ResultRow& row = m_results[static_cast<std::size_t>(item.iItem)];
        if (item.iSubItem == 0)
            shown = row.name.str();
        else if (item.iSubItem == 1)
            shown = row.district.str();
    }
    CopyTextToBuffer(shown, item.pszText, item.cchTextMax);
}

void CFormSearch::OnDeleteAllResults(NMHDR*, LRESULT* pResult)
{
    // The rows hold nothing to let go of one by one: a new search clears the
    // list without a notification for each of its rows.
    *pResult = TRUE;
}

void CFormSearch::OnRclickResults(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (SelectedResult() < 0)
        return;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_ADD_FAVORITES, "Add &Favorites");
    menu.AppendMenu(MF_STRING, ID_FAVORITE_INFORMATION, "Show &Information");
    menu.AppendMenu(MF_STRING, ID_FAVORITE_VIEW, "&View");
    CPoint at;
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    menu.DestroyMenu();
}

void CFormSearch::OnAddFavorites()
{
    if (!m_pOutBar || m_pOutBar->GetFolderCount() < 2)
        return;
    const int result = SelectedResult();
    if (result < 0) {
        AfxMessageBox(kSelectItemText, MB_ICONEXCLAMATION);
        return;
    }
    int layer = -1;
    if (!SelectedLayer(layer))
        return;
    const CString name = m_lstResults.GetItemText(result, 0);
    const CString district = m_lstResults.GetItemText(result, 1);
    const CString text = name + " [" + district + "]";
    m_pOutBar->SelectFolder(kFavoritesFolder);
    for (int i = 0; i < m_pOutBar->GetFolderItemCount(kFavoritesFolder); ++i)
        if (m_pOutBar->GetFolderItemText(i, kFavoritesFolder).CompareNoCase(text) == 0)
            return;
    m_pOutBar->GetFavorites().InsertAt(
        0, CFavoriteRecord(static_cast<DWORD>(layer), m_graphicIds[result], name, district));
    m_pOutBar->InsertFolderItem(kFavoritesFolder, 0, text.GetString(), 0, 0);
    m_pOutBar->Invalidate();
}
