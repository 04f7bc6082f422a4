// The search form on a real attribute database: the first search, typed keys
// folded and matched as patterns (and never as statement text), the rows
// shown, locating objects on the map, the information dialogs and adding
// favourites.
#include "app/search/CFormSearch.h"

#include "tests/app/SearchBarFixture.h"

#include "app/shell/resource.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CStatusBar.h"
#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/qt/ListViewControl.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/windowapi.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTableView>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

constexpr int kAreasRow = 0;
constexpr int kBanksRow = 1;
constexpr int kStreetsRow = 2;
constexpr int kZoosRow = 3;

const Texts kAllBanks{"ACB | Q1", "Ghost | Q9", "O'Brien | (unknown)", "Tra\xe0n Hu\xf8ng \xd1" "a\xefo | Q1"};

TEST_F(SearchBarTest, TheFirstSearchListsEveryKeyedRowOfTheFirstTableInNameOrder)
{
    Open();
    EXPECT_EQ(Results(), Texts{"Cho\xf9 Lo\xf8n | Q5"});
    EXPECT_EQ(Form().m_strLastKey, "");
    SelectTable(kBanksRow);
    EXPECT_EQ(Results(), kAllBanks) << "no row without a key; a null district shows (unknown)";
    EXPECT_EQ(Form().m_graphicIds.GetSize(), 4);
    EXPECT_EQ(Form().m_graphicIds[0], acb);
    EXPECT_EQ(Form().m_graphicIds[3], trans);
}

TEST_F(SearchBarTest, TypedKeysAreFoldedAndAKeystrokeThatFoldsAwaySearchesNothing)
{
    Open();
    SelectTable(kBanksRow);
    // Tone bytes and the letters of their own fold as the stored keys are.
    Type("tra\xe0n");
    EXPECT_EQ(Form().m_strCurrentKey, "tran");
    EXPECT_EQ(Results(), Texts{"Tra\xe0n Hu\xf8ng \xd1" "a\xefo | Q1"});
    Type("\xd1" "ao");
    EXPECT_EQ(Results(), Texts{"Tra\xe0n Hu\xf8ng \xd1" "a\xefo | Q1"});

    // A row that another program adds shows only at the next search: a tone
    // byte more leaves the folded key as it was and runs none.
    ExecuteOnFile(m_databasePath, "INSERT INTO Banks VALUES (7, 'dao anh', 'Dao Anh', 'Q2', NULL, NULL)");
    Type("\xd1" "ao\xe1");
    EXPECT_EQ(Results().size(), 1u);
    Form().SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEARCH_BUTTON, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Form().m_btnSearch.m_hWnd));
    EXPECT_EQ(Results(), (Texts{"Dao Anh | Q2", "Tra\xe0n Hu\xf8ng \xd1" "a\xefo | Q1"}));
}

TEST_F(SearchBarTest, ALongListingFillsInStepsAndTheNextKeystrokesSearchTakesOver)
{
    // 600 rows more than the first page, added backwards so that the name order is not the table's.
    Texts banks;
    for (int i = 599; i >= 0; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "Bank %03d", i);
        m_tables[kBanksRow].Row({1000 + i, "bank " + std::to_string(i), std::string(name), "Q7", nullptr, nullptr});
    }
    for (int i = 0; i < 600; ++i) {
        char row[24];
        std::snprintf(row, sizeof row, "Bank %03d | Q7", i);
        banks.push_back(row);
    }
    Open();
    SelectTable(kBanksRow);
    ASSERT_TRUE(Form().IsSearching());
    const std::size_t first = Results().size();
    EXPECT_GT(first, 0u) << "the first rows show at once";
    EXPECT_LT(first, 604u);
    while (Form().IsSearching())
        QCoreApplication::processEvents();
    Texts all = Results();
    ASSERT_EQ(all.size(), 604u);
    EXPECT_EQ(all[0], "ACB | Q1");
    EXPECT_EQ(Texts(all.begin() + 1, all.begin() + 601), banks) << "every row once, in name order";
    ASSERT_EQ(Form().m_graphicIds.GetSize(), 604);
    EXPECT_EQ(Form().m_graphicIds[1], 1000u);
    EXPECT_EQ(Form().m_graphicIds[600], 1599u);

    // A key typed while a listing fills replaces it: only its own rows stay.
    Type("bank");
    ASSERT_TRUE(Form().IsSearching());
    Type("bank 59");
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(Form().IsSearching());
    EXPECT_EQ(Results(), (Texts{"Bank 059 | Q7", "Bank 590 | Q7", "Bank 591 | Q7", "Bank 592 | Q7", "Bank 593 | Q7",
                                "Bank 594 | Q7", "Bank 595 | Q7", "Bank 596 | Q7", "Bank 597 | Q7", "Bank 598 | Q7",
                                "Bank 599 | Q7"}));
    EXPECT_EQ(Form().m_graphicIds.GetSize(), 11);

    // Keys that come before the message loop runs search once, for the last of them.
    Form().m_edtKeyword.SetWindowText("bank");
    Form().m_edtKeyword.SetWindowText("acb");
    EXPECT_EQ(Results().size(), 11u);
    EXPECT_EQ(Form().m_strLastKey, "bank 59");
    EXPECT_TRUE(Form().IsSearching());
    QCoreApplication::processEvents();
    EXPECT_EQ(Results(), Texts{"ACB | Q1"});
    EXPECT_EQ(Form().m_strLastKey, "acb");
}

// The keyword box types in the results' VNI face: what the user types there
// is folded as the stored keys are, so a name is found as it is shown.
TEST_F(SearchBarTest, TypedKeysAreVniAndFindTheNamesTheResultsShow)
{
    Open();
    SelectTable(kBanksRow);
    const struct {
        const char* typed;
        const char* key;
        const char* shown;
    } cases[] = {
        {"Trần Hùng", "Tran Hung", "Trần Hùng Đạo"},
        {"đạo", "dao", "Trần Hùng Đạo"},
        {"O'B", "O'B", "O'Brien"},
        {"Söder", "Soder", nullptr},
    };
    QWidget* box = ControlWindow::Of(Form().m_edtKeyword.m_hWnd)->Widget();
    auto* results = qobject_cast<QTableView*>(ControlWindow::Of(Form().m_lstResults.m_hWnd)->Widget());
    ASSERT_NE(results, nullptr);
    for (const auto& c : cases) {
        Type("");
        Form().m_edtKeyword.SetFocus();
        for (char32_t ch : QString::fromUtf8(c.typed).toUcs4()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&ch, 1));
            QCoreApplication::sendEvent(box, &press);
        }
        do
            QCoreApplication::processEvents();
        while (Form().IsSearching());
        static_cast<ListViewControl*>(ControlWindow::Of(Form().m_lstResults.m_hWnd))->Sync();
        EXPECT_EQ(Form().m_strCurrentKey, c.key) << c.typed;
        ASSERT_EQ(results->model()->rowCount(), c.shown ? 1 : 0) << c.typed;
        if (c.shown) {
            EXPECT_EQ(results->model()->index(0, 0).data().toString().toStdString(), c.shown) << c.typed;
        }
    }
}

TEST_F(SearchBarTest, QuotesAndBracketsInAKeyAreMatchedAndNeverChangeTheQuery)
{
    Open();
    SelectTable(kBanksRow);
    const struct {
        const char* typed;
        Texts rows;
    } cases[] = {
        {"o'b", {"O'Brien | (unknown)"}},
        {"[ab]c", {"ACB | Q1"}},
        {"a?b", {"ACB | Q1"}},
        {"x' OR [Key] LIKE '*", {}},
        {"*'*", {"O'Brien | (unknown)"}},
        {"] OR [Key] LIKE [", {}},
        {"[", {}},
        {"", kAllBanks},
    };
    for (const auto& c : cases) {
        Type(c.typed);
        EXPECT_EQ(Results(), c.rows) << c.typed;
        EXPECT_EQ(Form().m_graphicIds.GetSize(), static_cast<int>(c.rows.size())) << c.typed;
    }
    EXPECT_EQ(ModalHook::Shown().size(), 0u) << "a failed search tells nothing";
}

TEST_F(SearchBarTest, ResultsLocateTheirObjectsInTheLayerOfTheTableRow)
{
    Open();
    SearchMapView& view = View();
    // A point: centred on, and the one marker.
    SelectTable(kBanksRow);
    view.m_markers.Add(CDoublePoint(1, 1));
    view.m_markers.Add(CDoublePoint(2, 2));
    SelectResult(ResultRow("O'Brien"));
    FormCommand(ID_FAVORITE_VIEW);
    ASSERT_EQ(view.m_centred.size(), 1u);
    EXPECT_EQ(view.m_centred[0], (std::array<double, 4>{50, 60, 50, 60}));
    ASSERT_EQ(view.m_markers.GetSize(), 1);
    EXPECT_EQ(view.m_markers[0].x, 50);
    EXPECT_EQ(view.m_markers[0].y, 60);
    EXPECT_EQ(view.m_nQuickViewUpdates, 1);

    // A region of another layer: selected and zoomed to with its margin.
    SelectTable(kAreasRow);
    CEditLayerDoc* areas = m_doc->GetVectorLayer(1);
    SelectResult(0);
    FormCommand(ID_FAVORITE_VIEW);
    ASSERT_EQ(areas->m_selectedIds.GetSize(), 1);
    EXPECT_EQ(areas->m_selectedIds[0], market);
    EXPECT_EQ(m_doc->GetVectorLayer(0)->m_selectedIds.GetSize(), 0);
    const double margin = 35 / view.GetScale();
    EXPECT_LE(view.m_rcWorld.left, 100 - margin + 1e-9);
    EXPECT_GE(view.m_rcWorld.right, 200 + margin - 1e-9);
    EXPECT_LE(view.m_rcWorld.top, 100 - margin + 1e-9);
    EXPECT_GE(view.m_rcWorld.bottom, 150 + margin - 1e-9);
    EXPECT_EQ(view.m_centred.size(), 1u);

    // An object that the layer no longer has, and a table no layer names,
    // change nothing.
    const CDoubleRect world = view.m_rcWorld;
    SelectTable(kBanksRow);
    SelectResult(ResultRow("Ghost"));
    FormCommand(ID_FAVORITE_VIEW);
    SelectTable(kZoosRow);
    ASSERT_EQ(Results(), Texts{"Zoo | Q2"});
    SelectResult(0);
    FormCommand(ID_FAVORITE_VIEW);
    EXPECT_EQ(areas->m_selectedIds.GetSize(), 1) << "the selection stays";
    EXPECT_EQ(view.m_centred.size(), 1u);
    EXPECT_EQ(view.m_rcWorld.left, world.left);
    EXPECT_EQ(view.m_markers.GetSize(), 1);
}

TEST_F(SearchBarTest, InformationOpensTheDialogOfTheObjectsLayer)
{
    Open();
    FormCommand(ID_FAVORITE_INFORMATION);
    EXPECT_EQ(LastMessage(), "You must select an item in list.");
    EXPECT_EQ(ModalHook::LastShown()->type & MB_ICONMASK, MB_ICONEXCLAMATION);

    SelectTable(kBanksRow);
    SelectResult(ResultRow("ACB"));
    std::string picture;
    ModalHook::QueueDialogAnswer(IDD_SOCIETY_INFO, IDCANCEL, [&](CObject& dialog) {
        picture = static_cast<CWnd&>(dialog).GetDlgItem(IDC_PICTURE)->IsWindowEnabled() ? "enabled" : "disabled";
    });
    FormCommand(ID_FAVORITE_INFORMATION);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_SOCIETY_INFO);
    EXPECT_EQ(picture, "enabled") << "the dialog stands on ACB's row";
    EXPECT_EQ(::GetFocus(), Form().m_lstResults.m_hWnd);

    SelectTable(kStreetsRow);
    SelectResult(0);
    FormCommand(ID_FAVORITE_INFORMATION);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_STREET_INFO) << "the street layer of the .ini";

    // An object whose row has gone shows no dialog.
    const std::size_t shown = ModalHook::Shown().size();
    CFavoriteRecord gone(0, 12345, "", "");
    Form().ShowObjectInfo(&gone);
    EXPECT_EQ(ModalHook::Shown().size(), shown);
}

TEST_F(SearchBarTest, TheResultMenuAddsAFavouriteOnceWhateverTheLetterCase)
{
    m_tables[1].Row({static_cast<long long>(plain), "acb 2", "acb", "q1", nullptr, nullptr});
    Open();
    SelectTable(kBanksRow);

    auto rightClick = [&](int row, UINT choice) {
        if (row >= 0)
            SelectResult(row);
        PopupMenuHook::QueueChoice(choice);
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = Form().m_lstResults.m_hWnd;
        click.hdr.idFrom = IDC_SEARCH_RESULTS;
        click.hdr.code = static_cast<UINT>(NM_RCLICK);
        click.iItem = row;
        Form().SendMessage(WM_NOTIFY, IDC_SEARCH_RESULTS, reinterpret_cast<LPARAM>(&click));
        // The chosen command arrives as a posted message.
        QCoreApplication::processEvents();
    };
    rightClick(ResultRow("O'Brien"), ID_ADD_FAVORITES);
    ASSERT_NE(PopupMenuHook::LastShown(), nullptr);
    EXPECT_EQ(PopupMenuHook::LastShown()->Texts(), (std::vector<CString>{"Add &Favorites", "Show &Information", "&View"}));
    EXPECT_EQ(OutBar().GetCurrentFolder(), 1);
    rightClick(ResultRow("ACB"), ID_ADD_FAVORITES);
    rightClick(ResultRow("ACB"), ID_ADD_FAVORITES);
    rightClick(ResultRow("acb"), ID_ADD_FAVORITES);
    EXPECT_EQ(Favorites(), (Texts{"ACB [Q1]", "O'Brien [(unknown)]"})) << "the newest first";
    CArray<CFavoriteRecord>& records = OutBar().GetFavorites();
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(records[0].m_dwLayerIndex, 0u);
    EXPECT_EQ(records[0].m_dwGraphicId, acb);
    EXPECT_EQ(records[0].m_strName, "ACB");
    EXPECT_EQ(records[0].m_strDistrict, "Q1");
    EXPECT_EQ(records[1].m_dwGraphicId, obrien);

    // Without a selected row the menu does not open, and the command says why.
    Form().m_lstResults.SetItemState(-1, 0, LVIS_SELECTED);
    const std::size_t menus = PopupMenuHook::Shown().size();
    rightClick(-1, 0);
    EXPECT_EQ(PopupMenuHook::Shown().size(), menus);
    PopupMenuHook::Reset();
    ModalHook::Reset();
    FormCommand(ID_ADD_FAVORITES);
    EXPECT_EQ(LastMessage(), "You must select an item in list.");
}

TEST_F(SearchBarTest, TheFormKeepsItsControlsAnchoredAsItGrows)
{
    Open();
    CFormSearch& form = Form();
    const CRect list = form.m_rcList;
    auto placeOf = [&](CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        form.ScreenToClient(&r);
        return r;
    };
    // The columns share the width inside the list's border, less a scroll arrow.
    auto inside = [&] {
        CRect r;
        form.m_lstResults.GetClientRect(&r);
        return r.Width() - ::GetSystemMetrics(SM_CXHSCROLL);
    };
    const int shown = inside();
    EXPECT_EQ(form.m_lstResults.GetColumnWidth(0), shown * 3 / 4);
    EXPECT_EQ(form.m_lstResults.GetColumnWidth(1), shown / 4);
    form.SendMessage(WM_SIZE, 0, MAKELPARAM(form.m_sizeInitial.cx + 40, form.m_sizeInitial.cy + 30));
    EXPECT_EQ(placeOf(form.m_edtKeyword).right, form.m_rcEdit.right + 40);
    // They follow the list as it grows.
    const int grown = inside();
    EXPECT_GT(grown, shown);
    EXPECT_EQ(form.m_lstResults.GetColumnWidth(0), grown * 3 / 4);
    EXPECT_EQ(form.m_lstResults.GetColumnWidth(1), grown / 4);
    EXPECT_EQ(placeOf(form.m_lstResults), CRect(list.left, list.top, list.right + 40, list.bottom + 30));
    EXPECT_EQ(placeOf(form.m_btnSearch), CRect(form.m_rcButton.left, form.m_rcButton.top + 30, form.m_rcButton.right,
                                               form.m_rcButton.bottom + 30));
    form.SendMessage(WM_SIZE, 0, MAKELPARAM(form.m_sizeInitial.cx - 40, form.m_sizeInitial.cy - 30));
    EXPECT_EQ(placeOf(form.m_lstResults), list) << "smaller than at first, the controls keep their first places";
    EXPECT_EQ(form.m_lstResults.GetColumnWidth(0), inside() * 3 / 4);
}

// A search that finds nothing says so in the map window's status bar; the
// next one that finds rows takes the message away.
TEST_F(SearchBarTest, ASearchThatFindsNothingSaysSo)
{
    Open();
    CStatusBar status;
    ASSERT_TRUE(status.Create(m_frame));
    const UINT panes[] = {ID_SEPARATOR};
    status.SetIndicators(panes, 1);
    auto said = [&] {
        CString text;
        status.GetWindowText(text);
        return std::string(text.GetString());
    };
    SelectTable(kBanksRow);
    EXPECT_EQ(said(), "");
    Type("nowhere");
    EXPECT_TRUE(Results().empty());
    EXPECT_EQ(said(), "Nothing found.");
    Type("");
    EXPECT_EQ(Results(), kAllBanks);
    EXPECT_EQ(said(), "");
    // A message of someone else's stays.
    m_frame->SetMessageText("Route found");
    Type("acb");
    EXPECT_EQ(said(), "Route found");
}

} // namespace
