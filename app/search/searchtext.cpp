#include "app/search/searchtext.h"

#include "platform/dao/oleauto.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The bytes that the folding replaces, in the order in which it replaces them,
// and what each becomes ("" removes it). Tone marks and vowel modifiers of the
// lower-case and upper-case letters go; the letters that VNI gives a byte of
// their own (o and u with horn, the i family, d with stroke) become their base
// letters.
struct Fold {
    unsigned char byte;
    const char* replacement;
};

constexpr Fold kFolds[] = {
    {0xE1, ""},  {0xE0, ""},  {0xE5, ""},  {0xE3, ""},  {0xE4, ""},  {0xE2, ""},  {0xF4, "o"},
    {0xF6, "u"}, {0xEA, ""},  {0xE9, ""},  {0xE8, ""},  {0xFA, ""},  {0xFC, ""},  {0xEB, ""},
    {0xF9, ""},  {0xF8, ""},  {0xFB, ""},  {0xF5, ""},  {0xEF, ""},  {0xED, "i"}, {0xEC, "i"},
    {0xE6, "i"}, {0xF3, "i"}, {0xF2, "i"}, {0xC1, ""},  {0xC0, ""},  {0xC5, ""},  {0xC3, ""},
    {0xC4, ""},  {0xC2, ""},  {0xD4, "O"}, {0xD6, "U"}, {0xCA, ""},  {0xC9, ""},  {0xC8, ""},
    {0xDA, ""},  {0xDC, ""},  {0xCB, ""},  {0xD9, ""},  {0xD8, ""},  {0xDB, ""},  {0xD5, ""},
    {0xCF, ""},  {0xCD, "I"}, {0xCC, "I"}, {0xC6, "I"}, {0xD3, "I"}, {0xD2, "I"}, {0xF1, "d"},
    {0xD1, "D"},
};
static_assert(std::size(kFolds) == 50);

// Names of the type tags, by tag; nullptr for a tag without a name.
const char* TypeName(unsigned tag)
{
    switch (tag) {
    case VT_EMPTY: return "VT_EMPTY";
    case VT_NULL: return "VT_NULL";
    case VT_I2: return "VT_I2";
    case VT_I4: return "VT_I4";
    case VT_R4: return "VT_R4";
    case VT_R8: return "VT_R8";
    case VT_CY: return "VT_CY";
    case VT_DATE: return "VT_DATE";
    case VT_BSTR: return "VT_BSTR";
    case VT_DISPATCH: return "VT_DISPATCH";
    case VT_ERROR: return "VT_ERROR";
    case VT_BOOL: return "VT_BOOL";
    case VT_VARIANT: return "VT_VARIANT";
    case VT_UNKNOWN: return "VT_UNKNOWN";
    case VT_I1: return "VT_I1";
    case VT_UI1: return "VT_UI1";
    case VT_UI2: return "VT_UI2";
    case VT_UI4: return "VT_UI4";
    case VT_I8: return "VT_I8";
    case VT_UI8: return "VT_UI8";
    case VT_INT: return "VT_INT";
    case VT_UINT: return "VT_UINT";
    case VT_VOID: return "VT_VOID";
    case VT_HRESULT: return "VT_HRESULT";
    case VT_PTR: return "VT_PTR";
    case VT_SAFEARRAY: return "VT_SAFEARRAY";
    case VT_CARRAY: return "VT_CARRAY";
    case VT_USERDEFINED: return "VT_USERDEFINED";
    case VT_LPSTR: return "VT_LPSTR";
    case VT_LPWSTR: return "VT_LPWSTR";
    case VT_FILETIME: return "VT_FILETIME";
    case VT_BLOB: return "VT_BLOB";
    case VT_STREAM: return "VT_STREAM";
    case VT_STORAGE: return "VT_STORAGE";
    case VT_STREAMED_OBJECT: return "VT_STREAMED_OBJECT";
    case VT_STORED_OBJECT: return "VT_STORED_OBJECT";
    case VT_BLOB_OBJECT: return "VT_BLOB_OBJECT";
    case VT_CF: return "VT_CF";
    case VT_CLSID: return "VT_CLSID";
    default: return nullptr;
    }
}

// Tags at or beyond this carry no type of their own.
constexpr unsigned kTagLimit = 73;

// A currency value (ten-thousandths) as a plain decimal with the fraction
// digits it needs: 12.5, -3, 0.0001.
CString FormatCurrency(const CY& value)
{
    const long long units = value.int64;
    // The magnitude as unsigned, so the most negative value is safe.
    const unsigned long long magnitude =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    CString text;
    text.Format("%s%llu", units < 0 ? "-" : "", magnitude / 10000);
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04u", fraction);
        std::size_t n = std::strlen(digits);
        while (n > 0 && digits[n - 1] == '0')
            digits[--n] = '\0';
        text += '.';
        text += digits;
    }
    return text;
}

// The civil date of a day number counted from 1970-01-01.
void CivilFromDays(long long days, int& year, unsigned& month, unsigned& day)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

// A date value (days since 1899-12-30, the fraction the time of day, which
// counts forward from the day also for days before 1899-12-30): the date
// alone at midnight, the time alone on day 0, both otherwise. The order of
// the fields is the same for every user (year-month-day, 24 hours), so a
// date reads the same in every table and dialog.
CString FormatDate(double date)
{
    // The span the database's dates cover: years 100 to 9999.
    if (!(date >= -657434.0 && date < 2958466.0)) {
        CString text;
        text.Format("%f", date);
        return text;
    }
    double whole = std::trunc(date);
    long long seconds = std::llround(std::fabs(date - whole) * 86400.0);
    long long day = static_cast<long long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++day;
    }
    int year;
    unsigned month, dayOfMonth;
    CivilFromDays(day - 25569, year, month, dayOfMonth); // 1899-12-30 is 25569 days before 1970-01-01
    CString dateText, timeText;
    dateText.Format("%04d-%02u-%02u", year, month, dayOfMonth);
    timeText.Format("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (seconds == 0)
        return dateText;
    if (day == 0)
        return timeText;
    return dateText + " " + timeText;
}

// The text of a plain tag (no array or reference bit).
CString PlainValueText(const VARIANT& value)
{
    CString text;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return "NULL";
    case VT_I2:
        text.Format("%hd", value.iVal);
        return text;
    case VT_I4:
        text.Format("%d", static_cast<int>(value.lVal));
        return text;
    case VT_R4:
        text.Format("%f", static_cast<double>(value.fltVal));
        return text;
    case VT_R8:
        text.Format("%f", value.dblVal);
        return text;
    case VT_CY:
        return FormatCurrency(value.cyVal);
    case VT_DATE:
        return FormatDate(value.date);
    case VT_BSTR:
        return value.bstrVal ? CString(value.bstrVal, static_cast<int>(SysStringByteLen(value.bstrVal))) : CString();
    case VT_BOOL:
        return BoolToString(value.boolVal);
    case VT_UI1:
        text.Format("0x%02hX", static_cast<unsigned short>(value.bVal));
        return text;
    default:
        if (const char* name = TypeName(value.vt))
            return name;
        return "Fish";
    }
}

} // namespace

void ReplaceAll(CString& text, const char* search, const char* replacement)
{
    if (std::strcmp(search, replacement) == 0 || *search == '\0')
        return;
    const int searchLength = static_cast<int>(std::strlen(search));
    // A replacement that holds the search string would be found again from
    // the start forever: then the search goes on after each replacement.
    const bool holdsSearch = std::strstr(replacement, search) != nullptr;
    const int skip = holdsSearch ? static_cast<int>(std::strlen(replacement)) : 0;
    for (int at = text.Find(search); at >= 0; at = text.Find(search, holdsSearch ? at + skip : 0))
        text = text.Left(at) + replacement + text.Mid(at + searchLength);
}

CString NormalizeSearchText(const CString& text)
{
    CString key = text;
    for (const Fold& fold : kFolds) {
        const char search[2] = {static_cast<char>(fold.byte), '\0'};
        ReplaceAll(key, search, fold.replacement);
    }
    return key;
}

CString VariantToString(const VARIANT& value)
{
    const unsigned tag = value.vt;
    const bool array = (tag & VT_ARRAY) != 0;
    const bool reference = (tag & VT_BYREF) != 0;
    if (!array && !reference)
        return tag < kTagLimit ? PlainValueText(value) : CString("Fish");

    CString text;
    if (array)
        text = "Array of ";
    if (reference)
        text += "Pointer to ";
    const unsigned element = tag & ~static_cast<unsigned>(VT_ARRAY | VT_BYREF);
    if (element < kTagLimit)
        if (const char* name = TypeName(element))
            text += name;
    return text;
}

CString BoolToString(int value)
{
    return value ? "TRUE" : "FALSE";
}

CString GetDaoFieldTypeName(SHORT type)
{
    switch (type) {
    case 1: return "Bool";
    case 2: return "Byte";
    case 3: return "Integer";
    case 4: return "Long";
    case 5: return "Currency";
    case 6: return "Single";
    case 7: return "Double";
    case 8: return "Date";
    case 10: return "Text";
    case 11: return "Long Binary";
    case 12: return "Memo";
    case 15: return "GUID";
    default: return "Unknown";
    }
}

CString GetDaoQueryTypeName(SHORT type)
{
    switch (type) {
    case 0: return "Select";
    case 16: return "Crosstab";
    case 32: return "Delete";
    case 48: return "Update";
    case 64: return "Append";
    case 80: return "MakeTable";
    case 96: return "DDL";
    case 112: return "SQLPassThrough";
    case 128: return "Set Operation";
    case 144: return "SPTBulk";
    case 240: return "Action";
    default: return "Unknown";
    }
}
