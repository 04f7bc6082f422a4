/*
 * Checks how text is split, measured, placed, wrapped and drawn. The splitting helpers are tested
 * alone; text objects are then either built directly or added through the JX_ functions, which
 * append to the engine's print list, where the tests look at the newest entry. JX_BegingPrintList
 * comes before any adding. Expected sizes are measured at run time with the same font, so the
 * checks do not depend on one font's exact metrics.
 */
#include "JxFixture.h"

#include "jx/CJXTextObj.h"
#include "jx/jx.h"
#include "jx/printtext.h"
#include "platform/gdi/framework/CFont.h"
#include "tests/support/RecordingDC.h"

#include <cstring>

namespace {

// A negative height asks GDI for a character height instead of a cell height. The escapement is in
// tenths of a degree, so 900 turns the text by 90 degrees.
LOGFONT Font(LONG height, LONG escapement = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    std::strcpy(lf.lfFaceName, "Arial");
    return lf;
}

std::vector<std::string> Strings(const std::vector<CString>& lines)
{
    std::vector<std::string> out;
    for (const CString& l : lines)
        out.push_back(l.str());
    return out;
}

// Copies as many words as the returned count says, then checks that the array holds exactly that
// many.
std::vector<std::string> Words(const char* text)
{
    CStringArray words;
    const int n = SplitTextWords(text, words);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(words[i].str());
    EXPECT_EQ(static_cast<int>(out.size()), words.GetSize());
    return out;
}

}  // namespace

using CJXTextObjTest = JxFixture;

TEST_F(CJXTextObjTest, TextsSplitIntoLinesAtEveryKindOfLineEnd)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Strings(SplitTextLines("ab\ncd")), (V{"ab", "cd"}));
    EXPECT_EQ(Strings(SplitTextLines("ab\r\ncd")), (V{"ab", "cd"}));
    EXPECT_EQ(Strings(SplitTextLines("ab\rcd")), (V{"ab", "cd"}));
    // Only "\r\n" is taken as a pair. In "\n\r" each character ends a line of its own, which
    // leaves an empty one between them.
    EXPECT_EQ(Strings(SplitTextLines("ab\n\rcd")), (V{"ab", "", "cd"}));
    // A line end at the very end of the text opens no further empty line, whereas leading ones do
    // produce empty lines, as the next case shows.
    EXPECT_EQ(Strings(SplitTextLines("ab\r\n")), (V{"ab"}));
    EXPECT_EQ(Strings(SplitTextLines("\n\nab")), (V{"", "", "ab"}));
    EXPECT_EQ(Strings(SplitTextLines("ab")), (V{"ab"}));
}

TEST_F(CJXTextObjTest, WordsAreSeparatedByRunsOfSpaces)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Words("  one   two three "), (V{"one", "two", "three"}));
    EXPECT_EQ(Words("one"), (V{"one"}));
    EXPECT_EQ(Words("   "), V{});
    EXPECT_EQ(Words(""), V{});
}

TEST_F(CJXTextObjTest, FlagsPlaceTheBoxAroundTheAnchor)
{
    const LOGFONT font = Font(-40);
    const SIZE size = JX_GetTextSize("Placed", &font);
    ASSERT_GT(size.cx, 0);
    ASSERT_GT(size.cy, 0);
    const int w = size.cx;
    const int h = size.cy;
    struct Row {
        UINT flags;
        CRect box;
        int align;
    };
    // The rows show how the bits act on the box. 4 puts its right edge on the anchor, 0x10 its
    // bottom edge, and 0x20 centres it, while 2 changes only the alignment within it. 0x10
    // together with 8 leaves the box below the anchor, and 4 without 0x800 has no effect. Centring
    // halves with integer division: a width of 101 runs from 450 to 551.
    for (const Row& r : {
             Row{0x801, CRect(500, 100, 500 + w, 100 + h), CJXTextObj::alignLeft},
             Row{0x804, CRect(500 - w, 100, 500, 100 + h), CJXTextObj::alignRight},
             Row{0x802, CRect(500, 100, 500 + w, 100 + h), CJXTextObj::alignCenter},
             Row{0x810, CRect(500, 100 - h, 500 + w, 100), CJXTextObj::alignLeft},
             Row{0x818, CRect(500, 100, 500 + w, 100 + h), CJXTextObj::alignLeft},
             Row{0x820, CRect(500 - w / 2, 100, 500 - w / 2 + w, 100 + h), CJXTextObj::alignLeft},
             Row{0x004, CRect(500, 100, 500 + w, 100 + h), CJXTextObj::alignLeft},
             Row{0x814, CRect(500 - w, 100 - h, 500, 100), CJXTextObj::alignRight},
         }) {
        const CJXTextObj text("Placed", 500, 100, &font, nullptr, r.flags);
        EXPECT_EQ(text.m_rect, r.box) << std::hex << r.flags;
        EXPECT_EQ(text.m_nAlign, r.align) << std::hex << r.flags;
        // The stored position is the box's corner, not the anchor passed in; for 0x814 that is
        // (500 - w, 100 - h).
        EXPECT_EQ(text.m_ptPosition, r.box.TopLeft()) << std::hex << r.flags;
        EXPECT_EQ(text.m_size, CSize(w, h)) << std::hex << r.flags;
    }
    // Turned text is laid out left-aligned from its anchor.
    const LOGFONT turned = Font(-40, 900);
    const CJXTextObj up("Placed", 500, 100, &turned, nullptr, 0x814);
    // The same flags put the unturned text up and to the left of the anchor; with an escapement
    // both placements are ignored.
    EXPECT_EQ(up.m_nAlign, CJXTextObj::alignLeft);
    EXPECT_FALSE(up.m_bBottom);
    EXPECT_EQ(up.m_rect.left, 500);
    EXPECT_EQ(up.m_rect.top, 100);
}

TEST_F(CJXTextObjTest, LinesStackAndTheWidestSetsTheWidth)
{
    const LOGFONT font = Font(-40);
    const SIZE wide = JX_GetTextSize("a wider line", &font);
    const SIZE narrow = JX_GetTextSize("ab", &font);
    const CJXTextObj text("ab\r\na wider line\nab", 0, 0, &font, nullptr, 0x801);
    // Heights add up over all three lines, but the width is that of the widest line alone.
    EXPECT_EQ(text.m_size, CSize(wide.cx, narrow.cy + wide.cy + narrow.cy));
    const COLORREF red = RGB(255, 0, 0);
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    const SIZE added = JX_AddTextColor("ab\r\na wider line\nab", 0, 0, &font, &red, 0x801);
    EXPECT_EQ(added.cx, text.m_size.cx);
    EXPECT_EQ(added.cy, text.m_size.cy);
    // The list keeps ownership; the pointer is only borrowed, and the cast relies on the newest
    // entry being the text just added.
    const auto* stored = static_cast<const CJXTextObj*>(Engine().m_printList.back().get());
    EXPECT_EQ(stored->m_crText, red);
}

TEST_F(CJXTextObjTest, EmptyTextsAreNotAddedButSpacesAre)
{
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    const SIZE empty = JX_AddText("", 0, 0, nullptr, 0x801);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 0);
    EXPECT_TRUE(Engine().m_printList.empty());
    const SIZE spaces = JX_AddText("   ", 0, 0, nullptr, 0x801);
    EXPECT_GT(spaces.cy, 0);
    EXPECT_EQ(Engine().m_printList.size(), 1u);
    // Wrapped into no room at all it keeps its spaces.
    const SIZE wrapped = JX_AddTextRect("   ", RECT{0, 0, 1, 100}, nullptr, 0x801);
    // The width returned is the rectangle's 1, not the measured width of the spaces. Such a text
    // splits into no words at all, yet it must still be added.
    EXPECT_EQ(wrapped.cx, 1);
    EXPECT_EQ(Engine().m_printList.size(), 2u);
}

TEST_F(CJXTextObjTest, DefaultFontIsArialOfHeightThirteen)
{
    const CJXTextObj text("x", 0, 0, nullptr, nullptr, 0);
    EXPECT_EQ(text.m_logFont.lfHeight, -13);
    EXPECT_STREQ(text.m_logFont.lfFaceName, "Arial");
    EXPECT_EQ(text.m_crText, 0u);
}

TEST_F(CJXTextObjTest, WrappingBreaksWhereTheNextWordNoLongerFits)
{
    const LOGFONT font = Font(-40);
    CDC* dc = JX_GetDC();
    CFont f;
    f.CreateFontIndirect(&font);
    CFont* old = dc->SelectObject(&f);
    const int one = dc->GetTextExtent("one").cx;
    const int two = dc->GetTextExtent("two").cx;
    const int three = dc->GetTextExtent("three").cx;
    // The two strings differ only by four spaces, so a quarter of the difference is the width of
    // one space between words.
    const int space = (dc->GetTextExtent("A B C I K").cx - dc->GetTextExtent("ABCIK").cx) / 4;
    const int whole = dc->GetTextExtent("one two three").cx;
    const int height = dc->GetTextExtent("one").cy;
    // The font must be deselected before f is destroyed, because GDI does not delete a font that
    // is still selected into a DC.
    dc->SelectObject(old);

    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    // Room for "one two" but not for "three" after it.
    const int width = one + space + two + three;
    // Guards the set-up: whole + 3 is the room in which the last case keeps the text on one line,
    // so the wrapping width has to be smaller. It leaves out the second space, and that is what
    // pushes "three" to the next line.
    ASSERT_LT(width, whole + 3);
    const SIZE size = JX_AddTextRect("one two three", RECT{100, 50, 100 + width, 500}, &font, 0x801);
    const auto* text = static_cast<const CJXTextObj*>(Engine().m_printList.back().get());
    // The break replaces the space between the words and is stored in the text itself as "\r\n".
    EXPECT_STREQ(text->m_strText, "one two\r\nthree");
    // The returned size describes the wrapped text, whereas m_rect below still has the width of
    // the unwrapped line, so the two must not be used interchangeably.
    EXPECT_EQ(size.cx, one + space + two);
    EXPECT_EQ(size.cy, 2 * height);
    EXPECT_EQ(text->m_rect.left, 100) << "the box stays as it was made";
    EXPECT_EQ(text->m_rect.Width(), whole);

    // A text that fits stays on one line.
    const SIZE fits = JX_AddTextRect("one two three", RECT{0, 0, whole + 3, 500}, &font, 0x801);
    EXPECT_STREQ(static_cast<const CJXTextObj*>(Engine().m_printList.back().get())->m_strText, "one two three");
    EXPECT_EQ(fits.cx, whole);
}

TEST_F(CJXTextObjTest, EachLineIsDrawnInsideItsBoxFromTheTop)
{
    const LOGFONT font = Font(-40);
    CJXTextObj text("ab\nlonger line", 100, 200, &font, nullptr, 0x804);
    RecordingDC dc;
    text.Draw(&dc);
    const std::vector<GdiCall> lines = dc.CallsOf("TextOut");
    ASSERT_EQ(lines.size(), 2u);
    CFont f;
    f.CreateFontIndirect(&font);
    // Draw has already restored the DC, so the font is selected again to measure the lines.
    CFont* old = dc.SelectObject(&f);
    const int h1 = dc.GetTextExtent("ab").cy;
    const int w1 = dc.GetTextExtent("ab").cx;
    const int h2 = dc.GetTextExtent("longer line").cy;
    dc.SelectObject(old);
    EXPECT_EQ(lines[0].text, "ab");
    // Right-aligned: each line ends at the box's right edge.
    EXPECT_EQ(lines[0].args[0], text.m_rect.right - w1);
    // With TA_BOTTOM the y passed to TextOut is the line's lower edge, so the first line is drawn
    // at top + h1 and the second at top + h1 + h2, the bottom of the box.
    EXPECT_EQ(lines[0].args[1], text.m_rect.top + h1);
    // The longest line fills the whole box, so right alignment still starts it at the left edge.
    EXPECT_EQ(lines[1].args[0], text.m_rect.left);
    EXPECT_EQ(lines[1].args[1], text.m_rect.top + h1 + h2);
    EXPECT_EQ(lines[1].args[1], text.m_rect.bottom);
    EXPECT_EQ(dc.CallsOf("SetTextAlign").at(0).args, std::vector<int>{static_cast<int>(TA_BOTTOM)});
    EXPECT_EQ(dc.CallsOf("SetBkMode").at(0).args, std::vector<int>{TRANSPARENT});
    // Zero is GDI's default alignment, left and top; leaving TA_BOTTOM set would shift whatever is
    // drawn next.
    EXPECT_EQ(dc.GetTextAlign(), 0u) << "the DC's state is restored";
}
