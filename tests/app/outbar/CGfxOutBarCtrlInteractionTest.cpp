/*
 * Drives a CGfxOutBarCtrl with mouse, key, timer and command messages and checks the outcome in
 * three places: the bar's state, the notices its owner collects and the painted pixels. A press
 * takes the mouse capture, moves and ticks act while it is held, and the release decides what
 * happens; losing the capture cancels the gesture. The owner's answer to a notice can refuse a
 * drag or a rename. The favourites folder, index 1, runs parallel to an array of records, so moves
 * and deletions have to change both at the same index. Menu commands and the closing of the rename
 * edit arrive through the message queue, which the tests therefore run before they look at the
 * result.
 */
#include "app/outbar/CGfxOutBarCtrl.h"

#include "app/outbar/CBarLabelEdit.h"

#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/app/OutBarFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// Reduces the records to their names, so that their order can be compared in one step with the
// order of the item labels.
std::vector<std::string> Names(const CArray<CFavoriteRecord>& favorites)
{
    std::vector<std::string> out;
    for (const CFavoriteRecord& f : favorites)
        out.push_back(f.m_strName.str());
    return out;
}

// Shared setup and gestures for the bar tests. OutBarRenameTest further down derives from it and
// adds access to the edit window.
class OutBarInteractionTest : public OutBarTest {
protected:
    // Favourites "Item i" with their records "Fav i".
    void MakeFavorites(int count, DWORD flags = 0x2E1, int height = 300)
    {
        MakeBar(flags, 200, height);
        // Items and records get different texts, "Item i" and "Fav i", so a test can see that both
        // lists were changed and not just one. Record i has to belong to item i.
        MakeFolders(count);
        for (int i = 0; i < count; ++i)
            bar.GetFavorites().Add(CFavoriteRecord(1, 100 + i, ("Fav " + std::to_string(i)).c_str(), "D"));
    }

    // Needs two moves: the first leaves the pressed item sideways, at the same height, which turns
    // the press into a drag; the second goes to the target. The release then drops at the point
    // last moved to.
    void Drag(int item, CPoint to)
    {
        Press(ItemPoint(item));
        Move(CPoint(190, ItemPoint(item).y)); // off the item: the drag starts
        Move(to);
        Release(to);
    }
};

// ---- captions ------------------------------------------------------------------------

TEST_F(OutBarInteractionTest, ReleasingOverAnotherCaptionSelectsTheFolderUnderThePointer)
{
    MakeBar(0x2E1, 200, 300);
    for (const char* name : {"a", "b", "c"})
        bar.AppendFolder(name, 0);
    bar.SelectFolder(0);
    Paint();
    // SelectFolder reports to the owner as well, so the list is emptied to count just what the
    // mouse causes.
    owner.m_notices.clear();

    // Pressed: drawn sunken, the frame's top-left in the dark shadow.
    Press(CPoint(100, Caption(2).top + 10));
    EXPECT_EQ(CWnd::GetCapture(), &bar);
    EXPECT_EQ(Pixel(5, Caption(2).top + 1), ::GetSysColor(COLOR_3DDKSHADOW));
    // Off the caption it is raised again.
    Move(CPoint(100, 100));
    EXPECT_EQ(Pixel(5, Caption(2).top + 1), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    // Pressed on caption 2 and released on caption 1: the release point decides, so folder 1 is
    // selected and not 2.
    Release(CPoint(100, Caption(1).top + 10));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    ASSERT_EQ(owner.Of(OBN_FOLDERSELECTED).size(), 1u);
    EXPECT_EQ(owner.Of(OBN_FOLDERSELECTED)[0].param, 1);

    // Releasing on the current folder's caption or off the captions selects nothing.
    Click(CPoint(100, Caption(1).top + 10));
    // Pressed on a caption but released at y = 150, between the captions. The notice count stays
    // at the 1 from the earlier release.
    Press(CPoint(100, Caption(0).top + 10));
    Release(CPoint(100, 150));
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    EXPECT_EQ(owner.Of(OBN_FOLDERSELECTED).size(), 1u);
}

TEST_F(OutBarInteractionTest, KeysAreSwallowedWhileACaptionIsHeldAndLosingTheCaptureEndsIt)
{
    MakeFavorites(0);
    Press(CPoint(100, 5));
    // A letter key must leave the held caption alone, so the capture is still the bar's
    // afterwards.
    bar.SendMessage(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(CWnd::GetCapture(), &bar);
    // Another window takes the capture: the press is over without a switch.
    CWnd other;
    ASSERT_TRUE(other.Create(nullptr, "other", WS_VISIBLE, CRect(300, 0, 350, 50), &owner, 5));
    // Taking the capture away has to clear the bar's pressed state. If it did not, the release on
    // caption 0 that follows would select folder 0.
    other.SetCapture();
    Release(CPoint(100, 5));
    ::ReleaseCapture();
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    // The highlight colour is back in the caption's top row, so the sunken look was undone as
    // well.
    EXPECT_EQ(Pixel(5, 0), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_TRUE(owner.Of(OBN_FOLDERSELECTED).empty());
}

// ---- clicking items -------------------------------------------------------------------

TEST_F(OutBarInteractionTest, ClickingAnItemFramesItAndTellsTheOwner)
{
    MakeFavorites(3);
    Click(ItemPoint(1));
    ASSERT_EQ(owner.Of(OBN_ITEMCLICKED).size(), 1u);
    EXPECT_EQ(owner.Of(OBN_ITEMCLICKED)[0].param, 1);
    EXPECT_EQ(bar.GetFramedItem(), 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), &bar);

    // Pressed on one item and released on another: no click.
    Press(ItemPoint(0));
    Move(ItemPoint(2));
    Release(ItemPoint(2));
    EXPECT_EQ(owner.Of(OBN_ITEMCLICKED).size(), 1u);
    EXPECT_TRUE(owner.Of(OBN_ITEMDRAGGED).empty());
    EXPECT_EQ(bar.GetFramedItem(), 1);
}

TEST_F(OutBarInteractionTest, WhileAnotherWindowHoldsTheCaptureAPressOnlyHitTests)
{
    MakeFavorites(2);
    CWnd other;
    // The capture holder is a sibling of the bar under the same owner. The bar must not take the
    // capture from it, and the releases on an item and on a caption must stay without effect.
    ASSERT_TRUE(other.Create(nullptr, "other", WS_VISIBLE, CRect(300, 0, 350, 50), &owner, 5));
    other.SetCapture();
    Press(ItemPoint(0));
    EXPECT_EQ(CWnd::GetCapture(), &other);
    Release(ItemPoint(0));
    Press(CPoint(100, 5));
    Release(CPoint(100, 5));
    EXPECT_TRUE(owner.m_notices.empty());
    EXPECT_EQ(bar.GetFramedItem(), -1);
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    ::ReleaseCapture();
}

// ---- dragging items -------------------------------------------------------------------

TEST_F(OutBarInteractionTest, DraggingAFavoriteOntoTheFirstPlacesItAndItsRecordFirst)
{
    MakeFavorites(3);
    // Marks the item that is about to move, so the selected index has to change from 2 to 0 along
    // with it.
    bar.SetSelectedItem(2);
    Drag(2, ItemPoint(0));
    std::vector<OutBarNotice> dragged = owner.Of(OBN_ITEMDRAGGED);
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0].folder, 1);
    // The notice carries the index from before the move: the owner is asked first, and the item
    // moves if the answer is not 0.
    EXPECT_EQ(dragged[0].item, 2);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 2", "Item 0", "Item 1"}));
    EXPECT_EQ(Names(bar.GetFavorites()), (std::vector<std::string>{"Fav 2", "Fav 0", "Fav 1"}));
    // The selection stays with the item it marks.
    EXPECT_EQ(bar.GetSelectedItem(), 0);
    EXPECT_TRUE(owner.Of(OBN_ITEMCLICKED).empty());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(OutBarInteractionTest, WhereADraggedItemLands)
{
    // Each row drags one of four items and gives the order expected afterwards. An item dropped on
    // another lands before it: item 0 on item 2 ends at index 1, because taking item 0 out has
    // moved item 2 down to index 1 and the drop pushes it back to 2.
    struct Row {
        const char* name;
        int item;
        int target; // item released on; -1 below the last item, -2 on a caption
        // What the owner returns for the drag notice; 0 refuses the move.
        LRESULT answer;
        std::vector<std::string> labels;
    } rows[] = {
        {"onto a later item: just before it", 0, 2, 1, {"Item 1", "Item 0", "Item 2", "Item 3"}},
        {"onto an earlier item", 3, 1, 1, {"Item 0", "Item 3", "Item 1", "Item 2"}},
        {"below the last item: to the end", 1, -1, 1, {"Item 0", "Item 2", "Item 3", "Item 1"}},
        {"onto a caption: nowhere", 1, -2, 1, {"Item 0", "Item 1", "Item 2", "Item 3"}},
        {"the owner refuses", 0, 2, 0, {"Item 0", "Item 1", "Item 2", "Item 3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row has its own owner and bar, so neither order nor notices carry over. The bar is
        // declared after the owner and is therefore destroyed first, while its parent still
        // exists.
        OutBarOwner rowOwner;
        ASSERT_TRUE(rowOwner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 300, nullptr, nullptr));
        CGfxOutBarCtrl rowBar;
        ASSERT_TRUE(rowBar.Create(WS_VISIBLE, CRect(0, 0, 200, 300), &rowOwner, 1, 0x2E1));
        rowBar.AppendFolder("Layer list", 0);
        rowBar.AppendFolder("Favorites", 1);
        for (int i = 0; i < 4; ++i) {
            rowBar.InsertFolderItem(1, i, ("Item " + std::to_string(i)).c_str(), -1, 0);
            // Item and record share one text here, so a single expected list serves for both.
            rowBar.GetFavorites().Add(CFavoriteRecord(0, i, ("Item " + std::to_string(i)).c_str(), ""));
        }
        rowBar.SelectFolder(1);
        rowBar.UpdateWindow();
        rowOwner.m_answer = row.answer;

        CRect label;
        rowBar.GetLabelRect(1, row.item, label);
        const CPoint start(label.left + 1, label.top + 2);
        CPoint to;
        if (row.target >= 0) {
            rowBar.GetLabelRect(1, row.target, label);
            to = CPoint(label.left + 1, label.top + 2);
        } else if (row.target == -1) {
            // Item 3 is the last one; a point 20 pixels under its bottom edge is on no item.
            rowBar.GetItemRect(1, 3, label);
            to = CPoint(20, label.bottom + 20);
        } else {
            to = CPoint(100, 5);
        }
        // The same two-step move as in Drag, sent directly because the fixture's helpers act on
        // the fixture's own bar.
        rowBar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        rowBar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(190, start.y));
        rowBar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        rowBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));

        std::vector<std::string> labels;
        std::vector<std::string> records;
        for (int i = 0; i < 4; ++i) {
            labels.push_back(rowBar.GetFolderItemText(i).str());
            records.push_back(rowBar.GetFavorites()[i].m_strName.str());
        }
        EXPECT_EQ(labels, row.labels);
        EXPECT_EQ(records, row.labels) << "record i stays with item i";
        // A refused drop still counts one notice, as the refusal is the answer to it. Over a
        // caption there is no target and the owner is not asked.
        EXPECT_EQ(rowOwner.Of(OBN_ITEMDRAGGED).size(), row.target == -2 ? 0u : 1u);
    }
}

TEST_F(OutBarInteractionTest, TheDropMarkStandsAboveTheTargetItem)
{
    MakeFavorites(3);
    Press(ItemPoint(2));
    Move(CPoint(190, ItemPoint(2).y));
    // Over item 1 (small icons): a black line 4 pixels above its rectangle,
    // 8 pixels lower.
    Move(ItemPoint(1));
    const int y = ItemRect(1).top - 4 + 8;
    const CRect inside = Inside();
    EXPECT_EQ(Pixel(inside.left + 50, y), RGB(0, 0, 0));
    // The mark is taller at its end than along the line: 2 pixels in from the left edge there is
    // still black 3 pixels above it.
    EXPECT_EQ(Pixel(inside.left + 2, y - 3), RGB(0, 0, 0)) << "arrowhead";
    // Over item 0 the mark moves: the old one is painted away.
    Move(ItemPoint(0));
    EXPECT_NE(Pixel(inside.left + 50, y), RGB(0, 0, 0));
    // The first item has an offset of its own: its line is 2 pixels above the rectangle, while for
    // item 1 it is at top - 4 + 8, which is 4 pixels below the top.
    EXPECT_EQ(Pixel(inside.left + 50, ItemRect(0).top - 2), RGB(0, 0, 0));
    // Over a caption there is none, and the cursor says no drop.
    Move(CPoint(100, 5));
    EXPECT_NE(Pixel(inside.left + 50, ItemRect(0).top - 2), RGB(0, 0, 0));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_OUTBAR_NODROP)));
    Move(ItemPoint(0));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_OUTBAR_DRAGMOVE)));
    // Let go over a caption, the drag ends without a drop.
    Release(CPoint(100, 5));
}

TEST_F(OutBarInteractionTest, WithoutTheDragFlagLeavingTheItemStartsNoDrag)
{
    // Takes out the drag bit alone; the other flags stay as in the tests above.
    MakeFavorites(3, 0x2E1 & ~OBS_DRAGITEMS);
    Press(ItemPoint(2));
    Move(CPoint(190, ItemPoint(2).y));
    Move(ItemPoint(0));
    Release(ItemPoint(0));
    EXPECT_TRUE(owner.Of(OBN_ITEMDRAGGED).empty());
    // Turning dragging off must not turn the gesture into a click either, since it ends on another
    // item than it began on.
    EXPECT_TRUE(owner.Of(OBN_ITEMCLICKED).empty());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
}

TEST_F(OutBarInteractionTest, LosingTheCaptureEndsADragWithoutAMove)
{
    MakeFavorites(3);
    Press(ItemPoint(2));
    Move(CPoint(190, ItemPoint(2).y));
    Move(ItemPoint(0));
    ::ReleaseCapture();
    // Item 0 was the drop target when the capture went. A bar that kept its drag state would carry
    // out the move on this release.
    Release(ItemPoint(0));
    EXPECT_TRUE(owner.Of(OBN_ITEMDRAGGED).empty());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 0", "Item 1", "Item 2"}));
}

// ---- scroll buttons -------------------------------------------------------------------

TEST_F(OutBarInteractionTest, AQuickClickOnTheDownButtonScrollsExactlyOneItem)
{
    // Twenty items do not fit into a bar 150 pixels high, which is what brings up the scroll
    // buttons.
    MakeFavorites(20, 0x2E1, 150);
    CRect down;
    bar.GetDownButtonRect(down);
    // No scroll tick is sent in this test, so the single step has to come from the press and
    // release themselves.
    Click(down.CenterPoint());
    EXPECT_EQ(bar.GetFirstVisibleItem(), 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    Paint();
    CRect up;
    bar.GetUpButtonRect(up);
    ASSERT_TRUE(bar.IsUpButtonShown());
    Click(up.CenterPoint());
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0);
    // At the top the up button scrolls no further.
    Paint();
    int index = 0;
    // With item 0 at the top, the place where the up button was no longer tests as that button.
    EXPECT_NE(bar.HitTest(up.CenterPoint(), index), OBHT_UPBUTTON);
}

TEST_F(OutBarInteractionTest, HoldingTheDownButtonScrollsOnEveryTickUntilTheLastItemShows)
{
    MakeFavorites(12, 0x2E1, 150);
    CRect down;
    bar.GetDownButtonRect(down);
    Press(down.CenterPoint());
    // Pressed look: the button's top-left is no longer the raised light edge.
    EXPECT_NE(Pixel(down.left, down.top), ::GetSysColor(COLOR_3DLIGHT));
    int ticks = 0;
    // The bar ends the loop by giving up the capture. The limit of 50 keeps the test from hanging
    // if that does not happen.
    while (CWnd::GetCapture() == &bar && ticks < 50) {
        Tick(CGfxOutBarCtrl::kScrollTimer);
        ++ticks;
    }
    ASSERT_LT(ticks, 50) << "the loop ends by itself";
    const int first = bar.GetFirstVisibleItem();
    EXPECT_EQ(ticks, first + 1) << "one item per tick, and one tick finds nothing more to show";
    EXPECT_LE(ItemRect(11).bottom, Inside().bottom);
    // Together with the line above this pins the stopping point: the last item fits, but with the
    // height of the item before the first visible one and 10 more pixels given back it would not.
    // The loop has thus not scrolled too far.
    EXPECT_GT(ItemRect(11).bottom + ItemRect(first - 1).Height() + 10, Inside().bottom);
    // The release after the loop changes nothing.
    Release(down.CenterPoint());
    EXPECT_EQ(bar.GetFirstVisibleItem(), first);
}

TEST_F(OutBarInteractionTest, TicksScrollOnlyWhileThePointerIsOnTheButtonAndEscapeEndsTheLoop)
{
    MakeFavorites(20, 0x2E1, 150);
    CRect down;
    bar.GetDownButtonRect(down);
    Press(down.CenterPoint());
    // Same height as the button but at x = 10, beside it. The capture is kept, so the tick is
    // skipped without ending the loop, and scrolling resumes when the pointer comes back.
    Move(CPoint(10, down.CenterPoint().y));
    Tick(CGfxOutBarCtrl::kScrollTimer);
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0);
    Move(down.CenterPoint());
    Tick(CGfxOutBarCtrl::kScrollTimer);
    EXPECT_EQ(bar.GetFirstVisibleItem(), 1);
    // Keys other than Escape are swallowed and leave the loop running.
    bar.SendMessage(WM_KEYDOWN, 'X', 0);
    EXPECT_EQ(CWnd::GetCapture(), &bar);
    bar.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // KillTimer returns FALSE when there is no such timer, so it serves here as the question
    // whether the bar has already stopped it. The hover and animation tests use it the same way.
    EXPECT_FALSE(bar.KillTimer(CGfxOutBarCtrl::kScrollTimer)) << "the timer stopped with the loop";
    // A quick click scrolls one item, but after Escape this release must not add that step; the
    // index stays at the 1 from the single counted tick.
    Release(down.CenterPoint());
    EXPECT_EQ(bar.GetFirstVisibleItem(), 1);
}

// ---- hover ----------------------------------------------------------------------------

TEST_F(OutBarInteractionTest, HoverDarkensACaptionsEdgeUntilThePointerLeavesTheBar)
{
    MakeFavorites(2);
    const CRect caption = Caption(0);
    // The 0 says that no mouse button is down, as opposed to the moves of a drag.
    Move(CPoint(100, 5), 0);
    // A hot caption ends in a dark shadow row with the background colour in the row above it. A
    // plain one ends in the background colour with the button face above, so both rows are checked
    // to tell the two looks apart.
    EXPECT_EQ(Pixel(100, caption.bottom - 1), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Pixel(100, caption.bottom - 2), ::GetSysColor(COLOR_BACKGROUND));
    // Over an item the caption is plain again.
    Move(ItemPoint(0), 0);
    EXPECT_EQ(Pixel(100, caption.bottom - 1), ::GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(100, caption.bottom - 2), ::GetSysColor(COLOR_BTNFACE));

    Move(CPoint(100, 5), 0);
    // The pointer inside: the hover timer keeps the caption hot.
    CPoint inside(100, 5);
    // The hover timer goes by the real cursor position on the screen and not by the last move
    // message, so the cursor itself has to be placed, in screen coordinates.
    bar.ClientToScreen(&inside);
    ::SetCursorPos(inside.x, inside.y);
    Tick(CGfxOutBarCtrl::kHoverTimer);
    EXPECT_EQ(Pixel(100, caption.bottom - 1), ::GetSysColor(COLOR_3DDKSHADOW));
    // Outside: cleared, and the timer stops.
    CPoint outside(100, 350);
    // The bar is 300 pixels high, so y = 350 is below it. No move message tells the bar that the
    // pointer has left, which is why the timer has to find out.
    bar.ClientToScreen(&outside);
    ::SetCursorPos(outside.x, outside.y);
    Tick(CGfxOutBarCtrl::kHoverTimer);
    EXPECT_EQ(Pixel(100, caption.bottom - 1), ::GetSysColor(COLOR_BACKGROUND));
    EXPECT_FALSE(bar.KillTimer(CGfxOutBarCtrl::kHoverTimer));
}

TEST_F(OutBarInteractionTest, TheCursorOverCaptionsIsTheBarsHand)
{
    MakeFavorites(1);
    CPoint over(100, 5);
    bar.ClientToScreen(&over);
    ::SetCursorPos(over.x, over.y);
    // A TRUE answer to WM_SETCURSOR means the cursor has been set and stops further handling,
    // which could replace it.
    EXPECT_TRUE(bar.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_OUTBAR_HAND)));
    // If the resource were missing, both sides of the comparison above could be null and still be
    // equal, so the handle is checked on its own.
    EXPECT_NE(::GetCursor(), nullptr);
}

// ---- context menu and delete ------------------------------------------------------------

TEST_F(OutBarInteractionTest, WhatTheContextMenuOffers)
{
    using Ids = std::vector<UINT>;
    // The 0 in a command list stands between two groups. The rows show what decides the offer: the
    // icon sizes appear outside the favourites folder, information and view on a favourite item,
    // and delete and rename depend on the flags. An item outside the favourites gets neither of
    // those two even with every edit flag set, and a favourites caption offers nothing under
    // 0x2E1.
    struct Row {
        const char* name;
        DWORD flags;
        int folder;
        int hit;
        Ids commands;
    } rows[] = {
        {"favourite item", 0x2E1, 1, OBHT_ITEM, {ID_OUTBAR_DELETE, 0, ID_FAVORITE_INFORMATION, ID_FAVORITE_VIEW}},
        {"favourites caption", 0x2E1, 1, OBHT_CAPTION, {}},
        {"layer list", 0x2E1, 0, OBHT_NOTHING, {ID_OUTBAR_SMALLICON, ID_OUTBAR_LARGEICON}},
        {"item with every edit flag", 0x3FC, 1, OBHT_ITEM,
         {ID_OUTBAR_DELETE, ID_OUTBAR_RENAME, 0, ID_FAVORITE_INFORMATION, ID_FAVORITE_VIEW}},
        {"caption with every edit flag", 0x3FC, 0, OBHT_CAPTION,
         {ID_OUTBAR_SMALLICON, ID_OUTBAR_LARGEICON, 0, ID_OUTBAR_DELETE, ID_OUTBAR_RENAME}},
        {"item outside the favourites", 0x3FC, 0, OBHT_ITEM, {ID_OUTBAR_SMALLICON, ID_OUTBAR_LARGEICON}},
    };
    MakeFavorites(1);
    for (const Row& row : rows) {
        // The first argument removes flags and the second adds them. Removing all of them first
        // keeps a row from inheriting bits of the row before.
        bar.ModifyFlags(0xFFFFFFFF, row.flags);
        bar.SelectFolder(row.folder);
        EXPECT_EQ(bar.ContextMenuCommands(row.hit, 0), row.commands) << row.name;
    }
}

TEST_F(OutBarInteractionTest, TheContextMenuOfAFavoriteDeletesIt)
{
    MakeFavorites(3);
    PopupMenuHook::Reset();
    // The choice has to be waiting before the right click, because the menu is shown and answered
    // inside that message.
    PopupMenuHook::QueueChoice(ID_OUTBAR_DELETE);
    const CPoint at = ItemPoint(1);
    bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    const MenuSnapshot* shown = PopupMenuHook::LastShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->owner, bar.m_hWnd);
    std::vector<UINT> ids;
    for (const MenuSnapshot::Item& item : shown->items) {
        ids.push_back(item.id);
        // Holds for the 0 between the groups too: it is owner-drawn and not greyed like the
        // commands.
        EXPECT_TRUE(item.flags & MF_OWNERDRAW);
        EXPECT_FALSE(item.flags & MF_GRAYED) << item.id;
    }
    EXPECT_EQ(ids, (std::vector<UINT>{ID_OUTBAR_DELETE, 0, ID_FAVORITE_INFORMATION, ID_FAVORITE_VIEW}));
    EXPECT_EQ(shown->result, ID_OUTBAR_DELETE);
    // Runs the queue so that the command picked in the menu reaches the bar before the two lists
    // are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 0", "Item 2"}));
    EXPECT_EQ(Names(bar.GetFavorites()), (std::vector<std::string>{"Fav 0", "Fav 2"}));
}

TEST_F(OutBarInteractionTest, TheContextMenuOfTheLayerListSwitchesTheIconSize)
{
    MakeFavorites(0);
    bar.SelectFolder(0);
    PopupMenuHook::Reset();
    PopupMenuHook::QueueChoice(ID_OUTBAR_LARGEICON);
    // The layer list has no items here, so this point is on nothing, and that is the kind the bar
    // remembers at the end of the test.
    bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    const MenuSnapshot* shown = PopupMenuHook::LastShown();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->items.size(), 2u);
    EXPECT_EQ(shown->items[0].id, ID_OUTBAR_SMALLICON);
    EXPECT_TRUE(shown->items[0].flags & MF_GRAYED) << "small icons show already";
    EXPECT_EQ(shown->items[1].id, ID_OUTBAR_LARGEICON);
    EXPECT_FALSE(shown->items[1].flags & MF_GRAYED);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.IsSmallIconView());
    EXPECT_EQ(bar.GetLastRightClickKind(), OBHT_NOTHING);
}

TEST_F(OutBarInteractionTest, DeletingTheLastFavoriteSelectsAndFramesTheOneBeforeIt)
{
    MakeFavorites(3);
    Click(ItemPoint(2));
    // The right click records what was hit, and the delete command sent next works on that record
    // instead of on a position of its own.
    bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(ItemPoint(2).x, ItemPoint(2).y));
    EXPECT_EQ(bar.GetLastRightClickKind(), OBHT_ITEM);
    EXPECT_EQ(bar.GetLastRightClickIndex(), 2);
    bar.SendMessage(WM_COMMAND, ID_OUTBAR_DELETE, 0);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Item 0", "Item 1"}));
    EXPECT_EQ(Names(bar.GetFavorites()), (std::vector<std::string>{"Fav 0", "Fav 1"}));
    // Nothing follows the removed item 2, so the selection, the frame and the remembered click all
    // end on 1, the new last index. Left at 2 they would point past the end of both lists.
    EXPECT_EQ(bar.GetSelectedItem(), 1);
    EXPECT_EQ(bar.GetFramedItem(), 1);
    EXPECT_EQ(bar.GetLastRightClickIndex(), 1);
}

TEST_F(OutBarInteractionTest, DeletingAnEarlierFavoriteKeepsTheMarksOnTheirItems)
{
    // Selection and frame are given separately because they differ when their own item is removed:
    // in the second row the selection stays at 0, now on the next item, while the frame goes to
    // -1. When the last item goes, as in the test above, the frame moves to the item before it
    // instead.
    struct Row {
        int removed;
        int selected, framed;
        int selectedAfter, framedAfter;
    } rows[] = {
        {0, 2, 2, 1, 1},  // index 0 gone: both go down by one
        {0, 0, 0, 0, -1}, // the framed item itself went; the selection is the new first
        {1, 3, 3, 2, 2},  // an item between: the marks stay with their items
        {2, 1, 1, 1, 1},  // after the marks: nothing changes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.removed);
        CGfxOutBarCtrl rowBar;
        ASSERT_TRUE(rowBar.Create(WS_VISIBLE, CRect(0, 0, 200, 300), &owner, 2, 0x2E1));
        rowBar.AppendFolder("Layer list", 0);
        rowBar.AppendFolder("Favorites", 1);
        for (int i = 0; i < 5; ++i) {
            // All items share one text, as this test looks at counts and indices alone.
            rowBar.InsertFolderItem(1, i, "f", -1, 0);
            rowBar.GetFavorites().Add(CFavoriteRecord(0, i, "f", ""));
        }
        rowBar.SelectFolder(1);
        rowBar.SetSelectedItem(row.selected);
        rowBar.SetFramedItem(row.framed);
        // Stands in for the right click: OnDeleteItem takes the kind and the index from here, so
        // no menu has to be shown.
        rowBar.SetLastRightClick(OBHT_ITEM, row.removed);
        rowBar.OnDeleteItem();
        EXPECT_EQ(rowBar.GetFolderItemCount(), 4);
        EXPECT_EQ(rowBar.GetFavorites().GetSize(), 4);
        EXPECT_EQ(rowBar.GetSelectedItem(), row.selectedAfter);
        EXPECT_EQ(rowBar.GetFramedItem(), row.framedAfter);
    }
}

TEST_F(OutBarInteractionTest, DeleteOnACaptionRemovesTheFolderAndOnNothingDoesNothing)
{
    MakeFavorites(2, 0x3FC);
    bar.SetLastRightClick(OBHT_NOTHING, -1);
    bar.OnDeleteItem();
    EXPECT_EQ(bar.GetFolderCount(), 2);
    bar.SetLastRightClick(OBHT_CAPTION, 0);
    bar.OnDeleteItem();
    EXPECT_EQ(bar.GetFolderCount(), 1);
    // With folder 0 gone the favourites move from index 1 to 0, so the remaining folder is checked
    // by name.
    EXPECT_EQ(bar.GetFolderText(0), "Favorites");
}

TEST_F(OutBarInteractionTest, FavoritesOfADeletedPointGoWithTheirRecords)
{
    MakeFavorites(0, 0x2E1);
    // The text to be removed occurs twice, first and last, so a removal that stopped at the first
    // match would leave one behind.
    for (const char* label : {"Cho [Q1]", "Ga [Q3]", "Cho [Q1]"}) {
        bar.InsertFolderItem(1, -1, label, 0, 0);
        bar.GetFavorites().Add(CFavoriteRecord(0, 0, label, ""));
    }
    // Goes through the MapFavorites interface, which the bar implements, and not through the bar's
    // own type.
    MapFavorites* favorites = &bar;
    favorites->RemoveFavoritesWithText("Cho [Q1]");
    EXPECT_EQ(Labels(1), (std::vector<std::string>{"Ga [Q3]"}));
    EXPECT_EQ(Names(bar.GetFavorites()), (std::vector<std::string>{"Ga [Q3]"}));
}

TEST_F(OutBarInteractionTest, IconSizeCommandsSwitchTheViewAndStartAtTheFirstItem)
{
    MakeFavorites(20, 0x2E1, 150);
    CRect down;
    bar.GetDownButtonRect(down);
    // Scrolls one item down first; from index 0 the return to the first item could not be seen.
    Click(down.CenterPoint());
    ASSERT_EQ(bar.GetFirstVisibleItem(), 1);
    bar.SendMessage(WM_COMMAND, ID_OUTBAR_LARGEICON, 0);
    EXPECT_FALSE(bar.IsSmallIconView());
    EXPECT_EQ(bar.GetFirstVisibleItem(), 0);
    bar.SendMessage(WM_COMMAND, ID_OUTBAR_SMALLICON, 0);
    EXPECT_TRUE(bar.IsSmallIconView());
}

} // namespace

namespace {

TEST_F(OutBarInteractionTest, NoHoverFeedbackWhileAChildOfTheBarHasTheFocus)
{
    MakeFavorites(1);
    CWnd edit;
    // A plain child window with the focus is enough to hold back the hover look; it does not have
    // to be a rename edit.
    ASSERT_TRUE(edit.Create(nullptr, "edit", WS_VISIBLE, CRect(10, 100, 60, 120), &bar, 9));
    edit.SetFocus();
    const CRect caption = Caption(0);
    Move(CPoint(100, 5), 0);
    EXPECT_EQ(Pixel(100, caption.bottom - 1), ::GetSysColor(COLOR_BACKGROUND));
    // The pointer leaves the caption and comes back, so that the last move enters it anew, this
    // time with the focus on the bar itself.
    Move(ItemPoint(0), 0);
    bar.SetFocus();
    Move(CPoint(100, 5), 0);
    EXPECT_EQ(Pixel(100, caption.bottom - 1), ::GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(OutBarInteractionTest, AnAnimatedSwitchSlidesTheCaptionUpOneCaptionHeightPerTick)
{
    MakeBar(0x2E1, 200, 300);
    CWnd list;
    ASSERT_TRUE(list.Create(nullptr, "list", 0, CRect(0, 0, 10, 10), &bar, 5));
    bar.AppendFolder("Layer list", 0);
    // This folder shows a child window in place of items. The window stays hidden while the
    // caption slides, so the loop below can use its appearance as the end of the animation.
    bar.AppendChildFolder("Favorites", &list, 1);
    bar.SelectFolder(0);
    // Set after the first SelectFolder, so that the switch made for the setup is still immediate.
    bar.ModifyFlags(0, OBS_ANIMATE);
    Paint();
    owner.m_notices.clear();
    const COLORREF line = ::GetSysColor(COLOR_BACKGROUND);
    ASSERT_EQ(Pixel(5, 278), line) << "caption 1 at the bottom";

    bar.SelectFolder(1);
    // The model has switched at once and the owner knows; the picture follows.
    EXPECT_EQ(bar.GetCurrentFolder(), 1);
    EXPECT_EQ(owner.Of(OBN_FOLDERSELECTED).size(), 1u);
    EXPECT_FALSE(list.IsWindowVisible());
    Tick(CGfxOutBarCtrl::kAnimationTimer);
    EXPECT_EQ(Pixel(5, 278 - 22), line);
    EXPECT_NE(Pixel(5, 21), line);
    // Starts at 1 for the tick already given above.
    int ticks = 1;
    while (!list.IsWindowVisible() && ticks < 30) {
        Tick(CGfxOutBarCtrl::kAnimationTimer);
        ++ticks;
    }
    // The line travels from row 278 to row 21, 257 rows at 22 per tick. Adding 21 rounds the
    // division up: 278 / 22 gives 12. Eleven full steps cover 242 rows and the twelfth the
    // remaining 15.
    const int distance = 278 - 21;
    EXPECT_EQ(ticks, (distance + 21) / 22) << "one caption height per tick";
    EXPECT_FALSE(bar.KillTimer(CGfxOutBarCtrl::kAnimationTimer));
    Paint();
    EXPECT_EQ(Pixel(5, 21), line);
    CRect rc;
    list.GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    // Once shown, the child window fills the inside of the folder exactly.
    EXPECT_EQ(rc, Inside());

    // Without the flag the switch is immediate.
    bar.ModifyFlags(OBS_ANIMATE, 0);
    bar.SelectFolder(0);
    EXPECT_FALSE(bar.KillTimer(CGfxOutBarCtrl::kAnimationTimer));
}

} // namespace

namespace {

// ---- renaming in place ------------------------------------------------------------------

class OutBarRenameTest : public OutBarInteractionTest {
protected:
    // Finds the rename edit as the bar's first child window. The result is null when there is no
    // child, and also when the child is of another class, so tests can use it both to get the edit
    // and to see that it has gone.
    CBarLabelEdit* Edit() const
    {
        return dynamic_cast<CBarLabelEdit*>(CWnd::FromHandle(::GetWindow(bar.m_hWnd, GW_CHILD)));
    }
    // Sends the key the way a message loop does, through PreTranslateMessage of the edit and then
    // of its parents. A plain SendMessage would skip that stage.
    void Key(CBarLabelEdit* edit, UINT vk)
    {
        MSG msg{};
        msg.hwnd = edit->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = 1;
        CWnd::WalkPreTranslateTree(nullptr, &msg);
    }
    // The edit's posted close arrives.
    void Settle() { QCoreApplication::processEvents(); }
};

TEST_F(OutBarRenameTest, EnterGivesTheLabelItsNewTextWhenTheOwnerAccepts)
{
    MakeFavorites(2, 0x2E1 | OBS_EDITLABELS);
    bar.SetLastRightClick(OBHT_ITEM, 1);
    bar.SendMessage(WM_COMMAND, ID_OUTBAR_RENAME, 0);
    CBarLabelEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), edit);
    // Type 2 goes with an item's label; the caption rename further down has type 3.
    EXPECT_EQ(edit->m_iType, 2u);
    EXPECT_EQ(edit->m_iIndex, 1);
    EXPECT_EQ(edit->m_bSmallIconLayout, 1);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "Item 1");
    // Single-line, from just right of the (missing) icon, 6 pixels higher.
    CRect rc;
    edit->GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    CRect label;
    bar.GetLabelRect(1, 1, label);
    EXPECT_EQ(rc.top, label.top - 6);
    EXPECT_EQ(rc.left, ItemRect(1).left + 1);
    EXPECT_FALSE(edit->GetStyle() & ES_MULTILINE);

    edit->SetWindowText("Cho Lon");
    Key(edit, VK_RETURN);
    EXPECT_EQ(CWnd::GetFocus(), &bar);
    std::vector<OutBarNotice> edited = owner.Of(OBN_LABELEDITED);
    // Enter also moves the focus to the bar, and losing the focus ends a rename by itself, so a
    // count of 1 shows that the text is not reported twice.
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].index, 1);
    EXPECT_EQ(edited[0].text, "Cho Lon");
    EXPECT_EQ(bar.GetFolderItemText(1), "Cho Lon");
    Settle();
    EXPECT_EQ(Edit(), nullptr) << "the edit is gone";
}

TEST_F(OutBarRenameTest, EscapeAnEmptyTextOrARefusalLeaveTheLabel)
{
    MakeFavorites(1, 0x2E1 | OBS_EDITLABELS);
    struct Row {
        const char* name;
        const char* text;
        UINT key;
        LRESULT answer;
        // How many edit notices the owner gets. Escape and an empty text are dropped before it is
        // asked; a refusal is its own answer to the notice and so counts 1.
        size_t reported;
    } rows[] = {
        {"escape", "New", VK_ESCAPE, 1, 0},
        {"empty", "", VK_RETURN, 1, 0},
        {"refused", "New", VK_RETURN, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        owner.m_notices.clear();
        owner.m_answer = row.answer;
        bar.StartItemRename(0);
        CBarLabelEdit* edit = Edit();
        ASSERT_NE(edit, nullptr);
        edit->SetWindowText(row.text);
        Key(edit, row.key);
        EXPECT_EQ(owner.Of(OBN_LABELEDITED).size(), row.reported);
        EXPECT_EQ(bar.GetFolderItemText(0), "Item 0");
        // The old edit has to be gone before the next row starts, or Edit() could return it in
        // place of the new one.
        Settle();
        EXPECT_EQ(Edit(), nullptr);
    }
}

TEST_F(OutBarRenameTest, LosingTheFocusEndsACaptionRename)
{
    MakeFavorites(1, 0x2E1 | OBS_EDITCAPTIONS);
    bar.SetLastRightClick(OBHT_CAPTION, 0);
    bar.OnRename();
    CBarLabelEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_iType, 3u);
    CRect rc;
    edit->GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    CRect caption = Caption(0);
    // The caption's edit lies 2 pixels inside the caption on every side and is multi-line with a
    // sunken border, unlike the single-line edit of a label.
    caption.DeflateRect(2, 2);
    EXPECT_EQ(rc, caption);
    EXPECT_TRUE(edit->GetStyle() & ES_MULTILINE);
    EXPECT_TRUE(edit->GetExStyle() & WS_EX_CLIENTEDGE);

    edit->SetWindowText("Layers");
    // No key is pressed: giving the focus to another window is enough, and the text is taken over
    // as it would be with Enter.
    owner.SetFocus();
    std::vector<OutBarNotice> edited = owner.Of(OBN_CAPTIONEDITED);
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].index, 0);
    EXPECT_EQ(edited[0].text, "Layers");
    EXPECT_EQ(bar.GetFolderText(0), "Layers");
    Settle();
    EXPECT_EQ(Edit(), nullptr);
}

TEST_F(OutBarRenameTest, ALabelEditGrowsWithItsTextUpToTheBarsWidth)
{
    MakeFavorites(1, 0x2E1 | OBS_EDITLABELS);
    bar.StartItemRename(0);
    CBarLabelEdit* edit = Edit();
    ASSERT_NE(edit, nullptr);
    CRect before;
    edit->GetWindowRect(&before);
    edit->SetWindowText("A much longer name");
    CRect after;
    edit->GetWindowRect(&after);
    EXPECT_GT(after.Width(), before.Width());
    EXPECT_EQ(after.left, before.left);
    // 200 wide letters cannot fit into a bar of 200 pixels, so the edit stops growing 1 pixel
    // short of the client's right edge.
    edit->SetWindowText(std::string(200, 'W').c_str());
    edit->GetWindowRect(&after);
    bar.ScreenToClient(&after);
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(after.right, client.right - 1);
    // Ends the rename with Escape, so the long text is dropped and not taken as a label.
    Key(edit, VK_ESCAPE);
    Settle();
}

} // namespace
