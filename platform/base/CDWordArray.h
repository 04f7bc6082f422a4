#pragma once

// The framework's array of 32-bit words: node paths, line ids, selected object ids and graphic ids.
// Growth and operations as CArray (see CArray.h).

#include "platform/base/CArray.h"

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};
