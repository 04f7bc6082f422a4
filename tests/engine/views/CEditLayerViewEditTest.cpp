/*
 * Drives the edit view with commands, mouse events, keys and dialog answers, then reads the
 * outcome from the layer, the map double, the messages shown and the window pixels. A command sets
 * the tool mode, a press starts or picks an object, moves give feedback, and a release, right
 * click or typed character completes the step. Answers must be queued before the event that opens
 * the dialog, because the dialog ends inside that call. Selections live both in the layer and in
 * the view's own list, and several tests make the two disagree.
 */
#include "engine/views/CEditLayerView.h"

#include "engine/views/CPointDataDlg.h"
#include "engine/errors.h"

#include "tests/engine/EditViewFixture.h"

#include "engine/blocks/BlockLock.h"
#include "engine/blocks/CBlockArchive.h"

#include "tests/support/TempDir.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"
#include "platform/base/msgbox.h"
#include "platform/ui/winapi/caret.h"
#include "tests/support/ByValue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// A map of one layer "Streets": points at (60, 200) and (300, 60), texts at
// (200, 200) and (100, 40).
class EditToolsTest : public EditViewTest {
protected:
    // The objects and the table name are in place before Open, so the view starts on a complete
    // map. The ids are kept because the tests pick and compare objects by them.
    void SetUp() override
    {
        EditViewTest::SetUp();
        m_point = m_layer.AddPoint(60, 200);
        m_other = m_layer.AddPoint(300, 60);
        m_text = m_layer.AddText(200, 200, "Avenyn", -20);
        m_layer.AddText(100, 40, "Haga", -20);
        m_map.m_tables[0] = "Streets";
        Open(&m_map);
    }
    CEditLayerDoc& Layer() { return m_layer.Doc(); }
    std::vector<DWORD> Points() { return LiveIds(Layer(), TABLE_POINTS); }
    std::vector<DWORD> Texts() { return LiveIds(Layer(), TABLE_TEXTS); }
    // The next point data dialog: the texts typed into it, then `result`.
    void AnswerPointData(int result, const char* name = "Kiosk", const char* address = "Avenyn 1",
                         const char* telFax = "031-123", const char* comment = "open late")
    {
        // The function runs when the dialog opens, so m_caption is filled after the next release
        // and not here. It captures the texts as pointers, so a caller's strings must live until
        // then; literals do.
        ModalHook::QueueDialogAnswer(IDD_POINT_DATA, result, [=, this](CObject& dialog) {
            auto& data = dynamic_cast<CPointDataDlg&>(dialog);
            data.GetDlgItemText(IDC_POINT_CAPTION, m_caption);
            data.SetDlgItemText(IDC_POINT_NAME, name);
            data.SetDlgItemText(IDC_POINT_ADDRESS, address);
            data.SetDlgItemText(IDC_POINT_TELFAX, telFax);
            data.SetDlgItemText(IDC_POINT_COMMENT, comment);
        });
    }
    DWORD NewestId(int table)
    {
        // This relies on LiveIds listing the newest object last. 0 stands for an empty table, and
        // no new id has that value, as ids start at 4.
        const std::vector<DWORD> ids = LiveIds(Layer(), table);
        return ids.empty() ? 0 : ids.back();
    }

    // The map double is built with the address of the fixture's layer document, which belongs to
    // the base class and so exists before this member.
    MapDouble m_map{{&m_layer.Doc()}};
    DWORD m_point = 0, m_other = 0, m_text = 0;
    CString m_caption;
};

// ---- adding a point -------------------------------------------------------------------------

TEST_F(EditToolsTest, APointIsAddedWithItsAttributeRowAndTheToolReturnsToSelect)
{
    Command(ID_ADD_POINT);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_ADD_POINT);
    Press({120, 80});
    // Counts the pixels that are no longer white in a 9 by 9 square around the press. Asking for
    // more than 8 leaves the exact shape of the marker open.
    int marked = 0;
    for (int y = 76; y <= 84; ++y)
        for (int x = 116; x <= 124; ++x)
            marked += WindowPixel({x, y}) != White;
    EXPECT_GT(marked, 8) << "the marker of the new point";
    // The press has drawn the marker, but the dialog comes with the release, so the answer is
    // queued between the two.
    AnswerPointData(IDOK);
    Release({120, 80});

    EXPECT_STREQ(m_caption, "Active Layer : Streets");
    ASSERT_EQ(Points().size(), 3u);
    const DWORD id = NewestId(TABLE_POINTS);
    // The low two bits of an id name its table, and points have 0 there.
    EXPECT_EQ(id & 3, 0u);
    EXPECT_EQ(RecordOf(Layer(), id).x1, 120.0);
    EXPECT_EQ(RecordOf(Layer(), id).y1, 80.0);
    ASSERT_EQ(m_map.m_added.size(), 1u);
    EXPECT_EQ(m_map.m_added[0].id, id);
    EXPECT_EQ(m_map.m_added[0].name, "Kiosk");
    EXPECT_EQ(m_map.m_added[0].address, "Avenyn 1");
    EXPECT_EQ(m_map.m_added[0].telFax, "031-123");
    EXPECT_EQ(m_map.m_added[0].comment, "open late");
    EXPECT_EQ(m_map.m_searches, 1);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
}

TEST_F(EditToolsTest, ALongTableNameIsCutToTheCaptionLineAndThePointIsStillAdded)
{
    const std::string table(60, 't');
    m_map.m_tables[0] = table;
    Command(ID_ADD_POINT);
    Press({120, 80});
    AnswerPointData(IDOK);
    Release({120, 80});
    // The prefix takes 15 characters, so 35 of the 60 letters fit into the 50 of the caption line.
    EXPECT_EQ(std::string(m_caption), ("Active Layer : " + table).substr(0, 50));
    EXPECT_EQ(Points().size(), 3u);
    ASSERT_EQ(m_map.m_added.size(), 1u);
    EXPECT_EQ(m_map.m_added[0].name, "Kiosk");
}

TEST_F(EditToolsTest, AfterCancelThePointStaysWhereItWasStarted)
{
    Command(ID_ADD_POINT);
    Press({120, 80});
    // Cancel ends the dialog but not the point: it stays in progress at (120, 80) and waits for
    // another release or a right click.
    AnswerPointData(IDCANCEL);
    Release({120, 80});
    EXPECT_EQ(Points().size(), 2u);
    // A later press does not move it; OK on the next release adds it there.
    Press({150, 150});
    AnswerPointData(IDOK);
    Release({150, 150});
    ASSERT_EQ(Points().size(), 3u);
    EXPECT_EQ(RecordOf(Layer(), NewestId(TABLE_POINTS)).x1, 120.0);
    EXPECT_EQ(m_map.m_added.size(), 1u);

    // Cancel, then a right click: the point without a row.
    Command(ID_ADD_POINT);
    Press({220, 90});
    AnswerPointData(IDCANCEL);
    Release({220, 90});
    // A right click stores the point in progress without asking for data. The number of rows
    // therefore stays at 1, and the tool stays on instead of returning to select.
    RightClick({10, 10});
    ASSERT_EQ(Points().size(), 4u);
    EXPECT_EQ(RecordOf(Layer(), NewestId(TABLE_POINTS)).x1, 220.0);
    EXPECT_EQ(m_map.m_added.size(), 1u);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_ADD_POINT);
}

TEST_F(EditToolsTest, CtrlClickPlacesThePointOnTheNearestObject)
{
    Command(ID_ADD_POINT);
    // With Ctrl held, the point takes the coordinates of the object nearby. The press is 3 and 4
    // units off, a distance of 5 from the point at (60, 200).
    Press(DeviceOf(63, 204), MK_CONTROL);
    AnswerPointData(IDOK);
    Release(DeviceOf(63, 204), MK_CONTROL);
    const OBJECT_RECORD added = RecordOf(Layer(), NewestId(TABLE_POINTS));
    EXPECT_EQ(added.x1, 60.0);
    EXPECT_EQ(added.y1, 200.0);
}

TEST_F(EditToolsTest, APointWhoseRowFailsIsNotKept)
{
    // The dialog ends with OK but the row cannot be inserted. The point has to be withdrawn then,
    // or the layer would hold a place whose data was lost.
    m_map.m_rowsWork = FALSE;
    Command(ID_ADD_POINT);
    Press({120, 80});
    AnswerPointData(IDOK);
    Release({120, 80});
    EXPECT_EQ(Points().size(), 2u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Data could not be inserted.\nThe place is not added."});
    EXPECT_EQ(m_map.m_searches, 0);
}

// A map that can take no row refuses the place at once: nothing stays in
// progress for a later right click to add.
TEST_F(EditToolsTest, ARefusedPlaceEndsThePointInProgress)
{
    // No dialog answer is queued in this test, because the refusal comes before the dialog would
    // open. The map's text is shown with the view's own line added below it.
    m_map.m_refusal = "city.db\nThe attribute database is missing.";
    Command(ID_ADD_POINT);
    Press({120, 80});
    Release({120, 80});
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"city.db\nThe attribute database is missing.\nThe place is not added."});
    // A right click stores a point that is in progress, so an unchanged count proves that the
    // refusal ended it.
    RightClick({10, 10});
    Paint();
    EXPECT_EQ(Points().size(), 2u);
    EXPECT_TRUE(m_map.m_added.empty());
    EXPECT_EQ(Messages().size(), 1u);
    for (int y = 76; y <= 84; ++y)
        for (int x = 116; x <= 124; ++x)
            ASSERT_EQ(WindowPixel({x, y}), White) << "the marker is gone: " << x << ", " << y;
}

TEST_F(EditToolsTest, WithoutANameTheDialogCannotEndWithOK)
{
    Command(ID_ADD_POINT);
    Press({120, 80});
    // OK with an empty name does not close the dialog as accepted, so neither a point nor a row
    // may appear.
    AnswerPointData(IDOK, "");
    Release({120, 80});
    EXPECT_EQ(Points().size(), 2u);
    EXPECT_TRUE(m_map.m_added.empty());
}

// ---- typing a text -------------------------------------------------------------------------------

TEST_F(EditToolsTest, TypedCharactersBecomeATextWithANewId)
{
    // Taken before typing starts, since the expected id below is built from the highest id the
    // layer had until then.
    const DWORD highest = Layer().m_header.dwHighestId;
    Command(ID_ADD_TEXT);
    Press({100, 100});
    EXPECT_TRUE(IsCaretShown());
    EXPECT_EQ(GetCaretRect().left, 100);
    EXPECT_EQ(GetCaretRect().top, 100);
    EXPECT_EQ(GetCaretRect().bottom - GetCaretRect().top, 13) << "as high as the typing font";

    Type("ab");
    EXPECT_GT(GetCaretRect().left, 105) << "behind the text";
    EXPECT_EQ(GetCaretRect().top, 100);
    // Character 13 starts a new line, and it is stored as CR and LF.
    Char(13);
    EXPECT_EQ(GetCaretRect().left, 100) << "at the start of the next line";
    EXPECT_GT(GetCaretRect().top, 110);
    Type("c");
    // The count is of bytes: a, b, CR, LF and c make 5, without a NUL as long as the text is being
    // typed.
    EXPECT_EQ(ByValue(m_view->m_newObject.record.dwCount), 5u);
    // Character 10, which Ctrl+Enter sends, ends the typing and stores the text.
    Char(10);

    ASSERT_EQ(Texts().size(), 3u);
    const DWORD id = NewestId(TABLE_TEXTS);
    EXPECT_EQ(id, MakeObjectId(TABLE_TEXTS, highest));
    TEXT_HEADER header;
    EXPECT_EQ(TextOf(Layer(), id, &header), "ab\r\nc");
    EXPECT_EQ(RecordOf(Layer(), id).dwCount, 6u) << "five bytes and the NUL";
    EXPECT_EQ(RecordOf(Layer(), id).x1, 100.0);
    EXPECT_EQ(header.dRefScale, 1.0);
    // A negative height asks for the character height without internal leading; its 13 matches the
    // height of the caret above.
    EXPECT_EQ(header.lf.lfHeight, -13);
    EXPECT_STREQ(header.lf.lfFaceName, "Times New Roman");
    EXPECT_FALSE(IsCaretShown());
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_ADD_TEXT) << "the tool stays on";
}

TEST_F(EditToolsTest, BackspaceTabAndEmptyTextsAddNothing)
{
    Command(ID_ADD_TEXT);
    Press({100, 100});
    Char(8);
    EXPECT_TRUE(m_view->m_strTypedText.IsEmpty()) << "Backspace on nothing";
    Type("x\t");
    // One Backspace empties the text, so the tab was not taken in; otherwise the x would still be
    // there.
    Char(8);
    EXPECT_TRUE(m_view->m_strTypedText.IsEmpty());
    Press({200, 50}); // commits the empty text: nothing
    RightClick({200, 50});
    EXPECT_EQ(Texts().size(), 2u);

    // A press commits the text being typed and starts the next.
    Press({100, 250});
    Type("Vasa");
    // This press does two jobs: it stores "Vasa" and opens a new text at the new place.
    Press({300, 250});
    Type("Linne");
    Command(ID_SELECT_POINT_OR_TEXT); // the text being typed goes without being stored
    ASSERT_EQ(Texts().size(), 3u);
    EXPECT_EQ(TextOf(Layer(), NewestId(TABLE_TEXTS)), "Vasa");
    EXPECT_TRUE(m_view->m_strTypedText.IsEmpty());
}

TEST_F(EditToolsTest, AStoreFailureIsShownAndNothingIsAdded)
{
    Command(ID_ADD_TEXT);
    Press({100, 100});
    Type("Vasa");
    // Set after the typing, so the failure meets the allocation made while the text is stored, not
    // an earlier one.
    SetGlobalMemoryFailures(1);
    Char(10);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(Texts().size(), 2u);
    CString expected;
    // The expected message is looked up from error -2, so the test holds even if the wording
    // changes.
    ASSERT_TRUE(GetErrorMessageText(-2, nullptr, expected));
    EXPECT_EQ(Messages(), std::vector<std::string>{static_cast<const char*>(expected)});
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Error");
}

// ---- moving ------------------------------------------------------------------------------------

TEST_F(EditToolsTest, AMovedPointOrTextFollowsThePointerOrLeavesACopy)
{
    // The rows share one layer. A plain move is undone at the end of its row and a copy leaves the
    // original in place, so each row finds the object where the grab point expects it.
    struct Row {
        const char* name;
        CPoint grab;     // where the object is picked and the drag starts
        DWORD id;
        UINT flags;
    };
    const Row rows[] = {
        {"a point", {60, 200}, m_point, 0},
        {"a copy of a point", {60, 200}, m_point, MK_CONTROL},
        {"a text", {205, 210}, m_text, 0},
        {"a copy of a text", {205, 210}, m_text, MK_CONTROL},
    };
    for (const Row& row : rows) {
        const DWORD id = row.id;
        const int table = GetIdTable(id);
        const OBJECT_RECORD before = RecordOf(Layer(), id);
        const std::size_t count = LiveIds(Layer(), table).size();
        // The click puts the object into the view's own selection list, which the move command
        // depends on.
        Click(row.grab);
        ASSERT_TRUE(m_view->IsInSelectionList(id)) << row.name;
        Command(ID_MOVE_POINT_OR_TEXT);
        // Two flags are set together: the tool is moving while the selection mode stays on beneath
        // it.
        EXPECT_EQ(m_view->m_dwToolMode, TOOL_MOVE | TOOL_SELECT) << row.name;
        const CPoint to(row.grab.x + 40, row.grab.y + 30);
        // What counts is the travel from press to release, here 40 and 30. The text is grabbed at
        // (205, 210), away from its anchor at (200, 200), and still moves by just that much.
        Drag(row.grab, {{row.grab.x + 20, row.grab.y + 10}, to}, row.flags);

        EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT) << row.name;
        EXPECT_EQ(Layer().GetSelectedCount(), 0) << row.name;
        const OBJECT_RECORD after = RecordOf(Layer(), id);
        // With Ctrl the original keeps its place and a new object with its own id appears at the
        // shifted position.
        if (row.flags & MK_CONTROL) {
            EXPECT_EQ(after.x1, before.x1) << row.name;
            ASSERT_EQ(LiveIds(Layer(), table).size(), count + 1) << row.name;
            const OBJECT_RECORD copy = RecordOf(Layer(), NewestId(table));
            EXPECT_NE(copy.dwId, id);
            EXPECT_EQ(copy.x1, before.x1 + 40) << row.name;
            EXPECT_EQ(copy.y1, before.y1 + 30) << row.name;
        } else {
            EXPECT_EQ(after.x1, before.x1 + 40) << row.name;
            EXPECT_EQ(after.y1, before.y1 + 30) << row.name;
            EXPECT_EQ(LiveIds(Layer(), table).size(), count) << row.name;
            // Back for the next row.
            Click(to);
            // The finished move has emptied the selection, so the object was clicked again before
            // this command.
            Command(ID_MOVE_POINT_OR_TEXT);
            Drag(to, {row.grab});
        }
    }
}

TEST_F(EditToolsTest, AMovedPointShowsAnOutlineTenPixelsAcross)
{
    Click({60, 200});
    Command(ID_MOVE_POINT_OR_TEXT);
    const OBJECT_RECORD& box = m_view->m_workObject.record;
    EXPECT_EQ(GetObjectType(box.wType), TYPE_POLYLINE) << "the rectangle as a vertex list";
    // Pixels and map units coincide in this window, so ten pixels are ten units: the box runs from
    // 55 to 65 around x = 60.
    EXPECT_DOUBLE_EQ(box.x2 - box.x1, 10.0);
    EXPECT_DOUBLE_EQ(box.y2 - box.y1, 10.0);
    EXPECT_DOUBLE_EQ(m_view->m_dCentreX, 60.0);
    EXPECT_DOUBLE_EQ(m_view->m_dCentreY, 200.0);
}

TEST_F(EditToolsTest, MoveFeedbackInvertsOnlyWhatChanges)
{
    // A text: the glyphs follow the pointer, and coming back restores the window.
    Click({205, 210});
    Command(ID_MOVE_POINT_OR_TEXT);
    Paint();
    Press({205, 210});
    // Taken after the press, so that any feedback drawn by the press itself is part of the picture
    // to which the return must lead back.
    const std::vector<COLORREF> pressed = WindowPixels();
    Move({245, 240});
    EXPECT_NE(WindowPixels(), pressed);
    // Inverting the same pixels twice restores them. If the old outline were not inverted again
    // before the new one is drawn, traces would remain here.
    Move({205, 210});
    EXPECT_EQ(WindowPixels(), pressed);
    Release({205, 210});
    EXPECT_EQ(RecordOf(Layer(), m_text).x1, 200.0) << "no travel, no move";

    // A point: a circle leaves each place it passes back as it was.
    Paint();
    Click({60, 200});
    Command(ID_MOVE_POINT_OR_TEXT);
    Paint();
    // This picture is taken before the press, so the place where the drag starts may differ later
    // and is left out of the comparison below.
    const std::vector<COLORREF> before = WindowPixels();
    Press({60, 200});
    // An intermediate stop 40 pixels from both ends. Its circle lies outside the two areas left
    // out below, so a leftover there would be noticed.
    Move({100, 200});
    Move({140, 200});
    const std::vector<COLORREF> now = WindowPixels();
    CRect client;
    m_view->GetClientRect(&client);
    int changed = 0;
    for (int y = 0; y < client.Height(); ++y) {
        for (int x = 0; x < client.Width(); ++x) {
            const std::size_t i = static_cast<std::size_t>(y * client.Width() + x);
            // 121 is 11 squared: pixels less than 11 from the start or the end may change, and the
            // others must match the first picture.
            const bool atStart = (x - 60) * (x - 60) + (y - 200) * (y - 200) < 121;
            const bool atEnd = (x - 140) * (x - 140) + (y - 200) * (y - 200) < 121;
            if (!atStart && !atEnd) {
                EXPECT_EQ(now[i], before[i]) << "pixel " << x << ", " << y;
            }
            changed += atEnd && now[i] != before[i];
        }
    }
    // A disc of radius 10 covers about 314 pixels, so more than 200 changed ones mean a filled
    // circle and not a thin ring.
    EXPECT_GT(changed, 200) << "the circle where the point is dragged";
    Release({140, 200});
    EXPECT_EQ(RecordOf(Layer(), m_point).x1, 140.0);
}

// ---- rotating --------------------------------------------------------------------------------------

TEST_F(EditToolsTest, ATextFollowsThePointerAroundItsAnchor)
{
    Click({205, 210});
    Command(ID_ROTATE_TEXT);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_ROTATE | TOOL_SELECT);
    // The start angle of an unrotated text is given as 360 degrees, not 0.
    EXPECT_DOUBLE_EQ(m_view->m_dStartAngle, 360.0);
    Press({260, 200});
    const CPoint around[] = {{200, 260}, {140, 200}, {200, 140}, {260, 200}};
    // Orientation is in tenths of a degree, counterclockwise. Window y grows downwards, so the
    // pointer below the anchor at (200, 260) means 270 degrees, or 2700. To the left is 1800,
    // above 900, and back on the right 3600 rather than 0.
    const LONG orientations[] = {2700, 1800, 900, 3600};
    for (int i = 0; i < 4; ++i) {
        Move(around[i]);
        TEXT_HEADER header;
        // The header is read in the middle of the drag: each move already changes the stored text,
        // not just the feedback on the screen.
        TextOf(Layer(), m_text, &header);
        EXPECT_EQ(header.lf.lfOrientation, orientations[i]) << "step " << i;
        EXPECT_EQ(RecordOf(Layer(), m_text).x1, 200.0) << "the anchor stays";
    }
    Release({260, 200});
    TEXT_HEADER header;
    TextOf(Layer(), m_text, &header);
    // The modulo accepts both 0 and 3600, which are the same direction.
    EXPECT_EQ(header.lf.lfOrientation % 3600, 0) << "once around: the rotation it started with";
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
    EXPECT_EQ(Layer().GetSelectedCount(), 0);
    EXPECT_TRUE(m_map.IsModified()) << "the map knows its layer changed";
}

TEST_F(EditToolsTest, MoveAndRotateStayOffForASelectionTheViewDidNotMake)
{
    // Selecting through the document leaves the view's own list empty, and moving and rotating
    // depend on that list.
    Layer().SelectObject(m_text, 0);
    EXPECT_FALSE(Update(ID_MOVE_POINT_OR_TEXT).enabled);
    EXPECT_FALSE(Update(ID_ROTATE_TEXT).enabled);
    // The command is sent although its menu item is disabled, so the handler has to check the
    // selection for itself.
    Command(ID_MOVE_POINT_OR_TEXT);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
    Command(ID_ROTATE_TEXT);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
}

TEST_F(EditToolsTest, MoveAndRotateGoOffWhenTheSelectionIsChangedElsewhere)
{
    // A text clicked here, then a street located by the search form: the
    // tools must not work on the street in the text's place.
    const DWORD street = m_layer.AddLine({{10, 150}, {390, 150}});
    Click(DeviceOf(205, 210));
    ASSERT_TRUE(m_view->IsInSelectionList(m_text));
    EXPECT_TRUE(Update(ID_MOVE_POINT_OR_TEXT).enabled);
    EXPECT_TRUE(Update(ID_ROTATE_TEXT).enabled);
    // From here the layer has the street selected while the click had put the text into the view's
    // list. The tools must notice that the two no longer agree.
    Layer().DeselectObject(ID_ALL_SELECTED);
    Layer().SelectObject(street, 0);
    EXPECT_FALSE(Update(ID_MOVE_POINT_OR_TEXT).enabled);
    EXPECT_FALSE(Update(ID_ROTATE_TEXT).enabled);
    Command(ID_MOVE_POINT_OR_TEXT);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
}

// ---- deleting -------------------------------------------------------------------------------------

struct DeleteRow {
    const char* name;
    int points, texts;  // objects of the layer
    bool pickPoint;     // the point, else the text, is selected
    int answer;         // to "Are you sure ..."
    // FALSE makes the map double fail to delete the attribute row.
    BOOL rowsWork;
    bool asked;         // a delete that is refused is refused before the question
    std::vector<std::string> messages; // after the question
    bool deleted;
};

// Starts from the plain view fixture, because each row needs its own number of points and texts
// before the map is opened.
class DeleteTest : public EditViewTest, public testing::WithParamInterface<DeleteRow> {};

TEST_P(DeleteTest, TheSelectionIsDeletedWithItsRowButNeverTheLastOfItsKind)
{
    const DeleteRow& row = GetParam();
    DWORD point = 0, text = 0;
    for (int i = 0; i < row.points; ++i)
        point = m_layer.AddPoint(40 + 40 * i, 200);
    for (int i = 0; i < row.texts; ++i)
        text = m_layer.AddText(40 + 80 * i, 60, "Haga", -20);
    MapDouble map({&m_layer.Doc()});
    Open(&map);
    const DWORD picked = row.pickPoint ? point : text;
    // The click goes to the last object made: with two points that is x = 40 + 40 = 80. A text is
    // hit 5 and 10 units inside its anchor, on the glyphs.
    Click(row.pickPoint ? DeviceOf(40 + 40 * (row.points - 1), 200) : DeviceOf(45 + 80 * (row.texts - 1), 70));
    ASSERT_TRUE(m_view->IsInSelectionList(picked));
    map.m_rowsWork = row.rowsWork;
    ModalHook::QueueMessageBoxAnswer(row.answer);
    Command(ID_DELETE_POINT_OR_TEXT);

    std::vector<std::string> expected;
    // A refused delete shows its message without the question, so the question is expected just in
    // the rows that reach it; further messages follow it.
    if (row.asked)
        expected.push_back("Are you sure you want to delete this point or text ?");
    expected.insert(expected.end(), row.messages.begin(), row.messages.end());
    EXPECT_EQ(Messages(), expected);
    const std::vector<DWORD> live = LiveIds(m_layer.Doc(), GetIdTable(picked));
    // The left side is true when the id is gone from the live ids, which has to match the row's
    // last field.
    EXPECT_EQ(std::find(live.begin(), live.end(), picked) == live.end(), row.deleted);
    if (row.deleted) {
        EXPECT_EQ(m_view->m_selectionList.GetSize(), 0);
        // A text has no attribute row, so nothing is recorded for it. When the row cannot be
        // deleted the point goes all the same, and the map double has recorded no deletion.
        EXPECT_EQ(map.m_deleted, row.pickPoint && row.rowsWork ? std::vector<DWORD>{picked} : std::vector<DWORD>{});
        EXPECT_EQ(map.m_searches, row.pickPoint && row.rowsWork ? 1 : 0);
    } else {
        EXPECT_TRUE(map.m_deleted.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EditView, DeleteTest,
    testing::Values(
        DeleteRow{"a point and its row", 2, 1, true, IDOK, TRUE, true, {}, true},
        DeleteRow{"a text", 1, 2, false, IDOK, TRUE, true, {}, true},
        DeleteRow{"cancelled", 2, 1, true, IDCANCEL, TRUE, true, {}, false},
        DeleteRow{"the last point", 1, 1, true, IDOK, TRUE, false, {"You can not delete the last point."}, false},
        DeleteRow{"the last text", 1, 1, false, IDOK, TRUE, false, {"You can not delete the last text."}, false},
        DeleteRow{"a row that cannot go", 2, 1, true, IDOK, FALSE, true, {"Data could not be deleted."}, true}),
    [](const testing::TestParamInfo<DeleteRow>& info) {
        std::string name = info.param.name;
        // Test names may not contain blanks, so "the last point" becomes "the_last_point".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(EditToolsTest, ASelectionOfEveryPointIsNotDeleted)
{
    // The layer has two points and both are selected. Each could go alone, but together they would
    // leave none, so the whole delete is refused.
    Layer().SelectObject(m_point, 0);
    Layer().SelectObject(m_other, 0);
    ModalHook::QueueMessageBoxAnswer(IDOK);
    Command(ID_DELETE_POINT_OR_TEXT);
    EXPECT_EQ(Points().size(), 2u);
    EXPECT_EQ(Messages().back(), "You can not delete the last point.");
}

TEST_F(EditToolsTest, DeleteReachesOnlyTheSelectedPointsAndTexts)
{
    // A street and a park selected beside the edit view's objects, as the
    // search form selects what it locates.
    const DWORD street = m_layer.AddLine({{10, 150}, {390, 150}});
    const DWORD park = m_layer.AddRegion({{320, 200}, {380, 200}, {380, 260}, {320, 260}});
    struct Row {
        const char* name;
        std::vector<DWORD> selected;
        bool enabled;
        std::vector<DWORD> gone;
    } rows[] = {
        {"a street alone", {street}, false, {}},
        {"a park alone", {park}, false, {}},
        {"a street first, then a point", {street, m_point}, true, {m_point}},
        {"a text, then a park", {m_text, park}, true, {m_text}},
    };
    // The rows run on the same layer, so an object deleted in one row must still be absent in the
    // next. The second text and the second point are left over, which keeps the rule about the
    // last of a kind out of play.
    std::vector<DWORD> gone; // by this row and the rows before it
    for (const Row& row : rows) {
        gone.insert(gone.end(), row.gone.begin(), row.gone.end());
        Layer().DeselectObject(ID_ALL_SELECTED);
        for (DWORD id : row.selected)
            Layer().SelectObject(id, 0);
        EXPECT_EQ(Update(ID_DELETE_POINT_OR_TEXT).enabled, row.enabled) << row.name;
        // Messages add up over the rows, so each row counts from the number shown before it.
        const std::size_t shown = Messages().size();
        // An answer is queued just when the question will come; otherwise it would be left waiting
        // for the next row.
        if (row.enabled)
            ModalHook::QueueMessageBoxAnswer(IDOK);
        // Sent for disabled rows too: with a street or a park alone the handler must do nothing
        // and show nothing.
        Command(ID_DELETE_POINT_OR_TEXT);
        EXPECT_EQ(Messages().size() - shown, row.enabled ? 1u : 0u) << row.name << ": only the question";
        for (DWORD id : {street, park, m_point, m_text}) {
            const std::vector<DWORD> live = LiveIds(Layer(), GetIdTable(id));
            const bool alive = std::find(live.begin(), live.end(), id) != live.end();
            const bool doomed = std::find(gone.begin(), gone.end(), id) != gone.end();
            EXPECT_EQ(alive, !doomed) << row.name << ", object " << id;
        }
        if (!row.gone.empty() && GetIdTable(row.gone[0]) == TABLE_POINTS) {
            EXPECT_EQ(m_map.m_deleted, row.gone) << "its attribute row goes with the point";
        }
    }
}

// ---- the edit state archive ------------------------------------------------------------------

TEST_F(EditToolsTest, TheEditStateComesBackAndAStoredSizeThatLiesIsRefused)
{
    TempDir dir;
    const std::string path = dir.File("edit.state");
    // Opens the file for one pass, hands the archive to the body, and closes the archive before
    // the file, so that buffered data still reaches an open file.
    auto withArchive = [&](UINT mode, auto body) {
        CFile file(path.c_str(), mode == CArchive::store ? CFile::modeCreate | CFile::modeReadWrite : CFile::modeRead);
        CBlockArchive archive(&file, mode);
        body(archive);
        archive.Close();
        file.Close();
    };
    Click({60, 200});
    // The state to store has two parts: the selected point from the click above and this
    // unfinished line of three vertices.
    m_view->BeginNewObject(TYPE_POLYLINE);
    m_view->StartObjectAt(10, 10);
    m_view->AddVertexAt(50, 20);
    m_view->AddVertexAt(90, 10);
    ASSERT_EQ(ByValue(m_view->m_newObject.record.dwCount), 3u);
    withArchive(CArchive::store, [&](CBlockArchive& a) { m_view->SerializeEditState(a, "OBJECT"); });
    const std::string stored = TempDir::Read(path);

    // Both parts are replaced before loading, so the checks below cannot pass on what was there
    // already.
    m_view->ClearSelectionList();
    m_view->BeginNewObject(TYPE_POINT);
    withArchive(CArchive::load, [&](CBlockArchive& a) { m_view->SerializeEditState(a, "OBJECT"); });
    ASSERT_EQ(GetObjectType(m_view->m_newObject.record.wType), TYPE_POLYLINE);
    ASSERT_EQ(ByValue(m_view->m_newObject.record.dwCount), 3u);
    {
        // The inner braces end the lock before the later loads replace the block. Three vertices
        // of 18 bytes make 54.
        BlockLock vertices(&m_view->m_newObject.data);
        ASSERT_EQ(vertices.Size(), 3 * sizeof(GRAPHIC_VERTEX));
        EXPECT_EQ(ByValue(vertices.As<GRAPHIC_VERTEX>()[1].x), 50.0);
        EXPECT_EQ(ByValue(vertices.As<GRAPHIC_VERTEX>()[2].y), 10.0);
    }
    ASSERT_EQ(m_view->m_selectionList.GetSize(), 1);
    EXPECT_EQ(ByValue(m_view->m_selectionList[0].record.dwId), m_point);

    // Cut short, and a block size that does not match its count: nothing is taken.
    std::string lying = stored;
    const DWORD huge = 0x7ffffff0;
    // The stored state begins with the object as it lies in memory, so the member offsets lead to
    // the block's used size in the file. The count still says 3 vertices, and the huge size
    // contradicts it.
    std::memcpy(&lying[offsetof(GRAPHIC_OBJECT, data) + offsetof(CMemBlock, m_dwUsedSize)], &huge, sizeof huge);
    for (const std::string& bad : {stored.substr(0, 100), stored.substr(0, 236 + 20), lying}) {
        // Starting a point first gives the refused load something to leave alone: had it taken the
        // object part, the type would read polyline again.
        m_view->BeginNewObject(TYPE_POINT);
        dir.Write("edit.state", bad);
        withArchive(CArchive::load, [&](CBlockArchive& a) { m_view->SerializeEditState(a, "OBJECT"); });
        EXPECT_EQ(GetObjectType(m_view->m_newObject.record.wType), TYPE_POINT);
        // The one entry came from the successful load above, and a refused load must keep it.
        EXPECT_EQ(m_view->m_selectionList.GetSize(), 1);
    }
}

} // namespace
