// The relation parameters dialog as the route view's command 1002 runs it:
// the view's values in, the checked bounds and directions kept consistent,
// the length refused when it is not above 0, the values back on OK.

#include "routing/CRelationDlg.h"

#include "routing/CTopoLayerProcessView.h"

#include "tests/routing/RouteViewFixture.h"
#include "tests/support/ControlText.h"

#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <functional>
#include <string>

namespace {

// Each test sets bounds on the view, plays the user inside the queued callback and then reads the
// view again, so both directions of the exchange between view and dialog are covered.
class RelationDlgTest : public RouteViewTest {
protected:
    void SetUp() override
    {
        RouteViewTest::SetUp();
        Open();
    }
    // Runs command 1002 with the dialog answered by `fill` and `button`.
    void RunDialog(int button, std::function<void(CRelationDlg&)> fill)
    {
        // The answer must be queued before the command is sent, because the command runs the
        // dialog modally and returns only once it has closed. The callback holds its own copy of
        // fill.
        ModalHook::QueueDialogAnswer(IDD_RELATION, button,
                                     [fill](CObject& d) { fill(dynamic_cast<CRelationDlg&>(d)); });
        Command(ID_TOPO_RELATION_PARAMETERS);
    }
    // BM_CLICK makes the button notify its dialog as a mouse click would, so the handlers that
    // keep the boxes consistent run. Setting the check state directly would send no BN_CLICKED.
    static void ClickBox(CRelationDlg& dlg, UINT id) { dlg.SendDlgItemMessage(static_cast<int>(id), BM_CLICK); }
    static bool Checked(CRelationDlg& dlg, UINT id) { return dlg.IsDlgButtonChecked(static_cast<int>(id)) != 0; }
    static bool Enabled(CRelationDlg& dlg, UINT id)
    {
        return dlg.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE;
    }
    static std::string Text(CRelationDlg& dlg, UINT id)
    {
        CString text;
        dlg.GetDlgItemText(static_cast<int>(id), text);
        return static_cast<const char*>(text);
    }
};

TEST_F(RelationDlgTest, EveryLabelShowsWhole)
{
    // An overflow of 0 or less means the text fits its control. On failure the label's own text is
    // printed.
    RunDialog(IDCANCEL, [&](CRelationDlg& dlg) {
        for (UINT id : {IDC_RELATION_MAX_LEVEL_ON, IDC_RELATION_MAX_LENGTH_ON, IDC_RELATION_COME_IN,
                        IDC_RELATION_GO_OUT, IDC_RELATION_UNIT})
            EXPECT_LE(TextOverflow(dlg.GetDlgItem(static_cast<int>(id))->GetSafeHwnd()), 0) << Text(dlg, id);
    });
}

TEST_F(RelationDlgTest, OpensWithTheViewsBoundsAndTheNodeCountAsTheSpinsLimit)
{
    // A length of 0.0 stands for no length bound, so that box opens cleared with its edit
    // disabled, while level 3 opens checked and editable.
    m_view->m_nMaxLevel = 3;
    m_view->m_dMaxLength = 0.0;
    bool shown = false;
    RunDialog(IDOK, [&](CRelationDlg& dlg) {
        shown = true;
        EXPECT_FALSE(Checked(dlg, IDC_RELATION_MAX_LENGTH_ON));
        EXPECT_FALSE(Enabled(dlg, IDC_RELATION_MAX_LENGTH));
        EXPECT_TRUE(Checked(dlg, IDC_RELATION_MAX_LEVEL_ON));
        EXPECT_TRUE(Enabled(dlg, IDC_RELATION_MAX_LEVEL));
        EXPECT_EQ(Text(dlg, IDC_RELATION_MAX_LEVEL), "3");
        EXPECT_EQ(Text(dlg, IDC_RELATION_UNIT), "(Metres)");
        int lower = 0;
        int upper = 0;
        dlg.m_spin.GetRange32(lower, upper);
        EXPECT_EQ(lower, 1);
        EXPECT_EQ(upper, 5) << "the road graph's nodes";
        EXPECT_EQ(m_map->GetCurrentLayer(), 1) << "the topology layer is current meanwhile";
    });
    // The expectations inside the callback count for nothing if the dialog never opened, so the
    // flag is asserted first.
    ASSERT_TRUE(shown);
    EXPECT_EQ(m_view->m_nMaxLevel, 3);
    EXPECT_EQ(m_view->m_dMaxLength, 0.0);
    EXPECT_EQ(m_map->GetCurrentLayer(), 0);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Relation");
}

TEST_F(RelationDlgTest, OneBoundAndOneDirectionStayCheckedAndAnUncheckedLevelBecomesZero)
{
    RunDialog(IDOK, [&](CRelationDlg& dlg) {
        // Clearing the level box must leave the length box checked, so that at least one bound
        // remains. The edits follow their boxes.
        ClickBox(dlg, IDC_RELATION_MAX_LEVEL_ON);
        EXPECT_FALSE(Checked(dlg, IDC_RELATION_MAX_LEVEL_ON));
        EXPECT_TRUE(Checked(dlg, IDC_RELATION_MAX_LENGTH_ON)) << "checked again";
        EXPECT_TRUE(Enabled(dlg, IDC_RELATION_MAX_LENGTH));
        EXPECT_FALSE(Enabled(dlg, IDC_RELATION_MAX_LEVEL));
        // With both directions on, clearing out and then in leaves neither for a moment, and the
        // dialog turns out back on. The box clicked last stays cleared.
        ClickBox(dlg, IDC_RELATION_GO_OUT);
        ClickBox(dlg, IDC_RELATION_COME_IN);
        EXPECT_TRUE(Checked(dlg, IDC_RELATION_GO_OUT)) << "checked again";
        EXPECT_FALSE(Checked(dlg, IDC_RELATION_COME_IN));
        dlg.SetDlgItemText(IDC_RELATION_MAX_LENGTH, "1.5");
        // The level edit is filled although its box is cleared, to show that the box decides: the
        // view receives 0, not 4.
        dlg.SetDlgItemText(IDC_RELATION_MAX_LEVEL, "4");
    });
    EXPECT_EQ(m_view->m_dMaxLength, 1.5);
    EXPECT_EQ(m_view->m_nMaxLevel, 0) << "whatever the edit holds";
    EXPECT_TRUE(m_view->m_bGoOut);
    EXPECT_FALSE(m_view->m_bComeIn);
}

TEST_F(RelationDlgTest, ACheckedLengthOfZeroIsRefusedAndAnUncheckedOneAccepted)
{
    // A length above 0 opens the dialog with the length box checked, so the 0 typed next is
    // validated on OK and refused.
    m_view->m_dMaxLength = 2.0;
    RunDialog(IDOK, [](CRelationDlg& dlg) { dlg.SetDlgItemText(IDC_RELATION_MAX_LENGTH, "0"); });
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid Lengh"});
    EXPECT_EQ(ModalHook::Shown().at(0).caption, "Tovrin");
    EXPECT_EQ(ModalHook::Shown().at(0).type & MB_ICONSTOP, MB_ICONSTOP);
    EXPECT_EQ(m_view->m_dMaxLength, 2.0) << "the dialog stayed open and was cancelled";

    // The same 0 with the box cleared passes: the message count stays at 1 from the first run, the
    // view's length drops from 2.0 to 0.0 and the level bound of 1 remains.
    RunDialog(IDOK, [](CRelationDlg& dlg) {
        dlg.SetDlgItemText(IDC_RELATION_MAX_LENGTH, "0");
        ClickBox(dlg, IDC_RELATION_MAX_LENGTH_ON);
    });
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(m_view->m_dMaxLength, 0.0);
    EXPECT_EQ(m_view->m_nMaxLevel, 1);
}

TEST_F(RelationDlgTest, CancelChangesNothing)
{
    // The edit holds 4 when Cancel is pressed, yet the view keeps the level 1 it had before.
    RunDialog(IDCANCEL, [](CRelationDlg& dlg) { dlg.SetDlgItemText(IDC_RELATION_MAX_LEVEL, "4"); });
    EXPECT_EQ(m_view->m_nMaxLevel, 1);
}

} // namespace
