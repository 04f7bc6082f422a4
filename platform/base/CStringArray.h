#pragma once

// The framework's array of strings: layer keys and table names.
// Growth and operations as CArray (see CArray.h).

#include "platform/base/CArray.h"
#include "platform/base/CString.h"

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
};
