// The application document: opening a map with its ".ini", the linked and
// overview layers, the frame's refresh command, the configuration command,
// the quick-view bar at opening and closing, and maps that ask more than the
// program can give.
#include "app/map/CTovrinDoc.h"

#include "tests/app/MapListFixture.h"

#include "app/shell/CConfigurationDlg.h"
#include "app/quickview/QuickViewHost.h"
#include "app/mapfiles/mapfiles.h"
#include "app/shell/resource.h"

#include "engine/stringutil.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/messagepump.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/LimitedChild.h"
#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The layers of the test map, by index.
enum : int { RING = 0, BUILDINGS = 1, GRAPH = 2, STREETS = 3, PHOTO = 4, LAYER_COUNT = 5 };

// A topology layer whose graph header and layer header carry family words of their own.
void WriteTopologyLayer(const std::string& path, const char* graphFamily, const char* layerFamily)
{
    TopologyFixture roads;
    const int a = roads.AddNode(0, 0), b = roads.AddNode(100, 0);
    roads.AddStreet(a, b);
    SetFieldText(roads.Layer().Doc().m_header.szFamily, layerFamily);
    ASSERT_TRUE(roads.Save(path));
    SetFieldText(roads.header.szFamily, graphFamily);
    ASSERT_TRUE(roads.WriteTopology(path));
}

void WriteVectorLayer(const std::string& path, const char* family)
{
    LayerFixture layer;
    layer.AddPoint(5, 5);
    SetFieldText(layer.Doc().m_header.szFamily, family);
    ASSERT_TRUE(layer.Save(path));
}

class TovrinDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalHook::Reset();
        WriteTopologyLayer(m_dir.File("ring.glt"), "ringroad", "RING");
        WriteVectorLayer(m_dir.File("buildings.GLB"), "Buildings");
        WriteTopologyLayer(m_dir.File("graph.glt"), "Graph", "Streets");
        WriteVectorLayer(m_dir.File("streets.GLB"), "streets");
        m_dir.Write("photo.bmp", "BM");
        CreateAttributeDatabase(m_dir.File("city.db"),
                                {AttributeTable("roads"), AttributeTable("Buildings"), AttributeTable("areas")});
        m_map = NewFixtureMap("city", m_dir.File("city.db").c_str());
        m_map.entries.push_back(NewLayerEntry(m_dir.File("ring.glt"), "roads"));
        m_map.entries.push_back(NewLayerEntry(m_dir.File("buildings.GLB"), "Buildings"));
        m_map.entries.push_back(NewLayerEntry(m_dir.File("graph.glt"), "areas"));
        m_map.entries.push_back(NewLayerEntry(m_dir.File("streets.GLB"), ""));
        m_map.entries.push_back(NewLayerEntry(m_dir.File("photo.bmp"), ""));
        m_listPath = m_dir.Write("city.QLM", MapListBytes({m_map}));
    }
    void TearDown() override { ModalHook::Reset(); }

    void WriteIni(const std::string& text) { m_dir.Write("city.ini", text); }

    // A document as the template makes it, deleting itself when closed.
    static CTovrinDoc* NewDoc()
    {
        return static_cast<CTovrinDoc*>(RUNTIME_CLASS(CTovrinDoc)->CreateObject());
    }

    TempDir m_dir;
    FixtureMap m_map;
    std::string m_listPath;
};

std::vector<int> Bytes(const CByteArray& a)
{
    return std::vector<int>(a.begin(), a.end());
}

std::vector<std::string> Texts(const CStringArray& a)
{
    std::vector<std::string> out;
    for (const CString& s : a)
        out.push_back(s.str());
    return out;
}

TEST_F(TovrinDocTest, ANewDocumentHasTheConfigurationDefaults)
{
    CTovrinDoc doc;
    EXPECT_EQ(doc.m_nAutoSearch, 1);
    EXPECT_EQ(doc.m_nSearchType, 1);
    EXPECT_EQ(doc.m_nInterfaceType, 0);
    EXPECT_EQ(doc.m_nUnitType, 0);
    EXPECT_TRUE(doc.m_strMediaDirectory.IsEmpty());
    EXPECT_EQ(doc.GetTopoLayer(), 0);
    EXPECT_EQ(doc.GetStreetLayer(), -1);
    // File New and a start without a file open no map.
    EXPECT_FALSE(doc.OnNewDocument());
}

TEST_F(TovrinDocTest, OpeningSortsTheLinkedLayersByTableNameWithoutRegardToCase)
{
    CTovrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_listPath.c_str()));
    // Tables roads, Buildings and areas on layers 0, 1 and 2; layers 3 and 4 name none.
    EXPECT_EQ(Bytes(doc.GetLinkedLayers()), (std::vector<int>{GRAPH, BUILDINGS, RING}));
    EXPECT_EQ(Texts(doc.GetLinkedTableNames()), (std::vector<std::string>{"areas", "Buildings", "roads"}));
    // Every layer takes part in the overview, whatever the ".ini" lists.
    EXPECT_EQ(Bytes(doc.GetQuickViewLayers()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(doc.IsQuickViewLayer(PHOTO));
    EXPECT_FALSE(doc.IsQuickViewLayer(LAYER_COUNT));
    EXPECT_TRUE(ModalHook::Shown().empty());
}

TEST_F(TovrinDocTest, EqualTableNamesKeepEveryLayer)
{
    m_map.entries[STREETS] = NewLayerEntry(m_dir.File("streets.GLB"), "ROADS");
    CTovrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_dir.Write("city.QLM", MapListBytes({m_map})).c_str()));
    EXPECT_EQ(Texts(doc.GetLinkedTableNames()), (std::vector<std::string>{"areas", "Buildings", "ROADS", "roads"}));
    EXPECT_EQ(Bytes(doc.GetLinkedLayers()), (std::vector<int>{GRAPH, BUILDINGS, STREETS, RING}));
}

struct IniCase {
    const char* name;
    const char* ini; // nullptr: no ".ini" at all
    int topology;
    int street;
};

class TovrinDocIniTest : public TovrinDocTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(TovrinDocIniTest, FindsTheRoadGraphAndTheStreetLayerByFamilyWord)
{
    const IniCase& c = GetParam();
    if (c.ini)
        WriteIni(c.ini);
    CTovrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_listPath.c_str()));
    EXPECT_EQ(doc.GetTopoLayer(), c.topology);
    EXPECT_EQ(doc.GetStreetLayer(), c.street);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TovrinDocIniTest,
    ::testing::Values(
        IniCase{"NoIniFile", nullptr, 0, -1},
        IniCase{"BothNamedInAnyCase", "[TopoView]\r\nTopo=GRAPH\r\n[RoadView]\r\nRoad=STREETS\r\n", GRAPH, GRAPH},
        // The first layer whose layer header carries the word: layer 2's
        // "Streets" comes before layer 3's "streets".
        IniCase{"StreetLayerIsTheFirstMatch", "[RoadView]\nRoad=streets\n", 0, GRAPH},
        IniCase{"AStreetLayerMayBeLayerZero", "[RoadView]\nRoad=ring\n", 0, RING},
        // A road graph in layer 0 counts as none.
        IniCase{"RoadGraphInLayerZeroIsNone", "[TopoView]\nTopo=RingRoad\n", 0, -1},
        // Topo names a graph header's word, Road a layer header's.
        IniCase{"WordsOfTheOtherHeaderMatchNothing", "[TopoView]\nTopo=Streets\n[RoadView]\nRoad=Graph\n", 0, -1},
        IniCase{"EmptyValuesMatchNothing", "[TopoView]\nTopo=\n[RoadView]\nRoad=\n", 0, -1},
        IniCase{"KeysInOtherSectionsAreNotRead", "[RoadView]\nTopo=Graph\n[TopoView]\nRoad=Streets\n", 0, -1},
        // Numbered series that select nothing are read within what a layer
        // index can name, so a huge count opens at once.
        IniCase{"HugeSeriesCountsAreBounded",
                "[QuickView]\nNum=2000000000\nLayer1=Buildings\n[PicView]\nNum=-5\n[DBView]\nNum=99999999\n"
                "[TopoView]\nTopo=graph\n",
                GRAPH, -1}),
    [](const ::testing::TestParamInfo<IniCase>& info) { return info.param.name; });

TEST_F(TovrinDocTest, AMapThatDoesNotOpenReadsNothing)
{
    WriteIni("[TopoView]\nTopo=Graph\n");
    m_map.entries.push_back(NewLayerEntry(m_dir.File("gone.GLB"), "Gone"));
    CTovrinDoc doc;
    EXPECT_FALSE(doc.OnOpenDocument(m_dir.Write("city.QLM", MapListBytes({m_map})).c_str()));
    EXPECT_EQ(doc.GetTopoLayer(), 0);
    EXPECT_EQ(doc.GetLinkedLayers().GetSize(), 0);
    EXPECT_EQ(doc.GetQuickViewLayers().GetSize(), 0);
    EXPECT_FALSE(doc.OnOpenDocument(m_dir.File("missing.QLM").c_str()));
}

TEST(MapCompanionPathTest, ReplacesTheFileNamesExtension)
{
    EXPECT_EQ(MapCompanionPath("C:\\Maps\\hanoi.QLM", ".ini"), "C:\\Maps\\hanoi.ini");
    EXPECT_EQ(MapCompanionPath("/maps/hanoi.v2.qlm", ".cfg"), "/maps/hanoi.v2.cfg");
    EXPECT_EQ(MapCompanionPath("/maps/hanoi", ".ini"), "/maps/hanoi.ini");
    // A point in a folder name is no extension.
    EXPECT_EQ(MapCompanionPath("C:\\Maps.old\\hanoi", ".fvr"), "C:\\Maps.old\\hanoi.fvr");
    EXPECT_EQ(MapCompanionPath("/home/u/.maps/hanoi", ".ini"), "/home/u/.maps/hanoi.ini");
}

// ---- the map window and the main frame -----------------------------------------

class MapTestView : public CView {
    DECLARE_DYNCREATE(MapTestView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(MapTestView, CView)

// The map window: counts the refresh commands it gets.
class MapTestFrame : public CFrameWnd {
public:
    int m_nRefreshes = 0;

protected:
    void OnRefreshSearchPanes() { ++m_nRefreshes; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MapTestFrame, CFrameWnd)
    ON_COMMAND(ID_REFRESH_SEARCH_PANES, OnRefreshSearchPanes)
END_MESSAGE_MAP()

// A main window that keeps what the documents ask of its quick-view bar.
class QuickViewMainWnd : public CWnd, public QuickViewHost {
public:
    void ShowQuickView(BOOL show) override { m_calls.push_back(show ? "show" : "hide"); }
    void HideQuickViewIfNoDocument(BOOL flag) override { m_calls.push_back(flag ? "hide if none 1" : "hide if none"); }
    std::vector<std::string> m_calls;
};

class TovrinDocWindowTest : public TovrinDocTest {
protected:
    void SetUp() override
    {
        TovrinDocTest::SetUp();
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        TovrinDocTest::TearDown();
    }

    // A map window with one view on the document (both delete themselves).
    MapTestFrame* NewFrame(CTovrinDoc* doc)
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(MapTestView);
        context.m_pCurrentDoc = doc;
        auto* frame = new MapTestFrame;
        EXPECT_TRUE(frame->Create(nullptr, "city", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr, 0,
                                  &context));
        return frame;
    }

    CWinApp m_app{"Tovrin"};
    QuickViewMainWnd m_main;
};

TEST_F(TovrinDocWindowTest, OpeningPostsTheRefreshToTheMapWindowAndShowsTheQuickView)
{
    CTovrinDoc* doc = NewDoc();
    MapTestFrame* frame = NewFrame(doc);
    ASSERT_TRUE(doc->OnOpenDocument(m_listPath.c_str()));
    // Posted: the map window handles it once it is up.
    EXPECT_EQ(frame->m_nRefreshes, 0);
    PumpWaitingMessages();
    EXPECT_EQ(frame->m_nRefreshes, 1);
    EXPECT_EQ(m_main.m_calls, std::vector<std::string>{"show"});

    // Closing the map: the frame and the document go, then the bar is told.
    doc->OnCloseDocument();
    EXPECT_EQ(m_main.m_calls, (std::vector<std::string>{"show", "hide if none"}));
}

TEST_F(TovrinDocWindowTest, AFailedOpenPostsNothing)
{
    m_map.entries.push_back(NewLayerEntry(m_dir.File("gone.GLB"), "Gone"));
    const std::string path = m_dir.Write("city.QLM", MapListBytes({m_map}));
    CTovrinDoc* doc = NewDoc();
    MapTestFrame* frame = NewFrame(doc);
    EXPECT_FALSE(doc->OnOpenDocument(path.c_str()));
    PumpWaitingMessages();
    EXPECT_EQ(frame->m_nRefreshes, 0);
    EXPECT_TRUE(m_main.m_calls.empty());
    frame->DestroyWindow();
}

TEST_F(TovrinDocTest, TheConfigurationCommandEditsTheMapThroughItsDialog)
{
    CTovrinDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(m_listPath.c_str()));
    doc.m_nUnitType = 3;
    doc.m_strMediaDirectory = "C:\\Media";
    CString shownUnit;
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDOK, [&](CObject& d) {
        auto& dialog = static_cast<CConfigurationDlg&>(d);
        dialog.m_unitCombo.GetLBText(dialog.m_unitCombo.GetCurSel(), shownUnit);
        dialog.m_unitCombo.SetCurSel(12);
    });
    // The command as the menu sends it.
    EXPECT_TRUE(doc.OnCmdMsg(ID_CONFIGURATION, 0, nullptr, nullptr));
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_CONFIGURATION);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Configuration");
    EXPECT_EQ(shownUnit, "Kilometres");
    EXPECT_EQ(doc.m_nUnitType, 12);
    EXPECT_EQ(doc.m_strMediaDirectory, "C:\\Media");
}

// ---- maps that ask more than the program can give ---------------------------------

// A map whose entries all name one empty layer.
std::string MapOfEmptyLayers(const TempDir& dir, int layers)
{
    LayerFixture empty;
    if (!empty.Save(dir.File("empty.GLB")))
        return {};
    FixtureMap map = NewFixtureMap("heavy");
    map.entries.assign(static_cast<std::size_t>(layers), NewLayerEntry(dir.File("empty.GLB")));
    return dir.Write("heavy.QLM", MapListBytes({map}));
}

// A map of four layers that claim 8,000,000 points each (512 MB of records),
// more together than the child's memory holds; the files are holes, so that
// they cost no disk.
std::string MapOfHugeLayers(const TempDir& dir)
{
    constexpr DWORD Points = 8000000;
    LayerFixture empty;
    if (!empty.Save(dir.File("empty.GLB")))
        return {};
    std::string bytes = TempDir::Read(dir.File("empty.GLB"));
    LAYER_HEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    header.dwPointCount = Points;
    FixtureMap map = NewFixtureMap("heavy");
    for (int i = 0; i < 4; ++i) {
        const std::string path = dir.Write("huge" + std::to_string(i) + ".GLB",
                                           std::string(reinterpret_cast<const char*>(&header), sizeof header));
        if (truncate(path.c_str(), static_cast<off_t>(sizeof header + 1ull * Points * sizeof(OBJECT_RECORD))) != 0)
            return {};
        map.entries.push_back(NewLayerEntry(path));
    }
    return dir.Write("heavy.QLM", MapListBytes({map}));
}

struct HeavyMap {
    const char* name;
    std::function<std::string(const TempDir&)> write; // the map-list file
    int layers;                                       // when it opens
    const char* said;                                 // in the message when it does not
    bool needsMemoryLimit = false;
};

const HeavyMap kHeavyMaps[] = {
    {"TheMostLayersTheProgramShows", [](const TempDir& d) { return MapOfEmptyLayers(d, MAX_SHOWN_LAYERS); },
     MAX_SHOWN_LAYERS, ""},
    {"OneLayerMore", [](const TempDir& d) { return MapOfEmptyLayers(d, MAX_SHOWN_LAYERS + 1); }, 0,
     "This map has 257 layers, more than the 256 that the program can show"},
    {"ThirtyTwoThousandLayers", [](const TempDir& d) { return MapOfEmptyLayers(d, 32767); }, 0,
     "This map has 32767 layers"},
    {"MoreThanMemoryHolds", MapOfHugeLayers, 0, "Out of memory", true},
};

// Each map opened by the program's open in a child process held to 10 s of
// processor time and 1 GB: it ends in time, opens, or is refused with a
// message that names it, and the program then opens another map.
class HeavyMapOpen : public TovrinDocTest, public ::testing::WithParamInterface<HeavyMap> {};

TEST_P(HeavyMapOpen, OpensOrIsNamedInTimeAndTheProgramGoesOn)
{
    const HeavyMap& heavy = GetParam();
    if (heavy.needsMemoryLimit && UnderAddressSanitizer())
        GTEST_SKIP() << "the sanitizer's build runs without a memory limit";
    const std::string path = heavy.write(m_dir);
    ASSERT_FALSE(path.empty());
    const std::string said = m_dir.File("said.txt");
    const LimitedRun run = RunLimited(
        [&] {
            ModalHook::Reset();
            auto* doc = new CTovrinDoc;
            const bool opened = doc->OnOpenDocument(path.c_str()) != FALSE;
            const int layers = doc->GetLayerArray()->GetSize();
            delete doc;
            std::string text;
            for (const ModalRecord& box : ModalHook::Shown())
                text += box.text + "\n";
            m_dir.Write("said.txt", text);
            CTovrinDoc next;
            if (!next.OnOpenDocument(m_listPath.c_str()))
                return 3;
            return opened ? (layers == heavy.layers ? 1 : 2) : 0;
        },
        10, rlim_t(1) << 30);
    ASSERT_TRUE(run.finished) << "still running after 10 s";
    const std::string text = TempDir::Read(said);
    if (heavy.layers > 0) {
        EXPECT_EQ(run.status, 1) << text;
        EXPECT_EQ(text, "");
    } else {
        EXPECT_EQ(run.status, 0) << text;
        EXPECT_NE(text.find("heavy.QLM"), std::string::npos) << text;
        EXPECT_NE(text.find(heavy.said), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeavyMapOpen, ::testing::ValuesIn(kHeavyMaps),
                         [](const ::testing::TestParamInfo<HeavyMap>& info) { return std::string(info.param.name); });

} // namespace
