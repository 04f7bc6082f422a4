// The recording DC: calls in order with their arguments and the state they
// were drawn with, while it also draws.
#include "tests/support/RecordingDC.h"

#include "platform/gdi/framework/CPen.h"

#include <gtest/gtest.h>

namespace {

// The record keeps both the text of each call and the DC's state at that moment, so changes made
// later don't alter earlier entries.
TEST(RecordingDC, RecordsCallsWithArgumentsAndTheSelectedPen)
{
    RecordingDC rec(50, 50);
    HPEN pen = CreatePen(PS_DASH, 2, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(rec, pen);
    const POINT pts[] = {{1, 2}, {30, 40}, {5, 6}};
    Polyline(rec, pts, 3);
    SetROP2(rec, R2_XORPEN);
    MoveToEx(rec, 7, 8, nullptr);
    LineTo(rec, 9, 10);
    TextOut(rec, 4, 4, "ab", 2);
    SelectObject(rec, old);
    DeleteObject(pen);

    const std::vector<std::string> expected = {
        "SelectObject(1)", "Polyline(3, 1, 2, 30, 40, 5, 6)", "SetROP2(7)", "MoveToEx(7, 8)",
        "LineTo(9, 10)",   "TextOut(4, 4, \"ab\")",          "SelectObject(1)",
    };
    // Compares the whole list, so a missing, extra or reordered call fails. SetROP2(7) is
    // R2_XORPEN written as its number.
    EXPECT_EQ(rec.Lines(), expected);
    const GdiCall& poly = rec.Calls()[1];
    EXPECT_EQ(poly.pen, pen);
    // The pen is already deleted here. Its style, width and colour can still be read because the
    // record holds its own copy of them.
    EXPECT_EQ(poly.logPen.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(poly.logPen.lopnWidth.x, 2);
    EXPECT_EQ(poly.logPen.lopnColor, RGB(1, 2, 3));
    // The polyline came before SetROP2, so it shows the default mode, while the later LineTo shows
    // XOR.
    EXPECT_EQ(poly.rop2, R2_COPYPEN);
    EXPECT_EQ(rec.CallsOf("LineTo").at(0).rop2, R2_XORPEN);
    EXPECT_EQ(rec.CallsOf("TextOut").at(0).text, "ab");
}

TEST(RecordingDC, AlsoDraws)
{
    RecordingDC rec(20, 20);
    // The recorder starts with a white surface, and the line below is drawn with the default black
    // pen.
    EXPECT_EQ(rec.GetPixel(5, 5), RGB(255, 255, 255));
    rec.MoveTo(0, 5);
    rec.LineTo(10, 5);
    EXPECT_EQ(rec.GetPixel(5, 5), RGB(0, 0, 0));
    rec.ClearCalls();
    EXPECT_TRUE(rec.Calls().empty());
}

}  // namespace
