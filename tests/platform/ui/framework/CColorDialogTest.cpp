/*
 * Runs the colour and font dialogs without a user: an answer queued in ModalHook can carry a
 * callback that changes the dialog as a user would, then DoModal returns the queued button and the
 * getters are read. Each answer must be queued before its DoModal, and the hook is reset around
 * each test because its queue is shared.
 */
#include "platform/ui/framework/CColorDialog.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CFontDialog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ModalHook::Reset(); }
    void TearDown() override { ModalHook::Reset(); }
};

TEST_F(CommonDialogTest, AColourDialogGivesThePickedColourAndKeepsItOnCancel)
{
    CColorDialog dlg(RGB(255, 0, 0));
    EXPECT_TRUE(dlg.m_cc.Flags & CC_RGBINIT);
    EXPECT_EQ(dlg.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[15], RGB(255, 255, 255));
    ModalHook::QueueDialogAnswer(DLG_COLOR, IDOK, [](CObject& d) {
        static_cast<CColorDialog&>(d).SetCurrentColor(RGB(0x12, 0x34, 0x56));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(0x12, 0x34, 0x56));

    CColorDialog cancelled(RGB(1, 2, 3));
    ModalHook::QueueDialogAnswer(DLG_COLOR, IDCANCEL);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
    // The queue is empty by now, since each DoModal above used up its one answer, and an
    // unanswered dialog cancels.
    EXPECT_EQ(CColorDialog().DoModal(), IDCANCEL);
}

TEST_F(CommonDialogTest, AFontDialogGivesTheFontItsSizeInTenthsAndTheColour)
{
    LOGFONT initial{};
    initial.lfHeight = -13;
    std::strcpy(initial.lfFaceName, "Times New Roman");
    CFontDialog dlg(&initial, CF_EFFECTS | CF_SCREENFONTS);
    EXPECT_TRUE(dlg.m_cf.Flags & CF_INITTOLOGFONTSTRUCT);
    dlg.m_cf.rgbColors = RGB(0, 0, 255);
    ModalHook::QueueDialogAnswer(FONTDLGORD, IDOK, [](CObject& d) {
        auto& f = static_cast<CFontDialog&>(d);
        std::strcpy(f.m_lf.lfFaceName, "Arial");
        f.m_lf.lfHeight = -16;
        f.m_lf.lfWeight = FW_BOLD;
        f.m_cf.rgbColors = RGB(255, 0, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.GetFaceName().GetString(), "Arial");
    // The size is in tenths of a point: 16 pixels at 96 dots per inch are 16 * 72 / 96 = 12
    // points, so 120.
    EXPECT_EQ(dlg.GetSize(), 120);
    EXPECT_TRUE(dlg.IsBold());
    EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));
    LOGFONT chosen{};
    dlg.GetCurrentFont(&chosen);
    EXPECT_EQ(chosen.lfHeight, -16);
}

} // namespace
