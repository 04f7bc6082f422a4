/*
 * Runs the print list editor as a modal dialog and acts in it from scripts, checking that its rows
 * and the engine's m_printList stay in step. A test lays out a list, then Run queues a script and
 * opens the editor; inside it, Press sends button commands and the script looks at both sides.
 * Rows and objects do not share indexes, since maps and tables have no row, so RowToObjectIndex
 * translates between them. A dialog opened from the editor needs its own answer queued before the
 * button is pressed.
 */
#include "JxFixture.h"

#include "jx/CJXArcObj.h"
#include "jx/CJXObj.h"
#include "jx/CJXTextObj.h"
#include "jx/CJXUserClass.h"
#include "jx/CJXUserObj.h"
#include "jx/CPrintListEditDlg.h"
#include "jx/CUserPropDlg.h"
#include "jx/jx.h"
#include "jx/jxresources.h"
#include "platform/base/ModalHook.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <functional>
#include <string>

namespace {

int DrawNothing(void*, CDC*, int, int, int, int, int) { return 0; }

// Copies the text into a std::string, so the comparison is by content and the result outlives the
// local CString.
std::string RowText(CListBox& list, int row)
{
    CString text;
    list.GetText(row, text);
    return text.GetString();
}

}  // namespace

class CPrintListEditDlgTest : public JxFixture {
protected:
    // Runs the editor with `script` acting in it, then closes it with OK.
    void Run(std::function<void(CPrintListEditDlg&)> script)
    {
        // Queued first because JX_PrintListEditDlg does not return until the dialog has closed.
        ModalHook::QueueDialogAnswer(IDD_JX_PRINT_LIST, IDOK, [script](CObject& dialog) {
            script(static_cast<CPrintListEditDlg&>(dialog));
        });
        EXPECT_EQ(JX_PrintListEditDlg(), 0);
        // Also catches a nested dialog that a script prepared but that never opened.
        EXPECT_EQ(ModalHook::PendingAnswers(), 0u) << "every dialog queued was shown";
    }

    // Sends what a real button sends its parent: the id and BN_CLICKED in wParam, the control's
    // handle in lParam. SendMessage returns only after the handler has finished, including any
    // dialog it opened, so the outcome can be checked on the next line. The id must belong to a
    // control of the dialog.
    static void Press(CPrintListEditDlg& dlg, UINT id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)->m_hWnd));
    }

    // Two lines with a map between them.
    void LayOutLinesAroundAMap()
    {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        const RECT first{10, 20, 30, 40};
        const RECT second{50, 60, 70, 80};
        ASSERT_EQ(JX_AddLine(&first, nullptr), 0);
        // The map takes index 1 in the print list but gets no row, so rows 0 and 1 stand for
        // objects 0 and 2.
        ASSERT_EQ(JX_AddGisClass(0, 0, 0, 0, 500, 500, DrawNothing, nullptr), 0);
        ASSERT_EQ(JX_AddLine(&second, nullptr), 0);
        ASSERT_EQ(JX_EndPrintList(), 0);
    }

    static std::vector<int> Types()
    {
        std::vector<int> types;
        for (const auto& obj : Engine().m_printList)
            types.push_back(obj->m_nType);
        return types;
    }
};

TEST_F(CPrintListEditDlgTest, EachKindDescribesItselfOrHasNoRow)
{
    const LOGPEN pen{PS_SOLID, {1, 1}, 0};
    struct Row {
        std::unique_ptr<CJXObj> obj;
        const char* text;  // nullptr: no row
    };
    // Rows show corners, also for objects given by position and size: position (10, 20) with size
    // 30 x 40 reads as (10, 20, 40, 60). The offset passed first, such as (1, 2), does not appear.
    Row rows[] = {
        {std::make_unique<CJXObj>(JX_OBJ_LINE, RECT{1, 2, 3, 4}, &pen, nullptr), "Line(1, 2, 3, 4)"},
        {std::make_unique<CJXObj>(JX_OBJ_RECT, RECT{-5, 6, 7, 8}, &pen, nullptr), "Rect(-5, 6, 7, 8)"},
        {std::make_unique<CJXObj>(JX_OBJ_ELLIPSE, RECT{1, 2, 3, 4}, &pen, nullptr), "Elip(1, 2, 3, 4)"},
        {std::make_unique<CJXArcObj>(RECT{0, 0, 100, 100}, &pen, POINT{0, 0}, POINT{75, 75}),
         "Arc(0, 0, 100, 100)"},
        {std::make_unique<CJXTextObj>("two\r\nlines", 0, 0, nullptr, nullptr, 0), "two\r\nlines"},
        {std::make_unique<CJXUserObj>(1, 2, 10, 20, 30, 40, nullptr), "User define(10, 20, 40, 60)"},
        {std::make_unique<CJXUserClass>(JX_OBJ_USERCLASS, 0, 0, 10, 20, 30, 40, nullptr, nullptr, nullptr),
         "User cls(10, 20, 40, 60)"},
        {std::make_unique<CJXUserClass>(JX_OBJ_GISCLASS, 0, 0, 10, 20, 30, 40, nullptr, nullptr, nullptr), nullptr},
        {std::make_unique<CJXUserClass>(JX_OBJ_TABLE, 0, 0, 10, 20, 30, 40, nullptr, nullptr, nullptr), nullptr},
        {std::make_unique<CJXObj>(), nullptr},
    };
    for (const Row& r : rows) {
        CString text;
        // DescribeObject needs no open dialog. Its return value decides whether there is a row,
        // and the text is compared only when there is one.
        const BOOL described = CPrintListEditDlg::DescribeObject(r.obj.get(), text);
        EXPECT_EQ(described != FALSE, r.text != nullptr) << r.obj->m_nType;
        if (r.text) {
            EXPECT_STREQ(text.GetString(), r.text);
        }
    }
}

TEST_F(CPrintListEditDlgTest, RowsSkipMapsAndRemovingARowRemovesItsObject)
{
    LayOutLinesAroundAMap();
    Run([](CPrintListEditDlg& dlg) {
        EXPECT_EQ(dlg.m_listStandard.GetCount(), 5);
        EXPECT_EQ(RowText(dlg.m_listStandard, 0), "Line");
        EXPECT_EQ(RowText(dlg.m_listStandard, 4), "Text");
        ASSERT_EQ(dlg.m_listObjects.GetCount(), 2);
        EXPECT_EQ(RowText(dlg.m_listObjects, 0), "Line(10, 20, 30, 40)");
        EXPECT_EQ(RowText(dlg.m_listObjects, 1), "Line(50, 60, 70, 80)");
        EXPECT_EQ(dlg.m_listObjects.GetCurSel(), 0);
        EXPECT_EQ(dlg.RowToObjectIndex(0), 0);
        EXPECT_EQ(dlg.RowToObjectIndex(1), 2);
        // A row past the end gives -1 and not an index.
        EXPECT_EQ(dlg.RowToObjectIndex(2), -1);

        // Row 1 is object 2. Using the row number directly as an index would remove the map.
        dlg.m_listObjects.SetCurSel(1);
        Press(dlg, IDC_JX_REMOVE);
        EXPECT_EQ(Types(), (std::vector<int>{JX_OBJ_LINE, JX_OBJ_GISCLASS}));
        EXPECT_EQ(Engine().m_printList[0]->m_rect, CRect(10, 20, 30, 40)) << "the first line stays";
        ASSERT_EQ(dlg.m_listObjects.GetCount(), 1);
        EXPECT_EQ(dlg.m_listObjects.GetCurSel(), 0) << "the row before the last one removed";

        // Uses the selection the removal left behind; without it this second press would have no
        // row to act on.
        Press(dlg, IDC_JX_REMOVE);
        EXPECT_EQ(Types(), (std::vector<int>{JX_OBJ_GISCLASS}));
        EXPECT_EQ(dlg.m_listObjects.GetCount(), 0);
        Press(dlg, IDC_JX_REMOVE);  // nothing selected: nothing happens
        EXPECT_EQ(Types(), (std::vector<int>{JX_OBJ_GISCLASS}));
    });
}

TEST_F(CPrintListEditDlgTest, RemovingARowInTheMiddleKeepsTheSameRowChosen)
{
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    for (int i = 0; i < 3; ++i) {
        // The left edge carries the number of the rectangle, so each one can be recognised after
        // the others have moved.
        const RECT r{i, 0, i + 10, 10};
        ASSERT_EQ(JX_AddRect(&r, nullptr, nullptr), 0);
    }
    ASSERT_EQ(JX_EndPrintList(), 0);
    Run([](CPrintListEditDlg& dlg) {
        dlg.m_listObjects.SetCurSel(1);
        Press(dlg, IDC_JX_REMOVE);
        EXPECT_EQ(dlg.m_listObjects.GetCurSel(), 1);
        EXPECT_EQ(RowText(dlg.m_listObjects, 1), "Rect(2, 0, 12, 10)");
        ASSERT_EQ(Engine().m_printList.size(), 2u);
        EXPECT_EQ(Engine().m_printList[1]->m_rect.left, 2) << "later objects move up";
    });
}

TEST_F(CPrintListEditDlgTest, AnArcCancelledInItsDialogIsStillAdded)
{
    LayOutLinesAroundAMap();
    Run([](CPrintListEditDlg& dlg) {
        // Queued inside the script, before the press, because Press does not return until the arc
        // dialog is closed.
        ModalHook::QueueDialogAnswer(IDD_JX_ARC_EDIT, IDCANCEL);
        dlg.m_listStandard.SetCurSel(3);
        Press(dlg, IDC_JX_ADD);
        // Checked before back() is cast: the cast is valid only if the new arc went to the end of
        // the list.
        ASSERT_EQ(Engine().m_printList.size(), 4u);
        const auto* arc = static_cast<const CJXArcObj*>(Engine().m_printList.back().get());
        EXPECT_EQ(arc->m_nType, JX_OBJ_ARC);
        EXPECT_EQ(arc->m_rect, CRect(0, 0, 100, 100));
        EXPECT_EQ(arc->m_ptStart, CPoint(0, 0));
        EXPECT_EQ(arc->m_ptEnd, CPoint(75, 75));
        EXPECT_TRUE(arc->m_bHasPen);
        // Cancelling leaves the arc with the editor's defaults: the 100 x 100 box, the two points
        // and this pen style.
        EXPECT_EQ(arc->m_logPen.lopnStyle, static_cast<UINT>(PS_INSIDEFRAME));
        ASSERT_EQ(dlg.m_listObjects.GetCount(), 3);
        EXPECT_EQ(RowText(dlg.m_listObjects, 2), "Arc(0, 0, 100, 100)");
        EXPECT_EQ(dlg.m_listObjects.GetCurSel(), 2);
        EXPECT_FALSE(Engine().m_bListOpen) << "the list is closed and laid out again";
    });
    EXPECT_EQ(JX_AddLine(nullptr, nullptr), 0);
}

TEST_F(CPrintListEditDlgTest, EachStandardKindOpensItsDialog)
{
    struct Row {
        int kind;
        UINT dialog;
        const char* row;
        int type;
    };
    const Row rows[] = {
        {0, IDD_JX_OBJECTS, "Line(0, 0, 100, 100)", JX_OBJ_LINE},
        {1, IDD_JX_OBJECTS, "Rect(0, 0, 100, 100)", JX_OBJ_RECT},
        {2, IDD_JX_OBJECTS, "Elip(0, 0, 100, 100)", JX_OBJ_ELLIPSE},
        {3, IDD_JX_ARC_EDIT, "Arc(0, 0, 100, 100)", JX_OBJ_ARC},
        {4, IDD_JX_STRING_PROP, "Hello", JX_OBJ_TEXT},
    };
    // An empty list, so each object added below gets the index of its kind, which the checks after
    // Run rely on.
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    ASSERT_EQ(JX_EndPrintList(), 0);
    Run([&](CPrintListEditDlg& dlg) {
        for (const Row& r : rows) {
            ModalHook::QueueDialogAnswer(r.dialog, IDCANCEL);
            dlg.m_listStandard.SetCurSel(r.kind);
            Press(dlg, IDC_JX_ADD);
            // Had the button opened some other dialog, this answer would still be waiting.
            EXPECT_EQ(ModalHook::PendingAnswers(), 0u) << r.row;
            EXPECT_EQ(Engine().m_printList.back()->m_nType, r.type);
            // The added row is the selected one, so the current selection finds its text.
            EXPECT_EQ(RowText(dlg.m_listObjects, dlg.m_listObjects.GetCurSel()), r.row);
        }
    });
    const CJXObj& rect = *Engine().m_printList[1];
    EXPECT_TRUE(rect.m_bHasBrush);
    EXPECT_EQ(rect.m_logBrush.lbColor, 0xC0C0C0u);
    EXPECT_FALSE(Engine().m_printList[0]->m_bHasBrush) << "a line has no brush";
    const auto& text = static_cast<const CJXTextObj&>(*Engine().m_printList[4]);
    EXPECT_EQ(text.m_rect.TopLeft(), CPoint(100, 100));
    EXPECT_STREQ(text.m_logFont.lfFaceName, "Arial");
}

TEST_F(CPrintListEditDlgTest, EditingARowOpensItsDialogAndDescribesTheObjectAgain)
{
    int data = 0;
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    ASSERT_EQ(JX_AddUserClass(5, 6, 10, 20, 30, 40, DrawNothing, &data), 0);
    ASSERT_EQ(JX_EndPrintList(), 0);
    Run([](CPrintListEditDlg& dlg) {
        EXPECT_EQ(RowText(dlg.m_listObjects, 0), "User cls(10, 20, 40, 60)");
        // Changes only x and width. The dialog keeps its other fields, so the corners become 100 +
        // 50 = 150 and 20 + 40 = 60.
        ModalHook::QueueDialogAnswer(IDD_JX_USER_PROP, IDOK, [](CObject& dialog) {
            auto& props = static_cast<CUserPropDlg&>(dialog);
            props.SetDlgItemText(IDC_JX_USER_POS_X, "100");
            props.SetDlgItemText(IDC_JX_USER_WIDTH, "50");
        });
        Press(dlg, IDC_JX_EDIT);
        EXPECT_EQ(RowText(dlg.m_listObjects, 0), "User cls(100, 20, 150, 60)");
        EXPECT_EQ(dlg.m_listObjects.GetCurSel(), 0);
    });
    const CJXObj& obj = *Engine().m_printList[0];
    EXPECT_EQ(obj.m_ptPosition, CPoint(100, 20));
    EXPECT_EQ(obj.m_size, CSize(50, 40));
    // The offset has no part in the row's text, so it is checked on the object itself.
    EXPECT_EQ(obj.m_ptOffset, CPoint(5, 6));
}
