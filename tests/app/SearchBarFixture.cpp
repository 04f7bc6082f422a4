/*
 * Builds a small map on disk, opens it in a frame with a docked search bar, and reads the bar's
 * lists back as plain strings. SetUp writes the layer files but keeps the map list and the tables
 * in memory, so a test can change them before Open writes them out. Opening then runs in a fixed
 * order: document, frame and view, bar, database, first search. The helpers that reach the form,
 * the outlook bar or the layer list go through m_frame, so they need an open window.
 */
#include "SearchBarFixture.h"

#include "app/shell/resource.h"

#include "engine/stringutil.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/commctrl.h"
#include "tests/support/LayerFixture.h"

#include <QCoreApplication>

IMPLEMENT_DYNCREATE(SearchMapView, CTopoLayerProcessView)

namespace {

FixtureTable WithFiles(const char* name)
{
    return AttributeTable(name, {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}});
}

FixtureTable Attributes(const char* name, long attributes)
{
    FixtureTable table = AttributeTable(name);
    table.attributes = attributes;
    return table;
}

} // namespace

void SearchBarTest::SetUp()
{
    ModalHook::Reset();
    PopupMenuHook::Reset();

    // The ids that AddPoint, AddRegion and AddLine return are kept, because the attribute rows
    // below use them as their first value to tie a row to its object.
    LayerFixture places("places");
    acb = places.AddPoint(10, 10);
    obrien = places.AddPoint(50, 60);
    trans = places.AddPoint(80, 20);
    plain = places.AddPoint(90, 90);
    ASSERT_TRUE(places.Save(m_dir.File("places.GLB")));
    LayerFixture areas("areas");
    market = areas.AddRegion({{100, 100}, {200, 100}, {200, 150}, {100, 150}});
    ASSERT_TRUE(areas.Save(m_dir.File("areas.GLB")));
    LayerFixture streets("streets");
    leloi = streets.AddLine({{0, 200}, {300, 200}});
    // The family name is what "Road=streets" in city.ini refers to, so the two texts must stay
    // equal.
    SetFieldText(streets.Doc().m_header.szFamily, "streets");
    ASSERT_TRUE(streets.Save(m_dir.File("streets.GLB")));
    m_dir.Write("city.ini", "[RoadView]\r\nRoad=streets\r\n");

    m_databasePath = m_dir.File("city.db");
    // The literal in the "tran hung dao" row is split after \xd1 because the next letter, a, is a
    // hex digit and would otherwise be read as part of the escape.
    m_tables = {
        WithFiles("areas").Row({static_cast<long long>(market), "cho lon", "Cho\xf9 Lo\xf8n", "Q5", nullptr, nullptr}),
        WithFiles("Banks")
            .Row({static_cast<long long>(acb), "acb", "ACB", "Q1", "acb.bmp", nullptr})
            .Row({static_cast<long long>(obrien), "o'brien", "O'Brien", nullptr, nullptr, nullptr})
            .Row({static_cast<long long>(trans), "tran hung dao", "Tra\xe0n Hu\xf8ng \xd1" "a\xefo", "Q1", nullptr, nullptr})
            .Row({static_cast<long long>(plain), nullptr, "No key", "Q5", nullptr, nullptr})
            .Row({999, "ghost", "Ghost", "Q9", nullptr, nullptr}),
        AttributeTable("Streets").Row({static_cast<long long>(leloi), "le loi", "Le\xe2 Lo\xe9i", "Q1"}),
        AttributeTable("Zoos").Row({1, "zoo", "Zoo", "Q2"}),
        Attributes("Hidden", 0x1),
        Attributes("MSysObjects", static_cast<long>(0x80000002)),
        Attributes("vemora_link_table", 0),
    };
    m_map = NewFixtureMap("city", m_databasePath.c_str());
    m_map.record.nCurrentLayer = 0;
    // The order of these entries gives the layers their numbers: Banks 0, areas 1, Streets 2.
    m_map.entries.push_back(NewLayerEntry(m_dir.File("places.GLB"), "Banks"));
    m_map.entries.push_back(NewLayerEntry(m_dir.File("areas.GLB"), "areas"));
    m_map.entries.push_back(NewLayerEntry(m_dir.File("streets.GLB"), "Streets"));
    m_listPath = m_dir.File("city.QLM");
}

void SearchBarTest::TearDown()
{
    // The window goes first, while the document its view shows still exists; only then is the
    // document released.
    Close();
    m_doc.reset();
    ModalHook::Reset();
    PopupMenuHook::Reset();
}

void SearchBarTest::OpenWindow()
{
    // Both files are written from m_map and m_tables at this point, so changes a test makes to
    // them later do not reach the open window.
    m_dir.Write("city.QLM", MapListBytes({m_map}));
    CreateAttributeDatabase(m_databasePath, m_tables);
    OpenWindowOn();
}

void SearchBarTest::OpenMapList(const std::string& listPath)
{
    m_listPath = listPath;
    OpenWindowOn();
    OpenDatabaseAndSearch();
}

void SearchBarTest::OpenWindowOn()
{
    m_doc = std::make_unique<CTovrinDoc>();
    // The fixture's unique_ptr owns the document. With auto-delete on, the framework would delete
    // it when its last view closes, and the pointer would then delete it a second time.
    m_doc->m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_doc->OnOpenDocument(m_listPath.c_str()));
    ASSERT_EQ(m_doc->GetPathName(), m_listPath.c_str());

    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(SearchMapView);
    context.m_pCurrentDoc = m_doc.get();
    m_frame = new SearchMapFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "city", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr, 0,
                                &context));
    // GetActiveMapView answers with this pointer, so it is set before the search bar is created
    // and can ask for the map view.
    m_frame->m_pMapView = static_cast<CView*>(m_frame->GetDescendantWindow(AFX_IDW_PANE_FIRST));
    ASSERT_NE(dynamic_cast<SearchMapView*>(m_frame->m_pMapView), nullptr);
    m_app.m_pMainWnd = m_frame;

    CSearchBar& bar = m_frame->m_wndSearchBar;
    ASSERT_TRUE(bar.Create("Search", m_frame, CSize(235, 235), TRUE, IDW_SEARCH_BAR));
    // Both the bar and the frame must allow docking before DockControlBar is called, and the side
    // asked for, left, is among those both allow.
    bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    m_frame->EnableDocking(CBRS_ALIGN_ANY);
    m_frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    m_frame->InitialUpdateFrame(m_doc.get(), TRUE);
}

void SearchBarTest::Open()
{
    OpenWindow();
    OpenDatabaseAndSearch();
}

void SearchBarTest::OpenDatabaseAndSearch()
{
    // A failed ASSERT in OpenWindowOn leaves only that function, so control still arrives here.
    // Without a frame there is no bar to work on, and Form() would follow a null pointer.
    if (!m_frame)
        return;
    // The database is opened before the search, which takes its rows from it.
    OutBar().OpenMapDatabase();
    Form().Search();
}

void SearchBarTest::Close()
{
    // The frame may exist without a window when its creation failed, hence the handle check.
    // Clearing both pointers lets TearDown call Close again after a test already has.
    if (m_frame && m_frame->GetSafeHwnd())
        m_frame->DestroyWindow();
    m_frame = nullptr;
    m_app.m_pMainWnd = nullptr;
}

std::vector<std::string> SearchBarTest::Results()
{
    std::vector<std::string> rows;
    CListCtrl& list = Form().m_lstResults;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + " | " + list.GetItemText(i, 1).GetString());
    return rows;
}

std::vector<std::string> SearchBarTest::Tables()
{
    std::vector<std::string> rows;
    // A ticked row reads "Banks +", an unticked one just "Banks".
    for (int i = 0; i < LayerList().GetItemCount(); ++i)
        rows.push_back(std::string(LayerList().GetItemText(i, 0).GetString()) + (LayerList().GetCheck(i) ? " +" : ""));
    return rows;
}

std::vector<std::string> SearchBarTest::Favorites()
{
    std::vector<std::string> labels;
    for (int i = 0; i < OutBar().GetFolderItemCount(1); ++i)
        labels.push_back(OutBar().GetFolderItemText(i, 1).GetString());
    return labels;
}

void SearchBarTest::SelectTable(int row)
{
    // The second argument is the new state and the third the mask. As both name the same two bits,
    // the row's other state, such as its tick, is left alone.
    LayerList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void SearchBarTest::SelectResult(int row)
{
    Form().m_lstResults.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void SearchBarTest::Type(const char* text)
{
    Form().m_edtKeyword.SetWindowText(text);
    // The key's search runs once the message loop has come round.
    QCoreApplication::processEvents();
}

void SearchBarTest::FormCommand(UINT id)
{
    // A zero high word in wParam and a zero lParam mark the command as coming from a menu.
    // SendMessage returns after it has been handled, so a test can check the result at once.
    Form().SendMessage(WM_COMMAND, id, 0);
}

int SearchBarTest::ResultRow(const char* name)
{
    CListCtrl& list = Form().m_lstResults;
    // When several rows share the name, the first one is returned.
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == name)
            return i;
    return -1;
}

std::string SearchBarTest::LastMessage() const
{
    const ModalRecord* last = ModalHook::LastShown();
    // Only the latest record counts: if it is of another kind, the answer is empty even when a
    // message box came before it.
    return last && last->kind == ModalRecord::messageBox ? last->text : std::string();
}
