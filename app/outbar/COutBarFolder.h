#pragma once

// One folder of the outlook bar: its caption, and either a list of items or
// one child window that fills the bar's item area while the folder is
// current. The folder owns its items, not its child window or image lists.

#include "platform/base/CString.h"

#include <memory>
#include <vector>

class CImageList;
class COutBarItem;
class CWnd;

class COutBarFolder {
public:
    COutBarFolder(LPCSTR lpszName, DWORD dwData);
    virtual ~COutBarFolder();
    COutBarFolder(const COutBarFolder&) = delete;
    COutBarFolder& operator=(const COutBarFolder&) = delete;

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    BOOL IsValidItem(int nIndex) const { return nIndex >= 0 && nIndex < GetItemCount(); }
    COutBarItem* GetItem(int nIndex) const { return IsValidItem(nIndex) ? m_items[nIndex].get() : nullptr; }
    // Inserts before nIndex; an index outside 0..count appends. The index
    // the item got.
    int InsertItem(int nIndex, LPCSTR lpszLabel, int nImageIndex, DWORD dwData);
    void RemoveItem(int nIndex);
    void RemoveAllItems();
    // Moves item nFrom so that it stands at index nTo once taken out.
    void MoveItem(int nFrom, int nTo);

    // The icon size to go back to when the folder becomes current.
    BYTE m_bLargeIcons = 0;
    // The item shown as selected when the folder becomes current (-1 none).
    int m_nSelectedItem = -1;
    CString m_strName;
    DWORD m_dwData;
    // The folder's own image lists; NULL means the bar's.
    CImageList* m_pLargeImageList = nullptr;
    CImageList* m_pSmallImageList = nullptr;
    std::vector<std::unique_ptr<COutBarItem>> m_items;
    // Shown in place of items; NULL for an item folder.
    CWnd* m_pChild = nullptr;
};
