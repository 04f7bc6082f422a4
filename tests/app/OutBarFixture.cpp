/*
 * Puts an outlook bar on an owner window and reads back what it shows and reports. SetUp makes the
 * owner, MakeBar then creates the bar on it, and MakeFolders needs that bar to fill.
 * WM_OUTBAR_NOTIFY messages from the bar reach WindowProc, which stores each as a notice and
 * answers it; Of picks the stored ones by code, in order of arrival.
 */
#include "tests/app/OutBarFixture.h"

#include "platform/gdi/framework/CClientDC.h"

LRESULT OutBarOwner::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_OUTBAR_NOTIFY)
        return CWnd::WindowProc(message, wParam, lParam);
    OutBarNotice notice;
    notice.code = wParam;
    notice.param = lParam;
    // Only for these codes is lParam read as a pointer to a record. The text is copied, so the
    // notice does not depend on the record later; a null text becomes empty.
    if (wParam >= OBN_LABELEDITED && wParam <= OBN_ITEMDRAGGED) {
        const auto* record = reinterpret_cast<const OUTBAR_NOTIFY*>(lParam);
        notice.index = record->index;
        notice.text = record->text ? record->text : "";
        notice.folder = record->folder;
        notice.item = record->item;
    }
    m_notices.push_back(notice);
    return wParam >= OBN_LABELEDITED && wParam <= OBN_ITEMDRAGGED ? m_answer : 0;
}

std::vector<OutBarNotice> OutBarOwner::Of(WPARAM code) const
{
    std::vector<OutBarNotice> out;
    for (const OutBarNotice& n : m_notices)
        if (n.code == code)
            out.push_back(n);
    return out;
}

void OutBarTest::SetUp()
{
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500, nullptr, nullptr));
}

void OutBarTest::MakeBar(DWORD flags, int width, int height)
{
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, width, height), &owner, 77, flags));
}

void OutBarTest::MakeFolders(int items, int current)
{
    bar.AppendFolder("Layer list", 0);
    bar.AppendFolder("Favorites", 1);
    for (int i = 0; i < items; ++i)
        bar.InsertFolderItem(1, i, ("Item " + std::to_string(i)).c_str(), -1, 0);
    bar.SelectFolder(current);
    // Drops whatever the filling itself reported, so a test sees just the notices it causes.
    owner.m_notices.clear();
    Paint();
}

CRect OutBarTest::Caption(int folder) const
{
    CRect rc;
    bar.GetFolderRect(folder, rc);
    return rc;
}

CRect OutBarTest::Inside() const
{
    CRect rc;
    bar.GetInsideRect(rc);
    return rc;
}

CRect OutBarTest::ItemRect(int item) const
{
    CRect rc;
    bar.GetItemRect(bar.GetCurrentFolder(), item, rc);
    return rc;
}

CPoint OutBarTest::ItemPoint(int item) const
{
    CRect rc;
    bar.GetLabelRect(bar.GetCurrentFolder(), item, rc);
    // One pixel inside the label's left edge, at half height: a label (10,40)-(60,56) gives
    // (11,48).
    return CPoint(rc.left + 1, rc.top + rc.Height() / 2);
}

COLORREF OutBarTest::Pixel(int x, int y)
{
    CClientDC dc(&bar);
    return dc.GetPixel(x, y);
}

std::vector<std::string> OutBarTest::Labels(int folder) const
{
    std::vector<std::string> out;
    for (int i = 0; i < bar.GetFolderItemCount(folder); ++i)
        out.push_back(bar.GetFolderItemText(i, folder).str());
    return out;
}
