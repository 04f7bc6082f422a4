/*
 * Converts field values between variants and the engine's stored values, steered by the column's
 * type. VariantFromStored tries the type of the column and falls back to ByStorage when the value
 * does not fit it. TextFromStored and WholeNumberFromStored give the same reading without building
 * a variant, so their cases must change together with those of VariantFromStored. In the other
 * direction StoredFromVariant goes through NumberOf or TextOf and throws an error naming the
 * column when there is no result. Natural ignores the column's type and serves byte, dynamic and
 * parameter values.
 */
#include "platform/dao/fieldvalue.h"

#include "platform/dao/daoerror.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// CURRENCY holds ten-thousandths in 64 bits.
constexpr double kCurrencyLimit = 922337203685477.0;

COleVariant FromString(const std::string& bytes)
{
    COleVariant v;
    v.vt = VT_BSTR;
    // The length is passed along, so NUL bytes inside the text survive.
    v.bstrVal = SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!v.bstrVal)
        AfxThrowMemoryException();
    return v;
}

COleVariant FromBytes(const std::string& bytes)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        AfxThrowMemoryException();
    // An empty vector is still a valid array with no elements; only the copy is skipped.
    if (!bytes.empty())
        std::memcpy(array->pvData, bytes.data(), bytes.size());
    COleVariant v;
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = array;
    return v;
}

COleVariant ByStorage(const SqlValue& value)
{
    switch (value.type) {
    case SqlValue::Type::Integer:
        // A LONG holds 32 bits, so 3000000000 comes back as a double. Doubles hold whole numbers
        // exactly only up to 2^53; larger ones may be rounded.
        if (value.integer >= INT32_MIN && value.integer <= INT32_MAX)
            return COleVariant(static_cast<LONG>(value.integer));
        return COleVariant(static_cast<double>(value.integer));
    case SqlValue::Type::Real: return COleVariant(value.real);
    case SqlValue::Type::Text: return FromString(value.bytes);
    case SqlValue::Type::Blob: return FromBytes(value.bytes);
    case SqlValue::Type::Null: break;
    }
    COleVariant null;
    null.vt = VT_NULL;
    return null;
}

std::optional<double> StoredNumber(const SqlValue& value)
{
    if (value.type == SqlValue::Type::Integer)
        return static_cast<double>(value.integer);
    if (value.type == SqlValue::Type::Real)
        return value.real;
    // Text and blobs give no number here, even when the text consists of digits, so they read as
    // stored in a number field.
    return std::nullopt;
}

std::string FormatNumber(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

[[noreturn]] void ThrowConversion(const ColumnInfo& column)
{
    ThrowDaoError(daoerr::kConversion, CString("Data type conversion error (field '") + column.name.c_str() + "').");
}

std::string BstrBytes(const VARIANT& v)
{
    // Takes the length from the BSTR's header, not from the first NUL. A null BSTR counts as empty
    // text.
    return v.bstrVal ? std::string(v.bstrVal, SysStringByteLen(v.bstrVal)) : std::string();
}

// A number written as text: optional spaces, then digits, sign, point and
// exponent only (no hexadecimal, infinities or NaN).
std::optional<double> ParseNumber(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    // Empty text and text of blanks only are not numbers; they do not count as zero.
    if (first == std::string::npos)
        return std::nullopt;
    std::string core = text.substr(first, last - first + 1);
    // strtod alone would also accept "0x10", "inf" and "nan"; the character list keeps these out.
    if (core.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(core.c_str(), &end);
    // The whole text must be used up: "1-2" passes the character list, but strtod stops after the
    // 1. "1e999" overflows to infinity and is refused too.
    if (end != core.c_str() + core.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> NumberOf(const VARIANT& v)
{
    switch (v.vt) {
    case VT_UI1: return v.bVal;
    case VT_I2: return v.iVal;
    case VT_I4: return v.lVal;
    // True counts as -1 here, so it is stored as -1 in a Long column, while a Boolean column
    // stores 1.
    case VT_BOOL: return v.boolVal ? -1.0 : 0.0;
    case VT_R4: return v.fltVal;
    case VT_R8: return v.dblVal;
    case VT_DATE: return v.date;
    // The currency count 12345 stands for 1.2345.
    case VT_CY: return static_cast<double>(v.cyVal.int64) / 10000.0;
    case VT_BSTR: return ParseNumber(BstrBytes(v));
    default: return std::nullopt;
    }
}

std::optional<std::string> TextOf(const VARIANT& v)
{
    switch (v.vt) {
    case VT_BSTR: return BstrBytes(v);
    case VT_UI1: return std::to_string(v.bVal);
    case VT_I2: return std::to_string(v.iVal);
    case VT_I4: return std::to_string(v.lVal);
    case VT_BOOL: return std::string(v.boolVal ? "True" : "False");
    // Seven digits for a float and fifteen for a double keep binary rounding noise out of the
    // text: 0.1 is written as "0.1".
    case VT_R4: return FormatNumber("%.7g", v.fltVal);
    case VT_R8: return FormatNumber("%.15g", v.dblVal);
    case VT_DATE: return FormatNumber("%.15g", v.date);
    case VT_CY: return FormatNumber("%.4f", static_cast<double>(v.cyVal.int64) / 10000.0);
    default: return std::nullopt;
    }
}

SqlValue WholeNumber(double v, double low, double high, const ColumnInfo& column)
{
    // Rounds half to even in the default rounding mode: 2.5 becomes 2 and 3.5 becomes 4. The range
    // is tested after rounding, so for a Byte column 255.4 is stored as 255, while 255.5 becomes
    // 256 and throws.
    double r = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails both comparisons, throws as well.
    if (!(r >= low && r <= high))
        ThrowConversion(column);
    return SqlValue::Integer(static_cast<std::int64_t>(r));
}

SqlValue Natural(const VARIANT& v, const ColumnInfo& column)
{
    switch (v.vt) {
    case VT_UI1: return SqlValue::Integer(v.bVal);
    case VT_I2: return SqlValue::Integer(v.iVal);
    case VT_I4: return SqlValue::Integer(v.lVal);
    // Stored as 1, not as the -1 that NumberOf gives, to match what a Boolean column holds.
    case VT_BOOL: return SqlValue::Integer(v.boolVal ? 1 : 0);
    case VT_R4: return SqlValue::Real(v.fltVal);
    case VT_R8: return SqlValue::Real(v.dblVal);
    case VT_DATE: return SqlValue::Real(v.date);
    case VT_CY: return SqlValue::Real(static_cast<double>(v.cyVal.int64) / 10000.0);
    case VT_BSTR: return SqlValue::Text(BstrBytes(v));
    case VT_ARRAY | VT_UI1:
        // The blob's size is the element count, which equals the byte count for one-byte elements.
        // A null array pointer gives an empty blob.
        return SqlValue::Blob(v.parray ? std::string(static_cast<const char*>(v.parray->pvData),
                                                     v.parray->rgsabound[0].cElements)
                                       : std::string());
    default: ThrowConversion(column);
    }
}

} // namespace

COleVariant VariantFromStored(const SqlValue& value, const ColumnInfo& column)
{
    // NULL reads as VT_NULL whatever the column's type. Handling it first lets the cases below
    // assume a real value.
    if (value.type == SqlValue::Type::Null)
        return ByStorage(value);
    std::optional<double> number = StoredNumber(value);
    // Judges by storage, not by value: a real 5.0 in a Long column is not whole and reads as
    // VT_R8.
    bool whole = value.type == SqlValue::Type::Integer;
    switch (column.type) {
    case FieldType::Boolean:
        if (number)
            return COleVariant(static_cast<SHORT>(*number != 0.0), VT_BOOL);
        break;
    case FieldType::Byte:
        // Out of range falls through to ByStorage: a stored 300 in a Byte column reads as VT_I4
        // 300.
        if (whole && value.integer >= 0 && value.integer <= 255)
            return COleVariant(static_cast<BYTE>(value.integer));
        break;
    case FieldType::Integer:
        if (whole && value.integer >= SHRT_MIN && value.integer <= SHRT_MAX)
            return COleVariant(static_cast<SHORT>(value.integer));
        break;
    case FieldType::Long:
        if (whole && value.integer >= INT32_MIN && value.integer <= INT32_MAX)
            return COleVariant(static_cast<LONG>(value.integer));
        break;
    case FieldType::Single:
        if (number)
            return COleVariant(static_cast<FLOAT>(*number));
        break;
    case FieldType::Double:
        if (number)
            return COleVariant(*number);
        break;
    case FieldType::Currency:
        // The limit keeps the product below within 64 bits, as llround has no defined result
        // beyond them. NaN fails the comparison and reads as stored.
        if (number && std::fabs(*number) < kCurrencyLimit) {
            COleVariant v;
            v.vt = VT_CY;
            // Rounds instead of cutting off, since 1.2345 times 10000 may land just beside 12345.
            v.cyVal.int64 = std::llround(*number * 10000.0);
            return v;
        }
        break;
    case FieldType::Date:
        if (number) {
            COleVariant v;
            v.vt = VT_DATE;
            v.date = *number;
            return v;
        }
        break;
    case FieldType::Text:
    case FieldType::Memo:
        if (value.type == SqlValue::Type::Text || value.type == SqlValue::Type::Blob)
            return FromString(value.bytes);
        if (whole)
            return FromString(std::to_string(value.integer));
        // Only a real can get here: NULL, text, blobs and whole numbers have returned above.
        return FromString(FormatNumber("%.15g", value.real));
    case FieldType::LongBinary:
    case FieldType::Dynamic: break;
    }
    return ByStorage(value);
}

bool TextFromStored(const SqlValue& value, const ColumnInfo& column, std::string& text)
{
    // Stored text reads as text in a field of any type; a text field shows
    // its bytes and numbers as text too.
    const bool textField = column.type == FieldType::Text || column.type == FieldType::Memo;
    switch (value.type) {
    // VariantFromStored gives VT_BSTR for stored text in every column type, either by its text
    // case or through ByStorage.
    case SqlValue::Type::Text: text = value.bytes; return true;
    case SqlValue::Type::Blob:
        if (!textField)
            return false;
        text = value.bytes;
        return true;
    case SqlValue::Type::Integer:
        if (!textField)
            return false;
        text = std::to_string(value.integer);
        return true;
    case SqlValue::Type::Real:
        if (!textField)
            return false;
        text = FormatNumber("%.15g", value.real);
        return true;
    case SqlValue::Type::Null: break;
    }
    return false;
}

bool WholeNumberFromStored(const SqlValue& value, const ColumnInfo& column, LONG& number)
{
    // Beyond 32 bits VariantFromStored gives a double or, in a text field, text, so there is no
    // whole number to report.
    if (value.type != SqlValue::Type::Integer || value.integer < INT32_MIN || value.integer > INT32_MAX)
        return false;
    // The narrower ranges of Byte and Integer need no test: a 300 in a Byte column still reads as
    // a whole number, only as VT_I4. The other column types turn an integer into a Boolean, real,
    // currency, date or text value.
    switch (column.type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::LongBinary:
    case FieldType::Dynamic:
        // Their own whole type, or VT_I4 as stored.
        number = static_cast<LONG>(value.integer);
        return true;
    default: return false;
    }
}

SqlValue StoredFromVariant(const VARIANT& value, const ColumnInfo& column)
{
    // Both tags are stored as NULL in a column of any type, before a conversion could fail on
    // them.
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return SqlValue::Null();

    // Called only in the number cases, so a value without a numeric reading can still go into a
    // text column.
    auto number = [&]() {
        std::optional<double> n = NumberOf(value);
        if (!n)
            ThrowConversion(column);
        return *n;
    };
    switch (column.type) {
    // Any nonzero number is stored as 1. The text "-1" works as well, but the text "True" throws,
    // because ParseNumber takes no such letters.
    case FieldType::Boolean: return SqlValue::Integer(number() != 0.0 ? 1 : 0);
    case FieldType::Byte: return WholeNumber(number(), 0, 255, column);
    case FieldType::Integer: return WholeNumber(number(), SHRT_MIN, SHRT_MAX, column);
    case FieldType::Long: return WholeNumber(number(), INT32_MIN, INT32_MAX, column);
    case FieldType::Single: {
        double n = number();
        // This is the largest finite float; a larger number, such as 1e39, would not fit the cast
        // below.
        if (std::fabs(n) > 3.4028234663852886e38)
            ThrowConversion(column);
        return SqlValue::Real(static_cast<FLOAT>(n));
    }
    case FieldType::Double:
    case FieldType::Date: return SqlValue::Real(number());
    case FieldType::Currency: {
        double n = number();
        if (std::fabs(n) >= kCurrencyLimit)
            ThrowConversion(column);
        // Rounds to the four decimals that a currency value can hold: 1.23456 becomes 12346
        // ten-thousandths and is stored as 1.2346.
        return SqlValue::Real(static_cast<double>(std::llround(n * 10000.0)) / 10000.0);
    }
    case FieldType::Text:
    case FieldType::Memo: {
        std::optional<std::string> text = TextOf(value);
        if (!text)
            ThrowConversion(column);
        // The bytes are the same either way, and VariantFromStored reads both forms as VT_BSTR in
        // a text column.
        return column.keepsText ? SqlValue::Text(std::move(*text)) : SqlValue::Blob(std::move(*text));
    }
    case FieldType::LongBinary:
        // Text is not turned into bytes for this column type; anything but a byte vector throws.
        if (value.vt != (VT_ARRAY | VT_UI1))
            ThrowConversion(column);
        return Natural(value, column);
    case FieldType::Dynamic: break;
    }
    return Natural(value, column);
}

SqlValue StoredFromParameter(const VARIANT& value)
{
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return SqlValue::Null();
    // Needed only for the error message, which then names the field '?'.
    ColumnInfo parameter;
    parameter.name = "?";
    return Natural(value, parameter);
}
