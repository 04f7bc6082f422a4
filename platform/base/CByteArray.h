#pragma once

// The framework's array of bytes: layer indexes of a map.
// Growth and operations as CArray (see CArray.h).

#include "platform/base/CArray.h"

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};
