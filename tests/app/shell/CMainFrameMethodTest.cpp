// Route-method selection in the main frame: the method commands with the
// button's text, the toolbars and the code they give the active map view;
// the update marks; the toolbar toggles; Edit Point and the layer list;
// a map window taking its method from the button when it is activated.
#include "app/shell/CMainFrame.h"

#include "tests/app/TovrinAppFixture.h"

#include "app/map/CTovrinDoc.h"
#include "app/outbar/LayerListHost.h"
#include "app/shell/programresources.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"

#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <string>
#include <vector>

// A map window whose layer list has a layer chosen.
class LayerListFrame : public CMDIChildWnd, public LayerListHost {
    // The document template creates its frames from a runtime class, which needs this declaration
    // and the matching IMPLEMENT_DYNCREATE.
    DECLARE_DYNCREATE(LayerListFrame)
public:
    int GetFirstSelectedLayer() override { return s_layer; }
    // Static because the framework creates the frame, so a test can choose the row before a window
    // exists. The value outlasts the window and must be put back to -1.
    static int s_layer;
};
IMPLEMENT_DYNCREATE(LayerListFrame, CMDIChildWnd)
int LayerListFrame::s_layer = -1;

namespace {

COLORREF SurfacePixelOf(HWND hwnd, int x, int y)
{
    HDC dc = ::GetDC(hwnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(hwnd, dc);
    return c;
}

// Screen coordinates, so the edges of different toolbars can be compared directly.
CRect WindowOf(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

class MethodTest : public TovrinAppTest {
protected:
    // The settings are written before Start, so the program comes up with them in place.
    void SetUp() override
    {
        TovrinAppTest::SetUp();
        WriteDefaultSettings();
        ASSERT_TRUE(Start());
    }
    // Writes a map under the given name, opens it and lets idle work finish. Returns null if the
    // view is of another type, which is why tests check the result before they use it. Two windows
    // need two names.
    CTopoLayerProcessView* OpenMapView(const std::string& name)
    {
        CTovrinDoc* doc = Open(WriteMap(name, name));
        Idle();
        return dynamic_cast<CTopoLayerProcessView*>(ViewOf(doc));
    }
    // The message is sent, not posted, so the command has been handled when this returns; no Idle
    // is needed before reading the button text or the view's method.
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
    // The route toolbars that show, by title.
    std::vector<CString> ShownRouteToolbars()
    {
        // The titles come in the fixed order of the list below, whatever the order on screen, so a
        // whole vector can be compared.
        std::vector<CString> shown;
        for (CBCGToolBar* bar : {&Frame()->m_wndShortestPathBar, &Frame()->m_wndNearestN1Bar,
                                 &Frame()->m_wndNearest1NBar, &Frame()->m_wndRelationBar})
            if (bar->IsVisible()) {
                CString title;
                bar->GetWindowText(title);
                shown.push_back(title);
            }
        return shown;
    }
};

// One method command with what it must leave behind in the frame and in the active view.
struct MethodCase {
    const char* name;
    UINT command;
    const char* text;
    const char* toolbar; // the route toolbar shown; nullptr none
    int method;
};

class MethodCommandTest : public MethodTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(MethodCommandTest, SetsTheButtonTheToolbarsAndTheActiveViewsMethod)
{
    const MethodCase& c = GetParam();
    CTopoLayerProcessView* view = OpenMapView("city");
    ASSERT_NE(view, nullptr);
    // The method goes to the active map view, so the check on this view's method means something
    // only if it is the active one.
    ASSERT_EQ(Frame()->GetActiveMapView(), view);
    Command(c.command);
    EXPECT_EQ(Frame()->GetMethodButtonText(), c.text);
    EXPECT_EQ(ShownRouteToolbars(), c.toolbar ? std::vector<CString>{c.toolbar} : std::vector<CString>{});
    EXPECT_TRUE(Frame()->m_wndEditPointBar.IsVisible()) << "no method hides Edit Point";
    EXPECT_EQ(view->m_nRouteMethod, c.method);
    // Goes through all six commands to show that the radio mark has moved: the chosen one has it
    // and the other five do not.
    for (UINT id : {ID_METHOD_NONE, ID_METHOD_SHORTEST_PATH, ID_METHOD_NEAREST_N_TO_ONE, ID_METHOD_NEAREST_ONE_TO_N,
                    ID_METHOD_RELATION, ID_METHOD_EDIT_POINT})
        EXPECT_EQ(StateOf(Frame(), id).radio, id == c.command) << id;
}

// The codes do not follow the order of the commands: N - 1 is 6 and 1 - N is 5. The method buttons
// and the views must agree on these numbers.
INSTANTIATE_TEST_SUITE_P(
    Rows, MethodCommandTest,
    ::testing::Values(MethodCase{"None", ID_METHOD_NONE, "Select Method", nullptr, 0},
                      MethodCase{"ShortestPath", ID_METHOD_SHORTEST_PATH, "Shortest Path", "Shortest Path", 4},
                      MethodCase{"NearestNToOne", ID_METHOD_NEAREST_N_TO_ONE, "Nearest Node N - 1",
                                 "Nearest Node N - 1", 6},
                      MethodCase{"NearestOneToN", ID_METHOD_NEAREST_ONE_TO_N, "Nearest Node 1 - N",
                                 "Nearest Node 1 - N", 5},
                      MethodCase{"Relation", ID_METHOD_RELATION, "Relation", "Relation", 3},
                      MethodCase{"EditPoint", ID_METHOD_EDIT_POINT, "Edit Point", nullptr, 7}),
    [](const ::testing::TestParamInfo<MethodCase>& info) { return info.param.name; });

TEST_F(MethodTest, AMethodsToolbarShowsRightOfTheStandardToolbar)
{
    OpenMapView("city");
    Command(ID_METHOD_NEAREST_ONE_TO_N);
    const CRect standard = WindowOf(Frame()->m_wndToolBar);
    const CRect nearest = WindowOf(Frame()->m_wndNearest1NBar);
    // The two bars touch without a gap: one's left edge is the other's right edge.
    EXPECT_EQ(nearest.left, standard.right);
    EXPECT_EQ(nearest.top, standard.top);
    // The method's toolbar moved elsewhere comes back beside the standard one.
    Frame()->DockControlBar(&Frame()->m_wndRelationBar, AFX_IDW_DOCKBAR_LEFT);
    Command(ID_METHOD_RELATION);
    // The standard bar has shrunk with its button, so the next check measures it again rather than
    // using the old rectangle.
    EXPECT_LT(WindowOf(Frame()->m_wndToolBar).right, standard.right) << "a shorter method text, a narrower button";
    EXPECT_EQ(WindowOf(Frame()->m_wndRelationBar).left, WindowOf(Frame()->m_wndToolBar).right);
    // The bar was docked at the left just before, so the command must also have moved it back to
    // the top dock bar.
    EXPECT_EQ(Frame()->m_wndRelationBar.m_pDockBar, Frame()->GetControlBar(AFX_IDW_DOCKBAR_TOP));
}

// A shorter title leaves nothing of the longer one behind it.
TEST_F(MethodTest, TheStandardToolbarIsRepaintedBehindANarrowerMethodButton)
{
    OpenMapView("city");
    CBCGToolBar& bar = Frame()->m_wndToolBar;
    Idle();
    // The button still reads "Shortest Path", the method at the start; "Relation" is shorter,
    // which frees a strip at its right.
    const CRect wide = bar.GetButton(bar.CommandToIndex(ID_SELECT_METHOD))->m_rect;
    Command(ID_METHOD_RELATION);
    Idle();
    const CRect narrow = bar.GetButton(bar.CommandToIndex(ID_SELECT_METHOD))->m_rect;
    ASSERT_LT(narrow.right, wide.right);
    CRect client;
    bar.GetClientRect(&client);
    int dark = 0;
    // Scans just the strip the button has given up, from its new right edge to the old one, cut
    // off at the bar's client area where there are no more pixels to read.
    for (int x = narrow.right; x < std::min(wide.right, client.right); ++x)
        for (int y = narrow.top; y < narrow.bottom; ++y) {
            const COLORREF c = SurfacePixelOf(bar.GetSafeHwnd(), x, y);
            // Dark in all three channels means a remnant of the old text or frame; a lighter
            // toolbar face does not count.
            if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100)
                ++dark;
        }
    EXPECT_EQ(dark, 0);
}

TEST_F(MethodTest, TheToolbarTogglesChooseTheirMethodOrNone)
{
    CTopoLayerProcessView* view = OpenMapView("city");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(StateOf(Frame(), ID_TOGGLE_RELATION_BAR).check, 0);
    // The toggle first acts as the method's command, with button, view and check mark following.
    // Sent again while its bar shows, it goes back to no method, code 0, instead of just hiding
    // the bar.
    Command(ID_TOGGLE_RELATION_BAR);
    EXPECT_EQ(Frame()->GetMethodButtonText(), "Relation");
    EXPECT_EQ(view->m_nRouteMethod, 3);
    EXPECT_EQ(StateOf(Frame(), ID_TOGGLE_RELATION_BAR).check, 1);

    Command(ID_TOGGLE_RELATION_BAR);
    EXPECT_EQ(Frame()->GetMethodButtonText(), "Select Method");
    EXPECT_EQ(view->m_nRouteMethod, 0);
    EXPECT_TRUE(ShownRouteToolbars().empty());

    Command(ID_TOGGLE_NEAREST_N1_BAR);
    EXPECT_EQ(view->m_nRouteMethod, 6);
    EXPECT_EQ(ShownRouteToolbars(), std::vector<CString>{"Nearest Node N - 1"});
}

TEST_F(MethodTest, TheMethodButtonShowsItsMethodsToolbarAgainWithoutChangingTheMethod)
{
    CTopoLayerProcessView* view = OpenMapView("city");
    Command(ID_METHOD_NEAREST_N_TO_ONE);
    // Hides the bar directly, past the method commands, so the button text and the method stay as
    // they were.
    Frame()->ShowControlBar(&Frame()->m_wndNearestN1Bar, FALSE, FALSE);
    // Set to 4 on purpose while the button stands for 6: had the click sent the method again, the
    // view would now hold 6.
    view->m_nRouteMethod = 4;
    Command(ID_SELECT_METHOD);
    EXPECT_EQ(ShownRouteToolbars(), std::vector<CString>{"Nearest Node N - 1"});
    EXPECT_EQ(view->m_nRouteMethod, 4);

    Command(ID_METHOD_EDIT_POINT);
    // Shows a route toolbar that does not belong to "Edit Point", so that the click has something
    // to hide.
    Frame()->ShowControlBar(&Frame()->m_wndRelationBar, TRUE, FALSE);
    Command(ID_SELECT_METHOD);
    EXPECT_TRUE(ShownRouteToolbars().empty()) << "any other text hides all four";
}

TEST_F(MethodTest, WithNoMapOpenTheMethodsChangeOnlyTheButtonAndTheToolbars)
{
    // The method button and the toggles need a map and are disabled without one, while the method
    // commands themselves still change the frame.
    for (UINT id : {ID_SELECT_METHOD, ID_TOGGLE_SHORTEST_PATH_BAR, ID_TOGGLE_NEAREST_N1_BAR, ID_TOGGLE_NEAREST_1N_BAR,
                    ID_TOGGLE_RELATION_BAR})
        EXPECT_FALSE(StateOf(Frame(), id).enabled) << id;
    EXPECT_TRUE(StateOf(Frame(), ID_METHOD_SHORTEST_PATH).radio);
    Command(ID_METHOD_RELATION);
    EXPECT_EQ(Frame()->GetMethodButtonText(), "Relation");
    EXPECT_EQ(ShownRouteToolbars(), std::vector<CString>{"Relation"});

    OpenMapView("city");
    for (UINT id : {ID_SELECT_METHOD, ID_TOGGLE_SHORTEST_PATH_BAR, ID_TOGGLE_RELATION_BAR})
        EXPECT_TRUE(StateOf(Frame(), id).enabled) << id;
}

TEST_F(MethodTest, EditPointMakesTheLayerChosenInTheLayerListCurrent)
{
    // Must be set before the map is opened, since the template creates the frame window from this
    // class at that moment.
    m_app->m_pDocTemplate->m_pFrameClass = RUNTIME_CLASS(LayerListFrame);
    CTopoLayerProcessView* view = OpenMapView("city");
    ASSERT_NE(view, nullptr);
    auto* doc = static_cast<CTovrinDoc*>(view->GetDocument());
    ASSERT_EQ(doc->GetLinkedLayers().GetSize(), 2);

    // The list's row of "streets", the road graph.
    doc->SetCurrentLayer(PLACES_LAYER);
    // The current layer is the other one at this point, so the change made by Edit Point can be
    // seen.
    LayerListFrame::s_layer = GRAPH_LAYER;
    Command(ID_METHOD_EDIT_POINT);
    EXPECT_EQ(doc->GetCurrentLayer(), GRAPH_LAYER);
    EXPECT_EQ(view->m_nRouteMethod, 7);

    // No row chosen, or one that names no layer: the layer stays.
    doc->SetCurrentLayer(PLACES_LAYER);
    LayerListFrame::s_layer = -1;
    Command(ID_METHOD_EDIT_POINT);
    EXPECT_EQ(doc->GetCurrentLayer(), PLACES_LAYER);
    // Other methods leave the current layer alone.
    LayerListFrame::s_layer = GRAPH_LAYER;
    Command(ID_METHOD_RELATION);
    EXPECT_EQ(doc->GetCurrentLayer(), PLACES_LAYER);
    // The static value would otherwise carry over into tests that run later in the same process.
    LayerListFrame::s_layer = -1;
}

TEST_F(MethodTest, AMapWindowThatBecomesActiveTakesTheMethodOfTheButton)
{
    CTopoLayerProcessView* first = OpenMapView("first");
    CTopoLayerProcessView* second = OpenMapView("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The window opened last is the active one, so the next command goes to it and not to the
    // first.
    EXPECT_EQ(Frame()->GetActiveMapView(), second);
    Command(ID_METHOD_RELATION);
    EXPECT_EQ(second->m_nRouteMethod, 3);
    EXPECT_EQ(first->m_nRouteMethod, 4) << "only the active window's method changes";

    // Activation makes the window take over the button's method: the first view changes from 4 to
    // 3 without a command of its own.
    Frame()->MDIActivate(first->GetParentFrame());
    Idle();
    EXPECT_EQ(Frame()->GetActiveMapView(), first);
    EXPECT_EQ(first->m_nRouteMethod, 3);

    // Edit Point and "Select Method" read as no method there.
    Command(ID_METHOD_EDIT_POINT);
    Frame()->MDIActivate(second->GetParentFrame());
    Idle();
    // Edit Point sent as a command gives the active view code 7, but a window activated while the
    // button reads "Edit Point" gets 0; the 3 it held before is replaced.
    EXPECT_EQ(second->m_nRouteMethod, 0);
}

TEST_F(MethodTest, AWayFilesMethodArrivesAsTheMethodsCommand)
{
    CTopoLayerProcessView* view = OpenMapView("city");
    ASSERT_NE(view, nullptr);
    // The view passes on a command id, not a method code. The frame turns it into code 5, and the
    // button text changes as if the user had chosen the method.
    view->SendMethodCommand(ID_METHOD_NEAREST_ONE_TO_N);
    EXPECT_EQ(Frame()->GetMethodButtonText(), "Nearest Node 1 - N");
    EXPECT_EQ(view->m_nRouteMethod, 5);
}

} // namespace

namespace {

TEST_F(MethodTest, ClosingTheActiveMapWindowLeavesNoTargetBehind)
{
    CTopoLayerProcessView* first = OpenMapView("first");
    CTopoLayerProcessView* second = OpenMapView("second");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Frame()->GetActiveMapView(), second);
    // The close is handled before this returns, so from here on second may point to a destroyed
    // view; it is compared below but not dereferenced.
    second->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_NE(Frame()->GetActiveMapView(), second);
    Command(ID_METHOD_RELATION);
    Idle();
    // The remaining window has become the target, so the Relation command reached it and its
    // method is 3.
    EXPECT_EQ(Frame()->GetActiveMapView(), first);
    EXPECT_EQ(first->m_nRouteMethod, 3);
}

} // namespace
