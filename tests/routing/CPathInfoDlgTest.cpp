/*
 * Checks that the path dialog shows two caller-supplied strings in its controls and closes with
 * the answer given: the test sets the members, queues a callback that plays the user, runs the
 * dialog modally and compares the texts the callback read.
 */
#include "routing/CPathInfoDlg.h"

#include "platform/base/ModalHook.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathInfoDlg, ShowsTheDistanceAndTheCrossingsItIsGiven)
{
    ModalHook::Reset();
    CPathInfoDlg dialog;
    EXPECT_TRUE(dialog.m_strDistance.IsEmpty());
    dialog.m_strDistance = "1.500000";
    dialog.m_strCrosses = "7";
    std::string distance;
    std::string crosses;
    // Queued before DoModal, which blocks until answered. The texts are copied out here, while the
    // dialog's controls can still be read.
    ModalHook::QueueDialogAnswer(IDD_PATH_INFO, IDOK, [&](CObject& d) {
        auto& dlg = dynamic_cast<CPathInfoDlg&>(d);
        CString text;
        dlg.GetDlgItemText(IDC_PATH_DISTANCE, text);
        distance = static_cast<const char*>(text);
        dlg.GetDlgItemText(IDC_PATH_CROSSES, text);
        crosses = static_cast<const char*>(text);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(distance, "1.500000");
    EXPECT_EQ(crosses, "7");
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Path Infomation");
    ModalHook::Reset();
}

} // namespace
