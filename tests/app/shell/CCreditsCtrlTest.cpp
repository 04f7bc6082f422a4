// The scrolling credits: the lines of the text, their looks by escape
// character, and the picture step by step (the timer's ticks are sent
// directly, so no test waits for real time).
#include "app/shell/CCreditsCtrl.h"

#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/windowapi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The size of the control's picture; the expected rows and columns below are worked out from these
// two.
constexpr int kWidth = 160;
constexpr int kHeight = 100;
// A COLORREF holds red in its lowest byte, then green, then blue, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGreen = 0x00FF00;

// A 24-bit bitmap file of one colour.
std::string SolidBmp(int width, int height, COLORREF color)
{
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up
    // to 16, while 12 pixels give 36 and need no padding.
    const int stride = (width * 3 + 3) & ~3;
    // The pixels start after 54 bytes: the 14-byte file header and the 40-byte info header, whose
    // size is written at offset 14.
    const int size = 54 + stride * height;
    std::string b(static_cast<std::size_t>(size), '\0');
    // Writes the value lowest byte first, the byte order of bitmap files, whatever the order of
    // the machine.
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    // Planes and bits per pixel are two-byte fields; their high bytes are already zero from the
    // fill.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are written in index order although a bitmap of positive height is stored
            // bottom up; with one colour throughout it makes no difference.
            const std::size_t at = 54 + static_cast<std::size_t>(y * stride + x * 3);
            // The file wants blue, green, red, the reverse of the byte order in a COLORREF.
            b[at] = static_cast<char>(GetBValue(color));
            b[at + 1] = static_cast<char>(GetGValue(color));
            b[at + 2] = static_cast<char>(GetRValue(color));
        }
    return b;
}

// The rows of the control in which a colour shows.
struct RowSpan {
    // Stays -1 when the colour is not found; both ends are inclusive, so a 6-row picture at the
    // bottom spans 94 to 99.
    int first = -1;
    int last = -1;
    bool Empty() const { return first < 0; }
};

class CreditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "credits", WS_POPUP | WS_VISIBLE, 40, 40, 200, 140, nullptr,
                                      nullptr));
        // The rectangle is offset by 10 on both axes, which leaves exactly kWidth by kHeight for
        // the child.
        ASSERT_TRUE(m_credits.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + kWidth, 10 + kHeight), &m_parent,
                                     32796));
    }
    void TearDown() override
    {
        // A test may have destroyed the parent already, and then there is no window left to
        // destroy.
        if (m_parent.GetSafeHwnd())
            m_parent.DestroyWindow();
    }

    // SendMessage returns after the control has handled the tick, so the state and the picture can
    // be checked at once. Each tick is one step, whatever the step time is.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_credits.SendMessage(WM_TIMER, CCreditsCtrl::kTimerId, 0);
    }

    // Compares exact colours, so blended edge pixels of the letters do not count. Rows between
    // first and last may lack the colour, since just the outermost hits are kept.
    RowSpan RowsOf(COLORREF color)
    {
        RowSpan span;
        HDC dc = ::GetDC(m_credits.m_hWnd);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((::GetPixel(dc, x, y) & 0xFFFFFF) == color) {
                    if (span.first < 0)
                        span.first = y;
                    span.last = y;
                    // One hit settles the row, so the rest of its columns are skipped.
                    break;
                }
        ::ReleaseDC(m_credits.m_hWnd, dc);
        return span;
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < m_credits.GetLineCount(); ++i)
            lines.push_back(m_credits.GetLine(i).str());
        return lines;
    }

    CWnd m_parent;
    CCreditsCtrl m_credits;
};

TEST_F(CreditsTest, TheTextIsSplitAtEveryDelimiter)
{
    // Four delimiters give five lines: the empty piece between two delimiters and the one after
    // the last are both kept.
    m_credits.SetCredits("a|b||c|", '|');
    EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "", "c", ""}));
    m_credits.SetCredits("one line", '|');
    EXPECT_EQ(Lines(), std::vector<std::string>{"one line"});
    // An empty text gives no line at all rather than one empty line, and without lines
    // StartScrolling refuses.
    m_credits.SetCredits("", '|');
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(m_credits.StartScrolling());
    EXPECT_FALSE(m_credits.IsScrolling());
}

// One row of the look table; text is the line as it is drawn, without its escape character.
struct LookCase {
    const char* name;
    const char* line;
    CCreditsCtrl::LineKind kind;
    const char* text;
    int height;
    int weight;
    COLORREF color;
};

class CreditsLookTest : public CreditsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CreditsLookTest, TheLastCharacterChoosesTheLook)
{
    const LookCase& c = GetParam();
    const CCreditsCtrl::LineLook look = m_credits.GetLineLook(c.line);
    EXPECT_EQ(look.kind, c.kind);
    EXPECT_EQ(look.text, c.text);
    // A bitmap line has no font, so the zeros in its row are fillers and are not compared.
    if (c.kind != CCreditsCtrl::bitmapLine) {
        EXPECT_EQ(look.height, c.height);
        EXPECT_EQ(look.weight, c.weight);
        EXPECT_EQ(look.color, c.color);
    }
}

// The expected colours are COLORREFs: 0x00FFFF is yellow and 0xFFFF00 cyan. The last row shows
// that a tab counts as an escape just at the end of a line.
INSTANTIATE_TEST_SUITE_P(
    Rows, CreditsLookTest,
    ::testing::Values(LookCase{"Tab", "Tovrin\t", CCreditsCtrl::topTitle, "Tovrin", 21, FW_BOLD, 0x0000FF},
                      LookCase{"LineFeed", "Contact\n", CCreditsCtrl::groupTitle, "Contact", 19, FW_BOLD, 0x00FFFF},
                      LookCase{"CarriageReturn", "Maps\r", CCreditsCtrl::subGroupTitle, "Maps", 17, FW_BOLD,
                               0xFFFF00},
                      LookCase{"Plain", "Version 5.5", CCreditsCtrl::normalText, "Version 5.5", 15, FW_THIN,
                               0xFFFFFF},
                      LookCase{"Empty", "", CCreditsCtrl::normalText, "", 15, FW_THIN, 0xFFFFFF},
                      LookCase{"Caret", "SHIELD^", CCreditsCtrl::bitmapLine, "SHIELD", 0, 0, 0},
                      LookCase{"EscapeInsideStaysText", "a\tb", CCreditsCtrl::normalText, "a\tb", 15, FW_THIN,
                               0xFFFFFF}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST_F(CreditsTest, SettersChangeTheLooks)
{
    // Index 0 is the top title for both the escapes and the heights. The new character replaces
    // the tab, so "Big\t" becomes normal text further down.
    m_credits.SetEscape(0, '#');
    m_credits.SetTextHeight(0, 30);
    m_credits.SetColor(CCreditsCtrl::colorTopTitle, 0x123456);
    m_credits.SetTextHeight(9, 40); // no such index: nothing
    const CCreditsCtrl::LineLook look = m_credits.GetLineLook("Big#");
    EXPECT_EQ(look.kind, CCreditsCtrl::topTitle);
    EXPECT_EQ(look.height, 30);
    EXPECT_EQ(look.color, 0x123456u);
    EXPECT_EQ(m_credits.GetLineLook("Big\t").kind, CCreditsCtrl::normalText);

    // The step time starts at 20 and speed 3 makes it 10. Speed 4 takes the 7 given with it, and
    // speed 5 without a time leaves that 7 in place.
    EXPECT_EQ(m_credits.GetStepTime(), 20);
    m_credits.SetSpeed(3);
    EXPECT_EQ(m_credits.GetStepTime(), 10);
    m_credits.SetSpeed(4, 7);
    EXPECT_EQ(m_credits.GetStepTime(), 7);
    m_credits.SetSpeed(5);
    EXPECT_EQ(m_credits.GetStepTime(), 7);
}

TEST_F(CreditsTest, LinesEnterRowByRowAtTheDistanceOfTheirHeight)
{
    m_credits.SetCredits("A\t|b", '|');
    ASSERT_TRUE(m_credits.StartScrolling());
    EXPECT_TRUE(m_credits.IsScrolling());

    // A is the red 21-pixel title: 21 steps bring it in whole.
    Tick(21);
    EXPECT_EQ(m_credits.GetCurrentLine(), 0);
    const RowSpan redIn = RowsOf(kRed);
    ASSERT_FALSE(redIn.Empty());
    // With 100 rows and a height of 21, the title fills rows 79 to 99; its letters may start
    // lower, hence "at least".
    EXPECT_GE(redIn.first, kHeight - 21);
    EXPECT_TRUE(RowsOf(kWhite).Empty());

    // 21 steps after A began, b follows in white 15-pixel text.
    Tick();
    EXPECT_EQ(m_credits.GetCurrentLine(), 1);
    // Together with the tick before, 15 steps have passed since b began, its full height, so b
    // lies in rows 85 to 99 and A has moved up by 15.
    Tick(14);
    const RowSpan red = RowsOf(kRed);
    const RowSpan white = RowsOf(kWhite);
    ASSERT_FALSE(white.Empty());
    EXPECT_GE(white.first, kHeight - 15);
    // A moved up by one pixel a step.
    EXPECT_EQ(red.first, redIn.first - 15);
    EXPECT_EQ(red.last, redIn.last - 15);

    // After the last line the first comes again.
    EXPECT_TRUE(m_credits.IsFirstPass());
    Tick();
    EXPECT_EQ(m_credits.GetCurrentLine(), 0);
    EXPECT_FALSE(m_credits.IsFirstPass());
}

TEST_F(CreditsTest, OtherTimersAreNotSteps)
{
    m_credits.SetCredits("A\t|b", '|');
    ASSERT_TRUE(m_credits.StartScrolling());
    // A WM_TIMER with another id must not move the picture; -1 means that no line has begun yet.
    m_credits.SendMessage(WM_TIMER, 5, 0);
    EXPECT_EQ(m_credits.GetCurrentLine(), -1);
    Tick();
    EXPECT_EQ(m_credits.GetCurrentLine(), 0);
}

TEST_F(CreditsTest, ABitmapLineTakesAsManyStepsAsItIsHigh)
{
    // The line names the bitmap without the caret, which is cut off before the lookup.
    RegisterBitmapResource("CREDITLOGO", SolidBmp(12, 6, kGreen));
    m_credits.SetCredits("CREDITLOGO^|NOSUCHBITMAP^|x", '|');
    ASSERT_TRUE(m_credits.StartScrolling());
    Tick(6);
    EXPECT_EQ(m_credits.GetCurrentLine(), 0);
    const RowSpan green = RowsOf(kGreen);
    EXPECT_EQ(green.first, kHeight - 6);
    EXPECT_EQ(green.last, kHeight - 1);
    HDC dc = ::GetDC(m_credits.m_hWnd);
    // Centred: 12 pixels wide in the middle of 160.
    EXPECT_EQ(::GetPixel(dc, 74, kHeight - 1) & 0xFFFFFF, kGreen);
    // The first column is (160 - 12) / 2 = 74 and the last 74 + 12 - 1 = 85, so columns 73 and 86
    // show the black background.
    EXPECT_EQ(::GetPixel(dc, 73, kHeight - 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(::GetPixel(dc, 85, kHeight - 1) & 0xFFFFFF, kGreen);
    EXPECT_EQ(::GetPixel(dc, 86, kHeight - 1) & 0xFFFFFF, 0u);
    ::ReleaseDC(m_credits.m_hWnd, dc);

    // A bitmap that does not exist scrolls in as an empty normal line.
    Tick();
    EXPECT_EQ(m_credits.GetCurrentLine(), 1);
    // With the tick before, this makes 15 steps, the height of a normal line, so the missing
    // bitmap is still the current line; the next tick begins x.
    Tick(14);
    EXPECT_EQ(m_credits.GetCurrentLine(), 1);
    Tick();
    EXPECT_EQ(m_credits.GetCurrentLine(), 2);
    // The logo has moved by 1 + 14 + 1 = 16 steps since it stood at row 94, so its top is now at
    // row 78.
    EXPECT_EQ(RowsOf(kGreen).first, kHeight - 6 - 16);
}

TEST_F(CreditsTest, ABackgroundBitmapShowsBehindTheText)
{
    constexpr COLORREF kBlue = 0xFF0000;
    RegisterBitmapResource(4711, SolidBmp(8, 8, kBlue));
    ASSERT_TRUE(m_credits.SetBkImage(4711));
    EXPECT_FALSE(m_credits.SetBkImage(4712));
    // Set once more, so that what the failed call did to the earlier picture plays no part in the
    // rest.
    ASSERT_TRUE(m_credits.SetBkImage(4711));
    // Starting again gives a fresh picture, so both modes are checked from the same state.
    for (BOOL transparent : {TRUE, FALSE}) {
        m_credits.SetTransparent(transparent);
        m_credits.SetCredits("A\t", '|');
        ASSERT_TRUE(m_credits.StartScrolling());
        Tick(21);
        EXPECT_FALSE(RowsOf(kRed).Empty());
        const RowSpan blue = RowsOf(kBlue);
        // The bitmap is 8 rows high, yet blue reaches both the top and the bottom row, so it is
        // not drawn just once at its own size.
        EXPECT_EQ(blue.first, 0);
        EXPECT_EQ(blue.last, kHeight - 1);
        EXPECT_TRUE(RowsOf(0xC0C0C0).Empty());
    }
}

TEST_F(CreditsTest, AGradientRunsAcrossTheDrawingWidth)
{
    // The gradient runs from black at the left edge to the background colour, here white, at the
    // right.
    m_credits.SetColor(CCreditsCtrl::colorBackground, kWhite);
    m_credits.SetGradient(1);
    // A line wider than the control: the drawing width is the control's.
    m_credits.SetCredits(CString('W', 60), '|');
    ASSERT_TRUE(m_credits.StartScrolling());
    // One step brings in a single row at the bottom, so the colours are read at kHeight - 1.
    Tick();
    HDC dc = ::GetDC(m_credits.m_hWnd);
    EXPECT_EQ(::GetPixel(dc, 0, kHeight - 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(::GetPixel(dc, kWidth - 1, kHeight - 1) & 0xFFFFFF, kWhite);
    // Column 80 of 160 should be about half of 255; the range 101 to 154 leaves room for rounding.
    const COLORREF middle = ::GetPixel(dc, kWidth / 2, kHeight - 1) & 0xFFFFFF;
    EXPECT_GT(GetRValue(middle), 100);
    EXPECT_LT(GetRValue(middle), 155);
    ::ReleaseDC(m_credits.m_hWnd, dc);
}

TEST_F(CreditsTest, WithoutTheTimerThePaintShowsTheLinesFromTheTop)
{
    m_credits.SetCredits("A\t|b", '|');
    // StartScrolling was not called, so the paint lays the lines out from the top: A in rows 0 to
    // 20, b in rows 21 to 35.
    m_credits.RedrawWindow();
    const RowSpan red = RowsOf(kRed);
    const RowSpan white = RowsOf(kWhite);
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(white.Empty());
    EXPECT_LT(red.last, 21);
    EXPECT_GE(white.first, 21);
    EXPECT_LT(white.last, 36);
}

TEST_F(CreditsTest, StoppingAndDestroyingEndTheScrolling)
{
    m_credits.SetCredits("A\t|b", '|');
    ASSERT_TRUE(m_credits.StartScrolling());
    Tick(3);
    m_credits.StopScrolling();
    EXPECT_FALSE(m_credits.IsScrolling());
    ASSERT_TRUE(m_credits.StartScrolling());
    // Scrolling starts again from the first line on a fresh picture.
    EXPECT_EQ(m_credits.GetCurrentLine(), -1);
    // Destroying the parent takes the child window with it. The C++ object lives on, and must by
    // then have stopped scrolling and dropped its lines.
    m_parent.DestroyWindow();
    EXPECT_FALSE(m_credits.IsScrolling());
    EXPECT_EQ(m_credits.GetLineCount(), 0);
}

} // namespace
