#include "platform/ui/winapi/commdlg.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Without a person to answer, the desktop's dialogs must not wait for one:
// each ends at once as a Cancel and leaves its record as it was.
TEST(CommonDialogFunctionsTest, WithNobodyToAnswerEachDialogIsCancelledAtOnce)
{
    COLORREF custom[16] = {};
    custom[3] = RGB(1, 2, 3);
    CHOOSECOLOR cc{};
    cc.lStructSize = sizeof cc;
    cc.Flags = CC_RGBINIT;
    cc.rgbResult = RGB(10, 20, 30);
    cc.lpCustColors = custom;
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
    EXPECT_EQ(custom[3], RGB(1, 2, 3));

    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, "Arial");
    lf.lfHeight = -13;
    CHOOSEFONT cf{};
    cf.lStructSize = sizeof cf;
    cf.lpLogFont = &lf;
    cf.Flags = CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = RGB(0, 0, 255);
    EXPECT_FALSE(ChooseFont(&cf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(cf.rgbColors, RGB(0, 0, 255));

    for (BOOL (*ask)(OPENFILENAME*) : {GetOpenFileName, GetSaveFileName}) {
        char file[260] = "streets.GLB";
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = "Layers (*.GLB)\0*.GLB\0";
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        EXPECT_FALSE(ask(&ofn));
        EXPECT_STREQ(file, "streets.GLB");
        EXPECT_EQ(ofn.nFilterIndex, 1u);
    }
}

} // namespace
