/*
 * Keeps the items in a vector of owning pointers, so inserting or erasing shifts later indexes
 * while the item objects stay put in memory.
 */
#include "app/outbar/COutBarFolder.h"

#include "app/outbar/COutBarItem.h"

COutBarFolder::COutBarFolder(LPCSTR lpszName, DWORD dwData) : m_strName(lpszName), m_dwData(dwData)
{
}

COutBarFolder::~COutBarFolder() = default;

int COutBarFolder::InsertItem(int nIndex, LPCSTR lpszLabel, int nImageIndex, DWORD dwData)
{
    if (nIndex < 0 || nIndex > GetItemCount())
        nIndex = GetItemCount();
    m_items.insert(m_items.begin() + nIndex, std::make_unique<COutBarItem>(lpszLabel, nImageIndex, dwData));
    // With nothing selected the new item becomes the selection. With item 2 selected, inserting at
    // 1 makes it 3.
    if (m_nSelectedItem < 0)
        m_nSelectedItem = nIndex;
    else if (m_nSelectedItem >= nIndex)
        ++m_nSelectedItem; // the selection stays with its item
    return nIndex;
}

void COutBarFolder::RemoveItem(int nIndex)
{
    if (IsValidItem(nIndex))
        m_items.erase(m_items.begin() + nIndex);
}

void COutBarFolder::RemoveAllItems()
{
    m_items.clear();
}

void COutBarFolder::MoveItem(int nFrom, int nTo)
{
    if (!IsValidItem(nFrom) || nTo < 0 || nTo >= GetItemCount())
        return;
    // Moved out first, because erase destroys the slot's pointer. Moving 0 to 2 in A B C gives B C
    // A.
    std::unique_ptr<COutBarItem> item = std::move(m_items[nFrom]);
    m_items.erase(m_items.begin() + nFrom);
    m_items.insert(m_items.begin() + nTo, std::move(item));
}
