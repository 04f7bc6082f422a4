/*
 * Checks the contents, the item height and the owner drawing of the line style combo box. The box
 * is created inside a real parent window to be filled, while the drawing test hands DrawItem a
 * structure aimed at the recording DC and then looks at the pixels.
 */
#include "engine/views/CLineStyleCombo.h"

#include "tests/engine/DrawingFixture.h"

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class LineStyleComboTest : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VISIBLE | WS_VSCROLL,
                                   CRect(10, 10, 200, 150), &m_parent, 1008));
    }

    // Item data is unsigned, so it goes through INT_PTR to bring negative styles back with their
    // sign.
    std::vector<int> Styles() const
    {
        std::vector<int> out;
        for (int i = 0; i < m_combo.GetCount(); ++i)
            out.push_back(static_cast<int>(static_cast<INT_PTR>(m_combo.GetItemData(i))));
        return out;
    }

    CWnd m_parent;
    CLineStyleCombo m_combo;
};

TEST_F(LineStyleComboTest, HoldsThePlainAndTheLibraryStylesInStyleOrder)
{
    STYLE_RECORD styles[2] = {};
    QLSetStyleLib(styles, 2);
    m_combo.FillStyles();
    EXPECT_EQ(Styles(), (std::vector<int>{-2, -1, 0, 1, 2, 3, 4}));
    // The list starts at -2, so style 3 sits at index 3 + 2 = 5. A style that is not in the list
    // gives -1.
    EXPECT_EQ(m_combo.FindStyle(3), 5);
    EXPECT_EQ(m_combo.FindStyle(-3), -1);

    MEASUREITEMSTRUCT measure{};
    m_combo.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 20u);
}

TEST_F(LineStyleComboTest, DrawsABlackSampleLineAcrossTheMiddleOfTheItem)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = m_dc.m_hDC;
    item.rcItem = RECT{0, 0, 100, 20};
    item.itemData = 0; // plain solid
    m_combo.DrawItem(&item);

    // The mask keeps the three colour bytes. The line covers columns 1 to 98, which makes the 98
    // black pixels counted below.
    EXPECT_EQ(Pixel(1, 10) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(Pixel(98, 10) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(Pixel(99, 10) & 0xFFFFFF, RGB(255, 255, 255)) << "the line ends inside the shrunk box";
    EXPECT_EQ(CountPixels(RGB(0, 0, 0)), 98) << "one row, no focus rectangle for an unselected item";
    EXPECT_EQ(kavel::PenCount(), 0) << "the sample pen is deleted again";
}

} // namespace
