/*
 * Stores the three values of an outlook-bar item as given.
 */
#include "app/outbar/COutBarItem.h"

COutBarItem::COutBarItem(LPCSTR lpszLabel, int nImageIndex, DWORD dwData)
    : m_nImageIndex(nImageIndex), m_strLabel(lpszLabel), m_dwData(dwData)
{
}
