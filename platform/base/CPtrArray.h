#pragma once

// The framework's array of untyped pointers: the layer documents of a map. The array does not own what they point at.
// Growth and operations as CArray (see CArray.h).

#include "platform/base/CArray.h"

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
