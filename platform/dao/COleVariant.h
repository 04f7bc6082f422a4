#pragma once

// The framework's VARIANT wrapper: a VARIANT that owns its string or array and
// frees it when it changes or goes away. Database fields are read and written
// through it.
//
// Kept: construction from the types a field holds (text, byte, 16- and 32-bit
// integers, booleans through VT_BOOL, floats, doubles), copying with deep
// copies of strings and byte arrays, Clear, comparison by type and value.
// Left out: construction from currency, date and byte-array objects and
// ChangeType; code that needs those tags fills the VARIANT members directly.
// Text is 8-bit (see oleauto.h).

#include "platform/dao/oleauto.h"

class COleVariant : public VARIANT {
public:
    COleVariant();
    COleVariant(const VARIANT& source);
    COleVariant(const COleVariant& source);
    COleVariant(COleVariant&& source) noexcept;
    // A VT_BSTR holding the bytes of `source` (null gives an empty string).
    COleVariant(LPCTSTR source, VARTYPE vtSrc = VT_BSTR);
    COleVariant(BYTE value);
    // vtSrc VT_I2, or VT_BOOL (non-zero is VARIANT_TRUE).
    COleVariant(SHORT value, VARTYPE vtSrc = VT_I2);
    // vtSrc VT_I4, VT_ERROR, or VT_BOOL (non-zero is VARIANT_TRUE).
    COleVariant(LONG value, VARTYPE vtSrc = VT_I4);
    COleVariant(FLOAT value);
    COleVariant(DOUBLE value);
    ~COleVariant();

    COleVariant& operator=(const COleVariant& source);
    COleVariant& operator=(COleVariant&& source) noexcept;
    COleVariant& operator=(const VARIANT& source);
    COleVariant& operator=(LPCTSTR source);
    COleVariant& operator=(BYTE value);
    COleVariant& operator=(SHORT value);
    COleVariant& operator=(LONG value);
    COleVariant& operator=(FLOAT value);
    COleVariant& operator=(DOUBLE value);

    // Same type and same value; strings and byte arrays compare their bytes.
    bool operator==(const VARIANT& other) const;
    bool operator!=(const VARIANT& other) const { return !(*this == other); }

    // Frees what the variant holds and makes it VT_EMPTY.
    void Clear();

    operator LPVARIANT() { return this; }
    operator LPCVARIANT() const { return this; }

private:
    void CopyFrom(const VARIANT& source);
};
