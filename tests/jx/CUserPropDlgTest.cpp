/*
 * Drives the modal property dialog through EditProperties on two kinds of object, with no user
 * present. Each test queues its dialog answers before EditProperties runs, and the queued lambda
 * plays the user: it checks what the controls show, then types new values. The object and its
 * kind's static clip flag are checked once the dialog has closed.
 */
#include "JxFixture.h"

#include "jx/CJXUserClass.h"
#include "jx/CJXUserObj.h"
#include "jx/CUserPropDlg.h"
#include "jx/jxresources.h"
#include "platform/base/ModalHook.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <string>

namespace {

std::string Text(CDialog& dlg, UINT id)
{
    CString text;
    dlg.GetDlgItemText(static_cast<int>(id), text);
    return text.GetString();
}

}  // namespace

// The clip flags are static and outlive a test, so they are put back here for the next one.
class CUserPropDlgTest : public JxFixture {
protected:
    void TearDown() override
    {
        CJXUserObj::s_bClipInsideData = FALSE;
        CJXUserClass::s_bClipInsideData = FALSE;
        JxFixture::TearDown();
    }
};

TEST_F(CUserPropDlgTest, ShowsThePlaceAndWritesBackOnOK)
{
    CJXUserClass obj(JX_OBJ_USERCLASS, 5, 6, 10, 20, 30, 40, nullptr, nullptr, nullptr);
    ModalHook::QueueDialogAnswer(IDD_JX_USER_PROP, IDOK, [](CObject& dialog) {
        auto& dlg = static_cast<CUserPropDlg&>(dialog);
        EXPECT_EQ(Text(dlg, IDC_JX_USER_OFFSET_X), "5");
        EXPECT_EQ(Text(dlg, IDC_JX_USER_OFFSET_Y), "6");
        EXPECT_EQ(Text(dlg, IDC_JX_USER_POS_X), "10");
        EXPECT_EQ(Text(dlg, IDC_JX_USER_POS_Y), "20");
        EXPECT_EQ(Text(dlg, IDC_JX_USER_WIDTH), "30");
        EXPECT_EQ(Text(dlg, IDC_JX_USER_HEIGHT), "40");
        EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_JX_USER_CLIP));
        // One half of each pair is changed, so the other half shows that untouched values are
        // written back as they were.
        dlg.SetDlgItemText(IDC_JX_USER_OFFSET_X, "-7");
        dlg.SetDlgItemText(IDC_JX_USER_POS_Y, "200");
        dlg.SetDlgItemText(IDC_JX_USER_HEIGHT, "400");
        dlg.CheckDlgButton(IDC_JX_USER_CLIP, BST_CHECKED);
    });
    obj.EditProperties();
    EXPECT_EQ(obj.m_ptOffset, CPoint(-7, 6));
    EXPECT_EQ(obj.m_ptPosition, CPoint(10, 200));
    EXPECT_EQ(obj.m_size, CSize(30, 400));
    // The rectangle follows the new position and size: right is 10 + 30 = 40 and bottom is 200 +
    // 400 = 600.
    EXPECT_EQ(obj.m_rect, CRect(10, 200, 40, 600));
    EXPECT_TRUE(CJXUserClass::s_bClipInsideData);
    EXPECT_FALSE(CJXUserObj::s_bClipInsideData) << "each kind keeps its own setting";
}

TEST_F(CUserPropDlgTest, CancelLeavesTheObjectAsItWas)
{
    CJXUserObj obj(1, 2, 3, 4, 5, 6, nullptr);
    CJXUserObj::s_bClipInsideData = TRUE;
    // A value that fails its check is read no further, and the dialog then
    // cancelled still leaves everything as it was.
    ModalHook::QueueMessageBoxAnswer(IDOK);
    ModalHook::QueueDialogAnswer(IDD_JX_USER_PROP, IDOK, [](CObject& dialog) {
        auto& dlg = static_cast<CUserPropDlg&>(dialog);
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_JX_USER_CLIP));
        // A valid new offset comes with the bad position, to show that no part of a failed OK
        // reaches the object.
        dlg.SetDlgItemText(IDC_JX_USER_OFFSET_X, "99");
        dlg.SetDlgItemText(IDC_JX_USER_POS_X, "not a number");
        dlg.CheckDlgButton(IDC_JX_USER_CLIP, BST_UNCHECKED);
    });
    // The failed OK leaves the dialog open, so it takes this second answer.
    ModalHook::QueueDialogAnswer(IDD_JX_USER_PROP, IDCANCEL);
    obj.EditProperties();
    EXPECT_EQ(obj.m_ptOffset, CPoint(1, 2));
    EXPECT_EQ(obj.m_ptPosition, CPoint(3, 4));
    EXPECT_EQ(obj.m_size, CSize(5, 6));
    EXPECT_TRUE(CJXUserObj::s_bClipInsideData);
    EXPECT_EQ(ModalHook::PendingAnswers(), 0u);
}
