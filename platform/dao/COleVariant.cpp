/*
 * Gives a VARIANT value semantics over the OLE automation calls. Constructors first make the
 * variant empty and then copy or assign into it; assignments free the old content before the new
 * type tag and value are written. Copies go through CopyFrom, while moves take over the pointer
 * and empty the source.
 */
#include "platform/dao/COleVariant.h"

#include "platform/base/CException.h"

#include <cstring>

COleVariant::COleVariant()
{
    VariantInit(this);
}

COleVariant::COleVariant(const VARIANT& source)
{
    VariantInit(this);
    CopyFrom(source);
}

COleVariant::COleVariant(const COleVariant& source)
    : COleVariant(static_cast<const VARIANT&>(source))
{
}

// The members are copied bit by bit, so for a moment both objects hold the same string or array.
// Emptying the source leaves a single owner; otherwise both destructors would free it.
COleVariant::COleVariant(COleVariant&& source) noexcept
    : VARIANT(source)
{
    VariantInit(&source);
}

COleVariant::COleVariant(LPCTSTR source, VARTYPE vtSrc)
{
    // Needed before the assignment, which calls VariantClear: with an uninitialised type tag that
    // could free a stray pointer.
    VariantInit(this);
    *this = source;
}

COleVariant::COleVariant(BYTE value)
{
    VariantInit(this);
    *this = value;
}

COleVariant::COleVariant(SHORT value, VARTYPE vtSrc)
{
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        // Any non-zero value is normalised, so 5 is stored as VARIANT_TRUE (-1) and equals other
        // true values in operator==.
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        *this = value;
    }
}

COleVariant::COleVariant(LONG value, VARTYPE vtSrc)
{
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (vtSrc == VT_ERROR) {
        vt = VT_ERROR;
        scode = value;
    } else {
        *this = value;
    }
}

COleVariant::COleVariant(FLOAT value)
{
    VariantInit(this);
    *this = value;
}

COleVariant::COleVariant(DOUBLE value)
{
    VariantInit(this);
    *this = value;
}

COleVariant::~COleVariant()
{
    VariantClear(this);
}

void COleVariant::CopyFrom(const VARIANT& source)
{
    if (VariantCopy(this, &source) != S_OK)
        AfxThrowMemoryException();
}

COleVariant& COleVariant::operator=(const COleVariant& source)
{
    CopyFrom(source);
    return *this;
}

COleVariant& COleVariant::operator=(COleVariant&& source) noexcept
{
    // Without this test, moving a variant onto itself would free its own content and leave it
    // empty.
    if (this != &source) {
        VariantClear(this);
        static_cast<VARIANT&>(*this) = source;
        VariantInit(&source);
    }
    return *this;
}

COleVariant& COleVariant::operator=(const VARIANT& source)
{
    CopyFrom(source);
    return *this;
}

COleVariant& COleVariant::operator=(LPCTSTR source)
{
    // Allocated before the old value is cleared: a failed allocation leaves the variant unchanged,
    // and `source` may point into the string it holds now.
    BSTR s = SysAllocString(source ? source : "");
    if (!s)
        AfxThrowMemoryException();
    VariantClear(this);
    vt = VT_BSTR;
    bstrVal = s;
    return *this;
}

COleVariant& COleVariant::operator=(BYTE value)
{
    VariantClear(this);
    vt = VT_UI1;
    bVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(SHORT value)
{
    VariantClear(this);
    vt = VT_I2;
    iVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(LONG value)
{
    VariantClear(this);
    vt = VT_I4;
    lVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(FLOAT value)
{
    VariantClear(this);
    vt = VT_R4;
    fltVal = value;
    return *this;
}

COleVariant& COleVariant::operator=(DOUBLE value)
{
    VariantClear(this);
    vt = VT_R8;
    dblVal = value;
    return *this;
}

void COleVariant::Clear()
{
    VariantClear(this);
}

bool COleVariant::operator==(const VARIANT& other) const
{
    if (vt != other.vt)
        return false;
    if (vt & VT_ARRAY) {
        if (!parray || !other.parray)
            return parray == other.parray;
        // The element count doubles as the byte count for memcmp, which fits one-dimensional
        // arrays of one-byte elements.
        ULONG n = parray->rgsabound[0].cElements;
        return n == other.parray->rgsabound[0].cElements && std::memcmp(parray->pvData, other.parray->pvData, n) == 0;
    }
    switch (vt) {
    case VT_EMPTY:
    // Two nulls count as equal here, unlike in SQL.
    case VT_NULL: return true;
    case VT_UI1: return bVal == other.bVal;
    case VT_I2: return iVal == other.iVal;
    case VT_BOOL: return boolVal == other.boolVal;
    case VT_I4: return lVal == other.lVal;
    case VT_ERROR: return scode == other.scode;
    case VT_R4: return fltVal == other.fltVal;
    case VT_R8: return dblVal == other.dblVal;
    case VT_DATE: return date == other.date;
    case VT_CY: return cyVal.int64 == other.cyVal.int64;
    case VT_BSTR: {
        // Compared by stored length, so zero bytes inside a string count. A null BSTR has length 0
        // and equals an empty string; the test for 0 keeps memcmp away from null pointers.
        UINT n = SysStringByteLen(bstrVal);
        return n == SysStringByteLen(other.bstrVal) && (n == 0 || std::memcmp(bstrVal, other.bstrVal, n) == 0);
    }
    default: return llVal == other.llVal;
    }
}
