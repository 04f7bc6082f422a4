/*
 * Drives an outlook-style bar of folders and items through its public calls, simulated mouse input
 * and timer ticks, then checks its indexes, rectangles, owner notices and painted pixels. The
 * tests share a fixture's bar and owner: they make the bar, add folders and items, select a folder
 * and only then measure or paint. Expected positions are worked out from the item area and from
 * label sizes measured separately in the bar's font, so they hold for different font metrics. The
 * icon tests add two image lists and find the drawn icon by its colours. Button state and pixels
 * depend on painting, so several tests paint again after a change.
 */
#include "app/outbar/CGfxOutBarCtrl.h"

#include "app/outbar/COutBarFolder.h"
#include "app/outbar/outbarresources.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CImageList.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/app/OutBarFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A label's one-line size in the bar's font, 10-point "VNI-times".
CSize LabelTextSize(const char* text)
{
    // CreatePointFont counts in tenths of a point, so 100 asks for 10 points.
    CFont font;
    font.CreatePointFont(100, "VNI-times");
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* old = dc.SelectObject(&font);
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT draws nothing and grows the empty rectangle to the text's size. The old font
    // goes back into the DC afterwards, because a font must not be deleted while it is selected.
    dc.DrawText(text, -1, rc, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(old);
    return rc.Size();
}

// ---- model --------------------------------------------------------------------------

TEST_F(OutBarTest, NewBarHasNoFolderAndItsFirstFolderIndexIsOne)
{
    MakeBar();
    EXPECT_EQ(bar.GetFolderCount(), 0);
    // The current index is 1 before any folder exists, so it doesn't prove that there is a folder.
    // Once the last folder has been removed it is -1 instead.
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    EXPECT_EQ(bar.GetFramedItem(), -1);
    EXPECT_EQ(bar.GetSelectedItem(), -1);
    EXPECT_EQ(bar.GetFolderChildWnd(-1), nullptr);
    EXPECT_EQ(bar.GetFlags(), 0x2E1u);
    // No folder: the item area is the whole client area.
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(Inside(), client);
}

// The return value is the position the item really got. Index 5 in the empty folder gives 0, index
// -3 with one item there appends at 1, and 0 inserts in front, so the order goes b, then b c, then
// a b c.
TEST_F(OutBarTest, ItemsInsertedOutsideTheRangeAreAppendedAndTheFirstBecomesSelected)
{
    MakeBar();
    MakeFolders(0, 0);
    EXPECT_EQ(bar.InsertFolderItem(1, 5, "b", 0, 7), 0);
    EXPECT_EQ(bar.InsertFolderItem(1, -3, "c", 0, 8), 1);
    EXPECT_EQ(bar.InsertFolderItem(1, 0, "a", 0, 9), 0);
    EXPECT_EQ(Labels(1), (std::vector<std::string>{"a", "b", "c"}));
    // The folder remembers the first item it got as selected, and the mark
    // moves down with it when an item goes in before it; the bar shows it once
    // the folder is selected.
    EXPECT_EQ(bar.GetFolderSelectedItem(0), -1);
    EXPECT_EQ(bar.GetFolderSelectedItem(1), 1);
    // Item index -1 reads the folder's remembered selected item, here "b" at index 1, although
    // folder 0 is the current one.
    EXPECT_EQ(bar.GetFolderItemText(-1, 1), "b");
    bar.SelectFolder(1);
    EXPECT_EQ(bar.GetSelectedItem(), 1);
    EXPECT_EQ(bar.GetFramedItem(), 1);
}

// Marks are plain indexes, so an insert in front must raise them or they would name the neighbour:
// selected goes from 2 to 3 and framed from 1 to 2. Reading the texts through the marks shows that
// they still name the same items.
TEST_F(OutBarTest, AnItemInsertedAtTheTopOfTheCurrentFolderShiftsItsMarks)
{
    MakeBar();
    MakeFolders(3, 1);
    bar.SetSelectedItem(2);
    bar.SetFramedItem(1);
    bar.InsertFolderItem(1, 0, "new", 0, 0);
    EXPECT_EQ(bar.GetFolderItemText(bar.GetSelectedItem()), "Item 2");
    EXPECT_EQ(bar.GetFolderItemText(bar.GetFramedItem()), "Item 1");
    // Past the marks, nothing moves.
    bar.InsertFolderItem(1, 4, "end", 0, 0);
    // After the first insert the four items have indexes 0 to 3, so index 4 appends and lies
    // beyond both marks.
    EXPECT_EQ(bar.GetSelectedItem(), 3);
    EXPECT_EQ(bar.GetFramedItem(), 2);
}

TEST_F(OutBarTest, ItemOperationsOnBadIndexesDoNothingAndBadFoldersMeanTheCurrentOne)
{
    MakeBar();
    MakeFolders(2);
    // Folder 9 and -1 mean the current folder 1.
    EXPECT_EQ(bar.GetFolderItemCount(9), 2);
    EXPECT_EQ(bar.GetFolderItemCount(-1), 2);
    // Index 0 names a real folder, so its own count of 0 comes back and not the current folder's
    // 2.
    EXPECT_EQ(bar.GetFolderItemCount(0), 0);
    // The write goes through bad folder 9 and is read back from folder 1, which shows that both
    // calls reach the same item.
    bar.SetItemData(1, 42, 9);
    EXPECT_EQ(bar.GetItemData(1, 1), 42u);
    bar.SetItemImage(0, 3);
    EXPECT_EQ(bar.GetItemImage(0), 3);
    bar.SetFolderItemText(1, "renamed", -1);
    EXPECT_EQ(bar.GetFolderItemText(1), "renamed");

    // -1 is left out of the bad indexes because it stands for the selected item.
    for (int bad : {-2, 2, 100}) {
        EXPECT_FALSE(bar.IsValidItem(bad));
        EXPECT_EQ(bar.GetItemData(bad), 0u);
        EXPECT_EQ(bar.GetItemImage(bad), 0);
        EXPECT_EQ(bar.GetFolderItemText(bad), "");
        bar.SetItemData(bad, 5);
        bar.SetFolderItemText(bad, "x");
        bar.RemoveFolderItem(bad);
    }
    // The setters and the removal in the loop return nothing to check, so the unchanged labels are
    // the evidence that they did nothing.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 0", "renamed"}));
    EXPECT_EQ(bar.GetFolderData(1), 1u);
    // Folder data has no fallback to the current folder: that is folder 1 with data 1, yet folder
    // 5 gives 0.
    EXPECT_EQ(bar.GetFolderData(5), 0u);
}

TEST_F(OutBarTest, RemovingFoldersMovesTheCurrentFolder)
{
    MakeBar();
    for (const char* name : {"a", "b", "c"})
        bar.AppendFolder(name, 0);
    bar.SelectFolder(2);
    // The current folder when it is the last one: the one before it.
    bar.RemoveFolder(2);
    EXPECT_EQ(bar.GetFolderCount(), 2);
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    // Removing folder 0 while 1 is current leaves i - 1 = -1, which becomes 0.
    bar.RemoveFolder(0);
    EXPECT_EQ(bar.GetCurrentFolder(), 0);
    EXPECT_EQ(bar.GetFolderText(0), "b");
    bar.RemoveFolder(0);
    EXPECT_EQ(bar.GetFolderCount(), 0);
    EXPECT_EQ(bar.GetCurrentFolder(), -1);
    // With no folder left, removal is harmless, the item count is 0 and an insert reports -1,
    // since there is no current folder to fall back on.
    bar.RemoveFolder(0);
    EXPECT_EQ(bar.GetFolderItemCount(), 0);
    EXPECT_EQ(bar.InsertFolderItem(-1, 0, "x", 0, 0), -1);
}

// Removing index 1 moves "d" from 3 to 2, so the current index has to drop by one to keep naming
// it. Comparing the text checks the folder itself and not just a number.
TEST_F(OutBarTest, RemovingAFolderBeforeTheCurrentOneKeepsThatFolderCurrent)
{
    MakeBar();
    for (const char* name : {"a", "b", "c", "d"})
        bar.AppendFolder(name, 0);
    bar.SelectFolder(3);
    bar.RemoveFolder(1);
    EXPECT_EQ(bar.GetFolderText(bar.GetCurrentFolder()), "d");
}

// Icon size and selected item belong to each folder, not to the bar. Folder 1 is given large icons
// and item 2, folder 0 must show neither, and going back to folder 1 must bring both back.
TEST_F(OutBarTest, SelectingAFolderTellsTheOwnerAndRestoresWhatTheFolderRemembers)
{
    MakeBar();
    MakeFolders(3, 0);
    bar.SelectFolder(1);
    bar.SetSelectedItem(2);
    bar.OnLargeIcon();
    EXPECT_FALSE(bar.IsSmallIconView());

    bar.SelectFolder(0);
    EXPECT_TRUE(bar.IsSmallIconView()) << "folder 0 was left with small icons";
    EXPECT_EQ(bar.GetSelectedItem(), -1);
    bar.SelectFolder(1);
    EXPECT_FALSE(bar.IsSmallIconView());
    EXPECT_EQ(bar.GetSelectedItem(), 2);
    // Coming back also puts the frame on the remembered selected item.
    EXPECT_EQ(bar.GetFramedItem(), 2);

    std::vector<OutBarNotice> selected = owner.Of(OBN_FOLDERSELECTED);
    // One notice for each of the three SelectFolder calls above, with the folder's index as its
    // parameter.
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0].param, 1);
    EXPECT_EQ(selected[1].param, 0);
    EXPECT_EQ(selected[2].param, 1);
    // A folder that does not exist is not selected.
    bar.SelectFolder(7);
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    EXPECT_EQ(owner.Of(OBN_FOLDERSELECTED).size(), 3u);
}

TEST_F(OutBarTest, TheChildWindowOfTheCurrentFolderFillsTheItemArea)
{
    MakeBar();
    CListCtrl list;
    // The list is created as a child of the bar, so its position is given in the bar's client
    // coordinates. The 20-pixel column added next is narrow on purpose, so that a later widening
    // shows.
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 10, 10), &bar, 32930));
    list.InsertColumn(0, "", LVCFMT_LEFT, 20);
    bar.AppendChildFolder("Layer list", &list, 0);
    bar.AppendFolder("Favorites", 1);
    bar.SelectFolder(0);
    EXPECT_EQ(bar.GetFolderChildWnd(-1), &list);
    EXPECT_EQ(bar.GetFolderChildWnd(1), nullptr);
    EXPECT_TRUE(list.IsWindowVisible());
    CRect rc;
    list.GetWindowRect(&rc);
    // GetWindowRect answers in screen coordinates while Inside() uses the bar's client
    // coordinates, so the rectangle is converted before the two are compared.
    bar.ScreenToClient(&rc);
    EXPECT_EQ(rc, Inside());

    bar.SelectFolder(1);
    EXPECT_FALSE(list.IsWindowVisible());
    // Resizing moves it to the new item area even while it is hidden.
    bar.SelectFolder(0);
    bar.MoveWindow(0, 0, 150, 250);
    list.GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    EXPECT_EQ(rc, Inside());
    // Folder 0 is current, so the caption of folder 1 stands at the bottom and takes 22 pixels:
    // the area ends at 250 - 22 = 228.
    EXPECT_EQ(rc.bottom, 250 - 22);
    // A list control's column fills its client width.
    CRect client;
    list.GetClientRect(&client);
    EXPECT_EQ(list.GetColumnWidth(0), client.Width());
    EXPECT_GT(client.Width(), 20);
}

// ---- geometry -------------------------------------------------------------------------

TEST_F(OutBarTest, CaptionsUpToTheCurrentFolderStandAtTheTopTheOthersAtTheBottom)
{
    MakeBar(0x2E1, 200, 300);
    bar.AppendFolder("Layer list", 0);
    bar.AppendFolder("Favorites", 1);
    bar.AppendFolder("Third", 2);
    bar.SelectFolder(0);
    // Captions are 22 pixels high and the first starts at -1, so a top caption k starts at 22 * k
    // - 1. A bottom one starts at 300 - 22 * (3 - k): 256 for k = 1 and 278 for k = 2. The item
    // area is what lies between the two groups.
    EXPECT_EQ(Caption(0), CRect(0, -1, 200, 21));
    EXPECT_EQ(Caption(1), CRect(0, 256, 200, 278));
    EXPECT_EQ(Caption(2), CRect(0, 278, 200, 300));
    EXPECT_EQ(Inside(), CRect(0, 21, 200, 256));

    // Only the caption of folder 1 moves, from 256 up to 21. The item area shifts down by 22 and
    // keeps its height: 256 - 21 = 278 - 43 = 235.
    bar.SelectFolder(1);
    EXPECT_EQ(Caption(0), CRect(0, -1, 200, 21));
    EXPECT_EQ(Caption(1), CRect(0, 21, 200, 43));
    EXPECT_EQ(Caption(2), CRect(0, 278, 200, 300));
    EXPECT_EQ(Inside(), CRect(0, 43, 200, 278));
}

TEST_F(OutBarTest, SmallIconItemsStackDownFromTheTopMarginTenPixelsApart)
{
    MakeBar();
    MakeFolders(3);
    const CRect inside = Inside();
    const CSize label = LabelTextSize("Item 1");
    for (int k = 0; k < 3; ++k) {
        const CRect rc = ItemRect(k);
        // The first item starts 5 below the area's top and each next one a label height plus 10
        // further down. With a label 16 high the tops are at 5, 31 and 57.
        EXPECT_EQ(rc.top, inside.top + 5 + k * (label.cy + 10)) << k;
        EXPECT_EQ(rc.Height(), label.cy);
        EXPECT_EQ(rc.left, inside.left + 5);
        // The right edge is counted from the area's left edge, not from the item's own left, so it
        // depends on each label's width.
        EXPECT_EQ(rc.right, inside.left + 4 + LabelTextSize(("Item " + std::to_string(k)).c_str()).cx);
        CRect text;
        bar.GetLabelRect(1, k, text);
        // No icon: the label starts 4 pixels into the item, at its top.
        EXPECT_EQ(text.TopLeft(), CPoint(rc.left + 4, rc.top));
    }
}

TEST_F(OutBarTest, LargeIconItemsSpanTheItemAreaWithTheirLabelsCentred)
{
    MakeBar();
    MakeFolders(2);
    bar.SetSmallIconView(FALSE);
    const CRect inside = Inside();
    const CSize label = LabelTextSize("Item 0");
    const CRect first = ItemRect(0);
    const CRect second = ItemRect(1);
    EXPECT_EQ(first.left, inside.left);
    EXPECT_EQ(first.right, inside.right);
    EXPECT_EQ(first.top, inside.top + 5);
    // Label + 3 + 8 high, and 8 more to the next item.
    EXPECT_EQ(first.Height(), label.cy + 3 + 8);
    EXPECT_EQ(second.top, first.bottom + 8);
    // The item's size takes its width from the label alone, while its rectangle spans the whole
    // area. The height is the same in both: label + 3 + 8.
    EXPECT_EQ(bar.GetItemSize(1, 0), CSize(label.cx, label.cy + 11));
    CRect text;
    bar.GetLabelRect(1, 0, text);
    EXPECT_EQ(text.top, first.top + 3);
    // The spare width is halved as an integer: a label 41 wide in an area of 200 starts at 159 / 2
    // = 79.
    EXPECT_EQ(text.left, inside.left + (inside.Width() - label.cx) / 2);
}

TEST_F(OutBarTest, ScrollButtonsShowWhenItemsLieOutsideTheItemArea)
{
    MakeBar(0x2E1, 200, 150);
    MakeFolders(20);
    const CRect inside = Inside();
    // The buttons are as wide and high as the system's vertical scroll bar is wide, so the
    // expected rectangles are built from that metric and not from a fixed number.
    const int side = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_FALSE(bar.IsUpButtonShown());
    EXPECT_TRUE(bar.IsDownButtonShown());
    CRect down;
    bar.GetDownButtonRect(down);
    EXPECT_EQ(down, CRect(inside.right - 5 - side, inside.bottom - 5 - side, inside.right - 5, inside.bottom - 5));
    CRect up;
    bar.GetUpButtonRect(up);
    EXPECT_EQ(up, CRect(inside.right - 5 - side, inside.top + 5, inside.right - 5, inside.top + 5 + side));

    int first = 0;
    int last = 0;
    bar.GetVisibleRange(1, first, last);
    EXPECT_EQ(first, 0);
    // The last visible item is the last one that fits completely: its bottom may touch the area's
    // edge, but the next item's bottom lies beyond it.
    EXPECT_LE(ItemRect(last).bottom, inside.bottom);
    EXPECT_GT(ItemRect(last + 1).bottom, inside.bottom);

    // One item down: the first item moves above the area and both show.
    Click(down.CenterPoint());
    // Painting decides which buttons are shown, so their state is read only after a paint.
    Paint();
    EXPECT_EQ(bar.GetFirstVisibleItem(), 1);
    // The scrolled-to item takes the place that item 0 had, 5 below the area's top.
    EXPECT_EQ(ItemRect(1).top, inside.top + 5);
    EXPECT_TRUE(bar.IsUpButtonShown());
    EXPECT_TRUE(bar.IsDownButtonShown());

    // Switching the icon size starts from the first item again.
    bar.SetSmallIconView(FALSE);
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0);
    // Resizing hides the buttons until the next paint.
    bar.MoveWindow(0, 0, 200, 149);
    EXPECT_FALSE(bar.IsDownButtonShown());
}

TEST_F(OutBarTest, HitTestNamesCaptionsItemsAndButtons)
{
    MakeBar(0x2E1, 200, 150);
    MakeFolders(20);
    CRect down;
    bar.GetDownButtonRect(down);
    // One probe: a point in client coordinates, the expected hit code and the index that goes with
    // it, which is a folder for a caption, an item for an item and -1 for the rest.
    struct Row {
        CPoint point;
        int hit;
        int index;
    } rows[] = {
        {CPoint(100, 5), OBHT_CAPTION, 0},
        {CPoint(100, 30), OBHT_CAPTION, 1},
        {ItemPoint(0), OBHT_ITEM, 0},
        {ItemPoint(2), OBHT_ITEM, 2},
        {down.CenterPoint(), OBHT_DOWNBUTTON, -1},
        // Between two items, and right of a small label.
        {CPoint(ItemPoint(0).x, ItemRect(0).bottom + 4), OBHT_NOTHING, -1},
        {CPoint(150, ItemPoint(1).y), OBHT_NOTHING, -1},
        {CPoint(100, 500), OBHT_NOTHING, -1},
    };
    for (const Row& row : rows) {
        // Starting at 99, a value no row expects, shows that HitTest writes the index even when
        // nothing is hit.
        int index = 99;
        EXPECT_EQ(bar.HitTest(row.point, index), row.hit) << row.point.x << "," << row.point.y;
        EXPECT_EQ(index, row.index) << row.point.x << "," << row.point.y;
    }
    // The up button is not there before scrolling.
    CRect up;
    bar.GetUpButtonRect(up);
    int index = 0;
    // The button's rectangle can be asked for while the button is hidden. Something else may lie
    // under that point, so the test only rules out the button itself.
    EXPECT_NE(bar.HitTest(up.CenterPoint(), index), OBHT_UPBUTTON);
}

// ---- painting -------------------------------------------------------------------------

TEST_F(OutBarTest, PaintingFillsTheItemAreaAndRaisesTheCaptions)
{
    MakeBar(0x2E1, 200, 300);
    MakeFolders(1);
    const CRect inside = Inside();
    // The point is near the right and just above the area's bottom, away from the only label, so
    // only the fill colour can be there.
    EXPECT_EQ(Pixel(150, inside.bottom - 2), 0x00A87038u);
    // Caption 1 (21..43): a line in the caption shadow on top, the raised
    // frame below it, the face inside.
    EXPECT_EQ(Pixel(100, 21), ::GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(100, 22), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(0, 30), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // Rectangles leave out their bottom and right edges, so the last row of caption 21..43 is 42
    // and the last column of the 200-pixel bar is 199.
    EXPECT_EQ(Pixel(100, 42), ::GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(199, 30), ::GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(3, 30), ::GetSysColor(COLOR_BTNFACE));

    // The label is drawn in the item text colour (white).
    CRect label;
    bar.GetLabelRect(1, 0, label);
    // Where the glyphs fall depends on the font, so the box is searched until one pure white pixel
    // turns up.
    bool white = false;
    for (int y = label.top; y < label.bottom + 4 && !white; ++y)
        for (int x = label.left; x < label.right && !white; ++x)
            white = Pixel(x, y) == RGB(255, 255, 255);
    EXPECT_TRUE(white);
}

TEST_F(OutBarTest, LabelsAreMeasuredInTheFontTheyAreDrawnIn)
{
    // At 120 pixels wide the long label has to wrap in large icon view, and image -1 leaves the
    // items without an icon.
    MakeBar(0x2E1, 120, 300);
    bar.AppendFolder("Layer list", 0);
    bar.AppendFolder("Favorites", 1);
    bar.SelectFolder(0);
    const char* text = "Cho Ben Thanh [Quan 1]";
    bar.InsertFolderItem(1, 0, text, -1, 0);
    bar.InsertFolderItem(1, 1, text, -1, 0);
    bar.SelectFolder(1);
    bar.SetSmallIconView(FALSE);
    // The wrapped label in the bar's face and in the GUI font differ, so the
    // label's box shows which one measured it.
    auto wrapped = [&](HGDIOBJ font) {
        // The rectangle starts with the area's width. DT_WORDBREAK wraps the text within it and
        // DT_CALCRECT extends the height to fit the lines. Taking a raw handle lets the helper
        // accept both a CFont's font and a stock font.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(font);
        CRect rc(0, 0, Inside().Width(), 0);
        dc.DrawText(text, -1, rc, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        dc.SelectObject(old);
        return rc.Size();
    };
    CFont face;
    face.CreatePointFont(100, "VNI-times");
    const CSize inFace = wrapped(face.m_hObject);
    // If both fonts gave the same height, the comparison below could not tell which one the bar
    // used, so the test stops here.
    ASSERT_NE(inFace.cy, wrapped(::GetStockObject(DEFAULT_GUI_FONT)).cy);
    CRect label;
    bar.GetLabelRect(1, 0, label);
    EXPECT_EQ(label.Size(), inFace);
    // The second item must start below the wrapped label, so the item's height has to count all of
    // the label's lines.
    EXPECT_LT(label.bottom, ItemRect(1).top);
}

TEST_F(OutBarTest, AChildFolderLeavesItsAreaToItsWindow)
{
    MakeBar(0x2E1, 200, 300);
    CWnd list;
    ASSERT_TRUE(list.Create(nullptr, "list", 0, CRect(0, 0, 10, 10), &bar, 32930));
    bar.AppendChildFolder("Layer list", &list, 0);
    bar.AppendFolder("Favorites", 1);
    bar.InsertFolderItem(1, 0, "x", -1, 0);
    bar.SelectFolder(0);
    Paint();
    int index = 0;
    // The point lies well inside the item area, 21 to 278. The item "x" belongs to folder 1, which
    // is not on show, so there is nothing to hit.
    EXPECT_EQ(bar.HitTest(CPoint(100, 100), index), OBHT_NOTHING);
    EXPECT_FALSE(bar.IsDownButtonShown());
}

TEST_F(OutBarTest, UpdateHandlersFollowTheIconSizeAndTheFavoritesFolder)
{
    MakeBar();
    MakeFolders(1, 0);
    // Records what an update handler passes to Enable and hands the call on to the base. The
    // starting value -1 means that Enable was not called.
    struct Probe : CCmdUI {
        void Enable(BOOL on) override
        {
            enabled = on;
            CCmdUI::Enable(on);
        }
        BOOL enabled = -1;
    };
    auto state = [&](UINT id) {
        Probe probe;
        probe.m_nID = id;
        // TRUE asks DoUpdate to settle commands whose update handler never calls Enable: they are
        // enabled if the target has a command handler and disabled otherwise.
        probe.DoUpdate(&bar, TRUE);
        return probe.enabled;
    };
    EXPECT_TRUE(state(ID_OUTBAR_LARGEICON));
    EXPECT_FALSE(state(ID_OUTBAR_SMALLICON));
    EXPECT_FALSE(state(ID_FAVORITE_VIEW));
    EXPECT_FALSE(state(ID_FAVORITE_INFORMATION));
    // Delete and Rename have update handlers that leave them to their
    // command handlers: enabled.
    EXPECT_EQ(state(ID_OUTBAR_DELETE), TRUE);
    EXPECT_EQ(state(ID_OUTBAR_RENAME), TRUE);
    bar.SelectFolder(1);
    bar.OnLargeIcon();
    EXPECT_FALSE(state(ID_OUTBAR_LARGEICON));
    EXPECT_TRUE(state(ID_OUTBAR_SMALLICON));
    EXPECT_TRUE(state(ID_FAVORITE_VIEW));
    EXPECT_TRUE(state(ID_FAVORITE_INFORMATION));
}

} // namespace

// ---- icons ----------------------------------------------------------------------------

class OutBarIconTest : public OutBarTest {
protected:
    // The resources are registered before the image lists are created, since Create loads its
    // bitmap by resource id. The images are 32 and 16 pixels wide, and the colour passed last
    // marks their transparent pixels.
    void SetUp() override
    {
        OutBarTest::SetUp();
        RegisterOutBarResources();
        ASSERT_TRUE(m_large.Create(IDB_OUTBAR_LARGEICONS, 32, 0, RGB(255, 0, 255)));
        ASSERT_TRUE(m_small.Create(IDB_OUTBAR_SMALLICONS, 16, 0, RGB(255, 0, 255)));
    }
    void MakeIconBar(DWORD flags, int items)
    {
        MakeBar(flags);
        bar.SetImageList(&m_large, OBIL_LARGE);
        bar.SetImageList(&m_small, OBIL_SMALL);
        bar.AppendFolder("Layer list", 0);
        bar.AppendFolder("Favorites", 1);
        bar.SelectFolder(0);
        // The items go in while folder 0 is current. Item 0 becomes the remembered selection of
        // folder 1, and selecting that folder afterwards makes it the selected and framed item, so
        // tests start with item 0 marked.
        for (int i = 0; i < items; ++i)
            bar.InsertFolderItem(1, i, ("Item " + std::to_string(i)).c_str(), 0, 0);
        bar.SelectFolder(1);
        Paint();
    }
    CRect Icon(int item) const
    {
        CRect rc;
        bar.GetIconRect(1, item, rc);
        return rc;
    }
    // Where the star's pixels lie within a few pixels around an icon.
    CRect StarBounds(int item)
    {
        CRect area = Icon(item);
        // The margin leaves room for a jiggling icon without reaching the label. A small icon
        // spans item.left + 2 to + 18, the widened area ends at + 20, and the label starts there.
        area.InflateRect(2, 2);
        // The bounds start inside out, so the first pixel found sets all four edges. If no pixel
        // matches they stay that way.
        CRect found(10000, 10000, -10000, -10000);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const COLORREF c = Pixel(x, y);
                // The fill colour has a red part of 0x38 = 56, below the limit of 100, while the
                // star's (255, 204, 0) is far above it.
                if (c != 0x00A87038 && GetRValue(c) > 100) {
                    found.left = std::min<LONG>(found.left, x);
                    found.top = std::min<LONG>(found.top, y);
                    found.right = std::max<LONG>(found.right, x + 1);
                    found.bottom = std::max<LONG>(found.bottom, y + 1);
                }
            }
        return found;
    }
    // The bar hands back the same pointer it was given, so the lists belong to the test and have
    // to exist while the bar draws with them.
    CImageList m_large;
    CImageList m_small;
};

TEST_F(OutBarIconTest, IconsSitLeftOfSmallLabelsAndAboveLargeOnes)
{
    MakeIconBar(0x0E1, 2);
    const CSize label = LabelTextSize("Item 0");
    CRect item = ItemRect(0);
    // The taller of icon and label sets the height and the icon is centred in it: beside a label
    // 20 high, the icon starts (20 - 16) / 2 = 2 below the item's top.
    EXPECT_EQ(item.Height(), std::max<LONG>(16, label.cy));
    EXPECT_EQ(Icon(0), CRect(item.left + 2, item.top + (item.Height() - 16) / 2, item.left + 18,
                             item.top + (item.Height() - 16) / 2 + 16));
    CRect text;
    bar.GetLabelRect(1, 0, text);
    EXPECT_EQ(text.left, item.left + 16 + 4);
    EXPECT_EQ(item.right, Inside().left + 16 + 4 + label.cx);

    bar.SetSmallIconView(FALSE);
    item = ItemRect(0);
    EXPECT_EQ(item.Height(), 32 + label.cy + 3 + 8);
    EXPECT_EQ(Icon(0), CRect(item.left + (item.Width() - 32) / 2, item.top, item.left + (item.Width() - 32) / 2 + 32,
                             item.top + 32));
    bar.GetLabelRect(1, 0, text);
    EXPECT_EQ(text.top, item.top + 32 + 3);
    EXPECT_EQ(ItemRect(1).top, item.bottom + 8);

    // A folder's own list stands in for the bar's.
    bar.SetSmallIconView(TRUE);
    // The large list is set for the small size on purpose: an icon 32 wide can then only come from
    // the folder's own list, since the bar's small one has 16-pixel images.
    bar.SetFolderImageList(1, &m_large, OBIL_SMALL);
    EXPECT_EQ(Icon(0).Width(), 32);
    EXPECT_EQ(bar.GetImageList(OBIL_SMALL), &m_small);
    // SetImageList returns the list it replaces. The folder's own list keeps the icon alive until
    // it is removed too.
    EXPECT_EQ(bar.SetImageList(nullptr, OBIL_SMALL), &m_small);
    EXPECT_EQ(Icon(0).Width(), 32);
    bar.SetFolderImageList(1, nullptr, OBIL_SMALL);
    EXPECT_EQ(Icon(0).Width(), 0) << "no list, no icon";
}

TEST_F(OutBarIconTest, TheSelectedIconIsBlendedAndTheFramedOneSunken)
{
    MakeIconBar(0x2E1, 2);
    bar.SetSelectedItem(1);
    bar.SetFramedItem(1);
    bar.Invalidate();
    Paint();
    const CPoint centre0 = Icon(0).CenterPoint();
    const CPoint centre1 = Icon(1).CenterPoint();
    EXPECT_EQ(Pixel(centre0.x, centre0.y), RGB(255, 204, 0));
    // Blending has no fixed expected colour here: the centre must differ from the plain star and
    // from the fill, so the icon is tinted and still drawn.
    EXPECT_NE(Pixel(centre1.x, centre1.y), RGB(255, 204, 0));
    EXPECT_NE(Pixel(centre1.x, centre1.y), 0x00A87038u);
    // The framed icon's frame: dark shadow top-left, face bottom-right.
    CRect frame = Icon(1);
    frame.InflateRect(1, 1);
    // The frame runs one pixel outside the icon. Sampling 3 pixels below its top keeps clear of
    // the corners, where two edges meet.
    EXPECT_EQ(Pixel(frame.left, frame.top + 3), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Pixel(frame.right - 1, frame.top + 3), ::GetSysColor(COLOR_BTNFACE));
    CRect plain = Icon(0);
    plain.InflateRect(1, 1);
    EXPECT_EQ(Pixel(plain.left, plain.top + 3), 0x00A87038u);
}

TEST_F(OutBarIconTest, AHotItemIsFramedRaisedAndPressedSunken)
{
    MakeIconBar(0x0E1, 2);
    CRect frame = Icon(0);
    frame.InflateRect(1, 1);
    // Without the frame flag the framed item 0 shows no frame of its own, so the edges seen here
    // come from the mouse: raised while hot, with the colours swapped while pressed, and gone
    // after the release.
    Move(CPoint(Icon(0).CenterPoint()), 0);
    EXPECT_EQ(Pixel(frame.left, frame.top + 3), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(frame.right - 1, frame.top + 3), ::GetSysColor(COLOR_3DDKSHADOW));
    Press(Icon(0).CenterPoint());
    EXPECT_EQ(Pixel(frame.left, frame.top + 3), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Pixel(frame.right - 1, frame.top + 3), ::GetSysColor(COLOR_BTNFACE));
    Release(Icon(0).CenterPoint());
    EXPECT_EQ(Pixel(frame.left, frame.top + 3), 0x00A87038u);
    // With the frame flag the framed item gets no hot frame.
    bar.ModifyFlags(0, OBS_FRAMESELECTION);
    Paint();
    // The pointer visits item 1 first, so that item 0 is entered anew and would get its hot frame
    // now if the flag did not prevent it.
    Move(CPoint(Icon(1).CenterPoint()), 0);
    Move(CPoint(Icon(0).CenterPoint()), 0);
    EXPECT_EQ(Pixel(frame.left, frame.top + 3), ::GetSysColor(COLOR_3DDKSHADOW)) << "its sunken frame stays";
}

TEST_F(OutBarIconTest, TheFramedIconJigglesOnceEveryTwelveTicks)
{
    MakeIconBar(0x0E1, 3);
    bar.SetFramedItem(1);
    const CRect rest = StarBounds(1);
    std::vector<CPoint> offsets;
    // The phase at the start is unknown. The first shift may come at tick 11 and a full period
    // runs 11 ticks further, to 22, so 24 ticks are enough.
    for (int tick = 0; tick < 24; ++tick) {
        Tick(CGfxOutBarCtrl::kSelectionTimer);
        const CRect now = StarBounds(1);
        offsets.push_back(CPoint(now.left - rest.left, now.top - rest.top));
    }
    int first = -1;
    for (int i = 0; i < 12 && first < 0; ++i)
        if (offsets[i] == CPoint(-1, 1))
            first = i;
    ASSERT_GE(first, 0);
    for (int i = 0; i < 12; ++i) {
        const int tick = first + i;
        // Within a period the icon goes one left and one down, rests for a tick, goes one right
        // and one down, then rests for the other nine.
        CPoint expected(0, 0);
        if (i == 0)
            expected = CPoint(-1, 1);
        else if (i == 2)
            expected = CPoint(1, 1);
        if (tick < 24) {
            EXPECT_EQ(offsets[tick], expected) << "tick " << tick;
        }
    }
    // A click elsewhere moves the frame; the old icon rests where it belongs.
    bar.SetSelHighlightTimer(100);
    // Ticks until the icon is caught away from its rest position, so that the click below has a
    // shifted icon to put back.
    for (int tick = 0; tick < 12 && StarBounds(1).TopLeft() == rest.TopLeft(); ++tick)
        Tick(CGfxOutBarCtrl::kSelectionTimer);
    ASSERT_NE(StarBounds(1).TopLeft(), rest.TopLeft());
    Click(Icon(2).CenterPoint());
    EXPECT_EQ(bar.GetFramedItem(), 2);
    EXPECT_EQ(StarBounds(1).TopLeft(), rest.TopLeft());
    // Below 1 ms the timer stops.
    bar.SetSelHighlightTimer(0);
    // KillTimer returns FALSE when there is no such timer, which shows that it had already been
    // stopped.
    EXPECT_FALSE(bar.KillTimer(CGfxOutBarCtrl::kSelectionTimer));
}

// The jiggle's timer wakes the program only while the current folder shows
// the framed item: the idle program, with the layer list's window on show,
// is not woken ten times a second for nothing.
TEST_F(OutBarTest, TheSelectionTimerRunsOnlyWhileTheFramedItemIsOnShow)
{
    MakeBar();
    CWnd list;
    ASSERT_TRUE(list.Create(nullptr, "list", 0, CRect(0, 0, 10, 10), &bar, 32930));
    bar.AppendChildFolder("Layer list", &list, 0);
    bar.AppendFolder("Favorites", 1);
    bar.SelectFolder(1);
    bar.SetSelHighlightTimer(100);
    // Whether the timer runs; it is left as it was.
    auto runs = [this] {
        // KillTimer's result tells whether the timer was running but also stops it, so the
        // interval is set again, which starts the timer only if a framed item is on show.
        const BOOL running = bar.KillTimer(CGfxOutBarCtrl::kSelectionTimer);
        bar.SetSelHighlightTimer(100);
        return running != FALSE;
    };
    bar.SetFramedItem(0);
    EXPECT_FALSE(runs()) << "the framed index names no item";
    bar.InsertFolderItem(1, 0, "a", -1, 0);
    bar.InsertFolderItem(1, 1, "b", -1, 0);
    bar.SetFramedItem(0);
    EXPECT_TRUE(runs());
    bar.SetFramedItem(-1);
    EXPECT_FALSE(runs()) << "no item framed";
    bar.SetFramedItem(1);
    // The folder remembers its selected item, not the frame alone, so item 1 is selected for the
    // frame to come back to it after the visit to folder 0.
    bar.SetSelectedItem(1);
    EXPECT_TRUE(runs());
    bar.SelectFolder(0);
    EXPECT_FALSE(runs()) << "the layer list's window is on show";
    bar.SelectFolder(1);
    EXPECT_EQ(bar.GetFramedItem(), 1);
    EXPECT_TRUE(runs()) << "the folder came back with its framed item";
    // The framed item goes: the next tick stops the timer.
    bar.RemoveFolderItem(1, 1);
    Tick(CGfxOutBarCtrl::kSelectionTimer);
    EXPECT_FALSE(bar.KillTimer(CGfxOutBarCtrl::kSelectionTimer));
}
