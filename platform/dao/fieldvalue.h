#pragma once

// Conversions between field values (variants) and stored values, by the
// field's type.
//
// Reading gives the variant type of the field type (VT_BOOL, VT_UI1, VT_I2,
// VT_I4, VT_R4, VT_R8, VT_CY, VT_DATE, VT_BSTR, VT_ARRAY | VT_UI1) and VT_NULL
// for NULL. A stored value that the field type cannot hold (text in a LONG
// field, a number out of the field's range, anything in a dynamic field)
// reads with the type it was stored with: whole numbers VT_I4 (VT_R8 beyond 32
// bits), other numbers VT_R8, text VT_BSTR, blobs VT_ARRAY | VT_UI1.
//
// Writing converts the way the engine did: a number or a numeric text goes
// into a number field (rounded half to even for whole-number fields), any
// number or text into a text field; a value that cannot be converted, or is
// out of the field's range, throws CDaoException (3421). Storage: BIT as 1 or
// 0; whole numbers as integers; SINGLE, DOUBLE and DATETIME as reals (a date
// as the OLE day number); CURRENCY as a real rounded to four decimals; text as
// text (see sqltext.h); LONGBINARY as a blob.

#include "platform/dao/COleVariant.h"
#include "platform/dao/SqlValue.h"
#include "platform/dao/TableSchema.h"

COleVariant VariantFromStored(const SqlValue& value, const ColumnInfo& column);
// The text of a value that reads as VT_BSTR, without the variant: true with
// `text` set, or false with `text` unchanged when it reads as another type.
bool TextFromStored(const SqlValue& value, const ColumnInfo& column, std::string& text);
// The number of a value that reads as a whole number (VT_UI1, VT_I2 or
// VT_I4), without the variant: true with `number` set, or false with
// `number` unchanged when it reads as another type.
bool WholeNumberFromStored(const SqlValue& value, const ColumnInfo& column, LONG& number);
SqlValue StoredFromVariant(const VARIANT& value, const ColumnInfo& column);
// A value given with a statement for one of its ? (JetQuery.h), stored by its
// own type: NULL, a whole or real number, text, or bytes. Throws CDaoException
// (3421) for a tag that no field holds.
SqlValue StoredFromParameter(const VARIANT& value);
