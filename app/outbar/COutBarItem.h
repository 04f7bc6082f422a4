#pragma once

// One item of an outlook-bar folder: an icon from the folder's (or the bar's)
// image list, a label and a value of the owner's.

#include "platform/base/CString.h"

class COutBarItem {
public:
    // A negative image index means the item has no icon; a null or empty
    // label means it has no label.
    COutBarItem(LPCSTR lpszLabel, int nImageIndex, DWORD dwData);
    virtual ~COutBarItem() = default;

    int m_nImageIndex;
    CString m_strLabel;
    DWORD m_dwData;
};
