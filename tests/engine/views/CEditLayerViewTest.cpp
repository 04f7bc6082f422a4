/*
 * Drives a map edit view with mouse, keyboard and command input, then checks three places for the
 * result: pixels of the window, members of the view and the selection in the layer's document. The
 * fixture fills one layer with known objects at known places, and a test opens either that layer
 * alone or a map double made of several layers. The tool mode word links the parts: commands
 * change it, mouse input acts by it, and the cursor and the command checks follow it. Selection is
 * held twice, as the document's full set and as the view's shorter list, so the tests compare
 * both. Table tests bring the view back to a known state before a row runs, because tool choices
 * build on the previous mode word.
 */
#include "engine/views/CEditLayerView.h"

#include "engine/views/toolcursors.h"

#include "tests/engine/EditViewFixture.h"

#include "platform/gdi/framework/CRgn.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 128, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

// A layer of 400 x 300 map units: a blue line along y = 10, a green point
// at (60, 200), a text at (200, 200) and a line across at y = 250.
class EditLayerViewTest : public EditViewTest {
protected:
    // The styles are set before the objects are added and before a view is opened. Line, point and
    // background get different colours, so a single pixel tells which of them is drawn there.
    void SetUp() override
    {
        EditViewTest::SetUp();
        LAYER_HEADER& header = m_layer.Doc().m_header;
        header.lineStyle = LINE_STYLE{0, Blue, 0, 1, 1.0f};
        header.pointStyle.crColor = Green;
        header.pointStyle.nSize = 2;
        m_top = m_layer.AddLine({{0, 10}, {400, 10}});
        m_point = m_layer.AddPoint(60, 200);
        m_text = m_layer.AddText(200, 200, "Avenyn", -20);
        m_road = m_layer.AddLine({{0, 250}, {400, 250}});
    }
    // Kept apart from SetUp so that a test can add more objects first, as the box selection test
    // does, or open a map of several layers instead.
    void OpenLayer() { Open(&m_layer.Doc()); }

    // The share of the pixels inside a text's label box that are black.
    double InvertedShareOfLabelBox(DWORD id)
    {
        OBJECT_RECORD record;
        void* data = nullptr;
        // EXPECT instead of ASSERT, because a fatal Google Test assertion cannot be used in a
        // function that returns a value. A failed lookup is reported, but the helper runs on.
        EXPECT_GE(Doc().GetRecordAndDataById(&record, &data, id), 0);
        GRAPHIC_VERTEX box[5];
        GetTextLabelBox(&record, data, m_view->GetScale(), box, 5, nullptr);
        // The record's data is handed over to the caller, so it is freed here as soon as the box
        // has been computed from it.
        std::free(data);
        // Corners 0 and 2 are diagonal, and the loops count upwards from the first to the second.
        // This suits unrotated text whose corner 0 is the upper left one in the window.
        const CPoint from = DeviceOf(box[0].x, box[0].y);
        const CPoint to = DeviceOf(box[2].x, box[2].y);
        int inside = 0;
        int black = 0;
        // The scan stays inside the corners, so the edge of the box does not count towards the
        // share.
        for (int y = from.y + 1; y < to.y - 1; ++y)
            for (int x = from.x + 1; x < to.x - 1; ++x, ++inside)
                black += WindowPixel({x, y}) == RGB(0, 0, 0);
        // A box too small to have inner pixels gives 0.0 rather than a division by zero.
        return inside > 0 ? double(black) / inside : 0.0;
    }
    // Does not check the index, so callers first assert the size of the list.
    DWORD ListedId(int i) const { return m_view->m_selectionList[i].record.dwId; }
    CEditLayerDoc& Doc() { return m_layer.Doc(); }

    // Record ids filled in by SetUp, used to tell which object a selection holds.
    DWORD m_top = 0, m_point = 0, m_text = 0, m_road = 0;
};

// ---- the mode word and its cursors -----------------------------------------------------

struct ModeRow {
    const char* name;
    // Applied in order, since a call may toggle or combine with the mode left by the one before.
    std::vector<DWORD> modes; // SetToolMode calls from the select tool
    DWORD word;
    UINT cursor; // a tool cursor, 0 for the arrow, 1 for the default cursor
};

// Turns a table entry into a handle. The view is needed because its default cursor is a member,
// not a resource id. The tests compare handles, so loading the same cursor twice must yield the
// same handle.
HCURSOR CursorOf(UINT cursor, const CEditLayerView* view)
{
    if (cursor == 0)
        return LoadArrowCursor();
    if (cursor == 1)
        return view->m_hDefaultCursor;
    return LoadToolCursor(cursor);
}

// The low digit of the word holds zoom (1) or pan (3) on top of an editing tool. Choosing pan over
// add point gives 0x10003, and choosing it again takes the 3 away and leaves 0x10000.
TEST_F(EditLayerViewTest, TheModeWordAndItsCursorFollowEachToolChoice)
{
    OpenLayer();
    // Move and rotate keep a select part but drop an add part: 0x80400 after 0x10 gives 0x80410,
    // while after 0x10000 it gives plain 0x80400.
    const ModeRow rows[] = {
        {"zoom over select", {1}, 0x11, CURSOR_ZOOM_IN},
        {"zoom again is off, the select cursor back", {0x10, 1, 1}, 0x10, 0},
        {"pan over add point", {0x10000, 3}, 0x10003, CURSOR_PAN},
        {"pan again is off, the add cursor back", {0x10000, 3, 3}, 0x10000, CURSOR_ADD_POINT},
        {"zoom replaces pan", {3, 1}, 0x11, CURSOR_ZOOM_IN},
        {"select clears every part", {0x10000, 3, 0x10}, 0x10, 0},
        {"box select", {0x20}, 0x20, CURSOR_BOX_SELECT},
        {"move keeps the select part", {0x10, 0x80400}, 0x80410, CURSOR_MOVE},
        {"move from the add tool", {0x10000, 0x80400}, 0x80400, CURSOR_MOVE},
        {"rotate keeps the select part", {0x10, 0x80500}, 0x80510, 0},
        {"add text replaces move", {0x10, 0x80400, 0x10700}, 0x10700, CURSOR_ADD_POINT},
        {"an unknown value keeps the word", {0x10000, 0x12345}, 0x10000, 1},
    };
    for (const ModeRow& row : rows) {
        // Written directly rather than through SetToolMode, which would combine the value with the
        // previous row's word. Both cursors are reset too, because switching zoom or pan off
        // brings an earlier cursor back.
        m_view->m_dwToolMode = TOOL_SELECT;
        m_view->m_hCurrentCursor = m_view->m_hRestoreCursor = LoadArrowCursor();
        for (DWORD mode : row.modes)
            m_view->SetToolMode(mode);
        EXPECT_EQ(m_view->m_dwToolMode, row.word) << row.name;
        EXPECT_EQ(m_view->m_hCurrentCursor, CursorOf(row.cursor, m_view)) << row.name;
    }
}

// Cancelling does two jobs: it drops the selection and the unfinished object, and it takes the
// move or rotate part out of the mode word. Add tools stay active.
TEST_F(EditLayerViewTest, CancellingLeavesMoveAndRotateForTheToolTheyCameFrom)
{
    OpenLayer();
    Click(DeviceOf(60, 200));
    Command(ID_MOVE_POINT_OR_TEXT);
    // Set by hand to stand for an object whose first point is already placed, so that the check
    // below proves that CancelEdit resets the flag.
    m_view->m_bFirstPointPending = FALSE;
    m_view->CancelEdit();
    EXPECT_EQ(Doc().GetSelectedCount(), 0) << "the selection goes";
    EXPECT_EQ(m_view->m_selectionList.GetSize(), 0);
    EXPECT_TRUE(m_view->m_bFirstPointPending) << "the object under construction starts over";
    EXPECT_FALSE(m_view->m_bInProgress);

    // What remains is the word without its move or rotate part. 0x80410 falls back to 0x10 with
    // the default cursor, but 0x80400 has no select part to fall back to and becomes 0, with the
    // move cursor left in place.
    const ModeRow rows[] = {
        {"move from select", {0x10, 0x80400}, 0x10, 1},
        {"rotate from select", {0x10, 0x80500}, 0x10, 1},
        {"move from no select part keeps its cursor", {0x10000, 0x80400}, 0, CURSOR_MOVE},
        {"add text stays, with the I-beam", {0x10700}, 0x10700, CURSOR_TEXT},
        {"add point stays", {0x10000}, 0x10000, CURSOR_ADD_POINT},
    };
    for (const ModeRow& row : rows) {
        m_view->m_dwToolMode = TOOL_SELECT;
        for (DWORD mode : row.modes)
            m_view->SetToolMode(mode);
        m_view->CancelEdit();
        EXPECT_EQ(m_view->m_dwToolMode, row.word) << row.name;
        EXPECT_EQ(m_view->m_hCurrentCursor, CursorOf(row.cursor, m_view)) << row.name;
    }
}

// Zoom and pan exclude each other, and a second choice of the same command switches it off. The
// select tool stays in the word underneath, but its check shows only when no navigation part
// covers it.
TEST_F(EditLayerViewTest, NavigationCommandsToggleAndTheirChecksFollow)
{
    OpenLayer();
    Command(ID_ZOOM_IN_RECT);
    EXPECT_EQ(Update(ID_ZOOM_IN_RECT).checked, 1);
    EXPECT_EQ(Update(ID_MOVE_MAP).checked, 0);
    EXPECT_EQ(Update(ID_SELECT_POINT_OR_TEXT).checked, 0) << "the select tool under the zoom takes no click";
    Command(ID_MOVE_MAP);
    EXPECT_EQ(Update(ID_ZOOM_IN_RECT).checked, 0);
    EXPECT_EQ(Update(ID_MOVE_MAP).checked, 1);
    EXPECT_EQ(m_view->m_hCurrentCursor, LoadToolCursor(CURSOR_PAN));
    Command(ID_MOVE_MAP);
    EXPECT_EQ(Update(ID_MOVE_MAP).checked, 0);
    // The exact word is compared, to show that no bit of zoom or pan is left behind.
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
    EXPECT_EQ(Update(ID_SELECT_POINT_OR_TEXT).checked, 1);
}

// Both messages carry HTCLIENT, even the one sent with the pointer over the scroll bar. The view
// therefore has to compare the pointer's position with its client area and cannot rely on the hit
// code.
TEST_F(EditLayerViewTest, TheToolCursorShowsOverTheClientAreaOnly)
{
    OpenLayer();
    Command(ID_VIEW_ZOOM_IN); // the map no longer fits: scroll bars
    ASSERT_TRUE(m_view->GetStyle() & WS_VSCROLL);
    Command(ID_MOVE_MAP);
    // Read after the zoom, because the scroll bars that it brings make the client area smaller.
    CRect client;
    m_view->GetClientRect(&client);
    // Clears the cursor before sending WM_SETCURSOR, so that the handle read back cannot be one
    // left from an earlier call.
    auto pointerAt = [&](int x, int y) {
        POINT p{x, y};
        m_view->ClientToScreen(&p);
        ::SetCursorPos(p.x, p.y);
        ::SetCursor(nullptr);
        m_view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    // The right edge of a client rectangle is exclusive, so right - 1 is the last column inside
    // it.
    EXPECT_EQ(pointerAt(client.right - 1, 20), LoadToolCursor(CURSOR_PAN));
    EXPECT_NE(pointerAt(client.right + 3, 20), LoadToolCursor(CURSOR_PAN)) << "over the scroll bar";
}

// ---- zooming and panning -----------------------------------------------------------------

struct ZoomRow {
    // For a right click the release point equals the press point and sends no message of its own,
    // but it is still compared with m_ptPress. The last three values are the expected scale and
    // the upper left corner of the world window.
    const char* name;
    CPoint press;
    CPoint release;
    bool right;
    double scale, left, top;
};

TEST_F(EditLayerViewTest, TheZoomToolZoomsToTheDraggedRectangleOrAboutAClick)
{
    // The window shows 400 x 300 units at scale 1. Dragging 100 x 50 gives the smaller of 400/100
    // and 300/50, which is 4, so 100 x 75 units are shown around (150, 125) and the top is 125 -
    // 37.5 = 87.5. The short drag zooms about its middle, (103, 102), which gives 103 - 100 = 3
    // and 102 - 75 = 27. The right click would give -300 and -240, but pinning makes both 0.
    const ZoomRow rows[] = {
        {"a drag fills the window", {100, 100}, {200, 150}, false, 4.0, 100.0, 87.5},
        {"a click zooms in by 2 about it", {100, 60}, {100, 60}, false, 2.0, 0.0, -15.0},
        {"a drag of at most 2 % is a click", {100, 100}, {106, 104}, false, 2.0, 3.0, 27.0},
        {"right to left zooms out", {300, 200}, {100, 100}, false, 0.5, -200.0, -150.0},
        {"a right click zooms out by 2, pinned to the map", {100, 60}, {100, 60}, true, 0.5, 0.0, 0.0},
    };
    for (const ZoomRow& row : rows) {
        OpenLayer();
        Command(ID_ZOOM_IN_RECT);
        if (row.right) {
            RightClick(row.press);
        } else {
            Press(row.press);
            // A click row sends no move message, so it tests a plain press and release.
            if (row.release != row.press)
                Move(row.release);
            Release(row.release);
        }
        EXPECT_DOUBLE_EQ(m_view->GetScale(), row.scale) << row.name;
        EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, row.left) << row.name;
        EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, row.top) << row.name;
        EXPECT_EQ(m_view->m_ptPress, row.release) << row.name;
        // The press captures the mouse for the drag, and a capture left over would keep sending
        // mouse input to this view.
        EXPECT_EQ(::GetCapture(), nullptr) << row.name;
        // The next row needs a newly opened view, since its expected numbers start from scale 1
        // and an origin of (0, 0).
        m_host.reset();
    }
}

// The rectangle's right and bottom are exclusive: a drag to y = 150 draws its lower edge at 149.
// Moving on to y = 180 must restore the pixels under the old edge before the new one appears at
// 179.
TEST_F(EditLayerViewTest, TheRubberRectangleFollowsTheDragWithoutDrawingTheMap)
{
    OpenLayer();
    Command(ID_ZOOM_IN_RECT);
    Press({100, 100});
    Move({200, 150});
    EXPECT_EQ(::GetCapture(), m_view->m_hWnd);
    EXPECT_NE(WindowPixel({150, 100}), White) << "top edge";
    EXPECT_NE(WindowPixel({150, 149}), White) << "bottom edge";
    Move({220, 180});
    EXPECT_EQ(WindowPixel({150, 149}), White) << "the old edge is erased";
    EXPECT_NE(WindowPixel({150, 179}), White);
    // Dragging leaves the scale alone; the zoom is applied at the release.
    EXPECT_DOUBLE_EQ(m_view->GetScale(), 1.0);
}

// While the button is down the picture moves but the world window does not. The release then
// subtracts the drag of (50, 20) from the window, so left becomes -50 and the point at (60, 200)
// appears at (110, 220).
TEST_F(EditLayerViewTest, PanningShowsTheShiftedMapThenMovesTheWindow)
{
    OpenLayer();
    Command(ID_MOVE_MAP);
    Press({200, 150});
    Move({250, 170});
    // The blue line lies at y = 10 in the map, so a drag of 20 down shows it at y = 30.
    EXPECT_EQ(WindowPixel({300, 30}), Blue) << "the line shown 50 right and 20 down";
    EXPECT_EQ(WindowPixel({300, 10}), White) << "the strip the map has left";
    EXPECT_EQ(WindowPixel({25, 30}), White) << "the strip on the left";
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 0.0);
    Release({250, 170});
    Paint();
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, -50.0);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, -20.0);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.right, 350.0);
    EXPECT_EQ(WindowPixel({300, 30}), Blue);
    EXPECT_EQ(WindowPixel(DeviceOf(60, 200)), Green);
    EXPECT_EQ(DeviceOf(60, 200), CPoint(110, 220));
}

// Feedback during a drag has to come from something other than a new drawing of the layers, which
// would make dragging slow on a large map.
TEST_F(EditLayerViewTest, NoMouseMoveDrawsTheLayers)
{
    struct Tool {
        const char* name;
        UINT command;
        bool pickText;
        CPoint from;
    };
    const Tool tools[] = {
        {"zoom rectangle", ID_ZOOM_IN_RECT, false, {100, 100}},
        {"pan", ID_MOVE_MAP, false, {100, 100}},
        {"move", ID_MOVE_POINT_OR_TEXT, true, {205, 210}},
        {"rotate", ID_ROTATE_TEXT, true, {260, 200}},
    };
    for (const Tool& tool : tools) {
        OpenLayer();
        // Move and rotate work on the selection, so the text has to be picked before the command
        // is sent.
        if (tool.pickText)
            Click(DeviceOf(205, 210));
        Command(tool.command);
        Press(tool.from);
        // Read after the press, so drawing caused by opening, selecting or pressing is left out of
        // the comparison.
        const int before = m_view->m_layerDraws;
        for (int i = 1; i <= 5; ++i)
            Move({tool.from.x - 10 * i, tool.from.y + 12 * i});
        EXPECT_EQ(m_view->m_layerDraws, before) << tool.name;
        m_host.reset();
    }
}

// ---- selecting ---------------------------------------------------------------------------------

TEST_F(EditLayerViewTest, AClickSelectsAPointOrTextAndNothingElse)
{
    OpenLayer();
    Click(DeviceOf(60, 200));
    ASSERT_EQ(Doc().GetSelectedCount(), 1);
    EXPECT_EQ(Doc().GetSelectedId(0), m_point);
    ASSERT_EQ(m_view->m_selectionList.GetSize(), 1);
    EXPECT_EQ(ListedId(0), m_point);
    EXPECT_EQ(WindowPixel({64, 200}), Red) << "highlighted at once";
    // With the point at x = 60, the columns 69 and 71 lie 9 and 11 pixels away, one on each side
    // of the radius of 10.
    EXPECT_TRUE(m_view->m_feedbackRegion.PtInRegion(69, 200)) << "the circle 10 pixels around the point";
    EXPECT_FALSE(m_view->m_feedbackRegion.PtInRegion(71, 200));

    Click(DeviceOf(205, 210), MK_SHIFT);
    EXPECT_EQ(Doc().GetSelectedId(0), m_point) << "Shift+click changes nothing";
    EXPECT_EQ(m_view->m_selectionList.GetSize(), 1);

    Click(DeviceOf(205, 210));
    ASSERT_EQ(m_view->m_selectionList.GetSize(), 1);
    EXPECT_EQ(ListedId(0), m_text);
    EXPECT_EQ(Doc().GetSelectedCount(), 1);
    RECT glyphs{};
    // The text is anchored at (200, 200). The limits leave 5 pixels of slack, because the exact
    // extent of the glyphs depends on the font.
    m_view->m_feedbackRegion.GetRgnBox(&glyphs);
    EXPECT_GE(glyphs.left, 195) << "the region of the text's glyphs";
    EXPECT_GE(glyphs.top, 195);
    EXPECT_GT(glyphs.right, glyphs.left + 20);

    Click(DeviceOf(150, 250));
    EXPECT_EQ(m_view->m_selectionList.GetSize(), 0) << "a line is not kept";
    EXPECT_EQ(Doc().GetSelectedCount(), 0);
}

// The limit applies to the view's list, not to the document: all 12 points are selected there
// while the list stops at 10.
TEST_F(EditLayerViewTest, BoxSelectListsAtMostTenObjects)
{
    // The points run from x = 20 to 130 at y = 100, inside the box dragged below. The objects from
    // SetUp lie outside it, so the count is exactly 12.
    for (int i = 0; i < 12; ++i)
        m_layer.AddPoint(20 + 10 * i, 100);
    OpenLayer();
    m_view->SetToolMode(TOOL_BOX_SELECT);
    Drag({10, 90}, {{150, 110}});
    EXPECT_EQ(Doc().GetSelectedCount(), 12);
    EXPECT_EQ(m_view->m_selectionList.GetSize(), SELECTION_LIST_LIMIT);

    Drag({300, 50}, {{320, 60}}, MK_SHIFT);
    EXPECT_EQ(Doc().GetSelectedCount(), 12) << "Shift keeps the selection";

    // A listed object toggles out; an 11th is not added.
    GRAPHIC_OBJECT first = ZeroedObject();
    // A copy is needed because the toggle removes the list entry that it was made from, and the
    // same object is toggled back in afterwards.
    CopyGraphicObject(&first, &m_view->m_selectionList[0]);
    m_view->ToggleSelection(&first);
    EXPECT_EQ(m_view->m_selectionList.GetSize(), 9);
    EXPECT_FALSE(m_view->IsInSelectionList(first.record.dwId));
    // Fills the list up to 10 again, so that the next toggle meets a full list.
    m_view->ToggleSelection(&first);
    GRAPHIC_OBJECT other = ZeroedObject();
    ASSERT_GE(Doc().GetObjectById(&other, m_point), 0);
    m_view->ToggleSelection(&other);
    EXPECT_EQ(m_view->m_selectionList.GetSize(), SELECTION_LIST_LIMIT);
    EXPECT_FALSE(m_view->IsInSelectionList(m_point));
    FreeGraphicObject(&first);
    FreeGraphicObject(&other);

    // The same empty box as before, now without Shift, clears the document's selection and the
    // list.
    Drag({300, 50}, {{320, 60}});
    EXPECT_EQ(Doc().GetSelectedCount(), 0);
    EXPECT_EQ(m_view->m_selectionList.GetSize(), 0);
}

// ---- painting ------------------------------------------------------------------------------------

TEST_F(EditLayerViewTest, APaintHighlightsTheSelectionOverTheBackBuffer)
{
    OpenLayer();
    Click(DeviceOf(205, 210));
    // Asserted because the later comparison of label boxes depends on this text being in the list.
    ASSERT_TRUE(m_view->IsInSelectionList(m_text));
    // Selected elsewhere in the program: not in the list.
    Doc().SelectObject(m_point, 0);
    Doc().SelectObject(m_road, 0);
    m_view->Invalidate(FALSE);
    Paint();
    EXPECT_EQ(WindowPixel({64, 200}), Red) << "the point in the highlight style";
    // Counted along the whole road, because a dashed pen leaves gaps and a single pixel could fall
    // into one.
    int redOnRoad = 0;
    for (int x = 0; x < 400; ++x)
        redOnRoad += WindowPixel({x, 250}) == Red;
    EXPECT_GT(redOnRoad, 100) << "the road in the dashed red pen";
    // Texts selected elsewhere get their label box inverted in XOR; the
    // listed text is drawn by the list alone, without its box.
    EXPECT_LT(InvertedShareOfLabelBox(m_text), 0.5);
    const DWORD label = m_layer.AddText(200, 100, "Haga", -20);
    // The text was added after the view was opened, so the visible objects and the back buffer are
    // brought up to date before it is selected.
    m_view->MarkVisibleObjects(nullptr);
    m_view->RedrawBackBuffer();
    Doc().SelectObject(label, 0);
    m_view->Invalidate(FALSE);
    Paint();
    EXPECT_GT(InvertedShareOfLabelBox(label), 0.5);
    EXPECT_LT(InvertedShareOfLabelBox(m_text), 0.5);
}

// ---- commands --------------------------------------------------------------------------------

TEST_F(EditLayerViewTest, EditCommandsAreEnabledByTheSelection)
{
    OpenLayer();
    EXPECT_FALSE(Update(ID_MOVE_POINT_OR_TEXT).enabled);
    EXPECT_FALSE(Update(ID_DELETE_POINT_OR_TEXT).enabled);
    EXPECT_FALSE(Update(ID_ROTATE_TEXT).enabled);
    EXPECT_TRUE(Update(ID_ADD_POINT).enabled);
    EXPECT_TRUE(Update(ID_ADD_TEXT).enabled);

    Click(DeviceOf(60, 200));
    EXPECT_TRUE(Update(ID_MOVE_POINT_OR_TEXT).enabled);
    EXPECT_TRUE(Update(ID_DELETE_POINT_OR_TEXT).enabled);
    EXPECT_FALSE(Update(ID_ROTATE_TEXT).enabled) << "a point does not turn";

    Click(DeviceOf(205, 210));
    EXPECT_TRUE(Update(ID_ROTATE_TEXT).enabled);
    Command(ID_ROTATE_TEXT);
    EXPECT_EQ(Update(ID_ROTATE_TEXT).checked, 1);
    EXPECT_EQ(Update(ID_MOVE_POINT_OR_TEXT).checked, 0);
}

TEST_F(EditLayerViewTest, AddPointIsOffOnTheStreetLayerAndOnALayerWithoutPoints)
{
    // Despite its name, this layer holds one text; what it lacks is points. The layer with no
    // objects at all is places, and there a first point is allowed.
    LayerFixture empty("labels");
    empty.AddText(10, 10, "x");
    LayerFixture places("places");
    MapDouble map({&m_layer.Doc(), &empty.Doc(), &places.Doc()});
    Open(&map);
    map.m_current = 0;
    EXPECT_TRUE(Update(ID_ADD_POINT).enabled);
    // Index 0 is a real layer here and -1 means none, so the same layer loses the command once it
    // is marked as the street layer.
    map.m_street = 0;
    EXPECT_FALSE(Update(ID_ADD_POINT).enabled);
    map.m_street = -1;
    map.m_current = 1;
    EXPECT_FALSE(Update(ID_ADD_POINT).enabled);
    map.m_current = 2;
    EXPECT_TRUE(Update(ID_ADD_POINT).enabled) << "a new layer takes its first point";
    map.m_current = -1;
    EXPECT_FALSE(Update(ID_ADD_TEXT).enabled) << "no current layer";
}

// Choosing the add text tool moves the current layer from 1 to 2: layer 1 is the road graph and
// layer 0 has no texts. The typed text must then raise the count in labels from 1 to 2 and leave
// the graph's at 1.
TEST_F(EditLayerViewTest, TextsTypedOverTheRoadGraphGoIntoALayerForTexts)
{
    // Layer 0 holds points only, layer 1 is the road graph (its clicks belong
    // to the route tools), layer 2 the map's labels.
    LayerFixture places("places");
    places.AddPoint(50, 50);
    LayerFixture graph("graph");
    graph.AddText(10, 10, "x");
    LayerFixture labels("labels");
    labels.AddText(20, 20, "Haga");
    MapDouble map({&places.Doc(), &graph.Doc(), &labels.Doc()});
    Open(&map);
    map.m_topology = 1;
    map.m_current = 1;
    m_view->SaveActiveLayer();

    EXPECT_TRUE(Update(ID_ADD_TEXT).enabled);
    Command(ID_ADD_TEXT);
    EXPECT_EQ(map.m_current, 2);
    Press({100, 100});
    Type("Kiosk");
    // Character 10 ends the typing, and the text is stored in the layer.
    Char(10);
    EXPECT_EQ(LiveIds(labels.Doc(), TABLE_TEXTS).size(), 2u);
    EXPECT_EQ(LiveIds(graph.Doc(), TABLE_TEXTS).size(), 1u);

    // The edit tools stay on the labels, where the new text can be selected
    // and deleted again.
    Command(ID_SELECT_POINT_OR_TEXT);
    EXPECT_EQ(map.m_current, 2);
    // The text was started at (100, 100), so this click falls on its glyphs.
    Click({104, 106});
    ASSERT_EQ(labels.Doc().GetSelectedCount(), 1);
    EXPECT_TRUE(Update(ID_DELETE_POINT_OR_TEXT).enabled);
    Command(ID_DELETE_POINT_OR_TEXT);
    EXPECT_EQ(LiveIds(labels.Doc(), TABLE_TEXTS).size(), 1u);

    // Without a layer beside the road graph the command is off.
    map.m_layers[0] = nullptr;
    map.m_layers[2] = nullptr;
    EXPECT_FALSE(Update(ID_ADD_TEXT).enabled);
    // Sent although the command is disabled, to show that the handler itself refuses to enter the
    // add text mode.
    Command(ID_ADD_TEXT);
    EXPECT_NE(m_view->m_dwToolMode & TOOL_ADD_MASK, TOOL_ADD_TEXT);
    map.m_layers = {&places.Doc(), &graph.Doc(), &labels.Doc()};
}

// SaveActiveLayer stores the current layer, and an edit command brings it back after something
// else has changed the current one. Here 1 is stored, the map is set to 0, and choosing the select
// tool returns it to 1.
TEST_F(EditLayerViewTest, EditCommandsMakeTheRememberedLayerCurrent)
{
    LayerFixture second("labels");
    MapDouble map({&m_layer.Doc(), &second.Doc()});
    Open(&map);
    map.m_current = 1;
    m_view->SaveActiveLayer();
    map.m_current = 0;
    Command(ID_SELECT_POINT_OR_TEXT);
    EXPECT_EQ(map.m_current, 1);
    EXPECT_EQ(m_view->GetCurrentLayerDoc(), &second.Doc());

    // For the road graph index 0 counts as none, unlike the street layer, where 0 is a valid
    // index.
    map.m_topology = 0;
    m_view->ActivateTopologyLayer();
    EXPECT_EQ(map.m_current, 1) << "no road graph: nothing changes";
    map.m_topology = 1;
    map.m_current = 0;
    m_view->ActivateTopologyLayer();
    EXPECT_EQ(map.m_current, 1);
}

} // namespace
