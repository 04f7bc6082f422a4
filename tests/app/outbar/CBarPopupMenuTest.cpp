/*
 * Checks the owner-drawn popup menu from its item records to the pixels it paints. Command images
 * are registered first, by hand or from a toolbar resource; an item record then carries text,
 * command and image number, and the menu item holds a pointer to it as its data. Measuring and
 * drawing get only that pointer back, so the tests can call MeasureItem and DrawItem with
 * hand-made structures and no menu on screen. Expected colours and text sizes come from the system
 * at run time, not from fixed numbers.
 */
#include "app/outbar/CBarPopupMenu.h"

#include "tests/support/RecordingDC.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/framework/toolbarresources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A window that handles the update of one command and no other.
class UpdatingWnd : public CWnd {
public:
    void OnUpdateKnown(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

// Command 602 is left out on purpose: with no handler here or in the base class, the menu has to
// grey it.
BEGIN_MESSAGE_MAP(UpdatingWnd, CWnd)
    ON_UPDATE_COMMAND_UI(601, OnUpdateKnown)
END_MESSAGE_MAP()

TEST(BarPopupMenu, RemapMenuGivesEveryItemARecordFromTheLastToTheFirst)
{
    CBarPopupMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 611, "Deep");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 601, "&Open\tCtrl+O");
    menu.AppendMenu(MF_SEPARATOR);
    // Detach hands the submenu's handle to the popup, which destroys it along with itself;
    // otherwise sub's destructor would destroy it a second time.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "&More");
    menu.AppendMenu(MF_OWNERDRAW, 603, nullptr);
    // Registered before the remap, so that the record made for 601 can carry image 4.
    menu.AddCommandImage(4, 601);

    menu.RemapMenu(&menu);
    // The owner-drawn item is left alone; the submenu's item comes first
    // because the popup's own items are remapped before its title.
    ASSERT_EQ(menu.GetItemRecordCount(), 4);
    EXPECT_EQ(menu.GetItemRecord(0)->nCommand, 611);
    EXPECT_STREQ(menu.GetItemRecord(0)->szText, "Deep");
    EXPECT_EQ(menu.GetItemRecord(1)->nCommand, BARMENU_TITLE);
    EXPECT_STREQ(menu.GetItemRecord(1)->szText, "&More");
    EXPECT_EQ(menu.GetItemRecord(2)->nCommand, BARMENU_SEPARATOR);
    EXPECT_EQ(menu.GetItemRecord(3)->nCommand, 601);
    EXPECT_EQ(menu.GetItemRecord(3)->nImage, 4);
    EXPECT_EQ(menu.GetItemRecord(0)->nImage, -1);

    // Every item is owner-drawn now with its record as data, and keeps its state.
    EXPECT_EQ(menu.GetMenuState(0, MF_BYPOSITION), MF_OWNERDRAW | MF_GRAYED);
    // Menu positions and record numbers run in opposite directions: the item at position 0 holds
    // the last record, number 3.
    EXPECT_EQ(::GetMenuItemData(menu.m_hMenu, 0, MF_BYPOSITION), reinterpret_cast<ULONG_PTR>(menu.GetItemRecord(3)));
    EXPECT_EQ(menu.GetMenuItemID(0), 601u);
    EXPECT_EQ(::GetMenuItemData(menu.m_hMenu, 3, MF_BYPOSITION), 0u);
}

TEST(BarPopupMenu, RecordsKeepAtMost127CharactersAndCommandsTheirImages)
{
    CBarPopupMenu menu;
    EXPECT_EQ(menu.FindCommandImage(32800), -1);
    menu.AddCommandImage(2, 32800);
    // 32801 is 0x8021, so the number passed is 0x18021; only its low 16 bits count, and the image
    // is found under 32801.
    menu.AddCommandImage(3, 0x18000 | 32801);
    EXPECT_EQ(menu.FindCommandImage(32800), 2);
    EXPECT_EQ(menu.FindCommandImage(32801), 3) << "commands are 16 bits";
    const std::string longText(300, 'x');
    // 300 characters go in and 127 are kept, which with the closing NUL makes 128.
    const BARMENU_ITEM* record = menu.AddItemRecord(longText.c_str(), 32800);
    EXPECT_EQ(std::strlen(record->szText), 127u);
    EXPECT_EQ(record->nImage, 2);
    // The size that applies while no toolbar has been loaded.
    EXPECT_EQ(menu.GetImageSize(), CSize(20, 20));
    EXPECT_FALSE(menu.LoadToolBarResource(9999)) << "no such toolbar";
}

TEST(BarPopupMenu, CommandsWithoutAnUpdateHandlerAreDisabled)
{
    UpdatingWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CBarPopupMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Both items start in the state opposite to the expected one, so the test passes only if each
    // is really changed.
    menu.AppendMenu(MF_STRING | MF_GRAYED, 601, "known");
    menu.AppendMenu(MF_STRING, 602, "unknown");
    menu.AppendMenu(MF_SEPARATOR);
    menu.EnableMenuItems(&menu, &owner);
    EXPECT_EQ(menu.GetMenuState(601, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(602, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST(BarPopupMenu, ItemSizes)
{
    CBarPopupMenu menu;
    auto measure = [&](const BARMENU_ITEM* record) {
        // The record travels in itemData, the last field; width and height start at 0, so what is
        // read back was set by MeasureItem.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, 0, 0, 0, reinterpret_cast<ULONG_PTR>(record)};
        menu.MeasureItem(&mis);
        return CSize(static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight));
    };
    EXPECT_EQ(measure(menu.AddItemRecord(nullptr, BARMENU_SEPARATOR)), CSize(10, 6));
    // An empty text gets a fixed width of 100; the height is the default image height of 20 plus
    // 5.
    EXPECT_EQ(measure(menu.AddItemRecord("", 5)), CSize(100, 25));

    // Text: the image height + 5 or the text's height; the width leaves the
    // image's box and 17 pixels beside the text.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    CRect text(0, 0, 0, 0);
    dc.DrawText("&View", -1, text, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    // The old font goes back before font is destroyed, since a font still selected into a device
    // context must not be deleted.
    dc.SelectObject(old);
    const int height = std::max<int>(25, text.Height());
    // The image's box is a square as wide as the item is high. A text 30 wide and 13 high gives a
    // height of 25 and a width of 30 + 17 + 25 = 72.
    EXPECT_EQ(measure(menu.AddItemRecord("&View", 32802)), CSize(text.Width() + 17 + std::max(20, height), height));
    // A submenu's title gets the bare size of its text, with no box and no margin.
    EXPECT_EQ(measure(menu.AddItemRecord("&View", BARMENU_TITLE)), text.Size());
}

TEST(BarPopupMenu, DrawingSeparatorsSelectedAndDisabledItems)
{
    CBarPopupMenu menu;
    RecordingDC dc(200, 30);
    auto draw = [&](const BARMENU_ITEM* record, UINT state) {
        DRAWITEMSTRUCT dis{ODT_MENU, 0, 0, ODA_DRAWENTIRE, state, nullptr, dc.m_hDC, {0, 0, 200, 25},
                           reinterpret_cast<ULONG_PTR>(record)};
        menu.DrawItem(&dis);
    };
    draw(menu.AddItemRecord(nullptr, BARMENU_SEPARATOR), 0);
    // The two lines lie at rows 2 and 3 from the top, although the rectangle given here is 25
    // high.
    EXPECT_EQ(dc.GetPixel(50, 2), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(dc.GetPixel(50, 3), ::GetSysColor(COLOR_3DHIGHLIGHT));

    const BARMENU_ITEM* item = menu.AddItemRecord("&Delete\tDel", 32800);
    draw(item, ODS_SELECTED);
    // A pixel at the far right edge, clear of image and text, so it shows the background alone.
    EXPECT_EQ(dc.GetPixel(199, 1), ::GetSysColor(COLOR_HIGHLIGHT));
    // The text in the highlight text colour, the tab's part at the right
    // (15 pixels before the edge).
    bool left = false;
    bool right = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 200; ++x)
            if (dc.GetPixel(x, y) == ::GetSysColor(COLOR_HIGHLIGHTTEXT)) {
                // Any lit pixel left of 80 counts for "Delete" and any right of 150 for "Del", so
                // the test needs no exact glyph positions; 184 is the last column that text may
                // touch.
                left |= x < 80;
                right |= x > 150;
                EXPECT_LT(x, 200 - 15);
            }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);

    // Disabled and not selected: embossed, grey over the 3-D highlight.
    draw(item, ODS_GRAYED);
    EXPECT_EQ(dc.GetPixel(199, 1), ::GetSysColor(COLOR_MENU));
    bool grey = false;
    bool light = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 200; ++x) {
            grey |= dc.GetPixel(x, y) == ::GetSysColor(COLOR_GRAYTEXT);
            light |= dc.GetPixel(x, y) == ::GetSysColor(COLOR_3DHIGHLIGHT);
        }
    EXPECT_TRUE(grey);
    EXPECT_TRUE(light);
}

} // namespace

namespace {

// A 24-bit bitmap file of `count` images side by side, image i filled with
// colours[i] on a light grey rim.
std::string ImageStrip(int width, int height, const std::vector<COLORREF>& colours)
{
    const int total = width * static_cast<int>(colours.size());
    // Rows of a bitmap file are padded to a multiple of 4 bytes: 3 bytes become 4, while 32 pixels
    // take 96 bytes and need no padding.
    const int rowBytes = (total * 3 + 3) & ~3;
    // Writes the low n bytes of v, lowest first, as the bitmap format wants, whatever the byte
    // order of the machine.
    auto le = [](std::string& out, DWORD v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::string out = "BM";
    // 54 is the 14-byte file header plus the 40-byte info header; two images of 16 by 15 make a
    // file of 54 + 96 * 15 = 1494 bytes.
    le(out, 54 + rowBytes * height, 4);
    le(out, 0, 4);
    le(out, 54, 4);
    le(out, 40, 4);
    le(out, total, 4);
    le(out, height, 4);
    le(out, 1, 2);
    le(out, 24, 2);
    // The last six header fields, 24 bytes, may all be 0 for an uncompressed image without a
    // palette.
    for (int i = 0; i < 6; ++i)
        le(out, 0, 4);
    // A positive height means that the bottom row is stored first, and each pixel is stored as
    // blue, green, red.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < total; ++x) {
            const int local = x % width;
            const bool rim = local == 0 || local == width - 1 || y == 0 || y == height - 1;
            const COLORREF c = rim ? RGB(0xC0, 0xC0, 0xC0) : colours[static_cast<std::size_t>(x / width)];
            row += static_cast<char>(GetBValue(c));
            row += static_cast<char>(GetGValue(c));
            row += static_cast<char>(GetRValue(c));
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        out += row;
    }
    return out;
}

TEST(BarPopupMenu, AToolbarResourceGivesItsCommandsTheirImages)
{
    constexpr UINT kToolbar = 7301;
    // The separator uses up no image, so 32802 gets image 1 and not 2; the strip below accordingly
    // holds two images for three entries.
    RegisterToolBarResource(kToolbar, {16, 15, {32800, ID_SEPARATOR, 32802}});
    RegisterBitmapResource(kToolbar, ImageStrip(16, 15, {RGB(255, 0, 0), RGB(0, 0, 255)}));
    CBarPopupMenu menu;
    ASSERT_TRUE(menu.LoadToolBarResource(kToolbar));
    EXPECT_EQ(menu.GetImageSize(), CSize(16, 15));
    EXPECT_EQ(menu.GetImageList().GetImageCount(), 2);
    EXPECT_EQ(menu.FindCommandImage(32800), 0);
    EXPECT_EQ(menu.FindCommandImage(32802), 1);
    EXPECT_EQ(menu.FindCommandImage(0), -1);

    // Added again: the images follow the ones there are; a toolbar of
    // another size cannot join.
    ASSERT_TRUE(menu.AddToolBarResource(kToolbar));
    EXPECT_EQ(menu.GetImageList().GetImageCount(), 4);
    RegisterToolBarResource(kToolbar + 1, {20, 20, {32801}});
    RegisterBitmapResource(kToolbar + 1, ImageStrip(20, 20, {RGB(0, 255, 0)}));
    // The refusal is complete: besides the failed call, command 32801 must not be left pointing at
    // an image that was never added.
    EXPECT_FALSE(menu.AddToolBarResource(kToolbar + 1));
    EXPECT_EQ(menu.FindCommandImage(32801), -1);

    // The image sits centred in the square box at the item's left, its
    // light grey transparent.
    RecordingDC dc(200, 30);
    const BARMENU_ITEM* view = menu.AddItemRecord("&View", 32802);
    DRAWITEMSTRUCT dis{ODT_MENU, 0, 0, ODA_DRAWENTIRE, 0, nullptr, dc.m_hDC, {0, 0, 200, 25},
                       reinterpret_cast<ULONG_PTR>(view)};
    menu.DrawItem(&dis);
    // The item is 25 high, so its box is 25 wide; the 16 by 15 image then starts at (25 - 16) / 2
    // = 4 across and (25 - 15) / 2 = 5 down.
    const int box = 25;
    // The middle of the box is blue, the second colour of the strip, which shows that 32802 draws
    // image 1 and not the red image 0.
    EXPECT_EQ(dc.GetPixel(box / 2, 12), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel((box - 16) / 2, (25 - 15) / 2), ::GetSysColor(COLOR_MENU)) << "the rim is transparent";
}

} // namespace
